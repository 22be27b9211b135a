// Online with the connected vehicle: the drive's counters reach the account's
// storage and the global events as they change, and the cloud at most every
// 20,000 ms. The cloud is the demo back end behind a recorder of the
// counter uploads; the car drives on the simulated adapter.
//
// The real clock is the point here: the car, its link and the vehicle core
// pace themselves as in the field, and their counters flow up through the
// whole logic. The 20,000 ms rule itself is driven on the settable clock in
// AccountInfoTest (ConnectedVehicleCountersAreStoredAtOnceAndSentAtMostEvery20000ms);
// this test waits for the first upload and for storage to move past it, and
// checks the spacing of whatever uploads came meanwhile.
#include "tests/online/accounts/VehicleSelTestKit.h"

#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/IOLCBNActionUserUpdateVehicleDynaInfo.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "online/core/net/IOLCBNMgrSinkUser.h"

using namespace vseltest;

namespace {

struct tagUpload_t {
    uint32_t tick;
    tagOLCBNVehicleDynaInfo_t dyna;
};

// The demo's account operations, the counter uploads noted on the way.
class CRecordingUserSink final : public IOLCBNMgrSinkUser {
public:
    explicit CRecordingUserSink(IOLCBNMgrSinkUser* demo) : m_demo(demo) {}
    int Register(IOLCBNAction* r) override { return m_demo->Register(r); }
    int Logon(IOLCBNAction* r) override { return m_demo->Logon(r); }
    int Logoff(IOLCBNAction* r) override { return m_demo->Logoff(r); }
    int UpdatePW(IOLCBNAction* r) override { return m_demo->UpdatePW(r); }
    int UpdateUserSecdaryInfo(IOLCBNAction* r) override { return m_demo->UpdateUserSecdaryInfo(r); }
    int UpdateUserPortrait(IOLCBNAction* r) override { return m_demo->UpdateUserPortrait(r); }
    int GetUserPortrait(IOLCBNAction* r) override { return m_demo->GetUserPortrait(r); }
    int GetVehiclePortrait(IOLCBNAction* r) override { return m_demo->GetVehiclePortrait(r); }
    int UpdateVehicleBaseInfo(IOLCBNAction* r) override { return m_demo->UpdateVehicleBaseInfo(r); }
    int UpdateVehiclePortrait(IOLCBNAction* r) override { return m_demo->UpdateVehiclePortrait(r); }
    int DelVehicle(IOLCBNAction* r) override { return m_demo->DelVehicle(r); }
    int AddVehicle(IOLCBNAction* r) override { return m_demo->AddVehicle(r); }
    int UpdateVehicleMaintainInfo(IOLCBNAction* r) override { return m_demo->UpdateVehicleMaintainInfo(r); }
    int UpdateVehicleDynaInfo(IOLCBNAction* r) override
    {
        auto* req = static_cast<IOLCBNActionUserUpdateVehicleDynaInfo*>(r);
        {
            std::lock_guard<std::mutex> lock(mu);
            uploads.push_back(tagUpload_t{SysGetTickCount(), *req->GetDynaInfo()});
        }
        return m_demo->UpdateVehicleDynaInfo(r);
    }
    int UpdateVehicleDeviceInfo(IOLCBNAction* r) override { return m_demo->UpdateVehicleDeviceInfo(r); }
    int SyncUser(IOLCBNAction* r) override { return m_demo->SyncUser(r); }

    std::vector<tagUpload_t> Uploads()
    {
        std::lock_guard<std::mutex> lock(mu);
        return uploads;
    }

private:
    IOLCBNMgrSinkUser* m_demo;
    std::mutex mu;
    std::vector<tagUpload_t> uploads;
};

class CRecordingNetSink final : public IOLCBNMgrSink {
public:
    explicit CRecordingNetSink(IOLCBNMgrSink* demo) : m_demo(demo), m_user(demo->GetUserSink()) {}
    int Start() override { return m_demo->Start(); }
    int Stop() override { return m_demo->Stop(); }
    int Pause() override { return m_demo->Pause(); }
    int Resume() override { return m_demo->Resume(); }
    IOLCBNMgrSinkUser* GetUserSink() override { return &m_user; }
    IOLCBNMgrSinkSample* GetSampleSink() override { return m_demo->GetSampleSink(); }
    IOLCBNMgrSinkMB* GetMBSink() override { return m_demo->GetMBSink(); }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return m_demo->GetDiagSink(); }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return m_demo->GetWarnSink(); }
    IOLCBNMgrSinkStat* GetStatSink() override { return m_demo->GetStatSink(); }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return m_demo->GetGroupSink(); }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return m_demo->GetNotifySink(); }
    int SearchDeviceVersion(IOLCBNAction* r) override { return m_demo->SearchDeviceVersion(r); }
    int DownloadDeviceSoftware(IOLCBNAction* r) override { return m_demo->DownloadDeviceSoftware(r); }

    IOLCBNMgrSink* m_demo;
    CRecordingUserSink m_user;
};

// The built-in parts, with the demo back end seen through the recorder.
class CRecordingFactory final : public COLCtrlFactory {
public:
    IOLCBNMgrSink* GetDemoNetSink() override
    {
        if (!m_sink) {
            m_sink = std::make_unique<CRecordingNetSink>(COLCtrlFactory::GetDemoNetSink());
        }
        return m_sink.get();
    }
    std::unique_ptr<CRecordingNetSink> m_sink;
};

class ConnectedVehicleDynaTest : public VehicleSelTest {
protected:
    void SetUp() override
    {
        VehicleSelTest::SetUp();
        OLSetCtrlFactory(&m_factory);
    }
    void TearDown() override
    {
        VehicleSelTest::TearDown();
        OLSetCtrlFactory(nullptr);
    }
    // A new account whose simulated car, connected, drives on at a steady
    // speed for ten minutes after a short acceleration.
    _taguuid_t RegisterAndDrive(const char16_t* name, int kmh, int accelerateMs)
    {
        StartLogic();
        tagOLUserSecondaryInfo_t info{};
        EXPECT_EQ(OLRegisterAccount(name, u"pw", &info), 0);
        EXPECT_TRUE(m_events->WaitForCount(4, 1));
        const _taguuid_t vehicle = ConnectSimVehicle();
        const adapter_sim::tagSimDriveSegment_t drive[] = {
            {adapter_sim::SIM_PHASE_ACCELERATE, accelerateMs, kmh},
            {adapter_sim::SIM_PHASE_CRUISE, 600000, kmh},
        };
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        m_streams[0]->Car().SetProfile(drive, 2);
        return vehicle;
    }
    CRecordingFactory m_factory;
};

TEST_F(ConnectedVehicleDynaTest, DriveCountersAreStoredAsTheyChangeAndSentAtMostEvery20000ms)
{
    StartLogic();
    tagOLUserSecondaryInfo_t info{};
    ASSERT_EQ(OLRegisterAccount(u"dyna", u"pw", &info), 0);
    ASSERT_TRUE(m_events->WaitForCount(4, 1));
    int online = 0;
    ASSERT_EQ(OLIsOnlineLogined(&online), 0);
    ASSERT_EQ(online, 1);

    const _taguuid_t vehicle = ConnectSimVehicle();
    {
        // A long drive at 60 km/h.
        const adapter_sim::tagSimDriveSegment_t drive[] = {
            {adapter_sim::SIM_PHASE_ACCELERATE, 5000, 60},
            {adapter_sim::SIM_PHASE_CRUISE, 600000, 60},
        };
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        m_streams[0]->Car().SetProfile(drive, 2);
    }
    CRecordingUserSink& cloud = m_factory.m_sink->m_user;
    // Meanwhile the test reads the stored record, as a screen would, until a
    // distance newer than an upload is stored while no upload went out.
    std::vector<std::pair<uint32_t, int>> storedSeen;
    std::vector<tagUpload_t> uploads;
    const auto storedOnly = [&] {
        for (size_t i = 0; i < uploads.size(); ++i) {
            for (const auto& seen : storedSeen) {
                if (seen.first > uploads[i].tick && (i + 1 == uploads.size() || seen.first < uploads[i + 1].tick) &&
                    seen.second > uploads[i].dyna.odometer) {
                    return true;
                }
            }
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil([&] {
        // A read counts only when no upload went out while it was made.
        const size_t before = cloud.Uploads().size();
        tagOLVehicleInfo_t st{};
        const uint32_t tick = SysGetTickCount();
        if (OLUserInfoGetVehicleById(&vehicle, &st) == 0) {
            uploads = cloud.Uploads();
            if (uploads.size() == before) storedSeen.emplace_back(tick, st.dyna.totalDist);
        }
        return !uploads.empty() && storedOnly();
    })) << "the stored distance moved past the last upload";
    EXPECT_TRUE(storedOnly());
    uploads = cloud.Uploads();
    for (size_t i = 1; i < uploads.size(); ++i) {
        EXPECT_GT(SysTickDiff(uploads[i].tick, uploads[i - 1].tick), 20000u) << "upload " << i;
        EXPECT_GE(uploads[i].dyna.odometer, uploads[i - 1].dyna.odometer);
    }
    EXPECT_GT(uploads.back().dyna.odometer, 0);
    // And the change was announced with the vehicle's id.
    bool announced = false;
    for (const tagEvent_t& e : m_events->All()) {
        announced = announced || (e.code == 15 && Same(e.vehicle, vehicle));
    }
    EXPECT_TRUE(announced);
    tagOLVehicleInfo_t stored{};
    ASSERT_EQ(OLUserInfoGetVehicleById(&vehicle, &stored), 0);
    EXPECT_GE(stored.dyna.totalDist, uploads.back().dyna.odometer);
}

}  // namespace

namespace {

// The user corrects the odometer while the car drives: the next counts of
// the drive are added to the corrected figure, never to the old one.
TEST_F(ConnectedVehicleDynaTest, AnOdometerSetWhileDrivingIsKeptAndTheDriveAddsToIt)
{
    const _taguuid_t vehicle = RegisterAndDrive(u"odometer", 80, 3000);
    ASSERT_FALSE(HasFailure());
    const auto storedTotal = [&] {
        tagOLVehicleInfo_t st{};
        return OLUserInfoGetVehicleById(&vehicle, &st) == 0 ? st.dyna.totalDist : -1;
    };
    ASSERT_TRUE(WaitUntil([&] { return storedTotal() > 20; })) << "the drive is counted";

    tagOLVehicleInfo_t st{};
    ASSERT_EQ(OLUserInfoGetVehicleById(&vehicle, &st), 0);
    const int set = 15000000;  // 15,000 km
    st.dyna.totalDist = set;
    ASSERT_EQ(OLUserInfoModifyVehicleDynaInfo(&vehicle, &st.dyna), 0);
    // The drive goes on: the stored figure grows from what was set.
    int seen = 0;
    ASSERT_TRUE(WaitUntil([&] {
        seen = storedTotal();
        return seen < set || seen > set + 20;
    }));
    EXPECT_GT(seen, set) << "the drive's next counts put the old odometer back";
}

// The vehicle page sends back the stored copy of the counters it read when
// it opened, with the odometer typed in. Saved while the car drives on, the
// distance and time driven since then stay counted: the side menu's figure
// (these counters, as the cloud keeps them) and the drive tab's total of the
// same driving agree.
TEST_F(ConnectedVehicleDynaTest, AVehiclePageSavedWhileDrivingKeepsTheDrivingCountedSince)
{
    const _taguuid_t vehicle = RegisterAndDrive(u"pagesave", 80, 3000);
    ASSERT_FALSE(HasFailure());
    const auto stored = [&] {
        tagOLVehicleInfo_t st{};
        return OLUserInfoGetVehicleById(&vehicle, &st) == 0 ? st.dyna : tagOLVehicleDynaInfo_t{};
    };
    ASSERT_TRUE(WaitUntil([&] { return stored().driveDist > 20; })) << "the drive is counted";
    // The page opens: its copy of the counters.
    tagOLVehicleDynaInfo_t page = stored();
    // The car drives on while the odometer is typed.
    tagOLVehicleDynaInfo_t before{};
    ASSERT_TRUE(WaitUntil([&] {
        before = stored();
        return before.driveDist > page.driveDist + 20 && before.driveTime > page.driveTime;
    })) << "the drive goes on";
    const int set = 15000000;
    page.totalDist = set;
    ASSERT_EQ(OLUserInfoModifyVehicleDynaInfo(&vehicle, &page), 0);
    // The car drives on after the save as well, any amount before the read:
    // each stretch adds alike to the odometer and to the distance driven, so
    // the odometer stands at the figure typed in plus at most what was
    // driven since `before`, whenever it is read.
    const tagOLVehicleDynaInfo_t after = stored();
    EXPECT_GE(after.totalDist, set) << "the odometer typed in is kept";
    EXPECT_LE(after.totalDist - set, after.driveDist - before.driveDist)
        << "only the driving after the save is added to the odometer typed in";
    EXPECT_GE(after.driveDist, before.driveDist) << "the distance driven since the page opened is kept";
    EXPECT_GE(after.driveTime, before.driveTime) << "the time driven since the page opened is kept";
}

}  // namespace
