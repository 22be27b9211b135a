/*
 * Keeps the paths of an installed pack in fixed 512-byte buffers and fills them from a pack file.
 * ReadFile starts the record tool, which is given COLPackDataInfoBDBaseInfo to parse and extract
 * the pack; that class hands the resulting paths back through the setters here. Each setter goes
 * through SetPath, which keeps the stored strings terminated.
 */
#include "online/core/device/COLPackDataInfo.h"

#include <cstring>

#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "online/core/device/COLPackDataInfoBDBaseInfo.h"

namespace {
// The pack is little-endian on every host; the installed copy is checked by
// its own version read, so the pack itself is read plain.
using CPackHead = Obd2Core::TBDSComHead<COLPackDataInfo, 1, 1, 1>;
using CPackTool = Obd2Core::TBDSComDataTool<CPackHead, COLPackDataInfoBDBaseInfo, COLPackDataInfo, 0>;
}

COLPackDataInfo::COLPackDataInfo()
{
    m_uiVersion = 0;
    m_nUnwritten = 0;
    std::memset(m_szConfigFile, 0, sizeof(m_szConfigFile));
    std::memset(m_szDefUserFile, 0, sizeof(m_szDefUserFile));
    std::memset(m_szVehicleTypeFile, 0, sizeof(m_szVehicleTypeFile));
}

void COLPackDataInfo::Clear()
{
    m_uiVersion = 0;
    m_nUnwritten = 0;
    std::memset(m_szConfigFile, 0, sizeof(m_szConfigFile));
    std::memset(m_szDefUserFile, 0, sizeof(m_szDefUserFile));
    std::memset(m_szVehicleTypeFile, 0, sizeof(m_szVehicleTypeFile));
    for (auto& list : m_lists) {
        list.Clear();
    }
}

// dst must have room for 512 bytes, and path must not point into it, because dst is zeroed before
// the copy.
int COLPackDataInfo::SetPath(char* dst, const char* path)
{
    // The terminator has to lie within the first 512 bytes: 511 characters fit, 512 are refused,
    // and dst is still unchanged then.
    if (path == nullptr || std::memchr(path, 0, 512) == nullptr) {
        return -4;
    }
    std::memset(dst, 0, 512);
    std::strcpy(dst, path);
    return 0;
}

int COLPackDataInfo::SetConfigFile(const char* path) { return SetPath(m_szConfigFile, path); }
int COLPackDataInfo::SetDefUserFile(const char* path) { return SetPath(m_szDefUserFile, path); }
int COLPackDataInfo::SetVehicleTypeFile(const char* path) { return SetPath(m_szVehicleTypeFile, path); }

int COLPackDataInfo::AddListFile(int list, const char* path)
{
    if (list < 0 || list >= LIST_COUNT) {
        return -4;
    }
    tagOLFilePath_t entry;
    if (SetPath(entry.path, path) != 0) {
        return -4;
    }
    // Inserting at the current count appends, which keeps the entries in the order of the pack.
    return m_lists[list].InsertItem(m_lists[list].GetCount(), entry);
}

int COLPackDataInfo::GetListCount(int list) const
{
    return (list < 0 || list >= LIST_COUNT) ? 0 : m_lists[list].GetCount();
}

const char* COLPackDataInfo::GetListFileAt(int list, int index) const
{
    if (list < 0 || list >= LIST_COUNT) {
        return nullptr;
    }
    const tagOLFilePath_t* entry = m_lists[list].GetItemPtrByIdx(index);
    return entry != nullptr ? entry->path : nullptr;
}

int COLPackDataInfo::ReadFile(const char* base, const char* path)
{
    if (base == nullptr || base[0] == 0 || path == nullptr || path[0] == 0) {
        return -4;
    }
    // Read into a local record, so a failed read leaves this one as it was.
    COLPackDataInfo read;
    // Unbuffered: the entries stream from the file into their targets.
    const int ret = CPackTool::Read(base, path, read, 0);
    // The tool's -1 becomes -20 here, because -1 is this method's own answer for entries that
    // could not be written. A truncated pack gives -20; a sound one with two unwritten entries
    // gives -1 and a filled record.
    if (ret == -1) {
        return -20;
    }
    if (ret != 0) {
        return ret;
    }
    *this = read;
    return m_nUnwritten > 0 ? -1 : 0;
}
