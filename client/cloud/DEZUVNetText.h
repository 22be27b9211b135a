// DEZUVNetText.h - the texts of the online logic's records (UTF-16 in fixed
// arrays) as the models' UTF-8 and back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The text up to its zero unit, reading at most maxUnits units (a text that
// fills its array has no terminator). A null text gives "". Unpaired
// surrogates become U+FFFD.
std::string DEZUVNetTextFromUTF16(const char16_t* text, size_t maxUnits);
// Fills dst (dstUnits units) with the text cut to dstUnits - 1 units, never
// between the two halves of a pair, and zeroes the rest. Bytes that are not
// UTF-8 become U+FFFD.
void DEZUVNetTextToUTF16(const std::string& text, char16_t* dst, size_t dstUnits);
// The same for a record's fixed array and a model's text (none: "").
template <size_t N>
std::string DEZUVNetFieldText(const char16_t (&field)[N]) {
  return DEZUVNetTextFromUTF16(field, N);
}
template <size_t N>
void DEZUVNetSetField(const std::optional<std::string>& text, char16_t (&field)[N]) {
  DEZUVNetTextToUTF16(text ? *text : std::string(), field, N);
}

// Bytes of a zero-terminated path in a buffer of at most 512 bytes; none
// (empty) for a null path or one that fills the 512 bytes.
std::string DEZUVNetPathText(const char* path);
