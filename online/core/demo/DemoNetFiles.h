#pragma once
// File helpers shared by the demo back end's stores and workers. The stores
// have no head: counts and records in the platform's byte order, read whole
// after the safe-file check and written whole with checksum and backup.
#include <cstddef>
#include <cstdint>
#include <vector>

struct _taguuid_t;

// Largest store file the demo reads; anything longer is refused as damaged.
constexpr size_t DEMO_NET_MAX_FILE = 64u * 1024u * 1024u;

// Reads the file after SysSafeFileCheck(path, restore). 1 with the bytes, 0
// when the check fails, the file cannot be read or is larger than
// DEMO_NET_MAX_FILE. Only the demo thread, which alone writes the files, may
// restore: to a reader on another thread a file between its write and its
// checksum's commit looks damaged, and the restore would put the backup over
// what was just written. Such a reader passes 0 and reads again later.
int DemoNetReadFile(const char* path, std::vector<uint8_t>& out, int restore = 1);
// Writes the bytes "w+b" (missing folders are created) and commits checksum
// and backup. 1, or 0 when the file cannot be written.
int DemoNetWriteFile(const char* path, const std::vector<uint8_t>& bytes);

// Copies a stored file to a requester's destination: 0; -17 when the source
// does not exist; -1 when the copy fails (or either path is empty).
int DemoNetCopyOut(const char* src, const char* dst);

// printf into a 512-byte path buffer; 0, or -1 (buffer emptied) when it does not fit.
int DemoNetFormatPath(char* out512, const char* format, ...);
// The 32 upper-case hex digits of an id.
void DemoNetUuidStr(const _taguuid_t* id, char out33[33]);

// Byte reader with bounds: every Get fails once the data runs out.
class CDemoNetReader {
public:
    CDemoNetReader(const uint8_t* data, size_t size)
        : m_pData(data)
        , m_nSize(size)
    {
    }
    bool Get(void* out, size_t bytes);
    bool GetI32(int32_t* out) { return Get(out, sizeof(*out)); }
    // A count that must be 0..max and whose records (each recordSize bytes) fit the rest.
    bool GetCount(int32_t* out, size_t recordSize);
    size_t Left() const { return m_nSize - m_nPos; }

private:
    const uint8_t* m_pData;
    size_t m_nSize;
    size_t m_nPos = 0;
};

inline void DemoNetPut(std::vector<uint8_t>& out, const void* data, size_t bytes)
{
    const uint8_t* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + bytes);
}
inline void DemoNetPutI32(std::vector<uint8_t>& out, int32_t v) { DemoNetPut(out, &v, sizeof(v)); }
