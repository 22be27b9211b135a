// The cost of the series statistics over a long tour series (a value per
// second for 10 hours), against reading every value once through the same
// interface (the least any statistic must do). Report the ratios.
//   build-full/bin/bench_series_stat
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/samples/SeriesStat.h"

using namespace Obd2Core;

namespace {

// Unnamed arguments are ignored: GetIdxRangeInTime returns the whole series whatever times are
// asked for, so a statistic is offered every value.
class CBenchSeries : public IAssistDataGet {
public:
    explicit CBenchSeries(int n)
    {
        for (int i = 0; i < n; ++i) {
            tagMonitorValueSample_t s;
            std::memset(&s, 0, sizeof(s));
            // Begin and end are the same instant, so a value has no length of its own; neighbours
            // lie 1000 ms apart.
            s.i64Begin = s.i64End = 1700000000000LL + static_cast<int64_t>(i) * 1000;
            // Steps by 7 and wraps at 130: index 18 gives 126, index 19 gives 3. As 7 and 130
            // share no factor, 0 to 129 each come once in every 130 values.
            s.stValue.iValue = (i * 7) % 130;
            values.push_back(s);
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

constexpr int kValues = 36000;

CBenchSeries& Series()
{
    // Built on the first call and shared; the benchmarks call this before their timed loops, so
    // filling the series is not measured.
    static CBenchSeries s(kValues);
    return s;
}

void BM_WalkBaseline(benchmark::State& state)
{
    CBenchSeries& s = Series();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int i = 0; i < s.GetCount(); ++i) {
            tagMonitorValueSample_t v;
            s.GetValue(i, 0, 0, &v);
            sum += v.stValue.iValue;
        }
        // Without this the sum is unused and the compiler could drop the walk.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_WalkBaseline);

void BM_Proportion(benchmark::State& state)
{
    CBenchSeries& s = Series();
    tagMonitorPartitionParam_t parts[4];
    std::memset(parts, 0, sizeof(parts));
    for (int j = 0; j < 4; ++j) {
        parts[j].uHasLower = parts[j].uHasUpper = 1;
        // The ranges run 0-30, 30-60, 60-90 and 90-120, so the values 121 to 129 fall in none of
        // them.
        parts[j].stLower.iValue = j * 30;
        parts[j].stUpper.iValue = (j + 1) * 30;
        parts[j].uUpperOpen = 1;
    }
    int ratios[4];
    for (auto _ : state) {
        CalcProportionStat(&s, 0, 0, 0, kSeriesWholeEnd, 4, parts, ratios);
        benchmark::DoNotOptimize(ratios);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Proportion);

void BM_ContinuousByDay(benchmark::State& state)
{
    CBenchSeries& s = Series();
    for (auto _ : state) {
        tagMonitorValueSamples_t out;
        CalcContinuousStat(&s, 0, 0, 2, 0, kSeriesWholeEnd, &out);
        benchmark::DoNotOptimize(out.nCount);
        // Freed inside the timed loop, so the release counts in the figure.
        FreeMonitorValueSamples(&out);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_ContinuousByDay);

} // namespace

BENCHMARK_MAIN();
