// A check started while the car's connection is switched on but its link
// has not started yet says the car is still connecting, in the whole app on
// the demo back end, by taps: the page asks the real facade whether the
// connection is on, not a stand-in. The car's link is held back by its
// worker thread failing to start, so the moment between the switch and the
// link lasts as long as the test needs it; let go, the car connects and the
// check runs.
#include "tests/ui/app/AppHands.h"

#include "core/link/CKestrovane.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/shell/KSRootMeunTableController.h"

namespace {

using namespace apphands;

sysHandle NoLinkThread(SysThreadProc, void*, int32_t, const char*) { return nullptr; }

class AppConnecting : public AppHands {
protected:
    void TearDown() override {
        Obd2Core::CKestrovane::SetThreadCreator(nullptr);
        AppHands::TearDown();
    }
};

}  // namespace

TEST_F(AppConnecting, ACheckStartedBeforeTheCarsLinkHasStartedSaysTheCarIsStillConnecting) {
    auto g = DEZUVGlobalMgr::getInstance();
    ASSERT_TRUE(g->registerAccount("stillconnecting", "pw-conn-1", nullptr));
    ASSERT_TRUE(Until([&] { return g->isLogined(); }, 60)) << "no sign-in";
    Settle();
    auto u = g->userMgr();
    const _DEZUVUuid_t paired = car->BindCurrentVehicle(*u);
    ASSERT_FALSE(DEZUVUuidIsZero(paired));
    Settle();

    // The side menu's connect button, with the car's link held back.
    Obd2Core::CKestrovane::SetThreadCreator(&NoLinkThread);
    auto menu = root->menuController()->view()->findEmbeddedController<KSRootMeunTableController>();
    ASSERT_TRUE(menu && menu->connectVehicleBtn);
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    ASSERT_NO_FATAL_FAILURE(TapView(*menu->connectVehicleBtn, "the side menu's connect button"));
    if (host->app().topAlert()) {
        ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));
    }
    ASSERT_TRUE(Until([&] { return u->isConnectVehicle(); })) << "the connection was not switched on; " << Screen();
    ASSERT_NO_FATAL_FAILURE(CloseSideMenu());
    // Switched on, and the link not started: the car's state is still 0.
    Settle();
    ASSERT_EQ(u->getVehicleConnectStatus(paired), 0);

    // The quick check's start button.
    ASSERT_NO_FATAL_FAILURE(OpenCheck("Quick check"));
    auto page = Top<KSDiagModeUnitViewController>();
    ASSERT_TRUE(page && page->beginCheckBtn) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapView(*page->beginCheckBtn, "the check's start button"));
    ASSERT_TRUE(host->app().topAlert()) << "the run was not refused; " << Screen();
    EXPECT_EQ(host->app().topAlert()->title(), local("KSDiagCheckConnecting")) << AlertText();
    ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));

    // Let go, the link starts and the check runs.
    Obd2Core::CKestrovane::SetThreadCreator(nullptr);
    ASSERT_TRUE(Until([&] { return u->getVehicleConnectStatus(paired) == 3; }, 60))
        << "the car did not connect once its link could start; " << Screen();
    std::shared_ptr<KSDiagModeUnitReportViewController> report;
    ASSERT_NO_FATAL_FAILURE(RunCheckToItsReport(report));
}
