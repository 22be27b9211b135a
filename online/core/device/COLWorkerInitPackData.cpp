#include "online/core/device/COLWorkerInitPackData.h"

#include <cstring>

#include "online/core/OLWorkPaths.h"
#include "online/core/device/COLPackDataVerInfo.h"
#include "online/core/device/COLVTCtrlInfo.h"
#include "systemlib/system/systemapi.h"

COLWorkerInitPackData::COLWorkerInitPackData(const char* srcPackPath, int languageKind)
    : m_iDone(0), m_iLanguageKind(languageKind), m_pVTInfoMgr(nullptr), m_pLoading(nullptr)
{
    std::memset(m_szSrcPackPath, 0, sizeof(m_szSrcPackPath));
    SysStrCpy(m_szSrcPackPath, sizeof(m_szSrcPackPath), srcPackPath);
}

COLWorkerInitPackData::~COLWorkerInitPackData()
{
    delete m_pVTInfoMgr;
    delete m_pLoading;
}

int COLWorkerInitPackData::Run()
{
    if (m_iDone != 0) {
        return 10;
    }
    // Stale downloads of an earlier run go first, whatever happens to the pack.
    // Only a folder the builder could make whole is emptied: a failed builder
    // leaves its buffer empty, never the work folder or a shorter path.
    char netPath[SYS_MAX_PATH];
    if (OLNetGetRootPath(netPath) == 0) {
        SysDeleteDirTree(netPath);
    }
    if (m_szSrcPackPath[0] == 0) {
        return -4;
    }
    COLPackDataVerInfo shipped;
    const int read = shipped.ReadFile(m_szSrcPackPath, 0);
    if (read != 0) {
        return read;
    }
    const int result = Install(shipped.GetVersion());
    // Only the interface language's part is kept.
    if (m_pLoading != nullptr) {
        delete m_pVTInfoMgr;
        m_pVTInfoMgr = m_pLoading->TakeLanguage(m_iLanguageKind);
        delete m_pLoading;
        m_pLoading = nullptr;
    }
    m_iDone = 1;
    return result;
}

int COLWorkerInitPackData::Install(uint32_t shippedVersion)
{
    char packPath[SYS_MAX_PATH];
    char dataFile[SYS_MAX_PATH];
    char picFolder[SYS_MAX_PATH];
    if (OLGetPackPath(packPath) != 0 || OLGetPackDataFile(dataFile) != 0 || OLGetVehicleTypePath(picFolder) != 0) {
        return -1;
    }
    COLPackDataVerInfo installed;
    if (installed.ReadFile(dataFile, 1) == 0 && installed.GetVersion() == shippedVersion) {
        // Same pack: only files that went missing are written again. A fault
        // here leaves the record of the files read so far.
        m_packInfo.ReadFile(packPath, dataFile);
        return LoadCatalogue(picFolder);
    }
    // Any other version (also an older one) or no usable installed copy.
    SysDeleteDirTree(packPath);
    m_packInfo.Clear();
    int ret = m_packInfo.ReadFile(packPath, m_szSrcPackPath);
    if (ret != 0) {
        return ret;
    }
    ret = LoadCatalogue(picFolder);
    if (ret != 0) {
        return ret;
    }
    // The installed copy is written last: until it exists, every start
    // reinstalls.
    if (SysCopyFile(m_szSrcPackPath, dataFile) != 0 || SysSafeFileCommit(dataFile) != 1) {
        SysSafeFileDelete(dataFile);
        return -1;
    }
    return 0;
}

int COLWorkerInitPackData::LoadCatalogue(const char* picFolder)
{
    const char* file = m_packInfo.GetVehicleTypeFile();
    if (file[0] == 0) {
        return -9;
    }
    COLVTCtrlInfo* catalogue = new COLVTCtrlInfo();
    const int ret = catalogue->ReadFile(picFolder, file);
    if (ret != 0) {
        delete catalogue;
        return ret;
    }
    delete m_pLoading;
    m_pLoading = catalogue;
    return 0;
}

int COLWorkerInitPackData::GetPackAt(int list, int index, Obd2Core::tagDataPack_t* pack) const
{
    if (pack == nullptr) {
        return -4;
    }
    const char* path = m_packInfo.GetListFileAt(list, index);
    if (path == nullptr) {
        return -4;
    }
    std::memset(pack, 0, sizeof(*pack));
    pack->isFile = 1;
    SysStrCpy(pack->path, sizeof(pack->path), path);
    return 0;
}

int COLWorkerInitPackData::GetSkinPackCnt() const { return m_packInfo.GetListCount(COLPackDataInfo::LIST_SKIN); }
int COLWorkerInitPackData::GetVIUnitPackCnt() const { return m_packInfo.GetListCount(COLPackDataInfo::LIST_VIUNIT); }
int COLWorkerInitPackData::GetDiagUnitPackCnt() const { return m_packInfo.GetListCount(COLPackDataInfo::LIST_DIAG); }
int COLWorkerInitPackData::GetWarnUnitPackCnt() const { return m_packInfo.GetListCount(COLPackDataInfo::LIST_WARN); }

int COLWorkerInitPackData::GetSkinPackAt(int index, Obd2Core::tagDataPack_t* pack) const
{
    return GetPackAt(COLPackDataInfo::LIST_SKIN, index, pack);
}

int COLWorkerInitPackData::GetVIUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) const
{
    return GetPackAt(COLPackDataInfo::LIST_VIUNIT, index, pack);
}

int COLWorkerInitPackData::GetDiagUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) const
{
    return GetPackAt(COLPackDataInfo::LIST_DIAG, index, pack);
}

int COLWorkerInitPackData::GetWarnUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) const
{
    return GetPackAt(COLPackDataInfo::LIST_WARN, index, pack);
}
