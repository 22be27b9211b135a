// The online logic started through the flat interface without a network
// table answers its cloud requests from the demo back end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "online/core/COLMgrCtrl.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/OLNewActionID.h"
#include "tests/online/core/CtrlTestKit.h"
#include "tests/WaitKit.h"

using namespace OLCtrlTest;
namespace fs = std::filesystem;

namespace {

// The controller's test parts, except the back end: the built-in demo.
class CDemoBackedFactory final : public COLCtrlFactory {
public:
    // Goes to the real base class and not to m_f, so the controller receives the built-in demo.
    // Apart from this method and the release below, the factory calls are handed to the fake.
    IOLCBNMgrSink* GetDemoNetSink() override { return COLCtrlFactory::GetDemoNetSink(); }
    void ReleaseDemoNetSink() override
    {
        // Counted so that the test can see the controller giving the back end back during
        // shutdown.
        m_releases.fetch_add(1);
        COLCtrlFactory::ReleaseDemoNetSink();
    }
    IOLCBSMgrSink* CreateStorage() override { return m_f.CreateStorage(); }
    void DeleteStorage(IOLCBSMgrSink* s) override { m_f.DeleteStorage(s); }
    IOLCBNMgrSink* CreateNetSinkWrapper(const tagOLCBNSinkMgr_t* t) override { return m_f.CreateNetSinkWrapper(t); }
    void DeleteNetSinkWrapper(IOLCBNMgrSink* s) override { m_f.DeleteNetSinkWrapper(s); }
    IOLInitPackData* CreateInitPackData(const char* src, int lang) override { return m_f.CreateInitPackData(src, lang); }
    IOLSessionWorker* CreateSessionWorker() override { return m_f.CreateSessionWorker(); }
    COLMgr* CreateMgrUser(IOLIFUserMgr** ops, IOLUserVehicleSel** sel) override { return m_f.CreateMgrUser(ops, sel); }
    COLMgr* CreateMgrVI(IOLIFVIMgr** ops) override { return m_f.CreateMgrVI(ops); }
    COLMgr* CreateMgrDiag(IOLIFDiagMgr** ops) override { return m_f.CreateMgrDiag(ops); }
    COLMgr* CreateMgrWarn(IOLIFWarnMgr** ops) override { return m_f.CreateMgrWarn(ops); }
    COLMgr* CreateMgrDR(IOLIFDRMgr** ops) override { return m_f.CreateMgrDR(ops); }
    COLMgr* CreateMgrFuel(IOLIFFuelMgr** ops) override { return m_f.CreateMgrFuel(ops); }
    void CreateSubFacades(COLMgrCtrl* c, tagOLSubFacades_t* out) override { m_f.CreateSubFacades(c, out); }
    void DeleteSubFacades(tagOLSubFacades_t* f) override { m_f.DeleteSubFacades(f); }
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

    // Makes the parts other than the back end and holds m_log, the event log that the test waits
    // on.
    CFakeFactory m_f;
    std::atomic<int> m_releases {0};
};

// 12345 stands for "not answered yet"; the test polls until the value changes. Atomic because the
// completion runs on another thread than the poll.
std::atomic<int> g_registerCode {12345};

// Copies just the result code, so the test does not have to touch the request once its completion
// has run.
void OnRegistered(void*, IOLCBNAction* request) { g_registerCode.store(request->GetRet()); }

TEST(DemoNetCtrl, OLGlobalInitWithoutATableRunsOnTheDemoBackEnd)
{
    // The process id keeps test runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("kv_demo_ctrl_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Installed before OLGlobalInit, so the threads it starts see the test clock from their first
    // turn.
    SysTestClockInstall(1000, 1700000001);
    // Sleeps return at once and merely move the clock, so the demo thread's pauses cost no real
    // time.
    SysTestClockSetInstantSleep(1);
    CDemoBackedFactory factory;
    // Has to be in place before OLGlobalInit, which builds its parts through it. The factory is a
    // local object, so the pointer is cleared again before the test returns.
    OLSetCtrlFactory(&factory);
    CEventRecorder rec(&factory.m_f.m_log);
    tagOLIFGobalSink_t events = rec.Table();
    const std::string work = (dir / "work").string();
    // The null pointer is the missing network table, which makes the controller take its back end
    // from GetDemoNetSink.
    ASSERT_EQ(OLGlobalInit(work.c_str(), "logic_pack.db", 0, nullptr, &events), 0);
    // A return of 0 does not yet mean that the logic is running, so the test waits for this event
    // before it asks for the request manager.
    ASSERT_TRUE(factory.m_f.m_log.WaitFor("event.1"));
    COLNetActionMgr* mgr = OLGetNetActionMgr();
    ASSERT_NE(mgr, nullptr);
    // The cast is unchecked. It holds because the factory above hands out the built-in demo
    // manager.
    auto* demo = static_cast<CDemoNetMgr*>(mgr->GetNetSink());
    EXPECT_EQ(std::string(demo->GetRootPath()), work + "/demo_net/");

    g_registerCode.store(12345);
    // Handed over with AddAction and not deleted here.
    auto* reg = new COLCBNActionUserRegister;
    tagOLCBNUserAccount_t a {};
    // The record starts zeroed, so one character gives a terminated string. The account is "z",
    // which becomes the folder name checked below.
    a.account[0] = u'z';
    a.password[0] = u'p';
    reg->SetParam(&a, nullptr, 0, nullptr);
    reg->SetCallback(nullptr, &OnRegistered);
    mgr->AddAction(reg);
    // The test drains nothing itself: the running controller delivers the completion, so polling
    // the code is enough.
    EXPECT_TRUE(kvtest::PollUntil("the registration's completion", [] { return g_registerCode.load() != 12345; }));
    EXPECT_EQ(g_registerCode.load(), 0);
    EXPECT_TRUE(fs::exists(work + "/demo_net/z/userinfo/mgr.db"));

    // Shutdown has an order: uninit, wait for its event, then release. The releases are counted
    // after that, when the controller is finished with the factory.
    ASSERT_EQ(OLGlobalUninit(), 0);
    ASSERT_TRUE(factory.m_f.m_log.WaitFor("event.2"));
    OLGlobalRelease();
    EXPECT_GE(factory.m_releases.load(), 1);
    OLSetCtrlFactory(nullptr);
    SysTestClockRemove();
    fs::remove_all(dir);
}

}  // namespace
