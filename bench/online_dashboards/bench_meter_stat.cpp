// A meter statistic runs inside one turn of "Obd2LogicMainThread", which the
// other managers wait for. Each case is one whole worker step (take the
// request, convert the ranges, compute over the meter's history, convert the
// result, deliver) over 30 days of a speed meter's history: driven 2 hours a
// day, and the worst case of a value every second for 30 days. The counter
// "turn_ratio" is the step's processor time on its thread over the 100 ms
// turn (the machine's other load does not count).
//   ./build/bin/bench_meter_stat
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstring>
#include <vector>

#include "core/samples/SeriesStat.h"
#include "online/core/IOLIFContinuousStatSink.h"
#include "online/core/IOLIFProportionStatSink.h"
#include "online/dashboards/COLWorkerVIMeterContinuousStatGetSamples.h"
#include "online/dashboards/COLWorkerVIMeterProportionStatGetRatios.h"

using namespace Obd2Core;

namespace {

constexpr int64_t kStartMs = 1700000000000LL;
constexpr int kDays = 30;

// The meter's history: one value a second while the car is driven.
class CHistory final : public IAssistDataGet {
public:
    explicit CHistory(int secondsPerDay)
    {
        values.reserve(static_cast<size_t>(kDays) * static_cast<size_t>(secondsPerDay));
        for (int d = 0; d < kDays; ++d) {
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

CHistory& History(int secondsPerDay)
{
    static CHistory driven(2 * 3600);
    static CHistory always(86400);
    return secondsPerDay == 86400 ? always : driven;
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

void Report(benchmark::State& state, double seconds)
{
    state.counters["turn_ratio"] = benchmark::Counter(seconds / 0.1 / static_cast<double>(state.iterations()));
}

void BM_ProportionStep(benchmark::State& state)
{
    CHistory& h = History(static_cast<int>(state.range(0)));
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
    double total = 0;
    for (auto _ : state) {
        w.Begin(&kId, &kId, &kId, 0, 2000000000, 6, parts.data(), &sink);
        const double t0 = ThreadSeconds();
        w.Run();
        total += ThreadSeconds() - t0;
        w.End();
    }
    if (sink.last != 0) state.SkipWithError("the statistic failed");
    Report(state, total);
    state.SetItemsProcessed(state.iterations() * h.GetCount());
}
BENCHMARK(BM_ProportionStep)->Arg(2 * 3600)->Arg(86400)->Unit(benchmark::kMillisecond);

void BM_ContinuousStep(benchmark::State& state)
{
    CHistory& h = History(static_cast<int>(state.range(0)));
    const int span = static_cast<int>(state.range(1));
    COLWorkerVIMeterContinuousStatGetSamples w(nullptr);
    w.SetCompute([&](const _taguuid_t&, const _taguuid_t&, const _taguuid_t&, int begin, int end, int kind,
                     tagMonitorValueSamples_t* out) {
        return CalcContinuousStat(&h, 0, 0, static_cast<unsigned>(kind), begin, end, out);
    });
    CContSink sink;
    double total = 0;
    for (auto _ : state) {
        w.Begin(&kId, &kId, &kId, 0, 2000000000, span, &sink);
        const double t0 = ThreadSeconds();
        w.Run();
        total += ThreadSeconds() - t0;
        w.End();
    }
    if (sink.last != 0) state.SkipWithError("the statistic failed");
    Report(state, total);
    state.SetItemsProcessed(state.iterations() * h.GetCount());
}
// Time-span kinds 2 (a period a day), 3 (an hour) and 5 (unbroken stretches).
BENCHMARK(BM_ContinuousStep)
    ->Args({2 * 3600, 2})
    ->Args({2 * 3600, 3})
    ->Args({2 * 3600, 5})
    ->Args({86400, 2})
    ->Args({86400, 5})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
