// CObd2Mode5Access.h - oxygen-sensor monitoring tests (service 05), legacy
// protocols only.
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

class CObd2Mode5Access : public COBD2ModeAccess {
 public:
  CObd2Mode5Access();
  ~CObd2Mode5Access() override;

  // Support bitmaps of the test ids 01..FF of one sensor (new array of
  // tagObd2SupportRecord_t); -1 when the first request gets no answer.
  int32_t ReadTests(int32_t sensorNo, tagObd2PidResult_t* out);
  // One test, one tagObd2O2TestValue_t per answer, scaled by test id.
  int32_t ReadTest(int32_t sensorNo, int32_t testId, tagObd2PidResult_t* out);
  // Decodes answer bytes of ReadTest.
  static int32_t DecodeTestAnswer(int32_t testId, const uint8_t* answer, int32_t length, tagObd2PidResult_t* out);
};

}  // namespace obd2lib_qv305
