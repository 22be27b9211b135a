#pragma once
// One picture of a skin's picture table: its size, uuid, the file it lives in
// and the offset of its record in the table (its reference). While a record is
// built the picture's bytes are held, so that the length written and the bytes
// written come from one read of the file.

#include <cstdint>
#include <cstring>
#include <vector>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CSkinPic {
public:
    CSkinPic()
    {
        std::memset(&m_uuid, 0, sizeof(m_uuid));
        std::memset(m_szPath, 0, sizeof(m_szPath));
    }

    uint32_t m_nSize = 0;
    _taguuid_t m_uuid;
    char m_szPath[512];
    int32_t m_nOffset = 0;
    // 0 when the file could not be read (building) or written (loading): the
    // picture then stands for no picture.
    int m_iValid = 1;
    std::vector<uint8_t> m_bytes;
};

} // namespace Obd2Core
