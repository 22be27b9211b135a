#pragma once
// The account-information manager: the account's secondary information,
// statistics, password and vehicles, kept in the account's storage and
// mirrored into the core's vehicle list.
#include <memory>

#include "online/accounts/COLWorkerUserInfo.h"
#include "online/accounts/COLWorkerUserUpdatePW.h"
#include "online/accounts/IOLIFUserInfoMgr.h"
#include "online/core/COLMgr.h"

class COLMgrUser;
class IOLAccountDataStore;
class IOLCBSMgrSinkUser;

class COLMgrUserInfo final : public COLMgr, public IOLIFUserInfoMgr {
public:
    explicit COLMgrUserInfo(COLMgrUser* owner);
    ~COLMgrUserInfo() override;

    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    int GetSecondaryInfo(tagOLUserSecondaryInfo_t* out) override;
    int GetStatInfo(tagOLUserStatInfo_t* out) override;
    int ModifyPassword(const char16_t* newPW, const char16_t* oldPW, IOLIFUserModifyPWSink* sink) override;
    int SetSecondaryInfo(const tagOLUserSecondaryInfo_t* info) override;
    int AddVehicle(tagOLVehicleInfo_t* vehicle) override;
    int DelVehicle(const _taguuid_t* id) override;
    int ModifyVehicleBaseInfo(const _taguuid_t* id, const tagOLVehicleBaseInfo_t* base) override;
    int ModifyVehicleDynaInfo(const _taguuid_t* id, const tagOLVehicleDynaInfo_t* dyna) override;
    int ModifyVehicleMaintainInfo(const _taguuid_t* id, const tagOLVehicleMaintainInfo_t* m) override;
    int ModifyVehicleDeviceInfo(const _taguuid_t* id, const tagOLVehicleDeviceInfo_t* device) override;
    int ClearVehicleDeviceInfo(const _taguuid_t* id) override;
    int GetVehicleDeviceInfo(const _taguuid_t* id, tagOLVehicleDeviceInfo_t* out) override;
    int HasVehicleDeviceInfo(const _taguuid_t* id, int* out) override;
    int GetVehicleCount(int* out) override;
    int GetVehicleAtIdx(int index, tagOLVehicleInfo_t* out) override;
    int GetVehicleById(const _taguuid_t* id, tagOLVehicleInfo_t* out) override;

    // The core control the vehicles are mirrored into; by default the
    // controller's open core.
    void SetCoreCtrl(Obd2Core::ICtrl* core) { m_pCoreOverride = core; }
    // Where the worker raises the global events; by default the controller's sink.
    void SetGlobalSink(IOLIFGobalSink* events) { m_pEventsOverride = events; }
    // The live connection state and position of a vehicle; by default the
    // core vehicle's own. Takes effect at the next Open or SetOnline.
    void SetLiveVehicleReader(const tagOLLiveVehicleReader_t* reader) { m_pReader = reader; }
    // The worker while opened (null while closed); used on the logic thread.
    COLWorkerUserInfo* GetWorker() { return m_pWorker.get(); }

private:
    Obd2Core::ICtrl* Core();
    tagOLUserInfoWorkerEnv_t WorkerEnv();
    Obd2Core::IKestrovane* CoreVehicle(const _taguuid_t* id);
    static IOLCBSMgrSinkUser* UserStorage();
    std::unique_ptr<COLWorkerUserUpdatePW> MakePWWorker();
    // Under the manager's lock: the store when open, else null.
    IOLAccountDataStore* OpenStore();
    // The worker's mutex (null while closed), held while stored records are read.
    sysHandle ReaderLock();
    int StoreVehicleChange(const _taguuid_t* id, const tagOLCBNVehicleInfo_t* changed);
    int AttachAllUnits(const _taguuid_t* vehicle);

    sysHandle m_hMutex;
    COLMgrUser* m_pOwner;
    int m_bOpened;
    int m_bOnline;
    IOLAccountDataStore* m_pStore;
    std::unique_ptr<IOLAccountDataStore> m_pStoStore;  // over the user storage when no source is registered
    std::unique_ptr<COLWorkerUserInfo> m_pWorker;
    std::unique_ptr<COLWorkerUserUpdatePW> m_pPWWorker;
    Obd2Core::ICtrl* m_pCoreOverride;
    IOLIFGobalSink* m_pEventsOverride;
    const tagOLLiveVehicleReader_t* m_pReader;
};
