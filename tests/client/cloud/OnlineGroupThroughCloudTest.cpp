// The service-provider entries through the online logic: the real
// controller, storage and user manager with a session scripted as logged in
// online, the network table filled with the cloud client's entries, and the
// loopback service behind them. A bulletin page and a maintenance commit
// reach the caller's callbacks.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <unistd.h>

#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetSinkMgr.h"
#include "client/cloud/DEZUVNetText.h"
#include "client/cloud/DEZUVNetUuid.h"
#include "client/cloud/OBDAPIClient.h"
#include "online/accounts/OLUserGroupApi.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/api/OLCtrlApi.h"
#include "tests/client/cloud/CloudCtrlFactory.h"
#include "tests/online/core/CtrlTestKit.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimPaging.h"
#include "tools/cloud_sim/CCloudSimProviderStore.h"

using namespace OLCtrlTest;
namespace fs = std::filesystem;

namespace {

// Collects the finish codes of one operation. The lock and condition variable let the callbacks
// run on another thread than the test, and the object must outlive the operation, since the sink
// record holds its address.
struct CResults {
    std::mutex lock;
    std::condition_variable cv;
    std::vector<int> finished;

    static void OnFinished(void* context, int result)
    {
        auto* self = static_cast<CResults*>(context);
        std::lock_guard<std::mutex> g(self->lock);
        self->finished.push_back(result);
        // Signalled while the lock is held, so a waiter cannot return and destroy the object
        // before this call is through.
        self->cv.notify_all();
    }
    // Does nothing, like OnPic; both only fill their place in the sink record.
    static void OnStep(void*, int, int) {}
    static void OnPic(void*, int, int) {}
    // Counts from the object's creation, so a result that arrived before the call is seen at once.
    // Returns false when kGuard runs out.
    bool WaitFor(size_t n)
    {
        std::unique_lock<std::mutex> g(lock);
        return cv.wait_for(g, kGuard, [&] { return finished.size() >= n; });
    }
    std::vector<int> Got()
    {
        std::lock_guard<std::mutex> g(lock);
        return finished;
    }
};

// Links the stored bulletins, the vehicle's group and the sps/42 path that the test looks for.
constexpr int32_t kProvider = 42;

class OnlineGroupThroughCloud : public ::testing::Test {
protected:
    // Builds the chain from the far end: the service, the client pointed at it, the network calls,
    // and last the online logic that uses them.
    void SetUp() override
    {
        m_store = CCloudSimProviderStore::Install(m_sim);
        for (int k = 0; k < 3; ++k) {
            m_store->AddBulletin(kProvider, {{"ts", CCloudSimPage::FormatDate((1600000000LL + k) * 1000)},
                                             {"t", "通知" + std::to_string(k)},
                                             {"c", "内容"},
                                             {"is", nlohmann::json::array({"P1", "P2"})}});
        }
        ASSERT_TRUE(m_sim.Start(CCloudSimOptions()));
        OBDAPIClient::ReleaseSharedClient();
        OBDAPIClient::SetBaseURLString(m_sim.BaseURL());
        DEZUVNetCalls::Shared().Start();

        // The process id keeps parallel runs apart, and removing the directory first clears what
        // an earlier run may have left.
        m_dir = (fs::temp_directory_path() / ("kv_group_cloud_" + std::to_string(getpid()))).string();
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        SysTestClockInstall(1000, 1700000000);
        m_factory.m_f.m_startState = OL_SESSION_ONLINE;
        m_factory.m_f.m_answer1005After = 0;
        m_factory.m_f.m_accountName = u"carol";
        OLSetCtrlFactory(&m_factory);
        m_events = std::make_unique<CEventRecorder>(&m_factory.m_f.m_log);
        tagOLIFGobalSink_t events = m_events->Table();
        tagOLCBNSinkMgr_t net;
        DEZUVNetFillSinkMgr(&net);
        const std::string work = m_dir + "/work/";
        ASSERT_EQ(OLGlobalInit(work.c_str(), "logic_pack.db", 0, &net, &events), 0);
        // A zero from OLGlobalInit does not end the start-up; the storage is fetched only after
        // this event has been logged.
        ASSERT_TRUE(m_factory.m_f.m_log.WaitFor("event.1"));
        IOLCBSMgrSink* sto = OLPeekCtrl()->GetStorage();
        ASSERT_NE(sto, nullptr);
        m_user = sto->GetStoCtrlUser();
        ASSERT_NE(m_user, nullptr);

        SysMemSet(&m_vehicle, 0x3C, sizeof(m_vehicle));
        tagOLCBNVehicleInfo_t vehicle{};
        vehicle.base.vehicleId = m_vehicle;
        m_user->AddVehicle(&vehicle);
        tagOLCBNSPGroup_t group{};
        group.providerId = kProvider;
        // Ties the vehicle to the provider, so that the calls below, which name only the vehicle,
        // reach provider 42.
        m_user->SetGroup(&m_vehicle, &group);
    }
    // Also runs when SetUp stopped at a failed assertion, hence the check for a controller. The
    // logic is taken down first, then the client and the service, and the working directory goes
    // last.
    void TearDown() override
    {
        if (OLPeekCtrl() != nullptr) {
            if (OLGlobalUninit() == 0) {
                m_factory.m_f.m_log.WaitFor("event.2");
            }
            OLGlobalRelease();
        }
        // The factory is a member of the fixture, so the global pointer to it is cleared before
        // the fixture is destroyed.
        OLSetCtrlFactory(nullptr);
        SysTestClockRemove();
        OBDAPIClient::ReleaseSharedClient();
        m_sim.Stop();
        fs::remove_all(m_dir);
    }

    CCloudSim m_sim;
    std::shared_ptr<CCloudSimProviderStore> m_store;
    std::string m_dir;
    CCloudCtrlFactory m_factory;
    std::unique_ptr<CEventRecorder> m_events;
    IOLCBSMgrSinkUser* m_user = nullptr;
    _taguuid_t m_vehicle{};
};

TEST_F(OnlineGroupThroughCloud, ABulletinPageAndAMaintenanceCommitReachTheirCallbacks)
{
    CResults search;
    tagOLIFSearchSink_t searchRecord{&search, &CResults::OnFinished, &CResults::OnPic};
    // Three bulletins are stored but two are asked for, so the count of 2 below shows that the
    // limit was obeyed.
    ASSERT_EQ(OLUserGroupSearchBulletinsBeginByVehicle(&m_vehicle, 2, 0, 2000000000, &searchRecord), 0);
    ASSERT_TRUE(search.WaitFor(1));
    EXPECT_EQ(search.Got(), (std::vector<int>{0}));
    // Starts at -1, so a call that leaves the count untouched cannot pass.
    int32_t count = -1;
    ASSERT_EQ(OLUserGroupGetSearchBulletinsRetRecordCntByVehicle(&m_vehicle, &count), 0);
    EXPECT_EQ(count, 2);
    tagOLSPBulletin_t bulletin{};
    ASSERT_EQ(OLUserGroupGetSearchBulletinsRetRecordByVehicle(&m_vehicle, 0, &bulletin), 0);
    EXPECT_EQ(bulletin.pictureCount, 2);
    // The record is given back once it has been read, and before the search that produced it is
    // ended.
    OLReleaseBulletinRecord(&bulletin);
    ASSERT_EQ(OLUserGroupSearchBulletinsEndByVehicle(&m_vehicle), 0);
    bool asked = false;
    for (const auto& r : m_sim.Received()) asked = asked || r.path.rfind("sps/42/proclamations", 0) == 0;
    EXPECT_TRUE(asked);

    CResults commit;
    tagOLIFSink_t commitRecord{&commit, &CResults::OnFinished, &CResults::OnStep};
    tagOLCBNSPMaintainSession_t session{};
    session.time = 1700003600;
    session.mileage = 12345;
    // The name goes in as UTF-16 and must be filed as the same UTF-8 text, which checks the
    // conversion both ways.
    DEZUVNetTextToUTF16("张三", session.contact, 64);
    ASSERT_EQ(OLUserGroupCommitMaintainSession(&m_vehicle, &session, &commitRecord), 0);
    ASSERT_TRUE(commit.WaitFor(1));
    EXPECT_EQ(commit.Got(), (std::vector<int>{0}));
    const auto filed = m_store->Filed("maintenances", DEZUVNetUuidToString(&m_vehicle), kProvider);
    ASSERT_EQ(filed.size(), 1u);
    // The mileage is filed multiplied by a thousand: 12345 becomes 12345000.
    EXPECT_EQ(filed[0]["m"], 12345000);
    EXPECT_EQ(filed[0]["n"], "张三");
}

}  // namespace
