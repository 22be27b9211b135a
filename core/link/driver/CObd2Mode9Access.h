// CObd2Mode9Access.h - vehicle information (service 09) on the legacy
// protocols. The VIN, calibration ids, verification numbers and performance
// tracking are read with headers on ("AT H1") and grouped per ECU by the
// first header byte; headers are always switched off again.
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

class CObd2Mode9Access : public COBD2ModeAccess {
 public:
  CObd2Mode9Access();
  ~CObd2Mode9Access() override;

  // Support bitmaps of the info types; 0 also without an answer (count 0).
  int32_t ReadSupported(tagObd2PidResult_t* out);
  int32_t ReadVin(char* out20);
  int32_t ReadCalId(tagObd2PidResult_t* out);
  int32_t ReadCvn(tagObd2PidResult_t* out);
  int32_t ReadIpt(tagObd2PidResult_t* out);

  // Decoders of the grouped answer (ParseHeaderAnswer output, groupsLength
  // bytes). Every walk is bounded by the bytes present.
  static int32_t DecodeVin(const uint8_t* groups, int32_t groupsLength, char* out20);
  static int32_t DecodeCalId(const uint8_t* groups, int32_t groupsLength, tagObd2PidResult_t* out);
  static int32_t DecodeCvn(const uint8_t* groups, int32_t groupsLength, tagObd2PidResult_t* out);
  static int32_t DecodeIpt(const uint8_t* groups, int32_t groupsLength, tagObd2PidResult_t* out);
};

}  // namespace obd2lib_qv305
