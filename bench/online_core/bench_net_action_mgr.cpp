// Cost of one request's way through the request manager (add, finish, drain,
// completion, release) with N requests in flight at once. The pending list is
// searched linearly, so the per-request cost grows with N; N = 1 is the
// baseline to compare the others with.
#include <benchmark/benchmark.h>

#include <vector>

#include "online/core/net/COLNetActionMgr.h"

namespace {

class CBenchAction final : public IOLCBNAction {
public:
    explicit CBenchAction(COLNetActionMgr* mgr) : m_mgr(mgr), m_id(mgr->NewActionID()) {}
    int Finish() override
    {
        m_mgr->FinishAction(this);
        return 0;
    }
    int Release() override
    {
        delete this;
        return 0;
    }
    int GetType() override { return 0x20001; }
    int Request() override { return 0; }
    int GetRet() override { return 0; }
    unsigned GetID() override { return m_id; }
    int SetCallback(void* param, OLCBNActionCallback callback) override
    {
        m_param = param;
        m_callback = callback;
        return 0;
    }
    OLCBNActionCallback GetCallback() override { return m_callback; }
    void* GetCallbackParam() override { return m_param; }

private:
    ~CBenchAction() = default;
    COLNetActionMgr* m_mgr;
    unsigned m_id;
    void* m_param = nullptr;
    OLCBNActionCallback m_callback = nullptr;
};

void Count(void* param, IOLCBNAction*) { ++*static_cast<int64_t*>(param); }

void BM_RequestRoundTrip(benchmark::State& state)
{
    const int inFlight = static_cast<int>(state.range(0));
    COLNetActionMgr mgr;
    mgr.Start();
    int64_t completions = 0;
    std::vector<CBenchAction*> batch(static_cast<size_t>(inFlight));
    for (auto _ : state) {
        for (auto& action : batch) {
            action = new CBenchAction(&mgr);
            action->SetCallback(&completions, &Count);
            mgr.AddAction(action);
        }
        // Finished in reverse order: each finish searches the whole pending list.
        for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
            (*it)->Finish();
        }
        mgr.DispatchFinished();
    }
    mgr.Stop();
    state.SetItemsProcessed(completions);
}
BENCHMARK(BM_RequestRoundTrip)->Arg(1)->Arg(8)->Arg(64)->Arg(512);

} // namespace

BENCHMARK_MAIN();
