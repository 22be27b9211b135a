/*
 * Fronts the adapter driver with a single controller object that sets up the adapter, finds the
 * vehicle's protocol and passes service requests to one reader object per service. Most services
 * have a legacy and a CAN reader, and the stored protocol number decides which of them serves a
 * call. The controller is itself a command engine, so it runs the adapter commands on its own.
 * Channel, abort flag, failure record and protocol number are copied into the controller and every
 * reader, and therefore have to be set through the methods here. The usual order is channel first,
 * then InitAdapter, then DetectProtocol, then service reads.
 */
#include "core/link/driver/CObd2Ctrl.h"

#include <cstring>

#include "systemlib/system/systemapi.h"

namespace obd2lib_qv305 {

CObd2Ctrl::CObd2Ctrl() : m_pCodeTextDb(nullptr) {}

// The database pointer is only borrowed, so nothing is released for it here.
CObd2Ctrl::~CObd2Ctrl() = default;

// ---------------------------------------------------------------------------
// Set-up and dispatch
// ---------------------------------------------------------------------------

int32_t CObd2Ctrl::SetCodeTextDb(CObd2CodeTextDb* db) {
  // Stores the pointer without taking ownership; the database has to outlive its use through this
  // controller.
  m_pCodeTextDb = db;
  return 0;
}

// The controller and its fifteen readers each hold their own channel pointer. A reader left out of
// this list would keep its old one, so a new reader has to be added here and in the three similar
// lists below. Service 05 appears only once because it has no CAN reader.
int32_t CObd2Ctrl::SetChunnel(IOBD2DataChunnel* chunnel) {
  COBD2ModeAccess* all[] = {this, &m_Mode1, &m_Mode2, &m_Mode3, &m_Mode4, &m_Mode5, &m_Mode6, &m_Mode7,
                            &m_Mode9, &m_CanMode1, &m_CanMode2, &m_CanMode3, &m_CanMode4, &m_CanMode6,
                            &m_CanMode7, &m_CanMode9};
  // Only the pointer is copied; the channel has to stay alive as long as one of these objects may
  // run an exchange.
  for (COBD2ModeAccess* object : all) object->SetChunnelPtr(chunnel);
  return 0;
}

// All objects watch the same integer, so a single write from another thread reaches whichever
// reader is busy. Null switches the abort check off, as IsAborted then answers 0.
int32_t CObd2Ctrl::SetAbortFlag(int32_t* flag) {
  COBD2ModeAccess* all[] = {this, &m_Mode1, &m_Mode2, &m_Mode3, &m_Mode4, &m_Mode5, &m_Mode6, &m_Mode7,
                            &m_Mode9, &m_CanMode1, &m_CanMode2, &m_CanMode3, &m_CanMode4, &m_CanMode6,
                            &m_CanMode7, &m_CanMode9};
  for (COBD2ModeAccess* object : all) object->SetAbortFlagPtr(flag);
  return 0;
}

// One record serves all objects, so it tells about the latest exchange that wrote to it, whichever
// reader made it. Read it before starting the next request.
void CObd2Ctrl::SetFailureRecord(int32_t* record) {
  COBD2ModeAccess* all[] = {this, &m_Mode1, &m_Mode2, &m_Mode3, &m_Mode4, &m_Mode5, &m_Mode6, &m_Mode7,
                            &m_Mode9, &m_CanMode1, &m_CanMode2, &m_CanMode3, &m_CanMode4, &m_CanMode6,
                            &m_CanMode7, &m_CanMode9};
  for (COBD2ModeAccess* object : all) object->SetFailureRecordPtr(record);
}

// The controller's copy selects the reader and the reader has a copy of its own. Updating them
// together keeps a selected reader from working with an outdated number.
void CObd2Ctrl::StoreProtocol(int32_t protocol) {
  COBD2ModeAccess* all[] = {this, &m_Mode1, &m_Mode2, &m_Mode3, &m_Mode4, &m_Mode5, &m_Mode6, &m_Mode7,
                            &m_Mode9, &m_CanMode1, &m_CanMode2, &m_CanMode3, &m_CanMode4, &m_CanMode6,
                            &m_CanMode7, &m_CanMode9};
  for (COBD2ModeAccess* object : all) object->SetProtocolNo(protocol);
}

// Both readers are reachable as the same base type, so the forwarding methods need no protocol
// test of their own. The choice is made anew at each call and follows a later DetectProtocol at
// once.
CObd2Mode1Access& CObd2Ctrl::Mode1Object() {
  if (IsCanProtocolNo()) return m_CanMode1;
  return m_Mode1;
}

// The service 02 readers share the service 01 interface, which is why the two groups of PID
// methods below look alike.
CObd2Mode1Access& CObd2Ctrl::Mode2Object() {
  if (IsCanProtocolNo()) return m_CanMode2;
  return m_Mode2;
}

// The object has to come from new, and neither it nor its readers may be touched after this call.
void CObd2Ctrl::Release() { delete this; }

int32_t CObd2Ctrl::Reserved0() { return 0; }
int32_t CObd2Ctrl::Reserved2() { return 0; }
int32_t CObd2Ctrl::Reserved4() { return 0; }
// Returns the number as last stored, without asking the adapter; it can be -1 when DetectProtocol
// got no readable number.
int32_t CObd2Ctrl::GetProtocol() { return m_nProtocol; }
// Legacy is simply the opposite of CAN here, so a number not recognised as CAN counts as legacy.
int32_t CObd2Ctrl::IsLegacyProtocol() { return IsCanProtocolNo() ? 0 : 1; }
int32_t CObd2Ctrl::IsLegacyProtocol2() { return IsCanProtocolNo() ? 0 : 1; }
int32_t CObd2Ctrl::IsCanProtocol() { return IsCanProtocolNo(); }

// ---------------------------------------------------------------------------
// Initialisation and protocol detection
// ---------------------------------------------------------------------------

int32_t CObd2Ctrl::InitAdapter() {
  // The reset has to come first, because it puts the adapter back to its defaults and would undo
  // the settings that follow.
  if (AtZ() != 0) return -1;
  AtL0();  // an adapter that refuses it still works
  // The exchanges find an answer behind its echoed command, so an adapter that refuses the echo
  // cannot be used.
  if (AtE1() != 0) return -1;
  // With headers off, an answer line starts with the service's reply byte, as the data exchanges
  // expect.
  if (AtH0() != 0) return -1;
  // Protocol 0 lets the adapter search by itself. The search runs with the first vehicle request,
  // so no protocol is known yet when this returns; DetectProtocol makes that request.
  if (AtSp0() != 0) return -1;
  return 0;
}

// Reports success as 1 and failure as 0, the reverse of InitAdapter, so the two results must not
// be tested the same way. It stops at the first command that fails, leaving the later settings
// unsent.
int32_t CObd2Ctrl::ResetAdapter() {
  if (AtZ() != 0) return 0;
  if (AtE1() != 0) return 0;
  if (AtH0() != 0) return 0;
  if (AtSp0() != 0) return 0;
  return 1;
}

// Asks for the first support bitmap of service 01 and judges the answer by its byte count alone:
// one ECU gives 6 bytes and passes, two give 12 and pass, 5 or fewer fail.
int32_t CObd2Ctrl::isCheckPID00Valid() {
  // Sent as the text 0100 and a carriage return.
  const uint8_t request[2] = {0x01, 0x00};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 2);
  char answer[OBD2_ANSWER_SIZE];
  // Starts at 0 so that the log line below has a defined value even if a failed exchange leaves it
  // unwritten.
  int32_t received = 0;
  const char* result = SendRecvData(command, answer, &received);
  SysLog("CObd2Ctrl::isCheckPID00Valid recvSize=%d,unitSize=%d\n", received, 6);
  // One complete answer: 41 00 and four bitmap bytes.
  return (result != nullptr && received > 5) ? 1 : 0;
}

int32_t CObd2Ctrl::DetectProtocol() {
  // This request has to precede AtDpn: it makes an adapter in automatic mode settle on a protocol,
  // and before that there is none to report. Without an answer the previously stored number stays
  // in force.
  if (!isCheckPID00Valid()) return -1;
  // The number goes to all readers, and an unreadable one is stored as -1. The result 0 below
  // therefore says that the vehicle answered; the protocol itself is to be taken from GetProtocol.
  StoreProtocol(AtDpn());
  return 0;
}

// The caller provides 32 bytes. They are left untouched when the exchange fails and are fully
// overwritten otherwise.
int32_t CObd2Ctrl::GetAdapterVersion(char* out32) {
  if (out32 == nullptr) return -4;
  // Zero-filled because the copy below brings no terminator with its four characters.
  char command[OBD2_COMMAND_SIZE] = {};
  std::memcpy(command, "ATI\r", 4);
  char answer[OBD2_ANSWER_SIZE];
  if (SendRecvText(command, answer) == nullptr) return -1;
  std::memset(out32, 0, 32);
  const size_t n = std::strlen(answer);
  // At most 31 characters are copied, so the last zero of the cleared buffer remains as
  // terminator. A text of 32 or more is not shortened but leaves the result empty.
  if (n < 32) std::memcpy(out32, answer, n);
  // The last character is dropped whatever it is, so 12 copied characters leave 11. The test for
  // an empty text matters because copied is unsigned and 0 - 1 would index far outside the buffer.
  const size_t copied = std::strlen(out32);
  if (copied > 0) out32[copied - 1] = '\0';
  return 0;
}

// Fills eight flags and returns how many are set. The array has to be valid, as it is cleared
// before anything else. Each call performs real exchanges: the support read first, then at most
// one PID.
int32_t CObd2Ctrl::ReadO2SensorFlags(int32_t flags8[8]) {
  std::memset(flags8, 0, 8 * sizeof(int32_t));
  tagObd2PidResult_t support = {0, nullptr};
  // The result is not tested: the list starts empty, and with no supporting record neither PID is
  // requested, so all flags stay 0.
  ReadMode1SupportedPids(&support);
  tagObd2ValueFlags8_t element;
  // Cleared so that a PID read that writes nothing counts as no sensors.
  std::memset(&element, 0, sizeof(element));
  // The list lends a single element on the stack to the read. It must never go to a free function,
  // unlike the support list.
  tagObd2PidResult_t list = {1, &element};
  // PIDs 13 and 1D are two alternative ways to report which oxygen sensors are fitted. One
  // supporting ECU is enough, and 13 wins if both are announced.
  if (CountMode1PidEcus(&support, 0x13) >= 1) {
    ReadMode1Pid13(&list);
  } else if (CountMode1PidEcus(&support, 0x1D) >= 1) {
    ReadMode1Pid1D(&list);
  }
  // The support records are allocated by the read and are last needed by the two tests above.
  Obd2FreeSupportList(&support);
  int32_t present = 0;
  // Flags 1 1 0 0 1 0 0 0 give a return value of 3.
  for (int32_t i = 0; i < 8; ++i) {
    flags8[i] = element.nFlags[i];
    if (element.nFlags[i] != 0) ++present;
  }
  return present;
}

// Costs a complete read from the vehicle each time, since nothing is cached; a caller who also
// needs the positions does better with ReadO2SensorFlags.
int32_t CObd2Ctrl::CountO2Sensors() {
  int32_t flags[8];
  return ReadO2SensorFlags(flags);
}

// Turns a running number from 0 into a position from 1. With flags 1 1 0 0 1 0 0 0, n = 2 gives 5
// and n = 3 gives 0, meaning no such sensor. Looping over n repeats the vehicle read for every
// step.
int32_t CObd2Ctrl::GetO2SensorNo(int32_t n) {
  int32_t flags[8];
  ReadO2SensorFlags(flags);
  int32_t seen = 0;
  for (int32_t i = 0; i < 8; ++i) {
    if (flags[i] == 0) continue;
    // Compared before counting up, so that n = 0 finds the first fitted sensor.
    if (seen == n) return i + 1;
    ++seen;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Service 01
// ---------------------------------------------------------------------------

int32_t CObd2Ctrl::ReadMode1SupportedPids(tagObd2PidResult_t* out) { return Mode1Object().ReadSupportedPids(out); }
// Works on a list read earlier and makes no exchange, as do the next two methods.
int32_t CObd2Ctrl::CountMode1SupportedPids(const tagObd2PidResult_t* list) { return Mode1Object().CountSupported(list); }
// Takes one ECU's record, not the whole list; to ask over all ECUs use CountMode1PidEcus.
int32_t CObd2Ctrl::IsMode1PidSupported(const uint8_t* record33, int32_t pid) {
  return Mode1Object().IsSupported(record33, pid);
}
int32_t CObd2Ctrl::CountMode1PidEcus(const tagObd2PidResult_t* list, int32_t pid) {
  return Mode1Object().CountEcus(list, pid);
}
// The methods from here on differ only in the PID they pass. What the records in out look like
// depends on the PID, so the caller has to supply and read the type that belongs to it. Whether
// the vehicle has the PID is not checked here; the support list tells.
int32_t CObd2Ctrl::ReadMode1Pid01(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x01, out); }
int32_t CObd2Ctrl::ReadMode1Pid02(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x02, out); }
int32_t CObd2Ctrl::ReadMode1Pid03(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x03, out); }
int32_t CObd2Ctrl::ReadMode1Pid04(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x04, out); }
int32_t CObd2Ctrl::ReadMode1Pid05(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x05, out); }
int32_t CObd2Ctrl::ReadMode1Pid06(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x06, out); }
// 08 stands before 07 in this list; names and PID numbers still agree.
int32_t CObd2Ctrl::ReadMode1Pid08(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x08, out); }
int32_t CObd2Ctrl::ReadMode1Pid07(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x07, out); }
int32_t CObd2Ctrl::ReadMode1Pid09(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x09, out); }
int32_t CObd2Ctrl::ReadMode1Pid0A(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x0A, out); }
int32_t CObd2Ctrl::ReadMode1Pid0B(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x0B, out); }
int32_t CObd2Ctrl::ReadMode1Pid0C(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x0C, out); }
int32_t CObd2Ctrl::ReadMode1Pid0D(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x0D, out); }
int32_t CObd2Ctrl::ReadMode1Pid0E(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x0E, out); }
int32_t CObd2Ctrl::ReadMode1Pid0F(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x0F, out); }
int32_t CObd2Ctrl::ReadMode1Pid10(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x10, out); }
int32_t CObd2Ctrl::ReadMode1Pid11(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x11, out); }
int32_t CObd2Ctrl::ReadMode1Pid12(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x12, out); }
// Fills eight flags per record (tagObd2ValueFlags8_t), the form ReadO2SensorFlags relies on.
int32_t CObd2Ctrl::ReadMode1Pid13(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x13, out); }
int32_t CObd2Ctrl::ReadMode1Pid14(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x14, out); }
int32_t CObd2Ctrl::ReadMode1Pid15(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x15, out); }
int32_t CObd2Ctrl::ReadMode1Pid16(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x16, out); }
int32_t CObd2Ctrl::ReadMode1Pid17(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x17, out); }
int32_t CObd2Ctrl::ReadMode1Pid18(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x18, out); }
int32_t CObd2Ctrl::ReadMode1Pid19(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x19, out); }
int32_t CObd2Ctrl::ReadMode1Pid1A(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x1A, out); }
int32_t CObd2Ctrl::ReadMode1Pid1B(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x1B, out); }
int32_t CObd2Ctrl::ReadMode1Pid1C(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x1C, out); }
// Delivers the same eight-flag record as PID 13, so ReadO2SensorFlags can treat both alike.
int32_t CObd2Ctrl::ReadMode1Pid1D(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x1D, out); }
int32_t CObd2Ctrl::ReadMode1Pid1E(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x1E, out); }
int32_t CObd2Ctrl::ReadMode1Pid1F(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x1F, out); }
// 20 is left out because it is a support bitmap, not a value; ReadMode1SupportedPids covers it,
// and likewise 40 further down.
int32_t CObd2Ctrl::ReadMode1Pid21(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x21, out); }
int32_t CObd2Ctrl::ReadMode1Pid22(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x22, out); }
int32_t CObd2Ctrl::ReadMode1Pid23(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x23, out); }
int32_t CObd2Ctrl::ReadMode1Pid24(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x24, out); }
int32_t CObd2Ctrl::ReadMode1Pid25(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x25, out); }
int32_t CObd2Ctrl::ReadMode1Pid26(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x26, out); }
int32_t CObd2Ctrl::ReadMode1Pid27(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x27, out); }
int32_t CObd2Ctrl::ReadMode1Pid28(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x28, out); }
int32_t CObd2Ctrl::ReadMode1Pid29(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x29, out); }
int32_t CObd2Ctrl::ReadMode1Pid2A(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x2A, out); }
int32_t CObd2Ctrl::ReadMode1Pid2B(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x2B, out); }
int32_t CObd2Ctrl::ReadMode1Pid2C(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x2C, out); }
int32_t CObd2Ctrl::ReadMode1Pid2D(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x2D, out); }
int32_t CObd2Ctrl::ReadMode1Pid2E(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x2E, out); }
int32_t CObd2Ctrl::ReadMode1Pid2F(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x2F, out); }
int32_t CObd2Ctrl::ReadMode1Pid30(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x30, out); }
int32_t CObd2Ctrl::ReadMode1Pid31(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x31, out); }
int32_t CObd2Ctrl::ReadMode1Pid32(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x32, out); }
int32_t CObd2Ctrl::ReadMode1Pid33(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x33, out); }
int32_t CObd2Ctrl::ReadMode1Pid34(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x34, out); }
int32_t CObd2Ctrl::ReadMode1Pid35(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x35, out); }
int32_t CObd2Ctrl::ReadMode1Pid36(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x36, out); }
int32_t CObd2Ctrl::ReadMode1Pid37(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x37, out); }
int32_t CObd2Ctrl::ReadMode1Pid38(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x38, out); }
int32_t CObd2Ctrl::ReadMode1Pid39(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x39, out); }
int32_t CObd2Ctrl::ReadMode1Pid3A(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x3A, out); }
int32_t CObd2Ctrl::ReadMode1Pid3B(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x3B, out); }
int32_t CObd2Ctrl::ReadMode1Pid3C(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x3C, out); }
int32_t CObd2Ctrl::ReadMode1Pid3D(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x3D, out); }
int32_t CObd2Ctrl::ReadMode1Pid3E(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x3E, out); }
int32_t CObd2Ctrl::ReadMode1Pid3F(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x3F, out); }
int32_t CObd2Ctrl::ReadMode1Pid41(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x41, out); }
// Goes to a reader method of its own instead of ReadPid, so there is no method here that passes
// PID 42.
int32_t CObd2Ctrl::ReadMode1Voltage(tagObd2PidResult_t* out) { return Mode1Object().ReadVoltage(out); }
int32_t CObd2Ctrl::ReadMode1Pid43(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x43, out); }
int32_t CObd2Ctrl::ReadMode1Pid44(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x44, out); }
int32_t CObd2Ctrl::ReadMode1Pid45(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x45, out); }
int32_t CObd2Ctrl::ReadMode1Pid46(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x46, out); }
int32_t CObd2Ctrl::ReadMode1Pid47(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x47, out); }
int32_t CObd2Ctrl::ReadMode1Pid48(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x48, out); }
int32_t CObd2Ctrl::ReadMode1Pid49(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x49, out); }
int32_t CObd2Ctrl::ReadMode1Pid4A(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x4A, out); }
int32_t CObd2Ctrl::ReadMode1Pid4B(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x4B, out); }
int32_t CObd2Ctrl::ReadMode1Pid4C(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x4C, out); }
int32_t CObd2Ctrl::ReadMode1Pid4D(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x4D, out); }
// The last PID with a method of its own. CountMode1SupportedPids counts up to 254, so a PID it
// reports need not have a reader method here.
int32_t CObd2Ctrl::ReadMode1Pid4E(tagObd2PidResult_t* out) { return Mode1Object().ReadPid(0x4E, out); }

// ---------------------------------------------------------------------------
// Service 02
// ---------------------------------------------------------------------------

int32_t CObd2Ctrl::ReadMode2SupportedPids(tagObd2PidResult_t* out) { return Mode2Object().ReadSupportedPids(out); }
// Needs a list from ReadMode2SupportedPids: a freeze frame may hold other PIDs than service 01
// offers, so the two lists are not interchangeable.
int32_t CObd2Ctrl::CountMode2SupportedPids(const tagObd2PidResult_t* list) { return Mode2Object().CountSupported(list); }
int32_t CObd2Ctrl::IsMode2PidSupported(const uint8_t* record33, int32_t pid) {
  return Mode2Object().IsSupported(record33, pid);
}
int32_t CObd2Ctrl::CountMode2PidEcus(const tagObd2PidResult_t* list, int32_t pid) {
  return Mode2Object().CountEcus(list, pid);
}
// Same pattern as service 01, but the values come from the stored freeze frame, not from the
// running engine. No frame number is passed, so the caller cannot choose one through these
// methods.
int32_t CObd2Ctrl::ReadMode2Pid01(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x01, out); }
// In service 02 this PID names the trouble code that caused the frame to be stored, so it tells
// which fault the other values belong to.
int32_t CObd2Ctrl::ReadMode2Pid02(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x02, out); }
int32_t CObd2Ctrl::ReadMode2Pid03(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x03, out); }
int32_t CObd2Ctrl::ReadMode2Pid04(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x04, out); }
int32_t CObd2Ctrl::ReadMode2Pid05(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x05, out); }
int32_t CObd2Ctrl::ReadMode2Pid06(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x06, out); }
int32_t CObd2Ctrl::ReadMode2Pid08(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x08, out); }
int32_t CObd2Ctrl::ReadMode2Pid07(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x07, out); }
int32_t CObd2Ctrl::ReadMode2Pid09(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x09, out); }
int32_t CObd2Ctrl::ReadMode2Pid0A(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x0A, out); }
int32_t CObd2Ctrl::ReadMode2Pid0B(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x0B, out); }
int32_t CObd2Ctrl::ReadMode2Pid0C(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x0C, out); }
int32_t CObd2Ctrl::ReadMode2Pid0D(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x0D, out); }
int32_t CObd2Ctrl::ReadMode2Pid0E(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x0E, out); }
int32_t CObd2Ctrl::ReadMode2Pid0F(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x0F, out); }
int32_t CObd2Ctrl::ReadMode2Pid10(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x10, out); }
int32_t CObd2Ctrl::ReadMode2Pid11(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x11, out); }
int32_t CObd2Ctrl::ReadMode2Pid12(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x12, out); }
// Not used for the sensor flags above; ReadO2SensorFlags asks service 01 only.
int32_t CObd2Ctrl::ReadMode2Pid13(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x13, out); }
int32_t CObd2Ctrl::ReadMode2Pid14(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x14, out); }
int32_t CObd2Ctrl::ReadMode2Pid15(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x15, out); }
int32_t CObd2Ctrl::ReadMode2Pid16(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x16, out); }
int32_t CObd2Ctrl::ReadMode2Pid17(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x17, out); }
int32_t CObd2Ctrl::ReadMode2Pid18(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x18, out); }
int32_t CObd2Ctrl::ReadMode2Pid19(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x19, out); }
int32_t CObd2Ctrl::ReadMode2Pid1A(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x1A, out); }
int32_t CObd2Ctrl::ReadMode2Pid1B(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x1B, out); }
int32_t CObd2Ctrl::ReadMode2Pid1C(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x1C, out); }
int32_t CObd2Ctrl::ReadMode2Pid1D(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x1D, out); }
int32_t CObd2Ctrl::ReadMode2Pid1E(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x1E, out); }
int32_t CObd2Ctrl::ReadMode2Pid1F(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x1F, out); }
// 20 and 40 are missing for the same reason as in service 01.
int32_t CObd2Ctrl::ReadMode2Pid21(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x21, out); }
int32_t CObd2Ctrl::ReadMode2Pid22(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x22, out); }
int32_t CObd2Ctrl::ReadMode2Pid23(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x23, out); }
int32_t CObd2Ctrl::ReadMode2Pid24(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x24, out); }
int32_t CObd2Ctrl::ReadMode2Pid25(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x25, out); }
int32_t CObd2Ctrl::ReadMode2Pid26(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x26, out); }
int32_t CObd2Ctrl::ReadMode2Pid27(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x27, out); }
int32_t CObd2Ctrl::ReadMode2Pid28(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x28, out); }
int32_t CObd2Ctrl::ReadMode2Pid29(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x29, out); }
int32_t CObd2Ctrl::ReadMode2Pid2A(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x2A, out); }
int32_t CObd2Ctrl::ReadMode2Pid2B(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x2B, out); }
int32_t CObd2Ctrl::ReadMode2Pid2C(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x2C, out); }
int32_t CObd2Ctrl::ReadMode2Pid2D(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x2D, out); }
int32_t CObd2Ctrl::ReadMode2Pid2E(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x2E, out); }
int32_t CObd2Ctrl::ReadMode2Pid2F(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x2F, out); }
int32_t CObd2Ctrl::ReadMode2Pid30(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x30, out); }
int32_t CObd2Ctrl::ReadMode2Pid31(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x31, out); }
int32_t CObd2Ctrl::ReadMode2Pid32(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x32, out); }
int32_t CObd2Ctrl::ReadMode2Pid33(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x33, out); }
int32_t CObd2Ctrl::ReadMode2Pid34(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x34, out); }
int32_t CObd2Ctrl::ReadMode2Pid35(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x35, out); }
int32_t CObd2Ctrl::ReadMode2Pid36(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x36, out); }
int32_t CObd2Ctrl::ReadMode2Pid37(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x37, out); }
int32_t CObd2Ctrl::ReadMode2Pid38(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x38, out); }
int32_t CObd2Ctrl::ReadMode2Pid39(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x39, out); }
int32_t CObd2Ctrl::ReadMode2Pid3A(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x3A, out); }
int32_t CObd2Ctrl::ReadMode2Pid3B(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x3B, out); }
int32_t CObd2Ctrl::ReadMode2Pid3C(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x3C, out); }
int32_t CObd2Ctrl::ReadMode2Pid3D(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x3D, out); }
int32_t CObd2Ctrl::ReadMode2Pid3E(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x3E, out); }
int32_t CObd2Ctrl::ReadMode2Pid3F(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x3F, out); }
int32_t CObd2Ctrl::ReadMode2Pid41(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x41, out); }
// As in service 01, voltage has its own reader method and no method passes PID 42.
int32_t CObd2Ctrl::ReadMode2Voltage(tagObd2PidResult_t* out) { return Mode2Object().ReadVoltage(out); }
int32_t CObd2Ctrl::ReadMode2Pid43(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x43, out); }
int32_t CObd2Ctrl::ReadMode2Pid44(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x44, out); }
int32_t CObd2Ctrl::ReadMode2Pid45(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x45, out); }
int32_t CObd2Ctrl::ReadMode2Pid46(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x46, out); }
int32_t CObd2Ctrl::ReadMode2Pid47(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x47, out); }
int32_t CObd2Ctrl::ReadMode2Pid48(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x48, out); }
int32_t CObd2Ctrl::ReadMode2Pid49(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x49, out); }
int32_t CObd2Ctrl::ReadMode2Pid4A(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x4A, out); }
int32_t CObd2Ctrl::ReadMode2Pid4B(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x4B, out); }
int32_t CObd2Ctrl::ReadMode2Pid4C(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x4C, out); }
int32_t CObd2Ctrl::ReadMode2Pid4D(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x4D, out); }
int32_t CObd2Ctrl::ReadMode2Pid4E(tagObd2PidResult_t* out) { return Mode2Object().ReadPid(0x4E, out); }

// ---------------------------------------------------------------------------
// Services 03, 04 and 07
// ---------------------------------------------------------------------------

int32_t CObd2Ctrl::ReadTroubleCodes(int32_t* count, uint16_t** codes) {
  // The two readers exist because the answers are built differently: on CAN a count of codes
  // follows the reply byte, on the older protocols it does not. Decoding with the wrong one would
  // shift the codes. A result of -1 is a failed read and must not be shown as no codes.
  if (IsCanProtocolNo()) return m_CanMode3.ReadTroubleCodes(count, codes);
  return m_Mode3.ReadTroubleCodes(count, codes);
}

// Service 07 answers in the same form as service 03, with codes not yet confirmed, and has the
// same split by protocol.
int32_t CObd2Ctrl::ReadPendingTroubleCodes(int32_t* count, uint16_t** codes) {
  if (IsCanProtocolNo()) return m_CanMode7.ReadTroubleCodes(count, codes);
  return m_Mode7.ReadTroubleCodes(count, codes);
}

// Changes the state of the vehicle: service 04 erases the freeze frame and other diagnostic
// results along with the codes, so whatever is still needed has to be read before.
int32_t CObd2Ctrl::ClearTroubleCodes() {
  if (IsCanProtocolNo()) return m_CanMode4.ClearTroubleCodes();
  return m_Mode4.ClearTroubleCodes();
}

// ---------------------------------------------------------------------------
// Service 05 (legacy only)
// ---------------------------------------------------------------------------

int32_t CObd2Ctrl::ReadMode5Tests(int32_t sensorNo, tagObd2PidResult_t* out) { return m_Mode5.ReadTests(sensorNo, out); }
// Service 05 does not exist on CAN, hence one reader and no protocol test. The caller has to ask
// IsLegacyProtocol before starting a read.
int32_t CObd2Ctrl::CountMode5Supported(const tagObd2PidResult_t* list) { return m_Mode5.CountSupported(list); }
// The support list was read for one sensor number, so the answer holds for that sensor only.
int32_t CObd2Ctrl::IsMode5Supported(const uint8_t* record33, int32_t id) { return m_Mode5.IsSupported(record33, id); }
int32_t CObd2Ctrl::CountMode5Ecus(const tagObd2PidResult_t* list, int32_t id) { return m_Mode5.CountEcus(list, id); }
// The cast loses nothing: ids end at 254, and 0 stands for no n-th id.
uint8_t CObd2Ctrl::GetMode5Supported(const tagObd2PidResult_t* list, int32_t n) {
  return static_cast<uint8_t>(m_Mode5.GetSupported(list, n));
}
// A test is named by sensor and test id together; the id should come from a list read for the same
// sensor.
int32_t CObd2Ctrl::ReadMode5Test(int32_t sensorNo, int32_t testId, tagObd2PidResult_t* out) {
  return m_Mode5.ReadTest(sensorNo, testId, out);
}

// ---------------------------------------------------------------------------
// Service 06: legacy and ISO 15765 forms, each always on its own reader
// ---------------------------------------------------------------------------

int32_t CObd2Ctrl::ReadMode6Supported(tagObd2PidResult_t* out) { return m_Mode6.ReadSupported(out); }
// The protocol is not consulted in this group: the caller picks the legacy or the CAN methods,
// because ids and result records differ between the two and could not share one signature's
// meaning.
int32_t CObd2Ctrl::CountMode6Supported(const tagObd2PidResult_t* list) { return m_Mode6.CountSupported(list); }
int32_t CObd2Ctrl::IsMode6Supported(const uint8_t* record33, int32_t id) { return m_Mode6.IsSupported(record33, id); }
int32_t CObd2Ctrl::CountMode6Ecus(const tagObd2PidResult_t* list, int32_t id) { return m_Mode6.CountEcus(list, id); }
// Valid n run from 0 to CountMode6Supported - 1; beyond that the result is 0.
uint8_t CObd2Ctrl::GetMode6Supported(const tagObd2PidResult_t* list, int32_t n) {
  return static_cast<uint8_t>(m_Mode6.GetSupported(list, n));
}
// Legacy tests are addressed by test id, the CAN form below by monitor id, so ids from one support
// list mean nothing to the other reader.
int32_t CObd2Ctrl::ReadMode6Test(int32_t testId, tagObd2PidResult_t* out) { return m_Mode6.ReadTest(testId, out); }

// The CAN counterpart. The shared support read can refuse a first answer in the other form's
// layout with -2, which differs from -1 for no answer at all.
int32_t CObd2Ctrl::ReadCanMode6Supported(tagObd2PidResult_t* out) { return m_CanMode6.ReadSupported(out); }
int32_t CObd2Ctrl::CountCanMode6Supported(const tagObd2PidResult_t* list) { return m_CanMode6.CountSupported(list); }
// Expects a record from ReadCanMode6Supported, and an id in the sense of a monitor.
int32_t CObd2Ctrl::IsCanMode6Supported(const uint8_t* record33, int32_t id) {
  return m_CanMode6.IsSupported(record33, id);
}
int32_t CObd2Ctrl::CountCanMode6Ecus(const tagObd2PidResult_t* list, int32_t id) {
  return m_CanMode6.CountEcus(list, id);
}
// As in the legacy form, the id fits in a byte and 0 ends the enumeration.
uint8_t CObd2Ctrl::GetCanMode6Supported(const tagObd2PidResult_t* list, int32_t n) {
  return static_cast<uint8_t>(m_CanMode6.GetSupported(list, n));
}
// One monitor can cover several tests, so out may receive more than one record even from a single
// ECU.
int32_t CObd2Ctrl::ReadCanMode6Test(int32_t monitorId, tagObd2PidResult_t* out) {
  return m_CanMode6.ReadTest(monitorId, out);
}

// ---------------------------------------------------------------------------
// Service 09
// ---------------------------------------------------------------------------

int32_t CObd2Ctrl::ReadMode9Supported(tagObd2PidResult_t* out) {
  // Unlike service 06, the protocol decides here, so callers use the same method for both forms.
  if (IsCanProtocolNo()) return m_CanMode9.ReadSupported(out);
  return m_Mode9.ReadSupported(out);
}
// This and the next two methods only evaluate a list already read and make no exchange. The
// support records have the same form on both protocols, so the legacy reader serves lists from the
// CAN reader too.
int32_t CObd2Ctrl::CountMode9Supported(const tagObd2PidResult_t* list) { return m_Mode9.CountSupported(list); }
int32_t CObd2Ctrl::IsMode9Supported(const uint8_t* record33, int32_t type) { return m_Mode9.IsSupported(record33, type); }
int32_t CObd2Ctrl::CountMode9Ecus(const tagObd2PidResult_t* list, int32_t type) { return m_Mode9.CountEcus(list, type); }

// A VIN has 17 characters and does not fit into one frame. The older protocols send it as several
// numbered messages, CAN as one segmented message, so each reader puts it together in its own way.
// The caller provides the buffer.
int32_t CObd2Ctrl::ReadVin(char* out20) {
  if (IsCanProtocolNo()) return m_CanMode9.ReadVin(out20);
  return m_Mode9.ReadVin(out20);
}

// Delivers a list rather than one text, since several ECUs can answer; the choice of reader
// follows the protocol as for the VIN.
int32_t CObd2Ctrl::ReadCalId(tagObd2PidResult_t* out) {
  if (IsCanProtocolNo()) return m_CanMode9.ReadCalId(out);
  return m_Mode9.ReadCalId(out);
}

// Takes the same route as ReadCalId. The two lists come from separate requests, so they should not
// be paired by position without checking their counts.
int32_t CObd2Ctrl::ReadCvn(tagObd2PidResult_t* out) {
  if (IsCanProtocolNo()) return m_CanMode9.ReadCvn(out);
  return m_Mode9.ReadCvn(out);
}

// Also chosen by protocol at the time of the call, so DetectProtocol has to have run before;
// otherwise the reader may not match the vehicle's answer form.
int32_t CObd2Ctrl::ReadIpt(tagObd2PidResult_t* out) {
  if (IsCanProtocolNo()) return m_CanMode9.ReadIpt(out);
  return m_Mode9.ReadIpt(out);
}

}  // namespace obd2lib_qv305
