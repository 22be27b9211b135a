#pragma once
// The one text look-up behind every getter of the configuration controller and
// its text sections: under the shared mutex, clear the caller's 128-unit
// buffer and copy the value of (section, key) from the language string file,
// cut to the size given. A missing key leaves the buffer empty.

#include <cstdarg>
#include <cstdio>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

constexpr int kConfigTextUnits = 128;

// 1 when the key was found, 0 when not (the buffer is then empty), -4 for a
// null buffer. size is the reader's limit (128, or 16 for unit names).
inline int ConfigLookupText(CSysIniReader* file, sysHandle mutex, const char* section, char16_t* out, int size,
                            const char* keyFormat, ...) __attribute__((format(printf, 6, 7)));

inline int ConfigLookupText(CSysIniReader* file, sysHandle mutex, const char* section, char16_t* out, int size,
                            const char* keyFormat, ...)
{
    if (out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(mutex);
    SysMemSet(out, 0, kConfigTextUnits * sizeof(char16_t));
    char key[64] = {};
    va_list args;
    va_start(args, keyFormat);
    std::vsnprintf(key, sizeof(key), keyFormat, args);
    va_end(args);
    if (file == nullptr) {
        return 0;
    }
    return SysIniGetValue(file, section, key, out, size) == 1 ? 1 : 0;
}

} // namespace Obd2Core
