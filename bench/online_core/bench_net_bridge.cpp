// Cost of one request's way through the network bridge on top of the request
// manager: the call token opened and closed, the table entry, the completion
// storing its value, then finish, drain, completion and release. Compare with
// BM_RequestRoundTrip (the manager alone) at the same number in flight.
#include <benchmark/benchmark.h>

#include <vector>

#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNMgrSinkUser.h"
#include "online/core/net/OLNewActionID.h"
#include "online/core/net/TOLCBNAction.h"

namespace {

class CBenchBridgeAction final : public TOLCBNAction<IOLCBNActionOpaqueP2, 0x1000a> {
public:
    int Request() override { return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::UpdateVehiclePortrait); }
    int SetParam(const void*, const void*) override { return 0; }
    const void* GetParam1() override { return this; }
    const void* GetParam2() override { return this; }
    int SetResult(int code, const void* value) override
    {
        m_nRet = code;
        m_value = value;
        return 0;
    }
    const void* GetResultValue() override { return m_value; }

private:
    const void* m_value = nullptr;
};

// The table holds its calls; the benchmark answers them in reverse order.
struct tagHeld_t {
    void* context;
    OLCBNNetUpdateVehiclePortraitDone_t done;
};
std::vector<tagHeld_t> g_held;

int HoldCall(void* context, const void*, const void*, OLCBNNetUpdateVehiclePortraitDone_t done)
{
    g_held.push_back(tagHeld_t{context, done});
    return 0;
}

void Count(void* param, IOLCBNAction*) { ++*static_cast<int64_t*>(param); }

void BM_BridgeRoundTrip(benchmark::State& state)
{
    const int inFlight = static_cast<int>(state.range(0));
    tagOLCBNSinkMgr_t table{};
    table.user.UpdateVehiclePortrait = &HoldCall;
    COLNetSinkWrapper bridge(&table);
    COLNetActionMgr mgr(&bridge);
    OLSetNetActionMgr(&mgr);
    mgr.Start();
    int64_t completions = 0;
    g_held.reserve(static_cast<size_t>(inFlight));
    for (auto _ : state) {
        for (int i = 0; i < inFlight; ++i) {
            auto* action = new CBenchBridgeAction;
            action->SetCallback(&completions, &Count);
            mgr.AddAction(action);
        }
        for (auto it = g_held.rbegin(); it != g_held.rend(); ++it) {
            it->done(it->context, 0, &table);
        }
        g_held.clear();
        mgr.DispatchFinished();
    }
    mgr.Stop();
    OLSetNetActionMgr(nullptr);
    state.SetItemsProcessed(completions);
}
BENCHMARK(BM_BridgeRoundTrip)->Arg(1)->Arg(8)->Arg(64)->Arg(512);

}  // namespace
