/*
 * Reads the supported test ids and then the results of one test, whose reply is cut into 7-byte
 * units. DecodeTestAnswer fills a single list record that points to a newly allocated test array,
 * so a successful read passes memory to the caller.
 */
#include "core/link/driver/CObd2Mode6Access.h"

#include <new>

namespace obd2lib_qv305 {

CObd2Mode6Access::CObd2Mode6Access() { m_ucServiceNo = 6; }

CObd2Mode6Access::~CObd2Mode6Access() = default;

int32_t CObd2Mode6Access::ReadSupported(tagObd2PidResult_t* out) {
  // Units: 0x46, id, one byte, four bitmap bytes.
  const int32_t result = ReadSupportList(-1, 7, kLegacyMode6Layout, out);
  // A foreign layout and a missing answer both end as -1; only -4 stays distinct.
  return result == 0 ? 0 : (result == -4 ? -4 : -1);
}

int32_t CObd2Mode6Access::ReadTest(int32_t testId, tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  const uint8_t request[2] = {0x06, static_cast<uint8_t>(testId)};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 2);
  char answer[OBD2_ANSWER_SIZE];
  int32_t total = 0;
  if (SendRecvData(command, answer, &total) == nullptr) return -1;
  return DecodeTestAnswer(testId, reinterpret_cast<const uint8_t*>(answer), total, out);
}

int32_t CObd2Mode6Access::DecodeTestAnswer(int32_t testId, const uint8_t* answer, int32_t length,
                                           tagObd2PidResult_t* out) {
  if (out == nullptr) return -4;
  // The caller's list gets at most one record.
  if (out->nCount < 1 || out->pData == nullptr) {
    out->nCount = 0;
    return 0;
  }
  if (answer == nullptr || length < 0) length = 0;
  auto* list = static_cast<tagObd2Mode6TestList_t*>(out->pData);
  // Emptied before anything can fail, so a reply without a full unit or a failed allocation leaves
  // a valid empty list. An array from an earlier read is not freed here, only its pointer
  // overwritten.
  list->nCount = 0;
  list->pTests = nullptr;
  list->ucStatus = 0;
  out->nCount = 1;
  // Units of 7 bytes: 0x46, test id, CID, value (2), limit (2), big-endian.
  const int32_t tests = length / 7;
  if (tests <= 0) return 0;
  auto* array = new (std::nothrow) tagObd2Mode6Test_t[tests]();
  if (array == nullptr) return -1;
  for (int32_t i = 0; i < tests; ++i) {
    const uint8_t* u = answer + i * 7;
    // The top bit of the CID byte tells the kind of limit, the low seven bits the component: 0x81
    // gives component 1 and nLimitIsMax 0, so nLimit is a minimum.
    array[i].ucCompId = static_cast<uint8_t>(u[2] & 0x7F);
    array[i].ucTestId = static_cast<uint8_t>(testId);
    array[i].nValue = u[3] * 256 + u[4];
    array[i].nLimit = u[5] * 256 + u[6];
    array[i].nLimitIsMax = (u[2] & 0x80) ? 0 : 1;
  }
  list->nCount = tests;
  list->pTests = array;
  return 0;
}

}  // namespace obd2lib_qv305
