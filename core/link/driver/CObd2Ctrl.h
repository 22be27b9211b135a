// CObd2Ctrl.h - the adapter controller: the implementation of IObd2CtrlIF.
//
// Owns the fifteen service readers (legacy and ISO 15765) by value and keeps
// their transport, abort flag and protocol number equal to its own. An
// operation of a service that has both readers goes to the ISO 15765 reader
// when the protocol number is 6 to 9, to the legacy reader otherwise (also
// before detection, -1); the test is made on every call.
//
// The maker commands (slots 12-23) and the device-file transfers are defined
// in CObd2CtrlDevice.cpp.
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"
#include "core/link/driver/CObd2IOS15765Mode1Access.h"
#include "core/link/driver/CObd2IOS15765Mode2Access.h"
#include "core/link/driver/CObd2IOS15765Mode3Access.h"
#include "core/link/driver/CObd2IOS15765Mode4Access.h"
#include "core/link/driver/CObd2IOS15765Mode6Access.h"
#include "core/link/driver/CObd2IOS15765Mode7Access.h"
#include "core/link/driver/CObd2IOS15765Mode9Access.h"
#include "core/link/driver/CObd2Mode1Access.h"
#include "core/link/driver/CObd2Mode2Access.h"
#include "core/link/driver/CObd2Mode3Access.h"
#include "core/link/driver/CObd2Mode4Access.h"
#include "core/link/driver/CObd2Mode5Access.h"
#include "core/link/driver/CObd2Mode6Access.h"
#include "core/link/driver/CObd2Mode7Access.h"
#include "core/link/driver/CObd2Mode9Access.h"
#include "core/link/driver/IObd2CtrlIF.h"

namespace obd2lib_qv305 {

// Puts one OBD-II adapter behind a single interface: a caller hands over the transport, has the
// protocol detected and then asks for data by service and PID, while the class picks the reader
// object that speaks the car's protocol. For services with a supported list, the list is read into
// a tagObd2PidResult_t, the Count and Is methods are asked about it, and single items are read
// afterwards. The protocol number is the state that steers this, so it is written through
// StoreProtocol, which keeps the controller and its readers in agreement. The maker commands cover
// the device's own settings, software and recorded files.
class CObd2Ctrl : public COBD2ModeAccess, public IObd2CtrlIF {
 public:
  // The two bases are built first, then the readers in the order the fields are declared, then the
  // body runs. The body is therefore the first place where all fifteen readers exist and can be
  // given shared settings.
  CObd2Ctrl();
  // The body runs while the readers still exist; after it they are destroyed in reverse order,
  // m_CanMode9 first and m_Mode1 last, and then the bases. Cleanup that needs a reader belongs in
  // the body.
  ~CObd2Ctrl() override;

  // ---- controller ----
  int32_t Reserved0() override;
  // Gives -1 until a protocol has been detected, so a caller must not take the result as a valid
  // number without checking. Values 6 to 9 mean ISO 15765.
  int32_t GetProtocol() override;
  // The digit in the Reserved names is the position in the interface, counted from 0: Reserved0,
  // GetProtocol, Reserved2, GetAdapterVersion, Reserved4. These entries hold their places so that
  // the methods after them keep theirs.
  int32_t Reserved2() override;
  // The caller supplies the buffer. A char pointer carries no length, so the 32 in the parameter
  // name is the only statement of the size expected here.
  int32_t GetAdapterVersion(char* out32) override;
  int32_t Reserved4() override;
  int32_t InitAdapter() override;
  // Has to come before the service reads: while the number is still -1 the dispatch rule picks the
  // legacy readers, which is the wrong set for a car on ISO 15765.
  int32_t DetectProtocol() override;
  int32_t SetCodeTextDb(CObd2CodeTextDb* db) override;
  // The transport is shared by the controller and all its readers. Replace it through this call
  // and not on a single reader, or the objects would talk over different transports.
  int32_t SetChunnel(IOBD2DataChunnel* chunnel) override;
  // Takes a pointer, not a value, so the owner of the flag can change it while a read is running
  // without calling the controller again. The variable must stay alive as long as the pointer is
  // in use.
  int32_t SetAbortFlag(int32_t* flag) override;
  // Where every exchange of every service object records how it ended
  // (OBD2_EXCHANGE_ANSWERED ...); null records nothing.
  void SetFailureRecord(int32_t* record);
  // This is position 10 of the interface. SetFailureRecord, declared just above, is not marked
  // override and is not counted; with Release at 11 the maker commands then begin at 12.
  int32_t ResetAdapter() override;
  void Release() override;

  // ---- maker commands (CObd2CtrlDevice.cpp) ----
  int32_t DeviceSetX28() override;
  // As with GetAdapterVersion, the buffer belongs to the caller and its size is stated only by the
  // parameter name.
  int32_t DeviceGetID(char* out32) override;
  int32_t DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* listener, const char* path) override;
  int32_t DeviceSetTime(int32_t seconds) override;
  int32_t DeviceSetParamX11(int32_t value) override;
  int32_t DeviceSetVehicleID(const char* vehicleId) override;
  int32_t DeviceSetPidList(const tagObd2DevicePidList_t* list) override;
  int32_t DeviceSetOptionX05(int32_t index, int32_t flag1, int32_t flag2) override;
  // Gives the index of recorded files for one vehicle. An entry of this array is what
  // DeviceGetFileByVehicleIDAndFileIdx takes as its record, so this call comes first, with the
  // same vehicle ID.
  int32_t DeviceGetFileStatByVehicleID(const char* vehicleId, int32_t* count,
                                       tagOBD2DeviceTourRecordIdx_t** records) override;
  // Ends in decoded values, not file bytes. The two stages have their own helpers below:
  // _DeviceGetFileByVehicleIDAndFileIdx yields the raw bytes and their length, and
  // DecodeDeviceTourFile turns such a buffer into the count and the values.
  int32_t DeviceGetFileByVehicleIDAndFileIdx(const char* vehicleId, const tagOBD2DeviceTourRecordIdx_t* record,
                                             IObd2DeviceTourFileTransferListener* listener, int32_t* count,
                                             tagObd2DeviceValue_t** values) override;
  // Picks the file by a name string, where the transfer above picks it by an index record.
  int32_t DeviceDelFileByVehicleID(const char* vehicleId, const char* name) override;
  int32_t DeviceSetSwitchX08(int32_t flag) override;

  // ---- service 01 ----
  int32_t ReadMode1SupportedPids(tagObd2PidResult_t* out) override;
  int32_t CountMode1SupportedPids(const tagObd2PidResult_t* list) override;
  // Looks at one record of 33 bytes, not at the whole result, so the answer holds for that record
  // alone. The Count methods take the whole list.
  int32_t IsMode1PidSupported(const uint8_t* record33, int32_t pid) override;
  // Several ECUs may answer one OBD-II request, so a PID can be supported by more than one of
  // them. This takes the whole list, where IsMode1PidSupported judges a single record.
  int32_t CountMode1PidEcus(const tagObd2PidResult_t* list, int32_t pid) override;
  // The readers from here on cover PIDs 01 to 1F, 21 to 3F and 41 to 4E, which makes 31 + 31 + 14
  // = 76 methods. PIDs 00, 20 and 40 have none because in the standard they are the bit masks of
  // supported PIDs.
  int32_t ReadMode1Pid01(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid02(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid03(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid04(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid05(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid06(tagObd2PidResult_t* out) override;
  // Stands ahead of PID 07. The order of overrides in this class has no effect on the calls, since
  // the interface fixes each method's position.
  int32_t ReadMode1Pid08(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid07(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid09(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid0A(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid0B(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid0C(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid0D(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid0E(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid0F(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid10(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid11(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid12(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid13(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid14(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid15(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid16(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid17(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid18(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid19(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid1A(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid1B(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid1C(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid1D(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid1E(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid1F(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid21(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid22(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid23(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid24(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid25(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid26(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid27(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid28(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid29(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid2A(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid2B(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid2C(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid2D(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid2E(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid2F(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid30(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid31(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid32(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid33(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid34(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid35(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid36(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid37(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid38(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid39(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid3A(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid3B(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid3C(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid3D(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid3E(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid3F(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid41(tagObd2PidResult_t* out) override;
  // Holds the place of PID 42 between 41 and 43; in the standard that PID is the control module
  // voltage.
  int32_t ReadMode1Voltage(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid43(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid44(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid45(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid46(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid47(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid48(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid49(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid4A(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid4B(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid4C(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid4D(tagObd2PidResult_t* out) override;
  int32_t ReadMode1Pid4E(tagObd2PidResult_t* out) override;

  // ---- service 02 ----
  int32_t ReadMode2SupportedPids(tagObd2PidResult_t* out) override;
  int32_t CountMode2SupportedPids(const tagObd2PidResult_t* list) override;
  // Works on one record of a service 02 list. Service 02 has its own list because a freeze frame
  // may hold fewer PIDs than the live data of service 01.
  int32_t IsMode2PidSupported(const uint8_t* record33, int32_t pid) override;
  int32_t CountMode2PidEcus(const tagObd2PidResult_t* list, int32_t pid) override;
  // The same 76 PIDs as in service 01, read from the stored freeze frame. No method takes a frame
  // number, so a caller cannot choose a frame here.
  int32_t ReadMode2Pid01(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid02(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid03(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid04(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid05(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid06(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid08(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid07(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid09(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid0A(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid0B(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid0C(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid0D(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid0E(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid0F(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid10(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid11(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid12(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid13(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid14(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid15(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid16(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid17(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid18(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid19(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid1A(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid1B(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid1C(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid1D(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid1E(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid1F(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid21(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid22(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid23(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid24(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid25(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid26(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid27(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid28(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid29(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid2A(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid2B(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid2C(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid2D(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid2E(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid2F(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid30(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid31(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid32(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid33(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid34(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid35(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid36(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid37(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid38(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid39(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid3A(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid3B(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid3C(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid3D(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid3E(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid3F(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid41(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Voltage(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid43(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid44(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid45(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid46(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid47(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid48(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid49(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid4A(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid4B(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid4C(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid4D(tagObd2PidResult_t* out) override;
  int32_t ReadMode2Pid4E(tagObd2PidResult_t* out) override;

  // ---- services 03 to 09 ----
  int32_t ReadTroubleCodes(int32_t* count, uint16_t** codes) override;
  // Service 04 erases more than the codes: by the standard it also clears the freeze frame and
  // resets the readiness monitors. Anything wanted from services 02 and 03 has to be read before
  // this call.
  int32_t ClearTroubleCodes() override;
  int32_t IsLegacyProtocol() override;
  // Sensors are reported as flags by PID 13 or PID 1D. A flag byte of 0x33 has bits 0, 1, 4 and 5
  // set, so it stands for four sensors.
  int32_t CountO2Sensors() override;
  // Needed because the sensors present need not be adjacent: with 0x33 the third one sits at bit
  // 4, not bit 2. The bank also depends on the PID, as bits 4 and 5 belong to bank 2 in PID 13 but
  // to bank 3 in PID 1D.
  int32_t GetO2SensorNo(int32_t n) override;
  // Takes a sensor number, not a running index, so an index has to go through GetO2SensorNo first.
  int32_t ReadMode5Tests(int32_t sensorNo, tagObd2PidResult_t* out) override;
  int32_t CountMode5Supported(const tagObd2PidResult_t* list) override;
  int32_t IsMode5Supported(const uint8_t* record33, int32_t id) override;
  int32_t CountMode5Ecus(const tagObd2PidResult_t* list, int32_t id) override;
  // Returns an unsigned byte, so unlike the int32_t methods it cannot report a failure as a
  // negative number. Bound n by CountMode5Supported.
  uint8_t GetMode5Supported(const tagObd2PidResult_t* list, int32_t n) override;
  int32_t ReadMode5Test(int32_t sensorNo, int32_t testId, tagObd2PidResult_t* out) override;
  int32_t IsLegacyProtocol2() override;
  int32_t ReadMode6Supported(tagObd2PidResult_t* out) override;
  int32_t CountMode6Supported(const tagObd2PidResult_t* list) override;
  int32_t IsMode6Supported(const uint8_t* record33, int32_t id) override;
  int32_t CountMode6Ecus(const tagObd2PidResult_t* list, int32_t id) override;
  uint8_t GetMode6Supported(const tagObd2PidResult_t* list, int32_t n) override;
  // Legacy service 06 is keyed by test ID, while the ISO 15765 form is keyed by monitor ID. The
  // interface therefore has two sets of service 06 methods, and an ID from one list must not be
  // used with the other.
  int32_t ReadMode6Test(int32_t testId, tagObd2PidResult_t* out) override;
  int32_t IsCanProtocol() override;
  int32_t ReadCanMode6Supported(tagObd2PidResult_t* out) override;
  int32_t CountCanMode6Supported(const tagObd2PidResult_t* list) override;
  int32_t IsCanMode6Supported(const uint8_t* record33, int32_t id) override;
  int32_t CountCanMode6Ecus(const tagObd2PidResult_t* list, int32_t id) override;
  uint8_t GetCanMode6Supported(const tagObd2PidResult_t* list, int32_t n) override;
  int32_t ReadCanMode6Test(int32_t monitorId, tagObd2PidResult_t* out) override;
  // Has the same outputs as ReadTroubleCodes but reads service 07, the codes that are pending and
  // not yet confirmed. A code is two bytes in the standard, hence uint16_t.
  int32_t ReadPendingTroubleCodes(int32_t* count, uint16_t** codes) override;
  int32_t ReadMode9Supported(tagObd2PidResult_t* out) override;
  int32_t CountMode9Supported(const tagObd2PidResult_t* list) override;
  int32_t IsMode9Supported(const uint8_t* record33, int32_t type) override;
  int32_t CountMode9Ecus(const tagObd2PidResult_t* list, int32_t type) override;
  // A VIN has 17 characters, so with its terminator it takes 18 of the 20 bytes named by the
  // parameter. The result is plain text and does not say which ECU sent it.
  int32_t ReadVin(char* out20) override;
  // This and the two reads after it fill a result list and not a text buffer, since each ECU can
  // have its own calibration data.
  int32_t ReadCalId(tagObd2PidResult_t* out) override;
  int32_t ReadCvn(tagObd2PidResult_t* out) override;
  int32_t ReadIpt(tagObd2PidResult_t* out) override;

  // The PID 00 check: 1 when the car answers "0100" with more than 5 bytes.
  int32_t isCheckPID00Valid();
  // 1 when the protocol number is 6 to 9 (the ISO 15765 readers serve).
  int32_t IsCanProtocolNo() const { return (m_nProtocol >= 6 && m_nProtocol <= 9) ? 1 : 0; }

  // ---- maker helpers (CObd2CtrlDevice.cpp) ----
  // "ATX31 n": 1 when the answer holds "OK", else 0.
  int32_t DeviceSetX31(int32_t n);
  // -1 also when the stream runs past twice the record's listed size plus
  // 64 KB without its end marker.
  int32_t _DeviceGetFileByVehicleIDAndFileIdx(const char* id, const tagOBD2DeviceTourRecordIdx_t* rec,
                                              IObd2DeviceTourFileTransferListener* l, uint8_t** raw,
                                              int32_t* rawLen);
  // The buffer is not const, so do not count on its bytes being unchanged afterwards.
  int32_t DecodeDeviceTourFile(uint8_t* raw, int32_t len, int32_t* count, tagObd2DeviceValue_t** values);
  // Handles one frame and fills one record, where DecodeDeviceTourFile handles a whole buffer and
  // yields an array.
  int32_t DecodeDeviceFrame(const uint8_t* frame, int32_t len, tagObd2DeviceValue_t* rec);

 private:
  // The reader of the current protocol, by the dispatch rule.
  CObd2Mode1Access& Mode1Object();
  // Returns the service 01 type, so service 02 readers are used through the same methods as
  // service 01 readers. A method that differs between the two must be virtual, or the call through
  // this reference would run the base version.
  CObd2Mode1Access& Mode2Object();
  // Counts the sensors of PID 13 or 1D; flags8 receives their flags.
  int32_t ReadO2SensorFlags(int32_t flags8[8]);
  // Writes the protocol number into the controller and its fifteen readers.
  void StoreProtocol(int32_t protocol);

  // The readers are held by value, which is why their full headers are included above and why they
  // live exactly as long as the controller. A new reader must also be added wherever shared
  // settings are passed on.
  CObd2Mode1Access m_Mode1;
  CObd2Mode2Access m_Mode2;
  CObd2Mode3Access m_Mode3;
  CObd2Mode4Access m_Mode4;
  // The one reader without an ISO 15765 partner, which gives 8 legacy and 7 ISO 15765 readers. The
  // standard does not use service 05 on ISO 15765 and reports oxygen sensor tests through service
  // 06 there.
  CObd2Mode5Access m_Mode5;
  CObd2Mode6Access m_Mode6;
  CObd2Mode7Access m_Mode7;
  CObd2Mode9Access m_Mode9;
  CObd2IOS15765Mode1Access m_CanMode1;
  CObd2IOS15765Mode2Access m_CanMode2;
  CObd2IOS15765Mode3Access m_CanMode3;
  CObd2IOS15765Mode4Access m_CanMode4;
  CObd2IOS15765Mode6Access m_CanMode6;
  CObd2IOS15765Mode7Access m_CanMode7;
  CObd2IOS15765Mode9Access m_CanMode9;
  // A raw pointer, so destroying this member does not by itself free the database.
  CObd2CodeTextDb* m_pCodeTextDb;
};

}  // namespace obd2lib_qv305
