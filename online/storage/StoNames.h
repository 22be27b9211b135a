#pragma once
// Picture names from the cloud (UTF-16, 64 units) as the account storage
// compares them and turns them into file names.
#include <cstdint>

#include "online/core/OLSafeName.h"
#include "online/core/OLTextTools.h"

// Equal texts read within units units each.
inline bool StoNameEq(const char16_t* a, const char16_t* b, int32_t units)
{
    int32_t la = OLWcsLenBounded(a, units);
    int32_t lb = OLWcsLenBounded(b, units);
    if (la != lb) {
        return false;
    }
    for (int32_t i = 0; i < la; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
    }
    return true;
}

inline bool StoNameEmpty(const char16_t* a)
{
    return a == nullptr || a[0] == 0;
}

// The picture name in GBK (at most 64 bytes with its terminator). A name that
// is empty in GBK or would leave its folder is refused: 0 with out filled,
// -4 with out empty (the picture then counts as absent).
inline int StoPicName(const char16_t* name, char* out64)
{
    return OLSafeNameToGBK(name, 64, out64, 64);
}
