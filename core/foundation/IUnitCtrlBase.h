#pragma once
// Operations every unit controller shares (skins, meter boards, diagnosis units,
// warning units). Every operation answers -1 before the controller's Init.

#include <cstdint>

#include "core/foundation/DataPack.h"
#include "core/foundation/IUnitBase.h"
#include "core/foundation/UnitMgrSyncInfo.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class IUnitCtrlBase {
public:
    // Number of listed units (a listed unit whose file cannot be read counts, but has
    // no object: getting it answers -17).
    virtual int GetUnitCount(int* count) = 0;
    virtual int GetUnitUuidByIdx(int index, _taguuid_t* uuid) = 0;
    // The unit with a reference added for the caller; -4 out of range.
    virtual int GetUnitByIdx(int index, IUnitBase** unit) = 0;
    virtual int GetUnitByUuid(const _taguuid_t& uuid, IUnitBase** unit) = 0;
    virtual int IsHasUnit(const _taguuid_t& uuid, int* has) = 0;
    virtual int GetUnitVehicleCount(const _taguuid_t& uuid, int* count) = 0;
    // A new temporary unit owned by the caller, not listed.
    virtual int CreateUnit(int kind, IUnitBase** unit) = 0;
    virtual int AddUnit(int index, IUnitBase* unit) = 0;
    virtual int AddCopyUnit(int index, IUnitBase* source, IUnitBase** unit) = 0;
    // The listed copy uuid takes the content of its parent newer.
    virtual int UpdateUnit(const _taguuid_t& uuid, IUnitBase* newer) = 0;
    virtual int RemoveUnit(const _taguuid_t& uuid) = 0;
    virtual int GetVehicleUnitCount(const _taguuid_t& vehicle, int* count) = 0;
    virtual int GetVehicleUnitByIdx(const _taguuid_t& vehicle, int index, _taguuid_t* unit) = 0;
    virtual int IsVehicleHasUnit(const _taguuid_t& vehicle, const _taguuid_t& unit, int* has) = 0;
    virtual int GetVehicleUnitIdx(const _taguuid_t& vehicle, const _taguuid_t& unit, int* index) = 0;
    virtual int AddVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit, int index) = 0;
    virtual int RemoveVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit) = 0;
    virtual int ExchangeVehicleUnit(const _taguuid_t& vehicle, int a, int b) = 0;
    virtual int ReplaceVehicleUnit(const _taguuid_t& vehicle, int from, int to) = 0;
    virtual int ClearVehicleUnits(const _taguuid_t& vehicle) = 0;
    // Import of the cloud's list: -1 and no change for a version older than the
    // stored one; entries that cannot be taken are skipped and give -1 after the rest.
    virtual int SetSyncData(const tagUnitMgrSyncInfo_t* info, int syncVersion) = 0;
    virtual int GetSyncVersion(int* version) = 0;
    virtual int IsModified(int* modified) = 0;
    // Export; 10 when the list is not modified. Free with FreeUnitMgrSyncInfo.
    virtual int GetSyncData(tagUnitMgrSyncInfo_t* info, int* tick) = 0;
    virtual int EndSync(int tick, int error, int syncVersion) = 0;
    // A temporary unit (owned by the caller) from a data pack.
    virtual int CreateUnitFromPack(const tagDataPack_t* pack, IUnitBase** unit) = 0;
    // The unit's sync form into the pack the caller describes.
    virtual int PackUnit(tagDataPack_t* pack, IUnitBase* unit) = 0;

protected:
    ~IUnitCtrlBase() = default;
};

} // namespace Obd2Core
