// One warning evaluator per evaluation turn: a unit whose rules are all
// tested (none holds, so every rule builds its value list and walks its
// tree) against the baseline of a unit skipped within its check interval
// (one version query and one tick comparison). Run:
//   build-full/bin/bench_warning
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/samples/CPSAssistToolAccSpeed.h"
#include "core/samples/CPSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolAccSpeed.h"
#include "core/samples/CVSAssistToolContinueDriveTime.h"
#include "core/samples/CVSAssistToolContinueIdleTime.h"
#include "core/samples/CVSAssistToolDriveDistance.h"
#include "core/samples/CVSAssistToolDriveTime.h"
#include "core/samples/CVSAssistToolFuel.h"
#include "core/samples/CVSAssistToolHeartCarTime.h"
#include "core/samples/CVSAssistToolIdleTime.h"
#include "core/diagnosis/CVehicleWarningUnit.h"
#include "core/diagnosis/CWarningUnit.h"
#include "core/foundation/CommonTools.h"

using namespace Obd2Core;

namespace {

// Drops the messages, so that writing a log does not add to the measured times.
int32_t QuietLog(const char*) { return 0; }

// Owns what an evaluation needs: a temporary directory, the assist tools and one prepared turn.
// tools holds the addresses of the members above it, so a Bench must not be copied or moved, and
// it has to outlive the evaluators built on it. Both benchmarks declare it first, so it is
// destroyed last.
struct Bench {
    Bench()
    {
        SysSetLogHook(&QuietLog);
        char tmpl[] = "/tmp/kv_bench_warn_XXXXXX";
        root = mkdtemp(tmpl);
        root += "/";
        std::memset(&turn, 0, sizeof(turn));
        // The speed of 50 stays far below the 1000 that the last leaf of each rule asks for.
        turn.vs.stValues.ucPid0D = 50;
        for (int pid : {0x04, 0x05, 0x0C, 0x0D}) SetPidSupportBit(turn.requested, pid);
    }
    ~Bench()
    {
        std::error_code ec;
        // The overload with an error code is used so that a failed removal does not throw out of
        // the destructor.
        std::filesystem::remove_all(root, ec);
    }

    // A unit of n rules, each "all" of four leaves of which the last is false.
    CWarningUnit* Unit(int n, int checkSecond)
    {
        CWarningUnit* unit = new CWarningUnit((root + "warn_units/").c_str(), nullptr);
        unit->InitUnit();
        std::vector<tagWarningAction_t> rules(static_cast<size_t>(n));
        tagWarningCondLeaf_t leaves[4];
        // Zeroing leaves the first three leaves with a limit of 0, which a value of zero or more
        // meets. The rule is then decided by the fourth leaf, after the other three.
        std::memset(leaves, 0, sizeof(leaves));
        const int ids[4] = {1039, 1051, 1040, 1052};
        for (int i = 0; i < 4; ++i) {
            leaves[i].iItemId = ids[i];
            leaves[i].iRelation = WARN_REL_GREATER_EQUAL;
        }
        leaves[3].iValue = 1000;  // the speed never reaches it
        for (tagWarningAction_t& r : rules) {
            InitWarningAction(&r);
            r.stCond.iLeafCount = 4;
            // All rules share one local array. The pointers in the list are good only until this
            // function returns, so rules and leaves must both live through SetActions.
            r.stCond.pLeaves = leaves;
        }
        tagWarningCondList_t list{};
        list.checkSecond = checkSecond;
        list.iCount = n;
        list.pActions = rules.data();
        unit->SetActions(&list);
        return unit;
    }

    std::string root;
    CPSAssistToolDriveDistance psDistance;
    CPSAssistToolAccSpeed psAcc;
    CVSAssistToolFuel fuel{nullptr};
    CVSAssistToolContinueDriveTime continueDrive;
    CVSAssistToolContinueIdleTime continueIdle;
    CVSAssistToolAccSpeed acc;
    CVSAssistToolHeartCarTime warmUp;
    CVSAssistToolDriveTime driveTime;
    CVSAssistToolIdleTime idleTime;
    CVSAssistToolDriveDistance distance;
    CVehicleWarningUnit::Tools tools{&psDistance, &psAcc,     &fuel,     &continueDrive, &continueIdle,
                                     &acc,        &warmUp,    &driveTime, &idleTime,     &distance};
    CVehicleWarningUnit::Turn turn;
};

void BM_SkippedUnit(benchmark::State& state)
{
    Bench b;
    // The interval of 3600 seconds is far longer than the run, so no timed call falls due for a
    // real check.
    CWarningUnit* unit = b.Unit(8, 3600);
    CVehicleWarningUnit eval(unit, b.tools);
    // Gives up the reference that Unit() returned; from here on the unit is reached only through
    // eval.
    unit->Release();
    int32_t kind = 0;
    char16_t text[kWarningTextUnits];
    eval.Evaluate(b.turn, &kind, text);  // the evaluation that starts the interval
    for (auto _ : state) {
        benchmark::DoNotOptimize(eval.Evaluate(b.turn, &kind, text));
    }
}
BENCHMARK(BM_SkippedUnit);

void BM_EvaluatedUnit(benchmark::State& state)
{
    Bench b;
    // A check interval of 0 seconds lets every call test the rules, where BM_SkippedUnit would
    // skip them.
    CWarningUnit* unit = b.Unit(static_cast<int>(state.range(0)), 0);
    CVehicleWarningUnit eval(unit, b.tools);
    unit->Release();
    int32_t kind = 0;
    char16_t text[kWarningTextUnits];
    for (auto _ : state) {
        benchmark::DoNotOptimize(eval.Evaluate(b.turn, &kind, text));
    }
    // Counts rules, not calls: 1000 iterations with 8 rules are 8000 items. Comparing the runs
    // with 1, 8 and 32 rules separates the fixed cost of a call from the cost per rule.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluatedUnit)->Arg(1)->Arg(8)->Arg(32);

} // namespace

BENCHMARK_MAIN();
