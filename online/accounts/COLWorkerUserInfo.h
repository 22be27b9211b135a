#pragma once
// Keeps the account's own data in step between storage, the core and the
// cloud: adopts the cloud's data when the account opens online, pushes the
// stored vehicles into the core, follows the connected vehicle's running
// counters, and sends what changed: the portrait (down and up), the connected
// vehicle's counters (at most every 20,000 ms) and the account data (at once
// after a local change, otherwise at most every 60,001 ms while the data is
// marked modified).
#include "core/foundation/MonitorValue.h"
#include "core/foundation/TStructContainer.h"
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

class IOLAccountDataStore;
class IOLIFGobalSink;
namespace Obd2Core {
class ICtrl;
class IKestrovane;
}

// What only a live connection of a vehicle tells: its connection state and
// the phone's current position. By default read from the core vehicle.
struct tagOLLiveVehicleReader_t {
    int (*connectState)(Obd2Core::IKestrovane* vehicle);
    // 0 with the position; non-zero when there is none.
    int (*curPos)(Obd2Core::IKestrovane* vehicle, tagPoint_t* out);
};

// Where the worker reaches the core and raises the global events.
struct tagOLUserInfoWorkerEnv_t {
    Obd2Core::ICtrl* core;
    IOLIFGobalSink* events;                  // null: no events
    const tagOLLiveVehicleReader_t* reader;  // null: the core vehicle's own
};

class COLWorkerUserInfo : public IOLWorker {
public:
    static constexpr uint32_t kCheckIntervalMs = 60001;
    static constexpr uint32_t kDynaIntervalMs = 20000;
    static constexpr int kPortraitDownloadEvery = 10;
    static constexpr int kConnected = 3;
    enum { kIdle = 0, kPortraitDownload = 1, kAccountUpload = 3, kPortraitUpload = 4, kDynaUpload = 6 };

    // The tick a vehicle's picture last changed.
    struct VehicleSyncTC_t {
        _taguuid_t vehicleId;
        uint32_t picChangeTick;
        static bool IsMatch(const VehicleSyncTC_t& item, const _taguuid_t& key)
        {
            return SysMemCmp(&item.vehicleId, &key, sizeof(key)) == 0;
        }
    };

    COLWorkerUserInfo(int online, const tagOLUserLoginResult_t* account, IOLAccountDataStore* store,
                      const tagOLUserInfoWorkerEnv_t& env);
    ~COLWorkerUserInfo() override;
    COLWorkerUserInfo(const COLWorkerUserInfo&) = delete;
    COLWorkerUserInfo& operator=(const COLWorkerUserInfo&) = delete;

    int Run() override;
    // A local change of the account data: mark modified, note the change and
    // let the next step consider an upload at once. Under the worker's lock.
    void NoteAccountChange();
    // The account-data check comes at the next step, with or without a change.
    void CheckAtNextStep();
    // A new portrait file was stored: mark it for upload.
    void NotePortraitChange();
    // A vehicle's picture was stored / the vehicle was deleted.
    void NoteVehiclePicChange(const _taguuid_t* id);
    void DropVehicle(const _taguuid_t* id);
    // 1 with the tick of the vehicle's last picture change, else 0.
    int GetVehiclePicChangeTick(const _taguuid_t* id, uint32_t* tick);
    // The account copy (name and remembered password) the password worker updates.
    tagOLCBNUserAccount_t* Account() { return &m_account; }
    sysHandle Mutex() { return m_hMutex; }
    int GetState();

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);
    void AdoptCloudData(const tagOLUserLoginResult_t* account);
    void StoreStatus(int syncTime, const tagOLUserEncourageStatusInfo_t* status);
    void RaiseStatus(const tagOLUserEncourageStatusInfo_t* status);
    void PushVehiclesToCore();
    int Send(IOLCBNAction* request, int state);
    int TryPortraitDownload();
    int TryDynaUpload();
    int TryAccountUpload();
    int TryPortraitUpload();
    // Compares the first connected vehicle's counters and position with the
    // stored ones; stores and reports a change. 1 changed (id and values
    // out), 0 not.
    int CompareConnectedDyna(_taguuid_t* id, tagOLCBNVehicleDynaInfo_t* dyna);

    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    int m_bOnline;
    tagOLCBNUserAccount_t m_account;
    IOLAccountDataStore* m_pStore;
    Obd2Core::ICtrl* m_pCore;
    IOLIFGobalSink* m_pEvents;
    tagOLLiveVehicleReader_t m_reader;
    int m_bCheckNow;
    uint32_t m_nLastCheck;
    uint32_t m_nChangeCount;
    // Vehicle events found by a step, raised when it has released the mutex.
    enum { kPendingPos = 1, kPendingMileage = 2, kPendingDrive = 4 };
    int m_nPendingEvents = 0;
    _taguuid_t m_pendingVehicle{};
    uint32_t m_nUploadedChange;
    uint32_t m_nPortraitChange;
    uint32_t m_nUploadedPortraitChange;
    int m_bPortraitRetryWait;      // a failed portrait upload waits for the next check
    uint32_t m_nPortraitFailTick;
    char16_t m_portraitAsked[64];  // the cloud name of the pending download
    char m_portraitStaging[512];
    Obd2Core::TStructContainer<VehicleSyncTC_t, _taguuid_t, VehicleSyncTC_t> m_vehicleTC;
    int m_nSteps;
    int m_bDynaSent;
    uint32_t m_nLastDynaUpload;
};
