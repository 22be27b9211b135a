// CObd2IOS15765Mode6Access.h - on-board monitoring test results (service 06)
// on ISO 15765 (CAN): records of 9 bytes (monitor id, test id, unit-and-
// scaling id, value, minimum, maximum).
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

class CObd2IOS15765Mode6Access : public COBD2ModeAccess {
 public:
  CObd2IOS15765Mode6Access();
  ~CObd2IOS15765Mode6Access() override;

  int32_t ReadSupported(tagObd2PidResult_t* out);
  // One tagObd2CanMode6TestList_t with a new test array (caller frees pTests);
  // -1 without an answer or without a recognisable answer.
  int32_t ReadTest(int32_t monitorId, tagObd2PidResult_t* out);
  // Decodes the cleaned answer text of ReadTest.
  int32_t DecodeTestText(const char* text, tagObd2PidResult_t* out);
};

}  // namespace obd2lib_qv305
