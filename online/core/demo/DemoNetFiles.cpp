/*
 * Reads and writes whole store files, copies stored files out, and parses bytes within bounds. A
 * store is read into a vector and then taken apart with CDemoNetReader, whose position only moves
 * forward on success.
 */
#include "online/core/demo/DemoNetFiles.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "systemlib/system/systemapi.h"

int DemoNetReadFile(const char* path, std::vector<uint8_t>& out, int restore)
{
    out.clear();
    if (path == nullptr || path[0] == '\0' || SysSafeFileCheck(path, restore != 0 ? 1 : 0) != 1) {
        return 0;
    }
    FILE* f = SysFOpen(path, "rb");
    if (f == nullptr) {
        return 0;
    }
    uint8_t buf[4096];
    int ok = 1;
    for (;;) {
        size_t n = std::fread(buf, 1, sizeof(buf), f);
        if (n == 0) {
            ok = std::ferror(f) ? 0 : 1;
            break;
        }
        // Tested before the block is added, so a file of exactly DEMO_NET_MAX_FILE bytes still
        // passes.
        if (out.size() + n > DEMO_NET_MAX_FILE) {
            ok = 0;
            break;
        }
        out.insert(out.end(), buf, buf + n);
    }
    std::fclose(f);
    if (!ok) {
        out.clear();
    }
    return ok;
}

int DemoNetWriteFile(const char* path, const std::vector<uint8_t>& bytes)
{
    if (path == nullptr || path[0] == '\0') {
        return 0;
    }
    FILE* f = SysFOpen(path, "w+b");
    if (f == nullptr) {
        return 0;
    }
    size_t n = bytes.empty() ? 0 : std::fwrite(bytes.data(), 1, bytes.size(), f);
    int ok = (n == bytes.size()) ? 1 : 0;
    // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed write
    // and nothing is committed.
    if (std::fclose(f) != 0) {
        ok = 0;
    }
    if (ok) {
        SysSafeFileCommit(path);
    }
    return ok;
}

int DemoNetCopyOut(const char* src, const char* dst)
{
    if (src == nullptr || src[0] == '\0') {
        return -17;
    }
    FILE* f = SysFOpen(src, "rb");
    if (f == nullptr) {
        return -17;
    }
    std::fclose(f);
    if (dst == nullptr || dst[0] == '\0') {
        return -1;
    }
    return SysCopyFile(src, dst) == 0 ? 0 : -1;
}

int DemoNetFormatPath(char* out512, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(out512, 512, format, args);
    va_end(args);
    // vsnprintf returns the length without the terminator: 511 fits, 512 would be cut.
    if (n < 0 || n >= 512) {
        std::memset(out512, 0, 512);
        return -1;
    }
    return 0;
}

void DemoNetUuidStr(const _taguuid_t* id, char out33[33])
{
    std::memset(out33, 0, 33);
    SysUuidToStr(id, out33);
}

bool CDemoNetReader::Get(void* out, size_t bytes)
{
    // m_nPos never exceeds m_nSize, so the subtraction cannot wrap, whereas m_nPos + bytes could.
    if (bytes > m_nSize - m_nPos) {
        return false;
    }
    std::memcpy(out, m_pData + m_nPos, bytes);
    m_nPos += bytes;
    return true;
}

bool CDemoNetReader::GetCount(int32_t* out, size_t recordSize)
{
    int32_t n = 0;
    if (!GetI32(&n) || n < 0) {
        return false;
    }
    // Dividing avoids an overflowing product: with 10 bytes left and 4-byte records, 2 is accepted
    // and 3 refused.
    if (recordSize != 0 && static_cast<size_t>(n) > Left() / recordSize) {
        return false;
    }
    *out = n;
    return true;
}
