// What a screen pays to show a ten-meter board at 20 Hz: each frame reads the
// current value (statistic kind 1) of every meter. Through the flat function
// a read takes the interface gate, the readiness test, the unit-of-vehicle
// lookup (list membership, position, vehicle, its board by position, a
// reference taken and dropped) and the conversion; the baseline asks the
// vehicle core's per-vehicle board directly, as the screen would with the
// board already in hand. The logic runs on a temp work folder with the
// application's pack and the demo back end; the vehicle need not be connected
// for the cost of the path.
//
//   build-full/bin/bench_vehicle_unit_stat --benchmark_min_time=2
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/online_dashboards/TenMeterBoardBench.h"
#include "core/dashboard/ICtrl.h"
#include "core/dashboard/IVehicleVIMgr.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"

namespace {

using namespace tenboard;

// One frame through the flat function.
void BM_FrameThroughFlatFunction(benchmark::State& state)
{
    tagOLMonitorValue_t value{};
    for (auto _ : state) {
        for (const _taguuid_t& meter : g_meters) {
            int rc = OLVIVehicleUnitGetUnitMeterStatValueInVehicle(&g_vehicle, &g_board, &meter, 1, &value);
            benchmark::DoNotOptimize(rc);
            if (rc != 0) {
                state.SkipWithError("flat read failed");
                return;
            }
        }
    }
}
BENCHMARK(BM_FrameThroughFlatFunction);

// The same frame from the vehicle core's per-vehicle board, held by the screen.
void BM_FrameFromTheCoreBoard(benchmark::State& state)
{
    Obd2Core::ICtrl* core = OLPeekCtrl()->GetCoreCtrl();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    Obd2Core::IKestrovane* vehicle = nullptr;
    Obd2Core::IKestrovanePrototal* proto = nullptr;
    Obd2Core::IVehicleVIUnit* unit = nullptr;
    if (core == nullptr || core->GetVehicleCtrl(&vehicles) != 0 || vehicles->GetByUuid(&g_vehicle, &vehicle) != 0 ||
        vehicle->GetVIMgr(&proto) != 0 ||
        dynamic_cast<Obd2Core::IVehicleVIMgr*>(proto)->GetUnitByIdx(0, &unit) != 0) {
        state.SkipWithError("no board on the vehicle");
        return;
    }
    tagMonitorValue_t value{};
    for (auto _ : state) {
        for (const _taguuid_t& meter : g_meters) {
            benchmark::DoNotOptimize(unit->GetMeterStatValueById(meter, 1, &value));
        }
    }
    unit->Release();
}
BENCHMARK(BM_FrameFromTheCoreBoard);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (!StartLogic("/tmp/kv_bench_vu_XXXXXX")) {
        std::fprintf(stderr, "bench_vehicle_unit_stat: the logic did not start with a ten-meter board\n");
        StopLogic();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopLogic();
    return 0;
}
