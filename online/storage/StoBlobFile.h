#pragma once
// The account's own files (user data, notification index and sections, group
// and bulletins) through the safe record store: a 16-byte little-endian head
// and one base-information block, which each owner encodes and decodes itself
// with bounds of its own. Written in one buffer, then the ".crc" and ".sto"
// companions; read after the checksum check with restore from the backup.
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"

class CStoBlobBaseInfo {
public:
    int FromItem(const char*, const std::vector<uint8_t>& item)
    {
        m_pSource = &item;
        return 0;
    }
    int Size() { return m_pSource != nullptr ? static_cast<int>(m_pSource->size()) : 0; }
    int Write(const char*, uint8_t* buf)
    {
        int n = Size();
        if (n > 0) {
            std::memcpy(buf, m_pSource->data(), static_cast<size_t>(n));
        }
        return n;
    }
    int Read(const char*, const uint8_t* buf, int len)
    {
        m_read.assign(buf, buf + len);
        return len;
    }
    int ToItem(const char*, std::vector<uint8_t>& item)
    {
        item.swap(m_read);
        return 0;
    }

private:
    const std::vector<uint8_t>* m_pSource = nullptr;
    std::vector<uint8_t> m_read;
};

using StoBlobHead = Obd2Core::TBDSComHead<std::vector<uint8_t>, 1, 1, 1>;
using StoBlobTool = Obd2Core::TBDSComDataTool<StoBlobHead, CStoBlobBaseInfo, std::vector<uint8_t>, 1>;

// 0 written and committed; -4 no path; -1 the file could not be written.
inline int StoWriteBlobFile(const char* path, const std::vector<uint8_t>& block)
{
    if (path == nullptr || path[0] == 0) {
        return -4;
    }
    return StoBlobTool::Write(nullptr, path, block, 1);
}

// The base-information block of a file. 0; -4 no path; -1 no valid file or
// backup, or a head that promises more than the file holds; -9 not openable;
// -20 a version of 2 or more.
inline int StoReadBlobFile(const char* path, std::vector<uint8_t>& block)
{
    block.clear();
    if (path == nullptr || path[0] == 0) {
        return -4;
    }
    int r = StoBlobTool::Read(nullptr, path, block, 1);
    if (r != 0) {
        block.clear();
    }
    return r;
}

// As StoReadBlobFile, with the owner's own decode as part of the read: a
// copy whose block accept() refuses counts as damaged, so the ".sto" backup
// is tried for it too. -9 only when neither the file nor its backup exists.
template <class Accept>
inline int StoReadBlobFileChecked(const char* path, std::vector<uint8_t>& block, Accept accept)
{
    block.clear();
    if (path == nullptr || path[0] == 0) {
        return -4;
    }
    using PlainTool = Obd2Core::TBDSComDataTool<StoBlobHead, CStoBlobBaseInfo, std::vector<uint8_t>, 0>;
    struct Ctx {
        std::vector<uint8_t>* block;
        Accept* accept;
        static int32_t Parse(FILE* file, void* p)
        {
            Ctx* c = static_cast<Ctx*>(p);
            std::vector<uint8_t> got;
            const int r = PlainTool::Read(nullptr, file, got, 1);
            if (r != 0) {
                return r;
            }
            if (!(*c->accept)(got)) {
                return -20;
            }
            c->block->swap(got);
            return 0;
        }
    };
    Ctx ctx{&block, &accept};
    const int r = static_cast<int>(SysSafeFileRead(path, &Ctx::Parse, &ctx));
    if (r != 0) {
        block.clear();
    }
    return r;
}

// The same from the bytes of a whole file.
inline int StoParseBlob(const uint8_t* buf, int len, std::vector<uint8_t>& block)
{
    block.clear();
    int r = StoBlobTool::Read(nullptr, buf, len, block);
    if (r != 0) {
        block.clear();
    }
    return r;
}

// Little helpers for the owners' codecs: append raw bytes, read them within bounds.
inline void StoPut(std::vector<uint8_t>& out, const void* p, size_t n)
{
    if (n == 0) {
        return;
    }
    size_t at = out.size();
    out.resize(at + n);
    std::memcpy(out.data() + at, p, n);
}

inline void StoPutU32(std::vector<uint8_t>& out, uint32_t v)
{
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
                    static_cast<uint8_t>(v >> 24)};
    StoPut(out, b, 4);
}

inline void StoPutZero(std::vector<uint8_t>& out, size_t n)
{
    out.resize(out.size() + n, 0);
}

// A bounded reader over a block: every read past the end fails and leaves the
// reader failed.
struct StoReader {
    const uint8_t* p;
    size_t len;
    size_t pos = 0;
    bool ok = true;
    StoReader(const uint8_t* b, size_t n) : p(b), len(n) {}
    bool Has(size_t n) const { return ok && n <= len - pos; }
    bool Get(void* out, size_t n)
    {
        if (!Has(n)) {
            ok = false;
            return false;
        }
        std::memcpy(out, p + pos, n);
        pos += n;
        return true;
    }
    uint32_t U32()
    {
        uint8_t b[4] = {};
        if (!Get(b, 4)) {
            return 0;
        }
        return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
               static_cast<uint32_t>(b[3]) << 24;
    }
    bool Skip(size_t n)
    {
        if (!Has(n)) {
            ok = false;
            return false;
        }
        pos += n;
        return true;
    }
    size_t Left() const { return ok ? len - pos : 0; }
};
