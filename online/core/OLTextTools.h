#pragma once
// Bounded UTF-16 copies for fixed text arrays. A text that fills its array has
// no terminator, so a reader is given the array's size and never looks past it.
#include <cstdint>

// Units before the first zero, at most size.
int32_t OLWcsLenBounded(const char16_t* src, int32_t size);

// Copies src (read at most srcUnits units) into dst of dstUnits units, cut to
// dstUnits - 1 units and terminated; the rest of dst is zero. A null src gives
// an empty text. Nothing happens for a null dst or dstUnits <= 0.
void OLWcsCopyBounded(char16_t* dst, int32_t dstUnits, const char16_t* src, int32_t srcUnits);
