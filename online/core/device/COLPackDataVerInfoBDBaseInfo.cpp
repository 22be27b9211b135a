/*
 * Takes the pack version from the first four bytes of the base info, in memory or in a file, and
 * hands it to the record in ToItem, which therefore needs a successful Read first.
 */
#include "online/core/device/COLPackDataVerInfoBDBaseInfo.h"

#include "online/core/device/COLPackDataVerInfo.h"
#include "systemlib/system/systemapi.h"

namespace {
constexpr int32_t kLittleEndian = 0;
}

int COLPackDataVerInfoBDBaseInfo::Read(const char* base, const uint8_t* buf, int len)
{
    (void)base;
    Clear();
    if (buf == nullptr || len < 4) {
        return -1;
    }
    m_uiVersion = SysBufReadU32(buf, kLittleEndian);
    // Reports the bytes used, not len: a len of 1,000 still gives 4.
    return 4;
}

int COLPackDataVerInfoBDBaseInfo::Read(const char* base, FILE* file, int len)
{
    (void)base;
    Clear();
    uint8_t word[4];
    if (file == nullptr || len < 4 || SysFRead(word, 4, file) != 4) {
        return -1;
    }
    m_uiVersion = SysBufReadU32(word, kLittleEndian);
    return 4;
}

int COLPackDataVerInfoBDBaseInfo::ToItem(const char* base, COLPackDataVerInfo& item)
{
    (void)base;
    item.SetVersion(m_uiVersion);
    return 0;
}
