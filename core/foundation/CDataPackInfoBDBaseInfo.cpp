/*
 * Turns a blob into the body of a data pack record and back. To pack, FromItem cuts the blob into
 * m_vecChunks and the two size lists, then Size tells the room needed and Write lays the body out.
 * To unpack, Read checks the body and builds m_pBlob, and ToItem passes that blob on. Read leaves
 * m_vecChunks empty, so Size and Write belong after FromItem, not after Read. FromItem and Read
 * both start with Clear, so an object holds one record at a time.
 */
#include "core/foundation/CDataPackInfoBDBaseInfo.h"

#include <climits>
#include <cstring>
#include <memory>
#include <new>

#include "core/foundation/DataPack.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {
constexpr int32_t LE = 0;  // byte-order flag of the typed readers: little-endian
constexpr uint32_t FLAG_COMPRESSED = 1;
} // namespace

void CDataPackInfoBDBaseInfo::Clear()
{
    m_uiFlags = 0;
    m_vecStoredSizes.clear();
    m_vecRawSizes.clear();
    m_vecChunks.clear();
    delete[] m_pBlob;
    m_pBlob = nullptr;
    m_nBlobSize = 0;
}

int CDataPackInfoBDBaseInfo::Size()
{
    // A 100-byte blob is one chunk and gives 12 + 8 + 100 = 120.
    return 12 + 8 * static_cast<int>(m_vecRawSizes.size()) + static_cast<int>(m_vecChunks.size());
}

// buf must have room for Size() bytes; the return value is the number written, which equals
// Size().
int CDataPackInfoBDBaseInfo::Write(const char* /*base*/, uint8_t* buf)
{
    const uint32_t n = static_cast<uint32_t>(m_vecRawSizes.size());
    uint8_t* p = buf;
    SysBufWriteU32(LE, m_uiFlags, p);
    SysBufWriteU32(LE, n, p + 4);
    p += 8;
    for (uint32_t i = 0; i < n; ++i, p += 4) {
        SysBufWriteU32(LE, m_vecStoredSizes[i], p);
    }
    for (uint32_t i = 0; i < n; ++i, p += 4) {
        SysBufWriteU32(LE, m_vecRawSizes[i], p);
    }
    // The offset counts its own four bytes: with n = 2 it is 8 + 16 + 4 = 28.
    SysBufWriteU32(LE, 12 + 8 * n, p);
    p += 4;
    if (!m_vecChunks.empty()) {
        std::memcpy(p, m_vecChunks.data(), m_vecChunks.size());
        p += m_vecChunks.size();
    }
    return static_cast<int>(p - buf);
}

int CDataPackInfoBDBaseInfo::Read(const char* /*base*/, const uint8_t* buf, int len)
{
    Clear();
    if (buf == nullptr || len < 12) {
        return -1;
    }
    const uint32_t flags = SysBufReadU32(buf, LE);
    const uint64_t n = SysBufReadU32(buf + 4, LE);
    // n is held in 64 bits, so a huge count cannot wrap 8 * n and slip past the length check.
    const uint64_t tableEnd = 12 + 8 * n;  // flags, n, both size arrays, chunk offset
    if (tableEnd > static_cast<uint64_t>(len)) {
        return -1;
    }
    const uint8_t* stored = buf + 8;
    const uint8_t* raw = stored + 4 * n;
    const uint64_t chunkOffset = SysBufReadU32(raw + 4 * n, LE);
    // A gap between the tables and the chunks is accepted; an offset equal to len fits only chunks
    // that store no bytes.
    if (chunkOffset < tableEnd || chunkOffset > static_cast<uint64_t>(len)) {
        return -1;
    }
    uint64_t storedTotal = 0;
    uint64_t rawTotal = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const uint32_t s = SysBufReadU32(stored + 4 * i, LE);
        const uint32_t r = SysBufReadU32(raw + 4 * i, LE);
        if ((flags & FLAG_COMPRESSED) != 0) {
            // LZO1X cannot pack more than about 255 bytes into one, so a chunk
            // announcing far more than that of its stored bytes is damaged; this
            // also keeps the blob allocated below proportional to the input.
            if (r > static_cast<uint32_t>(DATA_PACK_CHUNK_SIZE) || r > 256ull * s + 256) {
                return -1;
            }
        } else if (s != r) {
            // A chunk stored as it is has the same size in both lists.
            return -1;
        }
        storedTotal += s;
        rawTotal += r;
    }
    // The subtraction cannot go below zero, as chunkOffset was checked against len; rawTotal must
    // fit the int m_nBlobSize.
    if (storedTotal > static_cast<uint64_t>(len) - chunkOffset || rawTotal > static_cast<uint64_t>(INT_MAX)) {
        return -1;
    }

    // At least one byte is allocated, so an empty blob still has a non-null pointer; ToItem takes
    // null to mean that nothing was read.
    uint8_t* blob = new (std::nothrow) uint8_t[rawTotal > 0 ? rawTotal : 1];
    if (blob == nullptr) {
        return -1;
    }
    const uint8_t* in = buf + chunkOffset;
    uint64_t outPos = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const uint32_t s = SysBufReadU32(stored + 4 * i, LE);
        const uint32_t r = SysBufReadU32(raw + 4 * i, LE);
        if ((flags & FLAG_COMPRESSED) != 0) {
            uint32_t outLen = r;
            // The unpacked length must match exactly, because the next chunk is placed r bytes
            // further on.
            if (SysDecompress(in, s, blob + outPos, &outLen) != 0 || outLen != r) {
                delete[] blob;
                return -1;
            }
        } else if (r > 0) {
            std::memcpy(blob + outPos, in, r);
        }
        in += s;
        outPos += r;
    }

    // Members are set only once every chunk is unpacked, so a failed Read leaves the object
    // cleared.
    m_uiFlags = flags;
    m_vecStoredSizes.reserve(n);
    m_vecRawSizes.reserve(n);
    for (uint64_t i = 0; i < n; ++i) {
        m_vecStoredSizes.push_back(SysBufReadU32(stored + 4 * i, LE));
        m_vecRawSizes.push_back(SysBufReadU32(raw + 4 * i, LE));
    }
    m_pBlob = blob;
    m_nBlobSize = static_cast<int>(rawTotal);
    // Bytes behind the last chunk are not counted, so the result can be less than len.
    return static_cast<int>(chunkOffset + storedTotal);
}

int CDataPackInfoBDBaseInfo::ToItem(const char* /*base*/, CDataPackInfo& item)
{
    if (m_pBlob == nullptr) {
        // Nothing was read: an empty blob.
        m_pBlob = new (std::nothrow) uint8_t[1];
        if (m_pBlob == nullptr) {
            return -1;
        }
        m_nBlobSize = 0;
    }
    // The item now owns the blob; forgetting the pointer here keeps Clear from freeing it a second
    // time.
    item.Adopt(m_pBlob, m_nBlobSize);
    m_pBlob = nullptr;
    m_nBlobSize = 0;
    return 0;
}

int CDataPackInfoBDBaseInfo::FromItem(const char* /*base*/, const CDataPackInfo& item)
{
    Clear();
    const uint8_t* data = item.GetData();
    const int size = item.GetSize();
    if (size < 0 || (size > 0 && data == nullptr)) {
        return -1;
    }
    // An empty blob also takes this path and becomes one chunk of size 0.
    if (size <= DATA_PACK_CHUNK_SIZE) {
        m_uiFlags = 0;
        m_vecStoredSizes.push_back(static_cast<uint32_t>(size));
        m_vecRawSizes.push_back(static_cast<uint32_t>(size));
        m_vecChunks.assign(data, data + size);
        return 0;
    }

    m_uiFlags = FLAG_COMPRESSED;
    // Rounds up: 300000 bytes give 3 chunks, two of 131072 and a last one of 37856.
    const int n = (size + DATA_PACK_CHUNK_SIZE - 1) / DATA_PACK_CHUNK_SIZE;
    // One block with room for every chunk's worst case; each chunk is compressed
    // straight behind the previous one.
    std::unique_ptr<uint8_t[]> out(new (std::nothrow) uint8_t[static_cast<size_t>(n) *
                                                              SysCompressBound(DATA_PACK_CHUNK_SIZE)]);
    if (out == nullptr) {
        return -1;
    }
    size_t used = 0;
    for (int i = 0; i < n; ++i) {
        const int offset = i * DATA_PACK_CHUNK_SIZE;
        const uint32_t r = static_cast<uint32_t>(
            size - offset < DATA_PACK_CHUNK_SIZE ? size - offset : DATA_PACK_CHUNK_SIZE);
        uint32_t outLen = 0;
        if (SysCompress(data + offset, r, out.get() + used, &outLen) != 0) {
            // Drops the sizes gathered so far, which would otherwise describe chunks that were
            // never stored.
            Clear();
            return -1;
        }
        m_vecStoredSizes.push_back(outLen);
        m_vecRawSizes.push_back(r);
        used += outLen;
    }
    m_vecChunks.assign(out.get(), out.get() + used);
    return 0;
}

} // namespace Obd2Core
