// CObd2Mode4Access.h - clearing the trouble codes (service 04).
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

class CObd2Mode4Access : public COBD2ModeAccess {
 public:
  CObd2Mode4Access();
  ~CObd2Mode4Access() override;

  // 0 when the first answer byte is 0x44, else -1 (also without an answer).
  int32_t ClearTroubleCodes();
};

}  // namespace obd2lib_qv305
