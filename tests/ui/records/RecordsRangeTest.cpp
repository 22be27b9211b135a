// The date-range pages of the two tabs: the default week, the sheet and its
// limits, picked days, analyse and the quick choices.
#include "RecordsTabFixture.h"
#include "ui/records/KSDRReportViewController.h"
#include "ui/records/KSFuelReportViewController.h"
#include "ui/records/KSMgrDRStateParamTableViewController.h"
#include "ui/records/KSMgrDRStateParamViewController.h"
#include "ui/records/KSMgrDRToursSearchParamTableViewController.h"
#include "ui/records/KSMgrDRToursSearchParamViewController.h"
#include "ui/records/KSMgrFuelStateParamTableViewController.h"
#include "ui/records/KSMgrFuelStateParamViewController.h"

namespace {

// One range page as a test reaches it: its tab, its segment and its keys.
struct RangePage {
    const char* tab;
    // Serves both as the segment to tap and as the index under which the tab gives out the page.
    int segment;
    // The date buttons show this key directly followed by the day, such as
    // KSDRBeginDate2026-03-04.
    const char* beginKey;
    const char* endKey;
    // Title of the date sheet when it is opened for the begin field; selEndKey is the one for the
    // end field.
    const char* selBeginKey;
    const char* selEndKey;
};
// The tour search and the drive report share a tab and their keys; the segment alone tells them
// apart.
const RangePage kTours{"KSMgrDRController", 2, "KSDRBeginDate", "KSDREndDate", "KSDRSelBeginDate_title",
                       "KSDRSelEndDate_title"};
const RangePage kDRReport{"KSMgrDRController", 3, "KSDRBeginDate", "KSDREndDate", "KSDRSelBeginDate_title",
                          "KSDRSelEndDate_title"};
const RangePage kFuelReport{"KSMgrFuelController", 2, "KSFuelReportBeginDate", "KSFuelReportEndDate",
                            "KSFuelReportSelBeginDate_title", "KSFuelReportSelEndDate_title"};

// Works on the three pages through their common base KSDateRangeParamController, so one helper or
// loop covers them all. The open tab is kept because the date sheet is attached to the tab's view
// and not to the page's.
struct RangePages : RecordsTabs {
    std::shared_ptr<KSRecordsTabController> tab;

    // Gives null when the tab does not open, so callers assert the result before using it. Tests
    // leave the previous tab before they open another.
    std::shared_ptr<KSDateRangeParamController> openPage(const RangePage& p) {
        tab = openTab<KSRecordsTabController>(p.tab);
        if (!tab) return nullptr;
        tapSegment(*tab, p.segment);
        return tab->pageAs<KSDateRangeParamController>(p.segment);
    }
    void tapRow(KSDateRangeParamController& page, int row) {
        // The page refers to its table weakly, so the lock keeps the table alive for the length of
        // the tap.
        auto table = page.statTableController.lock();
        ASSERT_TRUE(table);
        // The row's rectangle is in the table's coordinates, while the host taps in the window's,
        // hence the conversion of its centre.
        const ui::Rect r = table->tableView()->rectForRow({0, row});
        host.tap(table->tableView()->convertToWindow({r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2}));
        host.advance(0.5);
    }
    // Sends the event straight to the button, so it works whatever lies over it; tapRow goes
    // through the screen instead.
    void tap(const std::shared_ptr<ui::Button>& b) {
        b->sendActions(ui::ControlEvent::TouchUpInside);
        host.advance(0.5);
    }
    // Picks the date on the open sheet with OK.
    void pick(KSDateRangeParamController& page, double date) {
        // A date button has to be tapped first, as the sheet does not exist before that and is
        // hidden after each use.
        ASSERT_TRUE(page.datePickerView);
        ASSERT_FALSE(page.datePickerView->hidden());
        // The picker moves a date beyond its limit back to the limit, so the caller passes one
        // that the other field allows.
        page.datePickerView->datePicker()->setDate(static_cast<long long>(date));
        tap(page.datePickerView->btnOK());
        EXPECT_TRUE(page.datePickerView->hidden());
    }
};

TEST_F(RangePages, EachPageOpensOnMidnightSevenDaysAgoToToday) {
    for (const auto& p : {kTours, kDRReport, kFuelReport}) {
        auto page = openPage(p);
        ASSERT_TRUE(page) << p.tab << p.segment;
        // The fixture's now is 11 March 2026, 15:00. Both ends are cut to midnight, and seven days
        // back from the 11th is the 4th.
        EXPECT_EQ(page->beginDate, Local(2026, 3, 4)) << p.tab << p.segment;
        EXPECT_EQ(page->endDate, Local(2026, 3, 11)) << p.tab << p.segment;
        EXPECT_EQ(page->beginDateBtn->currentTitle(), std::string(p.beginKey) + "2026-03-04");
        EXPECT_EQ(page->endDateBtn->currentTitle(), std::string(p.endKey) + "2026-03-11");
        nav->popViewController(false);
        host.advance(0.5);
    }
}

TEST_F(RangePages, AnalyseAtOnceOpensTheNextScreenOnTheDefaultWeek) {
    auto tours = openPage(kTours);
    ASSERT_TRUE(tours);
    tap(tours->anlysisBtn);
    ASSERT_TRUE(lastStandIn);
    EXPECT_EQ(top(), lastStandIn);
    EXPECT_EQ(lastStandIn->begin, Local(2026, 3, 4));
    // The page holds the end as midnight of 11 March; the next screen gets the last second of that
    // day, 86399 s later, so the final day counts in full.
    EXPECT_EQ(lastStandIn->end, Local(2026, 3, 11, 23, 59, 59));

    nav->popToRootViewController(false);
    host.advance(0.5);
    auto report = openPage(kDRReport);
    ASSERT_TRUE(report);
    tap(report->anlysisBtn);
    auto dr = std::dynamic_pointer_cast<KSDRReportViewController>(top());
    ASSERT_TRUE(dr);
    EXPECT_EQ(dr->beginDate, Local(2026, 3, 4));
    EXPECT_EQ(dr->endDate, Local(2026, 3, 11, 23, 59, 59));

    nav->popToRootViewController(false);
    host.advance(0.5);
    auto fuelPage = openPage(kFuelReport);
    ASSERT_TRUE(fuelPage);
    tap(fuelPage->anlysisBtn);
    auto fuel = std::dynamic_pointer_cast<KSFuelReportViewController>(top());
    ASSERT_TRUE(fuel);
    EXPECT_EQ(fuel->beginDate, Local(2026, 3, 4));
    EXPECT_EQ(fuel->endDate, Local(2026, 3, 11, 23, 59, 59));
}

TEST_F(RangePages, TheSheetCoversTheTabAndStopsAtTheOtherDate) {
    for (const auto& p : {kTours, kDRReport, kFuelReport}) {
        auto page = openPage(p);
        ASSERT_TRUE(page);
        EXPECT_FALSE(page->datePickerView) << "made at the first tap";
        tap(page->beginDateBtn);
        auto sheet = page->datePickerView;
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->superview(), tab->view());
        EXPECT_EQ(sheet->frame(), tab->view()->bounds());
        EXPECT_EQ(sheet->titleLabel()->text(), p.selBeginKey);
        // One sheet serves both fields, and flag tells which one it is open for: 0 the begin, 1
        // the end.
        EXPECT_EQ(sheet->flag, 0);
        EXPECT_EQ(sheet->datePicker()->date(), static_cast<long long>(Local(2026, 3, 4))) << "on the field's day";
        sheet->datePicker()->setDate(static_cast<long long>(Local(2026, 3, 20)));
        // 20 March lies after the end date, so the picker falls back to 11 March and the range
        // cannot turn round.
        EXPECT_EQ(sheet->datePicker()->date(), static_cast<long long>(Local(2026, 3, 11)));
        tap(sheet->btnCancel());
        EXPECT_TRUE(sheet->hidden());

        tap(page->endDateBtn);
        EXPECT_EQ(page->datePickerView, sheet) << "made once";
        EXPECT_FALSE(sheet->hidden());
        EXPECT_EQ(sheet->titleLabel()->text(), p.selEndKey);
        EXPECT_EQ(sheet->flag, 1);
        EXPECT_EQ(sheet->datePicker()->date(), static_cast<long long>(Local(2026, 3, 11)));
        sheet->datePicker()->setDate(static_cast<long long>(Local(2026, 2, 1)));
        // The limit now works the other way: 1 February lies before the begin date and becomes 4
        // March.
        EXPECT_EQ(sheet->datePicker()->date(), static_cast<long long>(Local(2026, 3, 4)));
        // Nothing past today is ruled out for the end.
        sheet->datePicker()->setDate(static_cast<long long>(Local(2026, 4, 1)));
        // The same sheet had 11 March as its upper limit when it was open for the begin. That
        // limit must be lifted for the end, or 1 April would come back as 11 March.
        EXPECT_EQ(sheet->datePicker()->date(), static_cast<long long>(Local(2026, 4, 1)));
        tap(sheet->btnCancel());
        EXPECT_EQ(page->endDate, Local(2026, 3, 11)) << "cancel keeps the date";
        // Opened again, each field's sheet shows that field's day, not the
        // day last turned to.
        tap(page->beginDateBtn);
        // The picker was left on 1 April by the cancelled choice, so the day has to be set anew at
        // each opening.
        EXPECT_EQ(sheet->datePicker()->date(), static_cast<long long>(Local(2026, 3, 4)));
        tap(sheet->btnCancel());
        nav->popViewController(false);
        host.advance(0.5);
    }
}

TEST_F(RangePages, APickedDayCountsFromItsMidnightSoTheReportEndsOnThatDay) {
    // The sheet answers the picked day at the time of day it holds.
    auto page = openPage(kDRReport);
    ASSERT_TRUE(page);
    tap(page->endDateBtn);
    // Without the cut to midnight, 15:00 plus 23:59:59 would end the report at 14:59:59 on 10
    // March, a day too late.
    pick(*page, Local(2026, 3, 9, 15, 0));
    EXPECT_EQ(page->endDate, Local(2026, 3, 9));
    EXPECT_EQ(page->endDateBtn->currentTitle(), "KSDREndDate2026-03-09");
    tap(page->beginDateBtn);
    // 23:30 must fall back to the start of 2 March; otherwise nearly all of the first day would be
    // missing from the report.
    pick(*page, Local(2026, 3, 2, 23, 30));
    EXPECT_EQ(page->beginDate, Local(2026, 3, 2));
    EXPECT_EQ(page->beginDateBtn->currentTitle(), "KSDRBeginDate2026-03-02");
    tap(page->anlysisBtn);
    auto dr = std::dynamic_pointer_cast<KSDRReportViewController>(top());
    ASSERT_TRUE(dr);
    EXPECT_EQ(dr->beginDate, Local(2026, 3, 2));
    EXPECT_EQ(dr->endDate, Local(2026, 3, 9, 23, 59, 59));
    // The range stays when the user comes back.
    nav->popViewController(false);
    host.advance(0.5);
    EXPECT_EQ(page->endDate, Local(2026, 3, 9));

    nav->popToRootViewController(false);
    host.advance(0.5);
    auto fuelPage = openPage(kFuelReport);
    ASSERT_TRUE(fuelPage);
    tap(fuelPage->endDateBtn);
    // One minute past midnight is enough to push the end into 11 March if the time of day were
    // kept.
    pick(*fuelPage, Local(2026, 3, 10, 0, 1));
    tap(fuelPage->anlysisBtn);
    auto fuel = std::dynamic_pointer_cast<KSFuelReportViewController>(top());
    ASSERT_TRUE(fuel);
    EXPECT_EQ(fuel->endDate, Local(2026, 3, 10, 23, 59, 59));

    nav->popToRootViewController(false);
    host.advance(0.5);
    auto tours = openPage(kTours);
    ASSERT_TRUE(tours);
    tap(tours->endDateBtn);
    pick(*tours, Local(2026, 3, 8, 18, 45));
    tap(tours->anlysisBtn);
    ASSERT_TRUE(lastStandIn);
    EXPECT_EQ(lastStandIn->end, Local(2026, 3, 8, 23, 59, 59));
}

TEST_F(RangePages, TourQuickRowsReachFrom1970ToTheEndOfADayBack) {
    // Counted from 11 March: row 0 ends at the midnight that closes today, the others at the last
    // second of the day 7, 30, 60, 90 and 180 days back.
    const std::pair<int, double> rows[] = {
        {0, Local(2026, 3, 12)},
        {1, Local(2026, 3, 4, 23, 59, 59)},
        {2, Local(2026, 2, 9, 23, 59, 59)},
        {3, Local(2026, 1, 10, 23, 59, 59)},
        {4, Local(2025, 12, 11, 23, 59, 59)},
        {5, Local(2025, 9, 12, 23, 59, 59)},
    };
    auto page = openPage(kTours);
    ASSERT_TRUE(page);
    auto table = page->statTableController.lock();
    ASSERT_TRUE(table);
    // The table reaches the tab through a weak pointer, so it does not keep the tab alive.
    EXPECT_EQ(table->parentController.lock(), tab);
    EXPECT_EQ(table->tableView()->numberOfRows(0), 6);
    for (auto [row, end] : rows) {
        // Cleared for each row, so a tap that opens nothing cannot pass with the screen of the row
        // before.
        lastStandIn = nullptr;
        tapRow(*page, row);
        ASSERT_TRUE(lastStandIn) << row;
        EXPECT_EQ(top(), lastStandIn);
        EXPECT_EQ(lastStandIn->begin, 0) << row;
        EXPECT_EQ(lastStandIn->end, end) << row;
        nav->popViewController(false);
        host.advance(0.5);
    }
    // The quick rows leave the page's own range alone.
    EXPECT_EQ(page->beginDate, Local(2026, 3, 4));
    EXPECT_EQ(page->endDate, Local(2026, 3, 11));
}

TEST_F(RangePages, ReportQuickRowsReachBackFromNow) {
    // Both reports are replaced before a row is tapped, so that the range of either can be read
    // from lastStandIn.
    standIn("mgr_dr", "KSDRReportViewController");
    standIn("mgr_fuel", "KSFuelReportViewController");
    // The spans are 7, 30, 60 and 90 days in seconds; 7 * 86400 is 604800.
    const std::pair<int, double> rows[] = {{0, 604800}, {1, 2592000}, {2, 5184000}, {3, 7776000}};
    for (const auto& p : {kDRReport, kFuelReport}) {
        auto page = openPage(p);
        ASSERT_TRUE(page);
        EXPECT_EQ(page->statTableController.lock()->tableView()->numberOfRows(0), 4);
        for (auto [row, span] : rows) {
            lastStandIn = nullptr;
            // Read before the tap because the range counts from that moment, while tapRow advances
            // the host by another 0.5 s.
            const double at = host.clock().wallSeconds();
            tapRow(*page, row);
            ASSERT_TRUE(lastStandIn) << row;
            // The time of day is kept at both ends, unlike the page's own range, which runs over
            // whole days.
            EXPECT_EQ(lastStandIn->begin, at - span) << p.tab << row;
            EXPECT_EQ(lastStandIn->end, at) << p.tab << row;
            nav->popViewController(false);
            host.advance(0.5);
        }
        EXPECT_EQ(page->beginDate, Local(2026, 3, 4));
        nav->popViewController(false);
        host.advance(0.5);
    }
    // Ninety days before 11 March 2026, 15:00 is 11 December 2025 at the same hour. The call is
    // static and needs no open page.
    EXPECT_EQ(KSMgrDRStateParamTableViewController::rangeForRow(3, now),
              std::make_pair(Local(2025, 12, 11, 15, 0), now));
    // A row past the spans: a one-day range of now.
    EXPECT_EQ(KSMgrDRStateParamTableViewController::rangeForRow(4, now), std::make_pair(now, now));
    EXPECT_EQ(KSMgrFuelStateParamTableViewController::rangeForRow(7, now), std::make_pair(now, now));
}

}  // namespace
