#include "online/core/device/COLVTCtrlInfo.h"

#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "online/core/device/COLVTCtrlInfoBDBaseInfo.h"

namespace {
// The catalogue is little-endian on every host; its base info is read whole.
using CVTHead = Obd2Core::TBDSComHead<COLVTCtrlInfo, 1, 1, 1>;
using CVTTool = Obd2Core::TBDSComDataTool<CVTHead, COLVTCtrlInfoBDBaseInfo, COLVTCtrlInfo, 0>;

// The tool's -1 (head or base info that does not fit, or a refused base info)
// is the catalogue's inconsistency.
int CatalogueResult(int ret)
{
    return ret == -1 ? -20 : ret;
}
}

int COLVTCtrlInfo::AddLanguage(COLVTInfoMgr* language)
{
    if (language == nullptr) {
        return -4;
    }
    if (m_languages.InsertItem(m_languages.GetCount(), language) != 0) {
        delete language;
        return -1;
    }
    return 0;
}

COLVTInfoMgr* COLVTCtrlInfo::TakeLanguage(int languageKind)
{
    const int index = m_languages.FindIdxByKey(languageKind);
    if (index < 0) {
        return nullptr;
    }
    COLVTInfoMgr* language = m_languages.GetItemPtrByIdx(index);
    m_languages.RemoveItemByIdx(index, 1);
    return language;
}

int COLVTCtrlInfo::ReadFile(const char* base, const char* path)
{
    if (base == nullptr || path == nullptr || path[0] == 0) {
        return -4;
    }
    return CatalogueResult(CVTTool::Read(base, path, *this, 1));
}

int COLVTCtrlInfo::ReadBuffer(const char* base, const uint8_t* buf, int len)
{
    if (base == nullptr || buf == nullptr || len < 0) {
        return -4;
    }
    return CatalogueResult(CVTTool::Read(base, buf, len, *this));
}
