// The vehicle's warning manager against the simulated adapter and car: the
// tour tracking, the timing of the evaluation (check interval, repeat span,
// first due rule), the poll request, the list events of the controller and
// the lock order between the controller's notifications and the manager.
// The vehicle's connection is stepped by hand on the test thread with the
// test clock, turn by turn as the vehicle's worker runs it.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "WarningTestKit.h"
#include "core/diagnosis/CVehicleWarningMgr.h"
#include "core/diagnosis/IVehicleRecordingTourSource.h"
#include "core/foundation/CommonTools.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "tools/adapter_sim/SimSettings.h"
#include "tests/systemlib/system/SafeFileDamage.h"

using namespace Obd2Core;
using namespace WarnTest;

namespace {

// A fake tour sample that starts with one reference, owned by whoever created it. The destructor
// is private, so the object goes away through the Release that brings the count to zero, not by a
// plain delete from outside.
class CFakeTour final : public ITourSample {
public:
    int Release() override
    {
        // The new count is kept in a local because m_ref no longer exists once the object has
        // deleted itself.
        const int left = --m_ref;
        if (left == 0) delete this;
        return left;
    }
    int AddRef() override { return ++m_ref; }
    int GetRefCount() override { return m_ref.load(); }
    int GetUuid(_taguuid_t* uuid) override
    {
        std::memset(uuid, 0, sizeof(*uuid));
        return 0;
    }
    int GetTourInfo(tagTourSample_t* out) override
    {
        std::memset(out, 0, sizeof(*out));
        return 0;
    }
    int IsRecording() override { return 1; }

private:
    ~CFakeTour() = default;
    std::atomic<int> m_ref{1};
};

// The vehicle's sample manager as far as the warning manager sees it: the
// tour being recorded, started and ended by the test.
class CFakeSampleMgr : public IKestrovanePrototal, public IVehicleRecordingTourSource {
public:
    ~CFakeSampleMgr() { EndTour(); }
    int Init(CVehicleToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int Process() override { return 0; }
    int GetPollRequest(_tagVSDAContentRequest_t* a, _tagVSDAContentRequest_t* b) override
    {
        std::memset(a, 0, sizeof(*a));
        std::memset(b, 0, sizeof(*b));
        return -17;
    }
    int OnContentUpdated(const _tagVSDAContentRequest_t*) override { return 10; }
    int GetInstantRequest(_tagVSDAContentRequest_t* r) override
    {
        std::memset(r, 0, sizeof(*r));
        return -17;
    }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    int IsNeedUpdate() override { return 0; }
    int GetRecordingTourSample(ITourSample** out) override
    {
        // Without a tour the answer is -17 and *out stays untouched, so a caller has to check the
        // result before using the pointer.
        if (m_pTour == nullptr) return -17;
        // The caller gets a reference of its own and has to release it. A tour therefore outlives
        // EndTour as long as someone else still holds it.
        m_pTour->AddRef();
        *out = m_pTour;
        return 0;
    }
    void StartTour()
    {
        // Ending the old tour first gives up this object's reference to it, so calling StartTour
        // twice swaps one tour for another with no turn in between.
        EndTour();
        m_pTour = new CFakeTour();
    }
    void EndTour()
    {
        if (m_pTour != nullptr) m_pTour->Release();
        m_pTour = nullptr;
    }
    // Counts this object's own reference too: 0 means no tour is running, 1 that nobody else holds
    // it, 2 that there is one more holder.
    int TourRefs() const { return m_pTour != nullptr ? m_pTour->GetRefCount() : 0; }

private:
    ITourSample* m_pTour = nullptr;
};

struct Warning {
    _taguuid_t unit;
    int32_t kind;
    std::string text;
    uint32_t tick;
};

class CWarnings : public IVehicleWarningMgrListen {
public:
    void OnWarning(const _taguuid_t* unit, int32_t kind, const char16_t* text) override
    {
        // The tick comes from the test clock, so tests can compare firing times exactly. The text
        // is copied because the record is read long after the call has returned.
        list.push_back({*unit, kind, Narrow(text), SysGetTickCount()});
    }
    std::vector<Warning> list;
};

// A drive that reaches 60 km/h after 5 s and holds it.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 5000, 60},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 60},
};

// Ties one vehicle's toolbox to the fake sample manager, the base fixture's controller and, after
// Connect, a link to the simulated car. Tests mostly attach their units first, because the manager
// reads the vehicle's list in Init, then call Start, Connect and StartTour, and from there move on
// with Turn.
class WarningMgr : public WarnFixture {
protected:
    void SetUp() override
    {
        WarnFixture::SetUp();
        m_vehicle.Data1 = 0xCA5;
        m_vtb.SetCoreTools(&m_tb);
        m_vtb.SetUuid(&m_vehicle);
        m_vtb.m_pSampleMgr = &m_samples;
        adapter_sim::tagSimSettings_t st;
        adapter_sim::SimSettingsDefault(&st);
        m_stream = std::make_unique<adapter_sim::CSimAdapterStream>(st);
        {
            std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
            // The 2 is the number of segments in kDrive and has to change with the table.
            m_stream->Car().SetProfile(kDrive, 2);
        }
        m_chunnel = std::make_unique<adapter_sim::CSimChunnel>(m_stream.get());
    }
    void TearDown() override
    {
        // Users go before what they use: the manager before the connection it reaches through the
        // toolbox, the connection before its channel, the channel before the stream it was built
        // on. The base class shuts down the controller last, when no manager is listening to it
        // any more.
        m_mgr.reset();
        Disconnect();
        m_chunnel.reset();
        m_stream.reset();
        WarnFixture::TearDown();
    }
    void Connect()
    {
        m_vda = std::make_unique<CVDAMgr>(nullptr, m_chunnel.get(), nullptr);
        int connected = 0;
        // Connecting takes several steps, so the link is pumped until it reports a connection, at
        // most 20 times; a link that never comes up fails the check below instead of hanging the
        // test.
        for (int i = 0; i < 20 && connected == 0; ++i) m_vda->Pump(&connected);
        ASSERT_EQ(m_vda->GetState(), VEHICLE_STATE_CONNECTED);
        // The toolbox learns of the link only after the state check. If that check fails it leaves
        // this helper early and the pointer stays null, which the manager treats as not connected.
        m_vtb.m_pVDAMgr = m_vda.get();
    }
    void Disconnect()
    {
        // The raw pointer is cleared before the object behind it is destroyed, so the toolbox
        // never points at a dead link.
        m_vtb.m_pVDAMgr = nullptr;
        m_vda.reset();
    }
    void Start()
    {
        m_mgr = std::make_unique<CVehicleWarningMgr>();
        ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
        // The listener is set after Init, so a test sees the warnings of later turns in
        // m_warnings.
        m_mgr->SetListener(&m_warnings);
    }
    _taguuid_t Attach(const tagWarningCondList_t& rules)
    {
        const _taguuid_t id = ListedUnit(rules);
        int n = 0;
        m_ctrl.GetVehicleUnitCount(m_vehicle, &n);
        // Adding at index n, the current count, appends the unit, so the evaluators come in the
        // order of the Attach calls.
        EXPECT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, id, n), 0);
        return id;
    }
    // One worker turn: the poll request, the PIDs read, the processing turn;
    // then the clock moves on. The processing turn's result.
    int Turn(uint32_t ms = 1000)
    {
        _tagVSDAContentRequest_t first, second;
        m_mgr->GetPollRequest(&first, &second);
        // Only the second request is carried out; the poll request test checks that the manager
        // leaves the first one empty. Without a link the turn goes on with nothing read.
        if (m_vda != nullptr) m_vda->Execute(second.nKind, second.ucPids);
        const int result = m_mgr->Process();
        // The clock moves after the processing, so a warning of this turn carries the tick from
        // before the step, and ms is the distance to the next turn.
        SysTestClockAdvance(ms);
        return result;
    }
    int DecodedSpeed()
    {
        tagVSDAValues_t values;
        std::memset(&values, 0, sizeof(values));
        // Gives what the link decoded last, without a new request. It needs a connection, as m_vda
        // is null before Connect.
        m_vda->GetSensor()->GetValues(&values);
        return values.ucPid0D;
    }
    IWarningUnit* Unit(const _taguuid_t& id)
    {
        // The caller receives a reference and has to release it. If the unit is not found, base
        // stays null and the cast of a null pointer gives null again.
        IUnitBase* base = nullptr;
        m_ctrl.GetUnitByUuid(id, &base);
        return dynamic_cast<IWarningUnit*>(base);
    }
    std::vector<_taguuid_t> Order()
    {
        std::vector<_taguuid_t> out;
        for (int i = 0; i < m_mgr->GetUnitCount(); ++i) {
            _taguuid_t id{};
            m_mgr->GetUnitUuidByIdx(i, &id);
            out.push_back(id);
        }
        return out;
    }

    _taguuid_t m_vehicle{};
    CVehicleToolBox m_vtb;
    CFakeSampleMgr m_samples;
    CWarnings m_warnings;
    std::unique_ptr<adapter_sim::CSimAdapterStream> m_stream;
    std::unique_ptr<adapter_sim::CSimChunnel> m_chunnel;
    std::unique_ptr<CVDAMgr> m_vda;
    std::unique_ptr<CVehicleWarningMgr> m_mgr;
};

} // namespace

TEST_F(WarningMgr, AnAlwaysTrueRuleFiresAtTheFirstTurnOfATourThenAfterItsSpan)
{
    // Evaluated at most every 5 s, and a rule that fired is due again 60 s later. A rule with an
    // "all" root and no leaves is true in every evaluation, so the timing alone decides when it
    // fires.
    CRules rules(5, 60);
    rules.Add(17, u"always", WARN_NODE_ALL);
    const _taguuid_t id = Attach(rules.list);
    Start();
    Connect();
    EXPECT_EQ(Turn(), 10) << "no tour: nothing to do";
    m_samples.StartTour();
    EXPECT_EQ(Turn(), 0) << "the tour is taken up";
    EXPECT_EQ(m_samples.TourRefs(), 2) << "the manager holds the tour";
    EXPECT_TRUE(m_warnings.list.empty()) << "nothing is evaluated in the take-up turn";
    // The clock already stands at the time of the next turn, so t0 is the tick at which the first
    // evaluation has to fire.
    const uint32_t t0 = SysGetTickCount();
    EXPECT_EQ(Turn(), 0);
    ASSERT_EQ(m_warnings.list.size(), 1u);
    EXPECT_TRUE(SameUuid(m_warnings.list[0].unit, id));
    EXPECT_EQ(m_warnings.list[0].kind, 17);
    EXPECT_EQ(m_warnings.list[0].text, "always");
    EXPECT_EQ(m_warnings.list[0].tick, t0);
    // Evaluations every 5 s; the rule is due again 60 s after it fired.
    for (int i = 0; i < 70; ++i) Turn(1000);
    // The 70 turns run from t0 + 1 s to t0 + 70 s. The evaluation at 60 s falls on the 5 s grid
    // and fires again; the next firing would be at 120 s, outside the loop, so the total is two.
    ASSERT_EQ(m_warnings.list.size(), 2u);
    EXPECT_EQ(m_warnings.list[1].tick - t0, 60000u);
}

TEST_F(WarningMgr, TheCheckIntervalCountsWholeSeconds)
{
    CRules rules(2, 0);
    rules.Add(1, u"every evaluation", WARN_NODE_ALL);
    Attach(rules.list);
    Start();
    Connect();
    m_samples.StartTour();
    // The take-up turn evaluates nothing, and a step of 0 ms leaves the clock where it is, so the
    // first evaluation happens exactly at t0.
    Turn(0);
    const uint32_t t0 = SysGetTickCount();
    Turn(1999);  // fires at t0
    Turn(1999);  // 1,999 ms: one whole second, skipped
    Turn(1);     // 3,998 ms: evaluated, fires
    Turn(1000);  // 1 ms later: skipped
    ASSERT_EQ(m_warnings.list.size(), 2u);
    EXPECT_EQ(m_warnings.list[0].tick - t0, 0u);
    // The interval runs from the last evaluation, not from the last turn. At 3,998 ms three whole
    // seconds have passed since t0, enough for an interval of 2; counted from the skipped turn at
    // 1,999 ms it would be one second, and the rule would stay silent.
    EXPECT_EQ(m_warnings.list[1].tick - t0, 3998u);
}

TEST_F(WarningMgr, OnlyTheFirstDueRuleOfAUnitFiresInATurn)
{
    // The span of 60 s is far longer than the three turns, so each of these two rules can fire
    // once at most and the second gets its chance when the first is not due.
    CRules spaced(0, 60);
    spaced.Add(1, u"one", WARN_NODE_ALL);
    spaced.Add(2, u"two", WARN_NODE_ALL);
    // With a span of 0 the first rule is due again in the very next evaluation, so it hides the
    // one behind it for good.
    CRules always(0, 0);
    always.Add(3, u"first", WARN_NODE_ALL);
    always.Add(4, u"never", WARN_NODE_ALL);
    Attach(spaced.list);
    Attach(always.list);
    Start();
    Connect();
    m_samples.StartTour();
    Turn();
    // The limit of one rule per turn holds for each unit by itself, which is why both units can
    // report in the same turn, in the order they were attached.
    for (int i = 0; i < 3; ++i) Turn();
    std::vector<std::string> texts;
    for (const Warning& w : m_warnings.list) texts.push_back(w.text);
    // Turn 1: "one" and "first"; turn 2: "two" (one is not due) and "first";
    // turn 3: only "first".
    const std::vector<std::string> expected = {"one", "first", "two", "first", "first"};
    EXPECT_EQ(texts, expected);
}

TEST_F(WarningMgr, TheEndOfATourResetsTheTimings)
{
    // A span of 600 s is much longer than the whole test, so a second warning can only come from
    // timings that were reset.
    CRules rules(0, 600);
    rules.Add(1, u"once per tour", WARN_NODE_ALL);
    Attach(rules.list);
    Start();
    Connect();
    m_samples.StartTour();
    Turn();
    Turn();
    Turn();
    EXPECT_EQ(m_warnings.list.size(), 1u);
    m_samples.EndTour();
    // Noticing the end takes a turn of its own that returns 0; the next one finds no tour and
    // returns 10.
    EXPECT_EQ(Turn(), 0) << "the tour ended";
    EXPECT_EQ(Turn(), 10);
    m_samples.StartTour();
    EXPECT_EQ(Turn(), 0);
    EXPECT_EQ(m_warnings.list.size(), 1u) << "the new tour's take-up turn";
    Turn();
    EXPECT_EQ(m_warnings.list.size(), 2u) << "timings restarted with the new tour";
    // A different tour: the held one ends first, the new one comes next.
    m_samples.StartTour();
    // The manager still holds the old tour object, so the new one cannot have the same address.
    // This turn lets the old tour go, the next takes up the new one, and the third evaluates and
    // fires.
    EXPECT_EQ(Turn(), 0);
    EXPECT_EQ(Turn(), 0);
    Turn();
    EXPECT_EQ(m_warnings.list.size(), 3u);
    // Without a connection nothing is evaluated.
    Disconnect();
    // The new tour is still being recorded here, so the 10 comes from the lost link alone.
    EXPECT_EQ(Turn(), 10);
}

TEST_F(WarningMgr, ASpeedRuleFiresOnceTheCarIsFasterThanItsLimit)
{
    // The long span of 3,600 s keeps the rule from firing a second time, so one entry in the list
    // marks the first turn above the limit.
    CRules rules(0, 3600);
    rules.Add(2, u"faster than 30", WARN_NODE_ALL, {IntLeaf(1052, WARN_REL_GREATER, 30)});
    Attach(rules.list);
    Start();
    Connect();
    m_samples.StartTour();
    Turn(500);
    int before = 0;
    // 40 turns of 250 ms cover 10 s, twice the 5 s the car needs to reach 60 km/h, so the limit of
    // 30 is passed well within the loop.
    for (int i = 0; i < 40 && m_warnings.list.empty(); ++i) {
        // Read before the turn polls anew, so after the loop it holds the value of the turn before
        // the warning, while DecodedSpeed then gives the value that fired. At most 30 before and
        // more than 30 after proves that no turn was missed.
        before = DecodedSpeed();
        Turn(250);
    }
    ASSERT_EQ(m_warnings.list.size(), 1u);
    EXPECT_LE(before, 30) << "the turn before the warning";
    EXPECT_GT(DecodedSpeed(), 30);
    EXPECT_EQ(m_warnings.list[0].text, "faster than 30");
}

TEST_F(WarningMgr, ThePollRequestCarriesTheRulesPids)
{
    CRules rules;
    tagWarningAction_t& a = rules.Add(1, u"pids", WARN_NODE_ANY, {IntLeaf(1040, WARN_REL_GREATER, 100)}, 1);
    // Most of the items sit in the child node, so their PIDs show up in the request only if the
    // whole tree is walked, not just the root's leaves. The reference from Add is used before any
    // further Add, which would move the rule.
    SetNode(&a.stCond.pChildren[0], WARN_NODE_ALL,
            {IntLeaf(1051, WARN_REL_GREATER, 5000), IntLeaf(4098, WARN_REL_GREATER, 60),
             RealLeaf(4103, WARN_REL_GREATER, 1.0), IntLeaf(4112, WARN_REL_GREATER, 10), IntLeaf(3, 19, 0)});
    Attach(rules.list);
    Start();
    _tagVSDAContentRequest_t first, second;
    ASSERT_EQ(m_mgr->GetPollRequest(&first, &second), 0);
    const _tagVSDAContentRequest_t zero{};
    EXPECT_EQ(std::memcmp(&first, &zero, sizeof(first)), 0) << "nothing in the first list";
    EXPECT_EQ(second.nKind, VSDA_REQ_PIDS);
    // Unconnected: no supported PIDs for the fuel items.
    uint8_t expected[kVSDAPidBitmapSize] = {};
    // The whole bitmap is compared, so a PID too many fails as well as a missing one. The position
    // item 3 in the rule adds none.
    for (int pid : {0x05, 0x0C, 0x0D}) SetPidSupportBit(expected, pid);
    EXPECT_EQ(std::memcmp(second.ucPids, expected, sizeof(expected)), 0);
    Connect();
    ASSERT_EQ(m_mgr->GetPollRequest(&first, &second), 0);
    uint8_t supported[kVSDAPidBitmapSize] = {};
    m_vda->GetSensor()->GetSupportedPids(supported);
    ASSERT_NE(GetFuelCalcMethod(supported), 0) << "the car has a fuel formula";
    // The fuel PIDs depend on what the connected car supports and are added to the three already
    // expected, so the request has to be the union of both.
    AddFuelCalcPids(supported, expected);
    EXPECT_EQ(std::memcmp(second.ucPids, expected, sizeof(expected)), 0);
    // The other requests: none.
    _tagVSDAContentRequest_t instant;
    // A kind other than 0 is put in first to show that the manager clears the request even though
    // it answers that it has none.
    instant.nKind = 5;
    EXPECT_EQ(m_mgr->GetInstantRequest(&instant), -17);
    EXPECT_EQ(instant.nKind, 0);
    EXPECT_EQ(m_mgr->OnContentUpdated(&second), 10);
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);
}

TEST_F(WarningMgr, AUnitEditedDuringATourTakesEffectAtTheNextEvaluation)
{
    // With a span of 3,600 s the old rule stays silent after its one warning, so whatever fires
    // after the edit comes from the new list.
    CRules rules(0, 3600);
    rules.Add(1, u"old", WARN_NODE_ALL);
    const _taguuid_t id = Attach(rules.list);
    Start();
    Connect();
    m_samples.StartTour();
    Turn();
    Turn();
    Turn();
    ASSERT_EQ(m_warnings.list.size(), 1u);
    CRules edited(0, 3600);
    edited.Add(2, u"new", WARN_NODE_ALL);
    IWarningUnit* unit = Unit(id);
    // The edit goes to the unit through the controller and the manager is not told by the test.
    // The new rule fires in the next turn, so the edited list does not inherit the wait of the old
    // one.
    ASSERT_EQ(unit->SetActions(&edited.list), 0);
    unit->Release();
    Turn();
    ASSERT_EQ(m_warnings.list.size(), 2u);
    EXPECT_EQ(m_warnings.list[1].text, "new");
    EXPECT_EQ(m_warnings.list[1].kind, 2);
}

TEST_F(WarningMgr, TheEvaluatorsFollowTheVehiclesList)
{
    CRules rules;
    rules.Add(1, u"x", WARN_NODE_ALL);
    const _taguuid_t a = Attach(rules.list);
    const _taguuid_t b = Attach(rules.list);
    const _taguuid_t c = Attach(rules.list);
    // An entry whose unit cannot be given: dropped at Init, the next one is
    // still examined.
    _taguuid_t ghost{};
    ghost.Data1 = 0x6057;
    // The controller may accept or refuse the unknown unit, so the result is kept for the failure
    // text only; in both cases the entry must be gone after Init.
    const bool ghostListed = m_ctrl.AddVehicleUnit(m_vehicle, ghost, 1) == 0;
    auto same = [](const std::vector<_taguuid_t>& x, const std::vector<_taguuid_t>& y) {
        return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(), SameUuid);
    };
    Start();
    EXPECT_TRUE(same(Order(), {a, b, c}));
    int has = 0;
    m_ctrl.IsVehicleHasUnit(m_vehicle, ghost, &has);
    EXPECT_EQ(has, 0) << (ghostListed ? "listed, then dropped" : "never listed");

    // The direct calls from here on change the manager's evaluators but not the controller's list,
    // which stays a, b, c. A replace takes the entry at 0 out and puts it back at 2, moving the
    // others up; an exchange swaps the two entries and leaves the middle one alone.
    m_mgr->OnReplaceUnit(m_vehicle, 0, 2);
    EXPECT_TRUE(same(Order(), {b, c, a}));
    m_mgr->OnExchangeUnit(m_vehicle, 0, 2);
    EXPECT_TRUE(same(Order(), {a, c, b}));
    _taguuid_t other{};
    other.Data1 = 0x07E4;
    m_mgr->OnRemoved(other, a);
    m_mgr->OnExchangeUnit(other, 0, 1);
    EXPECT_TRUE(same(Order(), {a, c, b})) << "another vehicle's events";
    m_mgr->OnRemoved(m_vehicle, c);
    EXPECT_TRUE(same(Order(), {a, b}));
    // An index outside the list is brought to its nearest end: -5 inserts at the front, 99
    // appends.
    m_mgr->OnAdded(m_vehicle, c, -5);
    EXPECT_TRUE(same(Order(), {c, a, b}));
    m_mgr->OnRemoved(m_vehicle, c);
    m_mgr->OnAdded(m_vehicle, c, 99);
    EXPECT_TRUE(same(Order(), {a, b, c}));
    m_mgr->OnAdded(m_vehicle, ghost, 0);
    EXPECT_EQ(m_mgr->GetUnitCount(), 3) << "no evaluator without a unit";
    // The controller's own notifications.
    ASSERT_EQ(m_ctrl.RemoveVehicleUnit(m_vehicle, b), 0);
    EXPECT_TRUE(same(Order(), {a, c}));
    ASSERT_EQ(m_ctrl.ExchangeVehicleUnit(m_vehicle, 0, 1), 0);
    // Rebuilding from the controller's list must keep the swapped order c, a.
    m_mgr->OnUpdatedAll();
    EXPECT_TRUE(same(Order(), {c, a}));
    // Removing the unit from the controller altogether also takes it out of the vehicle's
    // evaluators, without a RemoveVehicleUnit call.
    ASSERT_EQ(m_ctrl.RemoveUnit(a), 0);
    EXPECT_TRUE(same(Order(), {c}));
    ASSERT_EQ(m_mgr->Uninit(), 0);
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, b, 0), 0);
    EXPECT_EQ(m_mgr->GetUnitCount(), 0) << "no longer listening";
}

// With both copies of the warning unit list damaged, the list is rebuilt from
// the unit folders: the warnings are listed again, but nothing in the vehicle's
// folder says which of them it used, so the vehicle has none until they are
// set again, which the log says once. A warning set again survives the next
// start.
TEST_F(WarningMgr, ADamagedWarningListKeepsTheWarningsAndSaysTheVehicleLostThem)
{
    CRules rules;
    rules.Add(1, u"x", WARN_NODE_ALL);
    const _taguuid_t a = Attach(rules.list);
    // Both copies have to be on disk before they can be damaged, and the controller has to be shut
    // down first so that the next Init reads the files instead of its memory.
    ASSERT_EQ(m_ctrl.ForceSaveToFileSys(), 0);
    const std::string kind = m_ctrl.GetCtrlFolder();
    m_ctrl.Uninit();
    kvtest::DamageFile(kind + "mgr.db", kvtest::Damage::BothCopies);
    ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
    EXPECT_EQ(m_ctrl.IsUnitListed(a), 1);
    // The hook is a plain function pointer, so its lambda cannot capture; a static list can be
    // reached without that. It is cleared because it would survive a repeated run of the test.
    static std::vector<std::string> lines;
    lines.clear();
    SysSetLogHook([](const char* text) -> int32_t {
        lines.emplace_back(text);
        return 0;
    });
    Start();
    // The hook is in place just around Start, so the one line counted below comes from the
    // manager's start and not from the controller's Init above.
    SysSetLogHook(nullptr);
    EXPECT_EQ(m_mgr->GetUnitCount(), 0);
    const auto said = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("rebuilt without the vehicles' lists") != std::string::npos;
    });
    EXPECT_EQ(said, 1);
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, a, 0), 0);
    EXPECT_EQ(m_mgr->GetUnitCount(), 1);
    // The manager goes first because it listens to the controller. No forced save is made this
    // time, so the second start shows that the new entry reaches the disk without one.
    m_mgr.reset();
    m_ctrl.Uninit();
    ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
    Start();
    EXPECT_EQ(m_mgr->GetUnitCount(), 1);
}

TEST_F(WarningMgr, ListChangesOnTheOnlineThreadMeetTheVehicleThreadWithoutDeadlock)
{
    CRules rules(0, 0);
    rules.Add(1, u"x", WARN_NODE_ALL);
    const _taguuid_t a = Attach(rules.list);
    // Listed with the controller but not yet attached to the vehicle, so the other thread can add
    // and remove it over and over, while unit a stays attached throughout.
    const _taguuid_t b = ListedUnit(rules.list);
    Connect();
    m_samples.StartTour();
    std::atomic<bool> stop{false};
    // This thread enters through the controller, whose notifications lead into the manager; the
    // loop below enters through the manager, which asks the controller. If the two took their
    // locks in opposite orders, the test would hang rather than fail a check.
    std::thread online([&] {
        while (!stop.load()) {
            m_ctrl.AddVehicleUnit(m_vehicle, b, 0);
            m_ctrl.RemoveVehicleUnit(m_vehicle, b);
            IWarningUnit* unit = Unit(a);
            if (unit != nullptr) {
                unit->SetTitle(unit->GetRefCount() % 2 == 0 ? u"p" : u"q");
                unit->Release();
            }
        }
    });
    for (int i = 0; i < 200; ++i) {
        // A new manager per round makes Init and Uninit, where it starts and stops listening, meet
        // the notifications as well, not just the turns in between.
        CVehicleWarningMgr mgr;
        ASSERT_EQ(mgr.Init(&m_vtb), 0);
        for (int j = 0; j < 3; ++j) {
            _tagVSDAContentRequest_t first, second;
            mgr.GetPollRequest(&first, &second);
            mgr.Process();
        }
        ASSERT_EQ(mgr.Uninit(), 0);
    }
    stop = true;
    // The thread uses the test's locals by reference, so it has to be joined before they go out of
    // scope.
    online.join();
}
