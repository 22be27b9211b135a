// The diagnosis manager where threads meet: the vehicle's worker steps the
// checks while the online logic starts checks, asks for reports, renames
// them and changes the vehicle's unit list; a listener that takes a lock of
// its own while the online side holds it; attach and detach while the unit
// list changes; Init dropping an entry the controller cannot give while
// another thread changes the list.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "DiagnoseMgrTestKit.h"
#include "tests/WaitKit.h"

using namespace Obd2Core;
using namespace MgrTest;

namespace {

// A listener that, like the online logic, guards its state with its own
// mutex, which the online side also holds while it calls the manager.
class CLockingListen : public CRecordListen {
public:
    void OnCheckUnitFinished(int idx, IVehicleDiagnoseReport* r, int result) override
    {
        std::lock_guard<std::mutex> lock(online);
        CRecordListen::OnCheckUnitFinished(idx, r, result);
    }
    void OnCheckModeUnitStep(int idx, IVehicleDiagnoseReport* r, const char16_t* t, int p) override
    {
        std::lock_guard<std::mutex> lock(online);
        CRecordListen::OnCheckModeUnitStep(idx, r, t, p);
    }
    std::mutex online;
};

class DiagMgrThreads : public MgrFixture {
};

TEST_F(DiagMgrThreads, WorkerAndOnlineLogicMeet)
{
    Connect();
    const _taguuid_t manual = AddUnit(Manual, {1, 3, 7}, {1025, 1036});
    const _taguuid_t loop = AddUnit(ConnectLoop, {3, 6}, {}, 1000);
    StartMgr();
    CLockingListen listen;
    m_mgr->SetListener(&listen);
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load()) Turn(50);
    });
    int begun = 0;
    for (int round = 0; round < 40; ++round) {
        {
            std::lock_guard<std::mutex> lock(listen.online);
            IVehicleDiagnoseReport* r = nullptr;
            if (m_mgr->BeginCheckUnit(manual, &r) == 0) {
                ++begun;
                r->Release();
            }
            int count = 0;
            m_mgr->GetUnitReportCount(loop, &count);
            m_mgr->GetUploadReportCount(&count);
            tagDiagnoseReportInfo_t info;
            if (m_mgr->GetUnitReportInfoByIdx(manual, 0, &info) == 0) {
                IVehicleDiagnoseReport* report = nullptr;
                if (m_mgr->GetReportById(info.stReportUuid, &report) == 0) {
                    report->SetTitle(round % 2 == 0 ? u"even" : u"odd");
                    report->Release();
                }
            }
        }
        // A unit joins and leaves the vehicle's list meanwhile.
        const _taguuid_t extra = AddUnit(ConnectStarted, {3});
        m_ctrl.RemoveVehicleUnit(*m_vtb.GetUuid(), extra);
        m_ctrl.RemoveUnit(extra);
        std::this_thread::yield();
    }
    // The worker may not have turned at all meanwhile (one core, a loaded
    // machine): it keeps turning until every manual check begun has ended
    // and the loop unit has kept a report.
    auto manualEnded = [&] {
        std::lock_guard<std::mutex> lock(listen.mu);
        int ended = 0;
        for (const Event& e : listen.events) ended += e.kind == "finished" && e.unitIdx == 0 ? 1 : 0;
        return ended;
    };
    auto loopReports = [&] {
        int count = 0;
        m_mgr->GetUnitReportCount(loop, &count);
        return count;
    };
    const kvtest::Outcome ended =
        kvtest::PollUntil("the manual checks' ends and the loop unit's report",
                          [&] { return manualEnded() >= begun && loopReports() > 0; });
    stop.store(true);
    worker.join();
    EXPECT_TRUE(ended) << begun << " manual checks begun, " << manualEnded() << " ended; the loop unit kept "
                       << loopReports();
    EXPECT_GT(begun, 0);
    EXPECT_EQ(manualEnded(), begun);
    m_mgr->ClearListener();
}

TEST_F(DiagMgrThreads, AttachAndDetachWhileTheUnitListChanges)
{
    const _taguuid_t kept = AddUnit(Manual, {3});
    std::atomic<bool> stop{false};
    std::thread editor([&] {
        while (!stop.load()) {
            const _taguuid_t extra = AddUnit(ConnectStarted, {3});
            m_ctrl.ExchangeVehicleUnit(*m_vtb.GetUuid(), 0, 1);
            m_ctrl.RemoveVehicleUnit(*m_vtb.GetUuid(), extra);
            m_ctrl.RemoveUnit(extra);
        }
    });
    for (int i = 0; i < 30; ++i) {
        CVehicleDiagnoseMgr mgr;
        ASSERT_EQ(mgr.Init(&m_vtb), 0);
        int count = -1;
        EXPECT_EQ(mgr.GetUnitReportCount(kept, &count), 0);
        mgr.Uninit();
    }
    stop.store(true);
    editor.join();
}

TEST_F(DiagMgrThreads, InitDropsADanglingEntryWhileAnotherThreadChangesTheList)
{
    // A long list keeps Init busy with its state mutex held; the dangling
    // entry comes last, so another thread's list change (which holds the
    // controller's listener lock and waits for that mutex) is likely under way
    // when Init drops it. Before the drop moved out of the mutex, this hung
    // within a few rounds.
    constexpr int kUnits = 300;
    constexpr int kRounds = 6;
    const _taguuid_t vehicle = *m_vtb.GetUuid();
    for (int i = 0; i < kUnits; ++i) AddUnit(Manual, {3});
    std::atomic<bool> stop{false};
    std::thread editor([&] {
        while (!stop.load()) {
            const _taguuid_t extra = AddUnit(Manual, {3});
            m_ctrl.RemoveVehicleUnit(vehicle, extra);
            m_ctrl.RemoveUnit(extra);
        }
    });
    std::mutex mu;
    std::condition_variable cv;
    bool done = false;
    std::vector<int> runners;
    std::vector<int> has;
    std::thread initer([&] {
        for (int round = 0; round < kRounds; ++round) {
            _taguuid_t dangling;
            SysUuidGenerate(&dangling);
            int n = 0;
            m_ctrl.GetVehicleUnitCount(vehicle, &n);
            m_ctrl.AddVehicleUnit(vehicle, dangling, n);
            CVehicleDiagnoseMgr mgr;
            mgr.Init(&m_vtb);
            int left = -1;
            m_ctrl.IsVehicleHasUnit(vehicle, dangling, &left);
            std::lock_guard<std::mutex> lock(mu);
            runners.push_back(mgr.GetRunnerCount());
            has.push_back(left);
        }
        std::lock_guard<std::mutex> lock(mu);
        done = true;
        cv.notify_all();
    });
    {
        // The real clock is the point here: a hang cannot be joined.
        std::unique_lock<std::mutex> lock(mu);
        if (!cv.wait_for(lock, std::chrono::seconds(60), [&] { return done; })) {
            std::fprintf(stderr, "Init hung with a dangling entry after %zu rounds\n", runners.size());
            std::fflush(stderr);
            std::_Exit(1);
        }
    }
    stop.store(true);
    editor.join();
    initer.join();
    ASSERT_EQ(runners.size(), static_cast<size_t>(kRounds));
    for (int i = 0; i < kRounds; ++i) {
        EXPECT_GE(runners[static_cast<size_t>(i)], kUnits) << "round " << i;
        EXPECT_EQ(has[static_cast<size_t>(i)], 0) << "round " << i;   // the dangling entry left the list
    }
}

} // namespace
