/*
 * Measures and copies UTF-16 text held in fixed arrays; the copy takes its length from the bounded
 * count, so neither function reads past the given source size.
 */
#include "online/core/OLTextTools.h"

#include <cstring>

int32_t OLWcsLenBounded(const char16_t* src, int32_t size)
{
    if (src == nullptr || size <= 0) {
        return 0;
    }
    int32_t n = 0;
    while (n < size && src[n] != 0) {
        ++n;
    }
    return n;
}

void OLWcsCopyBounded(char16_t* dst, int32_t dstUnits, const char16_t* src, int32_t srcUnits)
{
    if (dst == nullptr || dstUnits <= 0) {
        return;
    }
    std::memset(dst, 0, sizeof(char16_t) * static_cast<size_t>(dstUnits));
    int32_t n = OLWcsLenBounded(src, srcUnits);
    // With dstUnits 4, a five-unit text keeps 3 units.
    if (n > dstUnits - 1) {
        n = dstUnits - 1;
    }
    if (n > 0) {
        std::memcpy(dst, src, sizeof(char16_t) * static_cast<size_t>(n));
    }
}
