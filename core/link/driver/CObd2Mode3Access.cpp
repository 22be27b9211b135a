#include "core/link/driver/CObd2Mode3Access.h"

namespace obd2lib_qv305 {

CObd2Mode3Access::CObd2Mode3Access() { m_ucServiceNo = 3; }

CObd2Mode3Access::~CObd2Mode3Access() = default;

int32_t CObd2Mode3Access::ReadTroubleCodes(int32_t* count, uint16_t** codes) {
  return ReadServiceCodes(DecodeTroubleCodes, count, codes);
}

int32_t CObd2Mode3Access::DecodeTroubleCodes(const uint8_t* answer, int32_t length, int32_t* count,
                                             uint16_t** codes) {
  if (count == nullptr || codes == nullptr) return -4;
  *count = 0;
  *codes = nullptr;
  // Fewer bytes than one frame: the answer was cut, a failed read rather
  // than a car without codes (one without them still sends a frame of zeros).
  if (answer == nullptr || length < 7) return -1;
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
  return HandOverCodes(found, n, count, codes);
}

}  // namespace obd2lib_qv305
