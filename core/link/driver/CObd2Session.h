#pragma once
// One adapter driver together with the transport, the caller's abort flag and
// the trouble-code text database it was set up with. Every operation checks
// its arguments and that a driver exists before it reaches the driver.
#include <cstdint>

#include "core/link/driver/IObd2CtrlIF.h"
#include "core/link/driver/Obd2DeviceDefine.h"
#include "core/link/driver/Obd2PidMacros.h"

class CObd2CodeTextDb;

class CObd2Session {
public:
    CObd2Session();
    ~CObd2Session();
    CObd2Session(const CObd2Session&) = delete;
    CObd2Session& operator=(const CObd2Session&) = delete;

    int Init(int32_t* abortFlag);
    int Open(IOBD2DataChunnel* transport);
    // Test seam: puts a driver made by the caller in place of the session's
    // own (the session takes it over and releases it like its own).
    void AttachDriver(IObd2CtrlIF* driver);
    IObd2CtrlIF* GetDriver() const { return m_pDriver; }
    // How the last exchange of the session's own driver ended
    // (OBD2_EXCHANGE_ANSWERED, _NO_DATA, _NO_ANSWER); an attached driver
    // records nothing, so its failures read as no answer.
    int GetLastExchangeFailure() const { return m_nLastFailure; }

    int InitAdapter();
    int DetectProtocol();
    int DeviceSetX28();
    int DeviceGetID(char* out);
    int DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path);
    int DeviceSetTime(int32_t seconds);
    int DeviceSetParamX11(int32_t value);
    int DeviceSetVehicleID(const char* id);
    int DeviceSetPidList(const tagObd2DevicePidList_t* list);
    int DeviceSetOptionX05(int32_t index, int32_t flag1, int32_t flag2);
    int DeviceGetFileStatByVehicleID(const char* id, int32_t* count, tagOBD2DeviceTourRecordIdx_t** records);
    int DeviceGetFileByVehicleIDAndFileIdx(const char* id, const tagOBD2DeviceTourRecordIdx_t* record,
                                           IObd2DeviceTourFileTransferListener* listener, int32_t* count,
                                           tagObd2DeviceValue_t** values);
    int DeviceDelFileByVehicleID(const char* id, const char* name);
    int DeviceSetSwitchX08(int32_t flag);

    int ReadMode1SupportedPids(tagObd2PidResult_t* out);
    int CountMode1PidEcus(const tagObd2PidResult_t* list, int32_t pid);
    int ReadMode2SupportedPids(tagObd2PidResult_t* out);
    int CountMode2PidEcus(const tagObd2PidResult_t* list, int32_t pid);
#define OBD2_SESSION_DECL(p)                          \
    int ReadMode1Pid##p(tagObd2PidResult_t* out);     \
    int ReadMode2Pid##p(tagObd2PidResult_t* out);
    OBD2_FOR_EACH_READER_PID(OBD2_SESSION_DECL)
#undef OBD2_SESSION_DECL
    int ReadMode1Voltage(tagObd2PidResult_t* out);
    int ReadMode2Voltage(tagObd2PidResult_t* out);

    int ReadTroubleCodes(int32_t* count, uint16_t** codes);
    int ClearTroubleCodes();
    int IsLegacyProtocol();
    int CountO2Sensors();
    int GetO2SensorNo(int32_t n);
    int ReadMode5Tests(int32_t sensor, tagObd2PidResult_t* out);
    int CountMode5Supported(const tagObd2PidResult_t* list);
    uint8_t GetMode5Supported(const tagObd2PidResult_t* list, int32_t n);
    int ReadMode5Test(int32_t sensor, int32_t testId, tagObd2PidResult_t* out);
    int IsLegacyProtocol2();
    int ReadMode6Supported(tagObd2PidResult_t* out);
    int CountMode6Supported(const tagObd2PidResult_t* list);
    int CountMode6Ecus(const tagObd2PidResult_t* list, int32_t id);
    uint8_t GetMode6Supported(const tagObd2PidResult_t* list, int32_t n);
    int ReadMode6Test(int32_t testId, tagObd2PidResult_t* out);
    int IsCanProtocol();
    int ReadCanMode6Supported(tagObd2PidResult_t* out);
    int CountCanMode6Supported(const tagObd2PidResult_t* list);
    int CountCanMode6Ecus(const tagObd2PidResult_t* list, int32_t id);
    uint8_t GetCanMode6Supported(const tagObd2PidResult_t* list, int32_t n);
    int ReadCanMode6Test(int32_t monitorId, tagObd2PidResult_t* out);
    int ReadPendingTroubleCodes(int32_t* count, uint16_t** codes);
    int ReadMode9Supported(tagObd2PidResult_t* out);
    int CountMode9Ecus(const tagObd2PidResult_t* list, int32_t type);
    int ReadVin(char* out);
    int ReadCalId(tagObd2PidResult_t* out);
    int ReadCvn(tagObd2PidResult_t* out);

private:
    IObd2CtrlIF* m_pDriver;
    CObd2CodeTextDb* m_pCodeTextDb;
    IOBD2DataChunnel* m_pChunnel;
    int32_t* m_pAbortFlag;
    int32_t m_nLastFailure = 0;
};
