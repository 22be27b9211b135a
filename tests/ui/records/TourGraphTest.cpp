// The tour item graph drawn into a recording canvas: nothing without data,
// the elapsed-time labels in seconds or minutes, value labels of numbers and
// enumerations, and the single-value form where a step count would divide
// by zero.
#include <array>
#include <cmath>

#include "TourFixture.h"
#include "platform/ui/RecordingCanvas.h"
#include "ui/records/KSDRTourDetailItemContinusSamplesView.h"

namespace {

using Ops = std::vector<ui::RecordingCanvas::Op>;
const ui::Rect kFrame(0, 0, 296, 190);

struct TourGraph : TourScreens {
    KSDRTourDetailItemContinusSamplesView graph{kFrame};

    void SetUp() override {
        TourScreens::SetUp();
        fake.items = {Item(2, "Speed", 0, "km/h"), Item(3, "Gear", 1), Item(4, "Load", 3)};
        fake.enums[3] = EnumList({{1, "P"}, {2, "R"}, {3, "N"}, {4, "D"}});
    }
    // The samples' times (ms) count from the tour's begin at 0.
    void show(uint32_t item, std::shared_ptr<DEZUVMonitorValueSamples> s, double seconds = 600) {
        graph.setSamples(std::move(s));
        graph.setCalcTimeSpan(4);
        graph.setBeginDate(0.0);
        graph.setEndDate(seconds);
        graph.setItemId(item);
    }
    Ops draw() {
        ui::RecordingCanvas c;
        graph.draw(c);
        return c.ops();
    }
    // The texts drawn in 12 points below the plot area / left of it.
    std::vector<std::string> timeLabels(const Ops& ops) {
        std::vector<std::string> out;
        const double bottom = graph.coordinateBound.y() + graph.coordinateBound.height();
        for (const auto& op : ops)
            if (op.name == "drawText" && op.args[4] == 12 && op.args[1] >= bottom) out.push_back(op.text);
        return out;
    }
    std::vector<std::string> valueLabels(const Ops& ops) {
        std::vector<std::string> out;
        for (const auto& op : ops)
            if (op.name == "drawText" && op.args[4] == 12 && op.args[0] == 1) out.push_back(op.text);
        return out;
    }
    static bool allFinite(const Ops& ops) {
        for (const auto& op : ops)
            for (double a : op.args)
                if (!std::isfinite(a)) return false;
        return true;
    }
    using Strings = std::vector<std::string>;
};

TEST_F(TourGraph, DrawsNothingWithoutSamplesOrBegin) {
    show(2, nullptr);
    EXPECT_TRUE(draw().empty());
    show(2, Series(0, {}));
    EXPECT_TRUE(draw().empty());
    show(2, Series(0, {{0, 1}}));
    graph.setBeginDate(std::nullopt);
    EXPECT_TRUE(draw().empty());
}

TEST_F(TourGraph, ElapsedTimeLabelsInSecondsOrMinutes) {
    struct Case {
        std::vector<std::pair<int64_t, double>> samples;
        int xScaleCnt;
        Strings labels;
        const char* desc;
        double seconds = 600;  // the tour's length
    } cases[] = {
        // One sample of a 10-minute tour: the tour's duration, two intervals.
        {{{5000, 40}}, 2, {"0", "5", "10"}, "KSDRTourStatGraphFormat"},
        {{{0, 10}, {100000, 20}, {150000, 15}}, 3, {"0", "50", "100", "150"}, "KSDRTourStatGraphSecFormat", 150},
        {{{0, 10}, {600000, 30}, {1800000, 20}}, 5, {"0", "6", "12", "18", "24", "30"}, "KSDRTourStatGraphFormat", 1800},
        // Less than a second of samples: one label at the left.
        {{{0, 10}, {500, 20}}, 0, {"0"}, "KSDRTourStatGraphSecFormat", 0.5},
    };
    for (const Case& c : cases) {
        show(2, Series(0, c.samples), c.seconds);
        const Ops ops = draw();
        EXPECT_EQ(graph.xScaleCnt, c.xScaleCnt);
        EXPECT_EQ(timeLabels(ops), c.labels);
        EXPECT_TRUE(allFinite(ops));
        bool desc = false;
        for (const auto& op : ops) desc = desc || (op.name == "drawText" && op.text == c.desc);
        EXPECT_TRUE(desc) << c.desc;
    }
}

// The page asks for one sample a minute: each holds the first and the last
// reading of its minute. The axis covers the whole tour, from its begin to
// its end, and each minute's value stands over the time its readings cover,
// whenever in the tour the readings began.
TEST_F(TourGraph, TheAxisCoversTheWholeTourAndEachMinuteItsReadings) {
    struct Case {
        double begin;                       // the tour's begin, s
        double seconds;                     // its length
        std::vector<std::array<int64_t, 2>> minutes;  // first and last reading, ms
        Strings labels;
    } cases[] = {
        // 20:18:36 to 20:19:46 at a steady 70 km/h: two minutes of readings.
        {73116, 70, {{73116000, 73139000}, {73140000, 73186000}}, {"0", "35", "70"}},
        // The readings begin 66 s after the tour (20:20:00 to 20:23:00).
        {73200, 180, {{73266000, 73319000}, {73320000, 73379000}}, {"0", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        auto series = std::make_shared<DEZUVMonitorValueSamples>();
        series->mvk = 0;
        series->samples = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorValueSample>>>();
        int value = 60;
        for (const auto& m : c.minutes) {
            auto p = std::make_shared<DEZUVMonitorValueSample>();
            p->beginTime = m[0];
            p->endTime = m[1];
            p->nValue = value += 10;
            series->samples->push_back(p);
        }
        graph.setSamples(series);
        graph.setCalcTimeSpan(4);
        graph.setBeginDate(c.begin);
        graph.setEndDate(c.begin + c.seconds);
        graph.setItemId(2);
        const Ops ops = draw();
        EXPECT_DOUBLE_EQ(graph.maxXValue - graph.minXValue, c.seconds) << c.begin;
        EXPECT_EQ(timeLabels(ops), c.labels) << c.begin;
        // The curve: the last line stroked, drawn last.
        std::vector<ui::Point> path, curve;
        for (const auto& op : ops) {
            if (op.name == "moveTo") path = {{op.args[0], op.args[1]}};
            if (op.name == "lineTo") path.push_back({op.args[0], op.args[1]});
            if (op.name == "strokePath") curve = path;
        }
        const ui::Rect& cb = graph.coordinateBound;
        const auto xAt = [&](int64_t ms) { return cb.x() + cb.width() * (ms / 1000.0 - c.begin) / c.seconds; };
        ASSERT_EQ(curve.size(), 2 * c.minutes.size()) << c.begin;
        for (size_t i = 0; i < c.minutes.size(); ++i) {
            EXPECT_NEAR(curve[2 * i].x, xAt(c.minutes[i][0]), 1e-6) << c.begin << " minute " << i;
            EXPECT_NEAR(curve[2 * i + 1].x, xAt(c.minutes[i][1]), 1e-6) << c.begin << " minute " << i;
            EXPECT_DOUBLE_EQ(curve[2 * i].y, curve[2 * i + 1].y);
        }
    }
}

TEST_F(TourGraph, ValueLabelsRunFromTheLargestDownToTheSmallest) {
    show(2, Series(0, {{0, 10}, {60000, 40}, {120000, 25}}));
    EXPECT_EQ(valueLabels(draw()), (Strings{"40", "25", "10"}));
    EXPECT_EQ(graph.yScaleCnt, 2);
    show(4, Series(3, {{0, 1.5}, {60000, 2.5}}));
    EXPECT_EQ(valueLabels(draw()), (Strings{"2.50", "1.50"}));
}

TEST_F(TourGraph, OneValueDrawsAFlatLineAcrossTheMiddle) {
    show(2, Series(0, {{0, 50}, {60000, 50}}));
    const Ops ops = draw();
    EXPECT_EQ(graph.yScaleCnt, 0);
    EXPECT_EQ(valueLabels(ops), Strings{"50"});
    const double middle = graph.coordinateBound.y() + graph.coordinateBound.height() / 2;
    const double right = graph.coordinateBound.x() + graph.coordinateBound.width();
    bool flat = false;
    for (size_t i = 0; i + 1 < ops.size(); ++i)
        flat = flat || (ops[i].name == "moveTo" && ops[i].args[1] == middle && ops[i + 1].name == "lineTo" &&
                        ops[i + 1].args[0] == right && ops[i + 1].args[1] == middle);
    EXPECT_TRUE(flat);
}

TEST_F(TourGraph, AnEnumerationShrinksToTheValuesItTook) {
    show(3, Series(1, {{0, 2}, {60000, 4}, {120000, 2}}));
    const Ops ops = draw();
    ASSERT_EQ(graph.enumValues.size(), 2u);
    EXPECT_EQ(graph.yScaleCnt, 1);
    EXPECT_EQ(valueLabels(ops), (Strings{"D", "R"}));
    // Uneven values: the label between them falls on no entry.
    show(3, Series(1, {{0, 1}, {60000, 3}, {120000, 4}}));
    fake.enums[3] = EnumList({{1, "P"}, {2, "R"}, {3, "N"}, {4, "D"}});
    graph.setItemId(3);
    EXPECT_EQ(valueLabels(draw()), (Strings{"D", "", "P"}));
}

TEST_F(TourGraph, AnEnumerationWithoutAKnownValueDrawsTheSingleValueForm) {
    show(3, Series(1, {{0, 7}, {60000, 9}}));
    const Ops ops = draw();
    EXPECT_TRUE(graph.enumValues.empty());
    EXPECT_EQ(graph.yScaleCnt, 0);
    EXPECT_TRUE(allFinite(ops));
    EXPECT_EQ(valueLabels(ops), Strings{""});
}

TEST_F(TourGraph, ATourWithoutDurationOrEndingBeforeItBeganStaysFinite) {
    show(2, Series(0, {{0, 5}}), 0);
    EXPECT_TRUE(allFinite(draw()));
    EXPECT_EQ(timeLabels(draw()), (Strings{"0", "0", "0"}));
    show(2, Series(0, {{0, 5}, {0, 6}}), -600);
    EXPECT_TRUE(allFinite(draw()));
}

}  // namespace
