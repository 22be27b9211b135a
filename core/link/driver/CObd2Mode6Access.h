// CObd2Mode6Access.h - on-board monitoring test results (service 06) in the
// legacy layout: units of 7 bytes (0x46, test id, CID, value, limit).
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

class CObd2Mode6Access : public COBD2ModeAccess {
 public:
  CObd2Mode6Access();
  ~CObd2Mode6Access() override;

  // Support bitmaps of the test ids; -1 without an answer or on a foreign layout.
  int32_t ReadSupported(tagObd2PidResult_t* out);
  // One tagObd2Mode6TestList_t with a new test array (caller frees pTests).
  int32_t ReadTest(int32_t testId, tagObd2PidResult_t* out);
  static int32_t DecodeTestAnswer(int32_t testId, const uint8_t* answer, int32_t length, tagObd2PidResult_t* out);
};

}  // namespace obd2lib_qv305
