/*
 * Requests service 06 results and turns the text answer into test records. ReadTest sends the
 * request for one monitor and passes the answer to DecodeTestText, which fills the list the caller
 * supplies through out and allocates the test array behind it.
 */
#include "core/link/driver/CObd2IOS15765Mode6Access.h"

#include <cstring>
#include <new>

namespace obd2lib_qv305 {

CObd2IOS15765Mode6Access::CObd2IOS15765Mode6Access() { m_ucServiceNo = 6; }

CObd2IOS15765Mode6Access::~CObd2IOS15765Mode6Access() = default;

int32_t CObd2IOS15765Mode6Access::ReadSupported(tagObd2PidResult_t* out) {
  // Units: 0x46, id, four bitmap bytes.
  const int32_t result = ReadSupportList(-1, 6, kCanMode6Layout, out);
  return result == 0 ? 0 : (result == -4 ? -4 : -1);
}

int32_t CObd2IOS15765Mode6Access::ReadTest(int32_t monitorId, tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  const uint8_t request[2] = {0x06, static_cast<uint8_t>(monitorId)};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 2);
  char answer[OBD2_ANSWER_SIZE];
  if (SendRecvNoData(command, answer) == nullptr) return -1;
  return DecodeTestText(answer, out);
}

int32_t CObd2IOS15765Mode6Access::DecodeTestText(const char* text, tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  if (text == nullptr || text[0] == '\0') return -1;
  // A multi-frame answer with numbered lines is taken whole, else from "46 ".
  const char* start = text;
  if (std::strstr(text, ": ") == nullptr) {
    start = std::strstr(text, "46 ");
    if (start == nullptr) return -1;
  }
  // The caller provides the list element; only the test array is allocated here.
  if (out->nCount < 1 || out->pData == nullptr) return -4;
  uint8_t bytes[OBD2_ANSWER_SIZE] = {};
  int32_t length = 0;
  ParseSegmentAnswer(start, bytes, &length, OBD2_ANSWER_SIZE);
  // Behind the service byte: records of 9 bytes.
  const int32_t tests = length > 1 ? (length - 1) / 9 : 0;
  auto* list = static_cast<tagObd2CanMode6TestList_t*>(out->pData);
  // The list is emptied first, so an answer without a whole record or a failed allocation leaves
  // no stale pointer; an earlier array is not freed here.
  list->nCount = 0;
  list->pTests = nullptr;
  out->nCount = 1;
  if (tests <= 0) return 0;
  auto* array = new (std::nothrow) tagObd2CanMode6Test_t[tests]();
  if (array == nullptr) return -1;
  for (int32_t i = 0; i < tests; ++i) {
    const uint8_t* r = bytes + 1 + i * 9;
    array[i].ucMonitorId = r[0];
    array[i].ucTestId = r[1];
    array[i].ucUnitScaling = r[2];
    // Values and limits are high byte first: 01 F4 gives 500.
    array[i].usValue = static_cast<uint16_t>(r[3] * 256 + r[4]);
    array[i].usMin = static_cast<uint16_t>(r[5] * 256 + r[6]);
    array[i].usMax = static_cast<uint16_t>(r[7] * 256 + r[8]);
  }
  list->nCount = tests;
  list->pTests = array;
  return 0;
}

}  // namespace obd2lib_qv305
