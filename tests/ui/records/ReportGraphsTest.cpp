// The report graphs drawn into a recording canvas: what each draws for empty,
// flat and gapped data, its date and value labels, and a range that ends
// before it begins.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "ReportFixture.h"
#include "platform/ui/RecordingCanvas.h"
#include "tests/ui/LocalTimeKit.h"
#include "ui/records/KSDRReportItemContinusSamplesView.h"
#include "ui/records/KSDRReportTimeSegmentContinusSamplesView.h"
#include "ui/records/KSFuelReportGraphicTableView.h"

namespace {

const ui::Rect kFrame(0, 0, 304, 190);

using Ops = std::vector<ui::RecordingCanvas::Op>;

std::vector<std::string> Texts(const Ops& ops, double fontSize, const std::function<bool(const ui::RecordingCanvas::Op&)>& where) {
    std::vector<std::string> out;
    for (const auto& op : ops)
        if (op.name == "drawText" && op.args[4] == fontSize && where(op)) out.push_back(op.text);
    return out;
}
// Value labels start at x = 1.
std::vector<std::string> ValueLabels(const Ops& ops) {
    return Texts(ops, 12, [](const auto& op) { return op.args[0] == 1; });
}
// Date labels hang below the axis.
std::vector<std::string> DateLabels(const Ops& ops, double bottom) {
    return Texts(ops, 12, [bottom](const auto& op) { return op.args[0] != 1 && op.args[1] >= bottom; });
}
// Whether two date labels share any stretch of the axis (they would read as one).
bool DatesTouch(const Ops& ops, double bottom) {
    std::vector<std::pair<double, double>> spans;
    for (const auto& op : ops)
        if (op.name == "drawText" && op.args[4] == 12 && op.args[0] != 1 && op.args[1] >= bottom)
            spans.push_back({op.args[0], op.args[0] + op.args[2]});
    std::sort(spans.begin(), spans.end());
    for (size_t i = 1; i < spans.size(); ++i)
        if (spans[i].first < spans[i - 1].second) return true;
    return false;
}
// The points of each stroked path, in order.
std::vector<std::vector<ui::Point>> StrokedPaths(const Ops& ops) {
    std::vector<std::vector<ui::Point>> out;
    std::vector<ui::Point> path;
    for (const auto& op : ops) {
        if (op.name == "beginPath") path.clear();
        if (op.name == "moveTo" || op.name == "lineTo") path.push_back({op.args[0], op.args[1]});
        if (op.name == "strokePath") out.push_back(path);
    }
    return out;
}
int Count(const Ops& ops, const std::string& name) {
    int n = 0;
    for (const auto& op : ops) n += op.name == name ? 1 : 0;
    return n;
}
bool AllFinite(const Ops& ops) {
    for (const auto& op : ops)
        for (double a : op.args)
            if (!std::isfinite(a)) return false;
    return true;
}

template <class View>
Ops Draw(View& v) {
    ui::RecordingCanvas c;
    v.draw(c);
    return c.ops();
}

std::shared_ptr<DEZUVDriveRecordSample> Day(double begin, int distance) { return DriveSample(begin, begin + 86399, distance); }

struct Graphs : ReportScreens {
    KSDRReportItemContinusSamplesView item{kFrame};
    KSDRReportTimeSegmentContinusSamplesView hours{kFrame};
    KSFuelReportGraphicTableView fuel{kFrame};
    void range(double begin, double end, int span) {
        item.setBeginTime(begin);
        item.setEndTime(end);
        item.setTimeSpan(span);
    }
};

}  // namespace

TEST_F(Graphs, ANilBeginDrawsNothingAtAll) {
    item.setSampleArray({Day(Utc(2026, 5, 4), 1000)});
    EXPECT_TRUE(Draw(item).empty());
    hours.setSampleArray(item.sampleArray);
    EXPECT_TRUE(Draw(hours).empty());
    fuel.setReportBeginDate(std::nullopt, Utc(2026, 5, 4), 2, {}, 0);
    EXPECT_TRUE(Draw(fuel).empty());
}

TEST_F(Graphs, AllZeroDrawsOneDashedLineAndOneLabel) {
    const double d0 = Utc(2026, 5, 4);
    const std::pair<int, const char*> kinds[] = {{0, "0"}, {1, "0.00"}, {2, "0.00"}, {3, "0.00"}, {4, "0"}, {7, "0"}};
    for (bool withSamples : {false, true}) {
        for (auto [kind, label] : kinds) {
            range(d0, d0 + 7 * 86400 - 1, 2);
            item.setItemKind(kind);
            item.setSampleArray(withSamples ? KSDRReportItemContinusSamplesView::Samples{Day(d0, 0), Day(d0 + 86400, 0)}
                                            : KSDRReportItemContinusSamplesView::Samples{});
            const Ops ops = Draw(item);
            EXPECT_EQ(item.yScaleCnt, 0);
            const auto paths = StrokedPaths(ops);
            // Background outline, then the grid's one line at half height.
            ASSERT_GE(paths.size(), 2u);
            ASSERT_EQ(paths[1].size(), 2u) << kind;
            const double mid = item.coordinateBound.y() + item.coordinateBound.height() / 2;
            EXPECT_EQ(paths[1][0].y, mid);
            EXPECT_EQ(ValueLabels(ops), std::vector<std::string>{label}) << kind;
            EXPECT_EQ(Count(ops, "clipPath"), 0) << "no area";
            EXPECT_EQ(Count(ops, "drawLinearGradient"), 0);
            // Under a wider value label seven day columns are narrower than a
            // date: every other one is named rather than run together.
            EXPECT_GE(DateLabels(ops, item.coordinateBound.maxY()).size(), 4u);
            EXPECT_FALSE(DatesTouch(ops, item.coordinateBound.maxY())) << kind;
        }
    }
    fuel.setReportBeginDate(d0, d0 + 86399, 2, {FuelSample(d0, 0, 0, 100)}, 1);
    const Ops ops = Draw(fuel);
    EXPECT_EQ(ValueLabels(ops), std::vector<std::string>{"0.00"});
    EXPECT_EQ(Count(ops, "drawLinearGradient"), 0);
}

TEST_F(Graphs, AMissingPeriodDipsToTheAxisAndEqualValuesRunLevel) {
    const double d0 = Utc(2026, 5, 4);
    range(d0, d0 + 4 * 86400 - 1, 2);
    item.setItemKind(0);
    // Day 2 has no sample; every other day 12 km.
    item.setSampleArray({Day(d0, 12000), Day(d0 + 86400, 12000), Day(d0 + 3 * 86400, 12000)});
    const Ops ops = Draw(item);
    EXPECT_EQ(item.minYValue, 0);
    // Steps of 5 km, the top raised to 15: each label is its line's value
    // (five steps of 2.4 km would read "12 10 7 5 2 0").
    EXPECT_EQ(item.maxYValue, 15000);
    EXPECT_EQ(item.yScaleCnt, 3);
    EXPECT_EQ(ValueLabels(ops), (std::vector<std::string>{"15", "10", "5", "0"}));
    const auto paths = StrokedPaths(ops);
    const auto& line = paths.back();
    ASSERT_EQ(line.size(), 8u) << "two points per column";
    const ui::Rect& cb = item.coordinateBound;
    const double top = cb.y() + cb.height() - 1 - cb.height() * 12 / 15;
    const double axis = cb.y() + cb.height() - 1;
    const double col = cb.width() / 4;
    const double ys[] = {top, top, axis, top};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(line[2 * i].x, cb.x() + col * i);
        EXPECT_DOUBLE_EQ(line[2 * i + 1].x, cb.x() + col * (i + 1));
        EXPECT_DOUBLE_EQ(line[2 * i].y, ys[i]) << i;
        EXPECT_DOUBLE_EQ(line[2 * i + 1].y, ys[i]) << i;
    }
    EXPECT_EQ(Count(ops, "clipPath"), 1);
    EXPECT_EQ(Count(ops, "drawLinearGradient"), 1);

    // A sample behind a later one is not found.
    item.setSampleArray({Day(d0 + 86400, 12000), Day(d0, 6000)});
    EXPECT_FALSE(item.findSample(d0));
    EXPECT_TRUE(item.findSample(d0 + 86400 + 5));
}

TEST_F(Graphs, DateLabelsEveryKthColumnAndTheLast) {
    struct Case {
        double begin, end;
        int span;
        int columns;
        std::vector<std::string> labels;  // what every graph names under its columns
    };
    const Case cases[] = {
        // A week of days: a date is wider than its column, so every other
        // day is named, the last among them.
        {Utc(2026, 5, 4), Utc(2026, 5, 10, 23, 59, 59), 2, 7, {"05-04", "05-06", "05-08", "05-10"}},
        {Utc(2026, 5, 1), Utc(2026, 5, 31, 23, 59, 59), 2, 31, {"05-01", "05-07", "05-13", "05-19", "05-25", "05-31"}},
        {Utc(2026, 1, 1), Utc(2026, 12, 31, 23, 59, 59), 1, 12, {"01", "03", "05", "07", "09", "11", "12"}},
        // Each label names its own column: an even split of the range would
        // name 2020 twice and never 2026 (leap years make it longer).
        {Utc(2020, 1, 1), Utc(2026, 12, 31, 23, 59, 59), 0, 7, {"2020", "2021", "2022", "2023", "2024", "2025", "2026"}},
        {Utc(2026, 5, 4), Utc(2026, 5, 4, 23, 59, 59), 2, 1, {"05-04"}},
        // "Last 7 days" with today: eight day columns, narrower than a date;
        // every other day, the last day's date left out as it would run into
        // the one before.
        {Utc(2026, 12, 8), Utc(2026, 12, 15, 23, 59, 59), 2, 8, {"12-08", "12-10", "12-12", "12-14"}},
    };
    for (const auto& c : cases) {
        range(c.begin, c.end, c.span);
        item.setSampleArray({});
        const Ops ops = Draw(item);
        EXPECT_EQ(item.xScaleFactCnt, c.columns);
        hours.setBeginTime(c.begin);
        hours.setEndTime(c.end);
        hours.setTimeSpan(c.span);
        fuel.setReportBeginDate(c.begin, c.end, c.span, {}, 0);
        // Where the columns are narrower than a date, a date that would run
        // into the one before is left out, never drawn over it ("12-0812-09").
        const std::pair<const char*, Ops> graphs[] = {{"item", ops}, {"hours", Draw(hours)}, {"fuel", Draw(fuel)}};
        const double bottoms[] = {item.coordinateBound.maxY(), hours.coordinateBound.maxY(), fuel.coordinateBound.maxY()};
        for (int g = 0; g < 3; ++g) {
            EXPECT_EQ(DateLabels(graphs[g].second, bottoms[g]), c.labels) << graphs[g].first << " " << c.columns;
            EXPECT_FALSE(DatesTouch(graphs[g].second, bottoms[g])) << graphs[g].first << " " << c.columns;
        }
    }
}

// The last date stands under the last column, at the plot's right end: on
// narrow columns it would run past the graph's edge and be cut ("12-1"); it
// is drawn whole inside the graph, as every other date.
TEST_F(Graphs, EveryDateIsDrawnWholeInsideTheGraph) {
    struct Case {
        double begin, end;
        int span;
        const char* last;  // the range's last date, named
    };
    const Case cases[] = {
        {Utc(2026, 12, 11), Utc(2026, 12, 17, 23, 59, 59), 2, "12-17"},
        {Utc(2026, 11, 17), Utc(2026, 12, 17, 23, 59, 59), 2, "12-17"},
        {Utc(2026, 10, 18), Utc(2026, 12, 17, 23, 59, 59), 2, "12-17"},
        {Utc(2026, 1, 1), Utc(2026, 12, 31, 23, 59, 59), 1, "12"},
        {Utc(2020, 1, 1), Utc(2026, 12, 31, 23, 59, 59), 0, "2026"},
    };
    for (const auto& c : cases) {
        range(c.begin, c.end, c.span);
        item.setSampleArray({});
        hours.setBeginTime(c.begin);
        hours.setEndTime(c.end);
        hours.setTimeSpan(c.span);
        fuel.setReportBeginDate(c.begin, c.end, c.span, {}, 0);
        const std::pair<const char*, Ops> graphs[] = {{"item", Draw(item)}, {"hours", Draw(hours)}, {"fuel", Draw(fuel)}};
        const double bottoms[] = {item.coordinateBound.maxY(), hours.coordinateBound.maxY(), fuel.coordinateBound.maxY()};
        for (int g = 0; g < 3; ++g) {
            SCOPED_TRACE(std::string(graphs[g].first) + " to " + c.last);
            const auto dates = DateLabels(graphs[g].second, bottoms[g]);
            ASSERT_FALSE(dates.empty());
            EXPECT_EQ(dates.back(), c.last);
            for (const auto& op : graphs[g].second) {
                if (op.name != "drawText" || op.args[4] != 12 || op.args[0] == 1 || op.args[1] < bottoms[g]) continue;
                EXPECT_GE(op.args[0], 0) << op.text << " begins left of the graph";
                EXPECT_LE(op.args[0] + op.args[2], kFrame.width()) << op.text << " runs past the graph's right edge";
            }
        }
    }
}

TEST_F(Graphs, DistanceLabelsRoundToWholeKilometresAndNeverRepeat) {
    const double d0 = Utc(2026, 5, 4);
    range(d0, d0 + 86399, 2);
    item.setItemKind(0);
    // Under five kilometres the steps are whole kilometres, the top raised to
    // the last one: six steps of 300 m would all read "0" or "1".
    const std::pair<int, std::vector<std::string>> cases[] = {
        {1499, {"2", "1", "0"}}, {1500, {"2", "1", "0"}}, {499, {"1", "0"}}, {300, {"1", "0"}},
        {4999, {"5", "4", "3", "2", "1", "0"}},
        // Above, round steps: "2" must not stand at 1.6 km.
        {8000, {"8", "6", "4", "2", "0"}}, {120300, {"125", "100", "75", "50", "25", "0"}}, {271250, {"300", "200", "100", "0"}},
        {11000, {"15", "10", "5", "0"}}};
    for (const auto& [metres, labels] : cases) {
        item.setSampleArray({Day(d0, metres)});
        EXPECT_EQ(ValueLabels(Draw(item)), labels) << metres;
    }
    // Hours: 19 seconds of driving read "0.01 0.00", not six labels of 0.00.
    item.setItemKind(1);
    auto brief = Day(d0, 300);
    brief->driveTime = 19;
    item.setSampleArray({brief});
    EXPECT_EQ(ValueLabels(Draw(item)), (std::vector<std::string>{"0.01", "0.00"}));
}

TEST_F(Graphs, AnEndBeforeTheBeginDrawsOneColumn) {
    // Without the guard the column width and the label step divide by zero.
    const double d0 = Utc(2026, 5, 4);
    for (int span : {0, 1, 2, 9}) {
        range(d0, d0 - 40 * 86400, span);
        item.setItemKind(0);
        item.setSampleArray({Day(d0, 3000)});
        const Ops ops = Draw(item);
        EXPECT_EQ(item.xScaleFactCnt, 1) << span;
        EXPECT_EQ(item.xScaleCnt, 1);
        EXPECT_TRUE(AllFinite(ops)) << span;
        EXPECT_FALSE(StrokedPaths(ops).back().empty());

        hours.setBeginTime(d0);
        hours.setEndTime(d0 - 40 * 86400);
        hours.setTimeSpan(span);
        auto s = Day(d0, 1);
        s->driveHour[9] = 1;
        hours.setSampleArray({s});
        const Ops dots = Draw(hours);
        EXPECT_EQ(hours.xScaleFactCnt, 1);
        EXPECT_TRUE(AllFinite(dots));
        EXPECT_EQ(Count(dots, "addEllipse"), 1);

        fuel.setReportBeginDate(d0, d0 - 40 * 86400, span, {FuelSample(d0, 3, 1, 1000)}, 1);
        EXPECT_TRUE(AllFinite(Draw(fuel)));
        EXPECT_EQ(fuel.xScaleFactCnt, 1);
    }
}

TEST_F(Graphs, HoursOfTheDayAreDotsAboveTheirDay) {
    const double d0 = Utc(2026, 5, 4);
    hours.setBeginTime(d0);
    hours.setEndTime(d0 + 7 * 86400 - 1);
    hours.setTimeSpan(2);
    auto driven = Day(d0 + 2 * 86400, 1);
    for (int h : {7, 8, 18}) driven->driveHour[h] = 1;
    hours.setSampleArray({Day(d0, 1), driven});
    const Ops ops = Draw(hours);
    const ui::Rect& cb = hours.coordinateBound;
    EXPECT_EQ(cb.height(), kFrame.height() - 52);
    std::vector<ui::RecordingCanvas::Op> dots;
    for (const auto& op : ops)
        if (op.name == "addEllipse") dots.push_back(op);
    ASSERT_EQ(dots.size(), 3u) << "a day without driving has no dot";
    // On the middle of its day's column, where the day's date is written.
    const double col = cb.width() / 7;
    const double x = cb.x() + col * 2 + col / 2 - 4;
    const int hoursDriven[] = {7, 8, 18};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(dots[i].args[0], x);
        EXPECT_DOUBLE_EQ(dots[i].args[1], cb.y() + cb.height() - 1 - cb.height() * hoursDriven[i] / 24 - 4);
        EXPECT_EQ(dots[i].args[2], 8);
    }
    EXPECT_EQ(ValueLabels(ops), (std::vector<std::string>{"24", "20", "16", "12", "8", "4", "0"}));

    // No samples: axes, grid and labels only.
    hours.setSampleArray({});
    const Ops empty = Draw(hours);
    EXPECT_EQ(Count(empty, "addEllipse"), 0);
    EXPECT_EQ(ValueLabels(empty).size(), 7u);
    EXPECT_EQ(DateLabels(empty, cb.maxY()).size(), 4u) << "every other day of a week";
    EXPECT_EQ(StrokedPaths(empty)[1].size(), 14u) << "seven hour lines";

    // One sample of a one-day range sits in the middle.
    hours.setEndTime(d0 + 86399);
    auto one = Day(d0, 1);
    one->driveHour[0] = 1;
    hours.setSampleArray({one});
    const Ops single = Draw(hours);
    for (const auto& op : single) {
        if (op.name == "addEllipse") {
            EXPECT_DOUBLE_EQ(op.args[0], cb.x() + cb.width() / 2 - 4);
        }
    }
}

TEST_F(Graphs, FuelSpendLabelsAndAMonthWithoutSample) {
    const double jan = Utc(2026, 1, 1);
    auto spend = [](double begin, float v) {
        auto s = FuelSample(begin, 0, 0, 0);
        s->dynamicGasSpend = v;
        return s;
    };
    fuel.setReportBeginDate(jan, Utc(2026, 3, 31, 23, 59, 59), 1, {spend(jan, 12.5f), spend(Utc(2026, 3, 1), 30)}, 0);
    const Ops ops = Draw(fuel);
    EXPECT_EQ(fuel.xScaleFactCnt, 3);
    EXPECT_EQ(ValueLabels(ops), (std::vector<std::string>{"30.00", "20.00", "10.00", "0.00"}));
    const auto line = StrokedPaths(ops).back();
    ASSERT_EQ(line.size(), 6u);
    const ui::Rect& cb = fuel.coordinateBound;
    const double axis = cb.y() + cb.height() - 1;
    EXPECT_DOUBLE_EQ(line[2].y, axis) << "February has no sample";
    EXPECT_DOUBLE_EQ(line[4].y, axis - cb.height());
    EXPECT_DOUBLE_EQ(line[0].y, axis - 12.5 * cb.height() / 30);

    // Consumption: a period without distance counts as 0.
    fuel.setReportBeginDate(jan, Utc(2026, 1, 2, 23, 59, 59), 2,
                            {FuelSample(jan, 4, 1, 100000), FuelSample(jan + 86400, 3, 0, 0)}, 2);
    const Ops use = Draw(fuel);
    EXPECT_EQ(fuel.maxYValue, 5);
    EXPECT_EQ(fuel.minYValue, 0);
    EXPECT_DOUBLE_EQ(StrokedPaths(use).back()[2].y, fuel.coordinateBound.y() + fuel.coordinateBound.height() - 1);
}

TEST_F(Graphs, TheDescriptionNamesThePeriod) {
    ui::Strings::shared().set("KSDRStatGraphDistanceFormat", "Distance per %@ (km)");
    ui::Strings::shared().set("Month", "month");
    range(Utc(2026, 1, 1), Utc(2026, 2, 28), 1);
    item.setItemKind(0);
    item.setSampleArray({});
    EXPECT_EQ(Texts(Draw(item), 14, [](const auto&) { return true; }), std::vector<std::string>{"Distance per month (km)"});
    item.setTimeSpan(4);
    EXPECT_TRUE(Texts(Draw(item), 14, [](const auto&) { return true; }).empty()) << "no period word, no description";
}

namespace {

// Runs the test body under a time zone with daylight saving, then restores.
struct InZone {
    std::string saved;
    bool had = false;
    explicit InZone(const char* zone) {
        if (const char* tz = std::getenv("TZ")) {
            had = true;
            saved = tz;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ~InZone() {
        if (had) setenv("TZ", saved.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
};

}  // namespace

TEST_F(Graphs, DayColumnsFollowTheCalendarAcrossTheClockChanges) {
    InZone berlin("Europe/Berlin");
    // A week around each change: 25 October 2026 lasts 25 hours, 29 March
    // 2026 lasts 23. Day i drives (i + 1) km; every column shows its own day.
    const int starts[][3] = {{2026, 10, 22}, {2026, 3, 26}};
    for (const auto& st : starts) {
        std::vector<double> days;
        for (int i = 0; i <= 7; ++i) days.push_back(LocalTime(st[0], st[1], st[2] + i));
        KSDRReportItemContinusSamplesView::Samples drives;
        KSFuelReportGraphicTableView::Samples fuels;
        for (int i = 0; i < 7; ++i) {
            drives.push_back(DriveSample(days[i], days[i + 1] - 1, (i + 1) * 1000));
            auto f = FuelSample(days[i], static_cast<float>(i + 1), 0, 0);
            f->endTime = days[i + 1] - 1;
            fuels.push_back(f);
        }
        range(days[0], days[7] - 1, 2);
        item.setItemKind(0);
        item.setSampleArray(drives);
        fuel.setReportBeginDate(days[0], days[7] - 1, 2, fuels, 1);
        struct Graph {
            const char* name;
            Ops ops;
            ui::Rect cb;
            double max;
        };
        const Ops itemOps = Draw(item);
        const Ops fuelOps = Draw(fuel);
        const Graph graphs[] = {{"item", itemOps, item.coordinateBound, item.maxYValue},
                                {"fuel", fuelOps, fuel.coordinateBound, fuel.maxYValue}};
        EXPECT_EQ(item.xScaleFactCnt, 7) << st[1];
        EXPECT_EQ(fuel.xScaleFactCnt, 7) << st[1];
        for (const Graph& g : graphs) {
            // Seven raised to the next round step: 8 (steps of 2).
            ASSERT_EQ(g.max, std::string(g.name) == "item" ? 8000 : 8) << g.name << " " << st[1];
            const auto line = StrokedPaths(g.ops).back();
            ASSERT_EQ(line.size(), 14u) << g.name;
            const double axis = g.cb.y() + g.cb.height() - 1;
            for (int i = 0; i < 7; ++i)
                EXPECT_NEAR(line[2 * i].y, axis - (i + 1) * g.cb.height() / 8, 1e-9)
                    << g.name << " month " << st[1] << " column " << i;
            // Every other day of the week, each its own column's date.
            std::vector<std::string> labels;
            for (int i = 0; i < 7; i += 2) {
                const time_t t = static_cast<time_t>(days[i]);
                struct tm parts = {};
                localtime_r(&t, &parts);
                char text[16];
                std::snprintf(text, sizeof(text), "%02d-%02d", parts.tm_mon + 1, parts.tm_mday);
                labels.push_back(text);
            }
            EXPECT_EQ(DateLabels(g.ops, g.cb.maxY()), labels) << g.name << " month " << st[1];
        }
    }
}
