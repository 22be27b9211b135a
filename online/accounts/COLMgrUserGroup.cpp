/*
 * Serves the service-provider side of the account's vehicles: the stored provider group, bulletin
 * searches, session searches and session commits. Public calls lock the mutex, most of them pass
 * Check to turn a vehicle into its provider id, and then hand over to a worker that Run steps.
 * Bulletin searches exist one per vehicle and are made on demand, while each session kind has a
 * single search worker. Close saves searches that are still waiting, and the next Open begins them
 * again for whatever account is then current.
 */
#include "online/accounts/COLMgrUserGroup.h"

#include <string>

#include "online/accounts/OLAccountTools.h"
#include "online/accounts/OLCurUser.h"
#include "online/accounts/OLSPGroupRecords.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "systemlib/system/CSysAutoLock.h"

namespace {

// Ids are equal when all their bytes are.
bool SameVehicle(const _taguuid_t& a, const _taguuid_t* b) { return SysMemCmp(&a, b, sizeof(a)) == 0; }

}  // namespace

COLMgrUserGroup::COLMgrUserGroup()
    : m_hMutex(SysCreateMutex()), m_bOpened(0), m_bOnline(0), m_pUser(nullptr), m_pUserOverride(nullptr),
      m_szAccountOverride{}
{
}

COLMgrUserGroup::~COLMgrUserGroup()
{
    // Close locks the mutex, so it has to run before the handle is released.
    Close();
    SysCloseMutex(m_hMutex);
}

void COLMgrUserGroup::SetUserStorage(IOLCBSMgrSinkUser* user, const char16_t* account)
{
    CSysAutoLock lock(m_hMutex);
    // Takes effect at the next Open; the workers of an open manager keep the storage they were
    // built with.
    m_pUserOverride = user;
    OLCopyName(m_szAccountOverride, 64, account);
}

int COLMgrUserGroup::Open(int online, const tagOLUserLoginResult_t*)
{
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened != 0) {
        return 0;
    }
    m_pUser = m_pUserOverride != nullptr ? m_pUserOverride : OLCurUserStorage();
    // Chosen by the same test as the storage, so the loader gets a name and a storage that belong
    // together.
    const char16_t* account = m_pUserOverride != nullptr ? m_szAccountOverride : OLCurAccountName();
    m_pLoader = std::make_unique<COLWorkerUserGroupLoader>(online, m_pUser, account);
    // Commit workers exist only online. The loader and the search workers are made in both modes,
    // so that search results can be read offline too.
    if (online != 0) {
        m_pCommitMaintain = std::make_unique<COLWorkerUserGroupCommitMaintain>();
        m_pCommitRepair = std::make_unique<COLWorkerUserGroupCommitRepair>();
        m_pCommitSuccor = std::make_unique<COLWorkerUserGroupCommitSuccor>();
    }
    m_pMaintainSearch = std::make_unique<COLWorkerUserGroupMaintainSearch>(m_pUser);
    m_pRepairSearch = std::make_unique<COLWorkerUserGroupRepairSearch>(m_pUser);
    m_pSuccorSearch = std::make_unique<COLWorkerUserGroupSuccorSearch>(m_pUser);
    m_bOnline = online != 0 ? 1 : 0;
    // Both flags must be set before ResumeWaiting: its Check would otherwise refuse each carried
    // search with -1 or -21.
    m_bOpened = 1;
    ResumeWaiting();
    return 0;
}

// Begins again a session search that was waiting when the manager closed. The vehicle is checked
// afresh, since the account now open may not have it, may have no provider for it, or may be
// offline.
template <class TWorker, class TWaiting>
void COLMgrUserGroup::ResumeSession(TWorker* worker, TWaiting* waiting)
{
    // Copied and cleared first, so a carried search is resumed at most once, whatever its outcome.
    const TWaiting carried = *waiting;
    *waiting = TWaiting{};
    // A null sink marks a slot in which nothing was waiting.
    if (carried.sink == nullptr) {
        return;
    }
    int provider = 0;
    int ret = Check(true, &carried.vehicle, &provider);
    if (ret == 0) {
        ret = worker->Begin(&carried.vehicle, provider, carried.beginTime, carried.endTime, carried.pageSize,
                            carried.sink);
    }
    if (ret != 0) {
        // A refusal by Check and one by Begin end the same way: the worker gets the carried
        // request together with the code, for example -21 after an offline Open.
        worker->Fail(carried, ret);
    }
}

// Called from Open with the mutex held and all search workers in place.
void COLMgrUserGroup::ResumeWaiting()
{
    ResumeSession(m_pMaintainSearch.get(), &m_waitingMaintain);
    ResumeSession(m_pRepairSearch.get(), &m_waitingRepair);
    ResumeSession(m_pSuccorSearch.get(), &m_waitingSuccor);
    std::vector<COLWorkerUserGroupSearchBulletin::tagWaiting_t> bulletins;
    // The member list is emptied before any sink is called, so the loop walks a private copy that
    // later changes to the member cannot disturb.
    bulletins.swap(m_waitingBulletins);
    for (const auto& carried : bulletins) {
        int provider = 0;
        int ret = Check(true, &carried.vehicle, &provider);
        if (ret == 0) {
            ret = BulletinSearch(&carried.vehicle, provider)
                      ->Begin(carried.pageSize, carried.beginTime, carried.endTime, carried.sink);
        }
        // A vehicle this account cannot search has no search of its own to
        // hold the failure: its caller hears the refusal its Begin would have
        // had, and its End is answered as for any such vehicle.
        if (ret != 0) {
            carried.sink->OnFinished(ret);
        }
    }
}

int COLMgrUserGroup::SetOnline(const tagOLUserLoginResult_t*)
{
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened == 0) {
        return -1;
    }
    // Already online: the commit workers are kept, along with whatever they are doing.
    if (m_bOnline != 0) {
        return 0;
    }
    m_pCommitMaintain = std::make_unique<COLWorkerUserGroupCommitMaintain>();
    m_pCommitRepair = std::make_unique<COLWorkerUserGroupCommitRepair>();
    m_pCommitSuccor = std::make_unique<COLWorkerUserGroupCommitSuccor>();
    // The loader has existed since Open and is only started here; the search workers stay too, and
    // with them their results.
    m_pLoader->Start();
    m_bOnline = 1;
    return 0;
}

int COLMgrUserGroup::Close()
{
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened == 0) {
        return 0;
    }
    // Drops leftovers of an earlier closing, so that only searches waiting now are carried over.
    m_waitingBulletins.clear();
    for (auto& search : m_bulletinSearches) {
        COLWorkerUserGroupSearchBulletin::tagWaiting_t waiting;
        // Waiting requests have to be taken out before the workers are destroyed below, or their
        // callers would never hear from them again.
        if (search->TakeWaiting(&waiting)) {
            m_waitingBulletins.push_back(waiting);
        }
    }
    m_pMaintainSearch->TakeWaiting(&m_waitingMaintain);
    m_pRepairSearch->TakeWaiting(&m_waitingRepair);
    m_pSuccorSearch->TakeWaiting(&m_waitingSuccor);
    m_bOpened = 0;
    m_bOnline = 0;
    m_bulletinSearches.clear();
    m_dropped.clear();
    // The loader and the search workers were given m_pUser, so they are destroyed before the
    // pointer is cleared. It is not owned here and is not deleted.
    m_pLoader.reset();
    m_pCommitMaintain.reset();
    m_pCommitRepair.reset();
    m_pCommitSuccor.reset();
    m_pMaintainSearch.reset();
    m_pRepairSearch.reset();
    m_pSuccorSearch.reset();
    m_pUser = nullptr;
    return 0;
}

void COLMgrUserGroup::DeleteDropped() { m_dropped.clear(); }

int COLMgrUserGroup::Run()
{
    CSysAutoLock lock(m_hMutex);
    // Searches dropped since the last step are freed here, before anything runs and even when the
    // manager is closed.
    DeleteDropped();
    if (m_bOpened == 0) {
        return 10;
    }
    m_pLoader->Run();
    for (auto& search : m_bulletinSearches) {
        search->Run();
    }
    // The casts give the three worker types one common base, which the list needs. Offline all
    // three are null and are skipped.
    for (IOLWorker* w : {static_cast<IOLWorker*>(m_pCommitMaintain.get()), static_cast<IOLWorker*>(m_pCommitRepair.get()),
                         static_cast<IOLWorker*>(m_pCommitSuccor.get())}) {
        if (w != nullptr) {
            w->Run();
        }
    }
    // No null test is needed: Open makes these three in both modes and only Close removes them.
    m_pMaintainSearch->Run();
    m_pRepairSearch->Run();
    m_pSuccorSearch->Run();
    return 0;
}

void COLMgrUserGroup::OnVehicleAdded(const _taguuid_t* vehicle)
{
    CSysAutoLock lock(m_hMutex);
    // While closed there is no loader to tell, and the call is ignored.
    if (m_bOpened != 0 && m_pLoader != nullptr) {
        m_pLoader->AddVehicle(vehicle);
    }
}

// Takes a vehicle's bulletin search out of use without freeing it at once: the object moves to
// m_dropped and lives until the next Run or Close. A caller further up the stack that is still
// inside the search therefore does not lose it.
void COLMgrUserGroup::RemoveVehicleBulletinSearch(const _taguuid_t* vehicle)
{
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened == 0 || vehicle == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_bulletinSearches.size(); ++i) {
        if (SameVehicle(m_bulletinSearches[i]->GetVehicle(), vehicle)) {
            m_bulletinSearches[i]->Drop();
            // Moving the owner leaves an empty slot, which the next line erases; the search object
            // itself stays where it is in memory.
            m_dropped.push_back(std::move(m_bulletinSearches[i]));
            m_bulletinSearches.erase(m_bulletinSearches.begin() + static_cast<std::ptrdiff_t>(i));
            // BulletinSearch never makes a second search for the same vehicle, so the first match
            // is the only one. Leaving now also avoids going on with an index that the erase has
            // shifted.
            return;
        }
    }
}

// The manager keeps ownership of the result. The pointer is good until Close, or until the first
// Run after the vehicle's search was removed.
COLWorkerUserGroupSearchBulletin* COLMgrUserGroup::FindBulletinSearch(const _taguuid_t* vehicle)
{
    // SearchBulletinsEndByVehicle calls this with the mutex already held, so the mutex has to be
    // one that its own thread can lock again.
    CSysAutoLock lock(m_hMutex);
    for (auto& search : m_bulletinSearches) {
        if (SameVehicle(search->GetVehicle(), vehicle)) {
            return search.get();
        }
    }
    return nullptr;
}

int COLMgrUserGroup::GetBulletinSearchCount()
{
    CSysAutoLock lock(m_hMutex);
    return static_cast<int>(m_bulletinSearches.size());
}

bool COLMgrUserGroup::IsAccountVehicle(const _taguuid_t* vehicle)
{
    // Reads m_pUser without locking, so the caller must hold the mutex; with no storage, no
    // vehicle counts as the account's.
    return m_pUser != nullptr && vehicle != nullptr && m_pUser->GetVehicleById(vehicle) != nullptr;
}

int COLMgrUserGroup::ProviderOf(const _taguuid_t* vehicle)
{
    // Only the account's own vehicles carry a provider id: anything else is
    // never looked up in the storage's group cache.
    if (!IsAccountVehicle(vehicle) || m_pUser->HasVehicleGroup(vehicle) != 1) {
        return 0;
    }
    const tagOLCBNSPGroup_t* group = m_pUser->GetGroup(vehicle);
    // 0 stands for no provider throughout this class, which is why Check can test the id alone.
    return group != nullptr ? group->providerId : 0;
}

// The common gate, called with the mutex held. The order of the tests decides the code: -1 closed
// or without storage, -21 offline where online is needed, -17 no provider. For a vehicle without a
// provider on an offline account, beginning a search gives -21, but reading a result gives -17.
// providerId is written only once the first two tests have passed.
int COLMgrUserGroup::Check(bool needOnline, const _taguuid_t* vehicle, int* providerId)
{
    if (m_bOpened == 0 || m_pUser == nullptr) {
        return -1;
    }
    if (needOnline && m_bOnline == 0) {
        return -21;
    }
    *providerId = ProviderOf(vehicle);
    return *providerId != 0 ? 0 : -17;
}

// Returns the vehicle's search and makes one if there is none. The getters come through here as
// well, so asking for the count of a vehicle that was never searched leaves a new search in the
// list. providerId matters only at creation.
COLWorkerUserGroupSearchBulletin* COLMgrUserGroup::BulletinSearch(const _taguuid_t* vehicle, int providerId)
{
    for (auto& search : m_bulletinSearches) {
        if (SameVehicle(search->GetVehicle(), vehicle)) {
            return search.get();
        }
    }
    m_bulletinSearches.push_back(std::make_unique<COLWorkerUserGroupSearchBulletin>(vehicle, providerId, m_pUser));
    return m_bulletinSearches.back().get();
}

int COLMgrUserGroup::HasSPByVehicle(const _taguuid_t* vehicle, uint32_t* out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened == 0 || m_pUser == nullptr) {
        return -1;
    }
    // Separates two cases that both store 0: a vehicle outside the account returns -17, while an
    // account vehicle without a provider returns 0.
    if (!IsAccountVehicle(vehicle)) {
        *out = 0;
        return -17;
    }
    *out = static_cast<uint32_t>(ProviderOf(vehicle));
    return 0;
}

int COLMgrUserGroup::GetSPByVehicle(const _taguuid_t* vehicle, tagOLSPGroup_t* out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    if (m_bOpened == 0 || m_pUser == nullptr) {
        return -1;
    }
    // The loader stores groups on the logic thread: the stored group is read
    // under its lock.
    CSysAutoLock loader(m_pLoader ? m_pLoader->Mutex() : nullptr);
    if (ProviderOf(vehicle) == 0) {
        return -17;
    }
    tagOLCBNSPGroup_t group{};
    const tagOLCBNSPGroup_t* stored = m_pUser->GetGroup(vehicle);
    // The work goes on with a copy, which is released on every path, including a failed copy that
    // may be partly filled.
    if (stored == nullptr || OLCopyCBNSPGroup(stored, &group) != 0) {
        OLFreeCBNSPGroup(&group);
        return -1;
    }
    // held owns the path texts and photos points into them. held gets its full size at once and
    // never grows, so the c_str() pointers stay valid; adding strings one by one could move them.
    std::vector<std::string> held(static_cast<size_t>(group.memberCount));
    std::vector<const char*> photos(static_cast<size_t>(group.memberCount), nullptr);
    for (int i = 0; i < group.memberCount; ++i) {
        const char* p = m_pUser->GetMemberPic(vehicle, i);
        // A missing or empty path leaves the member's photo null, so both vectors stay aligned
        // with the member index.
        if (p != nullptr && p[0] != 0) {
            // Copied at once, so the path does not depend on what the next GetMemberPic call does
            // with its buffer.
            held[static_cast<size_t>(i)] = p;
            photos[static_cast<size_t>(i)] = held[static_cast<size_t>(i)].c_str();
        }
    }
    std::string logo;
    if (m_pUser->HasGroupPicFile(vehicle) == 1) {
        const char* p = m_pUser->GetGroupPic(vehicle);
        logo = p != nullptr ? p : "";
    }
    // An empty logo, or a group without members, is passed as null. The texts behind these
    // pointers live only until this method returns.
    int ret = OLSPGroupFromCBN(&group, logo.empty() ? nullptr : logo.c_str(), photos.empty() ? nullptr : photos.data(),
                               out);
    OLFreeCBNSPGroup(&group);
    // Any failure of the conversion is reported as -1; its own code is not passed on.
    return ret == 0 ? 0 : -1;
}

int COLMgrUserGroup::SearchBulletinsBeginByVehicle(const _taguuid_t* vehicle, int32_t receiveCount, int32_t beginTime,
                                                   int32_t endTime, IOLIFSearchSink* sink)
{
    if (vehicle == nullptr || sink == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    int ret = Check(true, vehicle, &provider);
    // This Begin takes the count before the two times, whereas the session workers' Begin takes it
    // after them. All are integers, so the compiler would not notice a swap.
    return ret != 0 ? ret : BulletinSearch(vehicle, provider)->Begin(receiveCount, beginTime, endTime, sink);
}

int COLMgrUserGroup::SearchBulletinsNextByVehicle(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    int ret = Check(true, vehicle, &provider);
    // Next needs the same conditions as Begin, so paging stops with -21 or -17 once the account is
    // offline or the vehicle has lost its provider.
    return ret != 0 ? ret : BulletinSearch(vehicle, provider)->Next();
}

int COLMgrUserGroup::SearchBulletinsEndByVehicle(const _taguuid_t* vehicle)
{
    if (vehicle == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    int ret = Check(true, vehicle, &provider);
    if (ret == -17) {
        // A search of a vehicle this account cannot search (one that left the
        // account, or that the account open before a switch had) still ends:
        // refusing its End would keep the caller's request open for good.
        COLWorkerUserGroupSearchBulletin* search = FindBulletinSearch(vehicle);
        // Uses the lookup that never creates: with no search left there is nothing to end, and 0
        // tells the caller it is over.
        return search != nullptr ? search->End() : 0;
    }
    // What remains is -1 for a closed manager and -21 for an offline one.
    if (ret != 0) {
        return ret;
    }
    return BulletinSearch(vehicle, provider)->End();
}

int COLMgrUserGroup::GetSearchBulletinsRetRecordCntByVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    // Reading needs no online account, so results already fetched remain readable offline. On an
    // error *out is left as it was.
    int ret = Check(false, vehicle, &provider);
    if (ret == 0) {
        *out = BulletinSearch(vehicle, provider)->GetCount();
    }
    return ret;
}

int COLMgrUserGroup::GetSearchBulletinsRetRecordByVehicle(const _taguuid_t* vehicle, int32_t index, tagOLSPBulletin_t* out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    // As with the count, being offline does not matter; the index is passed on for the search to
    // judge.
    int ret = Check(false, vehicle, &provider);
    return ret != 0 ? ret : BulletinSearch(vehicle, provider)->GetRecord(index, out);
}

int COLMgrUserGroup::GetSearchBulletinsRetUpdateTimeByVehicle(const _taguuid_t* vehicle, int32_t* out)
{
    if (vehicle == nullptr || out == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    // On an error the caller's value stays unchanged, so the return code has to be looked at
    // first.
    int ret = Check(false, vehicle, &provider);
    if (ret == 0) {
        *out = BulletinSearch(vehicle, provider)->GetUpdateTime();
    }
    return ret;
}

int COLMgrUserGroup::GetSearchBulletinsRetSearchTimeByVehicle(const _taguuid_t* vehicle, int32_t* beginTime,
                                                              int32_t* endTime)
{
    if (vehicle == nullptr || beginTime == nullptr || endTime == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    int ret = Check(false, vehicle, &provider);
    if (ret == 0) {
        // Both times are filled by the search, and only when Check has passed.
        BulletinSearch(vehicle, provider)->GetSearchTime(beginTime, endTime);
    }
    return ret;
}

// Shared body of the three commits. It takes a pointer to the member, not the worker itself, so
// that the unique_ptr is read only after the mutex is locked; a worker pointer fetched by the
// caller could be destroyed by Close in the meantime.
template <class TWorker, class TRecord>
int COLMgrUserGroup::Commit(std::unique_ptr<TWorker> COLMgrUserGroup::*member, const _taguuid_t* vehicle,
                            const TRecord* session, IOLIFSink* sink)
{
    if (vehicle == nullptr || session == nullptr || sink == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    int ret = Check(true, vehicle, &provider);
    if (ret != 0) {
        return ret;
    }
    TWorker* worker = (this->*member).get();
    // The provider id comes from Check and not from the caller, so a session goes to the provider
    // stored for that vehicle.
    return worker != nullptr ? worker->Commit(provider, vehicle, session, sink) : -1;
}

int COLMgrUserGroup::CommitMaintainSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session,
                                           IOLIFSink* sink)
{
    return Commit(&COLMgrUserGroup::m_pCommitMaintain, vehicle, session, sink);
}

int COLMgrUserGroup::CommitRepairSession(const _taguuid_t* vehicle, const tagOLCBNSPMaintainSession_t* session,
                                         IOLIFSink* sink)
{
    // Repairs use the same record type as maintenance; only the chosen worker tells them apart.
    return Commit(&COLMgrUserGroup::m_pCommitRepair, vehicle, session, sink);
}

int COLMgrUserGroup::CommitSuccorSession(const _taguuid_t* vehicle, const tagOLCBNSPSuccorSession_t* session,
                                         IOLIFSink* sink)
{
    return Commit(&COLMgrUserGroup::m_pCommitSuccor, vehicle, session, sink);
}

// Begins a search on the kind's single worker. The vehicle is named only here, which is why the
// matching Next and End take none.
template <class TWorker>
int COLMgrUserGroup::SessionBegin(std::unique_ptr<TWorker> COLMgrUserGroup::*member, const _taguuid_t* vehicle, int32_t beginTime, int32_t endTime,
                                  int32_t receiveCount, IOLIFSearchSink* sink)
{
    if (vehicle == nullptr || sink == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hMutex);
    int provider = 0;
    int ret = Check(true, vehicle, &provider);
    if (ret != 0) {
        return ret;
    }
    TWorker* worker = (this->*member).get();
    return worker != nullptr ? worker->Begin(vehicle, provider, beginTime, endTime, receiveCount, sink) : -1;
}

// Runs op, used for Next and End, on the kind's worker with the mutex held. No vehicle is checked,
// so a session search can still be ended after its vehicle has left the account.
template <class TWorker, class TOp>
int COLMgrUserGroup::SessionOnline(std::unique_ptr<TWorker> COLMgrUserGroup::*member, TOp&& op)
{
    CSysAutoLock lock(m_hMutex);
    TWorker* worker = (this->*member).get();
    if (m_bOpened == 0 || worker == nullptr) {
        return -1;
    }
    // Tested after the opened flag, so a closed manager answers -1 and never -21.
    if (m_bOnline == 0) {
        return -21;
    }
    return op(worker);
}

// The same without the online test, for getters that only read what the worker already holds.
template <class TWorker, class TOp>
int COLMgrUserGroup::SessionRead(std::unique_ptr<TWorker> COLMgrUserGroup::*member, TOp&& op)
{
    CSysAutoLock lock(m_hMutex);
    TWorker* worker = (this->*member).get();
    if (m_bOpened == 0 || worker == nullptr) {
        return -1;
    }
    return op(worker);
}

// The three kinds of session search differ only in their worker.
#define KV_SESSION_SEARCH_OPS(Kind, Record, worker)                                                                    \
    int COLMgrUserGroup::Search##Kind##SessionsBeginByVehicle(const _taguuid_t* vehicle, int32_t beginTime,           \
                                                              int32_t endTime, int32_t receiveCount,                  \
                                                              IOLIFSearchSink* sink)                                  \
    {                                                                                                                  \
        return SessionBegin(&COLMgrUserGroup::worker, vehicle, beginTime, endTime, receiveCount, sink);                            \
    }                                                                                                                  \
    int COLMgrUserGroup::Search##Kind##SessionsNextByVehicle()                                                         \
    {                                                                                                                  \
        return SessionOnline(&COLMgrUserGroup::worker, [](auto* w) { return w->Next(); });                                         \
    }                                                                                                                  \
    int COLMgrUserGroup::Search##Kind##SessionsEndByVehicle()                                                          \
    {                                                                                                                  \
        return SessionOnline(&COLMgrUserGroup::worker, [](auto* w) { return w->End(); });                                          \
    }                                                                                                                  \
    int COLMgrUserGroup::GetSearch##Kind##SessionsRetRecordCnt(int32_t* out)                                           \
    {                                                                                                                  \
        if (out == nullptr) {                                                                                          \
            return -4;                                                                                                 \
        }                                                                                                              \
        return SessionRead(&COLMgrUserGroup::worker, [&](auto* w) { return *out = w->GetCount(), 0; });                            \
    }                                                                                                                  \
    int COLMgrUserGroup::GetSearch##Kind##SessionsRetRecord(int32_t index, Record* out)                                \
    {                                                                                                                  \
        if (out == nullptr) {                                                                                          \
            return -4;                                                                                                 \
        }                                                                                                              \
        return SessionRead(&COLMgrUserGroup::worker, [&](auto* w) { return w->GetRecord(index, out); });                           \
    }                                                                                                                  \
    int COLMgrUserGroup::GetSearch##Kind##SessionsRetUpdateTime(int32_t* out)                                          \
    {                                                                                                                  \
        if (out == nullptr) {                                                                                          \
            return -4;                                                                                                 \
        }                                                                                                              \
        return SessionRead(&COLMgrUserGroup::worker, [&](auto* w) { return *out = w->GetUpdateTime(), 0; });                       \
    }                                                                                                                  \
    int COLMgrUserGroup::GetSearch##Kind##SessionsRetSearchParam(_taguuid_t* vehicle, int32_t* beginTime,              \
                                                                 int32_t* endTime)                                     \
    {                                                                                                                  \
        if (vehicle == nullptr || beginTime == nullptr || endTime == nullptr) {                                        \
            return -4;                                                                                                 \
        }                                                                                                              \
        return SessionRead(&COLMgrUserGroup::worker, [&](auto* w) { return w->GetSearchParam(vehicle, beginTime, endTime), 0; }); \
    }

// Each line expands to seven methods; Maintain, for example, yields
// SearchMaintainSessionsBeginByVehicle and its companions. In the getters, "*out = value, 0"
// stores the value and then yields 0 as the result. A closed manager returns -1 before the lambda
// runs, so the outputs stay untouched.
KV_SESSION_SEARCH_OPS(Maintain, tagOLCBNSPMaintainSession_t, m_pMaintainSearch)
KV_SESSION_SEARCH_OPS(Repair, tagOLCBNSPMaintainSession_t, m_pRepairSearch)
KV_SESSION_SEARCH_OPS(Succor, tagOLCBNSPSuccorSession_t, m_pSuccorSearch)

#undef KV_SESSION_SEARCH_OPS
