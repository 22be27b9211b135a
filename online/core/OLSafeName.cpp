#include "online/core/OLSafeName.h"

#include <cstring>
#include <vector>

#include "online/core/OLTextTools.h"
#include "systemlib/system/systemapi.h"

int OLIsSafeName(const char* name, int32_t size)
{
    if (name == nullptr || size <= 0) {
        return 0;
    }
    int32_t len = 0;
    while (len < size && name[len] != '\0') {
        ++len;
    }
    if (len == 0 || len == size) {
        return 0;
    }
    if (len == 1 && name[0] == '.') {
        return 0;
    }
    // Every byte counts on its own: the file layer takes a backslash for a
    // separator wherever it stands, also as the second byte of a GBK
    // character (0x81 0x5C is U+4E57), so such a name would name a folder
    // inside another one.
    int dots = 0;
    for (int32_t i = 0; i < len; ++i) {
        unsigned char b = static_cast<unsigned char>(name[i]);
        if (b < 0x20 || b == 0x7F || b == '/' || b == '\\') {
            return 0;
        }
        if (b == '.') {
            if (++dots >= 2) {
                return 0;
            }
        } else {
            dots = 0;
        }
    }
    return 1;
}

int OLSafeNameToGBK(const char16_t* name, int32_t units, char* out, int32_t size)
{
    if (out == nullptr || size <= 0) {
        return -4;
    }
    std::memset(out, 0, static_cast<size_t>(size));
    if (name == nullptr || units <= 0) {
        return -4;
    }
    std::vector<char16_t> text(static_cast<size_t>(units) + 1, 0);
    OLWcsCopyBounded(text.data(), units + 1, name, units);
    // A UTF-16 control character without a GBK form would be dropped silently;
    // refuse it here, where it is still visible.
    for (int32_t i = 0; text[static_cast<size_t>(i)] != 0; ++i) {
        char16_t c = text[static_cast<size_t>(i)];
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            return -4;
        }
    }
    // Nothing may be dropped or cut on the way: "alice" plus a character
    // without a GBK form must not become the folder of "alice".
    if (SysWcToMbExact(out, text.data(), size) != 0 || OLIsSafeName(out, size) == 0) {
        std::memset(out, 0, static_cast<size_t>(size));
        return -4;
    }
    return 0;
}
