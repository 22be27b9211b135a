// The drive-record and fuel report screens on a fake facade: the grouping by
// the range's length, the one search and its outcomes, back, share, paging.
#include "ReportFixture.h"
#include "ui/records/KSDRReportViewController.h"
#include "ui/records/KSFuelReportViewController.h"
#include "ui/shell/KSNaviBarView.h"
#include "tests/platform/ui/TapKit.h"

namespace {

struct ReportScreen : ReportScreens {
    std::shared_ptr<KSDRReportViewController> openDR(double begin, double end) {
        return open<KSDRReportViewController>("mgr_dr", "KSDRReportViewController", begin, end);
    }
    std::shared_ptr<KSFuelReportViewController> openFuel(double begin, double end) {
        return open<KSFuelReportViewController>("mgr_fuel", "KSFuelReportViewController", begin, end);
    }
    static std::shared_ptr<KSNaviBarView> bar(KSStatReportController& report) {
        return std::dynamic_pointer_cast<KSNaviBarView>(report.myNaviBarView->subviews().at(0));
    }
    // The bar's back button, tapped where the window sends a finger.
    void tapBack(KSStatReportController& report) {
        auto b = bar(report);
        ASSERT_TRUE(b);
        ASSERT_TRUE(uitap::Tap(host, *b->leftBtn())) << "the back button cannot be reached by a finger";
    }
    static int rows(const std::shared_ptr<KSReportTablePage>& page) {
        return page ? page->tableView->numberOfRows(0) : -1;
    }
};

}  // namespace

TEST_F(ReportScreen, TheRangeIsWidenedToWholeDaysAndGroupedByItsLength) {
    struct Case {
        int days;
        int span;
    };
    // From noon of the first day to 01:00 of the last: the screen widens the
    // range to midnight and the last second, so only whole days count.
    const Case cases[] = {{1, 2}, {8, 2}, {100, 2}, {101, 1}, {3000, 1}, {3001, 0}};
    const double first = Utc(2020, 3, 2);
    for (const auto& c : cases) {
        const double last = first + (c.days - 1) * 86400.0;
        auto dr = openDR(first + 12 * 3600, last + 3600);
        auto fuel = openFuel(first + 12 * 3600, last + 3600);
        ASSERT_FALSE(fake.drSearches.empty());
        ASSERT_FALSE(fake.fuelSearches.empty());
        for (const auto* s : {&fake.drSearches.back(), &fake.fuelSearches.back()}) {
            EXPECT_EQ(s->span, c.span) << c.days << " days";
            EXPECT_EQ(s->begin, first);
            EXPECT_EQ(s->end, last + 86399);
            EXPECT_EQ(s->vehicle.data1, 7u);
        }
        EXPECT_EQ(dr->searchSampleTimeSpan, c.span);
        dr->onFinished(0);
        fuel->onFinished(0);
        closeAlerts();
        nav->popToRootViewController(false);
        host.advance(0.5);
    }
}

TEST_F(ReportScreen, OneSearchWhileTheWaitViewShowsAndItsOutcomes) {
    struct Case {
        int result;
        bool samples;
        std::vector<std::string> dr, fuel;  // alert titles
        bool filled;
    };
    const Case cases[] = {
        {0, true, {}, {}, true},
        {12, true, {}, {}, true},
        {0, false, {"KSDRReportStatSampleNull"}, {"KSFuelReportStatSampleNull"}, true},
        {12, false, {"KSDRReportStatSampleNull"}, {"KSFuelReportStatSampleNull"}, true},
        {-21, true, {"DEZUV_Ret_net_error"}, {"DEZUV_Ret_net_error"}, false},
        // A failed search is no empty range.
        {-3, true, {"DEZUV_Ret_failed"}, {"DEZUV_Ret_failed"}, false},
        {-17, false, {"DEZUV_Ret_failed"}, {"DEZUV_Ret_failed"}, false},
    };
    const double d0 = Utc(2026, 5, 4);
    for (const auto& c : cases) {
        fake.drSamples.clear();
        fake.fuelSamples.clear();
        if (c.samples) {
            fake.drSamples = {DriveSample(d0, d0 + 86399, 1000), DriveSample(d0 + 86400, d0 + 2 * 86400 - 1, 2500)};
            fake.fuelSamples = {FuelSample(d0, 1, 0, 1000), FuelSample(d0 + 86400, 2, 0, 2000)};
        }
        auto dr = openDR(d0, d0 + 6 * 86400);
        auto fuel = openFuel(d0, d0 + 6 * 86400);
        for (auto* screen : {static_cast<KSStatReportController*>(dr.get()), static_cast<KSStatReportController*>(fuel.get())}) {
            EXPECT_FALSE(screen->waitView->hidden());
            EXPECT_TRUE(screen->waitActivityIndicatorView->isAnimating());
        }
        ASSERT_EQ(fake.drOpen, static_cast<DEZUVSearchDelegate*>(dr.get()));
        ASSERT_EQ(fake.fuelOpen, static_cast<DEZUVSearchDelegate*>(fuel.get()));
        const int drEnds = fake.drEnds, fuelEnds = fake.fuelEnds;

        dr->onFinished(c.result);
        EXPECT_EQ(alertTitles(), c.dr) << c.result;
        closeAlerts();
        fuel->onFinished(c.result);
        EXPECT_EQ(alertTitles(), c.fuel) << c.result;
        closeAlerts();

        EXPECT_TRUE(dr->waitView->hidden());
        EXPECT_FALSE(dr->waitActivityIndicatorView->isAnimating());
        EXPECT_TRUE(fuel->waitView->hidden());
        EXPECT_EQ(fake.drEnds, drEnds + 1) << "the search is ended once its result is read";
        EXPECT_EQ(fake.fuelEnds, fuelEnds + 1);
        EXPECT_EQ(fake.drOpen, nullptr);
        const int want = !c.filled ? 0 : (c.samples ? 3 : 1);
        for (int i = 0; i < 5; ++i) EXPECT_EQ(rows(dr->pageAs<KSReportTablePage>(i)), want) << c.result << " page " << i;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(rows(fuel->pageAs<KSReportTablePage>(i)), want) << c.result << " page " << i;

        // Appearing again (back from a share panel) searches no more.
        const size_t searches = fake.drSearches.size();
        dr->viewDidAppear(false);
        EXPECT_EQ(fake.drSearches.size(), searches);
        nav->popToRootViewController(false);
        host.advance(0.5);
    }
}

TEST_F(ReportScreen, NotLoggedInOrRefusedNothingIsSearched) {
    const double d0 = Utc(2026, 5, 4);
    fake.logined = false;
    auto dr = openDR(d0, d0);
    EXPECT_TRUE(fake.drSearches.empty());
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"NoOperator_DemoUser"});
    EXPECT_TRUE(dr->waitView->hidden());
    EXPECT_EQ(rows(dr->distController()), 0);
    closeAlerts();
    nav->popToRootViewController(false);
    host.advance(0.5);

    fake.logined = true;
    fake.accept = false;
    const std::pair<bool, const char*> refusals[] = {{false, "User_Info_Offline"}, {true, "DEZUV_Ret_failed"}};
    for (auto [online, key] : refusals) {
        fake.online = online;
        auto fuel = openFuel(d0, d0);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{key});
        EXPECT_TRUE(fuel->waitView->hidden());
        EXPECT_FALSE(fuel->waitActivityIndicatorView->isAnimating());
        EXPECT_EQ(rows(fuel->fuelGasController()), 0);
        closeAlerts();
        nav->popToRootViewController(false);
        host.advance(0.5);
    }
}

// While the search runs the wait view covers the pages but not the bar: the
// back button is in a finger's reach and ends the search, on either report;
// share waits for the answer.
TEST_F(ReportScreen, TheBarStaysInReachWhileTheSearchRunsAndBackEndsIt) {
    const double d0 = Utc(2026, 5, 4);
    for (bool fuel : {false, true}) {
        SCOPED_TRACE(fuel ? "fuel" : "drive records");
        std::shared_ptr<KSStatReportController> report;
        if (fuel) report = openFuel(d0, d0 + 86400);
        else report = openDR(d0, d0 + 86400);
        ASSERT_TRUE(fuel ? fake.fuelOpen : fake.drOpen);
        ASSERT_FALSE(report->waitView->hidden());
        EXPECT_TRUE(uitap::Reachable(host, *bar(*report)->leftBtn()));
        // The pages below are covered.
        EXPECT_FALSE(uitap::Reachable(host, *report->mySegmentedController));
        ASSERT_TRUE(uitap::Tap(host, *bar(*report)->rightBtn()));
        EXPECT_TRUE(fake.shared.empty()) << "nothing to share before the answer";
        EXPECT_EQ(top(), report);
        tapBack(*report);
        EXPECT_EQ(top(), rootPage);
        EXPECT_EQ(fuel ? fake.fuelOpen : fake.drOpen, nullptr);
        EXPECT_EQ(fuel ? fake.fuelEnds : fake.drEnds, 1);
        report.reset();
        host.advance(1);
        EXPECT_TRUE(host.recorder().alerts.empty());
    }
}

TEST_F(ReportScreen, BackWhileWaitingEndsTheSearchAndNothingFollows) {
    const double d0 = Utc(2026, 5, 4);
    std::weak_ptr<KSDRReportViewController> gone;
    {
        auto dr = openDR(d0, d0 + 86400);
        gone = dr;
        ASSERT_TRUE(fake.drOpen);
        ASSERT_FALSE(dr->waitView->hidden());
        tapBack(*dr);
    }
    host.advance(1);
    EXPECT_EQ(top(), rootPage);
    EXPECT_EQ(fake.drOpen, nullptr) << "the facade drops a late result";
    EXPECT_EQ(fake.drEnds, 1);
    EXPECT_TRUE(gone.expired());
    EXPECT_TRUE(host.recorder().alerts.empty());
}

// A report that goes without its back button (the stack returns to its root) while
// its search is open ends the search: the facade forgets it, and a result
// that comes later reaches no one. Either report.
TEST_F(ReportScreen, AReportGoneWhileItsSearchIsOpenEndsIt) {
    const double d0 = Utc(2026, 5, 4);
    for (bool fuel : {false, true}) {
        SCOPED_TRACE(fuel ? "fuel" : "drive records");
        std::weak_ptr<KSStatReportController> gone;
        {
            std::shared_ptr<KSStatReportController> report;
            if (fuel) {
                report = openFuel(d0, d0 + 86400);
            } else {
                report = openDR(d0, d0 + 86400);
            }
            gone = report;
            ASSERT_TRUE(fuel ? fake.fuelOpen : fake.drOpen);
            nav->popToRootViewController(false);
        }
        host.advance(1);
        ASSERT_TRUE(gone.expired());
        ASSERT_EQ(fuel ? fake.fuelOpen : fake.drOpen, nullptr);
        EXPECT_EQ(fuel ? fake.fuelEnds : fake.drEnds, 1);
        EXPECT_TRUE(host.recorder().alerts.empty());
    }
    // A report whose search ended with its outcome ends nothing more as it goes.
    {
        auto dr = openDR(d0, d0 + 86400);
        ASSERT_TRUE(fake.drOpen);
        fake.drOpen->onFinished(0);
        EXPECT_EQ(fake.drEnds, 2);
        nav->popToRootViewController(false);
    }
    host.advance(1);
    EXPECT_EQ(fake.drEnds, 2);
}

// Another vehicle selected while a report's search runs: the search that
// ends, by its outcome or by the back button, is the one the report began.
TEST_F(ReportScreen, TheSearchEndedIsTheOneBegunWhateverIsSelectedSince) {
    const double d0 = Utc(2026, 5, 4);
    const _DEZUVUuid_t searched = fake.vehicle;
    for (bool back : {false, true}) {
        SCOPED_TRACE(back ? "back button" : "outcome");
        fake.vehicle = searched;
        fake.drEnded.clear();
        auto dr = openDR(d0, d0 + 86400);
        ASSERT_TRUE(fake.drOpen);
        fake.vehicle.data1 = 8;
        if (back) {
            tapBack(*dr);
        } else {
            fake.drOpen->onFinished(0);
            closeAlerts();
            nav->popToRootViewController(false);
        }
        host.advance(1);
        ASSERT_EQ(fake.drEnded.size(), 1u);
        EXPECT_EQ(fake.drEnded[0].data1, searched.data1);
    }
    fake.vehicle = searched;
}

TEST_F(ReportScreen, SegmentsAndSwipesMoveBetweenPagesAndShareTheOneShown) {
    const double d0 = Utc(2026, 5, 4);
    auto dr = openDR(d0, d0 + 86400);
    dr->onFinished(0);
    closeAlerts();
    ASSERT_EQ(dr->pageCount(), 6);
    const double w = dr->myScrollView->frame().width();
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(dr->pageAt(i));
        EXPECT_EQ(dr->pageAt(i)->view()->frame().x(), i * w);
        EXPECT_EQ(dr->pageAt(i)->view()->frame().width(), w);
    }
    EXPECT_EQ(dr->myScrollView->contentSize().width, 6 * w);

    // A segment scrolls to its page.
    dr->mySegmentedController->setSelectedIndex(5);
    dr->mySegmentedController->sendActions(ui::ControlEvent::ValueChanged);
    host.advance(1);
    EXPECT_EQ(dr->myScrollView->contentOffset().x, 5 * w);
    ui::Strings::shared().set("KSRecordsSharePageFormat", "Share: %@, %@");
    dr->goShare();
    ASSERT_EQ(fake.shared.size(), 1u);
    EXPECT_EQ(fake.shared.back(), dr->behaveController()->view().get());
    EXPECT_EQ(fake.sharedTexts.back(), "Share: KSDRReportViewController_title, KSDRReportSegBehave")
        << "the message names the report and its page";

    // A swipe that comes to rest selects the segment of the page it rests
    // on (the offset divided by the width, truncated).
    dr->myScrollView->setContentOffset({4 * w + w / 3, 0});
    dr->scrollViewDidEndDecelerating(*dr->myScrollView);
    EXPECT_EQ(dr->selectedSegment(), 4);
    dr->goShare();
    EXPECT_EQ(fake.shared.back(), dr->gasSpendController()->view().get());

    // Another scroll view's notice is not the pager's.
    ui::ScrollView other;
    other.setContentOffset({0, 0});
    dr->scrollViewDidEndDecelerating(other);
    EXPECT_EQ(dr->selectedSegment(), 4);

    auto fuel = openFuel(d0, d0 + 86400);
    fuel->onFinished(0);
    closeAlerts();
    fuel->mySegmentedController->setSelectedIndex(2);
    fuel->goShare();
    EXPECT_EQ(fake.shared.back(), fuel->fuelGasController()->view().get());
    fuel->mySegmentedController->setSelectedIndex(0);
    fuel->goShare();
    EXPECT_EQ(fake.shared.back(), fuel->fuelGasSpendController()->view().get());
    EXPECT_EQ(fake.sharedTexts.back(), "Share: KSFuelReportViewController_title, KSFuelReportSegGasSpend");
}

TEST_F(ReportScreen, ASwipeAcrossAPageTurnsThePagerAndOneUpThePageScrollsIt) {
    // Enough samples for the pages' tables to scroll.
    const double d0 = Utc(2026, 5, 4);
    for (int i = 0; i < 20; ++i)
        fake.drSamples.push_back(DriveSample(d0 + i * 86400.0, d0 + (i + 1) * 86400.0 - 1, 1000 + i));
    auto dr = openDR(d0, d0 + 19 * 86400);
    dr->onFinished(0);
    closeAlerts();
    host.render();
    ASSERT_EQ(dr->pageCount(), 6);
    auto& pager = *dr->myScrollView;
    const double w = pager.frame().width();
    const ui::Rect shown = pager.convertRect(pager.bounds(), nullptr);
    const ui::Point mid = shown.center();
    auto table = [&](int i) { return dr->pageAs<KSReportTablePage>(i)->tableView; };
    ASSERT_TRUE(table(0) && table(1));
    ASSERT_GT(table(1)->maxOffset().y, 100);

    // The finger lands on the first page's table and moves left, a little slanted.
    host.swipeTo({mid.x + 120, mid.y}, {mid.x - 100, mid.y + 15});
    EXPECT_EQ(pager.contentOffset().x, w);
    EXPECT_EQ(dr->selectedSegment(), 1);
    EXPECT_EQ(table(0)->contentOffset().y, 0);

    // Up and down belongs to the page's table; the pager stays.
    host.drag({mid.x, mid.y + 100}, {mid.x + 10, mid.y - 100});
    EXPECT_EQ(table(1)->contentOffset().y, 200);
    EXPECT_EQ(pager.contentOffset().x, w);
    EXPECT_EQ(dr->selectedSegment(), 1);

    // And back to the first page to the right.
    host.swipeTo({mid.x - 120, mid.y}, {mid.x + 100, mid.y - 15});
    EXPECT_EQ(pager.contentOffset().x, 0);
    EXPECT_EQ(dr->selectedSegment(), 0);
}
