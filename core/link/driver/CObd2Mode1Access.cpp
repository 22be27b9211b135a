#include "core/link/driver/CObd2Mode1Access.h"

#include <cstring>
#include <initializer_list>
#include <new>

namespace obd2lib_qv305 {

namespace {

enum EElementKind : uint8_t {
  kNone = 0,
  kInt,
  kFloat,
  kDouble,
  kCode,
  kTwoCodes,
  kTwoFloats,
  kFloatDouble,
  kFlags8,
  kMonitorStatus,
  kDriveCycle,
};

struct PidLayout {
  uint8_t dataLength;  // data bytes of one answer, behind its header bytes
  EElementKind kind;
};

constexpr int32_t kLastPid = 0x4E;

// Layout of PIDs 00..4E; support PIDs (00, 20, 40) have no reader. PID 42 has
// no answer layout of its own: its reader asks the adapter for the voltage.
PidLayout Layout(int32_t pid) {
  if (pid <= 0 || pid > kLastPid || pid == 0x20 || pid == 0x40) return {0, kNone};
  switch (pid) {
    case 0x01: return {4, kMonitorStatus};
    case 0x02: return {2, kCode};
    case 0x03: return {2, kTwoCodes};
    case 0x04: case 0x11: case 0x2C: case 0x2E: case 0x2F: case 0x45: case 0x47:
    case 0x48: case 0x49: case 0x4A: case 0x4B: case 0x4C:
      return {1, kFloat};
    case 0x05: case 0x0F: case 0x46: return {1, kInt};
    case 0x06: case 0x07: case 0x08: case 0x09: return {2, kTwoFloats};
    case 0x0A: case 0x0B: case 0x0D: case 0x30: case 0x33: return {1, kInt};
    case 0x0C: return {2, kInt};
    case 0x0E: return {1, kFloat};
    case 0x10: return {2, kFloat};
    case 0x12: return {1, kInt};
    case 0x13: case 0x1D: return {1, kFlags8};
    case 0x1C: case 0x1E: return {1, kInt};
    case 0x1F: case 0x21: case 0x31: case 0x4D: case 0x4E: return {2, kInt};
    case 0x22: return {2, kDouble};
    case 0x23: return {2, kInt};
    case 0x2D: return {1, kFloat};
    case 0x32: return {2, kDouble};
    case 0x41: return {4, kDriveCycle};
    case 0x42: return {0, kFloat};
    case 0x43: return {2, kDouble};
    case 0x44: return {2, kFloat};
    default: break;
  }
  if (pid >= 0x14 && pid <= 0x1B) return {2, kTwoFloats};
  if (pid >= 0x24 && pid <= 0x2B) return {4, kTwoFloats};
  if (pid >= 0x34 && pid <= 0x3B) return {4, kFloatDouble};
  if (pid >= 0x3C && pid <= 0x3F) return {2, kFloat};
  return {0, kNone};
}

int32_t ElementSize(EElementKind kind) {
  switch (kind) {
    case kInt: return sizeof(tagObd2ValueInt_t);
    case kFloat: return sizeof(tagObd2ValueFloat_t);
    case kDouble: return sizeof(tagObd2ValueDouble_t);
    case kCode: return sizeof(tagObd2ValueCode_t);
    case kTwoCodes: return sizeof(tagObd2ValueTwoCodes_t);
    case kTwoFloats: return sizeof(tagObd2ValueTwoFloats_t);
    case kFloatDouble: return sizeof(tagObd2ValueFloatDouble_t);
    case kFlags8: return sizeof(tagObd2ValueFlags8_t);
    case kMonitorStatus: return sizeof(tagObd2ValueMonitorStatus_t);
    case kDriveCycle: return sizeof(tagObd2ValueDriveCycle_t);
    case kNone: break;
  }
  return 0;
}

int32_t Word(const uint8_t* d) { return d[0] * 256 + d[1]; }

float Percent255(int32_t a) { return static_cast<float>(a) * 100.0f / 255.0f; }
float PercentSigned128(int32_t a) { return static_cast<float>(a - 128) * 100.0f / 128.0f; }

// Fuel-system status: 0 (no such fuel system) stays 0, the one-bit states
// 1, 2, 4, 8, 16 give 1 to 5; any other pattern names no state.
int32_t FuelSystemStatus(int32_t a) {
  switch (a) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 8: return 4;
    case 16: return 5;
    default: return OBD2_CODE_UNKNOWN;
  }
}

// Secondary air status: the one-bit states 1, 2, 4, 8 give 0 to 3.
int32_t SecondaryAirStatus(int32_t a) {
  switch (a) {
    case 1: return 0;
    case 2: return 1;
    case 4: return 2;
    case 8: return 3;
    default: return OBD2_CODE_UNKNOWN;
  }
}

bool IsFuelTrimPid(int32_t pid) { return pid >= 0x06 && pid <= 0x09; }

int32_t Bit(int32_t value, int32_t bit) { return (value >> bit) & 1; }
int32_t BitClear(int32_t value, int32_t bit) { return Bit(value, bit) ? 0 : 1; }

// Decodes the data bytes d of one answer into element e. hasSecond is false
// for the one-byte fuel-trim answers, whose second bank was not sent.
void DecodeElement(int32_t pid, const uint8_t* d, bool hasSecond, void* e) {
  const EElementKind kind = Layout(pid).kind;
  switch (kind) {
    case kMonitorStatus: {
      auto* v = static_cast<tagObd2ValueMonitorStatus_t*>(e);
      const int32_t a = d[0], b = d[1], c = d[2], dd = d[3];
      v->nFlags[0] = a & 0x7F;
      v->nFlags[1] = Bit(a, 7);
      for (int32_t i = 0; i < 3; ++i) v->nFlags[2 + i] = Bit(b, i);
      for (int32_t i = 0; i < 3; ++i) v->nFlags[5 + i] = BitClear(b, 4 + i);
      for (int32_t i = 0; i < 8; ++i) v->nFlags[8 + i] = Bit(c, i);
      for (int32_t i = 0; i < 8; ++i) v->nFlags[16 + i] = BitClear(dd, i);
      v->ucStatus = 0;
      v->ucCompression = static_cast<uint8_t>(Bit(b, 3));
      return;
    }
    case kDriveCycle: {
      auto* v = static_cast<tagObd2ValueDriveCycle_t*>(e);
      const int32_t b = d[1], c = d[2], dd = d[3];
      for (int32_t i = 0; i < 3; ++i) v->nFlags[i] = Bit(b, i);
      for (int32_t i = 0; i < 3; ++i) v->nFlags[3 + i] = BitClear(b, 4 + i);
      for (int32_t i = 0; i < 8; ++i) v->nFlags[6 + i] = Bit(c, i);
      for (int32_t i = 0; i < 8; ++i) v->nFlags[14 + i] = BitClear(dd, i);
      v->ucStatus = 0;
      v->ucCompression = static_cast<uint8_t>(Bit(b, 3));
      return;
    }
    case kCode: {
      auto* v = static_cast<tagObd2ValueCode_t*>(e);
      v->usCode = static_cast<uint16_t>(Word(d));
      v->ucStatus = 0;
      return;
    }
    case kTwoCodes: {
      auto* v = static_cast<tagObd2ValueTwoCodes_t*>(e);
      v->nFirst = FuelSystemStatus(d[0]);
      v->nSecond = FuelSystemStatus(d[1]);
      v->ucStatus = 0;
      return;
    }
    case kFlags8: {
      auto* v = static_cast<tagObd2ValueFlags8_t*>(e);
      for (int32_t i = 0; i < 8; ++i) v->nFlags[i] = Bit(d[0], i);
      v->ucStatus = 0;
      return;
    }
    case kTwoFloats: {
      auto* v = static_cast<tagObd2ValueTwoFloats_t*>(e);
      if (IsFuelTrimPid(pid)) {
        v->fFirst = PercentSigned128(d[0]);
        v->fSecond = hasSecond ? PercentSigned128(d[1]) : Obd2NoValue();
      } else if (pid >= 0x14 && pid <= 0x1B) {
        v->fFirst = static_cast<float>(d[0] * 0.005);
        // FF: the sensor takes no part in the trim.
        v->fSecond = d[1] == 0xFF ? Obd2NoValue() : PercentSigned128(d[1]);
      } else {  // 24-2B; the factors are used as written
        v->fFirst = static_cast<float>(Word(d) * 0.0000305);
        v->fSecond = static_cast<float>(Word(d + 2) * 0.000122);
      }
      v->ucStatus = 0;
      return;
    }
    case kFloatDouble: {  // 34-3B
      auto* v = static_cast<tagObd2ValueFloatDouble_t*>(e);
      v->fFirst = static_cast<float>(Word(d) * 0.0000305);
      // The current is offset by 128 mA: 80 00 is no current at all.
      v->dSecond = static_cast<float>(Word(d + 2) / 256.0 - 128.0);
      v->ucStatus = 0;
      return;
    }
    case kDouble: {
      auto* v = static_cast<tagObd2ValueDouble_t*>(e);
      if (pid == 0x22) v->dValue = Word(d) * 0.079;
      else if (pid == 0x32) v->dValue = static_cast<int16_t>(Word(d)) * 0.25;
      else v->dValue = Word(d) * 100.0 / 255.0;  // 43
      v->ucStatus = 0;
      return;
    }
    case kFloat: {
      auto* v = static_cast<tagObd2ValueFloat_t*>(e);
      if (pid == 0x0E) v->fValue = static_cast<float>((d[0] - 128) * 0.5);
      else if (pid == 0x10) v->fValue = static_cast<float>(Word(d) * 0.01);
      else if (pid == 0x2D) v->fValue = PercentSigned128(d[0]);
      else if (pid >= 0x3C && pid <= 0x3F) v->fValue = static_cast<float>(Word(d) * 0.1 - 40.0);
      else if (pid == 0x44) v->fValue = static_cast<float>(Word(d) * 0.0000305);
      else v->fValue = Percent255(d[0]);
      v->ucStatus = 0;
      return;
    }
    case kInt: {
      auto* v = static_cast<tagObd2ValueInt_t*>(e);
      const int32_t a = d[0];
      switch (pid) {
        case 0x05: case 0x0F: case 0x46: v->nValue = a - 40; break;
        case 0x0A: v->nValue = a * 3; break;
        case 0x0C: v->nValue = Word(d) / 4; break;
        case 0x12: v->nValue = SecondaryAirStatus(a); break;
        case 0x1C: v->nValue = a - 1; break;
        case 0x1E: v->nValue = a & 1; break;
        case 0x1F: case 0x21: case 0x31: case 0x4D: case 0x4E: v->nValue = Word(d); break;
        case 0x23: v->nValue = Word(d) * 10; break;
        default: v->nValue = a; break;  // 0B, 0D, 30, 33
      }
      v->ucStatus = 0;
      return;
    }
    case kNone: return;
  }
}

}  // namespace

CObd2Mode1Access::CObd2Mode1Access() { m_ucServiceNo = 1; }

CObd2Mode1Access::~CObd2Mode1Access() = default;

int32_t CObd2Mode1Access::PidDataLength(int32_t pid) { return Layout(pid).dataLength; }

int32_t CObd2Mode1Access::PidElementSize(int32_t pid) { return ElementSize(Layout(pid).kind); }

int32_t CObd2Mode1Access::DecodePidAnswer(int32_t pid, const uint8_t* answer, int32_t length,
                                          tagObd2PidResult_t* list, const int32_t* lineEnds, int32_t lineCount) {
  const int32_t dataLength = PidDataLength(pid);
  if (list == nullptr || dataLength == 0) return -4;
  if (answer == nullptr || length < 0) length = 0;
  const int32_t header = (m_ucServiceNo == 2) ? 3 : 2;
  const int32_t elementSize = PidElementSize(pid);
  auto* elements = static_cast<uint8_t*>(list->pData);

  // Each line is what one ECU sent (bytes without line ends are one line):
  // a line too short for the PID's bytes is no answer, and the next ECU's
  // bytes never stand in for its missing ones (41 0C 1A then 41 0C 1A F8 is
  // one answer, 1726 rpm); a line holding several whole answers gives each.
  // A fuel trim line is one answer of A alone (no banks 3 and 4) or of A and
  // B, so its length says nothing about the next one. Line ends out of order
  // or beyond the bytes end the walk.
  const bool trim = IsFuelTrimPid(pid);
  const int32_t unit = dataLength + header;
  const bool hasLines = lineEnds != nullptr && lineCount > 0;
  const int32_t lines = hasLines ? lineCount : 1;
  const int32_t room = list->nCount;
  int32_t filled = 0;
  int32_t start = 0;
  for (int32_t i = 0; i < lines && filled < room; ++i) {
    const int32_t end = hasLines ? lineEnds[i] : length;
    if (end < start || end > length) break;
    // A trim line takes one step whatever its length; another line whole answers.
    const int32_t need = trim ? header + 1 : unit;
    const int32_t step = trim ? end - start : unit;
    for (int32_t at = start; at + need <= end && filled < room; at += step) {
      if (elements == nullptr) {
        list->nCount = 0;
        return -4;
      }
      DecodeElement(pid, answer + at + header, !trim || end - at - header >= 2, elements + filled * elementSize);
      ++filled;
    }
    start = end;
  }
  list->nCount = filled > 0 ? filled : (room < 0 ? room : 0);
  return 0;
}

int32_t CObd2Mode1Access::ReadPid(int32_t pid, tagObd2PidResult_t* out) {
  if (pid == 0x42) return ReadVoltage(out);
  if (PidDataLength(pid) == 0 || out == nullptr) return -4;
  if (out->nCount > 0 && out->pData == nullptr) return -4;
  const uint8_t request[3] = {m_ucServiceNo, static_cast<uint8_t>(pid), 0x00};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, (m_ucServiceNo == 2) ? 3 : 2);
  char answer[OBD2_ANSWER_SIZE];
  int32_t total = 0;
  int32_t lineEnds[OBD2_MAX_ANSWER_LINES];
  int32_t lines = 0;
  if (SendRecvDataLines(command, answer, &total, lineEnds, OBD2_MAX_ANSWER_LINES, &lines) == nullptr) return -1;
  return DecodePidAnswer(pid, reinterpret_cast<const uint8_t*>(answer), total, out, lineEnds, lines);
}

int32_t CObd2Mode1Access::ReadVoltage(tagObd2PidResult_t* out) {
  if (out == nullptr || out->pData == nullptr) return -4;
  auto* element = static_cast<tagObd2ValueFloat_t*>(out->pData);
  element->fValue = AtRv();
  element->ucStatus = 0;
  out->nCount = 1;
  return 0;
}

int32_t CObd2Mode1Access::ReadSupportedPids(tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  out->nCount = 0;
  out->pData = nullptr;
  const int32_t header = (m_ucServiceNo == 2) ? 3 : 2;
  const int32_t unit = header + 4;
  char command[OBD2_COMMAND_SIZE];
  char answer[OBD2_ANSWER_SIZE];
  int32_t total = 0;

  uint8_t request[3] = {m_ucServiceNo, 0x00, 0x00};
  BuildHexCommand(command, request, header);
  if (SendRecvData(command, answer, &total) == nullptr) return 0;
  const int32_t ecus = total / unit;
  if (ecus <= 0) return 0;
  auto* records = new (std::nothrow) tagObd2SupportRecord_t[ecus]();
  if (records == nullptr) return 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(answer);
  for (int32_t i = 0; i < ecus; ++i) std::memcpy(records[i].ucBits, bytes + i * unit + header, 4);
  out->nCount = ecus;
  out->pData = records;

  for (uint8_t supportPid : {static_cast<uint8_t>(0x20), static_cast<uint8_t>(0x40)}) {
    if (CountEcus(out, supportPid) == 0) continue;
    request[1] = supportPid;
    BuildHexCommand(command, request, header);
    if (SendRecvData(command, answer, &total) == nullptr) continue;
    // Only the ECUs that list the support PID answer it, in the order they
    // answered PID 00: the k-th answer belongs to the k-th of them, not to
    // the k-th ECU (an engine answering second must not lend its bits to
    // the transmission first in line).
    const int32_t answers = total / unit;
    int32_t k = 0;
    for (int32_t i = 0; i < ecus && k < answers; ++i) {
      if (IsSupported(records[i].ucBits, supportPid) == 0) continue;
      std::memcpy(records[i].ucBits + supportPid / 8, bytes + k * unit + header, 4);
      ++k;
    }
  }
  // No PID above 4E is read: clear the bits of 4F to 60.
  for (int32_t i = 0; i < ecus; ++i) {
    for (int32_t pid = 0x4F; pid <= 0x60; ++pid) {
      records[i].ucBits[(pid - 1) / 8] &= static_cast<uint8_t>(~(1u << (7 - (pid - 1) % 8)));
    }
  }
  // The battery voltage stands in for PID 42 and is always available.
  if (m_ucServiceNo == 1) records[0].ucBits[8] |= 0x40;
  return 0;
}

}  // namespace obd2lib_qv305
