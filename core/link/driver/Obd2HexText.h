// Obd2HexText.h - the hex-digit functions of the adapter driver, used by the
// command engine, the maker commands, the configuration and the reports.
#pragma once

#include <cstdint>

// Writes the two upper-case hex digits of value (high nibble first) into
// out[0..1], no terminator; returns the value.
uint8_t Obd2HexByteToText(uint8_t value, char out[2]);

// 1 and *out = the byte (first digit high) when text[0] and text[1] are both
// hex digits ('0'-'9', 'A'-'F', 'a'-'f'); 0 with *out untouched otherwise.
// Reads text[1] only when text[0] is a hex digit, so a terminator in text[0]
// is safe.
int32_t Obd2HexTextToByte(const char text[2], uint8_t* out);
