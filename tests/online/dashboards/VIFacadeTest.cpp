// The meter-board side as the screens reach it: the controller's factory
// creates COLMgrVI and its facade, the flat functions go through the gate,
// and no call passes while there is no open manager.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/dashboard/Obd2CoreCtrl.h"
#include "online/core/COLIFWrapper.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/COLIFWrapperVIMgrUnit.h"
#include "online/dashboards/COLMgrVI.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "tests/core/dashboard/DashboardTestKit.h"
#include "tests/online/core/CtrlTestKit.h"

using namespace OLCtrlTest;
namespace fs = std::filesystem;

namespace {

// The controller's test parts with the real meter-board manager, its facade
// and a real core for the open account.
class CVIFactory final : public COLCtrlFactory {
public:
    explicit CVIFactory(std::string root) : m_root(std::move(root)) {}

    // These forwards go to the one m_f, so what a Create made there is given back to the same
    // object by its Delete.
    IOLCBSMgrSink* CreateStorage() override { return m_f.CreateStorage(); }
    void DeleteStorage(IOLCBSMgrSink* s) override { m_f.DeleteStorage(s); }
    IOLCBNMgrSink* GetDemoNetSink() override { return m_f.GetDemoNetSink(); }
    void ReleaseDemoNetSink() override { m_f.ReleaseDemoNetSink(); }
    IOLCBNMgrSink* CreateNetSinkWrapper(const tagOLCBNSinkMgr_t* t) override { return m_f.CreateNetSinkWrapper(t); }
    void DeleteNetSinkWrapper(IOLCBNMgrSink* s) override { m_f.DeleteNetSinkWrapper(s); }
    IOLInitPackData* CreateInitPackData(const char* src, int lang) override { return m_f.CreateInitPackData(src, lang); }
    IOLSessionWorker* CreateSessionWorker() override { return m_f.CreateSessionWorker(); }
    COLMgr* CreateMgrUser(IOLIFUserMgr** ops, IOLUserVehicleSel** sel) override { return m_f.CreateMgrUser(ops, sel); }
    // Calls the base factory by its qualified name, which makes the real manager and fills ops
    // with its facade. The pointer is kept so a test can close and reopen the manager behind the
    // controller's back.
    COLMgr* CreateMgrVI(IOLIFVIMgr** ops) override
    {
        auto* vi = static_cast<COLMgrVI*>(COLCtrlFactory::CreateMgrVI(ops));
        m_vi.store(vi);
        return vi;
    }
    COLMgr* CreateMgrDiag(IOLIFDiagMgr** ops) override { return m_f.CreateMgrDiag(ops); }
    COLMgr* CreateMgrWarn(IOLIFWarnMgr** ops) override { return m_f.CreateMgrWarn(ops); }
    COLMgr* CreateMgrDR(IOLIFDRMgr** ops) override { return m_f.CreateMgrDR(ops); }
    COLMgr* CreateMgrFuel(IOLIFFuelMgr** ops) override { return m_f.CreateMgrFuel(ops); }
    // Drops the config path it is given and passes on one written under m_root instead. The folder
    // is created first, so the core finds it in the freshly emptied test directory.
    Obd2Core::ICtrl* CreateCoreCtrl(const char*, int lang, const char* folder) override
    {
        std::string cfg = DashTest::WriteCoreConfig(m_root);
        fs::create_directories(folder);
        return COLCtrlFactory::CreateCoreCtrl(cfg.c_str(), lang, folder);
    }
    IOLDataChunnelLog* CreateDataChunnelLog() override { return m_f.CreateDataChunnelLog(); }
    IOLDeviceFileOpt* CreateDeviceFileOpt() override { return m_f.CreateDeviceFileOpt(); }

    std::string m_root;
    CFakeFactory m_f;
    // Atomic because the test body may read it from another thread than the one that ran
    // CreateMgrVI. It stays null until the controller asks for the manager.
    std::atomic<COLMgrVI*> m_vi{nullptr};
};

// Runs a whole controller on CVIFactory in a directory of its own. SetUp only prepares; a test
// starts the controller through StartRunning, and TearDown copes with both cases.
class VIFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side apart. The closing slash
        // matters: later paths are made by plain appending, as in m_dir + "work".
        m_dir = (fs::temp_directory_path() / ("kv_vifacade_" + std::to_string(getpid()))).string() + "/";
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        SysTestClockInstall(1000, 1700000000);
        SysTestClockSetInstantSleep(1);
        m_factory = std::make_unique<CVIFactory>(m_dir);
        m_factory->m_f.m_accountName = u"alice";
        // Must come before OLGlobalInit, with the account name already set, so that the controller
        // is built from these parts.
        OLSetCtrlFactory(m_factory.get());
    }
    // Order matters here. The controller is shut down and released while its factory still lives;
    // event.2 is awaited only when the shutdown was accepted. The recorder then goes before the
    // factory, because it points to the log inside m_f. The clock and the directory go last, when
    // nothing uses them any more.
    void TearDown() override
    {
        if (OLPeekCtrl() != nullptr) {
            if (OLGlobalUninit() == 0) {
                m_factory->m_f.m_log.WaitFor("event.2");
            }
            OLGlobalRelease();
        }
        OLSetCtrlFactory(nullptr);
        m_rec.reset();
        m_factory.reset();
        SysTestClockRemove();
        fs::remove_all(m_dir);
    }
    void StartRunning()
    {
        m_rec = std::make_unique<CEventRecorder>(&m_factory->m_f.m_log);
        tagOLIFGobalSink_t table = m_rec->Table();
        ASSERT_EQ(OLGlobalInit((m_dir + "work").c_str(), "logic_pack.db", 0, nullptr, &table), 0);
        // A 0 from OLGlobalInit is not enough to go on: the tests make their calls only once
        // event.1 is in the log.
        ASSERT_TRUE(m_factory->m_f.m_log.WaitFor("event.1"));
    }

    std::string m_dir;
    std::unique_ptr<CVIFactory> m_factory;
    std::unique_ptr<CEventRecorder> m_rec;
};

TEST_F(VIFacadeTest, TheFactoryMakesTheMeterBoardManagerAndTheFlatFunctionsReachItsUnits)
{
    StartRunning();
    ASSERT_NE(m_factory->m_vi.load(), nullptr);
    int count = -1;
    ASSERT_EQ(OLVIUnitGetRawMonitorItemCnt(&count), 0);
    EXPECT_EQ(count, 141);
    tagOLVIDashBoard_t board{640, 480};
    ASSERT_EQ(OLVIUnitCreateUnitWithDashBoard(&board, u"flat", nullptr, 0), 0);
    ASSERT_EQ(OLVIUnitGetUnitCnt(&count), 0);
    // Only a lower bound, so units already present do no harm. The title check below shows that
    // the new unit is the one at index 0.
    EXPECT_GE(count, 1);
    tagOLVIUnitIdxInfo_t info{};
    ASSERT_EQ(OLVIUnitGetUnitIdxInfoAtIdx(0, &info), 0);
    EXPECT_EQ(std::u16string(info.title), u"flat");
    tagOLVIMeterPosInfo_t pos{0.f, 1.f, 0.f, 1.f};
    ASSERT_EQ(OLVIUnitCreateMeterInUnit(&info.id, 0, 1, 1, &pos, 1051), 0);
    tagOLVIMeterInfo_t meter{};
    ASSERT_EQ(OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(&info.id, 0, &meter), 0);
    EXPECT_EQ(meter.itemId, 1051);
    int shown = -1;
    ASSERT_EQ(OLVIUnitIsMeterShowedInUnit(&info.id, &meter.id, &shown), 0);
    EXPECT_EQ(shown, 1);

    // A search and its End through the flat pair: the wrapper lives until End answers 0.
    tagOLIFSearchSink_t sink{nullptr, [](void*, int) {}, [](void*, int, int) {}};
    ASSERT_EQ(OLVIUnitBeginSearchUnits(1, 5, &sink), 0);
    // Refused with -1 because the first search has not been ended, even though the arguments are
    // the same.
    EXPECT_EQ(OLVIUnitBeginSearchUnits(1, 5, &sink), -1);
    EXPECT_EQ(OLVIUnitEndSearchUnits(), 0);
    // Asked after End, so no search is pending and -4 can only come from the null sink.
    EXPECT_EQ(OLVIUnitBeginSearchUnits(1, 5, nullptr), -4);

    // The facade's root hands out its sub-facades.
    IOLIFVIMgr* vi = GetOLCtrl()->GetVIMgr();
    ASSERT_NE(vi, nullptr);
    EXPECT_NE(vi->GetVIUnitMgr(), nullptr);
    EXPECT_NE(vi->GetVISkinMgr(), nullptr);
}

TEST_F(VIFacadeTest, NoCallPassesWhileTheGateIsClosedOrNoMeterBoardManagerIsOpen)
{
    StartRunning();
    int count = -1;
    // The manager is still open here, so the -7 answers come from the gate alone.
    COLIFWrapper::SetGate(OL_GATE_RELOADING);
    EXPECT_EQ(OLVIUnitGetUnitCnt(&count), -7);
    tagOLVIDashBoard_t board{1, 1};
    EXPECT_EQ(OLVIUnitCreateUnitWithDashBoard(&board, u"x", nullptr, 0), -7);
    COLIFWrapper::SetGate(OL_GATE_OPEN);
    ASSERT_EQ(OLVIUnitGetUnitCnt(&count), 0);
    // Read after the refused create. The same count is expected after the reopen, which shows that
    // the units outlast a Close and Open.
    int before = count;

    // The manager closed (as between a close and a reopen): the facade finds
    // no unit manager and answers -7 instead of going through null.
    COLMgrVI* vi = m_factory->m_vi.load();
    COLMgrCtrl* ctrl = GetOLCtrl();
    ASSERT_EQ(ctrl->EnterBGRun(), 0);
    ASSERT_EQ(ctrl->EnterBGPause(), 0);  // the logic thread waits: no turn meets the close
    {
        // The gate stays open, so -7 now comes from the facade finding no unit manager.
        vi->Close();
        EXPECT_EQ(OLVIUnitGetUnitCnt(&count), -7);
        EXPECT_EQ(OLVIUnitCreateUnitWithDashBoard(&board, u"x", nullptr, 0), -7);
        EXPECT_EQ(OLVIUnitEndDownloadUnit(), -7);
        EXPECT_EQ(vi->GetVIUnitMgr(), nullptr);
        // Reopened before the logic thread is let go by EnterFGRun, so its next turn meets an open
        // manager.
        EXPECT_EQ(vi->Open(0, nullptr), 0);
    }
    ASSERT_EQ(ctrl->EnterFGRun(), 0);
    ASSERT_EQ(OLVIUnitGetUnitCnt(&count), 0);
    EXPECT_EQ(count, before);
}

TEST(VIFacadeAlone, AFacadeWithoutAControllerAnswersMinus7)
{
    COLIFWrapper::CreateMutex();
    // With the gate open, the -7 below is due to the missing controller and not to a closed gate.
    COLIFWrapper::SetGate(OL_GATE_OPEN);
    COLIFWrapperVIMgrUnit facade(nullptr);
    int count = -1;
    EXPECT_EQ(facade.GetUnitCnt(&count), -7);
    EXPECT_EQ(facade.NextSearchUnits(), -7);
    // A refused call leaves the caller's output as it was.
    EXPECT_EQ(count, -1);
    COLIFWrapper::DestroyMutex();
}

// Walks a bare manager, without controller or gate, through its states: never opened, open
// offline, online, closed. Close answers 0 even when nothing was opened.
TEST(VIMgrLife, OpenTwiceOpensOnceAndSetOnlineOnlyFromOpenOffline)
{
    COLMgrVI vi;
    EXPECT_EQ(vi.Close(), 0);
    EXPECT_EQ(vi.SetOnline(nullptr), -1);
    EXPECT_EQ(vi.GetVIUnitMgr(), nullptr);
    EXPECT_EQ(vi.Open(0, nullptr), 0);
    // Asks for online but changes nothing: the manager is already open, so it answers 0 and
    // IsOnline stays 0. Going online takes SetOnline, which answers -1 both before Open and when
    // already online.
    EXPECT_EQ(vi.Open(1, nullptr), 0);
    EXPECT_EQ(vi.IsOnline(), 0);
    EXPECT_NE(vi.GetVIUnitMgr(), nullptr);
    EXPECT_NE(vi.GetVIVehicleUnitMgr(), nullptr);
    EXPECT_EQ(vi.SetOnline(nullptr), 0);
    EXPECT_EQ(vi.IsOnline(), 1);
    EXPECT_EQ(vi.SetOnline(nullptr), -1);
    EXPECT_EQ(vi.Close(), 0);
    EXPECT_EQ(vi.IsOpened(), 0);
    EXPECT_EQ(vi.Run(), 0);
}

}  // namespace
