#pragma once
// The item of a data pack record: the blob. For packing it points at the caller's
// bytes; after unpacking it owns the new blob until Detach hands it over.

#include <cstdint>

namespace Obd2Core {

class CDataPackInfo {
public:
    CDataPackInfo() = default;
    CDataPackInfo(const uint8_t* data, int size) : m_pData(data), m_nSize(size) {}
    CDataPackInfo(const CDataPackInfo&) = delete;
    CDataPackInfo& operator=(const CDataPackInfo&) = delete;
    ~CDataPackInfo() { delete[] m_pOwned; }

    const uint8_t* GetData() const { return m_pData; }
    int GetSize() const { return m_nSize; }

    // Takes a blob allocated with new[].
    void Adopt(uint8_t* blob, int size)
    {
        delete[] m_pOwned;
        m_pOwned = blob;
        m_pData = blob;
        m_nSize = size;
    }

    // Hands the owned blob to the caller (delete[]); null when the item owns none.
    uint8_t* Detach()
    {
        uint8_t* blob = m_pOwned;
        m_pOwned = nullptr;
        m_pData = nullptr;
        m_nSize = 0;
        return blob;
    }

private:
    const uint8_t* m_pData = nullptr;
    int m_nSize = 0;
    uint8_t* m_pOwned = nullptr;
};

} // namespace Obd2Core
