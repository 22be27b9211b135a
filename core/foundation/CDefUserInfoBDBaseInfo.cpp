/*
 * Extracts the files of a default-user pack body. Both Read versions walk the entries in order:
 * MakeEntryPath turns the stored name into a path, and WriteEntry writes the file and adds it to
 * the item. A refused name or failed write only marks the result as -1 and the walk goes on, while
 * a broken layout ends it at once, since the next entry can no longer be found. Files extracted
 * before that stay on disk and in the item.
 */
#include "core/foundation/CDefUserInfoBDBaseInfo.h"

#include <cstring>
#include <new>

#include "core/foundation/CDefUserInfo.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {
constexpr int32_t LE = 0;
}

int CDefUserInfoBDBaseInfo::MakeEntryPath(const char* base, const char name[NAME_SIZE], char path[512])
{
    std::memset(path, 0, 512);
    // The terminator must lie within the 256 bytes, as the loop and strlen below run until they
    // meet it.
    const void* end = std::memchr(name, 0, NAME_SIZE);
    if (end == nullptr || name[0] == 0 || name[0] == '/' || name[0] == '\\') {
        return -1;
    }
    // Every part between separators must be a plain name: ".." would climb out of
    // the destination folder.
    const char* part = name;
    for (const char* p = name;; ++p) {
        if (*p == '/' || *p == '\\' || *p == 0) {
            // "a/../b" is refused, while "a..b" passes because only a whole part is compared.
            if (p - part == 2 && part[0] == '.' && part[1] == '.') {
                return -1;
            }
            if (*p == 0) {
                break;
            }
            part = p + 1;
        }
    }
    const size_t baseLen = base != nullptr ? std::strlen(base) : 0;
    const size_t nameLen = std::strlen(name);
    // Leaves room for the terminator: a base of 300 characters takes a name of up to 211. No
    // separator is added, so base must bring its own.
    if (baseLen + nameLen > 511) {
        return -1;
    }
    if (baseLen > 0) {
        std::memcpy(path, base, baseLen);
    }
    std::memcpy(path + baseLen, name, nameLen);
    return 0;
}

int CDefUserInfoBDBaseInfo::WriteEntry(const char* path, const uint8_t* data, uint32_t size, CDefUserInfo& item)
{
    FILE* f = SysFOpen(path, "w+b");
    if (f == nullptr) {
        return -1;
    }
    int written = size > 0 ? SysFWrite(data, static_cast<int32_t>(size), f) : 0;
    SysFClose(f);
    // After a short write the file is neither committed nor listed.
    if (written != static_cast<int>(size)) {
        return -1;
    }
    SysSafeFileCommit(path);
    item.AppendItem(path, size);
    return 0;
}

int CDefUserInfoBDBaseInfo::Read(const char* base, const uint8_t* buf, int len, CDefUserInfo& item)
{
    if (buf == nullptr || len < 4) {
        return -1;
    }
    const uint32_t count = SysBufReadU32(buf, LE);
    int64_t pos = 4;
    int result = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // Also stops a count larger than the entries present.
        if (len - pos < ENTRY_HEAD_SIZE) {
            return -1;
        }
        const uint32_t size = SysBufReadU32(buf + pos, LE);
        char name[NAME_SIZE];
        std::memcpy(name, buf + pos + 4, NAME_SIZE);
        pos += ENTRY_HEAD_SIZE;
        if (static_cast<int64_t>(size) > len - pos) {
            return -1;
        }
        char path[512];
        if (MakeEntryPath(base, name, path) != 0 || WriteEntry(path, buf + pos, size, item) != 0) {
            result = -1;
        }
        // Moves past the data even when the entry failed, so the next one is read from its proper
        // place.
        pos += size;
    }
    return result;
}

int CDefUserInfoBDBaseInfo::Read(const char* base, FILE* f, int len, CDefUserInfo& item)
{
    if (f == nullptr || len < 4) {
        return -1;
    }
    uint8_t word[4];
    if (SysFRead(word, 4, f) != 4) {
        return -1;
    }
    const uint32_t count = SysBufReadU32(word, LE);
    int64_t left = len - 4;
    int result = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t head[ENTRY_HEAD_SIZE];
        if (left < ENTRY_HEAD_SIZE || SysFRead(head, ENTRY_HEAD_SIZE, f) != ENTRY_HEAD_SIZE) {
            return -1;
        }
        left -= ENTRY_HEAD_SIZE;
        const uint32_t size = SysBufReadU32(head, LE);
        // Checked before the allocation, so a damaged size cannot ask for more than the body has
        // left.
        if (static_cast<int64_t>(size) > left) {
            return -1;
        }
        uint8_t* data = new (std::nothrow) uint8_t[size > 0 ? size : 1];
        if (data == nullptr) {
            return -1;
        }
        // The data is read before the name is judged, which leaves the file at the next entry even
        // if this one is refused.
        if (size > 0 && SysFRead(data, static_cast<int32_t>(size), f) != static_cast<int32_t>(size)) {
            delete[] data;
            return -1;
        }
        left -= size;
        char name[NAME_SIZE];
        std::memcpy(name, head + 4, NAME_SIZE);
        char path[512];
        if (MakeEntryPath(base, name, path) != 0 || WriteEntry(path, data, size, item) != 0) {
            result = -1;
        }
        delete[] data;
    }
    return result;
}

} // namespace Obd2Core
