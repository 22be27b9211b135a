/*
 * Reads a default-user pack from memory or from a file and keeps a list of the files it extracted.
 * ReadMemory and ReadFile check the version and the head, then pass the body to
 * CDefUserInfoBDBaseInfo::Read, which calls AppendItem for each file written. Neither clears the
 * list first, so a second read adds to it.
 */
#include "core/foundation/CDefUserInfo.h"

#include <cstring>

#include "core/foundation/CDefUserInfoBDBaseInfo.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {
constexpr int32_t LE = 0;
constexpr int HEAD_SIZE = 16;

// Checks the plain versioned head against the record's length; gives the body's
// offset and size.
int CheckHead(const uint8_t* head, int64_t len, int64_t* offset, int64_t* size)
{
    // Versions 0 and 1 are accepted.
    if (SysBufReadU32(head, LE) >= 2) {
        return -20;
    }
    *offset = SysBufReadU32(head + 8, LE);
    *size = SysBufReadU32(head + 12, LE);
    // The sum is formed in 64 bits and cannot wrap. With len 100 and offset 16, a size of 84
    // passes and 85 fails.
    if (*offset < HEAD_SIZE || *offset + *size > len) {
        return -1;
    }
    return 0;
}
} // namespace

void CDefUserInfo::AppendItem(const char* path, uint32_t size)
{
    tagItem_t item;
    std::memset(&item, 0, sizeof(item));
    SysStrCpy(item.path, sizeof(item.path), path);
    item.size = size;
    m_items.InsertItem(m_items.GetCount(), item);
}

int CDefUserInfo::ReadMemory(const uint8_t* record, int len, const char* destFolder)
{
    if (record == nullptr || len < 4) {
        return -1;
    }
    // Tested before the full head is required, so a short record of an unknown version gives -20,
    // not -1.
    if (SysBufReadU32(record, LE) >= 2) {
        return -20;
    }
    if (len < HEAD_SIZE) {
        return -1;
    }
    int64_t offset = 0;
    int64_t size = 0;
    int result = CheckHead(record, len, &offset, &size);
    if (result != 0) {
        return result;
    }
    return CDefUserInfoBDBaseInfo::Read(destFolder, record + offset, static_cast<int>(size), *this);
}

int CDefUserInfo::ReadFile(const char* packPath, const char* destFolder)
{
    FILE* f = SysFOpen(packPath, "rb");
    if (f == nullptr) {
        return -9;
    }
    int result = -1;
    uint8_t head[HEAD_SIZE];
    std::memset(head, 0, sizeof(head));
    if (SysFSeek(f, 0, 2) == 0) {
        const int64_t len = SysFTell(f);
        // A file under 4 bytes counts as nothing read and keeps the result at -1.
        const int got = (len >= 4 && SysFSeek(f, 0, 0) == 0) ? SysFRead(head, HEAD_SIZE, f) : 0;
        if (got >= 4 && SysBufReadU32(head, LE) >= 2) {
            result = -20;
        } else if (got == HEAD_SIZE) {
            int64_t offset = 0;
            int64_t size = 0;
            result = CheckHead(head, len, &offset, &size);
            if (result == 0) {
                // The body starts where the head says, which may be beyond byte 16.
                result = SysFSeek(f, static_cast<int32_t>(offset), 0) == 0
                             ? CDefUserInfoBDBaseInfo::Read(destFolder, f, static_cast<int>(size), *this)
                             : -1;
            }
        }
    }
    SysFClose(f);
    return result;
}

} // namespace Obd2Core
