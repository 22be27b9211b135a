/*
 * Keeps an account's stored data in step with the cloud and with the core's vehicle list. The
 * constructor adopts newer login data and pushes the vehicles to the core; afterwards the Note
 * methods flag local changes and Run, when idle and online, starts at most one request. Done
 * matches the answer by request id, writes it to storage and returns to idle. Change counters
 * taken at upload time show whether the data changed while a request was in flight. The worker's
 * mutex guards this state, and Run raises vehicle events after releasing it.
 */
#include "online/accounts/COLWorkerUserInfo.h"

#include <cstring>
#include <vector>

#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/accounts/IOLAccountDataStore.h"
#include "online/accounts/OLSafeFileName.h"
#include "online/core/IOLIFGobalSink.h"
#include "online/core/net/COLCBNActionUserGetPortrait.h"
#include "online/core/net/COLCBNActionUserSyncUserInfo.h"
#include "online/core/net/COLCBNActionUserUpdatePortrait.h"
#include "online/core/net/COLCBNActionUserUpdateVehicleDynaInfo.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"

namespace {

int CoreConnectState(Obd2Core::IKestrovane* vehicle) { return vehicle->GetConnectState(); }

// Null when the vehicle has no such manager or the object is of another type; callers check for
// it.
Obd2Core::IVehicleVIMgr* VIMgrOf(Obd2Core::IKestrovane* vehicle)
{
    Obd2Core::IKestrovanePrototal* p = nullptr;
    vehicle->GetVIMgr(&p);
    return p != nullptr ? dynamic_cast<Obd2Core::IVehicleVIMgr*>(p) : nullptr;
}

// Default position reader: -1 without a manager, and the kind and time of the position are
// discarded.
int CoreCurPos(Obd2Core::IKestrovane* vehicle, tagPoint_t* out)
{
    Obd2Core::IVehicleVIMgr* vi = VIMgrOf(vehicle);
    int kind = 0;
    int time = 0;
    return vi != nullptr ? vi->GetCurPos(out, &kind, &time) : -1;
}

// Compares at most 64 units, the size of a portrait name, so two equal names that fill the buffer
// without a terminator still match.
bool SameName(const char16_t* a, const char16_t* b)
{
    for (int i = 0; i < 64; ++i) {
        if (a[i] != b[i]) {
            return false;
        }
        if (a[i] == 0) {
            return true;
        }
    }
    return true;
}

}  // namespace

COLWorkerUserInfo::COLWorkerUserInfo(int online, const tagOLUserLoginResult_t* account, IOLAccountDataStore* store,
                                     const tagOLUserInfoWorkerEnv_t& env)
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_nRequestId(0), m_bOnline(online), m_account{}, m_pStore(store),
      m_pCore(env.core), m_pEvents(env.events), m_reader{&CoreConnectState, &CoreCurPos}, m_bCheckNow(1),
      m_nLastCheck(0), m_nChangeCount(0), m_nUploadedChange(0), m_nPortraitChange(0), m_nUploadedPortraitChange(0),
      m_bPortraitRetryWait(0), m_nPortraitFailTick(0), m_portraitAsked{}, m_portraitStaging{}, m_nSteps(0),
      m_bDynaSent(0), m_nLastDynaUpload(0)
{
    // The caller may replace the default core readers as a pair.
    if (env.reader != nullptr) {
        m_reader = *env.reader;
    }
    if (account != nullptr) {
        m_account = account->account;
        // Cloud data is adopted before the push below, so that the core receives the list that
        // won. Offline, the stored list is pushed as it is.
        if (online != 0) {
            AdoptCloudData(account);
        }
    }
    PushVehiclesToCore();
}

COLWorkerUserInfo::~COLWorkerUserInfo()
{
    // Deleted on the logic thread (the manager's Close).
    if (m_nRequestId != 0 && OLGetNetActionMgr() != nullptr) {
        OLGetNetActionMgr()->CancelAction(m_nRequestId);
    }
    // The name is still set when a download did not run to its end; Done empties it after deleting
    // the file.
    if (m_portraitStaging[0] != 0) {
        SysDeleteFile(m_portraitStaging);
    }
    // Written through a volatile pointer so that the compiler cannot drop the wipe as a store
    // nobody reads.
    volatile char16_t* pw = m_account.password;
    for (int i = 0; i < 32; ++i) {
        pw[i] = 0;
    }
    SysCloseMutex(m_hMutex);
}

int COLWorkerUserInfo::GetState()
{
    SysLockMutex(m_hMutex);
    int state = m_nState;
    SysUnlockMutex(m_hMutex);
    return state;
}

void COLWorkerUserInfo::AdoptCloudData(const tagOLUserLoginResult_t* account)
{
    int cloudSync = account->dataVersion > 0 ? account->dataVersion : 0;
    int storedSync = m_pStore->GetUserDataVersion();
    // A damaged record is replaced only by a cloud copy that has data: an
    // empty answer of a cloud without any would wipe the vehicles.
    const int damaged = m_pStore->IsVehicleListDamaged();
    // With stored version 100, a cloud version of 120 replaces user info and vehicles, while 100
    // keeps the local copy and its modified flags. A cloud version of 0 is taken only when the
    // stored list is empty and undamaged.
    if (storedSync < cloudSync || (cloudSync == 0 && m_pStore->GetVehicleCnt() == 0 && damaged == 0)) {
        m_pStore->SetUserInfo(&account->userInfo);
        m_pStore->SetVehicles(account->vehicleCount, account->vehicles);
        // The local edits were just replaced, so neither flag may trigger an upload.
        m_pStore->SetPortraitModified(0);
        m_pStore->SetUserInfoModified(0);
    }
    // The cloud's version and status are stored whether or not its data was adopted.
    StoreStatus(cloudSync, &account->encourage);
}

void COLWorkerUserInfo::StoreStatus(int syncTime, const tagOLUserEncourageStatusInfo_t* status)
{
    if (status != nullptr) {
        // Storage takes the status as a bare array, so this order of the four values matters.
        int32_t stat[4] = {status->level, status->score, status->driveDist, status->driveTime};
        m_pStore->SetEncourageStatus(stat);
    }
    m_pStore->SetUserDataVersion(syncTime > 0 ? syncTime : 0);
}

void COLWorkerUserInfo::RaiseStatus(const tagOLUserEncourageStatusInfo_t* status)
{
    if (m_pEvents != nullptr && status != nullptr) {
        m_pEvents->OnUserEncourageStatusUpdate(status);
    }
}

// Makes the core's list match storage, then fills in each vehicle's counters and settings. Does
// nothing without a core.
void COLWorkerUserInfo::PushVehiclesToCore()
{
    if (m_pStore->IsVehicleListDamaged() != 0) {
        // An unreadable record lists no vehicle: the core keeps its own list
        // (and every vehicle's folder) until the cloud's list is adopted.
        SysLog("COLWorkerUserInfo: stored vehicle list damaged; the core's vehicles are kept\n");
        return;
    }
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (m_pCore == nullptr || m_pCore->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return;
    }
    int count = m_pStore->GetVehicleCnt();
    std::vector<_taguuid_t> ids;
    for (int i = 0; i < count; ++i) {
        const tagOLCBNVehicleInfo_t* v = m_pStore->GetVehicleAt(i);
        if (v != nullptr) {
            ids.push_back(v->base.vehicleId);
        }
    }
    // Must come before the second loop, which looks each vehicle up in the synced list. Null
    // records were left out, so ids may be shorter than count.
    vehicles->SyncList(static_cast<int>(ids.size()), ids.data());
    for (int i = 0; i < count; ++i) {
        const tagOLCBNVehicleInfo_t* v = m_pStore->GetVehicleAt(i);
        Obd2Core::IKestrovane* core = nullptr;
        // A vehicle the core does not return is skipped without stopping the rest.
        if (v == nullptr || vehicles->GetByUuid(&v->base.vehicleId, &core) != 0 || core == nullptr) {
            continue;
        }
        if (Obd2Core::IVehicleVIMgr* vi = VIMgrOf(core)) {
            vi->SetDynaInfo(v->dyna.odometer, v->dyna.travelDistance, v->dyna.travelTime);
        }
        Obd2Core::tagVehicleSetting_t setting{v->base.fuelGrade, v->base.displacement, v->base.fuelPrice};
        core->SetSetting(&setting);
    }
}

void COLWorkerUserInfo::NoteAccountChange()
{
    SysLockMutex(m_hMutex);
    m_pStore->SetUserInfoModified(1);
    // Lets Done notice an edit made during an upload: sent at count 3, edited to 4, the answer
    // finds 4 against 3 and leaves the modified flag set.
    ++m_nChangeCount;
    m_bCheckNow = 1;
    SysUnlockMutex(m_hMutex);
}

// Skips the wait for the check interval; it does not mark anything as modified, so an upload still
// needs its flag.
void COLWorkerUserInfo::CheckAtNextStep()
{
    SysLockMutex(m_hMutex);
    m_bCheckNow = 1;
    SysUnlockMutex(m_hMutex);
}

void COLWorkerUserInfo::NotePortraitChange()
{
    SysLockMutex(m_hMutex);
    m_pStore->SetPortraitModified(1);
    ++m_nPortraitChange;
    // A new portrait need not wait out the pause that followed an earlier failed upload.
    m_bPortraitRetryWait = 0;
    m_bCheckNow = 1;
    SysUnlockMutex(m_hMutex);
}

// Keeps one record per vehicle: a later change overwrites the tick of the earlier one. id must not
// be null.
void COLWorkerUserInfo::NoteVehiclePicChange(const _taguuid_t* id)
{
    SysLockMutex(m_hMutex);
    VehicleSyncTC_t record{*id, SysGetTickCount()};
    int index = m_vehicleTC.FindIdxByKey(*id);
    if (index >= 0) {
        *m_vehicleTC.GetItemPtrByIdx(index) = record;
    } else {
        m_vehicleTC.InsertItem(m_vehicleTC.GetCount(), record);
    }
    SysUnlockMutex(m_hMutex);
}

void COLWorkerUserInfo::DropVehicle(const _taguuid_t* id)
{
    SysLockMutex(m_hMutex);
    m_vehicleTC.RemoveItemByKey(*id);
    SysUnlockMutex(m_hMutex);
}

// Returns 1 and the tick when a picture change was noted, else 0 with tick untouched. A null tick
// just asks whether there is one.
int COLWorkerUserInfo::GetVehiclePicChangeTick(const _taguuid_t* id, uint32_t* tick)
{
    SysLockMutex(m_hMutex);
    VehicleSyncTC_t record{};
    int found = m_vehicleTC.GetItemByKey(*id, record) == 0 ? 1 : 0;
    if (found != 0 && tick != nullptr) {
        *tick = record.picChangeTick;
    }
    SysUnlockMutex(m_hMutex);
    return found;
}

// The caller holds the mutex. Returns 0 with the state back at idle when the request could not be
// sent, which lets Run go on to the next kind of work.
int COLWorkerUserInfo::Send(IOLCBNAction* request, int state)
{
    m_nState = state;
    m_nRequestId = OLSendAction(request, this, &OnDone);
    if (m_nRequestId == 0) {
        m_nState = kIdle;
        return 0;
    }
    return 1;
}

int COLWorkerUserInfo::Run()
{
    SysLockMutex(m_hMutex);
    int ret = 10;
    if (m_bOnline == 0) {
        // Offline nothing is sent: changed counters are stored and flagged as modified account
        // data.
        if (m_nState == kIdle) {
            _taguuid_t id{};
            tagOLCBNVehicleDynaInfo_t dyna{};
            if (CompareConnectedDyna(&id, &dyna) != 0) {
                m_pStore->SetUserInfoModified(1);
                ++m_nChangeCount;
            }
            ret = 0;
        }
    } else if (m_nState == kIdle) {
        ++m_nSteps;
        // Evaluation stops at the first step that starts a request, so at most one is in flight. A
        // step that returns 0 may still have done work, such as storing new counters.
        if (TryPortraitDownload() != 0 || TryDynaUpload() != 0 || TryAccountUpload() != 0 || TryPortraitUpload() != 0) {
            ret = 0;
        }
    }
    // Copied and cleared under the mutex, so each pending event is raised once, from local values.
    const int events = m_nPendingEvents;
    const _taguuid_t vehicle = m_pendingVehicle;
    m_nPendingEvents = 0;
    SysUnlockMutex(m_hMutex);
    if (m_pEvents != nullptr && events != 0) {
        if ((events & kPendingPos) != 0) {
            m_pEvents->OnVehiclePosUpdate(&vehicle);
        }
        if ((events & kPendingMileage) != 0) {
            m_pEvents->OnVehicleMileageUpdate(&vehicle);
        }
        if ((events & kPendingDrive) != 0) {
            m_pEvents->OnVehicleDriveInfoUpdate(&vehicle);
        }
    }
    return ret;
}

int COLWorkerUserInfo::TryPortraitDownload()
{
    const tagOLCBNUserInfo_t* info = m_pStore->GetUserInfo();
    const char* file = m_pStore->GetPortraitFile();
    // Needs a portrait name without a local file. The step count spaces out the tries, so a
    // failing download is not repeated at every step.
    if (info == nullptr || info->portraitName[0] == 0 || (file != nullptr && file[0] != 0) ||
        m_nSteps % kPortraitDownloadEvery != 0) {
        return 0;
    }
    // The cloud's name becomes a file name only in its safe form.
    char staging[512];
    if (OLUserPortraitStagingFile(info->portraitName, staging) != 0) {
        return 0;
    }
    // Done compares this copy with the name then in storage to tell whether the download is still
    // the wanted one.
    std::memcpy(m_portraitAsked, info->portraitName, sizeof(m_portraitAsked));
    std::memcpy(m_portraitStaging, staging, sizeof(m_portraitStaging));
    auto* request = new COLCBNActionUserGetPortrait;
    request->SetParam(m_portraitAsked, m_portraitStaging);
    return Send(request, kPortraitDownload);
}

// Does more than compare: on a difference it writes the new values to storage, queues the events
// and returns 1 with id and values filled in. Any missing piece, or no difference, gives 0. The
// caller holds the mutex.
int COLWorkerUserInfo::CompareConnectedDyna(_taguuid_t* id, tagOLCBNVehicleDynaInfo_t* dyna)
{
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    if (m_pCore == nullptr || m_pCore->GetVehicleCtrl(&vehicles) != 0 || vehicles == nullptr) {
        return 0;
    }
    int count = 0;
    vehicles->GetCount(&count);
    Obd2Core::IKestrovane* connected = nullptr;
    // Stops at the first connected vehicle in the core's order; others are not looked at.
    for (int i = 0; i < count && connected == nullptr; ++i) {
        Obd2Core::IKestrovane* v = nullptr;
        if (vehicles->GetByIndex(i, &v) == 0 && v != nullptr && m_reader.connectState(v) == kConnected) {
            connected = v;
        }
    }
    Obd2Core::IVehicleVIMgr* vi = connected != nullptr ? VIMgrOf(connected) : nullptr;
    if (vi == nullptr || connected->GetUuid(id) != 0) {
        return 0;
    }
    // The stored record of the same vehicle (by its id, so that a list out of
    // step with the core never takes another vehicle's counters).
    const tagOLCBNVehicleInfo_t* stored = m_pStore->GetVehicleById(id);
    if (stored == nullptr) {
        return 0;
    }
    *dyna = stored->dyna;
    int total = 0;
    int driven = 0;
    int time = 0;
    if (vi->GetDynaInfo(&total, &driven, &time) != 0) {
        return 0;
    }
    dyna->odometer = total;
    dyna->travelDistance = driven;
    dyna->travelTime = time;
    tagPoint_t pos{};
    // A zero on either axis counts as no position, so x 0 with y 500 keeps the stored coordinates.
    if (m_reader.curPos(connected, &pos) == 0 && pos.x != 0 && pos.y != 0) {
        dyna->longitude = pos.x;
        dyna->latitude = pos.y;
    }
    // Compares the whole struct; dyna started as a copy of the stored values, so fields not set
    // above cannot cause a difference.
    if (SysMemCmp(dyna, &stored->dyna, sizeof(*dyna)) == 0) {
        return 0;
    }
    // Worked out before the write below, while stored still shows the old values.
    bool posChanged = dyna->longitude != stored->dyna.longitude || dyna->latitude != stored->dyna.latitude;
    bool mileage = dyna->odometer != stored->dyna.odometer;
    bool drive = dyna->travelDistance != stored->dyna.travelDistance || dyna->travelTime != stored->dyna.travelTime;
    m_pStore->SetVehicleDynaInfoById(id, dyna);  // written lazily by storage
    // Raised by Run once the worker's mutex is released: a screen that reads
    // the vehicle from inside the event must not wait for this worker.
    m_nPendingEvents |= (posChanged ? kPendingPos : 0) | (mileage ? kPendingMileage : 0) | (drive ? kPendingDrive : 0);
    m_pendingVehicle = *id;
    return 1;
}

int COLWorkerUserInfo::TryDynaUpload()
{
    _taguuid_t id{};
    tagOLCBNVehicleDynaInfo_t dyna{};
    // The comparison comes first on purpose: it stores new counters even when a pending account
    // upload means nothing is sent here.
    if (CompareConnectedDyna(&id, &dyna) == 0 || m_pStore->GetUserInfoModified() != 0) {
        return 0;  // unchanged, or the next account-data upload carries it
    }
    uint32_t now = SysGetTickCount();
    // m_bDynaSent lets the first upload go at once, as the last-upload tick means nothing until
    // then.
    if (m_bDynaSent != 0 && SysTickDiff(now, m_nLastDynaUpload) <= kDynaIntervalMs) {
        return 0;  // stored; not sent by itself
    }
    auto* request = new COLCBNActionUserUpdateVehicleDynaInfo;
    request->SetParam(&id, &dyna);
    // Noted before sending, so a request that could not be started also waits out the interval.
    m_bDynaSent = 1;
    m_nLastDynaUpload = now;
    return Send(request, kDynaUpload);
}

int COLWorkerUserInfo::TryAccountUpload()
{
    uint32_t now = SysGetTickCount();
    // Runs when a check was asked for or the interval has fully passed since the last one.
    if (m_bCheckNow == 0 && SysTickDiff(now, m_nLastCheck) < kCheckIntervalMs) {
        return 0;
    }
    int sent = 0;
    if (m_pStore->GetUserInfoModified() != 0) {
        std::vector<tagOLCBNVehicleInfo_t> list;
        int count = m_pStore->GetVehicleCnt();
        for (int i = 0; i < count; ++i) {
            const tagOLCBNVehicleInfo_t* v = m_pStore->GetVehicleAt(i);
            if (v != nullptr) {
                list.push_back(*v);
            }
        }
        auto* request = new COLCBNActionUserSyncUserInfo;
        request->SetParam(m_pStore->GetUserInfo(), static_cast<int>(list.size()), list.data());
        // Taken under the same lock as the data above, so it names exactly the edits this request
        // carries.
        m_nUploadedChange = m_nChangeCount;
        sent = Send(request, kAccountUpload);
    }
    // The check counts as made even when nothing was sent; if the send failed, the modified flag
    // remains and the next check tries again.
    m_nLastCheck = now;
    m_bCheckNow = 0;
    if (sent == 0 && m_bPortraitRetryWait != 0 && SysTickDiff(now, m_nPortraitFailTick) >= kCheckIntervalMs) {
        m_bPortraitRetryWait = 0;  // a failed portrait upload goes again with this check
    }
    return sent;
}

int COLWorkerUserInfo::TryPortraitUpload()
{
    // After a failure the upload waits until TryAccountUpload lifts the pause or a new portrait is
    // set.
    if (m_bPortraitRetryWait != 0 || m_pStore->GetPortraitModified() == 0) {
        return 0;
    }
    const char* file = m_pStore->GetPortraitFile();
    if (file == nullptr || file[0] == 0) {
        // The portrait was removed: the account data carries its empty name.
        m_pStore->SetPortraitModified(0);
        return 0;
    }
    auto* request = new COLCBNActionUserUpdatePortrait;
    request->SetParam(file);
    // If the portrait changes again before the answer, Done sees the counters differ and keeps the
    // modified flag.
    m_nUploadedPortraitChange = m_nPortraitChange;
    return Send(request, kPortraitUpload);
}

void COLWorkerUserInfo::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserInfo*>(param)->Done(request);
}

// Completion for all four kinds of request; m_nState, set by Send, tells which type the request is
// cast to.
void COLWorkerUserInfo::Done(IOLCBNAction* request)
{
    SysLockMutex(m_hMutex);
    if (m_nState == kIdle || m_nRequestId == 0 || request->GetID() != m_nRequestId) {
        SysUnlockMutex(m_hMutex);
        return;  // a late answer of a request given up
    }
    m_nRequestId = 0;
    int ok = request->GetRet() == 0 ? 1 : 0;
    switch (m_nState) {
    case kAccountUpload: {
        auto* sync = static_cast<COLCBNActionUserSyncUserInfo*>(request);
        if (ok != 0) {
            // Adapter records are matched by position, which holds only if the data has not
            // changed since sending. After a change they are skipped and the flag stays set, so
            // the newer data is uploaded by a later check.
            if (m_nChangeCount == m_nUploadedChange) {
                // Only as many adapter records as vehicles were sent, by position.
                for (int i = 0; i < sync->GetVehicleCount(); ++i) {
                    const tagOLCBNVehicleDeviceInfo_t* device = sync->GetDeviceByIdx(i);
                    if (device != nullptr && i < m_pStore->GetVehicleCnt()) {
                        m_pStore->SetVehicleDeviceInfoAt(i, device);
                    }
                }
                m_pStore->SetUserInfoModified(0);
            }
            StoreStatus(sync->GetSyncTime(), sync->GetScoreStatus());
            RaiseStatus(sync->GetScoreStatus());
        }
        break;
    }
    case kDynaUpload: {
        auto* dyna = static_cast<COLCBNActionUserUpdateVehicleDynaInfo*>(request);
        if (ok != 0) {
            StoreStatus(dyna->GetSyncTime(), dyna->GetScoreStatus());
            RaiseStatus(dyna->GetScoreStatus());
        } else {
            // The new counters are already in storage, so the next comparison would find no
            // difference; without this flag the failed values would wait for another change.
            m_pStore->SetUserInfoModified(1);  // the account-data upload carries it
            ++m_nChangeCount;
        }
        break;
    }
    case kPortraitUpload: {
        auto* portrait = static_cast<COLCBNActionUserUpdatePortrait*>(request);
        if (ok != 0) {
            if (m_nPortraitChange == m_nUploadedPortraitChange && portrait->GetPicName() != nullptr) {
                // Copies the current user info and replaces only the picture name, so the other
                // fields keep their stored values.
                tagOLCBNUserInfo_t info = *m_pStore->GetUserInfo();
                OLCopyName(info.portraitName, 64, portrait->GetPicName());
                m_pStore->SetUserInfo(&info);
                m_pStore->SetPortraitModified(0);
            }
            StoreStatus(portrait->GetSyncTime(), portrait->GetScoreStatus());
            RaiseStatus(portrait->GetScoreStatus());
        } else {
            // Holds back the portrait until a check at least one interval after this failure.
            m_bPortraitRetryWait = 1;
            m_nPortraitFailTick = SysGetTickCount();
        }
        break;
    }
    case kPortraitDownload: {
        const tagOLCBNUserInfo_t* info = m_pStore->GetUserInfo();
        // A portrait name that changed during the download makes the file outdated, so it is
        // deleted without being stored.
        if (ok != 0 && info != nullptr && SameName(info->portraitName, m_portraitAsked)) {
            m_pStore->SetPortraitFile(m_portraitStaging);
        }
        SysDeleteFile(m_portraitStaging);  // storage keeps its own copy
        m_portraitStaging[0] = 0;
        break;
    }
    default:
        break;
    }
    // Only now can Run start the next request.
    m_nState = kIdle;
    SysUnlockMutex(m_hMutex);
}
