// Clearing trouble codes from the diagnosis tab on the running facade with
// the demo back end and the simulated car holding stored codes.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabScenes.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "tests/WaitKit.h"

namespace {

// Follows two journeys from a tap on the screen through the real facade to the simulated car and
// back: clearing stored codes, and running a check by hand. Each test calls Start, opens the tab
// and connects the car with this idle drive, in the order its case needs. Taps go through the
// window's hit test, so a covered control fails the test. Answers from the car come later, so the
// tests wait in Until, which turns both the host's loop and the facade's.
const adapter_sim::tagSimDriveSegment_t kIdle[] = {
    {adapter_sim::SIM_PHASE_IDLE, 600000, 0},
};

class DiagTabCar : public facadetest::FacadeCarTest {
protected:
    // The base set-up comes first. The string table is emptied so that alerts show their keys,
    // which the tests compare, and the scenes must be registered before openTab asks for one by
    // name.
    void SetUp() override {
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSDiagTabScenes::registerAll();
        // This replaces the whole set of services, so the login override further down has to come
        // after it or it would be lost.
        KSDiagServices::shared() = KSDiagServices::facade();
        KSDiagTabServices::shared() = KSDiagTabServices::facade();
        // The pack's default account, whose vehicle the car kit binds, is
        // nobody's login: the clear would stop at the demo-user alert (tested
        // on the fake facade). Everything else is the facade.
        KSDiagServices::shared().isLogined = [] { return true; };
    }
    // The screens go before the facade they talk to: first the page, then the navigation, then the
    // host. Assigning the services again also drops the login override, so it does not reach the
    // next test.
    void TearDown() override {
        tabPage.reset();
        nav.reset();
        host.reset();
        KSDiagServices::shared() = KSDiagServices::facade();
        KSDiagTabServices::shared() = KSDiagTabServices::facade();
        FacadeCarTest::TearDown();
    }
    // Neither loop turns by itself here. Between two looks at the condition both are pumped, or a
    // result from the car would never reach the screen.
    kvtest::Outcome Until(const std::function<bool()>& done, double seconds = kvtest::kWaitSeconds) {
        return kvtest::PollUntil("the screens' awaited state", done, [&] { host->pump(); m_loop.pump(); }, seconds);
    }
    void openTab() {
        host = std::make_unique<ui::TestHost>();
        nav = std::make_shared<ui::NavigationController>(rootPage);
        host->setRoot(nav);
        host->render();
        tabPage = ui::Scenes::shared().instantiateAs<KSMgrDiagController>("Main", "KSMgrDiagController");
        ASSERT_TRUE(tabPage);
        nav->pushViewController(tabPage, false);
        tabPage->view();
        host->advance(1);
        ASSERT_TRUE(tabPage->cleanDTCController);
    }
    // A tap where the view shows, which must reach it.
    void tapView(const ui::View& v, const std::string& what) {
        // The middle of the view in its own coordinates, turned into window coordinates: for a
        // view of 100 by 40 this starts from {50, 20}.
        const ui::Point at = v.convertToWindow({v.bounds().width() / 2, v.bounds().height() / 2});
        auto winRoot = host->window().root();
        auto hit = winRoot->hitTest(at);
        // A hit on a child, such as a button's label, counts as the view. A hit on something else
        // means that another view lies on top.
        ASSERT_TRUE(hit && (hit.get() == &v || hit->isDescendantOf(v))) << what << " is covered";
        host->tap(at);
        host->advance(1);
    }
    void tapRow(ui::TableView& table, ui::IndexPath ip) {
        const ui::Rect r = table.rectForRow(ip);
        const ui::Point at = table.convertToWindow({r.x() + r.width() / 2, r.y() + r.height() / 2});
        auto winRoot = host->window().root();
        auto hit = winRoot->hitTest(at);
        ASSERT_TRUE(hit && hit->isDescendantOf(table)) << "row " << ip.row << " is covered";
        host->tap(at);
        host->advance(1);
    }
    // Needs a connected car, because back() on an empty list is undefined. The lock is held until
    // the result has been built, since the car is used by the connection as well.
    std::vector<uint16_t> storedCodes() {
        std::lock_guard<std::recursive_mutex> lock(m_streams.back()->Lock());
        return m_streams.back()->Car().Codes(0, 3);
    }
    // Gives an empty string when no alert was recorded, so it can also be streamed into a failure
    // message.
    std::string lastAlert() {
        auto& a = host->recorder().alerts;
        return a.empty() ? std::string() : a.back().title;
    }

    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<KSMgrDiagController> tabPage;
};

}  // namespace

// One page goes through a refusal, a full clear and a second clear. The recorded alerts are
// emptied between these stages, so within a stage the first entry is the question and the second
// the result.
TEST_F(DiagTabCar, ClearingFromTheTabEmptiesTheCarsStoredCodes) {
    ASSERT_TRUE(Start());
    openTab();
    auto clean = tabPage->cleanDTCController;
    // The clear page by a tap on its segment.
    {
        auto seg = tabPage->mySegmentedController;
        const ui::Rect b = seg->bounds();
        // Five sixths of the width is the middle of the last of three equal segments: at a width
        // of 300 it is 250, between 200 and 300.
        host->tap(seg->convertToWindow({b.x() + b.width() * 5 / 6, b.y() + b.height() / 2}));
        host->advance(1);
    }
    // Kept as a plain point because it is tapped again while the wait view covers the button,
    // where tapView would fail.
    const ui::Point at = clean->clearButton->convertToWindow(
        {clean->clearButton->bounds().width() / 2, clean->clearButton->bounds().height() / 2});
    auto tapOK = [&] {
        auto alert = host->app().topAlert();
        ASSERT_TRUE(alert) << "no question shows";
        EXPECT_EQ(alert->title(), "KSDiagClearTCAsk");
        ASSERT_TRUE(uitap::TapAlertButton(*host, "btn_sure"));
    };

    // Not connected yet.
    ASSERT_NO_FATAL_FAILURE(tapView(*clean->clearButton, "the clear button"));
    EXPECT_EQ(lastAlert(), "KSDiagCheckNotConnected");
    EXPECT_TRUE(clean->waitView->hidden());
    // Closes the alert, which would otherwise lie over the button at the next tap.
    host->answerAlert(0);
    host->recorder().alerts.clear();

    ConnectCar(kIdle, 1);
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams.back()->Lock());
        // Set only now, as the car exists once the connection has made its stream. The 3 is the
        // same value that storedCodes passes when it reads the codes back.
        m_streams.back()->Car().SetCodes(3, {0x0133, 0x0420});
    }
    ASSERT_EQ(storedCodes().size(), 2u);
    // A double click: one question.
    uitap::DoubleTapInOneTurn(*host, at);
    ASSERT_EQ(host->recorder().alerts.size(), 1u);
    ASSERT_NO_FATAL_FAILURE(tapOK());
    ASSERT_TRUE(clean->isClearing()) << lastAlert();
    EXPECT_FALSE(clean->waitView->hidden());
    // Taps while it clears meet the wait view.
    uitap::DoubleTapInOneTurn(*host, at);
    // The question is still in the list, so the result is there once the count passes one.
    ASSERT_TRUE(Until([&] { return host->recorder().alerts.size() > 1; }));
    EXPECT_EQ(lastAlert(), "KSDiagClearTCSuccess");
    EXPECT_TRUE(clean->waitView->hidden());
    EXPECT_TRUE(storedCodes().empty());
    // One more turn gives a second, unwanted answer the chance to show before the alerts are
    // counted.
    host->advance(1);
    EXPECT_EQ(host->recorder().alerts.size(), 2u) << "one clear, one answer";
    host->answerAlert(0);
    host->recorder().alerts.clear();

    // The slot was freed: a second clear runs too.
    ASSERT_NO_FATAL_FAILURE(tapView(*clean->clearButton, "the clear button"));
    ASSERT_NO_FATAL_FAILURE(tapOK());
    ASSERT_TRUE(clean->isClearing()) << lastAlert();
    ASSERT_TRUE(Until([&] { return host->recorder().alerts.size() > 1; }));
    EXPECT_EQ(lastAlert(), "KSDiagClearTCSuccess");
}

// A check that starts on its own when the car connects still offers its
// start button: tapped, it runs the check by hand and opens its report.
TEST_F(DiagTabCar, AWhenConnectedCheckRunsByHandFromItsPage) {
    ASSERT_TRUE(Start());
    auto diag = DEZUVGlobalMgr::getInstance()->diagMgr();
    DEZUVDiagDashBoard board;
    board.kind = 1;
    board.modeDB = std::make_shared<DEZUVDiagModeDashBoard>();
    board.modeDB->setRootItemIds({3}, {});  // the stored trouble codes
    board.modeDB->startCond = 1;            // when the vehicle has connected
    const _DEZUVUuid_t unit = diag->createUnitWithDashBoard(&board, "On connecting", "", 0);
    ASSERT_FALSE(DEZUVUuidIsZero(unit));
    // The unit is created before the connection but joins the vehicle after it, so the vehicle
    // does not have it yet at the moment of connecting and the run below comes from the button.
    ConnectCar(kIdle, 1);
    ASSERT_TRUE(diag->insertUnit(unit, CurVehicle(), 0));
    openTab();
    auto units = tabPage->unitController;
    ASSERT_TRUE(units);
    units->myTableView->reloadData();
    host->render();
    // Section 0, row 1: row 0 is the heading of the mode units and the first of them follows it.
    ASSERT_NO_FATAL_FAILURE(tapRow(*units->myTableView, {0, 1}));
    auto page = std::dynamic_pointer_cast<KSDiagModeUnitViewController>(nav->topViewController());
    ASSERT_TRUE(page) << "the check opened no page that runs it";
    ASSERT_TRUE(page->beginCheckBtn && !page->beginCheckBtn->hidden()) << "no start button";
    ASSERT_NO_FATAL_FAILURE(tapView(*page->beginCheckBtn, "the start button"));
    // An alert ends the wait as well, so a failed run stops here at once and the next check prints
    // its title instead of waiting out the time limit.
    ASSERT_TRUE(Until([&] {
        return std::dynamic_pointer_cast<KSDiagModeUnitReportViewController>(nav->topViewController()) != nullptr ||
               !host->recorder().alerts.empty();
    })) << "the run never ended";
    ASSERT_TRUE(host->recorder().alerts.empty()) << lastAlert();
    auto report = std::dynamic_pointer_cast<KSDiagModeUnitReportViewController>(nav->topViewController());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->unitUuid, unit);
    EXPECT_FALSE(DEZUVUuidIsZero(report->reportUuid));
}
