/*
 * Ties the shared unit-family code to the diagnosis side: which core controller, storage and
 * staging paths diagnosis units use. The functions are static and keep no state, so the caller
 * passes in the core, the storage and the output on each call. Search results go in through
 * StoreSearch and are read back by index through StoredAt and StoredPicAt. FillFound turns one
 * cloud record into a TFoundInfo.
 */
#include "online/dashboards/COLUnitKindDiag.h"

#include "core/dashboard/ICtrl.h"
#include "core/diagnosis/IDiagnoseUnitCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/OLTextTools.h"
#include "online/core/OLWorkPaths.h"

Obd2Core::IUnitCtrlBase* COLUnitKindDiag::UnitCtrl(Obd2Core::ICtrl* core)
{
    // Starts as null so that a call that reports 0 without setting it still yields a defined
    // result.
    Obd2Core::IDiagnoseUnitCtrl* ctrl = nullptr;
    return core != nullptr && core->GetDiagnoseUnitCtrl(&ctrl) == 0 ? ctrl : nullptr;
}

COLUnitKindDiag::TStorage* COLUnitKindDiag::Storage(IOLCBSMgrSink* storage)
{
    return storage != nullptr ? storage->GetStoCtrlDiag() : nullptr;
}

int COLUnitKindDiag::StagingUnitFile(const _taguuid_t* id, char* out512) { return OLNetGetDiagUnitDownloadFile(id, out512); }
int COLUnitKindDiag::StagingPicFile(const _taguuid_t* id, char* out512) { return OLNetGetDiagUnitPicDownloadFile(id, out512); }
int COLUnitKindDiag::SyncFolder(char* out512) { return OLNetGetDiagSyncPath(out512); }

void COLUnitKindDiag::StoreSearch(TStorage* storage, int sortKind, int searchTime, int count, const TCloudIdx* units,
                                  const char* const* picPaths, const char* const* unitPaths)
{
    storage->SetSearchUnitRet(sortKind, searchTime, count, units, picPaths, unitPaths);
}

const COLUnitKindDiag::TCloudIdx* COLUnitKindDiag::StoredAt(TStorage* storage, int index)
{
    const tagStoSearchUnitItem_t* item = storage->GetSearchUnitAt(index);
    // The address lies inside the stored item and is no copy, so it lasts only as long as that
    // item does.
    return item != nullptr ? &item->unit : nullptr;
}

const char* COLUnitKindDiag::StoredPicAt(TStorage* storage, int index) { return storage->GetSearchUnitPicAt(index); }

void COLUnitKindDiag::FillFound(const TCloudIdx& unit, const char* picPath, uint32_t attr, TFoundInfo* out)
{
    // Clearing first leaves samplePicFilePath empty when picPath is null.
    SysMemSet(out, 0, sizeof(*out));
    out->uuid = unit.unitId;
    OLWcsCopyBounded(out->title, 32, unit.title, 32);
    OLWcsCopyBounded(out->desc, 512, unit.desc, 512);
    out->vehicleType = unit.vehicleModel;
    if (picPath != nullptr) {
        SysStrCpy(out->samplePicFilePath, sizeof(out->samplePicFilePath), picPath);
    }
    out->version = unit.version;
    out->parentUuid = unit.parentId;
    out->parentVersion = unit.parentVersion;
    out->attr = static_cast<int32_t>(attr);
}
