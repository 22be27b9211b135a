// Cost of the interface gate: a locked facade call (interface mutex, caller
// count, gate test) against calling the controller's implementation
// directly, the baseline. The controller idles in phase 0 meanwhile.
#include <benchmark/benchmark.h>

#include "online/core/COLMgrCtrl.h"
#include "online/core/api/OLCtrlApi.h"

namespace {

void BM_DirectCall(benchmark::State& state)
{
    COLMgrCtrl* ctrl = GetOLCtrl();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ctrl->DoDataChunnelLogGetRecordCount());
    }
    ReleaseOLCtrl();
}
BENCHMARK(BM_DirectCall);

void BM_LockedFacadeCall(benchmark::State& state)
{
    OLIFCreateMutex();
    COLMgrCtrl* ctrl = GetOLCtrl();
    for (auto _ : state) {
        benchmark::DoNotOptimize(ctrl->DataChunnelLogGetRecordCount());
    }
    ReleaseOLCtrl();
    OLIFDestroyMutex();
}
BENCHMARK(BM_LockedFacadeCall);

} // namespace
