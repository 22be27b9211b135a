/*
 * Converts a byte to two hex digits and back; the way back runs both characters through
 * HexDigitValue, whose -1 marks a non-digit.
 */
#include "core/link/driver/Obd2HexText.h"

namespace {

int32_t HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

uint8_t Obd2HexByteToText(uint8_t value, char out[2]) {
  static const char kDigits[] = "0123456789ABCDEF";
  out[0] = kDigits[value >> 4];
  out[1] = kDigits[value & 0x0F];
  return value;
}

int32_t Obd2HexTextToByte(const char text[2], uint8_t* out) {
  if (text == nullptr) return 0;
  const int32_t hi = HexDigitValue(text[0]);
  if (hi < 0) return 0;
  const int32_t lo = HexDigitValue(text[1]);
  if (lo < 0) return 0;
  // Text "2C" gives 2 * 16 + 12 = 44. A null out only checks the digits.
  if (out != nullptr) *out = static_cast<uint8_t>(hi * 16 + lo);
  return 1;
}
