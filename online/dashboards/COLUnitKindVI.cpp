/*
 * Gives the shared unit-family code its meter-board operations by forwarding to the VI controller,
 * the VI storage and the VI path helpers. Nothing is remembered between calls; what a search found
 * lives in the storage object, where StoreSearch puts it and the two Stored functions fetch it.
 * FillFound does the only real conversion, from the cloud record to the VI index record.
 */
#include "online/dashboards/COLUnitKindVI.h"

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/OLTextTools.h"
#include "online/core/OLWorkPaths.h"

Obd2Core::IUnitCtrlBase* COLUnitKindVI::UnitCtrl(Obd2Core::ICtrl* core)
{
    Obd2Core::IVIUnitCtrl* ctrl = nullptr;
    // The order matters: && stops before calling through a null core, and a nonzero code gives
    // null whatever ctrl holds.
    return core != nullptr && core->GetVIUnitCtrl(&ctrl) == 0 ? ctrl : nullptr;
}

COLUnitKindVI::TStorage* COLUnitKindVI::Storage(IOLCBSMgrSink* storage)
{
    return storage != nullptr ? storage->GetStoCtrlVI() : nullptr;
}

int COLUnitKindVI::StagingUnitFile(const _taguuid_t* id, char* out512) { return OLNetGetVIUnitDownloadFile(id, out512); }
int COLUnitKindVI::StagingPicFile(const _taguuid_t* id, char* out512) { return OLNetGetVIUnitPicDownloadFile(id, out512); }
int COLUnitKindVI::SyncFolder(char* out512) { return OLNetGetVISyncPath(out512); }

void COLUnitKindVI::StoreSearch(TStorage* storage, int sortKind, int searchTime, int count, const TCloudIdx* units,
                                const char* const* picPaths, const char* const* unitPaths)
{
    storage->SetSearchUnitRet(sortKind, searchTime, count, units, picPaths, unitPaths);
}

const COLUnitKindVI::TCloudIdx* COLUnitKindVI::StoredAt(TStorage* storage, int index)
{
    const tagStoSearchUnitItem_t* item = storage->GetSearchUnitAt(index);
    // Without the null test, a missing item would give an address computed from null, which a
    // caller could not recognise as "none".
    return item != nullptr ? &item->unit : nullptr;
}

const char* COLUnitKindVI::StoredPicAt(TStorage* storage, int index) { return storage->GetSearchUnitPicAt(index); }

void COLUnitKindVI::FillFound(const TCloudIdx& unit, const char* picPath, uint32_t attr, TFoundInfo* out)
{
    SysMemSet(out, 0, sizeof(*out));
    out->id = unit.unitId;
    OLWcsCopyBounded(out->title, 32, unit.title, 32);
    OLWcsCopyBounded(out->desc, 512, unit.desc, 512);
    // Conversion to uint32_t is modulo 2^32, so a value of -1 would arrive as 4294967295.
    out->vehicleType = static_cast<uint32_t>(unit.vehicleModel);
    if (picPath != nullptr) {
        SysStrCpy(out->samplePicPath, sizeof(out->samplePicPath), picPath);
    }
    out->version = static_cast<uint32_t>(unit.version);
    out->parentId = unit.parentId;
    out->parentVersion = static_cast<uint32_t>(unit.parentVersion);
    out->attr = static_cast<int32_t>(attr);
}
