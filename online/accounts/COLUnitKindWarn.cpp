/*
 * Tells the unit family where warning units, their storage, their staging file and their sync
 * folder are found, and turns a cloud record into the info record given to callers. The functions
 * keep no state and work only from their arguments. Picture requests are answered with a failure
 * or null.
 */
#include "online/accounts/COLUnitKindWarn.h"

#include "core/dashboard/ICtrl.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/OLTextTools.h"
#include "online/core/OLWorkPaths.h"

Obd2Core::IUnitCtrlBase* COLUnitKindWarn::UnitCtrl(Obd2Core::ICtrl* core)
{
    Obd2Core::IWarningUnitCtrl* ctrl = nullptr;
    // ctrl is used only when the lookup returned 0; a null core and a failed lookup both give
    // null.
    return core != nullptr && core->GetWarningUnitCtrl(&ctrl) == 0 ? ctrl : nullptr;
}

COLUnitKindWarn::TStorage* COLUnitKindWarn::Storage(IOLCBSMgrSink* storage)
{
    return storage != nullptr ? storage->GetStoCtrlWarn() : nullptr;
}

int COLUnitKindWarn::StagingUnitFile(const _taguuid_t* id, char* out512) { return OLNetGetWarnUnitDownloadFile(id, out512); }

// Warning units have no pictures.
int COLUnitKindWarn::StagingPicFile(const _taguuid_t*, char*) { return -1; }

int COLUnitKindWarn::SyncFolder(char* out512) { return OLNetGetWarnSyncPath(out512); }

void COLUnitKindWarn::StoreSearch(TStorage* storage, int sortKind, int searchTime, int count, const TCloudIdx* units,
                                  const char* const*, const char* const* unitPaths)
{
    // The unnamed picture paths are dropped here; only the unit paths are stored.
    storage->SetSearchUnitRet(sortKind, searchTime, count, units, unitPaths);
}

const COLUnitKindWarn::TCloudIdx* COLUnitKindWarn::StoredAt(TStorage* storage, int index)
{
    const tagStoSearchWarnUnitItem_t* item = storage->GetSearchUnitAt(index);
    // Points into the storage's own item, so it lasts no longer than that item.
    return item != nullptr ? &item->unit : nullptr;
}

const char* COLUnitKindWarn::StoredPicAt(TStorage*, int) { return nullptr; }

void COLUnitKindWarn::FillFound(const TCloudIdx& unit, const char*, uint32_t attr, TFoundInfo* out)
{
    // Clears the whole record first, so a field not set below reads 0 instead of the caller's old
    // content.
    SysMemSet(out, 0, sizeof(*out));
    out->uuid = unit.unitId;
    OLWcsCopyBounded(out->title, 32, unit.title, 32);
    OLWcsCopyBounded(out->desc, 512, unit.desc, 512);
    out->vehicleType = static_cast<uint32_t>(unit.vehicleModel);
    out->version = static_cast<uint32_t>(unit.version);
    out->parentUuid = unit.parentId;
    out->parentVersion = static_cast<uint32_t>(unit.parentVersion);
    out->attr = static_cast<int32_t>(attr);
}
