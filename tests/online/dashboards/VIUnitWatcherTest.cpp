// The unit watcher on a vehicle core in a temp folder: the vehicle's
// meter-board manager is the core's own, wrapped so the test sees which
// listener holds its watch; the logic turns are the test's Run calls.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

#include "core/dashboard/IVIUnitCtrl.h"
#include "online/dashboards/COLMgrVIUnit.h"
#include "online/dashboards/COLMgrVIVehicleUnit.h"
#include "online/dashboards/COLWorkerVIUnitWatcher.h"
#include "tests/online/core/device/VehicleConnectionTestKit.h"

using namespace vctest;

namespace {

// The core's meter-board manager of a vehicle, telling which listener its
// watch has (by manager).
class CWatchSeenVIMgr : public Obd2Core::CVehicleVIMgr {
public:
    ~CWatchSeenVIMgr() override
    {
        std::lock_guard<std::mutex> lock(s_mu);
        s_listener.erase(this);
    }
    int SetWatchUnit(const _taguuid_t& unit, Obd2Core::IVehicleVIUnitListen* listener) override
    {
        {
            std::lock_guard<std::mutex> lock(s_mu);
            s_listener[this] = listener;
        }
        return CVehicleVIMgr::SetWatchUnit(unit, listener);
    }
    int ClearWatchUnit() override
    {
        {
            std::lock_guard<std::mutex> lock(s_mu);
            s_listener[this] = nullptr;
            ++s_clears;
        }
        return CVehicleVIMgr::ClearWatchUnit();
    }
    static Obd2Core::IVehicleVIUnitListen* ListenerOf(Obd2Core::IKestrovane* vehicle)
    {
        Obd2Core::IKestrovanePrototal* p = nullptr;
        vehicle->GetVIMgr(&p);
        std::lock_guard<std::mutex> lock(s_mu);
        auto it = s_listener.find(dynamic_cast<CWatchSeenVIMgr*>(p));
        return it != s_listener.end() ? it->second : nullptr;
    }
    static inline std::mutex s_mu;
    static inline std::map<const CWatchSeenVIMgr*, Obd2Core::IVehicleVIUnitListen*> s_listener;
    static inline int s_clears = 0;
};

class CWatchSeenFactory : public Obd2Core::CCoreSubMgrFactory {
public:
    Obd2Core::IKestrovanePrototal* CreateSubMgr(int32_t kind) override
    {
        if (kind == Obd2Core::VEHICLE_SUBMGR_VI) return new CWatchSeenVIMgr();
        return Obd2Core::CCoreSubMgrFactory::CreateSubMgr(kind);
    }
    void DeleteSubMgr(int32_t kind, Obd2Core::IKestrovanePrototal* mgr) override
    {
        if (kind == Obd2Core::VEHICLE_SUBMGR_VI) {
            delete static_cast<CWatchSeenVIMgr*>(mgr);
            return;
        }
        Obd2Core::CCoreSubMgrFactory::DeleteSubMgr(kind, mgr);
    }
};

class CCountingSink final : public IOLIFDataUpdateSink {
public:
    void OnUpdated() override { ++calls; }
    std::atomic<int> calls{0};
};

class VIUnitWatcherTest : public VehicleConnectionTest {
protected:
    void SetUp() override
    {
        VehicleConnectionTest::SetUp();
        // Vehicles made from here on get the watched manager.
        Obd2Core::CVehicleSubMgrSeam::SetFactory(&m_seen);
        m_first = AddVehicle();
        m_second = AddVehicle();
        Obd2Core::IVIUnitCtrl* boards = nullptr;
        m_core->GetVIUnitCtrl(&boards);
        Obd2Core::IUnitBase* unit = nullptr;
        ASSERT_EQ(boards->CreateUnit(1, &unit), 0);
        ASSERT_EQ(boards->AddUnit(0, unit), 0);
        unit->GetUuid(&m_unit);
        unit->Release();
        for (const _taguuid_t& v : {m_first, m_second}) {
            ASSERT_EQ(boards->AddVehicleUnit(v, m_unit, 0), 0);
        }
        m_watcher = std::make_unique<COLWorkerVIUnitWatcher>(m_core);
    }
    void TearDown() override
    {
        m_watcher.reset();
        VehicleConnectionTest::TearDown();
    }
    _taguuid_t AddVehicle()
    {
        Obd2Core::IVehicleCtrl* vehicles = nullptr;
        m_core->GetVehicleCtrl(&vehicles);
        Obd2Core::IKestrovane* v = nullptr;
        EXPECT_EQ(vehicles->Add(0, &v), 0);
        _taguuid_t id{};
        v->GetUuid(&id);
        return id;
    }
    Obd2Core::IKestrovane* Vehicle(const _taguuid_t& id)
    {
        Obd2Core::IVehicleCtrl* vehicles = nullptr;
        m_core->GetVehicleCtrl(&vehicles);
        Obd2Core::IKestrovane* v = nullptr;
        vehicles->GetByUuid(&id, &v);
        return v;
    }
    Obd2Core::IVehicleVIUnitListen* Holder(const _taguuid_t& id) { return CWatchSeenVIMgr::ListenerOf(Vehicle(id)); }

    CWatchSeenFactory m_seen;
    _taguuid_t m_first{};
    _taguuid_t m_second{};
    _taguuid_t m_unit{};
    CCountingSink m_sink;
    std::unique_ptr<COLWorkerVIUnitWatcher> m_watcher;
};

TEST_F(VIUnitWatcherTest, ManyListenerCallsBetweenTwoTurnsGiveOneNotification)
{
    ASSERT_EQ(m_watcher->Begin(&m_first, &m_unit, &m_sink), 0);
    EXPECT_EQ(m_watcher->GetState(), COLWorkerVIUnitWatcher::kStartRequested);
    EXPECT_EQ(m_watcher->Run(), 0);
    EXPECT_EQ(m_watcher->GetState(), COLWorkerVIUnitWatcher::kWatching);
    EXPECT_EQ(Holder(m_first), m_watcher.get());
    EXPECT_EQ(m_watcher->Run(), 0);  // nothing arrived: nothing delivered
    EXPECT_EQ(m_sink.calls.load(), 0);

    // The core's thread calls many times between two turns.
    std::thread core([&] {
        for (int i = 0; i < 500; ++i) m_watcher->OnUnitUpdated();
    });
    core.join();
    m_watcher->Run();
    EXPECT_EQ(m_sink.calls.load(), 1);
    m_watcher->Run();
    EXPECT_EQ(m_sink.calls.load(), 1);

    // Calls racing with the turns: never more than one per turn, none lost
    // at the end.
    std::atomic<bool> stop{false};
    std::thread racer([&] {
        while (!stop.load()) m_watcher->OnUnitUpdated();
    });
    for (int turn = 0; turn < 200; ++turn) {
        const int before = m_sink.calls.load();
        m_watcher->Run();
        EXPECT_LE(m_sink.calls.load() - before, 1);
    }
    stop.store(true);
    racer.join();
    m_watcher->OnUnitUpdated();
    const int before = m_sink.calls.load();
    m_watcher->Run();
    EXPECT_EQ(m_sink.calls.load(), before + 1);
}

TEST_F(VIUnitWatcherTest, BeginAndEndFollowTheStateTable)
{
    EXPECT_EQ(m_watcher->End(), -1);  // nothing watched
    _taguuid_t unknown{};
    unknown.Data1 = 77;
    EXPECT_EQ(m_watcher->Begin(&unknown, &m_unit, &m_sink), -1);  // no such vehicle: no change
    EXPECT_EQ(m_watcher->GetState(), COLWorkerVIUnitWatcher::kIdle);
    EXPECT_EQ(m_watcher->Begin(nullptr, &m_unit, &m_sink), -4);

    ASSERT_EQ(m_watcher->Begin(&m_first, &m_unit, &m_sink), 0);
    EXPECT_EQ(m_watcher->Begin(&m_second, &m_unit, &m_sink), -1);  // starting
    m_watcher->Run();
    EXPECT_EQ(m_watcher->Begin(&m_second, &m_unit, &m_sink), -1);  // watching: the watch goes on
    EXPECT_EQ(Holder(m_first), m_watcher.get());

    // End, then Begin on another vehicle before the next turn: the old
    // watch is cleared at once, the next turn sets the new one.
    m_watcher->OnUnitUpdated();
    ASSERT_EQ(m_watcher->End(), 0);
    EXPECT_EQ(m_watcher->End(), 0);  // stays end requested
    ASSERT_EQ(m_watcher->Begin(&m_second, &m_unit, &m_sink), 0);
    EXPECT_EQ(Holder(m_first), nullptr);
    m_watcher->Run();
    EXPECT_EQ(Holder(m_second), m_watcher.get());
    EXPECT_EQ(Holder(m_first), nullptr);
    EXPECT_EQ(m_sink.calls.load(), 0);  // the flag of the old watch was dropped

    // End, and the next turn clears the watch: idle again.
    ASSERT_EQ(m_watcher->End(), 0);
    m_watcher->OnUnitUpdated();
    m_watcher->Run();
    EXPECT_EQ(m_watcher->GetState(), COLWorkerVIUnitWatcher::kIdle);
    EXPECT_EQ(Holder(m_second), nullptr);
    EXPECT_EQ(m_sink.calls.load(), 0);  // no notification after End
    EXPECT_EQ(m_watcher->End(), -1);
}

TEST_F(VIUnitWatcherTest, DestroyingTheWatcherClearsItsWatch)
{
    ASSERT_EQ(m_watcher->Begin(&m_first, &m_unit, &m_sink), 0);
    m_watcher->Run();
    ASSERT_EQ(Holder(m_first), m_watcher.get());
    m_watcher.reset();
    EXPECT_EQ(Holder(m_first), nullptr);
}

TEST_F(VIUnitWatcherTest, AnAnnouncedVehicleIsLetGoBeforeItIsRemoved)
{
    ASSERT_EQ(m_watcher->Begin(&m_first, &m_unit, &m_sink), 0);
    m_watcher->Run();
    ASSERT_EQ(Holder(m_first), m_watcher.get());
    OLNotifyVehicleLeaving(&m_first);
    EXPECT_EQ(Holder(m_first), nullptr);
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    m_core->GetVehicleCtrl(&vehicles);
    ASSERT_EQ(vehicles->Remove(&m_first), 0);
    // The watch stays silent; End and the turns touch nothing of the vehicle.
    m_watcher->OnUnitUpdated();
    m_watcher->Run();
    EXPECT_EQ(m_watcher->End(), 0);
    m_watcher->Run();
    EXPECT_EQ(m_watcher->GetState(), COLWorkerVIUnitWatcher::kIdle);
}

TEST_F(VIUnitWatcherTest, AVehicleDroppedWithoutNoticeIsNotFoundAgain)
{
    // The vehicle-list sync of a reopening removes vehicles on the logic
    // thread without an announcement.
    ASSERT_EQ(m_watcher->Begin(&m_first, &m_unit, &m_sink), 0);
    m_watcher->Run();
    Obd2Core::IVehicleCtrl* vehicles = nullptr;
    m_core->GetVehicleCtrl(&vehicles);
    ASSERT_EQ(vehicles->SyncList(1, &m_second), 0);
    m_watcher->Run();
    EXPECT_EQ(m_watcher->End(), 0);
    m_watcher->Run();
    EXPECT_EQ(m_watcher->GetState(), COLWorkerVIUnitWatcher::kIdle);
    // Destroyed while the start of a watch on a vanished vehicle is pending.
    ASSERT_EQ(m_watcher->Begin(&m_second, &m_unit, &m_sink), 0);
    ASSERT_EQ(vehicles->SyncList(0, nullptr), 0);
    m_watcher->Run();
    EXPECT_EQ(m_watcher->GetState(), COLWorkerVIUnitWatcher::kWatching);
    m_watcher.reset();
}

}  // namespace

namespace {

// The manager of vehicles' boards while the account's board units are not
// ready (their manager not open): every operation refuses after its argument
// test, and the turn steps nothing.
TEST_F(VIUnitWatcherTest, WhileTheBoardUnitsAreNotReadyEveryOperationAnswersMinus1)
{
    COLMgrVIUnit units;  // never opened: its units are not ready
    COLMgrVIVehicleUnit mgr(&units);
    mgr.SetCoreCtrl(m_core);
    EXPECT_EQ(mgr.Close(), 0);  // closed: 0
    ASSERT_EQ(mgr.Open(0, nullptr), 0);
    COLWorkerVIUnitWatcher* watcher = mgr.GetWatcher();
    ASSERT_NE(watcher, nullptr);
    EXPECT_EQ(mgr.Open(0, nullptr), 0);
    EXPECT_EQ(mgr.GetWatcher(), watcher);  // opening again creates nothing

    int n = 0;
    _taguuid_t id{};
    tagOLMonitorValue_t value{};
    EXPECT_EQ(mgr.GetUnitCntInVehicle(&m_first, nullptr), -4);
    EXPECT_EQ(mgr.GetUnitCntInVehicle(&m_first, &n), -1);
    EXPECT_EQ(mgr.GetUnitIdxInfoInVehicle(&m_first, 0, &id), -1);
    EXPECT_EQ(mgr.HasUnitInVehicle(&m_first, &m_unit, &n), -1);
    EXPECT_EQ(mgr.InsertUnitToVehicle(&m_first, &m_unit, 0), -1);
    EXPECT_EQ(mgr.RemoveUnitInVehicle(&m_first, &m_unit), -1);
    EXPECT_EQ(mgr.ExchangeUnitInVehicle(nullptr, 0, 1), -4);
    EXPECT_EQ(mgr.ExchangeUnitInVehicle(&m_first, 0, 1), -1);
    EXPECT_EQ(mgr.ReplaceUnitInVehicle(&m_first, 0, 1), -1);
    EXPECT_EQ(mgr.IsUnitItemSupport(1051, nullptr), -4);
    n = 42;
    EXPECT_EQ(mgr.IsUnitItemSupport(1051, &n), -1);
    EXPECT_EQ(n, 42);  // untouched
    EXPECT_EQ(mgr.BeginMonitorUnit(&m_unit, nullptr), -4);
    EXPECT_EQ(mgr.BeginMonitorUnit(&m_unit, &m_sink), -1);
    EXPECT_EQ(mgr.EndMonitorUnit(), -1);
    EXPECT_EQ(mgr.GetUnitMeterStatValueInVehicle(&m_first, &m_unit, &id, 1, nullptr), -4);
    EXPECT_EQ(mgr.GetUnitMeterStatValueInVehicle(&m_first, &m_unit, &id, 1, &value), -1);
    EXPECT_EQ(mgr.GetUnitBeginTimeInVehicle(&m_first, &m_unit, &n), -1);
    EXPECT_EQ(mgr.GetUnitEndTimeInVehicle(&m_first, &m_unit, &n), -1);
    EXPECT_EQ(mgr.ClearUnitInVehicle(&m_first, &m_unit), -1);
    EXPECT_EQ(mgr.Run(), 10);
    EXPECT_EQ(watcher->GetState(), COLWorkerVIUnitWatcher::kIdle);
    EXPECT_EQ(mgr.Close(), 0);
    EXPECT_EQ(mgr.GetWatcher(), nullptr);
}

}  // namespace
