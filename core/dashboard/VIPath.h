#pragma once
// Joins path parts into a 512-byte buffer; a path that would not fit gives
// an empty text, so nothing ever works on a cut path.
#include <initializer_list>
#include <string>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

inline void VIPathJoin(char* out512, std::initializer_list<const char*> parts)
{
    std::string s;
    for (const char* p : parts) {
        if (p != nullptr) s += p;
    }
    if (s.size() >= static_cast<size_t>(SYS_MAX_PATH)) {
        out512[0] = 0;
        return;
    }
    s.copy(out512, s.size());
    out512[s.size()] = 0;
}

} // namespace Obd2Core
