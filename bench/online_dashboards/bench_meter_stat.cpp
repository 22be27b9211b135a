// A meter statistic is asked for on "Obd2LogicMainThread", which steps every
// worker of every account in 100 ms turns. Each case runs one whole request
// through its worker (Begin, logic steps until the result is delivered, End)
// over a speed meter's history: a value every second for 24 hours, for 30
// days, and 30 days of 2 hours' driving a day. The counters:
//   longest_turn_ms  the longest logic step of the request, in processor time
//                    on the logic thread (the machine's other load does not
//                    count): what the statistic costs every other worker;
//   turn_ratio       the same over the 100 ms turn;
//   compute_ms       wall time from Begin to delivery (the statistic thread's
//                    work; the logic turn is not held for it);
//   steps            logic steps until delivery (the bench steps every 1 ms
//                    instead of every 100 ms).
//   build-full/bin/bench_meter_stat
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstring>
#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "core/samples/SeriesStat.h"
#include "online/core/IOLIFContinuousStatSink.h"
#include "online/core/IOLIFProportionStatSink.h"
#include "online/dashboards/COLWorkerVIMeterContinuousStatGetSamples.h"
#include "online/dashboards/COLWorkerVIMeterProportionStatGetRatios.h"

using namespace Obd2Core;

namespace {

constexpr int64_t kStartMs = 1700000000000LL;

// The meter's history: one value a second while the car is driven.
class CHistory final : public IAssistDataGet {
public:
    CHistory(int days, int secondsPerDay)
    {
        values.reserve(static_cast<size_t>(days) * static_cast<size_t>(secondsPerDay));
        for (int d = 0; d < days; ++d) {
            const int64_t day = kStartMs + static_cast<int64_t>(d) * 86400000LL + 8 * 3600000LL;
            for (int s = 0; s < secondsPerDay; ++s) {
                tagMonitorValueSample_t v;
                std::memset(&v, 0, sizeof(v));
                v.i64Begin = day + static_cast<int64_t>(s) * 1000;
                v.i64End = v.i64Begin + 900;
                v.stValue.iValue = (s * 7 + d) % 130;
                values.push_back(v);
            }
        }
    }
    int GetCount() override { return static_cast<int>(values.size()); }
    int GetIdxRangeInTime(int, int, int* first, int* count) override
    {
        *first = 0;
        *count = GetCount();
        return 0;
    }
    int GetValue(int idx, int, int, tagMonitorValueSample_t* out) override
    {
        *out = values[static_cast<size_t>(idx)];
        return 0;
    }
    int IsSupportItem(int, int) override { return 1; }
    int GetValueKind(int, int) override { return ASSIST_FOLD_AVG; }
    std::vector<tagMonitorValueSample_t> values;
};

CHistory& History(int days, int secondsPerDay)
{
    static std::map<std::pair<int, int>, std::unique_ptr<CHistory>> made;
    auto& h = made[{days, secondsPerDay}];
    if (!h) h = std::make_unique<CHistory>(days, secondsPerDay);
    return *h;
}

struct CPropSink final : public IOLIFProportionStatSink {
    void OnFinished(int result, int, const int*) override { last = result; }
    int last = 1;
};

struct CContSink final : public IOLIFContinuousStatSink {
    void OnFinished(int result, int, const tagOLMonitorValueSamples_t*) override { last = result; }
    int last = 1;
};

const _taguuid_t kId = {1, 2, 3, {4}};

double ThreadSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

struct tagSteps_t {
    double longest = 0;  // s of processor time on the stepping thread
    double wall = 0;     // s from Begin to delivery
    int steps = 0;
};

// Logic steps until the sink has its result.
template <class TWorker>
void StepUntilDone(TWorker& w, tagSteps_t* out)
{
    const auto t0 = std::chrono::steady_clock::now();
    for (;;) {
        const double c0 = ThreadSeconds();
        w.Run();
        out->longest = std::max(out->longest, ThreadSeconds() - c0);
        ++out->steps;
        if (w.GetState() == TWorker::kDone || w.GetState() == TWorker::kIdle) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    out->wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void Report(benchmark::State& state, const tagSteps_t& s, int64_t values)
{
    const double n = static_cast<double>(state.iterations());
    state.counters["longest_turn_ms"] = s.longest * 1000;
    state.counters["turn_ratio"] = s.longest / 0.1;
    state.counters["compute_ms"] = s.wall * 1000 / n;
    state.counters["steps"] = s.steps / n;
    state.counters["values"] = static_cast<double>(values);
    state.SetItemsProcessed(state.iterations() * values);
}

void BM_ProportionStep(benchmark::State& state)
{
    CHistory& h = History(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    COLWorkerVIMeterProportionStatGetRatios w(nullptr);
    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int begin, int end, int n,
                     const tagMonitorPartitionParam_t* parts, int* ratios) {
        return CalcProportionStat(&h, 0, 0, begin, end, n, parts, ratios);
    });
    std::vector<tagOLMonitorItemPartitionParam_t> parts(6);
    for (int j = 0; j < 6; ++j) {
        parts[static_cast<size_t>(j)].hasLower = j > 0;
        parts[static_cast<size_t>(j)].hasUpper = j < 5;
        parts[static_cast<size_t>(j)].lower.iValue = 40 + (j - 1) * 20;
        parts[static_cast<size_t>(j)].upper.iValue = 40 + j * 20;
        parts[static_cast<size_t>(j)].upperOpen = 1;
    }
    CPropSink sink;
    tagSteps_t steps;
    for (auto _ : state) {
        w.Begin(&kId, &kId, &kId, 0, 2000000000, 6, parts.data(), &sink);
        StepUntilDone(w, &steps);
        w.End();
    }
    if (sink.last != 0) state.SkipWithError("the statistic failed");
    Report(state, steps, h.GetCount());
}
// Days of history, values a day.
BENCHMARK(BM_ProportionStep)
    ->ArgNames({"days", "values_a_day"})
    ->Args({1, 86400})
    ->Args({30, 2 * 3600})
    ->Args({30, 86400})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_ContinuousStep(benchmark::State& state)
{
    CHistory& h = History(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int span = static_cast<int>(state.range(2));
    COLWorkerVIMeterContinuousStatGetSamples w(nullptr);
    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int begin, int end, int kind,
                     tagMonitorValueSamples_t* out) {
        return CalcContinuousStat(&h, 0, 0, static_cast<unsigned>(kind), begin, end, out);
    });
    CContSink sink;
    tagSteps_t steps;
    for (auto _ : state) {
        w.Begin(&kId, &kId, &kId, 0, 2000000000, span, &sink);
        StepUntilDone(w, &steps);
        w.End();
    }
    if (sink.last != 0) state.SkipWithError("the statistic failed");
    Report(state, steps, h.GetCount());
}
// Days of history, values a day, time-span kind: 2 (a period a day), 3 (an
// hour) and 5 (unbroken stretches).
BENCHMARK(BM_ContinuousStep)
    ->ArgNames({"days", "values_a_day", "span"})
    ->Args({1, 86400, 2})
    ->Args({1, 86400, 3})
    ->Args({1, 86400, 5})
    ->Args({30, 2 * 3600, 2})
    ->Args({30, 2 * 3600, 3})
    ->Args({30, 2 * 3600, 5})
    ->Args({30, 86400, 2})
    ->Args({30, 86400, 3})
    ->Args({30, 86400, 5})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
