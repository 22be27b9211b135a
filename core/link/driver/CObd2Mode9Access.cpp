#include "core/link/driver/CObd2Mode9Access.h"

#include <cstring>

#include "core/link/driver/Obd2HexText.h"

namespace obd2lib_qv305 {

namespace {

// Messages of 7 bytes: 0x49, type, message number, four data bytes.
constexpr int32_t kMessage = 7;
constexpr int32_t kMessageData = 3;

// One ECU's group in the output of ParseHeaderAnswer.
struct Group {
  const uint8_t* data;
  int32_t length;
};

// Walks the groups (count byte, then key, length and data per group),
// bounded by the bytes present. Returns the number of groups found.
int32_t SplitGroups(const uint8_t* groups, int32_t groupsLength, Group* out, int32_t maxGroups) {
  if (groups == nullptr || groupsLength < 1) return 0;
  const int32_t announced = groups[0];
  int32_t pos = 1;
  int32_t n = 0;
  while (n < announced && n < maxGroups && pos + 2 <= groupsLength) {
    int32_t length = groups[pos + 1];
    if (pos + 2 + length > groupsLength) length = groupsLength - (pos + 2);
    out[n++] = {groups + pos + 2, length};
    pos += 2 + length;
  }
  return n;
}

void HexOfFour(const uint8_t* bytes, char* out) {
  for (int32_t i = 0; i < 4; ++i) Obd2HexByteToText(bytes[i], out + 2 * i);
}

}  // namespace

CObd2Mode9Access::CObd2Mode9Access() { m_ucServiceNo = 9; }

CObd2Mode9Access::~CObd2Mode9Access() = default;

int32_t CObd2Mode9Access::ReadSupported(tagObd2PidResult_t* out) {
  // Units: 0x49, type, message number, four bitmap bytes.
  const int32_t result = ReadSupportList(-1, 7, kNoLayoutCheck, out);
  return result == -4 ? -4 : 0;
}

namespace {

// Sends "09" and the type with headers on and groups the answer per ECU.
// Headers are switched off again on every way out.
int32_t ReadGroups(COBD2ModeAccess& engine, uint8_t type, bool headersRequired, uint8_t* groups,
                   int32_t* groupsLength, char* answer, char* command, void (*build)(char*, uint8_t)) {
  *groupsLength = 0;
  const int32_t headers = engine.AtH1();
  if (headersRequired && headers != 0) {
    engine.AtH0();
    return -1;
  }
  build(command, type);
  if (engine.SendRecvText(command, answer) == nullptr) {
    engine.AtH0();
    return -1;
  }
  engine.ParseHeaderAnswer(answer, groups, groupsLength);
  engine.AtH0();
  return 0;
}

void BuildInfoRequest(char* command128, uint8_t type) {
  std::memset(command128, 0, OBD2_COMMAND_SIZE);
  command128[0] = '0';
  command128[1] = '9';
  Obd2HexByteToText(type, command128 + 2);
  command128[4] = '\r';
}

// Reads one information type and decodes the grouped answer into out: -4 for
// a null out, -1 without an answer, else the decoder's result.
template <typename Out>
int32_t ReadInfo(COBD2ModeAccess& engine, uint8_t type, bool headersRequired, Out* out,
                 int32_t (*decode)(const uint8_t*, int32_t, Out*)) {
  if (out == nullptr) return -4;
  char command[OBD2_COMMAND_SIZE];
  char answer[OBD2_ANSWER_SIZE];
  uint8_t groups[OBD2_ANSWER_SIZE] = {};
  int32_t length = 0;
  if (ReadGroups(engine, type, headersRequired, groups, &length, answer, command, BuildInfoRequest) != 0) return -1;
  return decode(groups, length, out);
}

// The groups for the caller's record list, at most one per record; none when
// the list has no room.
int32_t GroupsForList(const uint8_t* groups, int32_t groupsLength, tagObd2PidResult_t* out, Group* list) {
  if (out->nCount <= 0 || out->pData == nullptr) return 0;
  return SplitGroups(groups, groupsLength, list, out->nCount);
}

}  // namespace

int32_t CObd2Mode9Access::ReadVin(char* out20) { return ReadInfo(*this, 0x02, false, out20, DecodeVin); }

int32_t CObd2Mode9Access::ReadCalId(tagObd2PidResult_t* out) { return ReadInfo(*this, 0x04, true, out, DecodeCalId); }

int32_t CObd2Mode9Access::ReadCvn(tagObd2PidResult_t* out) { return ReadInfo(*this, 0x06, false, out, DecodeCvn); }

int32_t CObd2Mode9Access::ReadIpt(tagObd2PidResult_t* out) { return ReadInfo(*this, 0x08, false, out, DecodeIpt); }

int32_t CObd2Mode9Access::DecodeVin(const uint8_t* groups, int32_t groupsLength, char* out20) {
  if (out20 == nullptr) return -4;
  std::memset(out20, 0, OBD2_VIN_BUFFER);
  Group group[1];
  if (SplitGroups(groups, groupsLength, group, 1) < 1) return -1;
  // The first ECU's five messages: the last data byte of message 1, then the
  // four data bytes of messages 2 to 5. Fewer bytes are no VIN.
  if (group[0].length < 5 * kMessage) return -1;
  const uint8_t* d = group[0].data;
  out20[0] = static_cast<char>(d[kMessage - 1]);
  for (int32_t m = 1; m < 5; ++m) std::memcpy(out20 + 1 + 4 * (m - 1), d + m * kMessage + kMessageData, 4);
  return 0;
}

int32_t CObd2Mode9Access::DecodeCalId(const uint8_t* groups, int32_t groupsLength, tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  Group list[OBD2_ANSWER_SIZE / 2];
  const int32_t groupCount = GroupsForList(groups, groupsLength, out, list);
  auto* records = static_cast<tagObd2CalIdValue_t*>(out->pData);
  for (int32_t g = 0; g < groupCount; ++g) {
    tagObd2CalIdValue_t& r = records[g];
    std::memset(&r, 0, sizeof(r));
    int32_t n = list[g].length / (4 * kMessage);
    if (n > OBD2_MAX_CALID) n = OBD2_MAX_CALID;
    for (int32_t i = 0; i < n; ++i) {
      const uint8_t* first = list[g].data + i * 4 * kMessage;
      for (int32_t m = 0; m < 4; ++m) std::memcpy(r.szIds[i] + 4 * m, first + m * kMessage + kMessageData, 4);
    }
    r.nCount = n;
  }
  out->nCount = groupCount;
  return 0;
}

int32_t CObd2Mode9Access::DecodeCvn(const uint8_t* groups, int32_t groupsLength, tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  Group list[OBD2_ANSWER_SIZE / 2];
  const int32_t groupCount = GroupsForList(groups, groupsLength, out, list);
  auto* records = static_cast<tagObd2CvnValue_t*>(out->pData);
  for (int32_t g = 0; g < groupCount; ++g) {
    tagObd2CvnValue_t& r = records[g];
    std::memset(&r, 0, sizeof(r));
    int32_t n = list[g].length / kMessage;
    if (n > OBD2_MAX_CVN) n = OBD2_MAX_CVN;
    for (int32_t i = 0; i < n; ++i) HexOfFour(list[g].data + i * kMessage + kMessageData, r.szCvns[i]);
    r.nCount = n;
  }
  out->nCount = groupCount;
  return 0;
}

int32_t CObd2Mode9Access::DecodeIpt(const uint8_t* groups, int32_t groupsLength, tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  Group list[OBD2_ANSWER_SIZE / 2];
  const int32_t groupCount = GroupsForList(groups, groupsLength, out, list);
  auto* records = static_cast<tagObd2IptValue_t*>(out->pData);
  int32_t filled = 0;
  for (int32_t g = 0; g < groupCount; ++g) {
    // Eight messages are needed for the 16 counters; a shorter group is skipped.
    if (list[g].length < 8 * kMessage) continue;
    tagObd2IptValue_t& r = records[filled++];
    std::memset(&r, 0, sizeof(r));
    for (int32_t m = 0; m < 8; ++m) {
      const uint8_t* d = list[g].data + m * kMessage + kMessageData;
      r.nCounters[2 * m] = d[0] * 256 + d[1];
      r.nCounters[2 * m + 1] = d[2] * 256 + d[3];
    }
  }
  out->nCount = filled;
  return (filled > 0 || groupCount == 0) ? 0 : -1;
}

}  // namespace obd2lib_qv305
