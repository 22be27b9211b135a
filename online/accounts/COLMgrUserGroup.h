#pragma once
// The service providers of the account's vehicles: the group loader that
// fetches them after an online login, each vehicle's stored provider, one
// bulletin search per vehicle, and the workers of the maintenance, repair and
// rescue requests and of the searches of past ones. Everything stored stays
// readable offline.
//
// The manager's own mutex is taken by every operation and by Run, so the
// screens' calls that create a vehicle's bulletin search never meet the logic
// thread's walk over them. Lock order: this mutex, then a worker's.
#include <memory>
#include <vector>

#include "online/accounts/COLWorkerUserGroupCommitMaintain.h"
#include "online/accounts/COLWorkerUserGroupCommitRepair.h"
#include "online/accounts/COLWorkerUserGroupCommitSuccor.h"
#include "online/accounts/COLWorkerUserGroupLoader.h"
#include "online/accounts/COLWorkerUserGroupMaintainSearch.h"
#include "online/accounts/COLWorkerUserGroupRepairSearch.h"
#include "online/accounts/COLWorkerUserGroupSearchBulletin.h"
#include "online/accounts/COLWorkerUserGroupSuccorSearch.h"
#include "online/accounts/IOLIFUserGroupMgr.h"
#include "online/core/COLMgr.h"

class IOLCBSMgrSinkUser;

class COLMgrUserGroup final : public COLMgr, public IOLIFUserGroupMgr {
public:
    COLMgrUserGroup();
    ~COLMgrUserGroup() override;
    COLMgrUserGroup(const COLMgrUserGroup&) = delete;
    COLMgrUserGroup& operator=(const COLMgrUserGroup&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    // A vehicle left the account: its bulletin search goes, pending requests
    // cancelled and unstored results dropped. Any thread.
    void RemoveVehicleBulletinSearch(const _taguuid_t* vehicle);
    // A vehicle added to the account: its provider is looked up too.
    void OnVehicleAdded(const _taguuid_t* vehicle);

    int HasSPByVehicle(const _taguuid_t* vehicle, uint32_t* out) override;
    int GetSPByVehicle(const _taguuid_t* vehicle, tagOLSPGroup_t* out) override;
    int SearchBulletinsBeginByVehicle(const _taguuid_t* vehicle, int32_t receiveCount, int32_t beginTime,
                                      int32_t endTime, IOLIFSearchSink* sink) override;
    int SearchBulletinsNextByVehicle(const _taguuid_t* vehicle) override;
    int SearchBulletinsEndByVehicle(const _taguuid_t* vehicle) override;
    int GetSearchBulletinsRetRecordCntByVehicle(const _taguuid_t* vehicle, int32_t* out) override;
    int GetSearchBulletinsRetRecordByVehicle(const _taguuid_t* vehicle, int32_t index, tagOLSPBulletin_t* out) override;
    int GetSearchBulletinsRetUpdateTimeByVehicle(const _taguuid_t* vehicle, int32_t* out) override;
    int GetSearchBulletinsRetSearchTimeByVehicle(const _taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) override;
    int CommitMaintainSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, IOLIFSink* sink) override;
    int CommitRepairSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session, IOLIFSink* sink) override;
    int CommitSuccorSession(const _taguuid_t* vehicle, const tagOLCBNSPSuccorSession_t* session, IOLIFSink* sink) override;
    int SearchMaintainSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime,
                                             int32_t receiveCount, IOLIFSearchSink* sink) override;
    int SearchMaintainSessionsNextByVehicle() override;
    int SearchMaintainSessionsEndByVehicle() override;
    int GetSearchMaintainSessionsRetRecordCnt(int32_t* out) override;
    int GetSearchMaintainSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out) override;
    int GetSearchMaintainSessionsRetUpdateTime(int32_t* out) override;
    int GetSearchMaintainSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) override;
    int SearchRepairSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime,
                                           int32_t receiveCount, IOLIFSearchSink* sink) override;
    int SearchRepairSessionsNextByVehicle() override;
    int SearchRepairSessionsEndByVehicle() override;
    int GetSearchRepairSessionsRetRecordCnt(int32_t* out) override;
    int GetSearchRepairSessionsRetRecord(int32_t index, tagOLCBNSPMaintainSession_t* out) override;
    int GetSearchRepairSessionsRetUpdateTime(int32_t* out) override;
    int GetSearchRepairSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) override;
    int SearchSuccorSessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime,
                                           int32_t receiveCount, IOLIFSearchSink* sink) override;
    int SearchSuccorSessionsNextByVehicle() override;
    int SearchSuccorSessionsEndByVehicle() override;
    int GetSearchSuccorSessionsRetRecordCnt(int32_t* out) override;
    int GetSearchSuccorSessionsRetRecord(int32_t index, tagOLCBNSPSuccorSession_t* out) override;
    int GetSearchSuccorSessionsRetUpdateTime(int32_t* out) override;
    int GetSearchSuccorSessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime, int32_t* endTime) override;

    // The account's storage and name to use instead of the controller's
    // (tests); read at the next Open.
    void SetUserStorage(IOLCBSMgrSinkUser* user, const char16_t* account);
    COLWorkerUserGroupLoader* GetLoader() { return m_pLoader.get(); }
    // The vehicle's bulletin search, null when it has none yet.
    COLWorkerUserGroupSearchBulletin* FindBulletinSearch(const _taguuid_t* vehicle);
    int GetBulletinSearchCount();

private:
    // Under the mutex: the checks shared by the operations. Answers 0 and the
    // provider id, or the check's code.
    int Check(bool needOnline, const _taguuid_t* vehicle, int* providerId);
    // The provider id stored with a vehicle of the account; 0 without one or
    // for a vehicle that is not the account's.
    int ProviderOf(const _taguuid_t* vehicle);
    bool IsAccountVehicle(const _taguuid_t* vehicle);
    // Under the mutex, after the checks: the vehicle's search, made if missing.
    COLWorkerUserGroupSearchBulletin* BulletinSearch(const _taguuid_t* vehicle, int providerId);
    void DeleteDropped();
    // Under the mutex, once opened: the searches carried from the last Close
    // start again here, or fail as their Begin would be refused here.
    void ResumeWaiting();
    template <class TWorker, class TWaiting>
    void ResumeSession(TWorker* worker, TWaiting* waiting);
    // The worker is named by its member and read under the mutex.
    template <class TWorker, class TRecord>
    int Commit(std::unique_ptr<TWorker> COLMgrUserGroup::*member, const _taguuid_t* vehicle, const TRecord* session,
               IOLIFSink* sink);
    template <class TWorker>
    int SessionBegin(std::unique_ptr<TWorker> COLMgrUserGroup::*member, const _taguuid_t* vehicle, int32_t beginTime,
                     int32_t endTime, int32_t receiveCount, IOLIFSearchSink* sink);
    template <class TWorker, class TOp>
    int SessionOnline(std::unique_ptr<TWorker> COLMgrUserGroup::*member, TOp&& op);
    template <class TWorker, class TOp>
    int SessionRead(std::unique_ptr<TWorker> COLMgrUserGroup::*member, TOp&& op);

    sysHandle m_hMutex;
    int m_bOpened;
    int m_bOnline;
    IOLCBSMgrSinkUser* m_pUser;
    IOLCBSMgrSinkUser* m_pUserOverride;
    char16_t m_szAccountOverride[64];
    std::unique_ptr<COLWorkerUserGroupLoader> m_pLoader;
    std::vector<std::unique_ptr<COLWorkerUserGroupSearchBulletin>> m_bulletinSearches;
    // Searches of deleted vehicles, stopped; freed on the logic thread's next
    // turn, where no completion can be running for them.
    std::vector<std::unique_ptr<COLWorkerUserGroupSearchBulletin>> m_dropped;
    std::unique_ptr<COLWorkerUserGroupCommitMaintain> m_pCommitMaintain;
    std::unique_ptr<COLWorkerUserGroupCommitRepair> m_pCommitRepair;
    std::unique_ptr<COLWorkerUserGroupCommitSuccor> m_pCommitSuccor;
    std::unique_ptr<COLWorkerUserGroupMaintainSearch> m_pMaintainSearch;
    std::unique_ptr<COLWorkerUserGroupRepairSearch> m_pRepairSearch;
    std::unique_ptr<COLWorkerUserGroupSuccorSearch> m_pSuccorSearch;
    // Carried from Close to the next Open. The screens' searches are not the
    // account's: one whose caller still waits for a page starts again, from
    // its first page and with the same sink, in the next account's workers,
    // so that a service page open across a sign-in or sign-out still hears
    // its answer (a failure when that account cannot search it) and its End.
    COLWorkerUserGroupMaintainSearch::tagWaiting_t m_waitingMaintain;
    COLWorkerUserGroupRepairSearch::tagWaiting_t m_waitingRepair;
    COLWorkerUserGroupSuccorSearch::tagWaiting_t m_waitingSuccor;
    std::vector<COLWorkerUserGroupSearchBulletin::tagWaiting_t> m_waitingBulletins;
};
