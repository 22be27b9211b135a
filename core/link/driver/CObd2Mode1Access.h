// CObd2Mode1Access.h - live data (service 01) readers for the legacy
// protocols; the base of the service 02 and the ISO 15765 readers, which run
// the same readers with their own service number.
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

class CObd2Mode1Access : public COBD2ModeAccess {
 public:
  CObd2Mode1Access();
  ~CObd2Mode1Access() override;

  // Support bitmaps of PIDs 01-60 per ECU (support PIDs 00, 20, 40); the list
  // gets a new array of tagObd2SupportRecord_t. 0 also when nothing answered.
  int32_t ReadSupportedPids(tagObd2PidResult_t* out);
  // One PID (01..4E without 20 and 40; 42 reads the battery voltage): sends
  // the request, decodes each ECU's answer into one element. 0 when an answer
  // came, -1 without one (list untouched), -4 for a PID without a reader or a
  // list without elements.
  int32_t ReadPid(int32_t pid, tagObd2PidResult_t* out);
  // The adapter's battery voltage into element 0 (tagObd2ValueFloat_t); count
  // becomes 1; always 0 (-4 for a list without elements).
  int32_t ReadVoltage(tagObd2PidResult_t* out);

  // Decodes answer bytes already received (service byte, PID, for service 02
  // the frame number, then the data bytes, per ECU) into the list: count =
  // min(count, answers). Never reads outside length. lineEnds (lineCount of
  // them, as SendRecvDataLines gives them) say where each ECU's answer line
  // ends; without them the bytes are one line. Answers of a fixed length are
  // cut into units of that length; the fuel trims (06-09), whose second
  // byte a car may leave out, take one answer per line. 0, -4 for a PID
  // without a decoder or a null list.
  int32_t DecodePidAnswer(int32_t pid, const uint8_t* answer, int32_t length, tagObd2PidResult_t* list,
                          const int32_t* lineEnds = nullptr, int32_t lineCount = 0);

  // Bytes of the element type of pid, 0 for PIDs without a reader (00, 20,
  // 40, above 4E). PID 42 gives the float value element.
  static int32_t PidElementSize(int32_t pid);
  // Data bytes of one answer of pid (without the header bytes), 0 when none.
  static int32_t PidDataLength(int32_t pid);
};

}  // namespace obd2lib_qv305
