#pragma once
// Body of a data pack record (every number little-endian):
//   u32 flags (bit 0: chunks compressed), u32 n, n u32 stored sizes, n u32 raw sizes,
//   u32 offset of the first chunk from the start of the body (12 + 8n), the chunks.
// A blob of at most 128 KB is one uncompressed chunk; a larger one is cut into 128 KB
// chunks (the last holds the rest), each compressed with LZO1X-1 on its own.

#include <cstdint>
#include <vector>

#include "core/foundation/CDataPackInfo.h"

namespace Obd2Core {

class CDataPackInfoBDBaseInfo {
public:
    CDataPackInfoBDBaseInfo() = default;
    CDataPackInfoBDBaseInfo(const CDataPackInfoBDBaseInfo&) = delete;
    CDataPackInfoBDBaseInfo& operator=(const CDataPackInfoBDBaseInfo&) = delete;
    ~CDataPackInfoBDBaseInfo() { Clear(); }

    void Clear();
    int Size();
    int Write(const char* base, uint8_t* buf);
    // Checks every size and offset against len and unpacks the chunks with the bounded
    // decompressor; -1 for a damaged body. Returns the bytes consumed.
    int Read(const char* base, const uint8_t* buf, int len);
    int ToItem(const char* base, CDataPackInfo& item);
    // Chunks and compresses the item's blob; -1 when that fails.
    int FromItem(const char* base, const CDataPackInfo& item);

    uint32_t GetFlags() const { return m_uiFlags; }
    int GetChunkCount() const { return static_cast<int>(m_vecRawSizes.size()); }
    uint32_t GetRawSize(int i) const { return m_vecRawSizes[i]; }
    uint32_t GetStoredSize(int i) const { return m_vecStoredSizes[i]; }

private:
    uint32_t m_uiFlags = 0;
    std::vector<uint32_t> m_vecStoredSizes;
    std::vector<uint32_t> m_vecRawSizes;
    std::vector<uint8_t> m_vecChunks;   // stored chunks one after another
    uint8_t* m_pBlob = nullptr;         // unpacked blob after Read, handed over by ToItem
    int m_nBlobSize = 0;
};

} // namespace Obd2Core
