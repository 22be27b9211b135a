// The drive-record and fuel tabs: pages made lazily around the chosen one,
// share, the hint mark, and the figure pages with their forms, events and
// reset.
#include <functional>

#include "RecordsTabFixture.h"
#include "platform/ui/Resources.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/TabController.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/records/KSMgrDRAddInfoViewController.h"
#include "ui/records/KSMgrDRCurInfoViewController.h"
#include "ui/records/KSMgrDRStateParamViewController.h"
#include "ui/records/KSMgrFuelAddInfoViewController.h"
#include "ui/records/KSMgrFuelCurInfoViewController.h"
#include "ui/shell/StaticTools.h"

namespace {

using Pages = std::vector<int>;

// Each tab's page is titled, in the words the app ships, with the name its
// tab shows: a person who taps "Drive" lands on "Drive".
TEST_F(RecordsTabs, EachTabsPageIsTitledAsItsTab) {
    // The real texts are needed here, since an unloaded string shows as its key and the title and
    // tab keys differ.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    for (const char* id : {"KSMgrDRController", "KSMgrFuelController"}) {
        SCOPED_TRACE(id);
        auto tab = openTab<KSRecordsTabController>(id);
        ASSERT_TRUE(tab && tab->barView && tab->barView->titleLabel());
        EXPECT_EQ(tab->barView->titleLabel()->text(), ui::Strings::shared().text(std::string(id) + "_tab"));
    }
    // The string table is shared by the whole process, and other tests expect to see bare keys.
    ui::Strings::shared().clear();
}

// Opening must stop at the two figure pages; the two pages after them are made when the user moves
// towards them.
TEST_F(RecordsTabs, DriveRecordTabOpensWithTheFiguresPagesOnly) {
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    ASSERT_TRUE(tab);
    EXPECT_EQ(loaded(*tab), (Pages{0, 1}));
    // Page 0 at the first layout, page 1 at the first appearance.
    ASSERT_EQ(tab->children().size(), 2u);
    EXPECT_EQ(tab->children()[0]->sceneIdentifier(), "KSMgrDRCurInfoViewController");
    EXPECT_EQ(tab->children()[1]->sceneIdentifier(), "KSMgrDRAddInfoViewController");
    // Pages lie side by side, each one scroll view's width to the right of the one before.
    EXPECT_EQ(tab->pageAt(1)->view()->frame().origin.x, tab->myScrollView->frame().width());
}

// Jumps over two segments at once. The pages around the target must be made, the one already there
// must be kept, and the scroll view must land on the target itself.
TEST_F(RecordsTabs, SegmentThreeStraightFromZeroMakesPagesTwoAndThreeAndScrollsThreeWidths) {
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    ASSERT_TRUE(tab);
    // Held so that the same object can be recognised after the jump; a page made again would have
    // lost its state.
    auto page1 = tab->pageAt(1);
    tapSegment(*tab, 3);
    EXPECT_EQ(tab->selectedSegment(), 3);
    EXPECT_EQ(loaded(*tab), (Pages{0, 1, 2, 3}));
    EXPECT_EQ(tab->pageAt(1), page1) << "page 1 made again";
    EXPECT_EQ(tab->children().size(), 4u);
    // Page 3 begins three widths from the left edge.
    EXPECT_DOUBLE_EQ(tab->myScrollView->contentOffset().x, 3 * tab->myScrollView->bounds().width());
    // The range page knows its tab (it shows its sheet there and pushes from it).
    auto range = tab->pageAs<KSMgrDRStateParamViewController>(3);
    ASSERT_TRUE(range);
    // The page holds its tab weakly, so the link has to be locked before it can be compared.
    EXPECT_EQ(range->parentController.lock(), tab);
}

// The expected lists are the chosen page, its neighbours and the pages 0 and 1 made at opening.
// Segment 2 of the drive-record tab adds 2 and 3, giving 0 to 3; on the fuel tab segment 2 is the
// last, so there is no page 3 to add.
TEST_F(RecordsTabs, EachSegmentMakesItsPageAndItsNeighbours) {
    struct Case {
        const char* tab;
        int segment;
        Pages pages;
    };
    const Case cases[] = {
        {"KSMgrDRController", 0, {0, 1}},       {"KSMgrDRController", 1, {0, 1, 2}},
        {"KSMgrDRController", 2, {0, 1, 2, 3}}, {"KSMgrFuelController", 0, {0, 1}},
        {"KSMgrFuelController", 1, {0, 1, 2}},  {"KSMgrFuelController", 2, {0, 1, 2}},
    };
    // A new tab is made for each case and popped at the end, so pages loaded by one case cannot
    // satisfy the next.
    for (const auto& c : cases) {
        auto tab = openTab<KSRecordsTabController>(c.tab);
        ASSERT_TRUE(tab);
        tapSegment(*tab, c.segment);
        EXPECT_EQ(loaded(*tab), c.pages) << c.tab << " segment " << c.segment;
        EXPECT_DOUBLE_EQ(tab->myScrollView->contentOffset().x, c.segment * tab->myScrollView->bounds().width());
        nav->popViewController(false);
        host.advance(0.5);
    }
}

// A swipe reaches the pager as an end of deceleration. The test sets the offset and calls that
// handler itself, so the selection has to come from where the scroll view rests.
TEST_F(RecordsTabs, ASwipeSelectsThePageItRestsOnAndMakesItsNeighbours) {
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    ASSERT_TRUE(tab);
    const double w = tab->myScrollView->frame().width();
    // Three points past the exact edge of page 2, so the page has to be worked out from an offset
    // that is not a whole number of widths.
    tab->myScrollView->setContentOffset({2 * w + 3, 0});
    tab->scrollViewDidEndDecelerating(*tab->myScrollView);
    EXPECT_EQ(tab->selectedSegment(), 2);
    EXPECT_EQ(loaded(*tab), (Pages{0, 1, 2, 3}));
    // Another scroll view's end is not the pager's.
    ui::ScrollView other(ui::Rect(0, 0, w, 10));
    // Offset 0 would select page 0 if the pager took this scroll view for its own, so the
    // selection staying at 2 shows that it was ignored.
    other.setContentOffset({0, 0});
    tab->scrollViewDidEndDecelerating(other);
    EXPECT_EQ(tab->selectedSegment(), 2);

    auto fuel = openTab<KSMgrFuelController>("KSMgrFuelController");
    ASSERT_TRUE(fuel);
    // The fuel pages never scroll upright.
    EXPECT_DOUBLE_EQ(fuel->myScrollView->contentSize().height, 10);
    // Exactly one width, so page 1; its neighbour 2 is then made as well.
    fuel->myScrollView->setContentOffset({w, 0});
    fuel->scrollViewDidEndDecelerating(*fuel->myScrollView);
    EXPECT_EQ(fuel->selectedSegment(), 1);
    EXPECT_EQ(loaded(*fuel), (Pages{0, 1, 2}));
}

// Its message names the tab and the page shared.
TEST_F(RecordsTabs, ShareTakesThePageOfTheChosenSegment) {
    // Only the format is given a text. The tab title and segment name have none and appear as
    // their keys, which makes the expected messages exact.
    ui::Strings::shared().set("KSRecordsSharePageFormat", "Share: %@, %@");
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    ASSERT_TRUE(tab);
    tab->onShare();
    ASSERT_EQ(fake.shared.size(), 1u);
    // Compares the address of the view handed over, so sharing the whole tab or another page would
    // fail.
    EXPECT_EQ(fake.shared.back(), tab->pageAt(0)->view().get());
    EXPECT_EQ(fake.sharedTexts.back(), "Share: KSMgrDRController_title, KSMgrDRSegCur");
    tapSegment(*tab, 3);
    // The second share goes through the bar's right button, which proves that the button is wired
    // to the same action as the direct call above.
    tab->barView->rightBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(fake.shared.size(), 2u);
    EXPECT_EQ(fake.shared.back(), tab->pageAt(3)->view().get());
    EXPECT_EQ(fake.sharedTexts.back(), "Share: KSMgrDRController_title, KSMgrDRSegReport");

    auto fuel = openTab<KSMgrFuelController>("KSMgrFuelController");
    ASSERT_TRUE(fuel);
    // Segment 2 is the report page here, while on the drive-record tab the report is segment 3;
    // the name must come from the tab's own list.
    tapSegment(*fuel, 2);
    fuel->onShare();
    EXPECT_EQ(fake.shared.back(), fuel->pageAt(2)->view().get());
    EXPECT_EQ(fake.sharedTexts.back(), "Share: KSMgrFuelController_title, KSMgrFuelSegReport");
    ui::Strings::shared().clear();
}

// The mark shows while nobody is signed in. It must change on the events and also be right after
// an appearance that no event came before.
TEST_F(RecordsTabs, TheHintMarkFollowsLoginAndLogout) {
    fake.logined = false;
    for (const char* id : {"KSMgrDRController", "KSMgrFuelController"}) {
        auto tab = openTab<KSRecordsTabController>(id);
        ASSERT_TRUE(tab);
        auto mark = tab->barView->leftTishiImageView();
        ASSERT_TRUE(mark);
        EXPECT_FALSE(mark->hidden()) << id;
        // fake.logined is still false here, so the mark has to follow the result carried by the
        // event and not a fresh look at the login state.
        figs.broadcast([](IOLIOSGobalDelegate& l) { l.onUserLoginedOnline(true, nullptr); });
        EXPECT_TRUE(mark->hidden()) << id;
        figs.broadcast([](IOLIOSGobalDelegate& l) { l.onUserLogout(); });
        EXPECT_FALSE(mark->hidden()) << id;
        // Every appearance reads the state anew.
        fake.logined = true;
        // Covering the tab with an empty screen and uncovering it brings a new appearance. The
        // login state changed without an event, so only a read on appearing can hide the mark.
        nav->pushViewController(std::make_shared<ui::ViewController>(), false);
        host.advance(0.5);
        nav->popViewController(false);
        host.advance(0.5);
        EXPECT_TRUE(mark->hidden()) << id;
        // Back to signed out, so the next tab starts with its mark showing.
        fake.logined = false;
        nav->popViewController(false);
        host.advance(0.5);
    }
}

// The menu belongs to a container above the tab, so the tab is built inside a SideMenuContainer
// here and not opened on the fixture's own stack.
TEST_F(RecordsTabs, TheMenuButtonOpensTheSideMenuOfTheApp) {
    auto tab = ui::Scenes::shared().instantiateAs<KSMgrDRController>("Main", "KSMgrDRController");
    ASSERT_TRUE(tab);
    auto side = std::make_shared<ui::SideMenuContainer>(std::make_shared<ui::NavigationController>(tab),
                                                        std::make_shared<ui::ViewController>());
    // Replaces the fixture's root, so that the tab is laid out and shown within the container.
    host.setRoot(side);
    host.advance(0.5);
    EXPECT_FALSE(side->menuShown());
    tab->barView->leftBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    host.advance(0.5);
    EXPECT_TRUE(side->menuShown());
}

// Listeners must register while they live and remove themselves when they go. The fake holds them
// weakly, so a page kept alive by a stray reference would still be counted at the end.
TEST_F(RecordsTabs, TabsAndFigurePagesListenForTheirLifeOnly) {
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    auto fuel = openTab<KSMgrFuelController>("KSMgrFuelController");
    ASSERT_TRUE(tab && fuel);
    // The two tabs and their four figure pages.
    EXPECT_EQ(figs.liveListeners(), 6);
    // Plain addresses taken while the objects live. After the release they are only compared,
    // never followed.
    const IOLIOSGobalDelegate* pages[] = {tab.get(), fuel.get(),
                                          tab->pageAs<KSMgrDRCurInfoViewController>(0).get(),
                                          fuel->pageAs<KSMgrFuelAddInfoViewController>(1).get()};
    nav->popViewController(false);
    nav->popViewController(false);
    host.advance(0.5);
    // These variables are owners too, so the screens cannot go until both are reset.
    tab.reset();
    fuel.reset();
    EXPECT_EQ(figs.liveListeners(), 0);
    // The live count would fall to 0 through expiry alone; the removal list shows that each of
    // these also asked to be removed.
    for (auto* p : pages) EXPECT_NE(std::find(figs.removed.begin(), figs.removed.end(), p), figs.removed.end());
}

// --- Figures ---

TEST_F(RecordsTabs, CurrentTourFiguresInFixedForms) {
    // 1234 metres shows as kilometres with three decimals. The time label is the sum of driving
    // and idling, 59 + 61 = 120 s, or "2.00" minutes. The values ending in .999 show that decimals
    // are cut and not rounded.
    figs.drCur.driveDistance = 1234;
    figs.drCur.driveTime = 59;
    figs.drCur.idlingTime = 61;
    figs.drCur.driveFuel = 3.999f;
    figs.drCur.idlingFuel = 0.5f;
    figs.drCur.driveFuelSpend = 12.999f;
    figs.drCur.idlingFuelSpend = 0;
    // An hour after noon, so that a 12-hour form would be noticed.
    figs.drCur.beginTime = Local(2026, 3, 11, 14, 5);
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    auto page = tab->pageAs<KSMgrDRCurInfoViewController>(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->distLabel->text(), "1.234");
    EXPECT_EQ(page->timeMiniteLabel->text(), "2.00");
    EXPECT_EQ(page->driveGasUseLabel->text(), "3.99");
    EXPECT_EQ(page->idleGasUseLabel->text(), "0.50");
    EXPECT_EQ(page->driveGasSpendLabel->text(), "12.99");
    EXPECT_EQ(page->idleGasSpendLabel->text(), "0.00");
    // 24-hour hours: 14:05 without a day-half mark must not read as 02:05.
    EXPECT_EQ(page->beginDateLabel->text(), "2026-03-11 14:05");

    // The static forms are called directly for values the page above does not cover: a half
    // minute, a distance under a kilometre and whole kilometres that keep their zeros.
    EXPECT_EQ(KSMgrDRCurInfoViewController::minutes(90), "1.50");
    EXPECT_EQ(KSMgrDRCurInfoViewController::distance(999), "0.999");
    EXPECT_EQ(KSMgrDRCurInfoViewController::distance(12000), "12.000");
}

// Each larger range gives up a decimal so that the text keeps its width. Values just below and at
// each limit are paired, because cutting instead of rounding is what keeps 9999 m at "9.999" and
// not "10.00".
TEST_F(RecordsTabs, AccumulatedFiguresKeepAboutFourDigits) {
    struct Dist {
        int metres;
        const char* text;
    };
    // Three decimals below 10 km, two below 100 km, one below 1000 km and none from there on.
    // 12045 m is 12.045 km and is cut to "12.04".
    for (auto c : {Dist{1237, "1.237"}, Dist{9999, "9.999"}, Dist{10000, "10.00"}, Dist{12045, "12.04"},
                   Dist{99999, "99.99"}, Dist{100000, "100.0"}, Dist{123456, "123.4"}, Dist{999999, "999.9"},
                   Dist{1000000, "1000"}, Dist{1234567, "1234"}, Dist{0, "0.000"}})
        EXPECT_EQ(KSMgrDRAddInfoViewController::distance(c.metres), c.text) << c.metres;
    // From 3600 s on, the text is in hours: 44460 / 3600 = 12.35. One second less than an hour is
    // still in minutes: 3599 / 60 = 59.983, cut to "59.98".
    struct Time {
        int seconds;
        const char* text;
    };
    // Under an hour in minutes, as the current tour's page writes them.
    for (auto c : {Time{5400, "1.50"}, Time{359999, "99.99"}, Time{361800, "100.5"}, Time{3599999, "999.9"},
                   Time{3600000, "1000"}, Time{44460, "12.35"}, Time{3600, "1.00"}, Time{3599, "59.98"},
                   Time{19, "0.31"}, Time{0, "0.00"}})
        EXPECT_EQ(KSMgrDRAddInfoViewController::hours(c.seconds), c.text) << c.seconds;
    struct Fig {
        float value;
        const char* text;
    };
    // Fuel and cost start with two decimals and lose one at 100 and the other at 1000: 123.45
    // gives "123.4" and 1234.5 gives "1234".
    for (auto c : {Fig{12.38f, "12.38"}, Fig{99.99f, "99.99"}, Fig{100.0f, "100.0"}, Fig{123.45f, "123.4"},
                   Fig{999.99f, "999.9"}, Fig{1000.0f, "1000"}, Fig{1234.5f, "1234"}, Fig{0.04f, "0.04"}})
        EXPECT_EQ(KSMgrDRAddInfoViewController::figure(c.value), c.text) << c.value;

    // The page writes its labels in these forms.
    figs.drAdd.driveDistance = 1237;
    // 361000 + 800 = 361800 s, which is 100.5 hours. The driving time alone would give "100.2", so
    // the label has to use the sum.
    figs.drAdd.driveTime = 361000;
    figs.drAdd.idlingTime = 800;
    figs.drAdd.driveFuel = 12.38f;
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    auto page = tab->pageAs<KSMgrDRAddInfoViewController>(1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->distLabel->text(), "1.237");
    EXPECT_EQ(page->timeMiniteLabel->text(), "100.5");
    // The unit changes with the form, so at this length the label must say hours.
    EXPECT_EQ(page->timeUnitLabel->text(), StaticTools::getUILocalString("KSRecordsUnitHour"));
    EXPECT_EQ(page->driveGasUseLabel->text(), "12.38");
}

// The totals hold the running trip: with one trip they are that trip, and
// the page of totals must not read less than the page of the trip (a 19 s
// trip was "0.00 h" beside "0.31 min", 0.03 l of fuel "0.00").
TEST_F(RecordsTabs, TheTotalsOfOneTripReadAsTheTripDoes) {
    // One trip's values, written to both the current and the accumulated record.
    struct Trip {
        int metres, driveSeconds, idleSeconds;
        float driveFuel, idleFuel, driveSpend, idleSpend;
    };
    // The trips stay where the two pages share a form: under an hour and under 10 km. The last one
    // sits right at the limit with 3599 s and 9999 m; at 10000 m the totals would drop a decimal.
    for (const Trip t : {Trip{123, 15, 4, 0.03f, 0.01f, 0.24f, 0.08f}, Trip{4567, 1500, 600, 0.47f, 0.12f, 3.79f, 0.96f},
                         Trip{9999, 3599, 0, 0.99f, 0.0f, 7.99f, 0.0f}}) {
        for (auto* info : {&figs.drCur, &figs.drAdd}) {
            info->driveDistance = t.metres;
            info->driveTime = t.driveSeconds;
            info->idlingTime = t.idleSeconds;
            info->driveFuel = t.driveFuel;
            info->idlingFuel = t.idleFuel;
            info->driveFuelSpend = t.driveSpend;
            info->idlingFuelSpend = t.idleSpend;
        }
        auto tab = openTab<KSMgrDRController>("KSMgrDRController");
        auto cur = tab->pageAs<KSMgrDRCurInfoViewController>(0);
        auto add = tab->pageAs<KSMgrDRAddInfoViewController>(1);
        ASSERT_TRUE(cur && add);
        SCOPED_TRACE(t.metres);
        EXPECT_EQ(add->distLabel->text(), cur->distLabel->text());
        // Number and unit are compared together, since 35 minutes (1500 + 600 = 2100 s) would be
        // wrong with the same digits beside another unit.
        EXPECT_EQ(add->timeMiniteLabel->text() + " " + add->timeUnitLabel->text(),
                  cur->timeMiniteLabel->text() + " " + cur->timeUnitLabel->text());
        EXPECT_EQ(add->driveGasUseLabel->text(), cur->driveGasUseLabel->text());
        EXPECT_EQ(add->idleGasUseLabel->text(), cur->idleGasUseLabel->text());
        EXPECT_EQ(add->driveGasSpendLabel->text(), cur->driveGasSpendLabel->text());
        EXPECT_EQ(add->idleGasSpendLabel->text(), cur->idleGasSpendLabel->text());
        nav->popViewController(false);
    }
}

// A begin of 0 and a begin without a value both mean no date. Neither may hide the other figures,
// and neither may appear as a date in 1970.
TEST_F(RecordsTabs, NoBeginAndAFailedReadShowNoDateAndZeros) {
    figs.drCur.driveDistance = 5000;
    figs.drCur.beginTime = 0.0;
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    auto cur = tab->pageAs<KSMgrDRCurInfoViewController>(0);
    ASSERT_TRUE(cur);
    EXPECT_EQ(cur->distLabel->text(), "5.000");
    EXPECT_EQ(cur->beginDateLabel->text(), "");
    figs.drCur.beginTime.reset();
    // The record is changed without an event, so the page has to be told to read it again.
    cur->fillData();
    EXPECT_EQ(cur->beginDateLabel->text(), "");

    // A failing read does not keep the figures read before.
    figs.drCur.beginTime = Local(2026, 3, 1, 9, 0);
    cur->fillData();
    // Makes sure there is a date to lose, or the empty label after the failed read would prove
    // nothing.
    ASSERT_NE(cur->beginDateLabel->text(), "");
    // The fake still holds 5000 metres and the date. As the failed read hands nothing over, the
    // page must write zeros itself instead of leaving its old texts.
    figs.readOk = false;
    cur->fillData();
    EXPECT_EQ(cur->distLabel->text(), "0.000");
    EXPECT_EQ(cur->timeMiniteLabel->text(), "0.00");
    EXPECT_EQ(cur->driveGasSpendLabel->text(), "0.00");
    EXPECT_EQ(cur->beginDateLabel->text(), "");
}

// The fuel tab is pushed over the drive-record tab, so the drive-record pages are hidden while the
// events arrive, and each tab's page 1 lies beside the visible one.
TEST_F(RecordsTabs, FigurePagesRefreshOnTheirEventsWhetherShownOrNot) {
    auto tab = openTab<KSMgrDRController>("KSMgrDRController");
    auto fuel = openTab<KSMgrFuelController>("KSMgrFuelController");
    auto drCur = tab->pageAs<KSMgrDRCurInfoViewController>(0);
    auto drAdd = tab->pageAs<KSMgrDRAddInfoViewController>(1);
    auto fuelCur = fuel->pageAs<KSMgrFuelCurInfoViewController>(0);
    auto fuelAdd = fuel->pageAs<KSMgrFuelAddInfoViewController>(1);
    ASSERT_TRUE(drCur && drAdd && fuelCur && fuelAdd);

    // An update of another vehicle: the pages show the selected one all the same.
    figs.drCur.driveDistance = 2500;
    figs.drAdd.driveDistance = 2500;
    _DEZUVUuid_t other{};
    // Differs from the selected vehicle, whose data1 is 7.
    other.data1 = 99;
    figs.broadcast([&](IOLIOSGobalDelegate& l) { l.onVehicleDRUpdate(other); });
    EXPECT_EQ(drCur->distLabel->text(), "2.500");
    EXPECT_EQ(drAdd->distLabel->text(), "2.500");
    // The fuel pages wait for their own event: fuel update, logout or another vehicle.
    figs.fuelCur.avgGas = 7.25f;
    figs.fuelAdd.avgGas = 8.5f;
    // The record changed but no fuel event has come since, so the label must still have its old
    // text. This shows that the drive-record event does not refresh the fuel pages.
    EXPECT_EQ(fuelCur->avgGasLabel->text(), "0.00");
    figs.broadcast([&](IOLIOSGobalDelegate& l) { l.onVehicleFuelUpdate(fake.vehicle); });
    EXPECT_EQ(fuelCur->avgGasLabel->text(), "7.25");
    EXPECT_EQ(fuelAdd->avgGasLabel->text(), "8.50");
    figs.drCur.driveDistance = 0;
    figs.fuelAdd.avgGas = 1;
    // Logout must refresh both tabs. One page of each is checked here, and the change of vehicle
    // below checks the other two.
    figs.broadcast([&](IOLIOSGobalDelegate& l) { l.onUserLogout(); });
    EXPECT_EQ(drCur->distLabel->text(), "0.000");
    EXPECT_EQ(fuelAdd->avgGasLabel->text(), "1.00");
    figs.drAdd.driveDistance = 0;
    figs.fuelCur.avgGas = 2;
    figs.broadcast([&](IOLIOSGobalDelegate& l) { l.onVehicleSelChanged(); });
    EXPECT_EQ(drAdd->distLabel->text(), "0.000");
    EXPECT_EQ(fuelCur->avgGasLabel->text(), "2.00");
}

// A sign-in brings the opened account's figures onto the pages at once, not
// those of the account signed out before it; while the opened account's
// figures cannot be read yet, the wait view covers the rows. The same on the
// drive-record and on the fuel tab's two figure pages.
TEST_F(RecordsTabs, ASignInShowsTheOpenedAccountsFiguresOrWaitsForThem) {
    // Holds what differs between the tabs, so that one sequence of sign-ins and sign-outs can run
    // over both.
    struct Case {
        const char* tab;
        // Puts an amount and a begin on both figure records of the tab.
        std::function<void(FakeFigures&, double amount, double since)> set;
        // The row that shows the amount.
        std::function<std::shared_ptr<ui::Label>(KSRecordsInfoViewController&)> row;
        // Stored as double for both tabs; set turns an amount into whole metres or into a float.
        // 12.5 and 7.25 are exact in binary, so cutting to two decimals cannot change them.
        double amounts[2];
        const char* shown[2];  // the row's text of each amount
        const char* zero;
        // The event that says the selected vehicle's figures changed.
        std::function<void(IOLIOSGobalDelegate&, const _DEZUVUuid_t&)> update;
    };
    const Case cases[] = {
        {"KSMgrDRController",
         [](FakeFigures& f, double amount, double since) {
             for (DEZUVDriveRecordCurInfo* i : {&f.drCur, &f.drAdd}) {
                 // Emptied first, so that nothing from the previous step remains beside the amount
                 // and the begin.
                 i->clear();
                 i->driveDistance = static_cast<int>(amount);
                 i->beginTime = since;
             }
         },
         [](KSRecordsInfoViewController& p) { return dynamic_cast<KSMgrDRInfoViewController&>(p).distLabel; },
         {1234, 2500},
         {"1.234", "2.500"},
         "0.000",
         [](IOLIOSGobalDelegate& l, const _DEZUVUuid_t& v) { l.onVehicleDRUpdate(v); }},
        {"KSMgrFuelController",
         [](FakeFigures& f, double amount, double since) {
             for (DEZUVFuelCurInfo* i : {&f.fuelCur, &f.fuelAdd}) {
                 i->clear();
                 i->avgGas = static_cast<float>(amount);
                 i->beginTime = since;
             }
         },
         [](KSRecordsInfoViewController& p) { return dynamic_cast<KSMgrFuelInfoViewController&>(p).avgGasLabel; },
         {12.5, 7.25},
         {"12.50", "7.25"},
         "0.00",
         [](IOLIOSGobalDelegate& l, const _DEZUVUuid_t& v) { l.onVehicleFuelUpdate(v); }},
    };
    // Each round ends with no vehicle selected, so the original is kept to start the next round
    // and to restore at the end.
    const _DEZUVUuid_t vehicle = fake.vehicle;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        fake.vehicle = vehicle;
        fake.logined = false;
        figs.readOk = true;
        // The begin date tells whose figures are shown: 10 March 20:00 stands for the signed-out
        // state, and the dates of 11 March for opened accounts.
        c.set(figs, 0, Local(2026, 3, 10, 20, 0));
        auto tab = openTab<KSRecordsTabController>(c.tab);
        ASSERT_TRUE(tab);
        auto cur = tab->pageAs<KSRecordsInfoViewController>(0);
        auto add = tab->pageAs<KSRecordsInfoViewController>(1);
        ASSERT_TRUE(cur && add);
        // Plain pointers are enough, since cur and add own the pages for the rest of the round.
        const std::vector<KSRecordsInfoViewController*> pages{cur.get(), add.get()};
        EXPECT_EQ(cur->beginDateLabel->text(), "2026-03-10 20:00");
        EXPECT_FALSE(cur->isWaiting());
        // The login state is set before the event goes out, so a page that looks at it while
        // handling the event finds the user signed in.
        auto signIn = [&] {
            fake.logined = true;
            figs.broadcast([](IOLIOSGobalDelegate& l) { l.onUserLoginedOnline(true, nullptr); });
            host.advance(0.5);
        };

        // The account's figures can be read as it opens.
        c.set(figs, c.amounts[0], Local(2026, 3, 11, 14, 30));
        // Reads succeed, so the new figures must be there straight from the login event, with no
        // figure update sent.
        signIn();
        for (KSRecordsInfoViewController* page : pages) {
            EXPECT_EQ(c.row(*page)->text(), c.shown[0]) << page->sceneIdentifier();
            EXPECT_EQ(page->beginDateLabel->text(), "2026-03-11 14:30") << page->sceneIdentifier();
            EXPECT_FALSE(page->isWaiting()) << page->sceneIdentifier();
        }

        // Signed out again; the next account's figures are not there yet.
        fake.logined = false;
        // Back to the signed-out figures, which the logout event must bring onto the page before
        // the next sign-in is tried.
        c.set(figs, 0, Local(2026, 3, 10, 20, 0));
        figs.broadcast([](IOLIOSGobalDelegate& l) { l.onUserLogout(); });
        EXPECT_EQ(cur->beginDateLabel->text(), "2026-03-10 20:00");
        // From here the reads fail while a user is signed in and a vehicle is selected, the
        // situation in which the pages must wait.
        figs.readOk = false;
        signIn();
        for (KSRecordsInfoViewController* page : pages) {
            EXPECT_TRUE(page->isWaiting()) << page->sceneIdentifier();
            // Asks only that the old date is gone; what the label holds under the wait view is
            // left open.
            EXPECT_NE(page->beginDateLabel->text(), "2026-03-10 20:00") << "not the signed-out account's";
        }
        // The label still exists, so its text says nothing about being covered. The check asks
        // whether a touch at its place would reach it.
        EXPECT_FALSE(uitap::Reachable(host, *c.row(*cur)).has_value()) << "the wait view covers the rows";
        // They arrive: the rows show them.
        figs.readOk = true;
        c.set(figs, c.amounts[1], Local(2026, 3, 11, 14, 45));
        // No new login event is sent: the figure update alone has to end the wait and fill the
        // rows.
        figs.broadcast([&](IOLIOSGobalDelegate& l) { c.update(l, fake.vehicle); });
        for (KSRecordsInfoViewController* page : pages) {
            EXPECT_FALSE(page->isWaiting()) << page->sceneIdentifier();
            EXPECT_EQ(c.row(*page)->text(), c.shown[1]) << page->sceneIdentifier();
            EXPECT_EQ(page->beginDateLabel->text(), "2026-03-11 14:45") << page->sceneIdentifier();
        }
        // The wait view must be gone from above the rows, not merely marked as ended.
        EXPECT_TRUE(uitap::Reachable(host, *c.row(*cur)).has_value());

        // Signed out, an unreadable read shows zeros: nothing is coming to wait for.
        fake.logined = false;
        figs.readOk = false;
        figs.broadcast([](IOLIOSGobalDelegate& l) { l.onUserLogout(); });
        EXPECT_FALSE(cur->isWaiting());
        EXPECT_EQ(c.row(*cur)->text(), c.zero);

        // Signed in with no vehicle: no figures are coming, so no wait view turns
        // for good over the zeros.
        fake.vehicle = {};
        // Reads still fail here and the user is signed in, so the missing vehicle is the one thing
        // that keeps the wait view away.
        signIn();
        EXPECT_FALSE(cur->isWaiting());
        EXPECT_EQ(c.row(*cur)->text(), c.zero);

        nav->popViewController(false);
        host.advance(0.5);
    }
    fake.vehicle = vehicle;
    figs.readOk = true;
}

// Figures that changed while the tab was out of sight with no event for the
// page (one raised before the page was listening, say) show when its tab is
// tapped again.
TEST_F(RecordsTabs, FigurePagesReadTheirFiguresAgainWhenTheirTabIsTapped) {
    // Uses a real TabController, because the refresh has to come from the appearance that a tap on
    // the tab bar causes.
    auto drive = ui::Scenes::shared().instantiateAs<KSMgrDRController>("Main", "KSMgrDRController");
    ASSERT_TRUE(drive);
    auto other = std::make_shared<ui::ViewController>();
    auto tabs = std::make_shared<ui::TabController>();
    tabs->setPages({drive, other}, {{"Drive", {}, {}}, {"Other", {}, {}}});
    host.setRoot(tabs);
    host.advance(0.5);
    auto cur = drive->pageAs<KSMgrDRCurInfoViewController>(0);
    auto add = drive->pageAs<KSMgrDRAddInfoViewController>(1);
    ASSERT_TRUE(cur && add);
    // The pages have read once and show zeros, so the later texts can only come from a second
    // read.
    EXPECT_EQ(cur->distLabel->text(), "0.000");
    // A finger on tab i of the two across the bar.
    auto tapTab = [&](int i) {
        auto bar = tabs->tabBar();
        // The middle of tab i when two tabs share the bar: a quarter of the width for tab 0 and
        // three quarters for tab 1.
        host.tap(bar->convertToWindow({bar->bounds().width() * (i + 0.5) / 2, bar->bounds().height() / 2}));
        host.advance(0.5);
    };
    tapTab(1);
    ASSERT_EQ(tabs->selectedIndex(), 1);
    // Changed while the other tab is showing, and deliberately without a broadcast.
    figs.drCur.driveDistance = 1234;
    figs.drAdd.driveDistance = 5678;
    tapTab(0);
    ASSERT_EQ(tabs->selectedIndex(), 0);
    EXPECT_EQ(cur->distLabel->text(), "1.234");
    // Page 1 lies beside the visible page, so the appearance must be passed on to it as well.
    EXPECT_EQ(add->distLabel->text(), "5.678");
    host.setRoot(nullptr);
    host.advance(0.1);
}

// The fuel pages keep two decimals at any size: 100 stays "100.00" here, where the accumulated
// drive-record page would write "100.0". Values are cut, so 12.999 gives "12.99".
TEST_F(RecordsTabs, FuelPagesShowTwoDecimalsAndTheInstantUnitOfTheCalculation) {
    figs.fuelCur.instantGas = 12.999f;
    figs.fuelCur.avgGas = 0.5f;
    figs.fuelCur.dynamicGasUse = 1.239f;
    figs.fuelCur.staticGasSpend = 100.0f;
    auto fuel = openTab<KSMgrFuelController>("KSMgrFuelController");
    auto page = fuel->pageAs<KSMgrFuelCurInfoViewController>(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->instantGasLabel->text(), "12.99");
    EXPECT_EQ(page->avgGasLabel->text(), "0.50");
    EXPECT_EQ(page->dynamicGasUseLabel->text(), "1.23");
    EXPECT_EQ(page->staticGasUseLabel->text(), "0.00");
    EXPECT_EQ(page->staticGasSpendLabel->text(), "100.00");
    EXPECT_EQ(page->beginDateLabel->text(), "");
    // Kind 0 shows the static unit and the other kinds the dynamic one, never both. The list ends
    // with 0 again to catch a unit that is hidden once and never brought back.
    for (int kind : {0, 1, 2, 0}) {
        figs.fuelCur.gasCalcKind = kind;
        page->fillData();
        EXPECT_EQ(page->staticInstantGasUnitLabel->hidden(), kind != 0) << kind;
        EXPECT_EQ(page->dynamicInstantGasUnitLabel->hidden(), kind == 0) << kind;
    }
}

TEST_F(RecordsTabs, BothTabsDrawTheirWhiteBarOnTheBarColourOfTheOtherTabs) {
    for (const char* id : {"KSMgrDRController", "KSMgrFuelController"}) {
        // Removes the tab of the previous pass, so the picture is taken of this tab alone on the
        // root.
        nav->popToRootViewController(false);
        auto tab = openTab<KSPagerController>(id);
        ASSERT_TRUE(tab) << id;
        const ui::Image& shot = host.render();
        // Between the bar's buttons and its title, under the status bar.
        const ui::Color c = shot.pixel(static_cast<int>(62 * shot.scale()), static_cast<int>(40 * shot.scale()));
        // Colour parts run from 0 to 1 and are brought to 0 to 255. The tolerance of 2 allows for
        // rounding while drawing.
        EXPECT_NEAR(c.r * 255, 52, 2) << id;
        EXPECT_NEAR(c.g * 255, 73, 2) << id;
        EXPECT_NEAR(c.b * 255, 94, 2) << id;
    }
}

TEST_F(RecordsTabs, FigurePagesTruncateTheFloatsTheyShowNotTheirWidenedDoubles) {
    // 0.29f is 0.28999999165... as a double: truncated there it shows 0.28.
    figs.fuelCur.instantGas = 0.29f;
    // 0.57f widened to double is slightly under 0.57, so cutting there would show "0.56".
    figs.fuelCur.avgGas = 0.57f;
    auto fuel = openTab<KSMgrFuelController>("KSMgrFuelController");
    auto page = fuel->pageAs<KSMgrFuelCurInfoViewController>(0);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->instantGasLabel->text(), "0.29");
    EXPECT_EQ(page->avgGasLabel->text(), "0.57");
}

// All four figure pages share the reset steps, so each is checked for clearing its own record and
// no other.
TEST_F(RecordsTabs, AConfirmedResetClearsOnlyItsOwnKindOfTheSelectedVehicle) {
    struct Case {
        const char* tab;
        int page;
        // The name FakeFigures notes for a clear, which tells the four records apart.
        const char* kind;
    };
    const Case cases[] = {{"KSMgrDRController", 0, "drCur"},
                          {"KSMgrDRController", 1, "drAdd"},
                          {"KSMgrFuelController", 0, "fuelCur"},
                          {"KSMgrFuelController", 1, "fuelAdd"}};
    for (const auto& c : cases) {
        figs.clears.clear();
        // Something other than zero, so that the reset can be seen on the distance label.
        figs.drCur.driveDistance = figs.drAdd.driveDistance = 4321;
        auto tab = openTab<KSRecordsTabController>(c.tab);
        ASSERT_TRUE(tab);
        auto page = tab->pageAs<KSRecordsInfoViewController>(c.page);
        ASSERT_TRUE(page);
        // Page 1 starts outside the visible area, where a tap on its button would not land.
        if (c.page == 1) tapSegment(*tab, 1);
        // A real touch, 20 points inside the button's own corner, shows that the button can be
        // reached and asks before it clears.
        host.tap(page->resetBtn->convertToWindow({20, 20}));
        ASSERT_EQ(alertTitles(), std::vector<std::string>{"IsResetData"}) << c.kind;
        // Cancel does nothing.
        host.answerAlert(0);
        EXPECT_TRUE(figs.clears.empty()) << c.kind;
        // Forgets the cancelled question, so that the one asked next is the only one recorded.
        host.recorder().alerts.clear();
        page->resetBtnClick();
        host.answerAlert(1);
        // Comparing the whole list shows that exactly one clear was made, of this page's kind and
        // for the vehicle with data1 7.
        EXPECT_EQ(figs.clears, (std::vector<std::pair<std::string, unsigned>>{{c.kind, 7u}})) << c.kind;
        // The cast gives null for the fuel pages, which have no distance label; for them the noted
        // clear is the proof.
        if (auto dr = std::dynamic_pointer_cast<KSMgrDRInfoViewController>(page)) {
            EXPECT_EQ(dr->distLabel->text(), "0.000") << c.kind;
        }
        closeAlerts();
        nav->popViewController(false);
        host.advance(0.5);
    }
}

}  // namespace

// The car's fuel formula needs the engine size and the vehicle has none: on
// both tabs, current and accumulated, every fuel and cost row says so where
// a 0 would stand, its unit hidden; with an engine size, the figures again.
TEST_F(RecordsTabs, FuelFiguresWithoutAnEngineSizeSaySo) {
    const std::string missing = StaticTools::getUILocalString("KSRecordsNoEngineSize");
    // The fake answers lacksEngineSize from this one flag, so it also governs the drive-record
    // pages and the accumulated pages, whose own records are left alone.
    figs.fuelCur.noEngineSize = true;
    figs.fuelCur.staticGasSpend = 0;
    // A row pairs a value label with its unit label, since the two must change together: the
    // notice appears exactly when the unit is hidden.
    struct Row {
        const char* what;
        std::function<ui::Label*(KSRecordsInfoViewController&)> value;
        std::function<ui::Label*(KSRecordsInfoViewController&)> unit;
    };
    // Turns a pointer to a label member into a function that fetches that label from whichever
    // page is passed. The cast to a reference throws if the page belongs to the other tab, so a
    // mixed-up row cannot pass unnoticed.
    const auto dr = [](auto member) {
        return [member](KSRecordsInfoViewController& p) { return (dynamic_cast<KSMgrDRInfoViewController&>(p).*member).get(); };
    };
    const auto fu = [](auto member) {
        return [member](KSRecordsInfoViewController& p) { return (dynamic_cast<KSMgrFuelInfoViewController&>(p).*member).get(); };
    };
    using D = KSMgrDRInfoViewController;
    using F = KSMgrFuelInfoViewController;
    const std::vector<Row> drRows = {
        {"drive fuel", dr(&D::driveGasUseLabel), dr(&D::driveGasUseUnitLabel)},
        {"idle fuel", dr(&D::idleGasUseLabel), dr(&D::idleGasUseUnitLabel)},
        {"drive cost", dr(&D::driveGasSpendLabel), dr(&D::driveGasSpendUnitLabel)},
        {"idle cost", dr(&D::idleGasSpendLabel), dr(&D::idleGasSpendUnitLabel)},
    };
    // The instant row lists the static unit, which is the one shown for calculation kind 0. The
    // later check with figures expects it to be visible, so the kind must stay 0 in this test.
    const std::vector<Row> fuelRows = {
        {"average", fu(&F::avgGasLabel), fu(&F::avgGasUnitLabel)},
        {"drive fuel", fu(&F::dynamicGasUseLabel), fu(&F::dynamicGasUseUnitLabel)},
        {"idle fuel", fu(&F::staticGasUseLabel), fu(&F::staticGasUseUnitLabel)},
        {"drive cost", fu(&F::dynamicGasSpendLabel), fu(&F::dynamicGasSpendUnitLabel)},
        {"idle cost", fu(&F::staticGasSpendLabel), fu(&F::staticGasSpendUnitLabel)},
        {"instant", fu(&F::instantGasLabel), fu(&F::staticInstantGasUnitLabel)},
    };
    // An ASSERT in here leaves only the lambda, which is why the calls are wrapped in
    // ASSERT_NO_FATAL_FAILURE.
    const auto check = [&](KSPagerController& tab, const std::vector<Row>& rows, bool sayMissing) {
        for (int pageIndex : {0, 1}) {
            SCOPED_TRACE(pageIndex);
            tapSegment(tab, pageIndex);
            auto page = tab.pageAs<KSRecordsInfoViewController>(pageIndex);
            ASSERT_TRUE(page);
            for (const Row& r : rows) {
                SCOPED_TRACE(r.what);
                // Compares two truths, so one line serves both ways: the notice must be there when
                // expected and absent when figures are expected.
                EXPECT_EQ(r.value(*page)->text() == missing, sayMissing) << r.value(*page)->text();
                EXPECT_EQ(r.unit(*page)->hidden(), sayMissing);
            }
        }
    };
    auto drTab = openTab<KSMgrDRController>("KSMgrDRController");
    ASSERT_NO_FATAL_FAILURE(check(*drTab, drRows, true));
    auto fuelTab = openTab<KSMgrFuelController>("KSMgrFuelController");
    ASSERT_NO_FATAL_FAILURE(check(*fuelTab, fuelRows, true));
    figs.fuelCur.noEngineSize = false;
    // No event tells the pages that the engine size is now known, so they are made to read again
    // as they would on appearing.
    for (int i : {0, 1})
        if (auto p = fuelTab->pageAs<KSRecordsInfoViewController>(i)) p->viewWillAppear(false);
    ASSERT_NO_FATAL_FAILURE(check(*fuelTab, fuelRows, false));
}
