// CObd2Mode3Access.h - stored trouble codes (service 03) on the legacy
// protocols; the base of the pending-code reader (service 07).
// Legacy answers are frames of 7 bytes: the service byte and three codes.
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

constexpr int32_t OBD2_MAX_TROUBLE_CODES = 128;

class CObd2Mode3Access : public COBD2ModeAccess {
 public:
  CObd2Mode3Access();
  ~CObd2Mode3Access() override;

  // *codes: array new of *count codes (null when none), freed by the caller.
  // No answer gives count 0 and 0.
  int32_t ReadTroubleCodes(int32_t* count, uint16_t** codes);
  // Codes of answer bytes already received; non-zero codes in order, at most
  // 128. 0, -4 for null outputs.
  static int32_t DecodeTroubleCodes(const uint8_t* answer, int32_t length, int32_t* count, uint16_t** codes);
};

}  // namespace obd2lib_qv305
