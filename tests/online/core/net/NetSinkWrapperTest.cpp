// The network bridge over a scripted network table: wiring of all 67 entries,
// delivery of completions on the logic thread, cancels, null entries, and late
// answers after Stop.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/COLNetCallRegistry.h"
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/core/net/OLNewActionID.h"
#include "tests/online/core/net/CFakeNetTable.h"
#include "tests/online/core/net/CTestLogicThread.h"
#include "tests/online/core/net/CTestNetAction.h"
#include "tests/online/core/net/NetSinkProbes.h"
#include "tests/online/core/net/OLCBNSinkEntries.h"

namespace {

// ---------------------------------------------------------------------------
// Table layout and wiring
// ---------------------------------------------------------------------------

TEST(NetSinkTable, EveryEntrySitsAtItsIndex)
{
    // 67 pointers of 8 bytes each make 536, so this holds on a 64-bit build and stops compiling if
    // an entry is added, dropped or padded.
    static_assert(sizeof(tagOLCBNSinkMgr_t) == 536);
    EXPECT_EQ(offsetof(tagOLCBNSinkMgr_t, Start), 0u);
    EXPECT_EQ(offsetof(tagOLCBNSinkMgr_t, Resume), 3 * sizeof(void*));
    std::set<int> kinds;
// Expanded once per request entry by the list macro. It compares the member's offset with index
// times pointer size, so a swapped pair of entries fails with the member's name, and it collects
// the kinds for the count below. A kind used twice would collapse in the set and leave fewer than
// 63, which is 67 less the four head entries.
#define CHECK_ENTRY(index, member, kind)                                  \
    EXPECT_EQ(offsetof(tagOLCBNSinkMgr_t, member), (index) * sizeof(void*)) << #member; \
    kinds.insert(kind);
    OLCBN_SINK_REQUEST_ENTRIES(CHECK_ENTRY)
#undef CHECK_ENTRY
    EXPECT_EQ(kinds.size(), 63u);  // every request entry has its own kind
    EXPECT_EQ(kinds.count(0x10001), 1u);
    EXPECT_EQ(kinds.count(0x7000b), 1u);
    EXPECT_EQ(kinds.count(0x90002), 1u);
}

// Runs the same checks on a bridge with a table and on one built from a null table, so callers may
// fetch a sub-sink without testing either the table or the returned pointer.
TEST(NetSinkTable, SubSinksAreNeverNull)
{
    CFakeNetTable fake;
    auto full = std::make_unique<COLNetSinkWrapper>(fake.Table());
    auto empty = std::make_unique<COLNetSinkWrapper>(nullptr);
    for (COLNetSinkWrapper* bridge : {full.get(), empty.get()}) {
        IOLCBNMgrSink* sink = bridge;
        // The set keeps distinct addresses, so two getters answering the same object would bring
        // the size below 8.
        std::set<const void*> subs{sink->GetUserSink(), sink->GetSampleSink(), sink->GetMBSink(), sink->GetDiagSink(),
                                   sink->GetWarnSink(), sink->GetStatSink(), sink->GetGroupSink(), sink->GetNotifySink()};
        EXPECT_EQ(subs.size(), 8u);
        EXPECT_EQ(subs.count(nullptr), 0u);
        EXPECT_EQ(sink->GetUserSink(), sink->GetUserSink());
    }
}

TEST(NetSinkTable, HeadEntriesPassThrough)
{
    CFakeNetTable fake;
    COLNetSinkWrapper bridge(fake.Table());
    EXPECT_EQ(bridge.Start(), 0);
    EXPECT_EQ(bridge.Pause(), 0);
    EXPECT_EQ(bridge.Resume(), 0);
    EXPECT_EQ(bridge.Stop(), 0);
    std::vector<int> order;
    for (const tagFakeNetCall_t& c : fake.Calls()) {
        order.push_back(c.entry);
        EXPECT_TRUE(c.args.empty());
    }
    // Start, Pause, Resume and Stop are called in that order, yet Stop sits at index 1 of the
    // table, so the recorded indexes read 0, 2, 3, 1.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 1}));

    // With no table there is nothing to forward to, and the four head calls answer -1 instead of
    // dereferencing null.
    COLNetSinkWrapper none(nullptr);
    EXPECT_EQ(none.Start(), -1);
    EXPECT_EQ(none.Stop(), -1);
    EXPECT_EQ(none.Pause(), -1);
    EXPECT_EQ(none.Resume(), -1);
}

// The slot a probe's argument came from: an int or float getter answers its slot
// number, a pointer getter the address of its slot inside the probe.
int SlotOf(const CNetProbeSlots* probe, uintptr_t word)
{
    auto base = reinterpret_cast<uintptr_t>(probe->slots);
    // The range is half open: a word equal to the end of the array is taken as a plain number, not
    // as a slot address.
    if (word >= base && word < base + sizeof(probe->slots)) {
        // Slots are 64 bytes apart, so a pointer 704 bytes past the start comes from slot 11. The
        // division also maps a pointer into the middle of a slot to that slot.
        return static_cast<int>((word - base) / 64);
    }
    return static_cast<int>(word);
}

// Sends one probe through each row of the probe list and works back from the recorded argument
// words to the getters the bridge called. This catches two arguments of the same type being
// swapped, which the compiler would accept.
TEST(NetSinkTable, EveryRequestEntryGetsItsGettersAndCompletes)
{
    CFakeNetTable fake;
    COLNetSinkWrapper bridge(fake.Table());
    OLSetNetActionMgr(nullptr);  // probes are finished into nothing and kept by the test
    // This test sends from its own thread rather than through a logic thread, so it sets the label
    // that the recorded calls are compared with. The label is cleared at the end so that it does
    // not carry over to a later test.
    CFakeNetTable::SetThreadLabel("Obd2LogicMainThread");

    // Slots each entry reads, where the order matters.
    const std::vector<std::pair<int, std::vector<int>>> expected = {
        {4, {}},                           // version search: no parameter
        {5, {11}},                         // software download: the path only
        {6, {10, 11, 12, 14}},             // register: account, profile, count, array
        {9, {12, 11}},                     // password: old, then new
        {13, {11, 12}},                    // result setter first
        {21, {10, 11, 13}},                // user sync: profile, count, array
        {43, {10, 11, 12, 13, 14, 15}},    // report search
        {54, {10, 11}},                    // group search: text, vehicle
        {62, {10, 11, 14, 15, 13, 12}},    // provider, vehicle, begin, end, count, offset
        {63, {10, 11, 14, 15, 13, 12}},
        {64, {10, 11, 14, 15, 13, 12}},
    };
    // Counts the rows of the table above that were really compared. Without the final check, a row
    // whose entry matches no probe would be skipped in silence.
    int seen = 0;
    for (const tagNetProbe_t& probe : kNetProbes) {
        SCOPED_TRACE(probe.entry);
        fake.ScriptCode(probe.entry, -17);
        IOLCBNAction* request = probe.make();
        // The probe is reached through two unrelated base types, so this needs a dynamic cast. A
        // null result ends the test before the slots are read.
        const CNetProbeSlots* slots = dynamic_cast<const CNetProbeSlots*>(request);
        ASSERT_NE(slots, nullptr);
        int before = fake.CallCount();
        probe.send(&bridge, request);
        std::vector<tagFakeNetCall_t> calls = fake.Calls();
        ASSERT_EQ(static_cast<int>(calls.size()), before + 1);
        const tagFakeNetCall_t& call = calls.back();
        EXPECT_EQ(call.entry, probe.entry);
        EXPECT_EQ(call.threadLabel, "Obd2LogicMainThread");
        std::vector<int> read;
        for (uintptr_t w : call.words) {
            int slot = SlotOf(slots, w);
            EXPECT_GE(slot, 9);
            EXPECT_LE(slot, 19);
            read.push_back(slot);
        }
        // A getter used for two arguments would appear twice in the list and once in the set,
        // making the sizes differ.
        EXPECT_EQ(std::set<int>(read.begin(), read.end()).size(), read.size());
        for (const auto& [entry, order] : expected) {
            if (entry == probe.entry) {
                EXPECT_EQ(read, order);
                ++seen;
            }
        }
        // The completion stored the code once.
        EXPECT_EQ(slots->results, 1);
        EXPECT_EQ(request->GetRet(), -17);
        request->Release();
    }
    EXPECT_EQ(seen, static_cast<int>(expected.size()));
    EXPECT_EQ(bridge.GetOpenCallCount(), 0);
    CFakeNetTable::SetThreadLabel("");
}

// Takes one entry out of the table at a time. The sender gets -1 as its return value and the
// request is completed with -1 as well, once, so code waiting on the request is not left hanging.
// The fake's call count stays 0 because no other entry is called in its place.
TEST(NetSinkTable, NullEntryFailsItsRequestWithMinusOne)
{
    CFakeNetTable fake;
    OLSetNetActionMgr(nullptr);
    for (const tagNetProbe_t& probe : kNetProbes) {
        SCOPED_TRACE(probe.entry);
        tagOLCBNSinkMgr_t table = fake.TableWithout(probe.entry);
        COLNetSinkWrapper bridge(&table);
        IOLCBNAction* request = probe.make();
        EXPECT_EQ(probe.send(&bridge, request), -1);
        EXPECT_EQ(request->GetRet(), -1);
        EXPECT_EQ(dynamic_cast<const CNetProbeSlots*>(request)->results, 1);
        EXPECT_EQ(bridge.GetOpenCallCount(), 0);
        request->Release();
    }
    EXPECT_EQ(fake.CallCount(), 0);
}

// ---------------------------------------------------------------------------
// Requests through the bridge and the request manager
// ---------------------------------------------------------------------------

struct tagDelivery_t {
    // Raised last in the callback, after the plain fields are written, so a thread that sees the
    // new count also sees those fields.
    std::atomic<int> callbacks{0};
    std::thread::id thread;
    // 99 is not among the codes scripted here, and -1 below is not a possible tour count, so a
    // callback that never ran cannot pass for a real answer.
    int ret = 99;
    std::u16string name;
    int tours = -1;
    bool nullOutside = false;
};

// Runs inside the manager's dispatch. It copies what the tests check into the delivery record,
// because the request may be released once the callback has returned.
void Delivered(void* param, IOLCBNAction* request)
{
    auto* d = static_cast<tagDelivery_t*>(param);
    auto* action = static_cast<CTestNetAction*>(request);
    d->thread = std::this_thread::get_id();
    d->ret = action->GetRet();
    d->name = action->GetName();
    d->tours = action->GetTourCount();
    // Probes the two indexes just outside the valid range: with 3 tours these are -1 and 3, and
    // with none they are -1 and 0.
    d->nullOutside = action->GetTourByIdx(-1) == nullptr && action->GetTourByIdx(action->GetTourCount()) == nullptr;
    d->callbacks.fetch_add(1);
}

// Builds the chain from fake table to bridge to manager for each test. Manager calls that change
// its state go through the logic thread, and the tests rely on Run returning after its lambda has
// finished.
class NetBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bridge = std::make_unique<COLNetSinkWrapper>(m_fake.Table());
        m_mgr = std::make_unique<COLNetActionMgr>(m_bridge.get());
        OLSetNetActionMgr(m_mgr.get());
        m_logic.Run([this] { m_mgr->Start(); });
        for (int i = 0; i < 3; ++i) {
            SysMemSet(&m_tours[i], 0, sizeof(m_tours[i]));
            m_tours[i].startTime = 1000 + i;
        }
    }
    void TearDown() override
    {
        // The manager is stopped on its own thread first, then destroyed before the bridge, since
        // it holds a plain pointer to the bridge.
        m_logic.Run([this] { m_mgr->Stop(); });
        m_mgr.reset();
        m_bridge.reset();
        OLSetNetActionMgr(nullptr);
        // The registry's count is shared by all bridges, so a call left open by one test shows up
        // here and not in a later test.
        EXPECT_EQ(COLNetCallRegistry::GetOpenCount(), 0);
    }

    // Adds a test request on the logic thread; answers its id.
    unsigned Add(CTestNetAction* action, tagDelivery_t* delivery, const char16_t* text = u"abc", const char* path = "/tmp/x")
    {
        action->SetCallback(delivery, &Delivered);
        action->SetParam(text, path);
        // Read before the request is handed over. A request that is refused may already be
        // released when Run returns.
        unsigned id = action->GetID();
        m_logic.Run([this, action] { m_mgr->AddAction(action); });
        return id;
    }
    // One turn of the logic thread: finished requests are dispatched and their callbacks run here,
    // not in the code that completes them.
    void Drain()
    {
        m_logic.Run([this] { m_mgr->DispatchFinished(); });
    }

    CFakeNetTable m_fake;
    CTestLogicThread m_logic;
    std::unique_ptr<COLNetSinkWrapper> m_bridge;
    std::unique_ptr<COLNetActionMgr> m_mgr;
    // Shared by the requests of a test and raised when one is released, so it exposes both a leak
    // (too low) and a double release (too high).
    std::atomic<int> m_releases{0};
    tagOLCBNTourInfo_t m_tours[3];
};

TEST_F(NetBridgeTest, AnswerBeforeTheEntryReturnsArrivesOnTheNextTurn)
{
    tagTestNetResult_t result{u"pic-1", 3, m_tours};
    // Just the address of the result is passed on, so the result and the tours it points to must
    // still exist when the entry answers.
    m_fake.Script<OLCBNNetUpdateVehiclePortraitDone_t>(15, 0, static_cast<const void*>(&result));
    tagDelivery_t d;
    auto* action = new CTestNetAction(15, &m_releases);
    Add(action, &d);
    // Answered inside AddAction, but no callback within that turn.
    EXPECT_EQ(d.callbacks.load(), 0);
    EXPECT_EQ(m_mgr->GetFinishedCount(), 1);
    Drain();
    EXPECT_EQ(d.callbacks.load(), 1);
    EXPECT_EQ(d.thread, m_logic.GetId());
    EXPECT_EQ(d.ret, 0);
    EXPECT_EQ(d.name, u"pic-1");
    EXPECT_EQ(d.tours, 3);
    EXPECT_TRUE(d.nullOutside);
    EXPECT_EQ(m_releases.load(), 1);
    ASSERT_EQ(m_fake.CallCount(15), 1);
    EXPECT_EQ(m_fake.Calls().back().threadLabel, "Obd2LogicMainThread");
}

// Follows a held call through its stages: sent and open, answered on a foreign thread and closed,
// then delivered by the next dispatch. The first Drain shows that nothing is delivered before the
// answer exists.
TEST_F(NetBridgeTest, AnswerFromAnotherThreadArrivesOnTheLogicThread)
{
    tagTestNetResult_t result{u"late", 2, m_tours};
    for (int entry : {18, 20, 38, 46, 48, 65}) {
        SCOPED_TRACE(entry);
        m_fake.SetMode(entry, EFakeNetMode::kLater);
        m_fake.Script<OLCBNNetSearchNotifyDone_t>(entry, 0, static_cast<const void*>(&result));
        tagDelivery_t d;
        // The counter runs on across the loop, so each pass compares with its own starting value.
        int releases = m_releases.load();
        Add(new CTestNetAction(entry, &m_releases), &d);
        Drain();
        EXPECT_EQ(d.callbacks.load(), 0);
        EXPECT_EQ(m_bridge->GetOpenCallCount(), 1);
        EXPECT_EQ(m_fake.CompleteHeldOnThread(), 1);
        EXPECT_EQ(m_bridge->GetOpenCallCount(), 0);
        Drain();
        EXPECT_EQ(d.callbacks.load(), 1);
        EXPECT_EQ(d.thread, m_logic.GetId());
        EXPECT_EQ(d.name, u"late");
        EXPECT_EQ(d.tours, 2);
        EXPECT_EQ(m_releases.load(), releases + 1);
    }
}

TEST_F(NetBridgeTest, EntryReceivesPointersIntoTheRequest)
{
    m_fake.SetMode(15, EFakeNetMode::kNever);
    std::u16string longText(40, u'x');
    const std::string path511(511, 'p');
    const std::string path512(512, 'p');
    struct tagCase_t {
        const char16_t* text;
        const char* path;
        size_t textLen;
        size_t pathLen;
    } cases[] = {
        {u"short", "/tmp/a", 5, 6},
        {longText.c_str(), path511.c_str(), 31, 511},  // text cut to its size minus one
        {u"", path512.c_str(), 0, 0},                  // a path of 512 bytes is stored empty
    };
    // Declared outside the loop because the unanswered requests keep its address as their callback
    // parameter until Stop.
    tagDelivery_t d;
    for (const tagCase_t& c : cases) {
        auto* action = new CTestNetAction(15, &m_releases);
        Add(action, &d, c.text, c.path);
        const tagFakeNetCall_t call = m_fake.Calls().back();
        ASSERT_EQ(call.args.size(), 2u);
        auto* text = static_cast<const char16_t*>(std::any_cast<const void*>(call.args[0]));
        auto* path = static_cast<const char*>(std::any_cast<const void*>(call.args[1]));
        // Still pending: the request is alive and the pointers are its own.
        EXPECT_EQ(text, action->GetText());
        EXPECT_EQ(path, action->GetPath());
        EXPECT_EQ(std::u16string(text).size(), c.textLen);
        EXPECT_EQ(std::string(path).size(), c.pathLen);
    }
    // Never answered: Stop ends the calls and the manager releases the requests.
    m_logic.Run([this] { m_mgr->Stop(); });
    EXPECT_EQ(d.callbacks.load(), 0);
    EXPECT_EQ(m_releases.load(), 3);
    // Leaves the manager running, as SetUp did, for the Stop in TearDown.
    m_logic.Run([this] { m_mgr->Start(); });
}

// A full result is scripted along with each failure code, so empty fields prove that the payload
// is ignored on failure and not that it was missing. The callback still runs once and carries the
// code unchanged.
TEST_F(NetBridgeTest, FailureCodeLeavesEveryResultEmpty)
{
    tagTestNetResult_t result{u"ignored", 3, m_tours};
    for (int code : {-1, -17, -21, -24, -25}) {
        m_fake.Script<OLCBNNetUpdateVehiclePortraitDone_t>(15, code, static_cast<const void*>(&result));
        tagDelivery_t d;
        Add(new CTestNetAction(15, &m_releases), &d);
        Drain();
        EXPECT_EQ(d.callbacks.load(), 1);
        EXPECT_EQ(d.ret, code);
        EXPECT_EQ(d.name, u"");
        EXPECT_EQ(d.tours, 0);
        EXPECT_TRUE(d.nullOutside);
    }
}

TEST_F(NetBridgeTest, NullEntryFailsOnTheNextTurn)
{
    m_logic.Run([this] { m_mgr->Stop(); });
    tagOLCBNSinkMgr_t table = m_fake.TableWithout(15);
    m_bridge = std::make_unique<COLNetSinkWrapper>(&table);
    // The manager still holds the old bridge's address until this call, which is why it was
    // stopped before the bridge was replaced.
    m_mgr->SetNetSink(m_bridge.get());
    m_logic.Run([this] { m_mgr->Start(); });
    tagDelivery_t d;
    Add(new CTestNetAction(15, &m_releases), &d);
    EXPECT_EQ(d.callbacks.load(), 0);
    // The failure takes the same road as an answer: it is queued while the request is added and
    // reaches the callback on the next dispatch.
    Drain();
    EXPECT_EQ(d.callbacks.load(), 1);
    EXPECT_EQ(d.ret, -1);
    EXPECT_EQ(m_fake.CallCount(15), 0);
}

// Cancelling and releasing are separate steps. The cancel succeeds at once, but the entry may
// still use pointers into the request, so its release waits for the held answer.
TEST_F(NetBridgeTest, CancelledWhileTheEntryRunsIsReleasedWithoutCallback)
{
    m_fake.SetMode(15, EFakeNetMode::kLater);
    tagDelivery_t d;
    unsigned id = Add(new CTestNetAction(15, &m_releases), &d);
    int cancelled = 0;
    m_logic.Run([&] { cancelled = m_mgr->CancelAction(id); });
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(m_releases.load(), 0);  // the table still holds it
    EXPECT_EQ(m_fake.CompleteHeldOnThread(), 1);
    // Checked before Drain: the release happens with the late answer itself and needs no further
    // dispatch.
    EXPECT_EQ(m_releases.load(), 1);
    Drain();
    EXPECT_EQ(d.callbacks.load(), 0);
}

// A stopped manager still takes over the request it is given: it releases it without calling the
// entry or the callback, so the caller must not release it again.
TEST_F(NetBridgeTest, RequestAddedToAStoppedManagerIsNotSent)
{
    m_logic.Run([this] { m_mgr->Stop(); });
    tagDelivery_t d;
    Add(new CTestNetAction(15, &m_releases), &d);
    Drain();
    EXPECT_EQ(m_fake.CallCount(15), 0);
    EXPECT_EQ(m_releases.load(), 1);
    EXPECT_EQ(d.callbacks.load(), 0);
    m_logic.Run([this] { m_mgr->Start(); });
}

TEST_F(NetBridgeTest, SecondAnswerToOneCallIsIgnored)
{
    tagDelivery_t d;
    Add(new CTestNetAction(15, &m_releases), &d);
    Drain();
    ASSERT_EQ(d.callbacks.load(), 1);
    // The request is gone; the same call answered again touches nothing.
    EXPECT_EQ(m_fake.FireAgain(m_fake.CallCount() - 1), -1);
    Drain();
    EXPECT_EQ(d.callbacks.load(), 1);
    EXPECT_EQ(m_releases.load(), 1);
}

// Late answers after Stop, in every Stop mode of the table: nothing freed is
// touched (AddressSanitizer) and no callback runs.
class NetBridgeStopTest : public NetBridgeTest, public ::testing::WithParamInterface<EFakeNetStopMode> {};

TEST_P(NetBridgeStopTest, AnswersAfterStopAreHarmless)
{
    m_fake.SetStopMode(GetParam());
    m_fake.SetAllModes(EFakeNetMode::kLater);
    tagTestNetResult_t result{u"after-stop", 3, m_tours};
    m_fake.Script<OLCBNNetUpdateVehiclePortraitDone_t>(15, 0, static_cast<const void*>(&result));
    tagDelivery_t d;
    Add(new CTestNetAction(15, &m_releases), &d);
    Add(new CTestNetAction(65, &m_releases), &d);
    // Cancelled while its call is held, so Stop has to deal with two live requests and one that is
    // only waiting for its answer.
    unsigned cancelled = Add(new CTestNetAction(38, &m_releases), &d);
    m_logic.Run([&] { m_mgr->CancelAction(cancelled); });
    // Taken before Stop, so the replays below cover the calls recorded up to this point.
    const int sent = m_fake.CallCount();

    m_logic.Run([this] { m_mgr->Stop(); });
    // Every request, the cancelled one included, was released exactly once.
    EXPECT_EQ(m_releases.load(), 3);
    EXPECT_EQ(m_bridge->GetOpenCallCount(), 0);

    // The table answers anyway: what it still holds, and every call once more.
    m_fake.CompleteHeldOnThread();
    std::thread stray([&] {
        CFakeNetTable::SetThreadLabel("cloud-answers");
        for (int n = 0; n < sent; ++n) {
            m_fake.FireAgain(n);
            m_fake.FireAgain(n, true);
        }
    });
    stray.join();
    // Restarting and dispatching would bring out an answer wrongly queued while the manager was
    // stopped.
    m_logic.Run([this] { m_mgr->Start(); });
    Drain();
    EXPECT_EQ(d.callbacks.load(), 0);
    EXPECT_EQ(m_releases.load(), 3);

    // Even with the bridge gone.
    m_logic.Run([this] { m_mgr->Stop(); });
    // Clears the manager's pointer before the bridge is destroyed, so the Start below cannot reach
    // a dead bridge.
    m_mgr->SetNetSink(nullptr);
    m_bridge.reset();
    for (int n = 0; n < sent; ++n) {
        // A call can be answered after its bridge is destroyed, and the answer is refused with -1
        // rather than passed on.
        EXPECT_EQ(m_fake.FireAgain(n), -1);
    }
    m_logic.Run([this] { m_mgr->Start(); });
    EXPECT_EQ(d.callbacks.load(), 0);
}

INSTANTIATE_TEST_SUITE_P(StopModes, NetBridgeStopTest,
                         ::testing::Values(EFakeNetStopMode::kDrop, EFakeNetStopMode::kEnd, EFakeNetStopMode::kLeaveRunning));

// Answers racing Stop from another thread: each request is released exactly once
// and none is answered after its release (ThreadSanitizer, AddressSanitizer).
TEST_F(NetBridgeTest, AnswersRacingStopReleaseEachRequestOnce)
{
    // The table does not end its held calls on Stop, so the answering thread still has work while
    // Stop runs.
    m_fake.SetStopMode(EFakeNetStopMode::kLeaveRunning);
    m_fake.SetMode(15, EFakeNetMode::kLater);
    constexpr int kRounds = 30;
    constexpr int kPerRound = 20;
    int added = 0;
    tagDelivery_t d;
    for (int round = 0; round < kRounds; ++round) {
        for (int i = 0; i < kPerRound; ++i) {
            Add(new CTestNetAction(15, &m_releases), &d);
            ++added;
        }
        // Started just before the logic thread dispatches and stops, so a given answer may land
        // before, during or after Stop. The outcome of a single request therefore varies from run
        // to run.
        std::thread answers([this] {
            CFakeNetTable::SetThreadLabel("cloud-answers");
            m_fake.CompleteHeld();
        });
        m_logic.Run([this] {
            m_mgr->DispatchFinished();
            m_mgr->Stop();
        });
        answers.join();
        // Whichever side wins, the total must match: 20 after the first round, 40 after the
        // second, 600 after the last. Callbacks are not counted because their number depends on
        // timing. The join comes first so that no answer is still under way.
        EXPECT_EQ(m_releases.load(), added);
        m_logic.Run([this] { m_mgr->Start(); });
    }
    Drain();
    EXPECT_EQ(m_releases.load(), added);
}

}  // namespace
