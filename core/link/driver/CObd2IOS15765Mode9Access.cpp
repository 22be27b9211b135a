/*
 * Reads vehicle information over CAN, one information type per request. Each public reader pairs
 * its type with a decoder and goes through ReadInfo, which gets the answer as bytes from
 * ReadInfoBytes and runs the decoder on them. The decoders are static and keep no state, so they
 * also work on bytes received earlier.
 */
#include "core/link/driver/CObd2IOS15765Mode9Access.h"

#include <cstring>

#include "core/link/driver/Obd2HexText.h"

namespace obd2lib_qv305 {

namespace {

// 0x49, the info type, the number of data items, then the items.
constexpr int32_t kItemsStart = 3;
constexpr int32_t kVinLength = 17;
constexpr int32_t kCalIdLength = 16;
constexpr int32_t kCvnLength = 4;
constexpr int32_t kIptItems = 16;

}  // namespace

CObd2IOS15765Mode9Access::CObd2IOS15765Mode9Access() { m_ucServiceNo = 9; }

CObd2IOS15765Mode9Access::~CObd2IOS15765Mode9Access() = default;

int32_t CObd2IOS15765Mode9Access::ReadSupported(tagObd2PidResult_t* out) {
  // Units: 0x49, type, four bitmap bytes.
  const int32_t result = ReadSupportList(-1, 6, kNoLayoutCheck, out);
  // Only -4 is passed on; other failures also return 0, so the result alone does not show that
  // nothing was read.
  return result == -4 ? -4 : 0;
}

int32_t CObd2IOS15765Mode9Access::ReadInfoBytes(uint8_t type, uint8_t* bytes512, int32_t* length) {
  *length = 0;
  const uint8_t request[2] = {0x09, type};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 2);
  char answer[OBD2_ANSWER_SIZE];
  if (SendRecvText(command, answer) == nullptr) return -1;
  if (type != 0x02 && std::strlen(answer) < 4) return -1;
  // Numbered lines are taken whole; otherwise the answer starts at "49 TT ".
  const char* start = answer;
  if (std::strstr(answer, ": ") == nullptr) {
    // The type's two digits go in at index 3, between the spaces; the zeros at the end terminate
    // the string for strstr.
    char marker[8] = {'4', '9', ' ', 0, 0, ' ', 0, 0};
    Obd2HexByteToText(type, marker + 3);
    start = std::strstr(answer, marker);
    if (start == nullptr) return -1;
  }
  // The limit is OBD2_ANSWER_SIZE, so the caller's buffer must hold that many bytes.
  ParseSegmentAnswer(start, bytes512, length, OBD2_ANSWER_SIZE);
  return 0;
}

// Out is char for the VIN and tagObd2PidResult_t for the others, deduced from out and the decoder
// together.
template <typename Out>
int32_t CObd2IOS15765Mode9Access::ReadInfo(uint8_t type, Out* out, int32_t (*decode)(const uint8_t*, int32_t, Out*)) {
  if (out == nullptr) return -4;
  uint8_t bytes[OBD2_ANSWER_SIZE] = {};
  int32_t length = 0;
  // A failed read returns before the decoder runs, so out keeps its former content.
  if (ReadInfoBytes(type, bytes, &length) != 0) return -1;
  return decode(bytes, length, out);
}

int32_t CObd2IOS15765Mode9Access::ReadVin(char* out20) { return ReadInfo(0x02, out20, DecodeVin); }

int32_t CObd2IOS15765Mode9Access::ReadCalId(tagObd2PidResult_t* out) { return ReadInfo(0x04, out, DecodeCalId); }

int32_t CObd2IOS15765Mode9Access::ReadCvn(tagObd2PidResult_t* out) { return ReadInfo(0x06, out, DecodeCvn); }

int32_t CObd2IOS15765Mode9Access::ReadIpt(tagObd2PidResult_t* out) { return ReadInfo(0x08, out, DecodeIpt); }

int32_t CObd2IOS15765Mode9Access::DecodeVin(const uint8_t* bytes, int32_t length, char* out20) {
  if (out20 == nullptr) return -4;
  // Clears OBD2_VIN_BUFFER bytes, so out20 must be that large; the copy below writes 17 characters
  // and no terminator.
  std::memset(out20, 0, OBD2_VIN_BUFFER);
  // The 17 characters must all be there: a short answer is no VIN.
  if (bytes == nullptr || length < kItemsStart + kVinLength) return -1;
  std::memcpy(out20, bytes + kItemsStart, kVinLength);
  return 0;
}

int32_t CObd2IOS15765Mode9Access::DecodeCalId(const uint8_t* bytes, int32_t length, tagObd2PidResult_t* out) {
  if (out == nullptr || out->nCount < 1 || out->pData == nullptr) return -4;
  auto* r = static_cast<tagObd2CalIdValue_t*>(out->pData);
  // Cleared before the length checks, so a -1 from here on leaves an empty record, not old ids.
  std::memset(r, 0, sizeof(*r));
  out->nCount = 1;
  if (bytes == nullptr || length < kItemsStart) return -1;
  int32_t n = bytes[2];
  // Capped before the length check: items beyond the cap are dropped and need not have arrived.
  // Two ids need 3 + 2 * 16 = 35 bytes.
  if (n > OBD2_MAX_CALID) n = OBD2_MAX_CALID;
  // The item count is the car's word; the bytes received bound the walk.
  if (kItemsStart + n * kCalIdLength > length) return -1;
  for (int32_t i = 0; i < n; ++i) std::memcpy(r->szIds[i], bytes + kItemsStart + i * kCalIdLength, kCalIdLength);
  r->nCount = n;
  return 0;
}

int32_t CObd2IOS15765Mode9Access::DecodeCvn(const uint8_t* bytes, int32_t length, tagObd2PidResult_t* out) {
  if (out == nullptr || out->nCount < 1 || out->pData == nullptr) return -4;
  auto* r = static_cast<tagObd2CvnValue_t*>(out->pData);
  std::memset(r, 0, sizeof(*r));
  out->nCount = 1;
  if (bytes == nullptr || length < kItemsStart) return -1;
  int32_t n = bytes[2];
  if (n > OBD2_MAX_CVN) n = OBD2_MAX_CVN;
  if (kItemsStart + n * kCvnLength > length) return -1;
  for (int32_t i = 0; i < n; ++i) {
    for (int32_t k = 0; k < kCvnLength; ++k) {
      // Each byte becomes two hex digits, so the four bytes 12 34 56 78 fill eight characters as
      // 12345678.
      Obd2HexByteToText(bytes[kItemsStart + i * kCvnLength + k], r->szCvns[i] + 2 * k);
    }
  }
  r->nCount = n;
  return 0;
}

int32_t CObd2IOS15765Mode9Access::DecodeIpt(const uint8_t* bytes, int32_t length, tagObd2PidResult_t* out) {
  if (out == nullptr || out->nCount < 1 || out->pData == nullptr) return -4;
  auto* r = static_cast<tagObd2IptValue_t*>(out->pData);
  std::memset(r, 0, sizeof(*r));
  out->nCount = 1;
  // The item count must be exactly 16; other counts are refused rather than partly decoded.
  if (bytes == nullptr || length < kItemsStart || bytes[2] != kIptItems) return -1;
  // Counters take two bytes each, so the answer needs 3 + 32 = 35 bytes.
  if (length < kItemsStart + 2 * kIptItems) return -1;
  for (int32_t i = 0; i < kIptItems; ++i) {
    // High byte first: 01 2C gives 300.
    r->nCounters[i] = bytes[kItemsStart + 2 * i] * 256 + bytes[kItemsStart + 2 * i + 1];
  }
  return 0;
}

}  // namespace obd2lib_qv305
