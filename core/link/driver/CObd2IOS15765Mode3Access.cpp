#include "core/link/driver/CObd2IOS15765Mode3Access.h"

#include "core/link/driver/CObd2Mode3Access.h"

namespace obd2lib_qv305 {

CObd2IOS15765Mode3Access::CObd2IOS15765Mode3Access() { m_ucServiceNo = 3; }

CObd2IOS15765Mode3Access::~CObd2IOS15765Mode3Access() = default;

int32_t CObd2IOS15765Mode3Access::ReadTroubleCodes(int32_t* count, uint16_t** codes) {
  return ReadServiceCodes(DecodeTroubleCodes, count, codes);
}

int32_t CObd2IOS15765Mode3Access::DecodeTroubleCodes(const uint8_t* answer, int32_t length, int32_t* count,
                                                     uint16_t** codes) {
  if (count == nullptr || codes == nullptr) return -4;
  *count = 0;
  *codes = nullptr;
  // Not even the service byte and the count of the first part: the answer
  // was cut, a failed read rather than a car without codes.
  if (answer == nullptr || length < 2) return -1;
  uint16_t found[OBD2_MAX_TROUBLE_CODES];
  int32_t n = 0;
  int32_t pos = 0;
  bool firstPart = true;
  // Each ECU's part: the service byte, the code count N, then N codes. The
  // count is the ECU's word, the received bytes are ours: a part that would
  // run past the answer ends the walk (a multi-frame answer's last frame
  // carries padding); a first part that does so is a short answer.
  while (pos + 2 <= length) {
    const int32_t announced = answer[pos + 1];
    if (pos + 2 + 2 * announced > length) {
      if (firstPart) return -1;
      break;
    }
    for (int32_t c = 0; c < announced && n < OBD2_MAX_TROUBLE_CODES; ++c) {
      const uint8_t* p = answer + pos + 2 + 2 * c;
      const uint16_t code = static_cast<uint16_t>(p[0] * 256 + p[1]);
      if (code != 0) found[n++] = code;
    }
    pos += 2 + 2 * announced;
    firstPart = false;
  }
  return HandOverCodes(found, n, count, codes);
}

}  // namespace obd2lib_qv305
