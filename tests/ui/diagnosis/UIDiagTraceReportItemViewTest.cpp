// The trace report item graph on a recording canvas: the flat form of a
// series without spread (none, one value, equal values, one instant), the
// value and time labels of spread series, the points' fractional seconds and
// the description line.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/Strings.h"
#include "tests/ui/diagnosis/TraceTestKit.h"
#include "ui/diagnosis/UIDiagTraceReportItemView.h"

using tracetest::FakeTrace;

namespace {

class TraceGraph : public ::testing::Test {
protected:
    void SetUp() override {
        saved = KSDiagServices::shared();
        fake.install();
        ui::Strings::shared().clear();
        ui::Strings::shared().set("KSTraceReportGraphDescFormat", "Values in %@");
        ui::Strings::shared().set("KSTraceReportGraphDescUnitNull", "Values");
    }
    void TearDown() override {
        KSDiagServices::shared() = saved;
        ui::Strings::shared().clear();
    }

    // Draws the item's series into a fresh recording.
    void Draw(uint32_t itemId, std::shared_ptr<DEZUVMonitorValueSamples> samples) {
        view = std::make_shared<UIDiagTraceReportItemView>(ui::Rect(0, 0, 280, 120));
        auto item = std::make_shared<DEZUVMonitorItem>();
        fake.item(item.get(), itemId);
        view->setMonitorItem(item);
        view->setMonitorValueSamples(std::move(samples));
        ctx.clear();
        view->draw(ctx);
    }
    // The value labels (drawn from x = 1), top to bottom, with their centres.
    std::vector<std::pair<std::string, double>> ValueLabels() const {
        std::vector<std::pair<std::string, double>> out;
        for (auto& op : ctx.opsNamed("drawText"))
            if (op.args[0] == 1) out.emplace_back(op.text, op.args[1] + op.args[3] / 2);
        return out;
    }
    std::vector<std::string> TimeLabels() const {
        std::vector<std::string> out;
        const double y = view->coordinateBound.y() + view->coordinateBound.height() + 4;
        for (auto& op : ctx.opsNamed("drawText"))
            if (op.args[1] == y) out.push_back(op.text);
        return out;
    }
    double Middle() const { return view->coordinateBound.y() + view->coordinateBound.height() / 2; }
    bool AllFinite() const {
        for (auto& op : ctx.ops())
            for (double a : op.args)
                if (!std::isfinite(a)) return false;
        return true;
    }

    FakeTrace fake;
    KSDiagServices saved;
    std::shared_ptr<UIDiagTraceReportItemView> view;
    ui::RecordingCanvas ctx;
};

TEST_F(TraceGraph, SeriesWithoutSpreadDrawTheFlatForm) {
    struct Case {
        const char* name;
        uint32_t item;
        std::shared_ptr<DEZUVMonitorValueSamples> samples;
        const char* label;
        std::vector<std::string> times;
    } cases[] = {
        {"no series", tracetest::kSpeed, nullptr, "0", {"0.000", "0.000", "0.000", "0.000", "0.000"}},
        {"no samples", tracetest::kSpeed, FakeTrace::Series(0, {}), "0", {"0.000", "0.000", "0.000", "0.000", "0.000"}},
        {"one sample", tracetest::kSpeed, FakeTrace::Series(0, {{0, 42}}), "42",
         {"0.000", "0.000", "0.000", "0.000", "0.000"}},
        {"equal values", tracetest::kVolt, FakeTrace::Series(3, {{0, 2.5}, {1000, 2.5}, {4000, 2.5}}), "2.5",
         {"0.000", "1.000", "2.000", "3.000", "4.000"}},
        // Values at one instant have no time to spread over.
        {"one instant", tracetest::kSpeed, FakeTrace::Series(0, {{0, 10}, {0, 30}, {0, 20}}), "10",
         {"0.000", "0.000", "0.000", "0.000", "0.000"}},
        // Positions have no value to draw.
        {"positions", tracetest::kPos, FakeTrace::Series(4, {{0, 1}, {1000, 2}}), "0",
         {"0.000", "0.250", "0.500", "0.750", "1.000"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.item, c.samples);
        EXPECT_TRUE(view->isFlat());
        EXPECT_TRUE(AllFinite());
        auto labels = ValueLabels();
        ASSERT_EQ(labels.size(), 1u);
        EXPECT_EQ(labels[0].first, c.label);
        EXPECT_DOUBLE_EQ(labels[0].second, Middle());
        EXPECT_EQ(TimeLabels(), c.times);
        // The area is clipped to the plot's lower half; the line runs across
        // the middle.
        auto clips = ctx.opsNamed("clipPath");
        ASSERT_EQ(clips.size(), 1u);
        auto grads = ctx.opsNamed("drawLinearGradient");
        ASSERT_EQ(grads.size(), 1u);
        EXPECT_DOUBLE_EQ(grads[0].args[1], Middle());
        auto lines = ctx.opsNamed("lineTo");
        ASSERT_FALSE(lines.empty());
        EXPECT_DOUBLE_EQ(lines.back().args[1], Middle());
        EXPECT_DOUBLE_EQ(lines.back().args[0], view->coordinateBound.x() + view->coordinateBound.width());
    }
}

// The last time label stands at the plot's right end: it is drawn whole
// inside the graph ("11.190", not "11.19" cut at the edge), as every label.
TEST_F(TraceGraph, EveryTimeLabelIsDrawnWholeInsideTheGraph) {
    const long long ends[] = {4000, 11190, 123456, 9876543};
    for (long long end : ends) {
        SCOPED_TRACE(end);
        Draw(tracetest::kSpeed, FakeTrace::Series(0, {{0, 10}, {end / 2, 30}, {end, 20}}));
        const auto times = TimeLabels();
        ASSERT_EQ(times.size(), 5u);
        char last[32];
        std::snprintf(last, sizeof last, "%.03f", end / 1000.0);
        EXPECT_EQ(times.back(), last);
        const double y = view->coordinateBound.y() + view->coordinateBound.height() + 4;
        for (auto& op : ctx.opsNamed("drawText")) {
            if (op.args[1] != y) continue;
            EXPECT_GE(op.args[0], 0) << op.text << " begins left of the graph";
            EXPECT_LE(op.args[0] + op.args[2], view->bounds().width()) << op.text << " runs past the graph's right edge";
        }
    }
}

TEST_F(TraceGraph, TenSecondsLabelInQuartersAndPointsKeepTheirFractions) {
    std::vector<std::pair<long long, double>> pts;
    for (int i = 0; i <= 20; ++i) pts.emplace_back(i * 500, 40 + (i % 7) * 10);
    Draw(tracetest::kSpeed, FakeTrace::Series(0, pts));
    EXPECT_EQ(view->yScaleCnt, 5);
    EXPECT_DOUBLE_EQ(view->maxXValue, 10.0);
    EXPECT_EQ(TimeLabels(), (std::vector<std::string>{"0.000", "2.500", "5.000", "7.500", "10.000"}));
    // The line: a move to the first point, a line to each later one.
    const ui::Rect cb = view->coordinateBound;
    auto moves = ctx.opsNamed("moveTo");
    auto lines = ctx.opsNamed("lineTo");
    ASSERT_GE(lines.size(), 20u);
    const auto& second = lines[lines.size() - 20];
    EXPECT_NEAR(second.args[0], cb.x() + 0.5 * cb.width() / 10, 1e-9);
    EXPECT_NEAR(moves.back().args[0], cb.x(), 1e-9);
    EXPECT_NEAR(lines.back().args[0], cb.x() + cb.width(), 1e-9);
    // Min (40) on the bottom line, max (100) at the top of the plot.
    EXPECT_NEAR(moves.back().args[1], cb.y() + cb.height() - 1, 1e-9);
    EXPECT_TRUE(AllFinite());
}

TEST_F(TraceGraph, ValueLabelsRunFromMaxAtTheTopToMinOnTheAxis) {
    struct Case {
        const char* name;
        std::vector<std::pair<long long, double>> pts;
        int scale;
        std::vector<std::string> labels;
    } cases[] = {
        {"six values", {{0, 10}, {1000, 60}, {2000, 20}, {3000, 50}, {4000, 30}, {5000, 40}}, 5,
         {"60", "47", "35", "22", "10"}},
        {"three values", {{0, 10}, {1000, 30}, {2000, 20}}, 2, {"30", "10"}},
        // One interval has no second label to spread to: max alone, at the top.
        {"two values", {{0, 10}, {1500, 30}}, 1, {"30"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(tracetest::kSpeed, FakeTrace::Series(0, c.pts));
        EXPECT_EQ(view->yScaleCnt, c.scale);
        EXPECT_TRUE(AllFinite());
        auto labels = ValueLabels();
        std::vector<std::string> texts;
        for (auto& l : labels) texts.push_back(l.first);
        EXPECT_EQ(texts, c.labels);
        EXPECT_NEAR(labels.front().second, view->coordinateBound.y(), 1e-4);
        if (labels.size() > 1) {
            EXPECT_NEAR(labels.back().second, view->coordinateBound.y() + view->coordinateBound.height(), 1e-4);
        }
    }
}

TEST_F(TraceGraph, TheDescriptionNamesTheUnitOrSaysThereIsNone) {
    Draw(tracetest::kSpeed, nullptr);
    auto texts = ctx.opsNamed("drawText");
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "Values in km/h");
    Draw(tracetest::kBare, nullptr);
    EXPECT_EQ(ctx.opsNamed("drawText").back().text, "Values");
    Draw(tracetest::kGear, nullptr);  // an empty unit text
    EXPECT_EQ(ctx.opsNamed("drawText").back().text, "Values");
}

// A damaged report may hold values that are not numbers, times far apart or
// out of order, and missing samples: the drawing stays finite.
TEST_F(TraceGraph, HostileSeriesDrawFiniteCoordinates) {
    auto nanSeries = FakeTrace::Series(3, {{0, 1.5}, {1000, std::nan("")}, {2000, 3.0}});
    auto farApart = FakeTrace::Series(0, {{0, 1}, {1000, 2}});
    (*farApart->samples)[0]->beginTime = INT64_MIN;
    (*farApart->samples)[1]->beginTime = INT64_MAX;
    auto backwards = FakeTrace::Series(0, {{5000, 1}, {0, 2}, {2000, 3}});
    auto holes = FakeTrace::Series(0, {{0, 1}, {1000, 2}, {2000, 3}});
    (*holes->samples)[1] = nullptr;
    struct Case {
        const char* name;
        uint32_t item;
        std::shared_ptr<DEZUVMonitorValueSamples> samples;
    } cases[] = {{"not a number", tracetest::kVolt, nanSeries},
                 {"times far apart", tracetest::kSpeed, farApart},
                 {"times backwards", tracetest::kSpeed, backwards},
                 {"a missing sample", tracetest::kSpeed, holes}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Draw(c.item, c.samples);
        EXPECT_TRUE(AllFinite());
        EXPECT_EQ(TimeLabels().size(), 5u);
    }
}

TEST_F(TraceGraph, EveryPassStartsAfresh) {
    Draw(tracetest::kSpeed, FakeTrace::Series(0, {{0, 10}, {1000, 60}, {2000, 20}}));
    EXPECT_EQ(view->yScaleCnt, 2);
    view->setMonitorValueSamples(nullptr);
    ctx.clear();
    view->draw(ctx);
    EXPECT_TRUE(view->isFlat());
    EXPECT_EQ(view->maxYValue, 0);
    EXPECT_EQ(view->maxXValue, 0);
}

}  // namespace
