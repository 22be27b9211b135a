// CObd2IOS15765Mode9Access.h - vehicle information (service 09) on ISO 15765
// (CAN): one text answer, converted segment by segment into 0x49, the type,
// the number of data items and the items.
#pragma once

#include <cstdint>

#include "core/link/driver/COBD2ModeAccess.h"

namespace obd2lib_qv305 {

class CObd2IOS15765Mode9Access : public COBD2ModeAccess {
 public:
  CObd2IOS15765Mode9Access();
  ~CObd2IOS15765Mode9Access() override;

  int32_t ReadSupported(tagObd2PidResult_t* out);
  int32_t ReadVin(char* out20);
  int32_t ReadCalId(tagObd2PidResult_t* out);
  int32_t ReadCvn(tagObd2PidResult_t* out);
  int32_t ReadIpt(tagObd2PidResult_t* out);

  // Decoders of the bytes of one answer (0x49, type, item count, items).
  // Every walk is bounded by length; a short answer fails with -1.
  static int32_t DecodeVin(const uint8_t* bytes, int32_t length, char* out20);
  static int32_t DecodeCalId(const uint8_t* bytes, int32_t length, tagObd2PidResult_t* out);
  static int32_t DecodeCvn(const uint8_t* bytes, int32_t length, tagObd2PidResult_t* out);
  static int32_t DecodeIpt(const uint8_t* bytes, int32_t length, tagObd2PidResult_t* out);

 private:
  // Sends 09 and type, converts the answer into bytes; -1 without one.
  int32_t ReadInfoBytes(uint8_t type, uint8_t* bytes512, int32_t* length);
  // Reads one information type and decodes its bytes into out: -4 for a null
  // out, -1 without an answer, else the decoder's result.
  template <typename Out>
  int32_t ReadInfo(uint8_t type, Out* out, int32_t (*decode)(const uint8_t*, int32_t, Out*));
};

}  // namespace obd2lib_qv305
