// A double click on the buttons that start something, in the whole app on
// the demo back end with the simulated car: a mouse's double click reaches
// the window as two taps within one frame, and the second must start nothing
// and say nothing more. The question before clearing the trouble codes says
// what clearing erases.
#include "tests/ui/app/AppHands.h"

#include "platform/ui/SegmentedControl.h"
#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"

namespace {

using namespace apphands;

class AppDoubleTap : public AppHands {
protected:
    // Two taps in one turn at the middle of the view, which a finger must reach.
    void DoubleClick(const ui::View& v, const std::string& what) {
        ui::Point at;
        ASSERT_TRUE(Reachable(v, &at)) << what << " cannot be reached by a finger; " << Screen();
        uitap::DoubleTapInOneTurn(*host, at);
        Settle();
    }
    // Two clicks at the middle of the view with the second 0.15 s after the
    // first, as a hand's double click often comes: a page the first opened
    // or closed has slid half its way by then.
    void SlowDoubleClick(const ui::View& v, const std::string& what) {
        ui::Point at;
        ASSERT_TRUE(Reachable(v, &at)) << what << " cannot be reached by a finger; " << Screen();
        host->tap(at, 1);
        host->advance(0.15);
        host->tap(at, 2);
        Settle();
    }
    size_t Alerts() const { return host->recorder().alerts.size(); }
    // A new account signed in on the demo back end, its vehicle paired with the car.
    void SignIn(const std::string& account) { RegisterAndBindCar(account, "pw-double-1"); }
};

}  // namespace

// The side menu's connect button and the clear page's button, each double
// clicked: one connection, one question, one clear, one message.
TEST_F(AppDoubleTap, ConnectingAndClearingAnswerADoubleClickOnce) {
    ASSERT_NO_FATAL_FAILURE(SignIn("doubletap"));
    auto g = DEZUVGlobalMgr::getInstance();
    const _DEZUVUuid_t paired = g->userMgr()->getCurSelVehicle();
    auto menu = root->menuController()->view()->findEmbeddedController<KSRootMeunTableController>();
    ASSERT_TRUE(menu && menu->connectVehicleBtn);
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    const size_t before = Alerts();
    ASSERT_NO_FATAL_FAILURE(DoubleClick(*menu->connectVehicleBtn, "the side menu's connect button"));
    EXPECT_EQ(Alerts(), before) << "a double click on connect said something: " << AlertText();
    ASSERT_TRUE(Until([&] { return g->userMgr()->getVehicleConnectStatus(paired) == 3; }, 60))
        << "the car did not connect; " << Screen();
    Settle();
    EXPECT_FALSE(host->app().topAlert()) << AlertText();
    // A tap of its own later asks to disconnect; Cancel keeps the car.
    ASSERT_NO_FATAL_FAILURE(TapView(*menu->connectVehicleBtn, "the side menu's connect button"));
    ASSERT_TRUE(host->app().topAlert()) << "a later tap did not ask to disconnect; " << Screen();
    EXPECT_EQ(host->app().topAlert()->title(), local("KSVehicleDisConnectTishi"));
    ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_cancel")));
    EXPECT_EQ(g->userMgr()->getVehicleConnectStatus(paired), 3);
    ASSERT_NO_FATAL_FAILURE(CloseSideMenu());

    // The diagnosis tab's clear page, by a tap on its segment.
    ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrDiagController"));
    auto tab = KSMgrDiagController::getInstance();
    ASSERT_TRUE(tab);
    {
        auto seg = tab->mySegmentedController;
        const ui::Rect b = seg->bounds();
        host->tap(seg->convertToWindow({b.x() + b.width() * 5 / 6, b.y() + b.height() / 2}));
        Settle();
    }
    auto clear = Find(local("KSMgrDiagCleanDTCButton"));
    ASSERT_TRUE(clear) << Screen();
    const size_t asked = Alerts();
    ASSERT_NO_FATAL_FAILURE(DoubleClick(*clear, "the clear button"));
    ASSERT_EQ(Alerts(), asked + 1) << "one question; " << Screen();
    const std::string question = AlertText();
    EXPECT_EQ(host->app().topAlert()->title(), local("KSDiagClearTCAsk"));
    for (const char* erased : {"trouble codes", "freeze frame", "readiness monitors"})
        EXPECT_NE(question.find(erased), std::string::npos) << "the question does not say that " << erased
                                                            << " go: " << question;
    auto ok = Find(local("btn_sure"));
    ASSERT_TRUE(ok) << Screen();
    EXPECT_TRUE(Find(local("btn_cancel"))) << Screen();
    ASSERT_NO_FATAL_FAILURE(DoubleClick(*ok, "the question's OK"));
    auto clean = tab->cleanDTCController;
    ASSERT_TRUE(Until([&] { return Alerts() > asked + 1; })) << "no result; " << Screen();
    Settle();
    ASSERT_EQ(Alerts(), asked + 2) << "one clear, one message: " << AlertText();
    EXPECT_EQ(host->app().topAlert()->title(), local("KSDiagClearTCSuccess"));
    ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));
    EXPECT_TRUE(clean->waitView->hidden());
}

// Buttons that open or close a page, double clicked: one page opens, one
// closes. The second click meets the page while it slides: in the same frame
// (a mouse's double click) it finds the leaving page's button, later in the
// slide the button of the page coming back under it. Back is double clicked
// two pages deep, where a second step would show: the settings stay, with
// their own title; then from the settings, where a second step would find
// the tab page's side-menu button under the pointer.
TEST_F(AppDoubleTap, OpeningAndLeavingAPageTakeOneStep) {
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    auto row = Find(local("RootMenu_Setting"));
    ASSERT_TRUE(row) << Screen();
    ASSERT_NO_FATAL_FAILURE(DoubleClick(*row, "the settings row"));
    ASSERT_EQ(Depth(), 2u) << "one page opens; " << Screen();
    auto settings = Nav()->topViewController();
    auto settingsBar = TopBar();
    ASSERT_TRUE(settingsBar) << Screen();
    const std::string settingsTitle = settingsBar->titleLabel()->text();
    ASSERT_FALSE(settingsTitle.empty()) << Screen();
    auto showsSettings = [&](const std::string& after) {
        EXPECT_EQ(Depth(), 2u) << after << ": one page closes; " << Screen();
        EXPECT_EQ(Nav()->topViewController(), settings) << after << "; " << Screen();
        auto shown = TopBar();
        ASSERT_TRUE(shown) << after << "; " << Screen();
        EXPECT_EQ(shown->titleLabel()->text(), settingsTitle)
            << after << ": the settings' title does not show; " << Screen();
        EXPECT_FALSE(host->app().topAlert()) << AlertText();
    };

    auto skins = Find(local("SettingSkinMgr"));
    ASSERT_TRUE(skins) << Screen();
    ASSERT_NO_FATAL_FAILURE(DoubleClick(*skins, "the settings' skins row"));
    ASSERT_EQ(Depth(), 3u) << "one page opens from the settings; " << Screen();
    auto bar = TopBar();
    ASSERT_TRUE(bar && bar != settingsBar) << Screen();
    ASSERT_NO_FATAL_FAILURE(DoubleClick(*bar->leftBtn(), "the skins page's back button"));
    ASSERT_NO_FATAL_FAILURE(showsSettings("a double click on the skins page's back"));

    skins = Find(local("SettingSkinMgr"));
    ASSERT_TRUE(skins) << Screen();
    ASSERT_NO_FATAL_FAILURE(SlowDoubleClick(*skins, "the settings' skins row"));
    ASSERT_EQ(Depth(), 3u) << "one page opens from the settings; " << Screen();
    bar = TopBar();
    ASSERT_TRUE(bar && bar != settingsBar) << Screen();
    ASSERT_NO_FATAL_FAILURE(SlowDoubleClick(*bar->leftBtn(), "the skins page's back button"));
    ASSERT_NO_FATAL_FAILURE(showsSettings("a slower double click on the skins page's back"));

    ASSERT_NO_FATAL_FAILURE(SlowDoubleClick(*settingsBar->leftBtn(), "the settings page's back button"));
    EXPECT_EQ(Depth(), 1u) << Screen();
    EXPECT_FALSE(root->menuShown()) << "the second click opened the side menu; " << Screen();
    EXPECT_FALSE(host->app().topAlert()) << AlertText();
}
