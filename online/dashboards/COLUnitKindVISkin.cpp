/*
 * Provides the skin versions of the unit-family operations, built on the skin controller, skin
 * storage and skin download paths. Search results pass through the storage exactly as for the
 * other kinds, and FillFound makes the record for the caller. The differences are that SyncFolder
 * fails with -1 without touching its buffer, and that FillFound ignores the attribute it is given.
 */
#include "online/dashboards/COLUnitKindVISkin.h"

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/OLTextTools.h"
#include "online/core/OLWorkPaths.h"

Obd2Core::IUnitCtrlBase* COLUnitKindVISkin::UnitCtrl(Obd2Core::ICtrl* core)
{
    Obd2Core::IVISkinCtrl* ctrl = nullptr;
    // Any nonzero code is treated like a missing core: the caller sees null and does not learn the
    // code.
    return core != nullptr && core->GetVISkinCtrl(&ctrl) == 0 ? ctrl : nullptr;
}

COLUnitKindVISkin::TStorage* COLUnitKindVISkin::Storage(IOLCBSMgrSink* storage)
{
    return storage != nullptr ? storage->GetStoCtrlVISkin() : nullptr;
}

int COLUnitKindVISkin::StagingUnitFile(const _taguuid_t* id, char* out512) { return OLNetGetVISkinDownloadFile(id, out512); }
int COLUnitKindVISkin::StagingPicFile(const _taguuid_t* id, char* out512) { return OLNetGetVISkinPicDownloadFile(id, out512); }

// Skins are never uploaded.
int COLUnitKindVISkin::SyncFolder(char*) { return -1; }

void COLUnitKindVISkin::StoreSearch(TStorage* storage, int sortKind, int searchTime, int count, const TCloudIdx* units,
                                    const char* const* picPaths, const char* const* unitPaths)
{
    storage->SetSearchUnitRet(sortKind, searchTime, count, units, picPaths, unitPaths);
}

const COLUnitKindVISkin::TCloudIdx* COLUnitKindVISkin::StoredAt(TStorage* storage, int index)
{
    const tagStoSearchUnitItem_t* item = storage->GetSearchUnitAt(index);
    // Returns a view into the storage, so copy the record if it must survive a change of the
    // stored search.
    return item != nullptr ? &item->unit : nullptr;
}

const char* COLUnitKindVISkin::StoredPicAt(TStorage* storage, int index) { return storage->GetSearchUnitPicAt(index); }

void COLUnitKindVISkin::FillFound(const TCloudIdx& unit, const char* picPath, uint32_t, TFoundInfo* out)
{
    // Fields not assigned below stay zero, among them the picture path when there is no picture.
    SysMemSet(out, 0, sizeof(*out));
    out->uuid = unit.unitId;
    OLWcsCopyBounded(out->title, 32, unit.title, 32);
    OLWcsCopyBounded(out->desc, 512, unit.desc, 512);
    out->vehicleType = static_cast<uint32_t>(unit.vehicleModel);
    if (picPath != nullptr) {
        SysStrCpy(out->samplePicFilePath, sizeof(out->samplePicFilePath), picPath);
    }
    out->version = static_cast<uint32_t>(unit.version);
    out->parentUuid = unit.parentId;
    out->parentVersion = static_cast<uint32_t>(unit.parentVersion);
}
