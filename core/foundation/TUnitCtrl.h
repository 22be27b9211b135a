/*
 * Keeps the units of one kind in two parallel forms: records in m_pMgr, which carry order, local
 * uuids and vehicle lists, and loaded objects in m_pUnits, found by uuid. A record may stand
 * without an object when its file cannot be loaded. Init must run before use and Uninit before
 * destruction. Calls that change a vehicle's list alter the records under the unit mutex, leave
 * it, and then tell the listeners under the listener mutex. For the cloud, GetSyncData exports the
 * list and EndSync confirms it by its tick, while SetSyncData replaces the list with a received
 * one.
 */
#pragma once
// The controller of one unit kind. ICtrlIF is the kind's controller interface (derived
// from IUnitCtrlBase), KindInfo the kind description: a class of static operations
//   const char*    GetUnitDirName();        kind folder name, ending in '/'
//   const char*    GetMgrFileName();        "mgr.db"
//   int            GetUnitKindFromFile(const char* ctrlFolder, const _taguuid_t& local,
//                                      const _taguuid_t& uuid);   0 when unreadable
//   int            GetUnitKindFromData(const uint8_t* data, int len);
//   IUnitBase*     NewUnit(int kind, const char* ctrlFolder, CConfigCtrl* config);
//   IUnitProtocol* ToUnitProtocol(IUnitBase* unit);
// The controller owns the kind's units, its list file "mgr.db" and the per-vehicle
// lists, tells the per-vehicle managers of every change of a vehicle's list and
// exchanges the whole list with the cloud.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "core/foundation/BDSComHeadIO.h"
#include "core/foundation/CToolBox.h"
#include "core/foundation/CUnitMgrDataAccess.h"
#include "core/foundation/ContainerCompare.h"
#include "core/foundation/DataPack.h"
#include "core/foundation/ICtrlProtocol.h"
#include "core/foundation/IUnitBase.h"
#include "core/foundation/IUnitCtrlBase.h"
#include "core/foundation/IUnitListen.h"
#include "core/foundation/IUnitProtocol.h"
#include "core/foundation/IVehicleUnitsListen.h"
#include "core/foundation/TEntityContainer.h"
#include "core/foundation/TStructContainer.h"
#include "core/foundation/UnitMgrSyncInfo.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CConfigCtrl;

// An index that names a unit is a position among the records of m_pMgr, not in m_pUnits, where
// objects are appended as they arrive; a step from index to object therefore goes through the
// uuid. The methods answer 0 for success and -1 when the controller is not initialised or an
// output pointer is null; -4 marks a bad argument or range, and -17 an update that does not apply.
template <class ICtrlIF, class KindInfo>
class TUnitCtrl : public ICtrlIF, public ICtrlProtocol, public IUnitListen {
public:
    using ListenerList = TStructContainer<IVehicleUnitsListen*, IVehicleUnitsListen*, CPtrCompare>;
    using UnitList = TEntityContainer<IUnitBase>;

    // Both mutexes exist from construction on, so a method called before Init can lock, find
    // m_iInited at 0 and return its error value. The lists themselves are made in Init.
    TUnitCtrl() : m_hUnitMutex(SysCreateMutex()), m_hListenMutex(SysCreateMutex())
    {
        std::memset(m_szFolder, 0, sizeof(m_szFolder));
    }
    // A copy would share the mutex handles and the raw list pointers, and both objects would then
    // close and delete the same things.
    TUnitCtrl(const TUnitCtrl&) = delete;
    TUnitCtrl& operator=(const TUnitCtrl&) = delete;

    // Destroys only the mutexes: the owner calls Uninit first.
    virtual ~TUnitCtrl()
    {
        SysCloseMutex(m_hListenMutex);
        SysCloseMutex(m_hUnitMutex);
    }

    // ----- IUnitCtrlBase
    int GetUnitCount(int* count) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || count == nullptr) {
            return -1;
        }
        *count = m_pMgr->GetUnitCount();
        return 0;
    }

    // Reads the record, so it also answers for a listed unit that has no object. With 3 units,
    // indexes 0 to 2 are valid, and -1 or 3 gives -4.
    int GetUnitUuidByIdx(int index, _taguuid_t* uuid) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || uuid == nullptr) {
            return -1;
        }
        if (index < 0 || index >= m_pMgr->GetUnitCount()) {
            return -4;
        }
        *uuid = m_pMgr->GetUnitUuidByIdx(index);
        return 0;
    }

    // Goes from position to uuid in the records and from uuid to object in m_pUnits. A valid index
    // can still give a nonzero result: the unit is listed, but its file could not be loaded. On
    // success the caller holds a reference and has to release it, as UpdateUnit does after the
    // same lookup.
    int GetUnitByIdx(int index, IUnitBase** unit) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || unit == nullptr) {
            return -1;
        }
        if (index < 0 || index >= m_pMgr->GetUnitCount()) {
            return -4;
        }
        return m_pUnits->GetItemByKey(m_pMgr->GetUnitUuidByIdx(index), *unit);
    }

    int GetUnitByUuid(const _taguuid_t& uuid, IUnitBase** unit) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || unit == nullptr) {
            return -1;
        }
        return m_pUnits->GetItemByKey(uuid, *unit);
    }

    // Answers through *has and keeps the return value for errors, unlike the overload with one
    // argument, which folds "not initialised" into 0.
    int IsHasUnit(const _taguuid_t& uuid, int* has) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || has == nullptr) {
            return -1;
        }
        *has = IsListed(uuid) ? 1 : 0;
        return 0;
    }

    int GetUnitVehicleCount(const _taguuid_t& uuid, int* count) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || count == nullptr) {
            return -1;
        }
        *count = m_pMgr->GetUnitVehicleCount(uuid);
        return 0;
    }

    // Makes a unit that belongs to the caller alone: it is in neither the records nor m_pUnits and
    // does not report here until AddUnit takes it. On failure *unit stays null and a half-made
    // object is released.
    int CreateUnit(int kind, IUnitBase** unit) override
    {
        if (unit == nullptr) {
            return -1;
        }
        *unit = nullptr;
        if (m_iInited == 0) {
            return -1;
        }
        IUnitBase* created = KindInfo::NewUnit(kind, m_szFolder, m_pConfig);
        IUnitProtocol* proto = created != nullptr ? KindInfo::ToUnitProtocol(created) : nullptr;
        // A unit without a protocol interface cannot be initialised, so it fails in the same way
        // as an InitUnit error. The null test has to come first.
        if (proto == nullptr || proto->InitUnit() != 0) {
            if (created != nullptr) {
                created->Release();
            }
            return -1;
        }
        *unit = created;
        return 0;
    }

    // Takes a unit made elsewhere, for instance by CreateUnit or CreateUnitFromPack, into the
    // list. The position applies to the records only; the object goes to the end of m_pUnits. The
    // caller keeps its own reference.
    int AddUnit(int index, IUnitBase* unit) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || unit == nullptr) {
            return -1;
        }
        IUnitProtocol* proto = KindInfo::ToUnitProtocol(unit);
        _taguuid_t uuid;
        std::memset(&uuid, 0, sizeof(uuid));
        // A uuid that is listed already is refused, whether or not that unit has an object, so one
        // unit cannot get two records this way. The test stands before the first change, so a
        // refused unit leaves both lists as they were.
        if (proto == nullptr || unit->GetUuid(&uuid) != 0 || IsListed(uuid)) {
            return -1;
        }
        m_pUnits->InsertItem(m_pUnits->GetCount(), unit);
        proto->UseUnit();
        // From here on the unit's changes arrive in OnUnitChanged, which ignores units that are
        // not in m_pUnits; that is why the insertion comes first.
        proto->SetUnitListen(this);
        m_pMgr->InsertUnit(index, uuid, *proto->GetLocalUuid());
        return 0;
    }

    // Makes a new unit of the same kind as source, initialises it from source and lists it at
    // index. Source itself is only read for its kind and handed to InitOtherUnit. The new unit is
    // returned with the reference it was created with, which the caller has to release.
    int AddCopyUnit(int index, IUnitBase* source, IUnitBase** unit) override
    {
        if (unit == nullptr) {
            return -1;
        }
        *unit = nullptr;
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || source == nullptr) {
            return -1;
        }
        int kind = 0;
        source->GetKind(&kind);
        IUnitProtocol* srcProto = KindInfo::ToUnitProtocol(source);
        IUnitBase* copy = KindInfo::NewUnit(kind, m_szFolder, m_pConfig);
        IUnitProtocol* proto = copy != nullptr ? KindInfo::ToUnitProtocol(copy) : nullptr;
        // One test covers all the ways to fail: a source or copy without a protocol, a kind that
        // NewUnit does not make, and a failed initialisation. Nothing has been listed yet, so
        // releasing the copy is the whole clean-up.
        if (srcProto == nullptr || proto == nullptr || proto->InitOtherUnit(srcProto) != 0) {
            if (copy != nullptr) {
                copy->Release();
            }
            return -1;
        }
        _taguuid_t uuid;
        copy->GetUuid(&uuid);
        m_pUnits->InsertItem(m_pUnits->GetCount(), copy);
        proto->SetUnitListen(this);
        m_pMgr->InsertUnit(index, uuid, *proto->GetLocalUuid());
        *unit = copy;
        return 0;
    }

    // Brings a listed unit up to date from newer, but only when newer is the unit's parent. The
    // unit keeps its own uuid and its place in the list. -17 stands both for "no such loaded unit"
    // and for "newer is not the parent".
    int UpdateUnit(const _taguuid_t& uuid, IUnitBase* newer) override
    {
        IUnitBase* unit = nullptr;
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_iInited == 0 || newer == nullptr) {
                return -1;
            }
            // The lookup gives a reference of its own, which keeps the unit alive after the mutex
            // is left, even if another thread removes it from the list meanwhile. The Release
            // below pairs with it.
            if (m_pUnits->GetItemByKey(uuid, unit) != 0) {
                return -17;
            }
        }
        // The unit reports its change itself (OnUnitChanged); it is updated outside the
        // unit mutex so that its report's notifications go out without it.
        _taguuid_t parent;
        _taguuid_t newerUuid;
        std::memset(&parent, 0, sizeof(parent));
        std::memset(&newerUuid, 0, sizeof(newerUuid));
        unit->GetParentUuid(&parent);
        newer->GetUuid(&newerUuid);
        int result = -17;
        // Parentage is the condition: a unit U whose parent uuid is P accepts a newer whose own
        // uuid is P. Passing a newer object with the uuid of U itself does not match and leaves
        // -17.
        if (std::memcmp(&parent, &newerUuid, sizeof(parent)) == 0) {
            IUnitProtocol* proto = KindInfo::ToUnitProtocol(unit);
            IUnitProtocol* newerProto = KindInfo::ToUnitProtocol(newer);
            result = (proto != nullptr && newerProto != nullptr) ? proto->UpdateUnit(newerProto) : -1;
        }
        unit->Release();
        if (result == 0) {
            NotifyUpdated(uuid);
        }
        return result;
    }

    // Removes the record, the object and the folder in one locked step, then sends OnRemoved for
    // each vehicle that had the unit. A listed unit without an object is removed in the same way,
    // just without the object part.
    int RemoveUnit(const _taguuid_t& uuid) override
    {
        int count = 0;
        _taguuid_t* vehicles = nullptr;
        _taguuid_t unitUuid;
        int result = 0;
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_iInited == 0) {
                return -1;
            }
            const int index = m_pMgr->FindUnitIdx(uuid);
            if (index < 0) {
                return -1;
            }
            // The uuids are copied out before anything is removed: after RemoveUnitByIdx the index
            // no longer stands for this unit, and both the folder removal and the notifications
            // still need them. The uuid is read back from the record, because that is the one the
            // objects and vehicle lists go by.
            unitUuid = m_pMgr->GetUnitUuidByIdx(index);
            const _taguuid_t local = m_pMgr->GetUnitLocalUuidByIdx(index);
            const int unitIdx = m_pUnits->FindIdxByKey(unitUuid);
            IUnitBase* unit = m_pUnits->GetItemPtrByIdx(unitIdx);
            if (unit != nullptr) {
                // Whoever still holds the unit must neither report to this controller
                // nor write its folder back.
                IUnitProtocol* proto = KindInfo::ToUnitProtocol(unit);
                if (proto != nullptr) {
                    proto->ClearUnitListen();
                    proto->UnuseUnit();
                }
                m_pUnits->RemoveItemByIdx(unitIdx);
            }
            // The vehicles must be asked for while the record still exists; afterwards nobody
            // could tell whom to notify. The array belongs to this method and is freed after the
            // last notification.
            m_pMgr->GetUnitVehicles(unitUuid, &count, &vehicles);
            result = m_pMgr->RemoveUnitByIdx(index);
            _RemoveUnitDir(local);
        }
        // Runs without the unit mutex, since NotifyRemoved takes the listener mutex and a listener
        // may call back into the controller.
        for (int i = 0; i < count; ++i) {
            NotifyRemoved(vehicles[i], unitUuid);
        }
        delete[] vehicles;
        return result;
    }

    // 1 when the unit list was read whole (or is new): only then may a unit
    // missing from it be taken as gone.
    int IsUnitListTrusted()
    {
        CSysAutoLock lock(m_hUnitMutex);
        return m_iInited != 0 && m_pMgr->IsListTrusted() != 0 ? 1 : 0;
    }

    // 1 in the run in which a damaged list was rebuilt from the unit folders:
    // the vehicles' lists went with the damaged file, and each vehicle's
    // manager gives them back with RestoreVehicleUnits.
    int IsUnitListRebuilt()
    {
        CSysAutoLock lock(m_hUnitMutex);
        return m_iInited != 0 && m_pMgr->IsRebuilt() != 0 ? 1 : 0;
    }

    // Gives a vehicle of a rebuilt list the listed units among found (what the
    // vehicle's own folders name), in uuid order, and saves. Only while the
    // vehicle has no list yet; no notification (the manager loads its list
    // after this). Returns how many were added.
    int RestoreVehicleUnits(const _taguuid_t& vehicle, std::vector<_taguuid_t> found)
    {
        CSysAutoLock lock(m_hUnitMutex);
        // All three conditions protect a list that is already valid: outside a rebuilding run, or
        // once the vehicle has a single unit, nothing is added. A second call after a successful
        // one therefore returns 0.
        if (m_iInited == 0 || m_pMgr->IsRebuilt() == 0 || m_pMgr->GetVehicleUnitCount(vehicle) != 0) {
            return 0;
        }
        // The found units come in whatever order the caller met them, so sorting by bytes gives
        // the same list for the same set. The vector was passed by value, and the caller's own
        // order is not disturbed.
        std::sort(found.begin(), found.end(), [](const _taguuid_t& a, const _taguuid_t& b) {
            return std::memcmp(&a, &b, sizeof(a)) < 0;
        });
        int added = 0;
        for (const _taguuid_t& unit : found) {
            // Units that are not listed are left out, and a uuid that occurs twice is added once.
            // With A and C listed, found = {C, X, A, A} gives the list A, C and the result 2.
            if (IsListed(unit) && m_pMgr->IsVehicleHasUnit(vehicle, unit) == 0 &&
                m_pMgr->RestoreVehicleUnit(vehicle, unit) == 0) {
                ++added;
            }
        }
        // One save covers the whole batch, and the file is not written when nothing was added.
        if (added > 0) {
            m_pMgr->ForceSave();
        }
        return added;
    }

    // 1 when the list names the unit, whether or not its file could be loaded.
    int IsUnitListed(const _taguuid_t& unit)
    {
        CSysAutoLock lock(m_hUnitMutex);
        return m_iInited != 0 && m_pMgr->IsHasUnit(unit) != 0 ? 1 : 0;
    }

    int GetVehicleUnitCount(const _taguuid_t& vehicle, int* count) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || count == nullptr) {
            return -1;
        }
        *count = m_pMgr->GetVehicleUnitCount(vehicle);
        return 0;
    }

    // The index goes to the manager as it is; -1 reports only a missing initialisation or a null
    // output pointer. Callers take their range from GetVehicleUnitCount.
    int GetVehicleUnitByIdx(const _taguuid_t& vehicle, int index, _taguuid_t* unit) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || unit == nullptr) {
            return -1;
        }
        *unit = m_pMgr->GetVehicleUnitByIdx(vehicle, index);
        return 0;
    }

    int IsVehicleHasUnit(const _taguuid_t& vehicle, const _taguuid_t& unit, int* has) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || has == nullptr) {
            return -1;
        }
        *has = m_pMgr->IsVehicleHasUnit(vehicle, unit);
        return 0;
    }

    int GetVehicleUnitIdx(const _taguuid_t& vehicle, const _taguuid_t& unit, int* index) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || index == nullptr) {
            return -1;
        }
        *index = m_pMgr->GetVehicleUnitIdx(vehicle, unit);
        return 0;
    }

    // Inserts a unit into one vehicle's list and reports the position to the listeners. When the
    // manager refuses, its code is returned and no notification goes out.
    int AddVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit, int index) override
    {
        int at = index;
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_iInited == 0) {
                return -1;
            }
            // The count is taken before the insertion, so index == count means "append". With 3
            // units in the list, -1 becomes 0, 2 stays 2 and 9 becomes 3. This has to agree with
            // how InsertVehicleUnit treats the raw index, or the listeners' copies of the list
            // would drift from the stored one.
            const int count = m_pMgr->GetVehicleUnitCount(vehicle);
            at = index < 0 ? 0 : (index > count ? count : index);
            int result = m_pMgr->InsertVehicleUnit(vehicle, unit, index);
            if (result != 0) {
                return result;
            }
        }
        // Listeners learn where the unit really went.
        NotifyAdded(vehicle, unit, at);
        return 0;
    }

    // Takes the unit off this vehicle's list only; the unit, its folder and the other vehicles'
    // lists are left alone. RemoveUnit is the call that drops the unit itself.
    int RemoveVehicleUnit(const _taguuid_t& vehicle, const _taguuid_t& unit) override
    {
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_iInited == 0) {
                return -1;
            }
            int result = m_pMgr->RemoveVehicleUnit(vehicle, unit);
            if (result != 0) {
                return result;
            }
        }
        NotifyRemoved(vehicle, unit);
        return 0;
    }

    // Listeners get the same two positions that the manager accepted, and only after it accepted
    // them, so they can repeat the step on their own copy of the list. The same holds for
    // ReplaceVehicleUnit.
    int ExchangeVehicleUnit(const _taguuid_t& vehicle, int a, int b) override
    {
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_iInited == 0) {
                return -1;
            }
            int result = m_pMgr->ExchangeVehicleUnit(vehicle, a, b);
            if (result != 0) {
                return result;
            }
        }
        NotifyExchangeUnit(vehicle, a, b);
        return 0;
    }

    int ReplaceVehicleUnit(const _taguuid_t& vehicle, int from, int to) override
    {
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_iInited == 0) {
                return -1;
            }
            int result = m_pMgr->ReplaceVehicleUnit(vehicle, from, to);
            if (result != 0) {
                return result;
            }
        }
        NotifyReplaceUnit(vehicle, from, to);
        return 0;
    }

    // Listeners get one OnRemoved for each unit instead of a single "cleared" event. An empty list
    // succeeds without a notification.
    int ClearVehicleUnits(const _taguuid_t& vehicle) override
    {
        std::vector<_taguuid_t> removed;
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_iInited == 0) {
                return -1;
            }
            // The uuids are copied out before the clearing, because the notifications are sent
            // when the list is already empty and the mutex is free.
            const int count = m_pMgr->GetVehicleUnitCount(vehicle);
            for (int i = 0; i < count; ++i) {
                removed.push_back(m_pMgr->GetVehicleUnitByIdx(vehicle, i));
            }
            m_pMgr->ClearVehicleUnits(vehicle);
        }
        for (const _taguuid_t& unit : removed) {
            NotifyRemoved(vehicle, unit);
        }
        return 0;
    }

    // Replaces the whole unit list with the one from the cloud, reusing loaded units where the
    // uuid matches. A bad entry does not stop the import: the others are still taken, the records
    // are still set and listeners still get OnUpdatedAll, while the result becomes -1. Only the
    // early returns leave everything untouched.
    int SetSyncData(const tagUnitMgrSyncInfo_t* info, int syncVersion) override
    {
        // attrs may be null and is not tested here, since ImportOne then uses 0. Null unit arrays
        // are accepted when the unit count is 0, which is how an empty list arrives.
        if (info == nullptr || info->unitCount < 0 || info->vehicleCount < 0 ||
            (info->unitCount > 0 && (info->unitUuids == nullptr || info->packs == nullptr))) {
            return -4;
        }
        // Declared outside the locked block, so the references it holds are given back after the
        // unit mutex is free and the listeners have been told.
        UnitList previous;
        int result = 0;
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_iInited == 0) {
                return -1;
            }
            // An older list from the cloud must not touch anything.
            if (syncVersion < m_pMgr->GetSyncVersion()) {
                return -1;
            }
            // While this is set, OnUnitChanged returns early. An existing unit that reports its
            // new content would otherwise send notifications from inside the unit mutex, against
            // the lock order, and once for each unit instead of once for the import.
            m_iImporting = 1;
            // The objects must be in previous before m_pUnits is cleared, since previous then
            // holds the references that keep them alive. ImportOne moves them back one by one, so
            // during the loop m_pUnits holds just the entries taken so far.
            for (int i = 0; i < m_pUnits->GetCount(); ++i) {
                previous.InsertItem(i, m_pUnits->GetItemPtrByIdx(i));
            }
            m_pUnits->Clear();

            // Runs parallel to info->unitUuids, with entry j holding the local uuid of unit j. An
            // entry that was skipped keeps its cleared slot, so later entries do not shift. At
            // least one element is allocated so that an empty list still has a buffer.
            std::vector<_taguuid_t> locals(info->unitCount > 0 ? info->unitCount : 1);
            std::memset(locals.data(), 0, sizeof(_taguuid_t) * locals.size());
            for (int j = 0; j < info->unitCount; ++j) {
                int failed = 0;
                IUnitBase* unit = ImportOne(info, j, previous, &failed);
                if (failed != 0) {
                    result = -1;
                }
                if (unit == nullptr) {
                    result = -1;
                    continue;
                }
                IUnitProtocol* proto = KindInfo::ToUnitProtocol(unit);
                locals[j] = *proto->GetLocalUuid();
                // The list takes its own reference, so the one that ImportOne handed over is
                // released right after.
                m_pUnits->InsertItem(m_pUnits->GetCount(), unit);
                unit->Release();
            }
            // Units that left the list no longer report here.
            for (int i = 0; i < previous.GetCount(); ++i) {
                IUnitBase* unit = previous.GetItemPtrByIdx(i);
                _taguuid_t uuid;
                if (unit->GetUuid(&uuid) != 0 || m_pUnits->FindIdxByKey(uuid) < 0) {
                    IUnitProtocol* proto = KindInfo::ToUnitProtocol(unit);
                    if (proto != nullptr) {
                        proto->ClearUnitListen();
                    }
                }
            }
            if (m_pMgr->SetSyncData(info, locals.data(), syncVersion) != 0) {
                result = -1;
            }
            m_iImporting = 0;
        }
        // Sent after the unit mutex is released, and also when some entries failed, since the list
        // has changed in that case too.
        NotifyUpdated();
        // previous releases the units that are no longer listed; their folders go with
        // the next Init's sweep.
        return result;
    }

    int GetSyncVersion(int* version) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || version == nullptr) {
            return -1;
        }
        *version = m_pMgr->GetSyncVersion();
        return 0;
    }

    int IsModified(int* modified) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || modified == nullptr) {
            return -1;
        }
        *modified = m_pMgr->IsModified();
        return 0;
    }

    // Fills info with freshly allocated arrays that pass to the caller. Whatever pointers info
    // held on entry are overwritten, so it must not own arrays at that time. *tick identifies this
    // export and goes back into EndSync when the upload is finished.
    int GetSyncData(tagUnitMgrSyncInfo_t* info, int* tick) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0 || info == nullptr || tick == nullptr) {
            return -1;
        }
        tagUnitMgrSyncInfo_t lists;
        std::memset(&lists, 0, sizeof(lists));
        // The manager delivers uuids and vehicle lists only; contents and index entries come from
        // the unit objects below. When it has nothing to deliver, 10 is returned and info is still
        // untouched.
        if (m_pMgr->GetSyncData(&lists, tick) != 0) {
            return 10;
        }
        std::memset(info, 0, sizeof(*info));
        // Arrays are sized for all listed units, although fewer may be exported, and have at least
        // one element even for an empty list.
        const int n = lists.unitCount;
        info->unitUuids = new _taguuid_t[n > 0 ? n : 1];
        info->attrs = new int[n > 0 ? n : 1];
        info->packs = new tagDataPack_t[n > 0 ? n : 1];
        info->idxItems = new tagUnitSyncIdx_t[n > 0 ? n : 1];
        std::memset(info->packs, 0, sizeof(tagDataPack_t) * (n > 0 ? n : 1));
        std::memset(info->idxItems, 0, sizeof(tagUnitSyncIdx_t) * (n > 0 ? n : 1));

        int largest = 0;
        // A first pass finds the largest pack size, so that one buffer serves all units in the
        // second pass. Both passes run under the same lock, so the list cannot change between
        // them.
        for (int i = 0; i < n; ++i) {
            IUnitBase* unit = FindUnit(lists.unitUuids[i]);
            IUnitProtocol* proto = unit != nullptr ? KindInfo::ToUnitProtocol(unit) : nullptr;
            const int size = proto != nullptr ? proto->CalcSyncPackDataSize() : 0;
            largest = size > largest ? size : largest;
        }
        std::vector<uint8_t> buffer(largest > 0 ? largest : 1);
        std::vector<_taguuid_t> skipped;
        // i walks the records and k the exported entries; k moves on only after a unit was packed,
        // which keeps the arrays dense. With A, B, C listed and B unreadable, A lands in slot 0, C
        // in slot 1 and unitCount becomes 2.
        int k = 0;
        for (int i = 0; i < n; ++i) {
            // A listed unit without an object (its file could not be read) has nothing
            // to send: it is left out of the export.
            IUnitBase* unit = FindUnit(lists.unitUuids[i]);
            IUnitProtocol* proto = unit != nullptr ? KindInfo::ToUnitProtocol(unit) : nullptr;
            // Starts again at the full buffer capacity for each unit, because the call to
            // PackSyncData may leave the packed length in it.
            int size = static_cast<int>(buffer.size());
            tagDataPack_t* pack = &info->packs[k];
            if (proto == nullptr || proto->PackSyncData(buffer.data(), size) != 0 ||
                PackDataPack(buffer.data(), size, pack) != 0) {
                // The slot is cleared because the next unit that can be packed reuses it.
                std::memset(pack, 0, sizeof(*pack));
                skipped.push_back(lists.unitUuids[i]);
                SysLog("unit ctrl %s: unit %d left out of the export\n", m_szFolder, i);
                continue;
            }
            uint32_t attr = 0;
            unit->GetAttr(&attr);
            info->unitUuids[k] = lists.unitUuids[i];
            info->attrs[k] = static_cast<int>(attr);
            tagUnitSyncIdx_t& idx = info->idxItems[k];
            idx.uuid = lists.unitUuids[i];
            unit->GetTitle(idx.title);
            unit->GetDesc(idx.desc);
            unit->GetVehicleType(&idx.vehicleType);
            unit->GetVersion(&idx.version);
            unit->GetParentUuid(&idx.parentUuid);
            unit->GetParentVersion(&idx.parentVersion);
            ++k;
        }
        info->unitCount = k;

        const int m = lists.vehicleCount;
        info->vehicleCount = m;
        info->vehicleUuids = new _taguuid_t[m > 0 ? m : 1];
        info->vehicleUnitCounts = new int[m > 0 ? m : 1];
        info->vehicleUnits = new _taguuid_t*[m > 0 ? m : 1];
        for (int i = 0; i < m; ++i) {
            info->vehicleUuids[i] = lists.vehicleUuids[i];
            const int count = lists.vehicleUnitCounts[i];
            info->vehicleUnits[i] = new _taguuid_t[count > 0 ? count : 1];
            // Vehicle lists must not name a unit that the export does not carry, so skipped units
            // are filtered out here as well. If B was skipped, the list B, C becomes C with a
            // count of 1, and the order of the rest is kept.
            int kept = 0;
            for (int j = 0; j < count; ++j) {
                if (!Contains(skipped, lists.vehicleUnits[i][j])) {
                    info->vehicleUnits[i][kept++] = lists.vehicleUnits[i][j];
                }
            }
            info->vehicleUnitCounts[i] = kept;
        }
        FreeUnitMgrSyncInfo(&lists);
        return 0;
    }

    // Ends the sync that GetSyncData began with this tick. After an error the manager is not told
    // at all, so neither its version nor its modified state is changed from here; the call still
    // returns 0.
    int EndSync(int tick, int error, int syncVersion) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0) {
            return -1;
        }
        if (error == 0) {
            m_pMgr->EndSync(tick, syncVersion);
        }
        return 0;
    }

    // Turns a single pack into a unit that belongs to the caller and is not listed; AddUnit takes
    // it into the list. The kind comes from the unpacked data, and an unpacking error is passed on
    // with its own code.
    int CreateUnitFromPack(const tagDataPack_t* pack, IUnitBase** unit) override
    {
        if (unit == nullptr) {
            return -1;
        }
        *unit = nullptr;
        if (m_iInited == 0 || pack == nullptr) {
            return -1;
        }
        uint8_t* data = nullptr;
        int size = 0;
        int result = UnpackDataPack(pack, &data, &size);
        if (result != 0) {
            return result;
        }
        IUnitBase* created = KindInfo::NewUnit(KindInfo::GetUnitKindFromData(data, size), m_szFolder, m_pConfig);
        IUnitProtocol* proto = created != nullptr ? KindInfo::ToUnitProtocol(created) : nullptr;
        result = proto != nullptr ? proto->InitSyncUnit(data, size, UNIT_ATTR_NONE) : -1;
        // The unpacked data is needed only up to InitSyncUnit and is freed before the result is
        // looked at, so success and failure share this one line.
        delete[] data;
        if (result != 0) {
            if (created != nullptr) {
                created->Release();
            }
            return result;
        }
        *unit = created;
        return 0;
    }

    // The counterpart of CreateUnitFromPack for one unit, which need not be listed. A unit without
    // a protocol or with nothing to pack gives -1, and pack is not touched then.
    int PackUnit(tagDataPack_t* pack, IUnitBase* unit) override
    {
        if (m_iInited == 0 || unit == nullptr || pack == nullptr) {
            return -1;
        }
        IUnitProtocol* proto = KindInfo::ToUnitProtocol(unit);
        const int needed = proto != nullptr ? proto->CalcSyncPackDataSize() : -1;
        if (needed <= 0) {
            return -1;
        }
        std::vector<uint8_t> buffer(needed);
        int size = needed;
        if (proto->PackSyncData(buffer.data(), size) != 0) {
            return -1;
        }
        return PackDataPack(buffer.data(), size, pack);
    }

    // ----- ICtrlProtocol
    int Init(CToolBox* toolBox) override
    {
        CSysAutoLock lock(m_hUnitMutex);
        // A second Init without an Uninit between them changes nothing and reports success.
        if (m_iInited != 0) {
            return 0;
        }
        if (toolBox == nullptr) {
            return -4;
        }
        std::memset(m_szFolder, 0, sizeof(m_szFolder));
        // The list file's path must fit as well: without it the list would look new
        // and empty.
        if (std::strlen(toolBox->GetDataDir()) + std::strlen(KindInfo::GetUnitDirName()) +
                std::strlen(KindInfo::GetMgrFileName()) >= sizeof(m_szFolder)) {
            return -4;
        }
        // The two parts are joined without a separator, so the data directory has to end in '/'.
        // Later paths rely on the result ending in '/' too, since names are appended to it
        // directly.
        SysSprintf(m_szFolder, "%s%s", toolBox->GetDataDir(), KindInfo::GetUnitDirName());
        char mgrPath[520];
        SysSprintf(mgrPath, "%s%s", m_szFolder, KindInfo::GetMgrFileName());
        m_pConfig = toolBox->GetConfigCtrl();
        m_pListeners = new ListenerList();
        m_pUnits = new UnitList();
        m_pMgr = new CUnitMgrDataAccess(mgrPath);
        // Must come before the loading loop: it refills the records that the loop goes through.
        if (m_pMgr->IsDamaged() != 0) {
            RebuildList();
        }

        // Loads one object for each record. A failure costs only that object, not the whole Init,
        // and the positions of the other records stay the same.
        for (int i = 0; i < m_pMgr->GetUnitCount(); ++i) {
            const _taguuid_t uuid = m_pMgr->GetUnitUuidByIdx(i);
            const _taguuid_t local = m_pMgr->GetUnitLocalUuidByIdx(i);
            int kind = KindInfo::GetUnitKindFromFile(m_szFolder, local, uuid);
            IUnitBase* unit = KindInfo::NewUnit(kind, m_szFolder, m_pConfig);
            if (unit == nullptr) {
                // The check value does not cover the kind word: a damaged head
                // can hide a unit whose backup copy still names its kind (the
                // unit's own read then falls back to that copy).
                kind = BackupKind(local, uuid);
                unit = kind != 0 ? KindInfo::NewUnit(kind, m_szFolder, m_pConfig) : nullptr;
            }
            IUnitProtocol* proto = unit != nullptr ? KindInfo::ToUnitProtocol(unit) : nullptr;
            const int loaded = proto != nullptr ? proto->InitLocalUnit(local, uuid) : -1;
            if (loaded != 0) {
                // The record and its folder stay; the unit has no object until its
                // file can be read again.
                SysLog("unit ctrl %s: listed unit %d cannot be loaded (kind %d, %d)\n", m_szFolder, i, kind, loaded);
                if (unit != nullptr) {
                    unit->Release();
                }
                continue;
            }
            // Only a unit that was loaded gets here. The list takes its own reference, and the
            // Release after it gives up the one from NewUnit.
            m_pUnits->InsertItem(m_pUnits->GetCount(), unit);
            proto->SetUnitListen(this);
            unit->Release();
        }
        // The sweep deletes each uuid folder that the records do not name. With a list that could
        // not be read whole, folders of real units would look unused and their data would be lost.
        if (m_pMgr->IsListTrusted() != 0) {
            _DelUnUseDir();
        } else {
            SysLog("unit ctrl %s: list file unreadable, unit folders kept\n", m_szFolder);
        }
        // Set last, so that the other methods see the controller as usable only when the lists are
        // complete.
        m_iInited = 1;
        return 0;
    }

    // Takes the listeners away first and the units second, each under its own mutex and never both
    // at once. It may be called again, or without a preceding Init: the deletes then meet null
    // pointers and the result is 0.
    int Uninit() override
    {
        {
            // Notifications hold the listener mutex and may call back into the
            // controller (unit mutex): the listener mutex is never taken inside the unit
            // mutex.
            CSysAutoLock listenLock(m_hListenMutex);
            delete m_pListeners;
            m_pListeners = nullptr;
        }
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0) {
            return 0;
        }
        // Units that others still hold must not report to a controller that is gone.
        for (int i = 0; i < m_pUnits->GetCount(); ++i) {
            IUnitProtocol* proto = KindInfo::ToUnitProtocol(m_pUnits->GetItemPtrByIdx(i));
            if (proto != nullptr) {
                proto->ClearUnitListen();
            }
        }
        delete m_pUnits;
        m_pUnits = nullptr;
        delete m_pMgr;
        m_pMgr = nullptr;
        std::memset(m_szFolder, 0, sizeof(m_szFolder));
        m_pConfig = nullptr;
        m_iInited = 0;
        return 0;
    }

    // Saving the static data and pausing both amount to the full save below; Resume has nothing to
    // reload, since the lists stay in memory.
    int ForceSaveStaticInfo() override { return ForceSaveToFileSys(); }
    int Pause() override { return ForceSaveToFileSys(); }
    int Resume() override { return 0; }

    // Saves the loaded units first and the list file after them. Listed units without an object
    // are passed over, so their files remain as they are.
    int ForceSaveToFileSys() override
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0) {
            return -1;
        }
        for (int i = 0; i < m_pUnits->GetCount(); ++i) {
            m_pUnits->GetItemPtrByIdx(i)->Save();
        }
        m_pMgr->ForceSave();
        return 0;
    }

    // ----- IUnitListen
    void OnUnitChanged(const _taguuid_t& uuid) override
    {
        {
            CSysAutoLock lock(m_hUnitMutex);
            // Reports from units that are not in m_pUnits, such as one that has just been taken
            // off the list, are dropped without marking the list as modified.
            if (m_iInited == 0 || m_pUnits->FindIdxByKey(uuid) < 0) {
                return;
            }
            if (m_iImporting != 0) {
                return;  // the import ends with OnUpdatedAll
            }
            m_pMgr->SetModified();
        }
        // Outside the unit mutex, because this ends in listener calls.
        NotifyUpdated(uuid);
    }

    // ----- plain members
    void RegUnitsListener(IVehicleUnitsListen* listener)
    {
        CSysAutoLock lock(m_hListenMutex);
        // Registering the same listener twice has no effect, so it gets each event once. Before
        // Init and after Uninit there is no listener list, and the call is ignored.
        if (m_pListeners == nullptr || listener == nullptr || m_pListeners->FindIdxByKey(listener) >= 0) {
            return;
        }
        m_pListeners->InsertItem(m_pListeners->GetCount(), listener);
    }

    // The controller stores the bare pointer, so a listener has to be taken off before it is
    // destroyed. Because the listener mutex is held during notifications, another thread's call
    // waits until a running round is over.
    void UnregUnitsListener(IVehicleUnitsListen* listener)
    {
        CSysAutoLock lock(m_hListenMutex);
        if (m_pListeners != nullptr) {
            m_pListeners->RemoveItemByKey(listener);
        }
    }

    // Drops the vehicle from the records without telling the listeners, in contrast to
    // ClearVehicleUnits, which reports each unit.
    int RemoveVehicle(const _taguuid_t& vehicle)
    {
        CSysAutoLock lock(m_hUnitMutex);
        if (m_iInited == 0) {
            return -1;
        }
        m_pMgr->RemoveVehicle(vehicle);
        return 0;
    }

    int IsHasUnit(const _taguuid_t& uuid)
    {
        CSysAutoLock lock(m_hUnitMutex);
        return (m_iInited != 0 && IsListed(uuid)) ? 1 : 0;
    }

    const char* GetCtrlFolder() const { return m_szFolder; }

protected:
    // OnUpdated for every vehicle whose list holds the unit.
    void NotifyUpdated(const _taguuid_t& unit)
    {
        // The vehicle list is fetched under the unit mutex and used after it is free. Testing
        // m_pMgr covers a call that comes after Uninit: count stays 0 and nothing is sent.
        int count = 0;
        _taguuid_t* vehicles = nullptr;
        {
            CSysAutoLock lock(m_hUnitMutex);
            if (m_pMgr != nullptr) {
                m_pMgr->GetUnitVehicles(unit, &count, &vehicles);
            }
        }
        for (int i = 0; i < count; ++i) {
            NotifyUpdated(vehicles[i], unit);
        }
        delete[] vehicles;
    }

    // Calls the listeners in the order of their registration while the listener mutex is held.
    // Code that already holds the unit mutex must not call this or the other notifiers, as that
    // would reverse the lock order. The list stores pointers by value, which is why each item is
    // dereferenced once more.
    void NotifyUpdated(const _taguuid_t& vehicle, const _taguuid_t& unit)
    {
        CSysAutoLock lock(m_hListenMutex);
        for (int i = 0; m_pListeners != nullptr && i < m_pListeners->GetCount(); ++i) {
            (*m_pListeners->GetItemPtrByIdx(i))->OnUpdated(vehicle, unit);
        }
    }

    void NotifyAdded(const _taguuid_t& vehicle, const _taguuid_t& unit, int index)
    {
        CSysAutoLock lock(m_hListenMutex);
        for (int i = 0; m_pListeners != nullptr && i < m_pListeners->GetCount(); ++i) {
            (*m_pListeners->GetItemPtrByIdx(i))->OnAdded(vehicle, unit, index);
        }
    }

    void NotifyRemoved(const _taguuid_t& vehicle, const _taguuid_t& unit)
    {
        CSysAutoLock lock(m_hListenMutex);
        for (int i = 0; m_pListeners != nullptr && i < m_pListeners->GetCount(); ++i) {
            (*m_pListeners->GetItemPtrByIdx(i))->OnRemoved(vehicle, unit);
        }
    }

    void NotifyExchangeUnit(const _taguuid_t& vehicle, int a, int b)
    {
        CSysAutoLock lock(m_hListenMutex);
        for (int i = 0; m_pListeners != nullptr && i < m_pListeners->GetCount(); ++i) {
            (*m_pListeners->GetItemPtrByIdx(i))->OnExchangeUnit(vehicle, a, b);
        }
    }

    void NotifyReplaceUnit(const _taguuid_t& vehicle, int from, int to)
    {
        CSysAutoLock lock(m_hListenMutex);
        for (int i = 0; m_pListeners != nullptr && i < m_pListeners->GetCount(); ++i) {
            (*m_pListeners->GetItemPtrByIdx(i))->OnReplaceUnit(vehicle, from, to);
        }
    }

    // Tells listeners to reload everything after an import, where single added and removed events
    // would not describe the change.
    void NotifyUpdated()
    {
        CSysAutoLock lock(m_hListenMutex);
        for (int i = 0; m_pListeners != nullptr && i < m_pListeners->GetCount(); ++i) {
            (*m_pListeners->GetItemPtrByIdx(i))->OnUpdatedAll();
        }
    }

    // Removes every folder of the controller folder that is named like a uuid and that
    // the list file does not name. Files (the list file and its companions) stay.
    void _DelUnUseDir()
    {
        std::vector<std::vector<char>> unused;
        _tagSysFindData_t entry;
        std::memset(&entry, 0, sizeof(entry));
        sysHandle find = SysFindFirst(m_szFolder, &entry);
        if (find == nullptr) {
            return;
        }
        do {
            // Folders with other names are left alone, and so are plain files, even when their
            // name looks like a uuid.
            if (entry.dirFlag == 1 && SysIsUuidStr(entry.name) != 0) {
                _taguuid_t uuid;
                std::memset(&uuid, 0, sizeof(uuid));
                SysStrToUuid(entry.name, &uuid);
                // Folders carry the local uuid of a unit, so the records are asked with that value
                // and not with the uuid by which units are found elsewhere.
                if (m_pMgr->IsHasUnit(uuid) == 0) {
                    unused.emplace_back(entry.name, entry.name + std::strlen(entry.name) + 1);
                }
            }
            std::memset(&entry, 0, sizeof(entry));
        } while (SysFindNext(find, &entry) == 0);
        SysFindClose(find);
        // Deletes only after the search is closed, so the directory does not change while it is
        // being walked. The names were copied with their terminating zero and can be passed on as
        // C strings.
        for (const std::vector<char>& name : unused) {
            RemoveDirByName(name.data());
        }
    }

    // A damaged list is listed again from the unit folders: every folder named
    // like a uuid that holds a unit file ("<unit uuid>.db", its ".sto" copy, or
    // a folder in its place) gives one record, in the order of the folder
    // names; a unit whose file does not load stays listed like any listed unit
    // that cannot be loaded. The user's order and the vehicles' lists went with
    // the file.
    void RebuildList()
    {
        std::vector<std::string> folders;
        _tagSysFindData_t entry;
        std::memset(&entry, 0, sizeof(entry));
        sysHandle find = SysFindFirst(m_szFolder, &entry);
        if (find != nullptr) {
            do {
                // The length is tested separately because SysIsUuidStr also accepts longer names
                // that begin with a uuid, as its use on "<uuid>.db" in UnitFilesIn shows.
                if (entry.dirFlag == 1 && std::strlen(entry.name) == 32 && SysIsUuidStr(entry.name) != 0) {
                    folders.emplace_back(entry.name);
                }
                std::memset(&entry, 0, sizeof(entry));
            } while (SysFindNext(find, &entry) == 0);
            SysFindClose(find);
        }
        // The search order depends on the file system; sorting makes a rebuild from the same
        // folders give the same list.
        std::sort(folders.begin(), folders.end());
        int listed = 0;
        for (const std::string& name : folders) {
            _taguuid_t local;
            std::memset(&local, 0, sizeof(local));
            SysStrToUuid(name.c_str(), &local);
            std::vector<_taguuid_t> files = UnitFilesIn(name);
            if (files.empty()) {
                SysLog("unit ctrl %s: folder %s holds no unit file; not listed\n", m_szFolder, name.c_str());
                continue;
            }
            // The first whose kind can be read; else the first, listed unloadable.
            _taguuid_t unit = files[0];
            // One folder gives one record even when it holds files of several units. If the files
            // are A and B and only B has a readable kind, B is listed; if neither has, A is listed
            // and Init then finds it unloadable.
            for (const _taguuid_t& candidate : files) {
                if (KindInfo::GetUnitKindFromFile(m_szFolder, local, candidate) != 0) {
                    unit = candidate;
                    break;
                }
            }
            if (m_pMgr->RestoreUnit(unit, local) == 0) {
                ++listed;
            } else {
                SysLog("unit ctrl %s: folder %s names a unit listed already; not listed\n", m_szFolder, name.c_str());
            }
        }
        // Called even when no unit was found, because it ends the rebuild and saves. A failed save
        // shows up only in the log, and Init carries on with the list in memory.
        const int saved = m_pMgr->SetRebuilt();
        SysLog("unit ctrl %s: list file damaged; rebuilt from %d unit folders, %d units listed%s\n", m_szFolder,
               static_cast<int>(folders.size()), listed, saved == 0 ? "" : " (not saved)");
    }

    // The kind word of a unit file's ".sto" copy (unit files are in host
    // order); 0 when it cannot be read.
    int BackupKind(const _taguuid_t& local, const _taguuid_t& uuid) const
    {
        char path[520];
        std::memset(path, 0, sizeof(path));
        // An empty path means that it could not be built, which counts the same as a missing copy.
        SysMakeUuidPath2(m_szFolder, "%s/%s.db", &local, &uuid, path);
        if (path[0] == 0) {
            return 0;
        }
        std::strcat(path, ".sto");
        FILE* file = SysFOpen(path, "rb");
        if (file == nullptr) {
            return 0;
        }
        const uint32_t kind = BDSComHeadPeekKind(file, 0);
        SysFClose(file);
        return static_cast<int>(kind);
    }

    // The unit uuids of the unit files in a unit folder, in name order.
    std::vector<_taguuid_t> UnitFilesIn(const std::string& folder) const
    {
        std::vector<std::string> names;
        const std::string dir = std::string(m_szFolder) + folder + "/";
        _tagSysFindData_t entry;
        std::memset(&entry, 0, sizeof(entry));
        sysHandle find = SysFindFirst(dir.c_str(), &entry);
        if (find != nullptr) {
            do {
                const std::string name = entry.name;
                // 32 uuid characters and ".db" make 35, the shortest name accepted; ".db.sto"
                // makes 39. The comparison runs to the end of the name, so "<uuid>.db.tmp" is not
                // taken. Entries are not tested for being folders.
                if (name.size() >= 35 && SysIsUuidStr(name.c_str()) != 0 &&
                    (name.compare(32, std::string::npos, ".db") == 0 ||
                     name.compare(32, std::string::npos, ".db.sto") == 0)) {
                    names.push_back(name.substr(0, 32));
                }
                std::memset(&entry, 0, sizeof(entry));
            } while (SysFindNext(find, &entry) == 0);
            SysFindClose(find);
        }
        std::sort(names.begin(), names.end());
        // A unit file and its copy give the same 32 characters, so each unit would appear twice
        // without this. std::unique removes only neighbours and therefore needs the sorting before
        // it.
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::vector<_taguuid_t> uuids;
        for (const std::string& name : names) {
            _taguuid_t uuid;
            std::memset(&uuid, 0, sizeof(uuid));
            if (SysStrToUuid(name.c_str(), &uuid) == 0) {
                uuids.push_back(uuid);
            }
        }
        return uuids;
    }

    // Deletes the unit folder named by a local uuid with everything in it.
    void _RemoveUnitDir(const _taguuid_t& local)
    {
        // 32 characters of the uuid and the terminating zero.
        char name[33];
        std::memset(name, 0, sizeof(name));
        SysUuidToStr(&local, name);
        RemoveDirByName(name);
    }

private:
    void RemoveDirByName(const char* name)
    {
        char path[512];
        std::memset(path, 0, sizeof(path));
        // An empty name would make the path the controller folder itself and delete every unit.
        // The length counts the added '/' and leaves room for the final zero: a name of 32
        // characters fits behind a folder path of up to 478.
        if (name[0] == 0 || std::strlen(m_szFolder) + std::strlen(name) + 1 >= sizeof(path)) {
            return;
        }
        SysSprintf(path, "%s%s/", m_szFolder, name);
        // Empties the folder first; the second call then removes the folder itself.
        SysDeleteDirTree(path);
        SysDeleteDir(path);
    }

    // True only when the record found carries exactly this unit uuid. FindUnitIdx alone is not
    // taken as proof: the record at its index is read back and compared, so a match on some other
    // value does not count. The caller holds the unit mutex.
    bool IsListed(const _taguuid_t& uuid) const
    {
        const int index = m_pMgr->FindUnitIdx(uuid);
        if (index < 0) {
            return false;
        }
        const _taguuid_t unit = m_pMgr->GetUnitUuidByIdx(index);
        return std::memcmp(&unit, &uuid, sizeof(uuid)) == 0;
    }

    // Returns a borrowed pointer without a reference of its own, valid while the unit mutex is
    // held. Callers have to test for null, the case of a listed unit that was never loaded.
    IUnitBase* FindUnit(const _taguuid_t& uuid) const
    {
        return m_pUnits->GetItemPtrByIdx(m_pUnits->FindIdxByKey(uuid));
    }

    static bool Contains(const std::vector<_taguuid_t>& list, const _taguuid_t& uuid)
    {
        for (const _taguuid_t& item : list) {
            if (std::memcmp(&item, &uuid, sizeof(uuid)) == 0) {
                return true;
            }
        }
        return false;
    }

    // Takes entry j of the cloud's list: an existing unit takes the new content (or
    // keeps its own when the data cannot be read); a new one is made from the data.
    // Returns the unit with one reference for the caller, or null when the entry has
    // to be skipped; *failed is set when the entry could not be taken as sent.
    IUnitBase* ImportOne(const tagUnitMgrSyncInfo_t* info, int j, UnitList& previous, int* failed)
    {
        const _taguuid_t& uuid = info->unitUuids[j];
        // m_pUnits holds only what this import has taken so far. For the entries A, B, A the third
        // one finds A there and is skipped, so no unit is listed twice.
        if (m_pUnits->FindIdxByKey(uuid) >= 0) {
            *failed = 1;
            return nullptr;  // the same unit twice in the list
        }
        const UnitAttrEnum attr =
            static_cast<UnitAttrEnum>(info->attrs != nullptr ? static_cast<uint32_t>(info->attrs[j]) : 0u);
        uint8_t* data = nullptr;
        int size = 0;
        const int unpacked = UnpackDataPack(&info->packs[j], &data, &size);
        IUnitBase* existing = nullptr;
        // A known unit is updated in place, so those who hold the object see the new content, and
        // its listener registration stays. The lookup's reference is the one passed on to the
        // caller.
        if (previous.GetItemByKey(uuid, existing) == 0) {
            IUnitProtocol* proto = KindInfo::ToUnitProtocol(existing);
            if (unpacked != 0 || proto == nullptr || proto->UpdateUnit(data, size, attr) != 0) {
                // The unit stays listed with the content it had.
                SysLog("unit ctrl %s: cloud entry %d unreadable, local content kept\n", m_szFolder, j);
                *failed = 1;
            }
            delete[] data;
            return existing;
        }
        if (unpacked != 0) {
            SysLog("unit ctrl %s: cloud entry %d cannot be unpacked (%d)\n", m_szFolder, j, unpacked);
            *failed = 1;
            return nullptr;
        }
        IUnitBase* unit = KindInfo::NewUnit(KindInfo::GetUnitKindFromData(data, size), m_szFolder, m_pConfig);
        IUnitProtocol* proto = unit != nullptr ? KindInfo::ToUnitProtocol(unit) : nullptr;
        const int inited = proto != nullptr ? proto->InitSyncUnit(data, size, attr) : -1;
        delete[] data;
        _taguuid_t got;
        std::memset(&got, 0, sizeof(got));
        // inited is tested first because it is -1 when there is no unit or no protocol, which
        // keeps unit from being used while null. The uuid inside the data must equal the one in
        // the list, or the record and the object would not find each other.
        if (inited != 0 || unit->GetUuid(&got) != 0 || std::memcmp(&got, &uuid, sizeof(uuid)) != 0) {
            SysLog("unit ctrl %s: cloud entry %d skipped (%d)\n", m_szFolder, j, inited);
            *failed = 1;
            if (unit != nullptr) {
                if (proto != nullptr && inited == 0) {
                    proto->UnuseUnit();  // its folder goes with it
                }
                unit->Release();
            }
            return nullptr;
        }
        // A listed unit is permanent whatever attribute the cloud gave, and reports its
        // changes here like every other listed unit.
        proto->UseUnit();
        proto->SetUnitListen(this);
        return unit;
    }

    CConfigCtrl* m_pConfig = nullptr;
    // Set at the end of Init and cleared in Uninit; while it is 0, the list pointers must not be
    // used.
    int m_iInited = 0;
    // The kind's folder with a '/' at the end; empty before Init and after Uninit.
    char m_szFolder[512];
    // Guards the units, the records and the import flag. When both mutexes are needed, the
    // listener mutex comes first.
    sysHandle m_hUnitMutex;
    // Guards m_pListeners and is held while listeners are being called.
    sysHandle m_hListenMutex;
    ListenerList* m_pListeners = nullptr;
    // Loaded units only, so its count can be lower than that of the records.
    UnitList* m_pUnits = nullptr;
    CUnitMgrDataAccess* m_pMgr = nullptr;
    // Nonzero only inside the locked part of SetSyncData.
    int m_iImporting = 0;
};

} // namespace Obd2Core
