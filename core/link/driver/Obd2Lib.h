#pragma once
// Flat functions of the adapter driver: one process-wide session and, on it,
// one function per driver operation (prefix Obd2Lib), the one-shot maker
// commands on a temporary session, the freeing of decoded tour values, the
// adapter's vehicle id and the trouble-code texts.
#include <cstdint>

#include "core/link/driver/CObd2CodeTextDb.h"
#include "core/link/driver/IObd2CtrlIF.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "core/link/driver/Obd2PidMacros.h"
#include "systemlib/system/systemapi.h"

class CObd2Session;

// Lifecycle of the global session.
int Obd2LibInit(int32_t* abortFlag);
int Obd2LibOpen(IOBD2DataChunnel* transport);
int Obd2LibRelease();
// The global session, null when there is none (tests put a driver into it).
CObd2Session* Obd2LibGetSession();

int Obd2LibInitAdapter();
int Obd2LibDetectProtocol();
int Obd2LibDeviceSetX28();
int Obd2LibDeviceGetID(char* out);
int Obd2LibDeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path);
int Obd2LibDeviceSetTime(int32_t seconds);
int Obd2LibDeviceSetParamX11(int32_t value);
int Obd2LibDeviceSetVehicleID(const char* id);
int Obd2LibDeviceSetPidList(const tagObd2DevicePidList_t* list);
int Obd2LibDeviceSetOptionX05(int32_t index, int32_t flag1, int32_t flag2);
int Obd2LibDeviceGetFileStatByVehicleID(const char* id, int32_t* count, tagOBD2DeviceTourRecordIdx_t** records);
int Obd2LibDeviceGetFileByVehicleIDAndFileIdx(const char* id, const tagOBD2DeviceTourRecordIdx_t* record,
                                              IObd2DeviceTourFileTransferListener* listener, int32_t* count,
                                              tagObd2DeviceValue_t** values);
int Obd2LibDeviceDelFileByVehicleID(const char* id, const char* name);
int Obd2LibDeviceSetSwitchX08(int32_t flag);

int Obd2LibReadMode1SupportedPids(tagObd2PidResult_t* out);
int Obd2LibCountMode1PidEcus(const tagObd2PidResult_t* list, int32_t pid);
int Obd2LibReadMode2SupportedPids(tagObd2PidResult_t* out);
int Obd2LibCountMode2PidEcus(const tagObd2PidResult_t* list, int32_t pid);
#define OBD2LIB_PID_DECL(p)                             \
    int Obd2LibReadMode1Pid##p(tagObd2PidResult_t* out); \
    int Obd2LibReadMode2Pid##p(tagObd2PidResult_t* out);
OBD2_FOR_EACH_READER_PID(OBD2LIB_PID_DECL)
#undef OBD2LIB_PID_DECL
int Obd2LibReadMode1Voltage(tagObd2PidResult_t* out);
int Obd2LibReadMode2Voltage(tagObd2PidResult_t* out);
// How the session's last exchange ended: OBD2_EXCHANGE_ANSWERED, _NO_DATA
// (the adapter answered, without data) or _NO_ANSWER (also without a
// session). Tells a car that left a PID unanswered from a link that is gone.
int Obd2LibGetLastExchangeFailure();

int Obd2LibReadTroubleCodes(int32_t* count, uint16_t** codes);
int Obd2LibClearTroubleCodes();
int Obd2LibIsLegacyProtocol();
int Obd2LibCountO2Sensors();
int Obd2LibGetO2SensorNo(int32_t n);
int Obd2LibReadMode5Tests(int32_t sensor, tagObd2PidResult_t* out);
int Obd2LibCountMode5Supported(const tagObd2PidResult_t* list);
uint8_t Obd2LibGetMode5Supported(const tagObd2PidResult_t* list, int32_t n);
int Obd2LibReadMode5Test(int32_t sensor, int32_t testId, tagObd2PidResult_t* out);
int Obd2LibIsLegacyProtocol2();
int Obd2LibReadMode6Supported(tagObd2PidResult_t* out);
int Obd2LibCountMode6Supported(const tagObd2PidResult_t* list);
int Obd2LibCountMode6Ecus(const tagObd2PidResult_t* list, int32_t id);
uint8_t Obd2LibGetMode6Supported(const tagObd2PidResult_t* list, int32_t n);
int Obd2LibReadMode6Test(int32_t testId, tagObd2PidResult_t* out);
int Obd2LibIsCanProtocol();
int Obd2LibReadCanMode6Supported(tagObd2PidResult_t* out);
int Obd2LibCountCanMode6Supported(const tagObd2PidResult_t* list);
int Obd2LibCountCanMode6Ecus(const tagObd2PidResult_t* list, int32_t id);
uint8_t Obd2LibGetCanMode6Supported(const tagObd2PidResult_t* list, int32_t n);
int Obd2LibReadCanMode6Test(int32_t monitorId, tagObd2PidResult_t* out);
int Obd2LibReadPendingTroubleCodes(int32_t* count, uint16_t** codes);
int Obd2LibReadMode9Supported(tagObd2PidResult_t* out);
int Obd2LibCountMode9Ecus(const tagObd2PidResult_t* list, int32_t type);
int Obd2LibReadVin(char* out);
int Obd2LibReadCalId(tagObd2PidResult_t* out);
int Obd2LibReadCvn(tagObd2PidResult_t* out);

// One maker command on a temporary session over an open transport.
int Obd2LibOneShotDeviceSetX28(IOBD2DataChunnel* transport);
int Obd2LibOneShotDeviceGetID(IOBD2DataChunnel* transport, char* out);
int Obd2LibOneShotDeviceUpdateSoftware(IOBD2DataChunnel* transport, IObd2DevicesoftWareUpdateListener* listener,
                                       const char* path);
int Obd2LibOneShotDeviceSetSwitchX08(IOBD2DataChunnel* transport, int32_t flag);

// Frees the buffers of decoded tour values and the array itself.
void Obd2LibFreeValues(int32_t count, tagObd2DeviceValue_t* values);

// The adapter's 8-character vehicle id of a uuid, zero-terminated.
void Obd2UuidToBase62(const _taguuid_t* uuid, char out[9]);

// Trouble-code texts (do not touch the driver session).
int Obd2LibOpenCodeTextDb(const char* path);
int Obd2LibCloseCodeTextDb();
int Obd2LibGetCodeText(uint16_t code, tagObd2CodeText_t* out);
void Obd2LibFormatCode(uint16_t code, char16_t* out);
tagObd2CodeText_t* Obd2LibFreeCodeText(tagObd2CodeText_t* record);
