// DEZUVNetText.h - texts between the service's UTF-8 and the fixed UTF-16
// fields of the online logic's records.
#pragma once

#include <cstddef>
#include <string>

// Zero-fills dst[units] and copies at most units-1 code units of text, never
// half a surrogate pair; an invalid UTF-8 byte becomes U+FFFD.
void DEZUVNetTextToUtf16(const std::string& text, char16_t* dst, size_t units);
// The UTF-16 text up to its first zero unit, read within units; a lone
// surrogate becomes U+FFFD.
std::string DEZUVNetTextFromUtf16(const char16_t* text, size_t units);
