// CObd2IOS15765Mode3Access.h - stored trouble codes (service 03) on ISO 15765
// (CAN); the base of the CAN pending-code reader. Each ECU's part of the
// answer is the service byte, a code count N, then N codes.
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

class CObd2IOS15765Mode3Access : public COBD2ModeAccess {
 public:
  CObd2IOS15765Mode3Access();
  ~CObd2IOS15765Mode3Access() override;

  // As CObd2Mode3Access::ReadTroubleCodes; -1 (count 0) for an answer whose
  // first part announces more codes than it carries.
  int32_t ReadTroubleCodes(int32_t* count, uint16_t** codes);
  // The walk is bounded by length: a part that announces more codes than the
  // bytes left ends the walk (trailing padding); when it is the first part the
  // answer is short and the result is -1 with no codes.
  static int32_t DecodeTroubleCodes(const uint8_t* answer, int32_t length, int32_t* count, uint16_t** codes);
};

}  // namespace obd2lib_qv305
