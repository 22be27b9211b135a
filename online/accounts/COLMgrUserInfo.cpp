/*
 * Keeps the signed-in account's profile and vehicles in step between the account store, the core's
 * vehicle list and the workers. Open picks the store and builds the workers, SetOnline rebuilds
 * them for a login, Run steps them, and Close drops them. A change takes m_hMutex, then the info
 * worker's mutex around its store writes, and leaves a note on that worker; the getters copy
 * records out under the same two locks. Answers share codes: -1 for a bad argument or closed
 * manager, -17 for an unknown vehicle, -4 for a bad index, and 10 from some setters when nothing
 * changed.
 */
#include "online/accounts/COLMgrUserInfo.h"

#include "systemlib/system/CSysAutoLock.h"

#include <algorithm>
#include <cstring>

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVISkinCtrl.h"
#include "core/dashboard/IVIUnitCtrl.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/accounts/COLAccountDataStoreSto.h"
#include "online/accounts/COLMgrUser.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/accounts/IOLAccountDataStore.h"
#include "online/core/COLCtrlFactory.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLIFGobalSink.h"

namespace {

// A locked scope of the manager's mutex.
class CLock {
public:
    explicit CLock(sysHandle h) : m_h(h) { SysLockMutex(m_h); }
    ~CLock() { SysUnlockMutex(m_h); }
    // A copy would unlock the same mutex a second time when it went out of scope.
    CLock(const CLock&) = delete;
    CLock& operator=(const CLock&) = delete;

private:
    sysHandle m_h;
};

// Null and the empty string count as the same path, so a record without a picture and a form with
// an empty path field compare as unchanged.
bool SamePath(const char* a, const char* b)
{
    const char* x = a != nullptr ? a : "";
    const char* y = b != nullptr ? b : "";
    return SysStrCmp(x, y) == 0;
}

// The caller's path cut to the 512-byte field.
void CopyPath(const char* src, char (&dst)[512])
{
    // Zeroing all 512 bytes first supplies the terminator: the loop writes index 510 at most, so a
    // 600-character path keeps its first 511 characters and still ends in a zero. src must not be
    // null.
    std::memset(dst, 0, sizeof(dst));
    for (int i = 0; i < 511 && src[i] != 0; ++i) {
        dst[i] = src[i];
    }
}

}  // namespace

COLMgrUserInfo::COLMgrUserInfo(COLMgrUser* owner)
    : m_hMutex(SysCreateMutex()), m_pOwner(owner), m_bOpened(0), m_bOnline(0), m_pStore(nullptr), m_pCoreOverride(nullptr),
      m_pEventsOverride(nullptr), m_pReader(nullptr)
{
}

COLMgrUserInfo::~COLMgrUserInfo()
{
    // Close takes m_hMutex itself and releases it on return, so the mutex can only be destroyed
    // after it.
    Close();
    SysCloseMutex(m_hMutex);
}

// The override wins over the controller's core. Null when there is neither, which callers have to
// check before use.
Obd2Core::ICtrl* COLMgrUserInfo::Core()
{
    if (m_pCoreOverride != nullptr) {
        return m_pCoreOverride;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetCoreCtrl() : nullptr;
}

// Gathers what a new info worker is built with. It is called from Open and SetOnline, so an
// override has to be in place before one of them to be part of a worker's environment.
tagOLUserInfoWorkerEnv_t COLMgrUserInfo::WorkerEnv()
{
    IOLIFGobalSink* events = m_pEventsOverride;
    if (events == nullptr) {
        COLMgrCtrl* ctrl = OLPeekCtrl();
        events = ctrl != nullptr ? ctrl->GetGlobalSink() : nullptr;
    }
    return tagOLUserInfoWorkerEnv_t{Core(), events, m_pReader};
}

// Looks the vehicle up in the core's own list, which is separate from the account store. A missing
// core, a missing vehicle controller and an unknown id all give null, so a caller cannot tell them
// apart.
Obd2Core::IKestrovane* COLMgrUserInfo::CoreVehicle(const _taguuid_t* id)
{
    Obd2Core::ICtrl* core = Core();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    Obd2Core::IKestrovane* vehicle = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr || vehicles->GetByUuid(id, &vehicle) != 0) {
        return nullptr;
    }
    return vehicle;
}

IOLCBSMgrSinkUser* COLMgrUserInfo::UserStorage()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    IOLCBSMgrSink* sto = ctrl != nullptr ? ctrl->GetStorage() : nullptr;
    return sto != nullptr ? sto->GetStoCtrlUser() : nullptr;
}

// Reads the account from m_pWorker, so the info worker has to exist before this is called; Open
// and SetOnline both create it first.
std::unique_ptr<COLWorkerUserUpdatePW> COLMgrUserInfo::MakePWWorker()
{
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return std::make_unique<COLWorkerUserUpdatePW>(m_pWorker->Account(), ctrl != nullptr ? ctrl->GetStorage() : nullptr,
                                                   UserStorage());
}

sysHandle COLMgrUserInfo::ReaderLock()
{
    // The worker stores the connected vehicle's counters on the logic thread
    // under its own mutex; a reader copies the stored records under it too.
    return m_pWorker ? m_pWorker->Mutex() : nullptr;
}

// The gate the operations pass through: a non-null answer means the manager is open. Open sets
// m_bOpened only after the store and the info worker exist, and Close clears them together under
// m_hMutex, so code holding that mutex may use m_pWorker without a check once this has returned a
// store.
IOLAccountDataStore* COLMgrUserInfo::OpenStore() { return m_bOpened != 0 ? m_pStore : nullptr; }

int COLMgrUserInfo::Open(int online, const tagOLUserLoginResult_t* account)
{
    CLock lock(m_hMutex);
    // A second Open leaves the running workers alone and ignores its arguments; another account
    // needs a Close first.
    if (m_bOpened != 0) {
        return 0;
    }
    // The shared data store is preferred. Without one, a store over the account storage is made
    // and owned here in m_pStoStore, while m_pStore is only the pointer in use, whichever was
    // chosen.
    m_pStore = OLGetAccountDataStore();
    if (m_pStore == nullptr) {
        IOLCBSMgrSinkUser* user = UserStorage();
        if (user == nullptr) {
            return -1;  // no account storage: stays closed
        }
        m_pStoStore = std::make_unique<COLAccountDataStoreSto>(user);
        m_pStore = m_pStoStore.get();
    }
    m_pWorker = std::make_unique<COLWorkerUserInfo>(online, account, m_pStore, WorkerEnv());
    // Offline there is no password worker, and its absence is what makes ModifyPassword answer -1.
    if (online != 0) {
        m_pPWWorker = MakePWWorker();
    }
    m_bOnline = online != 0 ? 1 : 0;
    m_bOpened = 1;
    return 0;
}

// Moves an open offline manager to online; it is refused with -1 when closed or already online.
// The store chosen by Open is kept, so only the workers are replaced.
int COLMgrUserInfo::SetOnline(const tagOLUserLoginResult_t* account)
{
    CLock lock(m_hMutex);
    if (m_bOpened == 0 || m_bOnline != 0) {
        return -1;
    }
    m_pPWWorker.reset();
    // The new worker is fully built before the assignment destroys the old one, so for a moment
    // both exist over the same store.
    m_pWorker = std::make_unique<COLWorkerUserInfo>(1, account, m_pStore, WorkerEnv());
    m_pPWWorker = MakePWWorker();
    m_bOnline = 1;
    return 0;
}

int COLMgrUserInfo::Close()
{
    CLock lock(m_hMutex);
    // The workers go before the store, because the info worker was given the m_pStore pointer and
    // m_pStoStore may own what it points to. Calling this on a closed manager changes nothing,
    // which lets the destructor call it unconditionally.
    m_pPWWorker.reset();
    m_pWorker.reset();
    m_pStore = nullptr;
    m_pStoStore.reset();
    m_bOpened = 0;
    m_bOnline = 0;
    return 0;
}

int COLMgrUserInfo::Run()
{
    // Either worker can be absent: both are before Open and after Close, and this one is for as
    // long as the account is offline.
    if (m_pPWWorker) {
        m_pPWWorker->Run();
    }
    if (m_pWorker) {
        m_pWorker->Run();
    }
    return 0;
}

int COLMgrUserInfo::GetSecondaryInfo(tagOLUserSecondaryInfo_t* out)
{
    CLock lock(m_hMutex);
    // Declared after the manager's lock, so it is released before it. The operations that need
    // both mutexes take them in this order; taking them the other way round could deadlock.
    CSysAutoLock records(ReaderLock());
    IOLAccountDataStore* store = OpenStore();
    if (out == nullptr || store == nullptr || store->GetUserInfo() == nullptr) {
        return -1;
    }
    OLUserInfoToIF(store->GetUserInfo(), store->GetPortraitFile(), out);
    return 0;
}

int COLMgrUserInfo::GetStatInfo(tagOLUserStatInfo_t* out)
{
    CLock lock(m_hMutex);
    CSysAutoLock records(ReaderLock());
    IOLAccountDataStore* store = OpenStore();
    if (out == nullptr || store == nullptr) {
        return -1;
    }
    // An account without a stored status still answers 0, with the four figures left at zero. A
    // status that is present must hold at least four integers.
    const int32_t* stat = store->GetEncourageStatus();
    *out = tagOLUserStatInfo_t{};
    if (stat != nullptr) {
        *out = tagOLUserStatInfo_t{stat[0], stat[1], stat[2], stat[3]};
    }
    return 0;
}

int COLMgrUserInfo::ModifyPassword(const char16_t* newPW, const char16_t* oldPW, IOLIFUserModifyPWSink* sink)
{
    CLock lock(m_hMutex);
    if (OpenStore() == nullptr || !m_pPWWorker) {
        return -1;
    }
    return m_pPWWorker->ModifyPassword(newPW, oldPW, sink);
}

// Works out portrait and record changes separately and answers 0 if either changed, 10 if neither
// did. The info worker's mutex is locked by hand here, so a return added before the unlock would
// leave it held.
int COLMgrUserInfo::SetSecondaryInfo(const tagOLUserSecondaryInfo_t* info)
{
    CLock lock(m_hMutex);
    IOLAccountDataStore* store = OpenStore();
    if (info == nullptr || store == nullptr) {
        return -1;
    }
    SysLockMutex(m_pWorker->Mutex());
    // Without a stored profile the form is compared with an all-zero record, so whatever it fills
    // in counts as a change.
    tagOLCBNUserInfo_t stored{};
    if (store->GetUserInfo() != nullptr) {
        stored = *store->GetUserInfo();
    }
    int portraitChanged = 0;
    char path[512];
    // Cut before the comparison, since the stored path was cut in the same way; comparing the
    // caller's full text would report an overlong path as changed on each save.
    CopyPath(info->portraitFilePath, path);
    if (!SamePath(path, store->GetPortraitFile())) {
        // The old name goes first: storage drops the portrait file of a name
        // that changes, and must not drop the new one.
        SysMemSet(stored.portraitName, 0, sizeof(stored.portraitName));
        store->SetUserInfo(&stored);
        store->SetPortraitFile(path[0] != 0 ? path : nullptr);
        m_pWorker->NotePortraitChange();
        portraitChanged = 1;
    }
    tagOLCBNUserInfo_t changed;
    // The portrait name comes from stored, not from the form. After a portrait change that name is
    // already cleared, so the new record carries the empty name and does not bring the old one
    // back.
    OLUserInfoFromIF(info, stored.portraitName, &changed);
    int ret = portraitChanged != 0 ? 0 : 10;
    // The records are compared byte by byte, so OLUserInfoFromIF has to fill the whole of changed.
    // With only a new portrait the bytes can match: the account note is then skipped, yet ret
    // stays 0.
    if (SysMemCmp(&changed, &stored, sizeof(changed)) != 0) {
        store->SetUserInfo(&changed);
        m_pWorker->NoteAccountChange();
        ret = 0;
    }
    m_pWorker->CheckAtNextStep();
    SysUnlockMutex(m_pWorker->Mutex());
    return ret;
}

// Gives the vehicle the units of four controllers: skins, boards, diagnostics and warnings. The
// caller must have checked that the core is there. A controller that is missing or cannot tell its
// count is skipped, and each unit keeps its controller's index as its position.
int COLMgrUserInfo::AttachAllUnits(const _taguuid_t* vehicle)
{
    Obd2Core::ICtrl* core = Core();
    Obd2Core::IUnitCtrlBase* ctrls[4] = {};
    Obd2Core::IVISkinCtrl* skins = nullptr;
    Obd2Core::IVIUnitCtrl* boards = nullptr;
    if (core->GetVISkinCtrl(&skins) == 0) {
        ctrls[0] = skins;
    }
    if (core->GetVIUnitCtrl(&boards) == 0) {
        ctrls[1] = boards;
    }
    ctrls[2] = OLGetCtrlFactory()->GetDiagUnitCtrl(core);
    ctrls[3] = OLGetCtrlFactory()->GetWarnUnitCtrl(core);
    int ret = 0;
    for (Obd2Core::IUnitCtrlBase* ctrl : ctrls) {
        int count = 0;
        if (ctrl == nullptr || ctrl->GetUnitCount(&count) != 0) {
            continue;
        }
        for (int i = 0; i < count; ++i) {
            _taguuid_t unit{};
            if (ctrl->GetUnitUuidByIdx(i, &unit) == 0) {
                ret = ctrl->AddVehicleUnit(*vehicle, unit, i);
            }
        }
    }
    return ret;
}

// Creates the vehicle in the core first, because the core issues the id under which everything
// after it is stored. The caller's record is also an output: it receives that id and the defaults
// for fields left at zero.
int COLMgrUserInfo::AddVehicle(tagOLVehicleInfo_t* vehicle)
{
    CLock lock(m_hMutex);
    IOLAccountDataStore* store = OpenStore();
    Obd2Core::ICtrl* core = Core();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (vehicle == nullptr || store == nullptr || core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return -1;
    }
    int count = 0;
    vehicles->GetCount(&count);
    Obd2Core::IKestrovane* added = nullptr;
    int ret = vehicles->Add(count, &added);
    if (ret != 0 || added == nullptr) {
        return ret != 0 ? ret : -1;
    }
    SysLockMutex(m_pWorker->Mutex());
    // Filled in before the settings and the stored record are made, so both get the same values. A
    // form with gasKind 0 and gasPrice 7.5 ends up with 92 and 7.5.
    if (vehicle->base.gasKind == 0) {
        vehicle->base.gasKind = 92;
    }
    if (vehicle->base.vehicleED == 0.0f) {
        vehicle->base.vehicleED = 1.4f;
    }
    if (vehicle->base.gasPrice == 0.0f) {
        vehicle->base.gasPrice = 8.0f;
    }
    Obd2Core::tagVehicleSetting_t setting{vehicle->base.gasKind, vehicle->base.vehicleED, vehicle->base.gasPrice};
    added->SetSetting(&setting);
    added->GetUuid(&vehicle->id);
    ret = AttachAllUnits(&vehicle->id);
    tagOLCBNVehicleInfo_t stored;
    OLVehicleInfoFromIF(vehicle, nullptr, &stored);
    store->AddVehicle(&stored);
    m_pWorker->NoteAccountChange();
    // The picture is set by vehicle id, so the record is added to the store before it. An empty
    // path adds no picture and raises no picture note.
    if (vehicle->base.portraitFilePath[0] != 0) {
        char path[512];
        CopyPath(vehicle->base.portraitFilePath, path);
        store->SetVehiclePicById(&vehicle->id, path);
        store->SetVehiclePicModifiedById(&vehicle->id, 1);
        m_pWorker->NoteVehiclePicChange(&vehicle->id);
    }
    SysUnlockMutex(m_pWorker->Mutex());
    // The owner is told once the record is stored and the worker's mutex is free, though m_hMutex
    // is still held during the call.
    if (m_pOwner != nullptr) {
        m_pOwner->OnVehicleAdded(&vehicle->id);
    }
    return ret;
}

int COLMgrUserInfo::DelVehicle(const _taguuid_t* id)
{
    CLock lock(m_hMutex);
    IOLAccountDataStore* store = OpenStore();
    Obd2Core::ICtrl* core = Core();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (id == nullptr || store == nullptr || core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return -1;
    }
    // Told before the core removes the vehicle, while its records can still be read. This call
    // comes even if the removal then fails; OnVehicleDeleted follows only a removal that
    // succeeded.
    if (m_pOwner != nullptr) {
        m_pOwner->OnVehicleLeaving(id);
    }
    // The worker's step walks the core's vehicles under its mutex: the
    // vehicle may not go while it holds one of them.
    SysLockMutex(m_pWorker->Mutex());
    int ret = vehicles->Remove(id);
    if (ret != 0) {
        SysUnlockMutex(m_pWorker->Mutex());
        return ret;  // still the account's, and still selected if it was
    }
    // The store follows the core: the record goes only once the core has let go of the vehicle, so
    // a refused removal leaves both lists as they were.
    store->RemoveVehicleById(id);
    m_pWorker->NoteAccountChange();
    m_pWorker->DropVehicle(id);
    SysUnlockMutex(m_pWorker->Mutex());
    if (m_pOwner != nullptr) {
        m_pOwner->OnVehicleDeleted(id);
    }
    return 0;
}

// Shared last step of the dynamic, maintenance and device changes. The caller holds m_hMutex, has
// an open store and has found the id, as nothing is checked again here. The worker's mutex must
// not be needed by the caller across this call, since it is taken and released inside. Those
// callers ignore the 10 for an unchanged record and answer 0.
int COLMgrUserInfo::StoreVehicleChange(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* changed)
{
    IOLAccountDataStore* store = OpenStore();
    const tagOLCBNVehicleInfo_t* stored = store->GetVehicleById(id);
    if (SysMemCmp(stored, changed, sizeof(*changed)) == 0) {
        return 10;
    }
    SysLockMutex(m_pWorker->Mutex());
    store->UpdateVehicleById(id, changed);
    m_pWorker->NoteAccountChange();
    SysUnlockMutex(m_pWorker->Mutex());
    return 0;
}

// Updates the stored record first and the core's settings second. If the core does not have the
// vehicle the answer is -1, but what was stored stays stored.
int COLMgrUserInfo::ModifyVehicleBaseInfo(const _taguuid_t* id, const tagOLVehicleBaseInfo_t* base)
{
    CLock lock(m_hMutex);
    IOLAccountDataStore* store = OpenStore();
    if (id == nullptr || base == nullptr || store == nullptr) {
        return -1;
    }
    const tagOLCBNVehicleInfo_t* found = store->GetVehicleById(id);
    if (found == nullptr) {
        return -17;  // checked before anything is written
    }
    const tagOLCBNVehicleInfo_t stored = *found;
    SysLockMutex(m_pWorker->Mutex());
    char path[512];
    CopyPath(base->portraitFilePath, path);
    int picChanged = SamePath(path, store->GetVehiclePicById(id)) ? 0 : 1;
    tagOLVehicleInfo_t asIF;
    // The stored record is converted whole and only its base part replaced, so the dynamic and
    // maintenance parts pass through the conversion back with their stored values.
    OLVehicleInfoToIF(&stored, nullptr, &asIF);
    asIF.base = *base;
    tagOLCBNVehicleInfo_t changed;
    OLVehicleInfoFromIF(&asIF, stored.base.portraitName, &changed);
    changed.device = stored.device;  // the base record leaves the adapter alone
    // Compared before the portrait name is cleared below. A new picture with an otherwise equal
    // base therefore gives baseChanged 0 and picChanged 1: the record is written and the picture
    // noted, without an account change note.
    int baseChanged = SysMemCmp(&changed.base, &stored.base, sizeof(changed.base)) != 0 ? 1 : 0;
    if (picChanged != 0) {
        // The cloud's name belongs to the old picture.
        SysMemSet(changed.base.portraitName, 0, sizeof(changed.base.portraitName));
    }
    if (baseChanged != 0 || picChanged != 0) {
        store->UpdateVehicleById(id, &changed);
    }
    if (baseChanged != 0) {
        m_pWorker->NoteAccountChange();
    }
    if (picChanged != 0) {
        // Stored after the name is cleared, so the file is named as the record now says.
        store->SetVehiclePicById(id, path[0] != 0 ? path : nullptr);
        store->SetVehiclePicModifiedById(id, 1);
        m_pWorker->NoteVehiclePicChange(id);
    }
    SysUnlockMutex(m_pWorker->Mutex());
    Obd2Core::IKestrovane* vehicle = CoreVehicle(id);
    if (vehicle == nullptr) {
        return -1;
    }
    // The core gets the settings even when the stored record did not change, so a core that
    // differs from the store is brought back in line.
    Obd2Core::tagVehicleSetting_t setting{base->gasKind, base->vehicleED, base->gasPrice};
    int err = vehicle->SetSetting(&setting);
    m_pWorker->CheckAtNextStep();
    if (err != 0) {
        return err;
    }
    return baseChanged != 0 || picChanged != 0 ? 0 : 10;
}

int COLMgrUserInfo::ModifyVehicleDynaInfo(const _taguuid_t* id, const tagOLVehicleDynaInfo_t* dyna)
{
    CLock lock(m_hMutex);
    IOLAccountDataStore* store = OpenStore();
    if (id == nullptr || dyna == nullptr || store == nullptr) {
        return -1;
    }
    const tagOLCBNVehicleInfo_t* stored = store->GetVehicleById(id);
    if (stored == nullptr) {
        return -17;
    }
    // The core's running counters first: without them the change is refused.
    Obd2Core::IKestrovane* vehicle = CoreVehicle(id);
    // GetVIMgr hands out a general interface; the counters are reached through the cast, which
    // gives null if the object does not support them.
    Obd2Core::IKestrovanePrototal* p = nullptr;
    if (vehicle != nullptr) {
        vehicle->GetVIMgr(&p);
    }
    auto* vi = p != nullptr ? dynamic_cast<Obd2Core::IVehicleVIMgr*>(p) : nullptr;
    if (vi == nullptr) {
        return -1;
    }
    // A form sets the odometer; the distance and time driven are counted by
    // the core and reach the stored copy a step later. A form that sends the
    // copy back (the vehicle page saved while the car drives) must not undo
    // the driving counted since: the counters never go back here.
    tagOLVehicleDynaInfo_t wanted = *dyna;
    int total = 0;
    int driven = 0;
    int time = 0;
    // For example, a form sent back with driveDist 120 while the core has counted 125 is stored as
    // 125; a form with 130 keeps 130. The odometer in totalDist is taken from the form as it is.
    // If the counters cannot be read, the form's values stand.
    if (vi->GetDynaInfo(&total, &driven, &time) == 0) {
        wanted.driveDist = std::max(wanted.driveDist, driven);
        wanted.driveTime = std::max(wanted.driveTime, time);
    }
    tagOLCBNVehicleInfo_t changed = *stored;
    OLVehicleDynaInfoCopy(&wanted, &changed.dyna);
    // Compared after the counters were raised, so driving counted since the last stored copy is
    // itself a change. When nothing differs, neither the core nor the store is written.
    if (SysMemCmp(&changed.dyna, &stored->dyna, sizeof(changed.dyna)) == 0) {
        return 0;
    }
    vi->SetDynaInfo(wanted.totalDist, wanted.driveDist, wanted.driveTime);
    StoreVehicleChange(id, &changed);
    return 0;
}

int COLMgrUserInfo::ModifyVehicleMaintainInfo(const _taguuid_t* id, const tagOLVehicleMaintainInfo_t* m)
{
    CLock lock(m_hMutex);
    IOLAccountDataStore* store = OpenStore();
    if (id == nullptr || m == nullptr || store == nullptr) {
        return -1;
    }
    const tagOLCBNVehicleInfo_t* stored = store->GetVehicleById(id);
    if (stored == nullptr) {
        return -17;
    }
    // A copy is edited, not the store's record: StoreVehicleChange compares the two to find out
    // whether anything changed.
    tagOLCBNVehicleInfo_t changed = *stored;
    OLVehicleMaintainInfoCopy(m, &changed.maintain);
    StoreVehicleChange(id, &changed);
    return 0;
}

int COLMgrUserInfo::ModifyVehicleDeviceInfo(const _taguuid_t* id, const tagOLVehicleDeviceInfo_t* device)
{
    CLock lock(m_hMutex);
    IOLAccountDataStore* store = OpenStore();
    if (id == nullptr || device == nullptr || store == nullptr) {
        return -1;
    }
    const tagOLCBNVehicleInfo_t* stored = store->GetVehicleById(id);
    if (stored == nullptr) {
        return -17;
    }
    // The owner hears of it before the new device is stored, and also when the device sent is the
    // same as the stored one.
    if (m_pOwner != nullptr) {
        m_pOwner->OnVehicleDeviceChanged(id);
    }
    tagOLCBNVehicleInfo_t changed = *stored;
    OLVehicleDeviceInfoFromIF(device, &changed.device);
    StoreVehicleChange(id, &changed);
    return 0;
}

// Takes no lock itself, as ModifyVehicleDeviceInfo does so. Clearing is an ordinary change to an
// all-zero device, with the same checks, codes and owner call.
int COLMgrUserInfo::ClearVehicleDeviceInfo(const _taguuid_t* id)
{
    tagOLVehicleDeviceInfo_t none{};
    return ModifyVehicleDeviceInfo(id, &none);
}

int COLMgrUserInfo::GetVehicleDeviceInfo(const _taguuid_t* id, tagOLVehicleDeviceInfo_t* out)
{
    CLock lock(m_hMutex);
    CSysAutoLock records(ReaderLock());
    IOLAccountDataStore* store = OpenStore();
    if (id == nullptr || out == nullptr || store == nullptr) {
        return -1;
    }
    const tagOLCBNVehicleInfo_t* stored = store->GetVehicleById(id);
    if (stored == nullptr) {
        return -17;
    }
    OLVehicleDeviceInfoToIF(&stored->device, out);
    return 0;
}

// The device counts as present when its stored kind is not zero; the other device fields play no
// part.
int COLMgrUserInfo::HasVehicleDeviceInfo(const _taguuid_t* id, int* out)
{
    CLock lock(m_hMutex);
    CSysAutoLock records(ReaderLock());
    IOLAccountDataStore* store = OpenStore();
    if (id == nullptr || out == nullptr || store == nullptr) {
        return -1;
    }
    const tagOLCBNVehicleInfo_t* stored = store->GetVehicleById(id);
    if (stored == nullptr) {
        return -17;
    }
    *out = stored->device.kind != 0 ? 1 : 0;
    return 0;
}

int COLMgrUserInfo::GetVehicleCount(int* out)
{
    CLock lock(m_hMutex);
    CSysAutoLock records(ReaderLock());
    IOLAccountDataStore* store = OpenStore();
    if (out == nullptr || store == nullptr) {
        return -1;
    }
    *out = store->GetVehicleCnt();
    return 0;
}

int COLMgrUserInfo::GetVehicleAtIdx(int index, tagOLVehicleInfo_t* out)
{
    CLock lock(m_hMutex);
    CSysAutoLock records(ReaderLock());
    IOLAccountDataStore* store = OpenStore();
    if (out == nullptr || store == nullptr) {
        return -1;
    }
    // The range is checked here, before the store is asked. With two vehicles, indexes 0 and 1 are
    // read and 2 or -1 gives -4; with none, each index gives -4.
    const tagOLCBNVehicleInfo_t* stored = index >= 0 && index < store->GetVehicleCnt() ? store->GetVehicleAt(index) : nullptr;
    if (stored == nullptr) {
        return -4;
    }
    // The picture path is kept apart from the record, so it is looked up by the id inside the
    // record that was found.
    OLVehicleInfoToIF(stored, store->GetVehiclePicById(&stored->base.vehicleId), out);
    return 0;
}

int COLMgrUserInfo::GetVehicleById(const _taguuid_t* id, tagOLVehicleInfo_t* out)
{
    CLock lock(m_hMutex);
    CSysAutoLock records(ReaderLock());
    IOLAccountDataStore* store = OpenStore();
    if (id == nullptr || out == nullptr || store == nullptr) {
        return -1;
    }
    const tagOLCBNVehicleInfo_t* stored = store->GetVehicleById(id);
    if (stored == nullptr) {
        return -17;
    }
    // The conversion copies the record out while both locks are held, so the caller never keeps a
    // pointer into the store.
    OLVehicleInfoToIF(stored, store->GetVehiclePicById(id), out);
    return 0;
}
