// The report pages as the screens feed them: rows, totals, period texts and
// figures of the drive-record and fuel pages.
#include <set>
#include <typeinfo>

#include "ReportFixture.h"
#include "ui/records/KSDRReportBehaveTableViewController.h"
#include "ui/records/KSDRReportDistanceTableViewController.h"
#include "ui/records/KSDRReportGasSpendTableViewController.h"
#include "ui/records/KSDRReportGasTableViewController.h"
#include "ui/records/KSDRReportTimeSegmentTableViewController.h"
#include "ui/records/KSDRReportTimeTableViewController.h"
#include "ui/records/KSFuelReportGraphicTableView.h"
#include "ui/records/KSFuelReportTableGasSpendViewController.h"
#include "ui/records/KSFuelReportTableGasUseViewController.h"
#include "ui/records/KSFuelReportTableGasViewController.h"
#include "ui/records/KSReportCalendar.h"

namespace {

using Samples = KSDRReportSampleTableController::Samples;

// Fixture for the page tests. A page is built from its scene, fed a range, a span and samples, and
// then read back through the cells of its table. Row 0 is the graph row with the total, and sample
// i stands in row i + 1.
struct ReportPages : ReportScreens {
    template <class T>
    std::shared_ptr<T> page(const char* scene, const char* id) {
        auto p = ui::Scenes::shared().instantiateAs<T>(scene, id);
        EXPECT_TRUE(p);
        // The result is dropped. The call stands here so that the page's view has been asked for
        // before a test reads its table or labels.
        p->view();
        return p;
    }
    template <class T>
    std::shared_ptr<T> drPage(const char* id, const Samples& samples, int span = 2) {
        // The range is fixed to the week of 4 to 10 May 2026, ending on its last second. Samples
        // may lie outside it and still get their rows: PeriodTextsBySpan passes some from 2025 and
        // reads them in row 1.
        auto p = page<T>("mgr_dr", id);
        p->setBeginTime(Utc(2026, 5, 4));
        p->setEndTime(Utc(2026, 5, 10, 23, 59, 59));
        p->setTimeSpan(span);
        p->setSampleArray(samples);
        // Comes after the setters, since it is the step that brings the range and samples into the
        // table. A page that has had neither shows no rows.
        p->updateDataToUI();
        return p;
    }
    // The label texts of a row's tags 100 to 103.
    static std::vector<std::string> rowTexts(KSReportTablePage& p, int row) {
        auto cell = p.cellForRow(*p.tableView, {0, row});
        std::vector<std::string> out;
        // A missing cell gives "?", which no expected text contains, so it cannot pass for an
        // empty label. A tag without a label reads as "", as tags 102 and 103 do on the distance
        // page.
        for (int tag = 100; tag <= 103; ++tag) out.push_back(cell ? KSReportTablePage::labelText(*cell, tag) : "?");
        return out;
    }
    // Index 1 is tag 101 of the graph row. The hours page has no such view there, so its total
    // reads as "".
    static std::string total(KSReportTablePage& p) { return rowTexts(p, 0)[1]; }
};

// The order matters: BeforeTheResultNoRowsAnEmptyResultTheGraphRowOnly pairs these ids by index
// with its totals and takes index 2 for the hours page.
const char* const kSamplePages[] = {"KSDRReportDistanceTableViewController", "KSDRReportTimeTableViewController",
                                    "KSDRReportTimeSegmentTableViewController", "KSDRReportGasTableViewController",
                                    "KSDRReportGasSpendTableViewController"};

}  // namespace

TEST_F(ReportPages, BeforeTheResultNoRowsAnEmptyResultTheGraphRowOnly) {
    // Totals of an empty range, in the order of kSamplePages: kilometres with three decimals,
    // nothing for the hours page, two decimals for the rest.
    const char* const totals[] = {"0.000", "0.00", "", "0.00", "0.00"};
    for (int i = 0; i < 5; ++i) {
        auto p = page<KSDRReportSampleTableController>("mgr_dr", kSamplePages[i]);
        EXPECT_EQ(p->tableView->numberOfRows(0), 0) << kSamplePages[i];
        p->setBeginTime(Utc(2026, 5, 4));
        p->setEndTime(Utc(2026, 5, 4, 23, 59, 59));
        p->setTimeSpan(2);
        p->setSampleArray({});
        p->updateDataToUI();
        // An empty result still counts as a result. The graph row appears, whereas the same page
        // had zero rows before updateDataToUI.
        EXPECT_EQ(p->tableView->numberOfRows(0), 1) << kSamplePages[i];
        EXPECT_EQ(total(*p), totals[i]) << kSamplePages[i];
        auto cell = p->cellForRow(*p->tableView, {0, 0});
        ASSERT_TRUE(cell->viewWithTag(100)) << "the graph";
        EXPECT_EQ(cell->viewWithTag(101) != nullptr, i != 2) << "the hours page shows no total";
    }
}

TEST_F(ReportPages, PeriodTextsBySpan) {
    struct Case {
        int span;
        double begin, end;
        const char* text;
    };
    // Span 2 writes month and day, 1 year and month, 0 the year alone. One text stands when begin
    // and end fall in the same period, otherwise both are joined by " ~ ". The periods are
    // compared, not their texts: 4 May 2026 to 4 May 2027 must read "05-04 ~ 05-04", although both
    // halves look alike.
    const Case cases[] = {
        {2, Utc(2026, 5, 4), Utc(2026, 5, 4, 23, 59, 59), "05-04"},
        {2, Utc(2026, 5, 4, 22), Utc(2026, 5, 5, 1), "05-04 ~ 05-05"},
        {2, Utc(2026, 5, 4), Utc(2027, 5, 4), "05-04 ~ 05-04"},
        {1, Utc(2026, 5, 1), Utc(2026, 5, 31, 23, 59, 59), "2026-05"},
        {1, Utc(2026, 5, 20), Utc(2026, 6, 2), "2026-05 ~ 2026-06"},
        {0, Utc(2026, 1, 1), Utc(2026, 12, 31, 23, 59, 59), "2026"},
        {0, Utc(2025, 12, 31), Utc(2026, 1, 1), "2025 ~ 2026"},
        // Another span has no format: the range text of two empty dates.
        {5, Utc(2026, 5, 4), Utc(2026, 5, 4), " ~ "},
    };
    for (const auto& c : cases) {
        auto p = drPage<KSDRReportDistanceTableViewController>("KSDRReportDistanceTableViewController",
                                                               {DriveSample(c.begin, c.end, 1)}, c.span);
        // Row 1 is the first sample and index 0 its tag 100, the period text.
        EXPECT_EQ(rowTexts(*p, 1)[0], c.text) << c.span;
    }
}

// Two samples go through the five sample pages. Sample a fills the driving and the idling fields,
// while b leaves idling and spending unset, so the second rows show how a zero part is written.
TEST_F(ReportPages, FiguresOfTheSampleRowsAndTheirTotals) {
    // Set before the pages are built, as the hours rows begin with this text. A day without driven
    // hours shows the bare prefix, as the second row of that page expects.
    ui::Strings::shared().set("KSChuXingShiJianHead", "Driving at ");
    const double d0 = Utc(2026, 5, 4);
    auto a = DriveSample(d0, d0 + 86399, 12345);
    a->driveTime = 4000;
    a->idlingTime = 1400;  // 5,400 s: 1.50 h
    a->driveFuel = 1.25f;
    a->idlingFuel = 0.5f;
    a->driveFuelSpend = 9.5f;
    a->idlingFuelSpend = 0.25f;
    for (int h : {7, 8, 17}) a->driveHour[h] = 1;
    auto b = DriveSample(d0 + 86400, d0 + 2 * 86400 - 1, 655);
    b->driveTime = 1800;  // 0.50 h
    b->driveFuel = 0.25f;
    const Samples samples = {a, b};

    struct Case {
        const char* page;
        std::vector<std::string> first, second;
        const char* total;
    };
    // Tag 101 holds the sum, and on the two fuel pages 102 is the driving part and 103 the idling
    // part: 1.25 + 0.5 gives "1.75", "1.25", "0.50". Totals add up the samples: 12,345 m + 655 m
    // is "13.000", and 5,400 s + 1,800 s is 7,200 s, "2.00".
    const Case cases[] = {
        {"KSDRReportDistanceTableViewController", {"05-04", "12.345", "", ""}, {"05-05", "0.655", "", ""}, "13.000"},
        {"KSDRReportTimeTableViewController", {"05-04", "1.50", "", ""}, {"05-05", "0.50", "", ""}, "2.00"},
        {"KSDRReportTimeSegmentTableViewController",
         {"05-04", "Driving at 7,8,17", "", ""},
         {"05-05", "Driving at ", "", ""},
         ""},
        {"KSDRReportGasTableViewController", {"05-04", "1.75", "1.25", "0.50"}, {"05-05", "0.25", "0.25", "0.00"}, "2.00"},
        {"KSDRReportGasSpendTableViewController", {"05-04", "9.75", "9.50", "0.25"}, {"05-05", "0.00", "0.00", "0.00"}, "9.75"},
    };
    for (const auto& c : cases) {
        auto p = drPage<KSDRReportSampleTableController>(c.page, samples);
        // The graph row and one row for each of the two samples.
        EXPECT_EQ(p->tableView->numberOfRows(0), 3) << c.page;
        EXPECT_EQ(rowTexts(*p, 1), c.first) << c.page;
        EXPECT_EQ(rowTexts(*p, 2), c.second) << c.page;
        EXPECT_EQ(total(*p), c.total) << c.page;
    }
}

TEST_F(ReportPages, TheGraphRowGetsTheRangeAndTheSamples) {
    const double d0 = Utc(2026, 5, 4);
    // One day of data in a seven-day range: the graph must get the page's own range, not the span
    // the samples happen to cover.
    const Samples samples = {DriveSample(d0, d0 + 86399, 5000)};
    // The kind tells the shared graph class which figure to draw. The hours page is not in this
    // list, and kinds 4 to 7 are checked with the behaviour page.
    const std::pair<const char*, int> kinds[] = {{"KSDRReportDistanceTableViewController", 0},
                                                 {"KSDRReportTimeTableViewController", 1},
                                                 {"KSDRReportGasTableViewController", 2},
                                                 {"KSDRReportGasSpendTableViewController", 3}};
    for (auto [id, kind] : kinds) {
        auto p = drPage<KSDRReportSampleTableController>(id, samples, 2);
        auto cell = p->cellForRow(*p->tableView, {0, 0});
        // The cast gives null if the view under tag 100 is of another class, so the ASSERT below
        // has to stop the test before the graph is read.
        auto graph = std::dynamic_pointer_cast<KSDRReportItemContinusSamplesView>(cell->viewWithTag(100));
        ASSERT_TRUE(graph) << id;
        EXPECT_EQ(graph->itemKind, kind);
        EXPECT_EQ(graph->beginTime, d0);
        EXPECT_EQ(graph->endTime, Utc(2026, 5, 10, 23, 59, 59));
        EXPECT_EQ(graph->timeSpan, 2);
        EXPECT_EQ(graph->sampleArray.size(), 1u);
        EXPECT_TRUE(graph->clipsToBounds());
        EXPECT_EQ(graph->cornerRadius(), 5);
    }
}

TEST_F(ReportPages, TheBehaviourCountsAddUpOverTheRange) {
    Samples samples;
    // One line per month, one column per count. The labels expect the column sums: 1 + 4 + 0 = 5,
    // 2 + 0 + 5 = 7, 0 + 1 + 0 = 1 and 3 + 0 + 2 = 5.
    const int counts[][4] = {{1, 2, 0, 3}, {4, 0, 1, 0}, {0, 5, 0, 2}};
    for (int i = 0; i < 3; ++i) {
        // The end is one second before the next month begins, so the three samples neither overlap
        // nor leave a gap.
        auto s = DriveSample(Utc(2026, 1 + i, 1), Utc(2026, 2 + i, 1) - 1, 1);
        s->urgentAcceCnt = static_cast<uint16_t>(counts[i][0]);
        s->urgentDeceCnt = static_cast<uint16_t>(counts[i][1]);
        s->tiredDriveCnt = static_cast<uint16_t>(counts[i][2]);
        s->idlingLongCnt = static_cast<uint16_t>(counts[i][3]);
        samples.push_back(s);
    }
    auto p = page<KSDRReportBehaveTableViewController>("mgr_dr", "KSDRReportBehaveTableViewController");
    p->setBeginTime(Utc(2026, 1, 1));
    p->setEndTime(Utc(2026, 3, 31, 23, 59, 59));
    p->setTimeSpan(1);
    p->setSampleArray(samples);
    p->updateDataToUI();
    EXPECT_EQ(p->urgentAccSpeedCntLabel->text(), "5");
    EXPECT_EQ(p->urgentDecSpeedCntLabel->text(), "7");
    EXPECT_EQ(p->tiredCntLabel->text(), "1");
    EXPECT_EQ(p->noXiHuoCntLabel->text(), "5");
    // The raw pointers stay valid because p holds the page for the rest of the test. The four
    // graphs get the same three samples and differ in their kind.
    const std::pair<KSDRReportItemContinusSamplesView*, int> graphs[] = {{p->urgentAccSpeedGraphicView.get(), 4},
                                                                         {p->urgentDecSpeedGraphiceView.get(), 5},
                                                                         {p->tiredDriveGraphiceView.get(), 6},
                                                                         {p->noXiHuoGraphiceView.get(), 7}};
    for (auto [g, kind] : graphs) {
        EXPECT_EQ(g->itemKind, kind);
        EXPECT_EQ(g->timeSpan, 1);
        EXPECT_EQ(g->sampleArray.size(), 3u);
        EXPECT_TRUE(g->clipsToBounds());
    }
}

TEST_F(ReportPages, FuelPagesFiguresWithTheConsumptionsStandIn) {
    const double d0 = Utc(2026, 5, 4);
    // The arguments after the begin are driving fuel, idling fuel and distance in metres.
    auto normal = FuelSample(d0, 4.0f, 1.0f, 100000);  // 5 l over 100 km
    normal->dynamicGasSpend = 30.5f;
    normal->staticGasSpend = 7.25f;
    normal->staticTime = 1800;  // 1 l in half an hour: 2 l/h
    auto noDistance = FuelSample(d0 + 86400, 1.5f, 0.5f, 0);
    auto unused = FuelSample(d0 + 2 * 86400, 0, 0, 5000);
    struct Case {
        const char* page;
        KSFuelReportTableController::Samples samples;
        std::vector<std::vector<std::string>> rows;  // tags 100 to 103
        const char* total;
        int kind;
    };
    // The consumption total is worked out from the summed fuel and distance, not from the rows'
    // figures: 5 + 2 + 0 litres over 100 + 0 + 5 km is 6.666 l per 100 km, cut to "6.66". With no
    // samples that page's total is "50.00", while the spend and use pages show "0.00". Kinds 0, 1
    // and 2 are spend, use and consumption.
    const Case cases[] = {
        {"KSFuelReportTableGasSpendViewController",
         {normal, unused},
         {{"05-04", "37.75", "30.50", "7.25"}, {"05-06", "0.00", "0.00", "0.00"}},
         "37.75",
         0},
        {"KSFuelReportTableGasUseViewController",
         {normal, noDistance},
         {{"05-04", "5.00", "4.00", "1.00"}, {"05-05", "2.00", "1.50", "0.50"}},
         "7.00",
         1},
        // Fuel without distance shows 50.00, no fuel 0.00; idling without
        // idling time 50.00.
        {"KSFuelReportTableGasViewController",
         {normal, noDistance, unused},
         {{"05-04", "5.00", "4.00", "2.00"}, {"05-05", "50.00", "50.00", "50.00"}, {"05-06", "0.00", "0.00", "0.00"}},
         "6.66",
         2},
        {"KSFuelReportTableGasViewController", {noDistance}, {{"05-05", "50.00", "50.00", "50.00"}}, "50.00", 2},
        {"KSFuelReportTableGasViewController", {}, {}, "50.00", 2},
        {"KSFuelReportTableGasSpendViewController", {}, {}, "0.00", 0},
        {"KSFuelReportTableGasUseViewController", {}, {}, "0.00", 1},
    };
    for (const auto& c : cases) {
        auto p = page<KSFuelReportTableController>("mgr_fuel", c.page);
        EXPECT_EQ(p->tableView->numberOfRows(0), 0) << "nothing before the result";
        // Unlike the drive pages, the fuel pages take range, span and samples in one call and need
        // no separate update before their rows are read.
        p->setReportBeginDate(d0, d0 + 7 * 86400 - 1, 2, c.samples);
        // An ASSERT, because the loop below reads these rows by index. The extra one is the graph
        // row.
        ASSERT_EQ(p->tableView->numberOfRows(0), static_cast<int>(c.rows.size()) + 1) << c.page;
        for (size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(rowTexts(*p, static_cast<int>(r) + 1), c.rows[r]) << c.page;
        EXPECT_EQ(total(*p), c.total) << c.page;
        auto graph =
            std::dynamic_pointer_cast<KSFuelReportGraphicTableView>(p->cellForRow(*p->tableView, {0, 0})->viewWithTag(100));
        ASSERT_TRUE(graph);
        EXPECT_EQ(graph->kind, c.kind);
        EXPECT_EQ(graph->sampleArray.size(), c.samples.size());
    }
    // The sample date by the span, as the drive report writes it (a two-digit
    // year first reads as a day of another year).
    auto p = page<KSFuelReportTableController>("mgr_fuel", "KSFuelReportTableGasUseViewController");
    const std::pair<int, const char*> spans[] = {{0, "2026"}, {1, "2026-05"}, {2, "05-04"}};
    // The same page is fed three times, so this also shows that a new call replaces the earlier
    // date text.
    for (auto [span, text] : spans) {
        p->setReportBeginDate(d0, d0, span, {normal});
        EXPECT_EQ(rowTexts(*p, 1)[0], text);
    }
}

// Bare figures side by side do not say which is which nor their unit: each
// column a sample row fills has its name over it, at the foot of the graph
// row and inside that row's height, and no two columns share a name.
TEST_F(ReportPages, EachColumnOfTheSampleRowsIsNamedOverIt) {
    const double d0 = Utc(2026, 5, 4);
    auto drive = DriveSample(d0, d0 + 86399, 12345);
    drive->driveTime = 600;
    drive->driveFuel = 1.0f;
    drive->driveHour[7] = 1;
    // Held by the common base class, so that drive and fuel pages go through the same checks.
    std::vector<std::shared_ptr<KSReportTablePage>> pages;
    for (const char* id : kSamplePages) pages.push_back(drPage<KSDRReportSampleTableController>(id, {drive}));
    for (const char* id : {"KSFuelReportTableGasSpendViewController", "KSFuelReportTableGasUseViewController",
                           "KSFuelReportTableGasViewController"}) {
        auto p = page<KSFuelReportTableController>("mgr_fuel", id);
        p->setReportBeginDate(d0, d0 + 86399, 2, {FuelSample(d0, 1.0f, 0.5f, 10000)});
        pages.push_back(p);
    }
    for (const auto& p : pages) {
        // The list no longer holds the ids, so a failure is traced by the page's dynamic class,
        // which typeid gives for the object behind the base pointer.
        SCOPED_TRACE(typeid(*p).name());
        auto stat = p->cellForRow(*p->tableView, {0, 0});
        auto row = p->cellForRow(*p->tableView, {0, 1});
        ASSERT_TRUE(stat && row);
        const double statHeight = p->heightForRow(*p->tableView, {0, 0});
        // Null on the hours page, which is why it is tested before its frame is used below.
        const auto total = stat->viewWithTag(101);
        const double graphBottom = stat->viewWithTag(100)->frame().maxY();
        std::set<std::string> names;
        for (int tag = 100; tag <= 103; ++tag) {
            auto figure = std::dynamic_pointer_cast<ui::Label>(row->viewWithTag(tag));
            // A tag that is absent or empty in this row is no column: the distance page, for one,
            // fills just 100 and 101.
            if (!figure || figure->text().empty()) continue;
            const ui::Rect f = figure->frame();
            std::vector<std::string> over;
            for (const auto& v : stat->contentView()->subviews()) {
                auto label = std::dynamic_pointer_cast<ui::Label>(v);
                if (!label || label == total || label->frame().y() < graphBottom) continue;
                // Labels that start above the total's lower edge are taken as belonging to the
                // total. The one point of slack lets a column name touch that edge: with the total
                // ending at 230, a label at 229 counts as a column name and one at 228 does not.
                if (total && label->frame().y() < total->frame().maxY() - 1) continue;  // the total's own name
                // A name belongs to the column whose figure spans the name's middle, edges
                // included, so the two frames need not line up exactly.
                const double mid = label->frame().midX();
                if (mid >= f.x() && mid <= f.maxX() && !label->text().empty()) {
                    over.push_back(label->text());
                    EXPECT_LE(label->frame().maxY(), statHeight) << label->text() << " lies outside its row";
                }
            }
            // Zero means the column has no name over it, two that a reader could not tell which
            // one applies.
            ASSERT_EQ(over.size(), 1u) << "column of tag " << tag;
            // insert reports false when the name is already in the set, that is, when an earlier
            // column of this page had it.
            EXPECT_TRUE(names.insert(over[0]).second) << over[0] << " names two columns";
        }
        EXPECT_GE(names.size(), 2u) << "the period and at least one figure";
    }
}

TEST(ReportNumbers, TruncatedWithTheSignInFront) {
    // Figures are cut, not rounded: 12.999 gives "12.99". Yet cutting the widened 0.29f as it
    // stands would give "0.28", so float noise must be absorbed first, without lifting 1.239f to
    // "1.24". For -0.5 the whole part is 0 and carries no sign, so the minus has to be written
    // separately.
    const std::pair<double, const char*> twoDecimals[] = {
        {1.75, "1.75"}, {0.5, "0.50"}, {12.999, "12.99"}, {0, "0.00"}, {-0.5, "-0.50"}, {-1.25, "-1.25"},
        // Floats widened to double (0.29f is 0.28999999165...): the figure is
        // the float's value, as the fuel tab shows it.
        {0.29f, "0.29"}, {0.57f, "0.57"}, {1.239f, "1.23"}, {-0.29f, "-0.29"},
        // A double sum of two floats (0.19f + 0.1f) reads as the sum shown.
        {static_cast<double>(0.19f) + static_cast<double>(0.1f), "0.29"}};
    for (auto [v, text] : twoDecimals) EXPECT_EQ(KSReportCalendar::decimals(v), text) << v;
    EXPECT_EQ(KSReportCalendar::decimals(0.057f, 3), "0.057");
    // Metres in, kilometres out. The remainder is padded to three digits, so 7 m reads "0.007" and
    // not "0.7".
    const std::pair<long long, const char*> km[] = {{12345, "12.345"}, {7, "0.007"}, {0, "0.000"}, {-1234, "-1.234"}};
    for (auto [m, text] : km) EXPECT_EQ(KSReportCalendar::kilometres(m), text) << m;
    // Seconds in, hours out, also cut: 3,599 s is 0.9997 h and stays "0.99", so a full hour shows
    // from 3,600 s on.
    const std::pair<long long, const char*> h[] = {{5400, "1.50"}, {3599, "0.99"}, {0, "0.00"}, {36000, "10.00"}};
    for (auto [s, text] : h) EXPECT_EQ(KSReportCalendar::hours(s), text) << s;
}
