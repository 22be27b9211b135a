// The notification and service-provider flat functions on a running logic:
// the real controller, account storage, user manager and sub-facades, the
// demo back end (it answers -17 to the group search and -21 to every other
// group request) and a scripted session logged in online. What goes through:
// the facade's locked calls, the wrappers of the caller's C records
// (registered while a search runs or a commit waits, gone after its end or
// final callback, never left behind by a refusal).
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <unistd.h>

#include "online/accounts/OLUserGroupApi.h"
#include "online/accounts/OLUserNotifyApi.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/api/COLSinkWrapperBase.h"
#include "online/core/api/COLSinkWrapperMgr.h"
#include "online/core/api/OLCtrlApi.h"
#include "tests/online/core/CtrlTestKit.h"

using namespace OLCtrlTest;
namespace fs = std::filesystem;

namespace {

// The test parts of the controller, except the storage, the user manager with
// its facades and the back end: the real ones.
class CRealAccountFactory final : public COLCtrlFactory {
public:
    // The qualified base call picks the real part, while calls through m_f pick the test one. Both
    // halves of a create/delete pair must go to the same side, so that an object is deleted by the
    // factory that made it; move them together when switching a part.
    IOLCBSMgrSink* CreateStorage() override { return COLCtrlFactory::CreateStorage(); }
    void DeleteStorage(IOLCBSMgrSink* s) override { COLCtrlFactory::DeleteStorage(s); }
    IOLCBNMgrSink* GetDemoNetSink() override { return COLCtrlFactory::GetDemoNetSink(); }
    void ReleaseDemoNetSink() override { COLCtrlFactory::ReleaseDemoNetSink(); }
    IOLCBNMgrSink* CreateNetSinkWrapper(const tagOLCBNSinkMgr_t* t) override { return m_f.CreateNetSinkWrapper(t); }
    void DeleteNetSinkWrapper(IOLCBNMgrSink* s) override { m_f.DeleteNetSinkWrapper(s); }
    IOLInitPackData* CreateInitPackData(const char* src, int lang) override { return m_f.CreateInitPackData(src, lang); }
    IOLSessionWorker* CreateSessionWorker() override { return m_f.CreateSessionWorker(); }
    COLMgr* CreateMgrUser(IOLIFUserMgr** ops, IOLUserVehicleSel** sel) override
    {
        // The base version fills ops and sel itself, so the flat functions under test reach the
        // real user manager. The other five managers come from m_f.
        return COLCtrlFactory::CreateMgrUser(ops, sel);
    }
    COLMgr* CreateMgrVI(IOLIFVIMgr** ops) override { return m_f.CreateMgrVI(ops); }
    COLMgr* CreateMgrDiag(IOLIFDiagMgr** ops) override { return m_f.CreateMgrDiag(ops); }
    COLMgr* CreateMgrWarn(IOLIFWarnMgr** ops) override { return m_f.CreateMgrWarn(ops); }
    COLMgr* CreateMgrDR(IOLIFDRMgr** ops) override { return m_f.CreateMgrDR(ops); }
    COLMgr* CreateMgrFuel(IOLIFFuelMgr** ops) override { return m_f.CreateMgrFuel(ops); }
    void CreateSubFacades(COLMgrCtrl* c, tagOLSubFacades_t* out) override { COLCtrlFactory::CreateSubFacades(c, out); }
    void DeleteSubFacades(tagOLSubFacades_t* f) override { COLCtrlFactory::DeleteSubFacades(f); }
    Obd2Core::ICtrl* CreateCoreCtrl(const char* cfg, int lang, const char* folder) override
    {
        return m_f.CreateCoreCtrl(cfg, lang, folder);
    }
    void ReleaseCoreCtrl(Obd2Core::ICtrl* c) override { m_f.ReleaseCoreCtrl(c); }
    Obd2Core::IUnitCtrlBase* GetDiagUnitCtrl(Obd2Core::ICtrl* c) override { return m_f.GetDiagUnitCtrl(c); }
    Obd2Core::IUnitCtrlBase* GetWarnUnitCtrl(Obd2Core::ICtrl* c) override { return m_f.GetWarnUnitCtrl(c); }
    IOLDeviceSelfChecker* CreateDeviceSelfChecker() override { return m_f.CreateDeviceSelfChecker(); }
    IOLDataChunnelLog* CreateDataChunnelLog() override { return m_f.CreateDataChunnelLog(); }
    IOLDeviceSoftwareUpdate* CreateDeviceSoftwareUpdate() override { return m_f.CreateDeviceSoftwareUpdate(); }
    IOLDeviceSoftwareVersionSearch* CreateDeviceSoftwareVersionSearch() override
    {
        return m_f.CreateDeviceSoftwareVersionSearch();
    }
    IOLDeviceSoftwareDownload* CreateDeviceSoftwareDownload() override { return m_f.CreateDeviceSoftwareDownload(); }
    IOLDeviceFileOpt* CreateDeviceFileOpt() override { return m_f.CreateDeviceFileOpt(); }
    IOBD2DataChunnel* CreateBTChannel(const tagOLDeviceBT_t* d, const _taguuid_t* v) override
    {
        return m_f.CreateBTChannel(d, v);
    }

    // Supplies the test parts and also carries the shared event log, the scripted session and the
    // start settings. SetUp changes those settings before OLGlobalInit, and the tests reach the
    // session and the log through it.
    CFakeFactory m_f;
};

// The caller's side of a C callback record: the results it received.
struct CResults {
    // Guards finished, which the callback appends to while the test thread may be waiting or
    // copying.
    std::mutex lock;
    std::condition_variable cv;
    std::vector<int> finished;

    // Static so that it fits a plain C function pointer; the record's first member comes back as
    // context and leads to the right CResults. Notifying with the lock still held keeps a waiting
    // test from returning and destroying cv before notify_all is done.
    static void OnFinished(void* context, int result)
    {
        auto* self = static_cast<CResults*>(context);
        std::lock_guard<std::mutex> g(self->lock);
        self->finished.push_back(result);
        self->cv.notify_all();
    }
    // The step and picture callbacks fill the third place of the commit and search records. They
    // record nothing, so finished holds final results alone.
    static void OnStep(void*, int, int) {}
    static void OnPic(void*, int, int) {}
    // n is the total received since construction, not the number of new results. A result that
    // came earlier satisfies the wait at once; false means that kGuard ran out.
    bool WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> g(lock);
        return cv.wait_for(g, kGuard, [&] { return finished.size() >= n; });
    }
    // Returns a copy made under the lock, so the comparison in the test runs on a list that no
    // callback can change.
    std::vector<int> Got()
    {
        std::lock_guard<std::mutex> g(lock);
        return finished;
    }
};

class GroupFlatApiTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folders.
        // The folder is emptied first because an aborted run may have left one under the same id.
        m_dir = (fs::temp_directory_path() / ("kv_group_flat_" + std::to_string(getpid()))).string();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        // The clock stands still: with instant sleeps the threads' sleeps would
        // race it ahead, and the storage's idle sweep (60 s after a group's
        // last use) would free group records between two statements.
        SysTestClockInstall(1000, 1700000000);
        COLSinkWrapperBase::ResetWrapperIDs();
        // These settings and the factory itself have to be in place before OLGlobalInit, which
        // builds and starts the controller from them.
        m_factory.m_f.m_startState = OL_SESSION_ONLINE;
        m_factory.m_f.m_answer1005After = 0;
        m_factory.m_f.m_accountName = u"carol";
        OLSetCtrlFactory(&m_factory);
        m_events = std::make_unique<CEventRecorder>(&m_factory.m_f.m_log);
        tagOLIFGobalSink_t table = m_events->Table();
        const std::string work = m_dir + "/work/";
        ASSERT_EQ(OLGlobalInit(work.c_str(), "logic_pack.db", 0, nullptr, &table), 0);
        // The storage is fetched only once the start has reported event.1. A failed ASSERT here
        // skips the test body, but TearDown still runs.
        ASSERT_TRUE(m_factory.m_f.m_log.WaitFor("event.1"));
        IOLCBSMgrSink* sto = OLPeekCtrl()->GetStorage();
        ASSERT_NE(sto, nullptr);
        m_user = sto->GetStoCtrlUser();
        ASSERT_NE(m_user, nullptr);
    }
    void TearDown() override
    {
        // SetUp may have failed before a controller existed, so there may be nothing to shut down.
        if (OLPeekCtrl() != nullptr) {
            // Event 2 is awaited only after an accepted uninit; after a refusal the wait could
            // merely run into its time limit. The release follows in both cases.
            if (OLGlobalUninit() == 0) {
                m_factory.m_f.m_log.WaitFor("event.2");
            }
            OLGlobalRelease();
        }
        // Cleared after the release, because the controller's parts are deleted through this
        // factory, and before the fixture destroys it.
        OLSetCtrlFactory(nullptr);
        SysTestClockRemove();
        fs::remove_all(m_dir);
    }
    // Tests compare this with a count taken before their first search, so wrappers that exist
    // already do not disturb them.
    int Wrappers() { return OLGetSinkWrapperMgr()->GetSinkCount(); }

    std::string m_dir;
    CRealAccountFactory m_factory;
    // Declared after m_factory and therefore destroyed before it: the recorder is given a pointer
    // to the factory's log.
    std::unique_ptr<CEventRecorder> m_events;
    // Borrowed from the controller's storage. The tests seed vehicles, groups and notifications
    // through it directly, then read them back through the flat functions.
    IOLCBSMgrSinkUser* m_user = nullptr;
};

TEST_F(GroupFlatApiTest, NotificationsAndProvidersThroughTheFlatFunctions)
{
    tagOLNotify_t seeded[2]{};
    seeded[0].id = 7;
    seeded[1].id = 8;
    ASSERT_EQ(m_user->AddNotifies(2, seeded), 0);
    // Starts at a value no count can have, so a call that returns 0 without writing its output is
    // noticed.
    int32_t n = -1;
    ASSERT_EQ(OLUserNotifyGetNotifyCnt(&n), 0);
    EXPECT_EQ(n, 2);
    tagOLIFNotify_t out[2]{};
    ASSERT_EQ(OLUserNotifyGetNotifyByStartIdx(0, 2, out), 0);
    EXPECT_EQ(out[1].id, 8u);
    // Each record filled by a successful read is released by the caller, one by one.
    OLReleaseNotifyRecord(&out[0]);
    OLReleaseNotifyRecord(&out[1]);
    // Two records from index 1 would need indexes 1 and 2, but only 0 and 1 exist. The whole
    // request is refused with -4 instead of being shortened to one record.
    EXPECT_EQ(OLUserNotifyGetNotifyByStartIdx(1, 2, out), -4);
    EXPECT_EQ(OLUserNotifyDelNotify(7), 0);
    EXPECT_EQ(OLUserNotifyDelNotify(7), -1);
    EXPECT_EQ(OLUserNotifySetNotifyReaded(8), 0);
    // Id 7 is deleted and id 8 marked as read, so of the two seeded notifications none is left to
    // count.
    ASSERT_EQ(OLUserNotifyGetUnreadedNotifyCnt(&n), 0);
    EXPECT_EQ(n, 0);

    _taguuid_t a{};
    SysMemSet(&a, 0x3C, sizeof(a));
    tagOLCBNVehicleInfo_t vehicle{};
    vehicle.base.vehicleId = a;
    m_user->AddVehicle(&vehicle);
    tagOLCBNSPGroup_t group{};
    group.providerId = 42;
    m_user->SetGroup(&a, &group);
    uint32_t provider = 0;
    ASSERT_EQ(OLUserGroupHasSPByVehicle(&a, &provider), 0);
    EXPECT_EQ(provider, 42u);
    tagOLSPGroup_t sp{};
    ASSERT_EQ(OLUserGroupGetSPByVehicle(&a, &sp), 0);
    EXPECT_EQ(sp.providerId, 42u);
    OLReleaseSPGroupInfo(&sp);
}

TEST_F(GroupFlatApiTest, SearchAndCommitWrappersLiveExactlyAsLongAsTheirOperation)
{
    _taguuid_t a{};
    SysMemSet(&a, 0x3C, sizeof(a));
    _taguuid_t b{};
    SysMemSet(&b, 0x4D, sizeof(b));
    tagOLCBNVehicleInfo_t vehicles[2]{};
    vehicles[0].base.vehicleId = a;
    vehicles[1].base.vehicleId = b;
    m_user->AddVehicle(&vehicles[0]);
    m_user->AddVehicle(&vehicles[1]);
    tagOLCBNSPGroup_t group{};
    group.providerId = 42;
    // Only a gets a provider. Vehicle b stays without one on purpose: the refused repair commit
    // below depends on it.
    m_user->SetGroup(&a, &group);
    const int before = Wrappers();

    CResults search;
    // The record and its CResults are locals of the test, so they must stay alive until the
    // operation has delivered its last callback.
    tagOLIFSearchSink_t searchRecord{&search, &CResults::OnFinished, &CResults::OnPic};
    ASSERT_EQ(OLUserGroupSearchBulletinsBeginByVehicle(&a, 5, 0, 100, &searchRecord), 0);
    EXPECT_EQ(Wrappers(), before + 1);
    // A second begin for the same vehicle is refused while the first search has not been ended. It
    // uses the same record, so a callback from it would show up as a second entry in
    // search.finished.
    EXPECT_EQ(OLUserGroupSearchBulletinsBeginByVehicle(&a, 5, 0, 100, &searchRecord), -1);
    EXPECT_EQ(Wrappers(), before + 1) << "a refused begin leaves no wrapper";
    ASSERT_TRUE(search.WaitFor(1));
    EXPECT_EQ(search.Got(), (std::vector<int>{0})) << "the demo's one bulletin";
    EXPECT_EQ(OLUserGroupSearchBulletinsNextByVehicle(&a), 5);
    // The final callback alone does not end a search: its wrapper stays registered until this
    // call, and only then can the count fall from before + 1 to before.
    ASSERT_EQ(OLUserGroupSearchBulletinsEndByVehicle(&a), 0);
    EXPECT_EQ(Wrappers(), before);
    EXPECT_EQ(OLUserGroupSearchBulletinsEndByVehicle(&a), -1);
    int32_t updated = 0;
    ASSERT_EQ(OLUserGroupGetSearchBulletinsRetUpdateTimeByVehicle(&a, &updated), 0);
    EXPECT_NE(updated, 0) << "the end stored the (empty) result";

    CResults commit;
    tagOLIFSink_t commitRecord{&commit, &CResults::OnFinished, &CResults::OnStep};
    tagOLCBNSPMaintainSession_t session{};
    // Refused at once with -17, so no callback is due and commitRecord can be used again for the
    // next commit.
    EXPECT_EQ(OLUserGroupCommitRepairSession(&b, &session, &commitRecord), -17);
    EXPECT_EQ(Wrappers(), before);
    // Here 0 only means that the commit was accepted. Its real outcome, -7, arrives later through
    // OnFinished.
    ASSERT_EQ(OLUserGroupCommitMaintainSession(&a, &session, &commitRecord), 0);
    ASSERT_TRUE(commit.WaitFor(1));
    EXPECT_EQ(commit.Got(), (std::vector<int>{-7})) << "the demo keeps bookings only of an account signed in there";
    // The final callback removes its wrapper right after the caller's function returned.
    auto limit = std::chrono::steady_clock::now() + kGuard;
    // The limit uses the steady clock because the installed test clock stands still and would
    // never reach it.
    while (Wrappers() != before && std::chrono::steady_clock::now() < limit) {
        std::this_thread::yield();
    }
    EXPECT_EQ(Wrappers(), before);

    CResults sessions;
    tagOLIFSearchSink_t sessionRecord{&sessions, &CResults::OnFinished, &CResults::OnPic};
    // The 5 comes last here, while the bulletin search takes it before 0 and 100. The session
    // calls for next and end also take no vehicle id.
    ASSERT_EQ(OLUserGroupSearchSuccorSessionsBeginByVehicle(&a, 0, 100, 5, &sessionRecord), 0);
    ASSERT_TRUE(sessions.WaitFor(1));
    EXPECT_EQ(OLUserGroupSearchSuccorSessionsNextByVehicle(), 5);
    ASSERT_EQ(OLUserGroupSearchSuccorSessionsEndByVehicle(), 0);
    EXPECT_EQ(Wrappers(), before);
}

TEST_F(GroupFlatApiTest, TwoVehiclesBulletinSearchesKeepTheirOwnWrappers)
{
    _taguuid_t v[2];
    SysMemSet(&v[0], 0x3C, sizeof(v[0]));
    SysMemSet(&v[1], 0x4D, sizeof(v[1]));
    for (auto& id : v) {
        tagOLCBNVehicleInfo_t vehicle{};
        vehicle.base.vehicleId = id;
        m_user->AddVehicle(&vehicle);
        tagOLCBNSPGroup_t group{};
        group.providerId = 42;
        // Both vehicles share provider 42, so the vehicle id is all that tells the two searches
        // apart.
        m_user->SetGroup(&id, &group);
    }
    const int before = Wrappers();
    CResults results[2];
    // Each record has its own context. If a result went to the wrong record, one CResults would
    // stay empty and its WaitFor would fail.
    tagOLIFSearchSink_t records[2] = {{&results[0], &CResults::OnFinished, &CResults::OnPic},
                                      {&results[1], &CResults::OnFinished, &CResults::OnPic}};
    ASSERT_EQ(OLUserGroupSearchBulletinsBeginByVehicle(&v[0], 5, 0, 100, &records[0]), 0);
    ASSERT_EQ(OLUserGroupSearchBulletinsBeginByVehicle(&v[1], 5, 0, 100, &records[1]), 0);
    EXPECT_EQ(Wrappers(), before + 2);
    ASSERT_TRUE(results[0].WaitFor(1));
    ASSERT_TRUE(results[1].WaitFor(1));
    // Ending the first vehicle's search drops its own wrapper only: the
    // second search still runs with a live sink.
    ASSERT_EQ(OLUserGroupSearchBulletinsEndByVehicle(&v[0]), 0);
    // Both final callbacks have arrived by now, so the drop from before + 2 to before + 1 comes
    // from ending the first search and not from a callback.
    EXPECT_EQ(Wrappers(), before + 1);
    ASSERT_EQ(OLUserGroupSearchBulletinsEndByVehicle(&v[1]), 0);
    EXPECT_EQ(Wrappers(), before) << "no wrapper left behind";
}

TEST_F(GroupFlatApiTest, ALogoutDropsTheSearchesAndTheirEndsFreeTheWrappers)
{
    _taguuid_t a{};
    SysMemSet(&a, 0x3C, sizeof(a));
    tagOLCBNVehicleInfo_t vehicle{};
    vehicle.base.vehicleId = a;
    m_user->AddVehicle(&vehicle);
    tagOLCBNSPGroup_t group{};
    group.providerId = 42;
    m_user->SetGroup(&a, &group);
    const int before = Wrappers();
    CResults bulletins, sessions;
    tagOLIFSearchSink_t bulletinRecord{&bulletins, &CResults::OnFinished, &CResults::OnPic};
    tagOLIFSearchSink_t sessionRecord{&sessions, &CResults::OnFinished, &CResults::OnPic};
    ASSERT_EQ(OLUserGroupSearchBulletinsBeginByVehicle(&a, 5, 0, 100, &bulletinRecord), 0);
    ASSERT_EQ(OLUserGroupSearchRepairSessionsBeginByVehicle(&a, 0, 100, 5, &sessionRecord), 0);
    ASSERT_TRUE(bulletins.WaitFor(1));
    ASSERT_TRUE(sessions.WaitFor(1));
    // One bulletin search and one repair session search run side by side for the same vehicle,
    // each with its own wrapper.
    EXPECT_EQ(Wrappers(), before + 2);
    m_factory.m_f.Session()->Push(1002);
    // Without this wait the ends below could run before the logout was handled, find their
    // searches still running and return 0 instead of -1.
    ASSERT_TRUE(m_factory.m_f.m_log.WaitFor("event.6"));
    // The managers were closed and opened again: nothing runs any more, and
    // the ends let go of the callers' records.
    EXPECT_EQ(OLUserGroupSearchBulletinsEndByVehicle(&a), -1);
    EXPECT_EQ(OLUserGroupSearchRepairSessionsEndByVehicle(), -1);
    // Both ends returned -1 and still removed their wrappers, taking the count from before + 2 to
    // before. A refused end after a logout must therefore not skip the removal.
    EXPECT_EQ(Wrappers(), before);
}

}  // namespace
