// What a meter board costs per refresh when the screen goes through the VI
// manager: for each of ten meters the current value, the minimum, the maximum
// and the average (statistic kinds 1, 2, 4, 16), each turned into its display
// text with the meter's settings. The baseline makes the same eight flat
// calls per meter into plain records; the facade adds the id conversions,
// the value objects and the UTF-16 to UTF-8 texts. The logic runs on a temp
// work folder with the application's pack and the demo back end; the vehicle
// need not be connected for the cost of the path.
//
//   build-full/bin/bench_facade_vi_board --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/online_dashboards/TenMeterBoardBench.h"
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DOZERUZMgr.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

namespace {

using namespace tenboard;
const int kKinds[4] = {1, 2, 4, 16};

// The refresh made with the flat functions into plain records.
void BM_BoardRefreshFlat(benchmark::State& state)
{
    for (auto _ : state) {
        for (const _taguuid_t& meter : g_meters) {
            for (int kind : kKinds) {
                tagOLMonitorValue_t value{};
                tagOLMonitorItemValue_t text{};
                if (OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&g_vehicle, &g_board, &meter, kind, &value) != 0 ||
                    OLVIUnitMeterMonitorValueToMonitorItemValue(&g_board, &meter, &value, &text) != 0) {
                    state.SkipWithError("flat read failed");
                    return;
                }
                benchmark::DoNotOptimize(text);
            }
        }
    }
}
BENCHMARK(BM_BoardRefreshFlat);

// The same refresh through the VI manager into the screen's value objects.
void BM_BoardRefreshFacade(benchmark::State& state)
{
    auto mgr = std::make_shared<DOZERUZMgr>();
    const _DEZUVUuid_t vehicle = DEZUVUuidFromRecord(g_vehicle);
    const _DEZUVUuid_t board = DEZUVUuidFromRecord(g_board);
    std::vector<_DEZUVUuid_t> meters;
    for (const _taguuid_t& m : g_meters) meters.push_back(DEZUVUuidFromRecord(m));
    DEZUVMonitorValue value;
    DEZUVMonitorItemValue text;
    for (auto _ : state) {
        for (const _DEZUVUuid_t& meter : meters) {
            for (int kind : kKinds) {
                if (!mgr->getUnitMeterStatValue(board, meter, kind, &value, vehicle) ||
                    !mgr->meterMonitorValueToMonitorItemValue(&value, &text, board, meter)) {
                    state.SkipWithError("facade read failed");
                    return;
                }
                benchmark::DoNotOptimize(text.stringValue);
            }
        }
    }
}
BENCHMARK(BM_BoardRefreshFacade);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!StartLogic("/tmp/kv_bench_fvi_XXXXXX")) {
        std::fprintf(stderr, "bench_facade_vi_board: the logic did not start with a ten-meter board\n");
        StopLogic();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopLogic();
    return 0;
}
