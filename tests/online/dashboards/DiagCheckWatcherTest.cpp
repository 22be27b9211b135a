// One job at a time on the selected vehicle: a check or the clearing of
// trouble codes, run by the vehicle's diagnosis manager on the simulated car
// and watched by the online logic.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <thread>

#include "DiagOnlineTestKit.h"
#include "tests/WaitKit.h"
#include "online/core/OLRecordConverters.h"
#include "online/dashboards/COLWorkerDiagUnitWatcher.h"

using namespace DiagOnline;
using Watcher = COLWorkerDiagUnitWatcher;

namespace {

class DiagCheck : public DiagOnlineFixture {};

TEST_F(DiagCheck, ModeCheckReportsBeginStepsAndFinishWithReadableReport)
{
    WithCar([](adapter_sim::CSimCar& car) { car.SetCodes(3, {0x0301}); });
    Connect();
    const _taguuid_t unit = AddUnit(Obd2Core::Manual, {1, 3, 7}, {1025});
    StartVehicle();

    ASSERT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), 0);
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kEngaged);
    // Nothing is asked of the vehicle before the logic's next turn.
    int n = 0;
    EXPECT_EQ(m_vu->GetCurModeReportItemCntByParentItemId(0, &n), -1);
    EXPECT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), -1);
    EXPECT_EQ(m_vu->BeginClearTC(&m_sink), -1);

    ASSERT_TRUE(TurnUntilSink("mode"));
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kRunning);
    ASSERT_TRUE(TurnUntilSink("finished"));
    EXPECT_GE(m_sink.Count("modestep"), 1u);
    const tagSinkEvent_t done = m_sink.Last();
    EXPECT_EQ(done.value, 0);
    ASSERT_TRUE(done.hasReport);
    EXPECT_FALSE(IsZeroId(done.report));
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kEnded);

    // The report stays readable until the job is ended.
    ASSERT_EQ(m_vu->GetCurModeReportItemCntByParentItemId(0, &n), 0);
    EXPECT_EQ(n, 3);
    tagOLDiagModeItemValue_t line{};
    ASSERT_EQ(m_vu->GetCurModeReportItemValueByParentItemId(0, 1, &line), 0);
    EXPECT_EQ(line.itemId, 3);
    ASSERT_EQ(m_vu->GetCurModeReportItemValueByParentItemId(3, 0, &line), 0);
    EXPECT_EQ(std::u16string(line.title).substr(0, 5), u"P0301");
    int ok = 1;
    EXPECT_EQ(m_vu->IsCurModeReportOK(&ok), 0);
    EXPECT_EQ(ok, 0);
    int ms = 0;
    EXPECT_EQ(m_vu->GetCurTraceReportSpendMilliSecond(&ms), -1);   // the other kind
    EXPECT_EQ(m_vu->GetCurModeReportItemCntByParentItemId(5, &n), -1);

    // Nothing reaches the caller after the final callback.
    const size_t seen = m_sink.events.size();
    for (int i = 0; i < 5; ++i) Turn();
    EXPECT_EQ(m_sink.events.size(), seen);

    _taguuid_t kept{};
    kept.Data1 = 7;
    EXPECT_EQ(m_vu->EndCheckUnit(0, &kept), 0);
    EXPECT_TRUE(IsZeroId(kept));
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kIdle);
    EXPECT_EQ(m_vu->GetCurModeReportItemCntByParentItemId(0, &n), -1);
    EXPECT_EQ(m_vu->EndCheckUnit(0, &kept), -1);
}

// A start the core refuses is reported at once; the job still needs its End.
TEST_F(DiagCheck, RefusedStartGivesTheFinalCallbackWithTheRefusal)
{
    const _taguuid_t unit = AddUnit(Obd2Core::Manual, {3});
    StartVehicle();   // never connected

    ASSERT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), 0);
    m_vu->Run();
    ASSERT_EQ(m_sink.Count("finished"), 1u);
    EXPECT_EQ(m_sink.Last().value, -1);
    EXPECT_FALSE(m_sink.Last().hasReport);
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kEnded);
    int n = 0;
    EXPECT_EQ(m_vu->GetCurModeReportItemCntByParentItemId(0, &n), -1);
    EXPECT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), -1);
    _taguuid_t kept{};
    EXPECT_EQ(m_vu->EndCheckUnit(1, &kept), -17);
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kIdle);

    // The clearing too.
    ASSERT_EQ(m_vu->BeginClearTC(&m_sink), 0);
    m_vu->Run();
    ASSERT_EQ(m_sink.Count("finished"), 2u);
    EXPECT_EQ(m_sink.Last().value, -1);
    EXPECT_EQ(m_vu->EndClearTC(), 0);
}

TEST_F(DiagCheck, ClearingEndsWithoutReport)
{
    WithCar([](adapter_sim::CSimCar& car) { car.SetCodes(3, {0x0301}); });
    Connect();
    StartVehicle();
    ASSERT_EQ(m_vu->BeginClearTC(&m_sink), 0);
    int ok = 0;
    ASSERT_TRUE(TurnUntilSink("finished"));
    EXPECT_EQ(m_sink.Last().value, 0);
    EXPECT_FALSE(m_sink.Last().hasReport);
    EXPECT_EQ(m_vu->IsCurModeReportOK(&ok), -1);
    EXPECT_EQ(m_vu->EndClearTC(), 0);
    std::vector<uint16_t> left;
    WithCar([&](adapter_sim::CSimCar& car) { left = car.Codes(0, 3); });
    EXPECT_TRUE(left.empty());
}

TEST_F(DiagCheck, TraceStoppedWithKeepGivesItsReportIdWithoutKeepNothing)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({1051, 1052});
    StartVehicle();
    for (int keep : {1, 0}) {
        SCOPED_TRACE(keep);
        m_sink.events.clear();
        ASSERT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), 0);
        ASSERT_TRUE(TurnUntilSink("tracestep", 3));
        EXPECT_EQ(m_sink.Count("trace"), 1u);
        int count = 0;
        ASSERT_EQ(m_vu->GetCurTraceReportCheckItemCnt(&count), 0);
        EXPECT_EQ(count, 2);
        tagOLMonitorItem_t item{};
        ASSERT_EQ(m_vu->GetCurTraceReportCheckItemAtIdx(0, &item), 0);
        tagOLMonitorValueSamples_t all{};
        ASSERT_EQ(m_vu->GetCurTraceReportItemAllValue(item.itemId, &all), 0);
        EXPECT_GE(all.count, 2);
        OLFreeMonitorValueSamples(&all);
        int n = 0;
        EXPECT_EQ(m_vu->GetCurModeReportItemCntByParentItemId(0, &n), -1);

        _taguuid_t kept{};
        const int ret = m_vu->EndCheckUnit(keep, &kept);
        if (keep != 0) {
            EXPECT_EQ(ret, 11);
            EXPECT_FALSE(IsZeroId(kept));
            int has = 0;
            EXPECT_EQ(m_mgr->IsHasReport(kept, &has), 0);
            EXPECT_EQ(has, 1);
        } else {
            EXPECT_EQ(ret, 0);
            EXPECT_TRUE(IsZeroId(kept));
        }
    }
}

// The watcher borrows the vehicle's manager: when the vehicle leaves, the
// job is ended and detached while the manager still exists, and nothing
// calls the manager afterwards.
TEST_F(DiagCheck, VehicleLeavingEndsTheJobBeforeItsManagerGoes)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({1051});
    StartVehicle();
    ASSERT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), 0);
    ASSERT_TRUE(TurnUntilSink("tracestep", 2));

    m_vu->OnVehicleLeaving(m_vtb.GetUuid());
    ASSERT_EQ(m_sink.Count("finished"), 1u);
    EXPECT_EQ(m_sink.Last().value, -17);
    // Detached: the core's further turns reach nobody.
    const size_t seen = m_sink.events.size();
    for (int i = 0; i < 5; ++i) Turn();
    EXPECT_EQ(m_sink.events.size(), seen);
    // The check was ended in the core: it may begin again.
    EXPECT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    EXPECT_EQ(m_mgr->EndCheckUnit(0, nullptr), 0);

    m_env.Remove(*m_vtb.GetUuid());
    m_mgr.reset();   // the vehicle and its manager are gone
    _taguuid_t kept{};
    EXPECT_EQ(m_vu->EndCheckUnit(1, &kept), -17);
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kIdle);
}

// Without the hook the watcher still never calls a manager its vehicle no
// longer holds (ASan would see the freed manager being called), and a running
// job on it ends for the caller at the next turn.
TEST_F(DiagCheck, RunningJobOnAVehicleGoneWithoutNoticeEnds)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({1051});
    StartVehicle();
    ASSERT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), 0);
    ASSERT_TRUE(TurnUntilSink("tracestep", 1));
    m_env.Remove(*m_vtb.GetUuid());
    m_mgr.reset();
    m_vu->Run();
    ASSERT_EQ(m_sink.Count("finished"), 1u);
    EXPECT_EQ(m_sink.Last().value, -17);
    _taguuid_t kept{};
    EXPECT_EQ(m_vu->EndCheckUnit(1, &kept), -17);
}

TEST_F(DiagCheck, VehicleGoneWithoutNoticeIsNeverCalled)
{
    const _taguuid_t unit = AddUnit(Obd2Core::Manual, {3});
    StartVehicle();
    ASSERT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), 0);
    m_env.Remove(*m_vtb.GetUuid());
    m_mgr.reset();
    m_vu->Run();
    ASSERT_EQ(m_sink.Count("finished"), 1u);
    EXPECT_EQ(m_sink.Last().value, -17);
    _taguuid_t kept{};
    EXPECT_EQ(m_vu->EndCheckUnit(0, &kept), -17);
}

// Closing the manager with a job running detaches the watcher before it is
// deleted: the core's later progress calls no freed listener.
TEST_F(DiagCheck, ClosingWithARunningJobDetachesFirst)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({1051});
    StartVehicle();
    ASSERT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), 0);
    ASSERT_TRUE(TurnUntilSink("tracestep", 1));
    ASSERT_EQ(m_vu->Close(), 0);
    const size_t seen = m_sink.events.size();
    for (int i = 0; i < 5; ++i) Turn();
    EXPECT_EQ(m_sink.events.size(), seen);
    // The core's check was ended, not left running.
    EXPECT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    EXPECT_EQ(m_mgr->EndCheckUnit(0, nullptr), 0);
    int n = 0;
    EXPECT_EQ(m_vu->GetCurTraceReportCheckItemCnt(&n), -1);
}

// The core calls the watcher holding its listener lock while the caller ends
// and begins jobs: with the detach done under the watcher's mutex the two
// paths wait on each other. The vehicle turns on its own thread here.
TEST_F(DiagCheck, EndingWhileTheCoreReportsProgressDoesNotDeadlock)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({1051, 1052});
    StartVehicle();
    std::atomic<bool> stop{false};
    std::atomic<int> rounds{0};
    auto vehicle = std::async(std::launch::async, [&] {
        while (!stop.load()) Turn(10);
    });
    auto caller = std::async(std::launch::async, [&] {
        for (int i = 0; i < 400; ++i, ++rounds) {
            if (m_vu->BeginCheckUnit(&unit, &m_sink) != 0) continue;
            m_vu->Run();
            // End while the vehicle thread is delivering progress.
            const size_t seen = m_sink.Count("tracestep");
            for (int j = 0; j < 100000 && m_sink.Count("tracestep") == seen; ++j) std::this_thread::yield();
            _taguuid_t kept{};
            m_vu->EndCheckUnit(i % 2, &kept);
        }
    });
    // A slow machine ends rounds slowly; a deadlock ends none. Only a round
    // that has not ended for the kit's whole bound counts as one.
    int lastRounds = -1;
    auto lastProgress = std::chrono::steady_clock::now();
    while (caller.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
        const auto now = std::chrono::steady_clock::now();
        if (rounds.load() != lastRounds) {
            lastRounds = rounds.load();
            lastProgress = now;
        } else if (now - lastProgress > std::chrono::duration<double>(kvtest::kWaitSeconds)) {
            // The two threads wait on each other for good: nothing can be joined.
            std::fprintf(stderr,
                         "deadlock: the caller and the vehicle thread wait on each other (round %d of 400 has not "
                         "ended in %lld s)\n",
                         lastRounds + 1, static_cast<long long>(kvtest::kWaitSeconds));
            std::abort();
        }
    }
    stop = true;
    vehicle.wait();
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kIdle);
}

TEST_F(DiagCheck, OperationsWaitWhileTheUnitsAreNotReady)
{
    const _taguuid_t unit = AddUnit(Obd2Core::Manual, {3});
    StartVehicle();
    m_units->Close();
    EXPECT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), -1);
    EXPECT_EQ(m_vu->BeginClearTC(&m_sink), -1);
    int n = 0;
    EXPECT_EQ(m_vu->GetUnitCntInVehicle(m_vtb.GetUuid(), &n), -1);
    EXPECT_EQ(m_vu->BeginCheckUnit(nullptr, &m_sink), -4);
    ASSERT_EQ(m_units->Open(0, nullptr), 0);
    EXPECT_EQ(m_vu->GetUnitCntInVehicle(m_vtb.GetUuid(), &n), 0);
    EXPECT_EQ(n, 1);
    _taguuid_t at{};
    ASSERT_EQ(m_vu->GetUnitIdxInfoInVehicle(m_vtb.GetUuid(), 0, &at), 0);
    EXPECT_EQ(std::memcmp(&at, &unit, sizeof(at)), 0);
    // A position outside the list names no unit (not an all-zero one).
    for (int bad : {-1, 1, 1000}) {
        EXPECT_EQ(m_vu->GetUnitIdxInfoInVehicle(m_vtb.GetUuid(), bad, &at), -4) << bad;
    }
}

TEST_F(DiagCheck, NoSelectedVehicleIsRefusedAtBegin)
{
    const _taguuid_t unit = AddUnit(Obd2Core::Manual, {3});
    StartMgr();
    EXPECT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), -17);
    int out = 0;
    EXPECT_EQ(m_vu->IsSupportModeMonitorItem(3, &out), -17);
    EXPECT_EQ(m_vu->GetWatcher()->GetState(), Watcher::kIdle);
}

} // namespace
