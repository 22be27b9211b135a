// DEZUVNetText.h - texts between the cloud models (UTF-8) and the core's
// records (UTF-16 in fixed arrays).
#pragma once

#include <cstdint>
#include <string>

// Writes at most dstUnits - 1 units of the text and a terminator, never half
// of a surrogate pair; the rest of dst is zero. Malformed UTF-8 gives U+FFFD.
void DEZUVNetTextToUnits(const std::string& utf8, char16_t* dst, int32_t dstUnits);
// The text up to its terminator or maxUnits units, whichever comes first (a
// text that fills its array has no terminator). A lone surrogate gives U+FFFD.
std::string DEZUVNetTextFromUnits(const char16_t* src, int32_t maxUnits);
