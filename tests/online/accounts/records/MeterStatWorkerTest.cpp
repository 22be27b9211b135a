// The meter-statistic workers' life cycle: Begin's refusals, a result held
// until End, End during the computation, a request without ranges, the
// time-span kind handed back, the lookup chain without a core, and the logic
// step that never waits for the computation (it runs on its own thread).
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <future>
#include <thread>
#include <vector>

#include "online/core/IOLIFContinuousStatSink.h"
#include "online/core/IOLIFProportionStatSink.h"
#include "online/dashboards/COLWorkerVIMeterContinuousStatGetSamples.h"
#include "online/dashboards/COLWorkerVIMeterProportionStatGetRatios.h"
#include "tests/WaitKit.h"

namespace {

struct CPropSink final : public IOLIFProportionStatSink {
    void OnFinished(int result, int count, const int* ratios) override
    {
        results.push_back(result);
        got.assign(ratios, ratios + (ratios != nullptr ? count : 0));
        counts.push_back(count);
    }
    std::vector<int> results;
    std::vector<int> counts;
    std::vector<int> got;
};

struct CContSink final : public IOLIFContinuousStatSink {
    void OnFinished(int result, int timeSpan, const tagOLMonitorValueSamples_t* samples) override
    {
        results.push_back(result);
        spans.push_back(timeSpan);
        periods.push_back(samples->count);
    }
    std::vector<int> results;
    std::vector<int> spans;
    std::vector<int> periods;
};

const _taguuid_t kVehicle = {1, 0, 0, {0}};
const _taguuid_t kUnit = {2, 0, 0, {0}};
const _taguuid_t kMeter = {3, 0, 0, {0}};

// Logic steps until the request is delivered or dropped: the computation runs
// on the statistic thread, so a step may find it still running. Answers the
// last step's result.
template <class TWorker>
int Settle(TWorker& w)
{
    int ret = w.Run();
    EXPECT_TRUE(kvtest::PollUntil(
        "the computation's return from the statistic thread",
        [&] { return w.GetState() != TWorker::kRequested && w.GetState() != TWorker::kComputing; },
        [&, first = true]() mutable {
            if (!first) ret = w.Run();
            first = false;
        }));
    EXPECT_NE(w.GetState(), TWorker::kComputing) << "the computation never came back";
    return ret;
}

TEST(MeterProportionWorker, BeginRefusalsHeldResultAndEnd)
{
    COLWorkerVIMeterProportionStatGetRatios w(nullptr);
    std::vector<int> seenCounts;
    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int n,
                     const tagMonitorPartitionParam_t* parts, int* ratios) {
        seenCounts.push_back(n);
        EXPECT_EQ(parts[1].uHasLower, 1u) << "the copy made at Begin";
        ratios[0] = 30;
        ratios[1] = 70;
        return 0;
    });
    CPropSink sink;
    std::vector<tagOLMonitorItemPartitionParam_t> parts(2);
    parts[1].hasLower = 1;
    EXPECT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 100, 100, 2, parts.data(), &sink), -4);
    EXPECT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 200, 100, 2, parts.data(), &sink), -4);
    EXPECT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 100, 200, -1, parts.data(), &sink), -4);
    EXPECT_EQ(w.Begin(&kVehicle, &kUnit, nullptr, 100, 200, 2, parts.data(), &sink), -4);
    EXPECT_EQ(w.End(), -1);
    EXPECT_EQ(w.Run(), 10);
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 100, 200, 2, parts.data(), &sink), 0);
    parts[1].hasLower = 0;  // the caller's array is free once Begin returned
    EXPECT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 100, 200, 2, parts.data(), &sink), -1);
    EXPECT_EQ(Settle(w), 0);
    EXPECT_EQ(sink.results, std::vector<int>{0});
    EXPECT_EQ(sink.got, (std::vector<int>{30, 70}));
    EXPECT_EQ(w.Run(), 10) << "done: nothing more until End";
    EXPECT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 100, 200, 2, parts.data(), &sink), -1);
    EXPECT_EQ(w.End(), 0);
    parts[1].hasLower = 1;
    EXPECT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 100, 200, 2, parts.data(), &sink), 0);
    EXPECT_EQ(Settle(w), 0);
    EXPECT_EQ(sink.results.size(), 2u);
}

TEST(MeterProportionWorker, EndDuringTheComputationDeliversNothing)
{
    COLWorkerVIMeterProportionStatGetRatios w(nullptr);
    CPropSink sink;
    tagOLMonitorItemPartitionParam_t part{};
    // The computation runs without the worker's lock: End gets through at once.
    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int,
                     const tagMonitorPartitionParam_t*, int*) {
        EXPECT_EQ(w.GetState(), COLWorkerVIMeterProportionStatGetRatios::kComputing);
        EXPECT_EQ(w.End(), 0);
        return 0;
    });
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 1, 2, 1, &part, &sink), 0);
    Settle(w);
    EXPECT_TRUE(sink.results.empty());
    EXPECT_EQ(w.GetState(), COLWorkerVIMeterProportionStatGetRatios::kIdle);
    w.SetCompute(nullptr);
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 1, 2, 1, &part, &sink), 0) << "the next Begin succeeds";
    // Without a core the board cannot be reached: -1 is delivered.
    Settle(w);
    EXPECT_EQ(sink.results, std::vector<int>{-1});
}

TEST(MeterProportionWorker, NoRangesDeliverMinusFourWithCountZero)
{
    COLWorkerVIMeterProportionStatGetRatios w(nullptr);
    int computed = 0;
    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int,
                     const tagMonitorPartitionParam_t*, int*) {
        ++computed;
        return 0;
    });
    CPropSink sink;
    tagOLMonitorItemPartitionParam_t part{};
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 1, 2, 0, &part, &sink), 0);
    EXPECT_EQ(w.Run(), -4) << "nothing to compute: delivered in the same step";
    EXPECT_EQ(sink.results, std::vector<int>{-4});
    EXPECT_EQ(sink.counts, std::vector<int>{0});
    EXPECT_EQ(computed, 0);
}

TEST(MeterContinuousWorker, KindIsHandedBackAndEndDuringComputationDeliversNothing)
{
    COLWorkerVIMeterContinuousStatGetSamples w(nullptr);
    CContSink sink;
    int askedSpan = -1;
    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int span,
                     tagMonitorValueSamples_t* out) {
        askedSpan = span;
        out->uKind = 0;
        out->nCount = 1;
        out->pBegins = new int64_t[1]{1000};
        out->pEnds = new int64_t[1]{2000};
        out->pValues = new int32_t[1]{42};
        return 0;
    });
    EXPECT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 5, 5, 9, &sink), -4);
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 5, 6, 9, &sink), 0);
    EXPECT_EQ(Settle(w), 0);
    EXPECT_EQ(askedSpan, 9);
    EXPECT_EQ(sink.spans, std::vector<int>{9});
    EXPECT_EQ(sink.periods, std::vector<int>{1});
    EXPECT_EQ(w.End(), 0);
    EXPECT_EQ(w.End(), -1);

    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int,
                     tagMonitorValueSamples_t* out) {
        out->nCount = 1;
        out->pBegins = new int64_t[1]{1};
        out->pEnds = new int64_t[1]{2};
        out->pValues = new int32_t[1]{3};
        EXPECT_EQ(w.End(), 0);
        return 0;
    });
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 5, 6, 2, &sink), 0);
    Settle(w);
    EXPECT_EQ(sink.results.size(), 1u) << "nothing delivered after End";
    w.SetCompute(nullptr);
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 5, 6, 2, &sink), 0);
    Settle(w);
    EXPECT_EQ(sink.results.back(), -1);
    EXPECT_EQ(sink.periods.back(), 0) << "a failed lookup delivers an empty series";
}

// A statistic over a long history takes several logic turns: the step starts
// it and returns; End and a new Begin get through while it runs; the new
// request starts only after the ended one came back, and only it is
// delivered. The computation here waits for the test's go (a step that waited
// for it would give up after the guard and fail the checks below).
TEST(MeterStatWorkers, TheLogicStepNeverWaitsForTheComputation)
{
    using namespace std::chrono_literals;
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::vector<int> seenSpans;
    COLWorkerVIMeterContinuousStatGetSamples w(nullptr);
    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int span,
                     tagMonitorValueSamples_t* out) {
        if (span == 3) {
            EXPECT_EQ(released.wait_for(30s), std::future_status::ready) << "the logic step waited for us";
        }
        seenSpans.push_back(span);
        out->nCount = 1;
        out->pBegins = new int64_t[1]{1};
        out->pEnds = new int64_t[1]{2};
        out->pValues = new int32_t[1]{span};
        return 0;
    });
    CContSink sink;
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 5, 6, 3, &sink), 0);
    EXPECT_EQ(w.Run(), 0);
    EXPECT_EQ(w.GetState(), COLWorkerVIMeterContinuousStatGetSamples::kComputing);
    EXPECT_EQ(w.Run(), 0) << "still computing";
    EXPECT_TRUE(sink.results.empty());
    EXPECT_EQ(w.End(), 0);
    ASSERT_EQ(w.Begin(&kVehicle, &kUnit, &kMeter, 5, 6, 4, &sink), 0);
    EXPECT_EQ(w.Run(), 0);
    EXPECT_EQ(w.GetState(), COLWorkerVIMeterContinuousStatGetSamples::kRequested) << "waits for the ended one";
    go.set_value();
    Settle(w);
    EXPECT_EQ(seenSpans, (std::vector<int>{3, 4}));
    EXPECT_EQ(sink.spans, std::vector<int>{4}) << "only the request still held is delivered";

    // The proportion worker alike; a worker deleted while its computation
    // runs waits for it.
    std::promise<void> go2;
    std::shared_future<void> released2 = go2.get_future().share();
    CPropSink psink;
    {
        COLWorkerVIMeterProportionStatGetRatios p(nullptr);
        p.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int, int, int,
                         const tagMonitorPartitionParam_t*, int* ratios) {
            EXPECT_EQ(released2.wait_for(30s), std::future_status::ready) << "the logic step waited for us";
            ratios[0] = 100;
            return 0;
        });
        tagOLMonitorItemPartitionParam_t part{};
        ASSERT_EQ(p.Begin(&kVehicle, &kUnit, &kMeter, 1, 2, 1, &part, &psink), 0);
        EXPECT_EQ(p.Run(), 0);
        EXPECT_EQ(p.GetState(), COLWorkerVIMeterProportionStatGetRatios::kComputing);
        EXPECT_TRUE(psink.results.empty());
        go2.set_value();
    }
    EXPECT_TRUE(psink.results.empty()) << "deleted before a step picked the result up";
}

}  // namespace
