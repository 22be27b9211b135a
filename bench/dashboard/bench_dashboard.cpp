// CPU per polled value from the transport to the meter, against the bare
// driver read of the same PIDs, over the in-process simulator without
// latency; and the process's resident memory with one started vehicle.
//
//   build-<tag>/bin/bench_dashboard
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/CVehicleVIMgr.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/foundation/CommonTools.h"
#include "core/link/CKestrovane.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleSubMgrSeam.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "core/dashboard/CCoreSubMgrFactory.h"
#include "core/samples/CVehicleSampleMgr.h"
#include "tools/demo/CNoPosition.h"
#include "tools/demo/CNoSensors.h"

using namespace Obd2Core;
namespace fs = std::filesystem;

namespace {

class CCount : public IVehicleVIUnitListen {
public:
    void OnUnitUpdated() override { ++n; }
    std::atomic<int> n{0};
};

long ResidentKb()
{
    std::ifstream in("/proc/self/statm");
    long pages = 0, rss = 0;
    in >> pages >> rss;
    return rss * (sysconf(_SC_PAGESIZE) / 1024);
}

// A core in a temporary folder with one vehicle and one watched board of
// speed, engine speed, load, coolant, intake air, throttle and distance.
struct CBenchCore {
    CBenchCore()
    {
        char tmpl[] = "/tmp/kv_bench_dash_XXXXXX";
        if (mkdtemp(tmpl) == nullptr) std::abort();
        root = std::string(tmpl) + "/";
        fs::create_directories(root + "core");
        std::ofstream(root + "core.ini", std::ios::binary) << "[LanguageFile]\r\nString_CN=strings.ini\r\n";
        CVehicleSubMgrSeam::SetFactory(CCoreSubMgrFactory::Get());
        core = CreateObd2CoreCtrl((root + "core.ini").c_str(), 0, (root + "core/").c_str());
        IVehicleCtrl* vehicles = nullptr;
        core->GetVehicleCtrl(&vehicles);
        vehicles->Add(0, &vehicle);
        kest = dynamic_cast<CKestrovane*>(vehicle);
        _taguuid_t vid{};
        vehicle->GetUuid(&vid);
        IVIUnitCtrl* ctrl = nullptr;
        core->GetVIUnitCtrl(&ctrl);
        IUnitBase* base = nullptr;
        ctrl->CreateUnit(1, &base);
        IVIUnit* board = dynamic_cast<IVIUnit*>(base);
        for (int item : {1052, 1051, 1039, 1040, 1053, 1054, 4110}) {
            IVIMeter* m = nullptr;
            if (ctrl->CreateMeter(item, &m, 0.0f) == 0) {
                board->InsertMeter(99, m);
                m->Release();
            }
        }
        ctrl->AddUnit(0, base);
        base->GetUuid(&boardId);
        base->Release();
        ctrl->AddVehicleUnit(vid, boardId, 0);
        IKestrovanePrototal* p = nullptr;
        vehicle->GetVIMgr(&p);
        vi = dynamic_cast<CVehicleVIMgr*>(p);
        vehicle->GetSampleMgr(&p);
        sample = dynamic_cast<CVehicleSampleMgr*>(p);
        vi->SetWatchUnit(boardId, &count);

        adapter_sim::tagSimSettings_t st;
        adapter_sim::SimSettingsDefault(&st);
        st.latencyMs = 0;
        st.jitterMs = 0;
        stream = std::make_unique<adapter_sim::CSimAdapterStream>(st);
        chunnel = std::make_unique<adapter_sim::CSimChunnel>(stream.get());
    }
    ~CBenchCore()
    {
        if (kest != nullptr) kest->GetToolBox()->m_pVDAMgr = nullptr;
        vda.reset();
        vi->ClearWatchUnit();
        ReleaseObd2CoreCtrl(core);
        CVehicleSubMgrSeam::SetFactory(nullptr);
        chunnel.reset();
        stream.reset();
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // The connection stepped by hand on the benchmark's thread.
    bool Connect()
    {
        vda = std::make_unique<CVDAMgr>(nullptr, chunnel.get(), nullptr);
        // The adapter's initialisation is paced in real time here.
        int connected = 0;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (connected == 0 && std::chrono::steady_clock::now() < until) {
            vda->Pump(&connected);
            if (connected == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (connected == 0) return false;
        kest->GetToolBox()->m_pVDAMgr = vda.get();
        // The sample manager's first connected turn starts the tour.
        sample->Process();
        return true;
    }

    std::string root;
    CControl* core = nullptr;
    IKestrovane* vehicle = nullptr;
    CKestrovane* kest = nullptr;
    CVehicleVIMgr* vi = nullptr;
    CVehicleSampleMgr* sample = nullptr;
    _taguuid_t boardId{};
    CCount count;
    std::unique_ptr<adapter_sim::CSimAdapterStream> stream;
    std::unique_ptr<adapter_sim::CSimChunnel> chunnel;
    std::unique_ptr<CVDAMgr> vda;
};

// Resident memory of the process with one started vehicle whose worker feeds
// the watched board, against the process before the core was opened.
void BM_ResidentMemoryOneStartedVehicle(benchmark::State& state)
{
    for (auto _ : state) {
        const long before = ResidentKb();
        CBenchCore b;
        kv_demo::CNoPosition ps;
        kv_demo::CNoSensors os;
        b.vehicle->Start(&ps, &os, b.chunnel.get());
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (b.count.n.load() < 50 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const long running = ResidentKb();
        b.vehicle->Stop();
        state.counters["rss_kb"] = static_cast<double>(running);
        state.counters["core_kb"] = static_cast<double>(running - before);
        state.counters["board_updates"] = b.count.n.load();
    }
}
BENCHMARK(BM_ResidentMemoryOneStartedVehicle)->Iterations(1)->Unit(benchmark::kMillisecond);

// The timed loops run on the settable clock with instant sleep: the
// adapter's and driver's pacing sleeps then advance the clock instead of
// waiting, so the figures are the code's own work and not fixed pauses.
// The clock continues from the real tick, so the connection's timers
// (request failures, re-initialisation) see no jump.
struct CInstantClock {
    CInstantClock()
    {
        SysTestClockInstall(SysGetTickCount(), SysGetTime());
        SysTestClockSetInstantSleep(1);
    }
    ~CInstantClock() { SysTestClockRemove(); }
};

// Baseline: the driver reads the fast list's PIDs into the sensor's table.
void BM_DriverReadOnly(benchmark::State& state)
{
    CBenchCore b;
    if (!b.Connect()) {
        state.SkipWithError("no connection");
        return;
    }
    CInstantClock clock;
    _tagVSDAContentRequest_t fast, slow;
    b.vi->GetPollRequest(&fast, &slow);
    const int values = CountPidSupportBits(fast.ucPids, 264);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.vda->Execute(VSDA_REQ_PIDS, fast.ucPids));
    }
    state.SetItemsProcessed(state.iterations() * values);
    state.counters["pids"] = values;
}
BENCHMARK(BM_DriverReadOnly)->Unit(benchmark::kMicrosecond);

// The whole road: poll request, driver read, every board's update step with
// the meters' current values and folds, the running counters.
void BM_TransportToMeter(benchmark::State& state)
{
    CBenchCore b;
    if (!b.Connect()) {
        state.SkipWithError("no connection");
        return;
    }
    CInstantClock clock;
    _tagVSDAContentRequest_t fast, slow;
    int values = 0;
    for (auto _ : state) {
        b.vi->GetPollRequest(&fast, &slow);
        b.vda->Execute(VSDA_REQ_PIDS, fast.ucPids);
        b.vi->Process();
        values += CountPidSupportBits(fast.ucPids, 264);
    }
    state.SetItemsProcessed(values);
    state.counters["watched_updates"] = b.count.n.load();
}
BENCHMARK(BM_TransportToMeter)->Unit(benchmark::kMicrosecond);

// The dashboard's own part: the update step after a read, without the read.
void BM_UpdateStepOnly(benchmark::State& state)
{
    CBenchCore b;
    if (!b.Connect()) {
        state.SkipWithError("no connection");
        return;
    }
    CInstantClock clock;
    _tagVSDAContentRequest_t fast, slow;
    b.vi->GetPollRequest(&fast, &slow);
    b.vda->Execute(VSDA_REQ_PIDS, fast.ucPids);
    const int values = CountPidSupportBits(fast.ucPids, 264);
    for (auto _ : state) {
        benchmark::DoNotOptimize(b.vi->Process());
    }
    state.SetItemsProcessed(state.iterations() * values);
}
BENCHMARK(BM_UpdateStepOnly)->Unit(benchmark::kMicrosecond);


} // namespace

BENCHMARK_MAIN();
