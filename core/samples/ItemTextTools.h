#pragma once
// Text rules shared by the data-item descriptor families: every text is built
// as narrow text and converted to UTF-16 into the 512-unit text field.
#include <cstddef>
#include <cstdint>
#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

// Buffer size of the narrow texts built below.
constexpr size_t ITEM_TEXT_NARROW = 128;

// Zeroes the whole record and copies the value into it.
void ItemTextReset(tagMonitorItemValue_t* out, const tagMonitorValue_t* value);
// Converts a narrow (GBK) text into the record's text field.
void ItemTextSetNarrow(tagMonitorItemValue_t* out, const char* text);
// Copies a UTF-16 text of at most 128 units (a configuration text) into the record.
void ItemTextSetWide(tagMonitorItemValue_t* out, const char16_t* text);

// "%d" of the value.
void ItemFormatIntText(char* buf, size_t size, int32_t value);
// The value with `decimals` digits of the fraction, rounded half away from
// zero as the report's number texts are: 0.29 with 2 decimals gives "0.29",
// 50.196 with 1 gives "50.2"; with 0 decimals the text still ends in ".0". A
// negative value gets a leading "-" unless it rounds to zero.
void ItemFormatRealText(char* buf, size_t size, double value, int decimals);
// "%9.5lf,%9.5lf" of both coordinates in degrees.
void ItemFormatPointText(char* buf, size_t size, const tagPoint_t& point);
// "%4d-%2d-%2d %2d:%2d" of the local date and time of seconds since 1970.
void ItemFormatTimeText(char* buf, size_t size, int32_t seconds);
// The text of an integer, time, real (`decimals` as ItemFormatRealText) or
// point value with the formats above: 0, or -1 (buf untouched) for a kind that
// has no such text, such as an enumeration.
int ItemFormatValueText(char* buf, size_t size, const tagMonitorValue_t& value, int decimals);

// Tests the bit of a 1-based type in a validity bitmap of `bytes` bytes, most
// significant bit of the first byte first; 0 for a type outside the bitmap.
int ItemTestTypeBit(const uint8_t* bitmap, size_t bytes, int type);

} // namespace Obd2Core
