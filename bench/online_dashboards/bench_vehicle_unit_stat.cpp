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
//   build/bin/bench_vehicle_unit_stat --benchmark_min_time=2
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

constexpr int kMeters = 10;
const uint32_t kItems[kMeters] = {1052, 1051, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046};

std::atomic<int> g_started{0};
std::string g_dir;
_taguuid_t g_vehicle{};
_taguuid_t g_board{};
std::vector<_taguuid_t> g_meters;

bool StartLogic()
{
    char tmpl[] = "/tmp/kv_bench_vu_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return false;
    g_dir = tmpl;
    tagOLIFGobalSink_t events;
    std::memset(&events, 0, sizeof(events));
    events.OnStarted = [](void*) { g_started.store(1); };
    if (OLGlobalInit((g_dir + "/work/").c_str(), KV_LOGIC_PACK, 0, nullptr, &events) != 0) return false;
    for (int i = 0; i < 3000 && g_started.load() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (g_started.load() == 0 || OLUserVehicleSelGetCurSelVehicle(&g_vehicle) != 0) return false;
    // A board of ten meters, first on the current vehicle.
    tagOLVIDashBoard_t dash{400, 600};
    if (OLVIUnitCreateUnitWithDashBoard(&dash, u"Ten", u"", 0) != 0) return false;
    tagOLVIUnitIdxInfo_t info{};
    if (OLVIUnitGetUnitIdxInfoAtIdx(0, &info) != 0) return false;
    g_board = info.id;
    tagOLVIMeterPosInfo_t pos{0.0f, 0.5f, 0.0f, 0.5f};
    for (int i = 0; i < kMeters; ++i) {
        if (OLVIUnitCreateMeterInUnit(&g_board, i, 1, 5, &pos, kItems[i]) != 0) return false;
    }
    int has = 0;
    OLVIVehicleUnitHasUnitInVehicle(&g_vehicle, &g_board, &has);
    if (has == 0 && OLVIVehicleUnitInsertUnitToVehicle(&g_vehicle, &g_board, 0) != 0) return false;
    for (int i = 0; i < kMeters; ++i) {
        tagOLVIMeterInfo_t m{};
        if (OLVIUnitGetMeterInfoInUnitByUnitIdMeterIdx(&g_board, i, &m) != 0) return false;
        g_meters.push_back(m.id);
    }
    return true;
}

void StopLogic()
{
    OLGlobalUninit();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    OLGlobalRelease();
    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
}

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
    if (!StartLogic()) {
        std::fprintf(stderr, "bench_vehicle_unit_stat: the logic did not start with a ten-meter board\n");
        StopLogic();
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    StopLogic();
    return 0;
}
