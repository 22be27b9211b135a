/*
 * Turns a cloud name into a file name in two passes: the first counts up to 64 units and decides
 * whether the name is plain, the second copies it or writes hex. OLUserPortraitStagingFile hands
 * the result on as the file's stem.
 */
#include "online/accounts/OLSafeFileName.h"

#include <cstring>

#include "online/core/OLWorkPaths.h"

namespace {

bool IsPlain(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'.' ||
           c == u'-';
}

}  // namespace

int OLSafeFileName(const char16_t* name, char* out, int32_t size)
{
    if (out == nullptr || size < 1) {
        return -4;
    }
    // The zero fill also terminates the result: neither loop below writes an ending zero.
    std::memset(out, 0, static_cast<size_t>(size));
    if (name == nullptr || name[0] == 0) {
        return -4;
    }
    int units = 0;
    bool plain = name[0] != u'.';
    while (units < 64 && name[units] != 0) {
        plain = plain && IsPlain(name[units]);
        ++units;
    }
    if (units == 64) {
        plain = false;  // no terminator within the cloud's name field
    }
    if (plain) {
        if (units + 1 > size) {
            return -4;
        }
        for (int i = 0; i < units; ++i) {
            out[i] = static_cast<char>(name[i]);
        }
        return 0;
    }
    // Prefix, four digits per unit and terminator: 64 units need 258 bytes, so the 260-byte stem
    // below is large enough.
    if (1 + 4 * units + 1 > size) {
        return -4;
    }
    static const char kHex[] = "0123456789abcdef";
    out[0] = 'x';
    for (int i = 0; i < units; ++i) {
        char16_t c = name[i];
        for (int d = 0; d < 4; ++d) {
            // Highest digit first: 0x4E2D is shifted by 12, 8, 4 and 0 and gives "4e2d".
            out[1 + 4 * i + d] = kHex[(c >> (12 - 4 * d)) & 0xF];
        }
    }
    return 0;
}

int OLUserPortraitStagingFile(const char16_t* cloudName, char* out)
{
    if (out == nullptr) {
        return -4;
    }
    char stem[260];
    if (OLSafeFileName(cloudName, stem, sizeof(stem)) != 0) {
        std::memset(out, 0, 512);
        return -4;
    }
    return OLNetGetUserPicFile(stem, out);
}
