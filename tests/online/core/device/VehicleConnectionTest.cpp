// The vehicle connection against the vehicle core, the Bluetooth LE data
// channel and the simulated adapter: opening and starting, the relays of the
// vehicle's events, the position announcements on the test clock, the
// selection, the adapter kinds, and closing while a relay is in flight.
#include <future>
#include <thread>

#include "VehicleConnectionTestKit.h"
#include "core/diagnosis/CVehicleWarningMgr.h"
#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/diagnosis/WarningAction.h"
#include "core/samples/IVehicleRecordingTourSource.h"
#include "tests/WaitKit.h"

using namespace vctest;
using namespace Obd2Core;

namespace {

// The all-zero id, which is what the selection holds after a Close with forget.
const _taguuid_t kNone{};

// A position record of the facade with the coordinate pair at bytes 56-63.
void PosRecord(uint8_t rec[64], int32_t x, int32_t y)
{
    std::memset(rec, 0, 64);
    rec[0] = 0xFE;
    // Both values are copied in the machine's byte order; memcpy avoids a cast of the byte buffer
    // to an integer pointer.
    std::memcpy(rec + 56, &x, 4);
    std::memcpy(rec + 60, &y, 4);
}

} // namespace

TEST_F(VehicleConnectionTest, OpenThenRunReachesState3WithAnEventAtEveryChange)
{
    // Two adapters are in range, and the one that is not bound advertises sooner, at 100 ms
    // against 200. The device record names the later one by its address.
    const std::u16string addr = AddSimAdapter("OBDII", 100);
    const std::u16string mine = AddSimAdapter("YARX", 200);
    m_host.SetDevice(m_vid, 1, mine.c_str(), u"YARX");
    MakeWorker();
    EXPECT_EQ(m_worker->Run(), 10) << "closed";
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    EXPECT_EQ(m_worker->IsOpen(), 1);
    EXPECT_TRUE(Same(m_host.Selected(), m_vid));
    // A second Open on an open connection is refused with -1 and leaves the first one running, as
    // the Run below shows.
    EXPECT_EQ(m_worker->Open(&m_vid), -1);

    // Open alone does not start the vehicle; the first Run does. Later calls of Run on the open
    // connection return 0 as well, and 10 means closed.
    EXPECT_EQ(m_worker->Run(), 0);  // starts the vehicle
    ASSERT_TRUE(m_host.WaitForStatus(3));
    EXPECT_EQ(m_vehicle->GetConnectState(), 3);
    const std::vector<Event> ev = m_host.Events(10);
    ASSERT_GE(ev.size(), 2u);
    bool sawInit = false;
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_TRUE(Same(ev[i].vehicle, m_vid));
        if (i > 0) {
            // Neighbouring events must differ in status, so a repeated state may not be announced
            // again. Passing through the same state twice with another in between would be
            // allowed.
            EXPECT_NE(ev[i].status, ev[i - 1].status) << "one event per change";
        }
        sawInit = sawInit || ev[i].status == 2;
    }
    EXPECT_TRUE(sawInit) << "the adapter was initialised on the way";
    int on = -1;
    EXPECT_EQ(m_worker->IsBTOpen(&on), 0);
    EXPECT_EQ(on, 1);
    EXPECT_EQ(m_worker->Run(), 0);

    EXPECT_EQ(m_worker->Close(0), 0);
    EXPECT_EQ(m_vehicle->GetConnectState(), 0);
    EXPECT_EQ(m_worker->IsOpen(), 0);
    EXPECT_TRUE(Same(m_host.Selected(), m_vid)) << "kept without forget";
    EXPECT_EQ(m_worker->Run(), 10);
    EXPECT_EQ(m_worker->IsBTOpen(&on), -1);
    // Forget has no effect on a connection that is already closed: the call returns 0 and the
    // selection stays what it was.
    EXPECT_EQ(m_worker->Close(1), 0) << "closed: nothing";
    EXPECT_TRUE(Same(m_host.Selected(), m_vid));
    (void)addr;
}

TEST_F(VehicleConnectionTest, AWarningRuleRaisesEvent11WithTheUnitAndText)
{
    Obd2Core::IWarningUnitCtrl* warnings = nullptr;
    m_core->GetWarningUnitCtrl(&warnings);
    ASSERT_NE(warnings, nullptr);
    Obd2Core::IUnitBase* base = nullptr;
    ASSERT_EQ(warnings->CreateUnit(1, &base), 0);
    auto* unit = dynamic_cast<Obd2Core::IWarningUnit*>(base);
    ASSERT_NE(unit, nullptr);
    // Any known speed: the rule holds as soon as the speed is read.
    tagWarningCondLeaf_t leaf;
    std::memset(&leaf, 0, sizeof(leaf));
    // The condition reads item > -1, so a standing car with speed 0 already fulfils it and the
    // test needs no drive.
    leaf.iItemId = 1052;
    leaf.iRelation = WARN_REL_GREATER;
    leaf.iValue = -1;
    tagWarningAction_t rule;
    // The initialiser runs before the fields are set, because it would otherwise overwrite them.
    InitWarningAction(&rule);
    rule.iRemindKind = 3;
    SysWcsCpy(rule.szText, kWarningTextUnits, u"Check the speed");
    rule.stCond.iLeafCount = 1;
    rule.stCond.pLeaves = &leaf;
    // The list points to the rule and the rule to the leaf. All three are locals of the test and
    // live until its end, so the pointers stay good while the unit is in use.
    tagWarningCondList_t rules{};
    rules.warnSecondSpan = 3600;
    rules.iCount = 1;
    rules.pActions = &rule;
    // The steps build on each other: the unit gets its rules, joins the control's units, and is
    // then tied to the vehicle by its own id. This is done before Open, so the rule is in place
    // when the first speed arrives.
    ASSERT_EQ(unit->SetActions(&rules), 0);
    ASSERT_EQ(warnings->AddUnit(0, base), 0);
    _taguuid_t unitId{};
    base->GetUuid(&unitId);
    ASSERT_EQ(warnings->AddVehicleUnit(m_vid, unitId, 0), 0);

    const std::u16string addr = AddSimAdapter("YARX");
    m_host.SetDevice(m_vid, 1, addr.c_str(), u"YARX");
    MakeWorker();
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    ASSERT_EQ(m_worker->Run(), 0);
    ASSERT_TRUE(m_host.WaitFor([](const std::vector<Event>& ev) {
        return std::any_of(ev.begin(), ev.end(), [](const Event& e) { return e.code == 11; });
    }));
    // Taking front() is allowed because the wait above returned with at least one event of code 11
    // recorded.
    const Event w = m_host.Events(11).front();
    EXPECT_TRUE(Same(w.vehicle, m_vid));
    EXPECT_TRUE(Same(w.unit, unitId));
    EXPECT_EQ(w.status, 3) << "the reminder kind unchanged";
    EXPECT_EQ(w.text, u"Check the speed");
    EXPECT_EQ(m_worker->Close(0), 0);
    // Gives back the reference that CreateUnit handed out, after the connection is closed.
    base->Release();
}

TEST_F(VehicleConnectionTest, MileageDriveInfoFuelAndDriveRecordRelaysCarryTheVehicle)
{
    // No adapter in range: the vehicle waits for its link; the relays work
    // all the same.
    m_host.SetDevice(m_vid, 0, nullptr, nullptr);
    MakeWorker();
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    // These are the pointers that Open registered, caught by the test's manager and binder. They
    // stay in locals, because Close sets the stored ones to null and the test still needs them
    // afterwards.
    Obd2Core::IVehicleVIMgrListen* vi = CTestVIMgr::s_listener.load();
    Obd2Core::IVehicleDriveRecordMgrListen* dr = m_binder.dr.load();
    Obd2Core::IVehicleFuelMgrListen* fuel = m_binder.fuel.load();
    ASSERT_NE(vi, nullptr) << "registered with the dashboard manager";
    ASSERT_NE(dr, nullptr);
    ASSERT_NE(fuel, nullptr);
    // As the managers would call them, from the vehicle's thread.
    std::thread core([&] {
        vi->OnVehicleMileageUpdate();
        vi->OnVehicleDriveInfoUpdate();
        fuel->OnAddTourInfoChanged();
        dr->OnAddTourInfoChanged();
    });
    // The join makes sure the four relays have finished before the events are read.
    core.join();
    const std::vector<Event> ev = m_host.Events();
    std::vector<int> codes;
    for (const Event& e : ev) {
        // Status events are left out, since they follow the connection's state and not the four
        // calls.
        if (e.code == 10) continue;
        codes.push_back(e.code);
        EXPECT_TRUE(Same(e.vehicle, m_vid));
    }
    // The order is that of the calls: mileage 15, drive info 16, fuel 12, drive record 13.
    EXPECT_EQ(codes, (std::vector<int>{15, 16, 12, 13}));

    EXPECT_EQ(m_worker->Close(0), 0);
    EXPECT_EQ(CTestVIMgr::s_listener.load(), nullptr) << "cleared at Close";
    EXPECT_EQ(m_binder.dr.load(), nullptr);
    EXPECT_EQ(m_binder.fuel.load(), nullptr);
    // A call that arrives after Close is dropped.
    const size_t before = m_host.Events().size();
    // The old listener pointers are called on purpose. The worker object still exists, so the
    // calls reach it, and it has to drop them because it is closed.
    vi->OnVehicleMileageUpdate();
    fuel->OnAddTourInfoChanged();
    dr->OnAddTourInfoChanged();
    EXPECT_EQ(m_host.Events().size(), before);
}

// The real core, no binder: the dashboard manager announces the counters the
// drive advances (15, 16); the drive-record and fuel managers announce the
// tour's end once the link drops (13, 12).
TEST_F(VehicleConnectionTest, ADriveAndItsEndRaiseTheCountersAndTotalsEventsOfTheRealManagers)
{
    // Must come before Open, which is where the listeners get registered; with no binder they go
    // to the core's own managers.
    OLSetVehicleTotalsMgrBinder(nullptr);
    const adapter_sim::tagSimDriveSegment_t drive[] = {
        {adapter_sim::SIM_PHASE_ACCELERATE, 5000, 60},
        {adapter_sim::SIM_PHASE_CRUISE, 600000, 60},
    };
    const std::u16string addr = AddSimAdapter("YARX");
    {
        // The profile is changed under the stream's lock, as other threads may use the stream. The
        // block ends the lock before the connection is opened.
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        m_streams[0]->Car().SetProfile(drive, 2);
    }
    Obd2Core::IKestrovanePrototal* samples = nullptr;
    m_vehicle->GetSampleMgr(&samples);
    Obd2Core::IVehicleRecordingTourSource* recording = Obd2Core::IVehicleRecordingTourSource::FromSampleMgr(samples);
    ASSERT_NE(recording, nullptr);
    // Runs on the vehicle's thread inside the relay: marks the totals events
    // that came with no tour recording any more, that is the tour's end.
    std::atomic<int> endDR{0}, endFuel{0};
    m_host.inRelay = [&](const Event& e) {
        if (e.code != 12 && e.code != 13) return;
        Obd2Core::ITourSample* tour = nullptr;
        // 0 means a tour is still being recorded and a reference to it was handed out, which has
        // to be released. The event then belongs to a running tour and is not counted.
        if (recording->GetRecordingTourSample(&tour) == 0) {
            tour->Release();
            return;
        }
        (e.code == 13 ? endDR : endFuel).fetch_add(1);
    };
    m_host.SetDevice(m_vid, 1, addr.c_str(), u"YARX");
    MakeWorker();
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    ASSERT_EQ(m_worker->Run(), 0);
    // Demands all four codes while the link is still up. The two zero checks that follow show that
    // the 12 and 13 seen so far came during a recording tour.
    ASSERT_TRUE(m_host.WaitFor([](const std::vector<Event>& ev) {
        auto has = [&](int code) {
            return std::any_of(ev.begin(), ev.end(), [&](const Event& e) { return e.code == code; });
        };
        return has(15) && has(16) && has(12) && has(13);
    })) << "counters and the recording tour announced while driving";
    EXPECT_EQ(endDR.load(), 0);
    EXPECT_EQ(endFuel.load(), 0);

    CBTSimWorld::Instance().Peripherals().front()->DropLink();
    // The predicate ignores the events and looks at the two counters. That works because the host
    // runs the hook before it stores an event and wakes the waiters, so each rise is followed by a
    // wake-up.
    ASSERT_TRUE(m_host.WaitFor([&](const std::vector<Event>&) { return endDR.load() > 0 && endFuel.load() > 0; }))
        << "the tour's end announced by both managers";
    EXPECT_EQ(m_worker->Close(0), 0);
    // The hook refers to locals of this test, while the host lives on into TearDown, so it has to
    // go before the body ends. It is removed after Close, when the relays have stopped.
    m_host.inRelay = nullptr;
    for (const Event& e : m_host.Events()) {
        EXPECT_TRUE(Same(e.vehicle, m_vid)) << e.code;
    }
    int total = 0, driven = 0, time = 0;
    Obd2Core::IKestrovanePrototal* p = nullptr;
    m_vehicle->GetVIMgr(&p);
    ASSERT_EQ(dynamic_cast<Obd2Core::IVehicleVIMgr*>(p)->GetDynaInfo(&total, &driven, &time), 0);
    EXPECT_GT(total, 0);
    EXPECT_GT(time, 0);
}

TEST_F(VehicleConnectionTest, AdapterKindsAndUnknownVehicles)
{
    MakeWorker();
    // None of these kinds can be opened, and the worker must still count as closed after each
    // refusal.
    for (int kind : {2, 3, -1, 7}) {
        m_host.SetDevice(m_vid, kind, nullptr, nullptr);
        EXPECT_EQ(m_worker->Open(&m_vid), -1) << kind;
        EXPECT_EQ(m_worker->IsOpen(), 0);
    }
    // Flipping bits in one field gives an id the core has not handed out. The account does hold a
    // device for it, so the refusal has to come from the core's side.
    _taguuid_t other = m_vid;
    other.Data1 ^= 0xFFFF;
    m_host.SetDevice(other, 0, nullptr, nullptr);
    EXPECT_EQ(m_worker->Open(&other), -1) << "the core does not know it";
    m_host.SetDevice(m_vid, 1, nullptr, u"YARX");
    // SetDevice followed by clear leaves an empty list, so the vehicle is known to the core but
    // has no device record.
    m_host.devices.clear();
    EXPECT_EQ(m_worker->Open(&m_vid), -1) << "the account does not hold it";
    m_host.SetDevice(m_vid, 0, nullptr, nullptr);
    Obd2Core::ICtrl* core = m_host.core;
    m_host.core = nullptr;
    EXPECT_EQ(m_worker->Open(&m_vid), -1) << "no core control";
    // Put back at once, because the successful Open at the end of the test needs the core control.
    m_host.core = core;
    EXPECT_EQ(m_host.selectCalls, 0) << "nothing stored by a refused Open";
    EXPECT_EQ(CTestVIMgr::s_listener.load(), nullptr) << "nothing registered";

    // Kind 0: the first adapter found, whatever its name.
    AddSimAdapter("Generic ELM", 100);
    AddSimAdapter("YARX", 300);
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    ASSERT_EQ(m_worker->Run(), 0);
    ASSERT_TRUE(m_host.WaitForStatus(3));
    EXPECT_EQ(m_worker->Close(0), 0);
}

TEST_F(VehicleConnectionTest, CloseWithForgetClearsTheSelection)
{
    m_host.SetDevice(m_vid, 0, nullptr, nullptr);
    MakeWorker();
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    EXPECT_TRUE(Same(m_host.Selected(), m_vid));
    ASSERT_EQ(m_worker->Run(), 0);
    // Unlike Close(0), this writes the zero id over the selection.
    EXPECT_EQ(m_worker->Close(1), 0);
    EXPECT_TRUE(Same(m_host.Selected(), kNone));
    EXPECT_EQ(m_worker->IsOpen(), 0);
    // Reopened, then destroyed while open: the selection stays.
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    ASSERT_EQ(m_worker->Run(), 0);
    // Destroying an open worker behaves like Close without forget: the vehicle is disconnected,
    // but the selection is kept.
    m_worker.reset();
    EXPECT_TRUE(Same(m_host.Selected(), m_vid));
    EXPECT_EQ(m_vehicle->GetConnectState(), 0);
}

// Positions on the test clock: the radio is off and sleeps are real, so the
// vehicle's thread waits for its link without moving the clock.
class VehicleConnectionPosTest : public VehicleConnectionTest {
protected:
    void SetUp() override
    {
        VehicleConnectionTest::SetUp();
        // Has to follow the base set-up, which clears the simulated world. With the radio off no
        // link comes up, so the relays of a drive cannot disturb the counts of event 14.
        CBTSimWorld::Instance().SetRadioState(BT_STATE_POWERED_OFF);
        m_host.SetDevice(m_vid, 0, nullptr, nullptr);
        MakeWorker();
        ASSERT_EQ(m_worker->Open(&m_vid), 0);
        Start();
        // Set after Open, because a closed connection drops the value.
        ASSERT_EQ(m_worker->SetPosCapability(2), 0);
    }
    // The start's first scan finds Bluetooth off on the instant clock; from
    // then on only the test moves the clock.
    void Start()
    {
        SysTestClockSetInstantSleep(1);
        SysTestClockSetSettleHook(&CBTDispatchQueue::WaitAllIdle);
        ASSERT_EQ(m_worker->Run(), 0);
        // Instant sleep goes off again right after Run. Left on, the vehicle's waiting would move
        // the clock and the gaps the tests measure would no longer be their own.
        SysTestClockSetInstantSleep(0);
        SysTestClockSetSettleHook(nullptr);
    }
    // An ASSERT that fails in here leaves the helper but not the test that called it.
    void Feed(int32_t x, int32_t y)
    {
        uint8_t rec[64];
        PosRecord(rec, x, y);
        ASSERT_EQ(m_worker->SetPos(rec), 0);
    }
};

TEST_F(VehicleConnectionPosTest, EqualPositions3SecondsApartGiveOneEvent)
{
    int on = -1;
    EXPECT_EQ(m_worker->IsBTOpen(&on), 0);
    EXPECT_EQ(on, 0) << "Bluetooth is off";
    int kind = -1;
    EXPECT_EQ(m_worker->GetPosCapability(&kind), 0);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(m_worker->Run(), 0);
    EXPECT_EQ(m_host.Count(14), 0u) << "no position yet";
    Feed(11630000, 3990000);
    EXPECT_EQ(m_worker->Run(), 0);
    EXPECT_EQ(m_host.Count(14), 1u);
    // 3000 ms is longer than the 2000 ms gap between announcements, so the missing second event is
    // due to the unchanged position and not to the gap.
    SysTestClockAdvance(3000);
    Feed(11630000, 3990000);
    EXPECT_EQ(m_worker->Run(), 0);
    EXPECT_EQ(m_host.Count(14), 1u);
    const Event e = m_host.Events(14).front();
    EXPECT_TRUE(Same(e.vehicle, m_vid));
}

TEST_F(VehicleConnectionPosTest, PositionsEvery500MsGiveAtMostOneEventPer2000Ms)
{
    // 40 steps of 500 ms reach from 0 to 19,500 ms. A gap must exceed 2000 ms, so on this grid the
    // next event can come after 2500 ms at the earliest: 0, 2500, 5000 and so on, at most eight.
    // The check below asks for four.
    for (int i = 0; i < 40; ++i) {
        Feed(11630000 + i, 3990000);
        m_worker->Run();
        SysTestClockAdvance(500);
    }
    const std::vector<Event> ev = m_host.Events(14);
    ASSERT_GE(ev.size(), 4u);
    for (size_t i = 1; i < ev.size(); ++i) {
        // The signed difference of the unsigned ticks stays right when the counter wraps.
        EXPECT_GT(static_cast<int32_t>(ev[i].tick - ev[i - 1].tick), 2000) << i;
    }
    // The last announcement was of the latest position: nothing more comes
    // while the phone stands still.
    SysTestClockAdvance(2500);
    m_worker->Run();
    SysTestClockAdvance(2500);
    // Feeds the last position of the loop once more. The Run calls after it may not announce it
    // again, although the gap has passed.
    Feed(11630000 + 39, 3990000);
    m_worker->Run();
    const size_t n = m_host.Count(14);
    SysTestClockAdvance(2500);
    m_worker->Run();
    EXPECT_EQ(m_host.Count(14), n);
    // One event more than in the loop is allowed: the last position may have been held back by the
    // gap and announced in the first Run afterwards.
    EXPECT_LE(n, ev.size() + 1);
}

TEST_F(VehicleConnectionPosTest, InputsWhileClosedAreDropped)
{
    // The fixture's SetUp has opened the connection, so it is closed first.
    EXPECT_EQ(m_worker->Close(0), 0);
    uint8_t rec[64];
    PosRecord(rec, 5, 6);
    EXPECT_EQ(m_worker->SetPos(rec), 0);
    EXPECT_EQ(m_worker->SetPosCapability(1), 0);
    int kind = -9;
    EXPECT_EQ(m_worker->GetPosCapability(&kind), 0);
    // The call returns 0 but leaves the output alone. The odd start value tells this apart from a
    // capability that was written.
    EXPECT_EQ(kind, -9);
    const uint8_t phone[40] = {1};
    EXPECT_EQ(m_worker->SetPhoneData(phone), 0);
    EXPECT_EQ(m_worker->SetPhoneDataEx(phone), 0);
    EXPECT_EQ(m_worker->Run(), 10);
    // A new connection starts without the old position.
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    // Runs the reopened connection through the same start as SetUp, so the count of 0 comes from
    // an open, started worker.
    Start();
    m_worker->Run();
    EXPECT_EQ(m_host.Count(14), 0u);
}

TEST_F(VehicleConnectionTest, CloseDuringARelayDoesNotDeadlock)
{
    const std::u16string addr = AddSimAdapter("YARX");
    m_host.SetDevice(m_vid, 1, addr.c_str(), u"YARX");
    MakeWorker();
    // Five rounds on one worker, with Close(0) in rounds 0, 2 and 4 and Close(1) in rounds 1 and
    // 3, so a reopen follows both ways of closing.
    for (int round = 0; round < 5; ++round) {
        std::atomic<int> inRelay{0};
        std::atomic<int> sawClosed{0};
        // The screen's listener calls back in while the vehicle's thread is
        // inside the relay, until the connection is closed under it.
        m_host.inRelay = [&](const Event& e) {
            // The exchange returns 0 just once, so a single status event per round blocks and
            // later ones pass straight through.
            if (e.code != 10 || inRelay.exchange(1) != 0) return;
            {
                // Taking and releasing the mutex orders the flag against the waiter: the test
                // either sees inRelay set or is already asleep when the notify comes. Without it
                // the notify could fall between its check and its sleep and be lost.
                std::lock_guard<std::mutex> lock(m_host.mu);
            }
            m_host.cv.notify_all();
            // Until the closing thread has run, however long that takes.
            sawClosed = kvtest::PollUntil("the close under the relay", [&] { return m_worker->IsOpen() == 0; }) ? 1 : 0;
        };
        ASSERT_EQ(m_worker->Open(&m_vid), 0) << round;
        ASSERT_EQ(m_worker->Run(), 0);
        ASSERT_TRUE(m_host.WaitFor([&](const std::vector<Event>&) { return inRelay.load() != 0; }, 60));
        // Close runs on a thread of its own so the test can time it and report a hang instead of
        // standing still in it.
        auto closing = std::async(std::launch::async, [&] { return m_worker->Close(round % 2); });
        ASSERT_EQ(closing.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "Close hangs";
        EXPECT_EQ(closing.get(), 0);
        // Close must mark the connection closed before it waits for the vehicle's thread;
        // otherwise the poll in the relay and Close would wait for each other. As the flag is read
        // right after Close, the relay must also have returned by then.
        EXPECT_EQ(sawClosed.load(), 1) << round;
        m_host.inRelay = nullptr;
    }
}

TEST_F(VehicleConnectionTest, PauseEndsTheScansUntilResume)
{
    const std::u16string addr = AddSimAdapter("YARX");
    m_host.SetDevice(m_vid, 1, addr.c_str(), u"YARX");
    MakeWorker();
    // Pause comes before Open and has to hold for the connection opened afterwards.
    EXPECT_EQ(m_worker->Pause(), 0);
    ASSERT_EQ(m_worker->Open(&m_vid), 0);
    ASSERT_EQ(m_worker->Run(), 0);
    // The vehicle's thread keeps trying every 6,000 ms; every scan ends at once.
    const uint32_t t0 = SysGetTickCount();
    // Two limits: 30,000 ms on the test clock, which is enough for about five tries, and 60 s of
    // real time in case that clock stands still. The check after the loop tells which of them
    // ended it.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (static_cast<int32_t>(SysGetTickCount() - t0) < 30000 && std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
    }
    EXPECT_GE(static_cast<int32_t>(SysGetTickCount() - t0), 30000);
    // Still 1 and not 0: a pause keeps the vehicle trying and does not stop it.
    EXPECT_EQ(m_vehicle->GetConnectState(), 1);
    for (const auto& p : CBTSimWorld::Instance().Peripherals()) EXPECT_FALSE(p->IsConnected());
    // No further Run is needed; the vehicle's own next try makes the connection.
    EXPECT_EQ(m_worker->Resume(), 0);
    ASSERT_TRUE(m_host.WaitForStatus(3));
    EXPECT_EQ(m_worker->Close(0), 0);
}
