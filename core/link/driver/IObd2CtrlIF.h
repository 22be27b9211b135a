// IObd2CtrlIF.h - the adapter driver as the rest of the system sees it.
//
// One controller drives one adapter over one transport, from the thread that
// owns its session. It initialises the adapter, detects the bus protocol and
// routes every OBD-II read to the legacy or the ISO 15765 (CAN) reader of its
// service. The operations are listed in slot order. Results are int32_t: 0
// success, -1 when the adapter exchange failed, unless stated otherwise.
// The controller is destroyed with Release, never with delete.
#pragma once

#include <cstdint>

#include "core/link/driver/IOBD2DataChunnel.h"
#include "core/link/driver/Obd2ResultDefine.h"

// Records, listeners and the code-text database of the maker commands and the
// device files (defined in core/link/driver/Obd2DeviceDefine.h and
// core/link/driver/CObd2CodeTextDb.h); the interface only passes pointers.
struct tagObd2DevicePidList_t;
struct tagOBD2DeviceTourRecordIdx_t;
struct tagObd2DeviceValue_t;
class IObd2DeviceTourFileTransferListener;
class IObd2DevicesoftWareUpdateListener;
class CObd2CodeTextDb;

class IObd2CtrlIF {
 public:
  // ---- controller (slots 0-11) ----
  virtual int32_t Reserved0() = 0;
  // The adapter's protocol number (ELM327 numbering), -1 before detection.
  virtual int32_t GetProtocol() = 0;
  virtual int32_t Reserved2() = 0;
  // "ATI": the adapter's version text without its last character, in out[32]
  // (empty when the answer does not fit); 0, or -1 without an answer.
  virtual int32_t GetAdapterVersion(char* out32) = 0;
  virtual int32_t Reserved4() = 0;
  // AT Z, AT L0 (failure ignored), AT E1, AT H0, ATSP 0; 0, or -1 at the
  // first failure.
  virtual int32_t InitAdapter() = 0;
  // PID 00 check, then "ATDPN"; 0 (also when the number is unreadable: the
  // protocol becomes -1), -1 when the car does not answer PID 00.
  virtual int32_t DetectProtocol() = 0;
  virtual int32_t SetCodeTextDb(CObd2CodeTextDb* db) = 0;
  virtual int32_t SetChunnel(IOBD2DataChunnel* chunnel) = 0;
  // A non-zero *flag ends every exchange; null counts as a clear flag.
  virtual int32_t SetAbortFlag(int32_t* flag) = 0;
  // AT Z, AT E1, AT H0, ATSP 0: 1 when all four succeed, else 0.
  virtual int32_t ResetAdapter() = 0;
  virtual void Release() = 0;

  // ---- maker commands (slots 12-23) ----
  virtual int32_t DeviceSetX28() = 0;
  virtual int32_t DeviceGetID(char* out32) = 0;
  virtual int32_t DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path) = 0;
  virtual int32_t DeviceSetTime(int32_t seconds) = 0;
  virtual int32_t DeviceSetParamX11(int32_t value) = 0;
  virtual int32_t DeviceSetVehicleID(const char* vehicleId) = 0;
  virtual int32_t DeviceSetPidList(const tagObd2DevicePidList_t* list) = 0;
  virtual int32_t DeviceSetOptionX05(int32_t index, int32_t flag1, int32_t flag2) = 0;
  virtual int32_t DeviceGetFileStatByVehicleID(const char* vehicleId, int32_t* count,
                                               tagOBD2DeviceTourRecordIdx_t** records) = 0;
  virtual int32_t DeviceGetFileByVehicleIDAndFileIdx(const char* vehicleId,
                                                     const tagOBD2DeviceTourRecordIdx_t* record,
                                                     IObd2DeviceTourFileTransferListener* listener,
                                                     int32_t* count, tagObd2DeviceValue_t** values) = 0;
  virtual int32_t DeviceDelFileByVehicleID(const char* vehicleId, const char* name) = 0;
  virtual int32_t DeviceSetSwitchX08(int32_t flag) = 0;

  // ---- service 01 (slots 24-103) ----
  // Support read: allocates one tagObd2SupportRecord_t per answering ECU
  // (free with Obd2FreeSupportList); 0 also when nothing answered.
  virtual int32_t ReadMode1SupportedPids(tagObd2PidResult_t* out) = 0;
  virtual int32_t CountMode1SupportedPids(const tagObd2PidResult_t* list) = 0;
  virtual int32_t IsMode1PidSupported(const uint8_t* record33, int32_t pid) = 0;
  virtual int32_t CountMode1PidEcus(const tagObd2PidResult_t* list, int32_t pid) = 0;
  // PID readers: one element per answering ECU, in answer order (element
  // types in Obd2ResultDefine.h); 0 when an answer came, -1 otherwise.
  // ReadMode1Voltage stands in for PID 42: the adapter's battery voltage.
  virtual int32_t ReadMode1Pid01(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid02(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid03(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid04(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid05(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid06(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid08(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid07(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid09(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid0A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid0B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid0C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid0D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid0E(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid0F(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid10(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid11(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid12(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid13(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid14(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid15(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid16(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid17(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid18(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid19(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid1A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid1B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid1C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid1D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid1E(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid1F(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid21(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid22(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid23(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid24(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid25(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid26(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid27(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid28(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid29(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid2A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid2B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid2C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid2D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid2E(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid2F(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid30(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid31(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid32(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid33(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid34(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid35(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid36(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid37(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid38(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid39(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid3A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid3B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid3C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid3D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid3E(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid3F(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid41(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Voltage(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid43(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid44(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid45(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid46(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid47(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid48(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid49(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid4A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid4B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid4C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid4D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode1Pid4E(tagObd2PidResult_t* out) = 0;

  // ---- service 02 (slots 104-183) ----
  virtual int32_t ReadMode2SupportedPids(tagObd2PidResult_t* out) = 0;
  virtual int32_t CountMode2SupportedPids(const tagObd2PidResult_t* list) = 0;
  virtual int32_t IsMode2PidSupported(const uint8_t* record33, int32_t pid) = 0;
  virtual int32_t CountMode2PidEcus(const tagObd2PidResult_t* list, int32_t pid) = 0;
  virtual int32_t ReadMode2Pid01(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid02(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid03(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid04(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid05(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid06(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid08(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid07(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid09(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid0A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid0B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid0C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid0D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid0E(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid0F(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid10(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid11(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid12(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid13(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid14(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid15(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid16(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid17(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid18(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid19(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid1A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid1B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid1C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid1D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid1E(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid1F(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid21(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid22(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid23(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid24(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid25(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid26(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid27(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid28(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid29(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid2A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid2B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid2C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid2D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid2E(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid2F(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid30(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid31(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid32(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid33(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid34(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid35(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid36(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid37(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid38(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid39(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid3A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid3B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid3C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid3D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid3E(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid3F(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid41(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Voltage(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid43(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid44(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid45(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid46(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid47(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid48(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid49(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid4A(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid4B(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid4C(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid4D(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadMode2Pid4E(tagObd2PidResult_t* out) = 0;

  // ---- services 03 to 09 (slots 184-217) ----
  // Stored codes: *codes is array new (count entries), freed by the caller;
  // no answer gives count 0, no array and 0.
  virtual int32_t ReadTroubleCodes(int32_t* count, uint16_t** codes) = 0;
  virtual int32_t ClearTroubleCodes() = 0;
  virtual int32_t IsLegacyProtocol() = 0;
  virtual int32_t CountO2Sensors() = 0;
  virtual int32_t GetO2SensorNo(int32_t n) = 0;
  virtual int32_t ReadMode5Tests(int32_t sensorNo, tagObd2PidResult_t* out) = 0;
  virtual int32_t CountMode5Supported(const tagObd2PidResult_t* list) = 0;
  virtual int32_t IsMode5Supported(const uint8_t* record33, int32_t id) = 0;
  virtual int32_t CountMode5Ecus(const tagObd2PidResult_t* list, int32_t id) = 0;
  virtual uint8_t GetMode5Supported(const tagObd2PidResult_t* list, int32_t n) = 0;
  // List of tagObd2O2TestValue_t.
  virtual int32_t ReadMode5Test(int32_t sensorNo, int32_t testId, tagObd2PidResult_t* out) = 0;
  virtual int32_t IsLegacyProtocol2() = 0;
  virtual int32_t ReadMode6Supported(tagObd2PidResult_t* out) = 0;
  virtual int32_t CountMode6Supported(const tagObd2PidResult_t* list) = 0;
  virtual int32_t IsMode6Supported(const uint8_t* record33, int32_t id) = 0;
  virtual int32_t CountMode6Ecus(const tagObd2PidResult_t* list, int32_t id) = 0;
  virtual uint8_t GetMode6Supported(const tagObd2PidResult_t* list, int32_t n) = 0;
  // List of one tagObd2Mode6TestList_t.
  virtual int32_t ReadMode6Test(int32_t testId, tagObd2PidResult_t* out) = 0;
  virtual int32_t IsCanProtocol() = 0;
  virtual int32_t ReadCanMode6Supported(tagObd2PidResult_t* out) = 0;
  virtual int32_t CountCanMode6Supported(const tagObd2PidResult_t* list) = 0;
  virtual int32_t IsCanMode6Supported(const uint8_t* record33, int32_t id) = 0;
  virtual int32_t CountCanMode6Ecus(const tagObd2PidResult_t* list, int32_t id) = 0;
  virtual uint8_t GetCanMode6Supported(const tagObd2PidResult_t* list, int32_t n) = 0;
  // List of one tagObd2CanMode6TestList_t.
  virtual int32_t ReadCanMode6Test(int32_t monitorId, tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadPendingTroubleCodes(int32_t* count, uint16_t** codes) = 0;
  // Service 09 support read: 0 also without an answer (count 0).
  virtual int32_t ReadMode9Supported(tagObd2PidResult_t* out) = 0;
  virtual int32_t CountMode9Supported(const tagObd2PidResult_t* list) = 0;
  virtual int32_t IsMode9Supported(const uint8_t* record33, int32_t type) = 0;
  virtual int32_t CountMode9Ecus(const tagObd2PidResult_t* list, int32_t type) = 0;
  // 17 characters and zero bytes in out[20].
  virtual int32_t ReadVin(char* out20) = 0;
  // Lists of tagObd2CalIdValue_t, tagObd2CvnValue_t, tagObd2IptValue_t.
  virtual int32_t ReadCalId(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadCvn(tagObd2PidResult_t* out) = 0;
  virtual int32_t ReadIpt(tagObd2PidResult_t* out) = 0;

 protected:
  // Destroyed through Release only.
  ~IObd2CtrlIF() = default;
};
