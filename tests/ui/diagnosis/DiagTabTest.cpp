// The diagnosis tab on the fake facade: the units page with its headings,
// add menus and taps, the reports page, clearing trouble codes, the pages'
// segments and sharing, and the not-logged-in mark.
#include "TabFixture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitViewController.h"
#include "ui/diagnosis/KSDiagUnitReportsViewController.h"
#include "ui/diagnosis/KSDiagUnitSelViewController.h"
#include "ui/diagnosis/KSDiagUnitsViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagReportViewController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/shell/KSNaviBarView.h"

namespace {

// Tests the tab and its pages against fakes whose units, connection state, listeners and counters
// a test can set and read. DiagTab opens the whole tab or the units page alone, and DiagClear
// builds on it for the clear page. A test prepares the fake, acts by taps or by calling the page,
// turns the host's loop and then compares the rows, the top page or the recorded alerts. The texts
// are string keys except where a test sets its own. A clear gets its result when the test calls
// the delegate that the fake kept, which leaves time to look at the page in between.
struct DiagTab : TabScreens {
    std::shared_ptr<KSMgrDiagController> openTab() {
        auto t = openMain<KSMgrDiagController>("KSMgrDiagController");
        show(t);
        return t;
    }
    // Only loads the page's view and does not show it. That is enough for reading rows; a test
    // that taps calls show as well.
    std::shared_ptr<KSMgrDiagUnitViewController> unitsPage() {
        auto page = openMain<KSMgrDiagUnitViewController>("KSMgrDiagUnitViewController");
        page->view();
        return page;
    }
};

// Rows of the units page (and of the reports page, which lists the same
// units) for the vehicle's lists.
TEST_F(DiagTab, PagesGroupTheVehicleUnitsUnderTwoHeadings) {
    const auto mode1 = fake.addUnit("Engine", "", 1);
    const auto trace1 = tab.addTraceUnit("");
    const auto mode2 = fake.addUnit("", "", 1);
    const auto trace2 = tab.addTraceUnit("Brakes");
    struct Case {
        const char* name;
        // The vehicle's list as the fake returns it, in which both kinds may be mixed.
        std::vector<_DEZUVUuid_t> units;
        std::vector<std::string> rows;
    } cases[] = {
        {"no units: the two headings", {}, {"SectionModeCell", "SectionTraceCell"}},
        {"only trace units: the headings adjacent",
         {trace2},
         {"SectionModeCell", "SectionTraceCell", "UnitCell: Brakes"}},
        {"mixed, grouped by kind in list order",
         {trace1, mode1, trace2, mode2},
         {"SectionModeCell", "UnitCell: Engine", "UnitCell: KSDiagNoTitleUnit", "SectionTraceCell",
          "UnitCell: KSDiagNoTitleTraceUnit", "UnitCell: Brakes"}},
    };
    auto page = unitsPage();
    auto reports = openMain<KSMgrDiagReportViewController>("KSMgrDiagReportViewController");
    reports->view();
    // Both pages stay open over the cases, so each case also checks the change from the rows
    // before. In the mixed one trace1, mode1, trace2, mode2 come out as mode1, mode2 under the
    // first heading and trace1, trace2 under the second.
    for (auto& c : cases) {
        fake.vehicleUnits = c.units;
        page->myTableView->reloadData();
        EXPECT_EQ(shown(*page->myTableView), c.rows) << c.name;
        auto reportRows = shown(*reports->myTableView);
        // The reports page has its own key for an untitled mode unit. It is mapped to the key of
        // the units page so that one expected list serves both.
        for (auto& r : reportRows)
            if (r.find("KSDiagNoTitleUnitReport") != std::string::npos) r = "UnitCell: KSDiagNoTitleUnit";
        EXPECT_EQ(reportRows, c.rows) << "reports page: " << c.name;
    }
}

// The choice of units to add lists both kinds: an untitled one is named by
// its kind, a recording as a recording.
TEST_F(DiagTab, TheChoiceNamesAnUntitledUnitByItsKind) {
    fake.addUnit("", "", 1);
    tab.addTraceUnit("");
    // The choice leaves out what the vehicle already has, so an empty list keeps both units on
    // offer.
    fake.vehicleUnits = {};
    auto picker = open<KSDiagUnitSelViewController>("KSDiagUnitSelViewController");
    picker->curVehicleUuid = fake.vehicle;
    show(picker);
    EXPECT_EQ(shown(*picker->unitTableView),
              (std::vector<std::string>{"UnitCell: KSDiagNoTitleUnit", "UnitCell: KSDiagNoTitleTraceUnit"}));
}

TEST_F(DiagTab, NoCurrentVehicleShowsOnlyTheHeadings) {
    fake.vehicleUnits = {fake.addUnit("Engine", "", 1)};
    // The vehicle's list still holds a unit, so the bare headings come from the zero id and not
    // from an empty list.
    KSDiagServices::shared().curSelVehicle = [] { return _DEZUVUuid_t{}; };
    auto page = unitsPage();
    EXPECT_EQ(shown(*page->myTableView), (std::vector<std::string>{"SectionModeCell", "SectionTraceCell"}));
}

TEST_F(DiagTab, ChosenUnitLandsLastInItsGroupAndTellsTheTab) {
    const auto mode1 = fake.addUnit("Engine", "", 1);
    const auto trace1 = tab.addTraceUnit("Brakes");
    const auto mode2 = fake.addUnit("Lights", "", 1);
    fake.vehicleUnits = {mode1, trace1};
    auto page = unitsPage();
    int told = 0;
    // Stands for the listener's lifetime only; its number is never read. Dropping this pointer
    // further down is how the listener goes away.
    auto target = std::make_shared<int>(0);
    page->unitsChangedTarget = target;
    page->unitsChangedSel = [&] { ++told; };
    show(page);

    // The mode heading's "+", then "from my units", by taps.
    auto addCell = page->myTableView->cellForRow({0, 0});
    ASSERT_TRUE(addCell);
    // The number picks the "+" among the buttons of the heading cell.
    auto add = KSDiagCellButton(*addCell, 100);
    ASSERT_TRUE(add);
    ASSERT_NO_FATAL_FAILURE(tapView(*add));
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(1));
    host.pump();
    auto picker = topAs<KSDiagUnitSelViewController>();
    ASSERT_TRUE(picker);
    // The choice offers the user's units of both kinds the vehicle lacks.
    EXPECT_EQ(shown(*picker->unitTableView), (std::vector<std::string>{"UnitCell: Lights"}));
    picker->didSelectRow(*picker->unitTableView, {0, 0});
    host.pump();
    // The vehicle had two units, Engine and Brakes, so the new one goes in at index 2, the end of
    // the list. On the page it still stands above Brakes, because the rows are grouped by kind.
    EXPECT_EQ(fake.calls.back(), "insert " + FakeDiag::idText(mode2) + " at 2");
    EXPECT_EQ(shown(*page->myTableView),
              (std::vector<std::string>{"SectionModeCell", "UnitCell: Engine", "UnitCell: Lights", "SectionTraceCell",
                                        "UnitCell: Brakes"}));
    EXPECT_EQ(told, 1);
    EXPECT_EQ(top(), page) << "the choice pops itself";

    // A refused insert changes nothing and tells nobody.
    const auto trace2 = tab.addTraceUnit("Gearbox");
    // Another current vehicle than the fake's: the insert is refused.
    KSDiagServices::shared().curSelVehicle = [] { return diagId(8); };
    // The page's callback is called directly, as the picker has already left the screen. The
    // picker is still held here, so the reference stays valid.
    page->diagUnitSelViewController(*picker, trace2);
    EXPECT_EQ(told, 1);
    EXPECT_TRUE(host.recorder().alerts.empty());

    // Without a target nothing is called.
    target.reset();
    // The fake's own vehicle is current again, so this insert is no longer refused for its vehicle
    // and the unchanged count is due to the missing target.
    KSDiagServices::shared().curSelVehicle = [this] { return fake.vehicle; };
    page->diagUnitSelViewController(*picker, trace2);
    EXPECT_EQ(told, 1);
}

// Every mode unit of the vehicle opens the page that runs it by hand,
// whatever its start condition; tapped where its row shows.
TEST_F(DiagTab, TapOpensTheRunScreenForModeUnitsOfEveryStartCondition) {
    const auto manual = fake.addUnit("Manual", "", 1, {}, {}, 5);
    const auto trace = tab.addTraceUnit("Trace");
    fake.vehicleUnits = {manual, trace};
    auto page = unitsPage();
    show(page);
    auto tapRow = [&](int row) {
        // The layout is brought up to date first, as the tap point is worked out from the row's
        // rectangle.
        host.render();
        auto& table = *page->myTableView;
        const ui::Rect r = table.rectForRow({0, row});
        const ui::Point at = table.convertToWindow({r.x() + r.width() / 2, r.y() + r.height() / 2});
        auto hit = host.window().root()->hitTest(at);
        ASSERT_TRUE(hit && hit->isDescendantOf(table)) << "row " << row << " is covered";
        host.tap(at);
        host.advance(1);
    };
    for (int cond : {5, 2, 1, 3, 4}) {
        // Changed in the fake's stored board, so the same unit serves all five conditions and the
        // page opened next finds the new value.
        fake.units.at(manual.data1).board.modeDB->startCond = cond;
        ASSERT_NO_FATAL_FAILURE(tapRow(1));
        auto run = topAs<KSDiagModeUnitViewController>();
        ASSERT_TRUE(run) << cond;
        EXPECT_EQ(run->idxInfo->uuid, manual);
        EXPECT_FALSE(run->beginCheckBtn->hidden()) << cond;
        // Goes back without animation and turns the loop, so that the next tap meets the list and
        // not the page that is leaving.
        nav->popToViewController(page, false);
        host.pump();
    }
    // Headings do nothing; a trace unit opens its page.
    ASSERT_NO_FATAL_FAILURE(tapRow(2));
    EXPECT_EQ(top(), page);
    ASSERT_NO_FATAL_FAILURE(tapRow(3));
    auto tracePage = topAs<KSDiagTraceUnitViewController>();
    ASSERT_TRUE(tracePage);
    EXPECT_EQ(tracePage->idxInfo->uuid, trace);
}

TEST_F(DiagTab, HeadingButtonsOpenAddMenusThatReachEveryScreen) {
    auto page = unitsPage();
    show(page);
    auto rows = page->myTableView;
    // The vehicle has no units here, so the two headings are neighbours: row 0 for mode units, row
    // 1 for trace units.
    for (int row : {0, 1}) {
        // The heading's "+" and the menu's rows, tapped where a finger would.
        auto tapAdd = [&] {
            // The cell is looked up for each tap, so no cell is kept while other pages come and
            // go.
            auto cell = rows->cellForRow({0, row});
            ASSERT_TRUE(cell);
            auto add = KSDiagCellButton(*cell, 100);
            ASSERT_TRUE(add);
            tapView(*add);
        };
        // Emptied for each heading, so that entry 0 is the menu this tap opened.
        host.recorder().menus.clear();
        ASSERT_NO_FATAL_FAILURE(tapAdd());
        ASSERT_EQ(host.recorder().menus.size(), 1u) << row;
        EXPECT_EQ(host.recorder().menus[0],
                  (std::vector<std::string>{"AddUnitFromNet",
                                            row == 0 ? "AddUnitFromMyChecks" : "AddUnitFromMyRecordings",
                                            "AddUnitCreate"}));
        // The store is the diagnosis store from either heading.
        ASSERT_NO_FATAL_FAILURE(tapMenuItem(0));
        host.pump();
        auto store = topAs<KSUnitSearchViewController>();
        ASSERT_TRUE(store);
        EXPECT_EQ(store->searchKind, 2);
        nav->popToViewController(page, false);
        host.pump();
        // The store's notice (nobody is signed in on the fake) answered, as a person would.
        while (host.answerAlert(0)) {
        }
        // From my units: the choice for the current vehicle.
        ASSERT_NO_FATAL_FAILURE(tapAdd());
        ASSERT_NO_FATAL_FAILURE(tapMenuItem(1));
        host.pump();
        auto picker = topAs<KSDiagUnitSelViewController>();
        ASSERT_TRUE(picker);
        // The picker has to know the vehicle, since it offers only the units that vehicle lacks.
        EXPECT_EQ(picker->curVehicleUuid, fake.vehicle);
        nav->popToViewController(page, false);
        host.pump();
        // Create: the editor of the heading's kind, for the current vehicle.
        ASSERT_NO_FATAL_FAILURE(tapAdd());
        ASSERT_NO_FATAL_FAILURE(tapMenuItem(2));
        host.pump();
        // The third entry reads the same in both menus, so the kind of editor shows that the page
        // remembered which heading was tapped.
        if (row == 0) {
            auto editor = topAs<KSDiagModeUnitEditViewController>();
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->vehicleUuid, fake.vehicle);
        } else {
            auto editor = topAs<KSDiagTraceUnitEditViewController>();
            ASSERT_TRUE(editor);
            EXPECT_EQ(editor->vehicleUuid, fake.vehicle);
        }
        nav->popToViewController(page, false);
        host.pump();
    }
}

TEST_F(DiagTab, ReportsPageOpensTheUnitsReportList) {
    const auto mode = fake.addUnit("Engine", "", 1);
    const auto trace = tab.addTraceUnit("Brakes");
    // The trace unit is first in the list but last on the page: the mode unit is at row 1 and the
    // trace unit at row 3, with the headings at 0 and 2.
    fake.vehicleUnits = {trace, mode};
    auto reports = openMain<KSMgrDiagReportViewController>("KSMgrDiagReportViewController");
    show(reports);
    reports->didSelectRow(*reports->myTableView, {0, 0});
    reports->didSelectRow(*reports->myTableView, {0, 2});
    host.pump();
    EXPECT_EQ(top(), reports) << "headings do nothing";
    for (auto [row, unit] : {std::pair{1, mode}, std::pair{3, trace}}) {
        reports->didSelectRow(*reports->myTableView, {0, row});
        host.pump();
        auto list = topAs<KSDiagUnitReportsViewController>();
        ASSERT_TRUE(list) << row;
        EXPECT_EQ(list->unitUuid, unit);
        EXPECT_EQ(list->vehicleUuid, fake.vehicle);
        nav->popToViewController(reports, false);
        host.pump();
    }
}

// The tab's share names the page shared, by its segment, and the vehicle
// whose it is ("Vehicle 1", its place in the account); without the vehicle
// in the account, the page alone.
TEST_F(DiagTab, ItsShareNamesThePageAndTheVehicle) {
    const std::pair<const char*, const char*> texts[] = {
        {"KSMgrDiagShareUnits", "Share: checks and recordings"},
        {"KSMgrDiagShareUnitsFormat", "Share: checks and recordings of \"%@\""},
        {"KSMgrDiagShareReports", "Share: diagnosis reports"},
        {"KSMgrDiagShareReportsFormat", "Share: diagnosis reports of \"%@\""},
        {"KSMgrDiagShareClearTC", "Share: trouble codes"},
        {"KSMgrDiagShareClearTCFormat", "Share: trouble codes of \"%@\""},
        {"VehicleDefTitleFormat", "Vehicle %d"},
    };
    // The formats are needed here, because a bare key has no place for the vehicle's name and the
    // two forms of the text could not be told apart.
    for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
    const char* const pages[] = {"checks and recordings", "diagnosis reports", "trouble codes"};
    for (const bool inAccount : {true, false}) {
        // Set before the tab is opened, so the whole round runs with the one setting.
        tab.currentInAccount = inAccount;
        auto t = openTab();
        for (int segment = 0; segment < 3; ++segment) {
            SCOPED_TRACE(std::string(pages[segment]) + (inAccount ? "" : ", vehicle not in the account"));
            auto seg = t->mySegmentedController;
            const ui::Rect b = seg->bounds();
            // The middle of each of three equal segments lies at 1/6, 3/6 and 5/6 of the width:
            // 50, 150 and 250 when the bar is 300 wide.
            host.tap(seg->convertToWindow({b.x() + b.width() * (2 * segment + 1) / 6, b.midY()}));
            host.advance(1);
            ASSERT_EQ(t->selectedSegment(), segment);
            // For segment 1 this expects Share: diagnosis reports of "Vehicle 1", and without the
            // vehicle only Share: diagnosis reports.
            EXPECT_EQ(ShareByTaps(host, *t->barView->rightBtn()),
                      std::string("Share: ") + pages[segment] + (inAccount ? " of \"Vehicle 1\"" : ""));
        }
        // Takes this tab off the stack, so the next round starts from a new one.
        nav->popToRootViewController(false);
        host.advance(1);
    }
}

// Clearing, by taps on the clear page: the checks in their order, the
// question before anything is erased, one clear at a time, the result.
struct DiagClear : DiagTab {
    // These two keep the tab and its clear page alive after the navigation has let go of them; a
    // test about their end must reset both.
    std::shared_ptr<KSMgrDiagController> t;
    std::shared_ptr<KSMgrDiagCleanDTCViewController> clean;

    // The tab opened on its third segment, the clear page, by a tap on it.
    void openClearPage() {
        // Fills both pointers that the other helpers use, so it has to run first. Its assertions
        // end only this function, and the tests therefore wrap the call to stop as well.
        t = openTab();
        clean = t->cleanDTCController;
        ASSERT_TRUE(clean);
        auto seg = t->mySegmentedController;
        const ui::Rect b = seg->bounds();
        host.tap(seg->convertToWindow({b.x() + b.width() * 5 / 6, b.midY()}));
        host.advance(1);
        ASSERT_EQ(t->selectedSegment(), 2);
        ASSERT_TRUE(uitap::Reachable(host, *clean->clearButton)) << "the clear button is out of reach";
    }
    // Gives the place without asking what lies there, for taps meant to meet the wait view.
    // tapClear is for taps that must reach the button.
    ui::Point clearPoint() const {
        const ui::Rect b = clean->clearButton->bounds();
        return clean->clearButton->convertToWindow({b.midX(), b.midY()});
    }
    void tapClear() { ASSERT_NO_FATAL_FAILURE(tapView(*clean->clearButton)); }
    // Presses a button of the alert by its text, which is the key here, and fails when it cannot
    // be tapped.
    void answer(const char* button) { ASSERT_TRUE(uitap::TapAlertButton(host, button)) << "no \"" << button << "\""; }
};

TEST_F(DiagClear, ChecksComeFirstThenTheQuestionThenTheFacade) {
    ASSERT_NO_FATAL_FAILURE(openClearPage());
    struct Case {
        bool logined;
        // In these cases 0 counts as not connected, 1 and 2 as still connecting, and only 3 lets
        // the question appear.
        int status;
        bool refuse;
        std::vector<std::string> alerts;  // OK answers the question when one shows
    } cases[] = {
        {false, 3, false, {"NoOperator_DemoUser"}},
        {true, 0, false, {"KSDiagCheckNotConnected"}},
        {true, 1, false, {"KSDiagCheckConnecting"}},
        {true, 2, false, {"KSDiagCheckConnecting"}},
        {true, 3, true, {"KSDiagClearTCAsk", "KSDiagClearTCFailed"}},
    };
    // The first case has a full connection and still stops, which shows that the login alone is
    // enough to refuse. Only the last case gets as far as the fake's clear.
    for (auto& c : cases) {
        SCOPED_TRACE(c.alerts.back());
        fake.logined = c.logined;
        fake.connectStatus = c.status;
        tab.refuseClear = c.refuse;
        // Each case starts with no alert on screen and none recorded, so the titles compared below
        // are its own.
        closeAlerts();
        tapClear();
        if (host.app().topAlert() && host.app().topAlert()->title() == "KSDiagClearTCAsk") answer("btn_sure");
        EXPECT_EQ(alertTitles(), c.alerts);
        EXPECT_TRUE(clean->waitView->hidden());
        EXPECT_FALSE(tab.clearBusy);
        // A refused start is counted too: the begin was called once, yet the slot is not busy and
        // the wait view is hidden again.
        EXPECT_EQ(tab.clearBegins, c.refuse ? 1 : 0);
    }
    // Switched on just now, its link not started yet: on its way.
    closeAlerts();
    fake.connectStatus = 0;
    // With the same status 0 the second case above said not connected; the switch alone turns the
    // answer into connecting.
    fake.connectionOn = true;
    tapClear();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagCheckConnecting"});
    fake.connectionOn = false;
    // No vehicle chosen at all: that is what it says.
    closeAlerts();
    // Kept so that the fake's own choice can be put back at the end.
    const auto chosen = KSDiagServices::shared().curSelVehicle;
    KSDiagServices::shared().curSelVehicle = [] { return _DEZUVUuid_t{}; };
    // Status 0 with the switch off would give the not connected alert, so the title below proves
    // that the missing vehicle is told first.
    fake.connectStatus = 0;
    tapClear();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagCheckNoVehicle"});
    KSDiagServices::shared().curSelVehicle = chosen;
}

// Clearing erases more than the codes and cannot be undone: the button asks,
// saying what goes; Cancel clears nothing.
TEST_F(DiagClear, TheButtonAsksWhatClearingErasesAndCancelClearsNothing) {
    ASSERT_NO_FATAL_FAILURE(openClearPage());
    tapClear();
    ASSERT_EQ(host.recorder().alerts.size(), 1u);
    // A reference into the recorded list, used only before another alert can be added, as growth
    // could move the entries.
    const auto& asked = host.recorder().alerts.back();
    EXPECT_EQ(asked.title, "KSDiagClearTCAsk");
    EXPECT_EQ(asked.message, "KSDiagClearTCAskInfo");
    EXPECT_EQ(asked.buttons, (std::vector<std::string>{"btn_cancel", "btn_sure"}));
    EXPECT_EQ(tab.clearBegins, 0) << "nothing is cleared before the answer";
    answer("btn_cancel");
    host.advance(1);
    EXPECT_FALSE(host.app().topAlert());
    EXPECT_EQ(tab.clearBegins, 0);
    EXPECT_TRUE(clean->waitView->hidden());
    EXPECT_EQ(host.recorder().alerts.size(), 1u) << "Cancel says nothing more";

    // The car went while the question showed: OK finds it gone.
    tapClear();
    // The connection was there when the question came up and is gone before the answer. The page
    // has to check again on OK, or it would begin a clear with no car.
    fake.connectStatus = 0;
    answer("btn_sure");
    EXPECT_EQ(lastAlert(), "KSDiagCheckNotConnected");
    EXPECT_EQ(tab.clearBegins, 0);
}

// A double click reaches the window as two taps before the loop turns: one
// question, then, answered (by a double click too), one clear and one message.
TEST_F(DiagClear, ADoubleTapAsksOnceClearsOnceAndGivesOneAnswer) {
    ASSERT_NO_FATAL_FAILURE(openClearPage());
    uitap::DoubleTapInOneTurn(host, clearPoint());
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagClearTCAsk"});
    auto alert = host.app().topAlert();
    ASSERT_TRUE(alert);
    std::shared_ptr<ui::View> ok;
    // Looks through the alert's views for the button whose text is the OK key. The button itself
    // is needed because the helper that presses by name taps just once.
    uitap::Walk(alert, [&](const std::shared_ptr<ui::View>& v) {
        if (dynamic_cast<ui::Button*>(v.get()) && uitap::TextOf(*v) == "btn_sure") ok = v;
    });
    ASSERT_TRUE(ok);
    const auto at = uitap::Reachable(host, *ok);
    ASSERT_TRUE(at);
    // Both taps land before the loop turns, so the second comes when the first has already
    // answered the question. It must neither begin another clear nor bring up a message.
    uitap::DoubleTapInOneTurn(host, *at);
    EXPECT_EQ(tab.clearBegins, 1) << "the second tap of the double tap began nothing";
    ASSERT_TRUE(tab.clearBusy);
    EXPECT_FALSE(clean->waitView->hidden());
    EXPECT_TRUE(clean->waitIndicatorView->isAnimating());
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagClearTCAsk"}) << "no refusal shows";

    // While it clears the wait view covers the button and takes the taps.
    auto winRoot = host.window().root();
    // The same point that reached the button before must now give the wait view or something
    // inside it.
    auto hit = winRoot->hitTest(clearPoint());
    EXPECT_TRUE(hit && (hit == clean->waitView || hit->isDescendantOf(*clean->waitView)));
    uitap::DoubleTapInOneTurn(host, clearPoint());
    host.tap(clearPoint());
    EXPECT_EQ(tab.clearBegins, 1);
    EXPECT_EQ(host.recorder().alerts.size(), 1u);

    ASSERT_TRUE(tab.clearDelegate);
    // Plays the part of the facade reporting the end: result 0 is success. Until this call the
    // clear stays open, which made the checks above possible.
    tab.clearDelegate->onFinished(0, _DEZUVUuid_t{});
    EXPECT_EQ(alertTitles(), (std::vector<std::string>{"KSDiagClearTCAsk", "KSDiagClearTCSuccess"}));
    EXPECT_TRUE(clean->waitView->hidden());
}

TEST_F(DiagClear, EachResultIsSaidAndFreesTheSlot) {
    ASSERT_NO_FATAL_FAILURE(openClearPage());
    // Both results go through the same page, one after the other, so the second round works only
    // if the first one left it ready for a new clear.
    for (auto [result, alert] : {std::pair{0, "KSDiagClearTCSuccess"}, std::pair{-3, "KSDiagClearTCErrorTishi"}}) {
        closeAlerts();
        tapClear();
        answer("btn_sure");
        ASSERT_TRUE(tab.clearDelegate);
        // The counter runs on over both rounds, so it is read just before the result and compared
        // with one more.
        const int ends = tab.clearEnds;
        tab.clearDelegate->onFinished(result, _DEZUVUuid_t{});
        EXPECT_EQ(alertTitles(), (std::vector<std::string>{"KSDiagClearTCAsk", alert}));
        EXPECT_TRUE(clean->waitView->hidden());
        EXPECT_FALSE(clean->waitIndicatorView->isAnimating());
        EXPECT_EQ(tab.clearEnds, ends + 1) << "the slot is freed for the next clear";
    }
}

TEST_F(DiagClear, APageThatGoesEndsItsClear) {
    ASSERT_NO_FATAL_FAILURE(openClearPage());
    tapClear();
    answer("btn_sure");
    ASSERT_TRUE(tab.clearBusy);
    // The navigation and the fixture both hold the page. Popping it and then resetting both
    // pointers lets it go, and its end must also end the clear that is still running.
    nav->popToRootViewController(false);
    host.advance(1);
    t.reset();
    clean.reset();
    EXPECT_FALSE(tab.clearBusy);
    EXPECT_EQ(tab.clearDelegate, nullptr) << "no result can reach the page that went";
}

TEST_F(DiagTab, SegmentsAndSettledPagesStayInStep) {
    auto t = openTab();
    ASSERT_EQ(t->pageCount(), 3);
    // The pages lie side by side, each one view width further right, so page n starts at n times
    // this width.
    const double w = t->myScrollView->frame().width();
    EXPECT_EQ(t->unitController->view()->tag(), 400);
    EXPECT_EQ(t->reportController->view()->tag(), 401);
    EXPECT_EQ(t->cleanDTCController->view()->tag(), 402);
    EXPECT_DOUBLE_EQ(t->reportController->view()->frame().origin.x, w);
    EXPECT_DOUBLE_EQ(t->cleanDTCController->view()->frame().origin.x, 2 * w);

    // Settling between pages truncates.
    for (auto [offset, segment] : {std::pair{1.5, 1}, std::pair{0.99, 0}, std::pair{2.0, 2}, std::pair{0.0, 0}}) {
        t->myScrollView->setContentOffset({offset * w, 0});
        // The end of the scroll is reported by hand, since the offset was set by code and not by a
        // finger.
        t->scrollViewDidEndDecelerating(*t->myScrollView);
        EXPECT_EQ(t->selectedSegment(), segment) << offset;
    }
    // Sharing takes the page of the selected segment.
    for (auto [segment, tag] : {std::pair{0, 400}, std::pair{1, 401}, std::pair{2, 402}}) {
        // The segment alone is changed and the scroll position is left as it was, so the shared
        // page must follow the segment.
        t->mySegmentedController->setSelectedIndex(segment);
        ASSERT_TRUE(t->sharedPageView());
        EXPECT_EQ(t->sharedPageView()->tag(), tag);
    }
    // A segment scrolls to its page.
    t->mySegmentedController->setSelectedIndex(2);
    // Calls the segment's action directly; the loop turn after it lets the scrolling arrive at the
    // page.
    t->segSelect();
    host.advance(1);
    EXPECT_DOUBLE_EQ(t->myScrollView->contentOffset().x, 2 * w);
}

TEST_F(DiagTab, BadgeFollowsLoginAndLogout) {
    fake.logined = false;
    auto t = openTab();
    auto mark = t->barView->leftTishiImageView();
    ASSERT_TRUE(mark);
    EXPECT_FALSE(mark->hidden()) << "nobody logged in on appearing";
    ASSERT_EQ(tab.listeners.size(), 1u);
    // The fake still says that nobody is logged in, so the mark is hidden by what the event
    // carries and not by asking again.
    tab.notify([](IOLIOSGobalDelegate& l) { l.onUserLoginedOnline(true, nullptr); });
    EXPECT_TRUE(mark->hidden());
    tab.notify([](IOLIOSGobalDelegate& l) { l.onUserLogout(); });
    EXPECT_FALSE(mark->hidden());
    // The other way round: the state changes without an event, and the page picks it up the next
    // time it appears.
    fake.logined = true;
    t->viewWillAppear(false);
    EXPECT_TRUE(mark->hidden());
}

TEST_F(DiagTab, GlobalEventsAndMyUnitsReloadBothListPages) {
    auto t = openTab();
    auto& units = *t->unitController->myTableView;
    auto& reports = *t->reportController->myTableView;
    const auto unit = fake.addUnit("Engine", "", 1);
    // Each entry is one cause for a reload. The last opens the page of the user's units, marks it
    // as edited and leaves it by its own way back.
    std::function<void()> events[] = {
        [&] { tab.notify([](IOLIOSGobalDelegate& l) { l.onUserLoginedFailed(-1); }); },
        [&] { tab.notify([](IOLIOSGobalDelegate& l) { l.onUserOnline(nullptr); }); },
        [&] { tab.notify([](IOLIOSGobalDelegate& l) { l.onVehicleSelChanged(); }); },
        [&] { tab.notify([](IOLIOSGobalDelegate& l) { l.onUserLogout(); }); },
        [&] { tab.notify([](IOLIOSGobalDelegate& l) { l.onUserLoginedOnline(true, nullptr); }); },
        [&] { t->onMgrMyUnit(); if (auto mine = topAs<KSDiagUnitsViewController>()) { mine->isEdited = true; mine->goBack(); } },
    };
    int i = 0;
    for (auto& event : events) {
        // The tables hold the row counts of the old list until reloaded.
        units.numberOfRows(0);
        reports.numberOfRows(0);
        // One unit for an even count and none for an odd one, so each event meets a changed list:
        // 3 rows, then 2, then 3 again. An event that reloads nothing would leave the old number.
        fake.vehicleUnits = (i++ % 2 == 0) ? std::vector<_DEZUVUuid_t>{unit} : std::vector<_DEZUVUuid_t>{};
        event();
        host.pump();
        // The 2 are the headings, which are there even without units. The count in the message has
        // already been raised, so the first event is printed as 1.
        EXPECT_EQ(units.numberOfRows(0), static_cast<int>(fake.vehicleUnits.size()) + 2) << i;
        EXPECT_EQ(reports.numberOfRows(0), static_cast<int>(fake.vehicleUnits.size()) + 2) << i;
    }
    // The units page tells the tab, which reloads the reports page.
    fake.vehicleUnits.clear();
    // Read while the list is empty, so the reports table holds 2 rows before the unit is added and
    // has to come to 3 by the reload.
    reports.numberOfRows(0);
    fake.vehicleUnits = {unit};
    t->unitController->unitAddedInSearchViewController(*std::make_shared<KSUnitSearchViewController>());
    EXPECT_EQ(reports.numberOfRows(0), 3);
    t.reset();
}

TEST_F(DiagTab, TabIsTheRecordedInstanceAndLeavesTheListenersWhenItGoes) {
    auto t = openMain<KSMgrDiagController>("KSMgrDiagController");
    // Checked before the tab is shown, so the instance is known as soon as the scene has made it.
    EXPECT_EQ(KSMgrDiagController::getInstance(), t);
    show(t);
    EXPECT_EQ(tab.listeners.size(), 1u);
    nav->popToRootViewController(false);
    host.pump();
    // Lets go of the last pointer after the navigation has dropped its own. The recorded instance
    // must then be empty, so it may not keep the tab alive itself.
    t.reset();
    EXPECT_TRUE(tab.listeners.empty());
    EXPECT_FALSE(KSMgrDiagController::getInstance());
}

}  // namespace
