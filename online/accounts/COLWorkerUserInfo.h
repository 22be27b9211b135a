#pragma once
// Keeps the account's own data in step between storage, the core and the
// cloud: adopts the cloud's data when the account opens online, pushes the
// stored vehicles into the core, and uploads the account data after a change
// (at once after a local change, otherwise at most every 60,001 ms while the
// data is marked modified).
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

class IOLAccountDataStore;
namespace Obd2Core {
class ICtrl;
}

class COLWorkerUserInfo : public IOLWorker {
public:
    static constexpr uint32_t kCheckIntervalMs = 60001;
    enum { kIdle = 0, kAccountUpload = 3 };

    COLWorkerUserInfo(int online, const tagOLUserLoginResult_t* account, IOLAccountDataStore* store, Obd2Core::ICtrl* core);
    ~COLWorkerUserInfo() override;
    COLWorkerUserInfo(const COLWorkerUserInfo&) = delete;
    COLWorkerUserInfo& operator=(const COLWorkerUserInfo&) = delete;

    int Run() override;
    // A local change of the account data: mark modified, note the change and
    // let the next step consider an upload at once. Under the worker's lock.
    void NoteAccountChange();
    // The account copy (name and remembered password) the password worker updates.
    tagOLCBNUserAccount_t* Account() { return &m_account; }
    sysHandle Mutex() { return m_hMutex; }
    int GetState();

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);
    void AdoptCloudData(const tagOLUserLoginResult_t* account);
    void StoreStatus(int syncTime, const tagOLUserEncourageStatusInfo_t* status);
    void PushVehiclesToCore();

    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    int m_bOnline;
    tagOLCBNUserAccount_t m_account;
    IOLAccountDataStore* m_pStore;
    Obd2Core::ICtrl* m_pCore;
    int m_bCheckNow;
    uint32_t m_nLastCheck;
    uint32_t m_nChangeCount;
    uint32_t m_nUploadedChange;
};
