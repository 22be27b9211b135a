#include "core/link/driver/CObd2Mode3Access.h"

#include <cstring>
#include <new>

namespace obd2lib_qv305 {

CObd2Mode3Access::CObd2Mode3Access() { m_ucServiceNo = 3; }

CObd2Mode3Access::~CObd2Mode3Access() = default;

int32_t CObd2Mode3Access::ReadTroubleCodes(int32_t* count, uint16_t** codes) {
  if (count == nullptr || codes == nullptr) return -4;
  *count = 0;
  *codes = nullptr;
  const uint8_t request[1] = {m_ucServiceNo};
  char command[OBD2_COMMAND_SIZE];
  BuildHexCommand(command, request, 1);
  char answer[OBD2_ANSWER_SIZE];
  int32_t total = 0;
  if (SendRecvData(command, answer, &total) == nullptr) return 0;
  return DecodeTroubleCodes(reinterpret_cast<const uint8_t*>(answer), total, count, codes);
}

int32_t CObd2Mode3Access::DecodeTroubleCodes(const uint8_t* answer, int32_t length, int32_t* count,
                                             uint16_t** codes) {
  if (count == nullptr || codes == nullptr) return -4;
  *count = 0;
  *codes = nullptr;
  if (answer == nullptr || length < 7) return 0;
  uint16_t found[OBD2_MAX_TROUBLE_CODES];
  int32_t n = 0;
  // Frames of 7 bytes: the service byte and three codes.
  const int32_t frames = length / 7;
  for (int32_t f = 0; f < frames && n < OBD2_MAX_TROUBLE_CODES; ++f) {
    const uint8_t* frame = answer + f * 7;
    for (int32_t c = 0; c < 3 && n < OBD2_MAX_TROUBLE_CODES; ++c) {
      const uint16_t code = static_cast<uint16_t>(frame[1 + 2 * c] * 256 + frame[2 + 2 * c]);
      if (code != 0) found[n++] = code;
    }
  }
  if (n == 0) return 0;
  *codes = new (std::nothrow) uint16_t[n];
  if (*codes == nullptr) return -1;
  std::memcpy(*codes, found, n * sizeof(uint16_t));
  *count = n;
  return 0;
}

}  // namespace obd2lib_qv305
