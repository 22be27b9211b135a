#include "online/accounts/COLWorkerUserInfo.h"

#include <vector>

#include "core/dashboard/ICtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/accounts/IOLAccountDataStore.h"
#include "online/core/net/COLCBNActionUserSyncUserInfo.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"

COLWorkerUserInfo::COLWorkerUserInfo(int online, const tagOLUserLoginResult_t* account, IOLAccountDataStore* store,
                                     Obd2Core::ICtrl* core)
    : m_hMutex(SysCreateMutex()), m_nState(kIdle), m_nRequestId(0), m_bOnline(online), m_account{}, m_pStore(store),
      m_pCore(core), m_bCheckNow(1), m_nLastCheck(0), m_nChangeCount(0), m_nUploadedChange(0)
{
    if (account != nullptr) {
        m_account = account->account;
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
    if (storedSync < cloudSync || (cloudSync == 0 && m_pStore->GetVehicleCnt() == 0)) {
        m_pStore->SetUserInfo(&account->userInfo);
        m_pStore->SetVehicles(account->vehicleCount, account->vehicles);
        m_pStore->SetUserInfoModified(0);
    }
    StoreStatus(cloudSync, &account->encourage);
}

void COLWorkerUserInfo::StoreStatus(int syncTime, const tagOLUserEncourageStatusInfo_t* status)
{
    if (status != nullptr) {
        int32_t stat[4] = {status->level, status->score, status->driveDist, status->driveTime};
        m_pStore->SetEncourageStatus(stat);
    }
    m_pStore->SetUserDataVersion(syncTime > 0 ? syncTime : 0);
}

void COLWorkerUserInfo::PushVehiclesToCore()
{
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
    vehicles->SyncList(static_cast<int>(ids.size()), ids.data());
    for (int i = 0; i < count; ++i) {
        const tagOLCBNVehicleInfo_t* v = m_pStore->GetVehicleAt(i);
        Obd2Core::IKestrovane* core = nullptr;
        if (v != nullptr && vehicles->GetByUuid(&v->base.vehicleId, &core) == 0 && core != nullptr) {
            Obd2Core::tagVehicleSetting_t setting{v->base.fuelGrade, v->base.displacement, v->base.fuelPrice};
            core->SetSetting(&setting);
        }
    }
}

void COLWorkerUserInfo::NoteAccountChange()
{
    SysLockMutex(m_hMutex);
    m_pStore->SetUserInfoModified(1);
    ++m_nChangeCount;
    m_bCheckNow = 1;
    SysUnlockMutex(m_hMutex);
}

int COLWorkerUserInfo::Run()
{
    SysLockMutex(m_hMutex);
    int ret = 10;
    if (m_bOnline != 0 && m_nState == kIdle) {
        uint32_t now = SysGetTickCount();
        if (m_bCheckNow != 0 || now - m_nLastCheck >= kCheckIntervalMs) {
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
                m_nUploadedChange = m_nChangeCount;
                m_nState = kAccountUpload;
                m_nRequestId = OLSendAction(request, this, &OnDone);
                if (m_nRequestId == 0) {
                    m_nState = kIdle;
                }
                ret = 0;
            }
            m_nLastCheck = now;
            m_bCheckNow = 0;
        }
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

void COLWorkerUserInfo::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserInfo*>(param)->Done(request);
}

void COLWorkerUserInfo::Done(IOLCBNAction* request)
{
    SysLockMutex(m_hMutex);
    if (m_nState == kAccountUpload && m_nRequestId != 0 && request->GetID() == m_nRequestId) {
        m_nRequestId = 0;
        auto* sync = static_cast<COLCBNActionUserSyncUserInfo*>(request);
        if (sync->GetRet() == 0) {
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
        }
        m_nState = kIdle;
    }
    SysUnlockMutex(m_hMutex);
}
