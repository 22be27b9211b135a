// The demo manager: its thread (order, pacing, pause, stop), the answers that
// need no account, the small workers and the controller's factory seam.
#include "tests/online/core/demo/DemoNetKit.h"

#include <vector>

#include "online/core/COLCtrlFactory.h"
#include "online/core/demo/CDemoNetWorkerNotify.h"
#include "online/core/net/COLCBNActionGlobalSearchDeviceVersion.h"
#include "online/core/net/COLCBNActionGroupCommitMaintainSession.h"
#include "online/core/net/COLCBNActionGroupCommitRepairSession.h"
#include "online/core/net/COLCBNActionGroupCommitSuccorSession.h"
#include "online/core/net/COLCBNActionGroupDownloadBulletinPic.h"
#include "online/core/net/COLCBNActionGroupDownloadLogo.h"
#include "online/core/net/COLCBNActionGroupDownloadMemberPhoto.h"
#include "online/core/net/COLCBNActionGroupGetBulletins.h"
#include "online/core/net/COLCBNActionGroupQueryMaintainSessions.h"
#include "online/core/net/COLCBNActionGroupQueryRepairSessions.h"
#include "online/core/net/COLCBNActionGroupQuerySuccorSessions.h"
#include "online/core/net/COLCBNActionGroupSearchMyGroups.h"
#include "online/core/net/COLCBNActionMBGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionSampleSearchSamples.h"
#include "online/core/net/COLCBNActionStatGetFuelSamples.h"
#include "online/core/net/COLCBNActionUserLogin.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "online/core/net/COLCBNActionUserUpdatePW.h"
#include "online/core/net/COLCBNActionUserUpdatePortrait.h"
#include "online/core/net/COLCBNActionWarningGetMyUnitsSyncTime.h"
#include "online/core/net/IOLCBNActionOpaqueP2.h"
#include "online/core/net/IOLCBNMgrSinkNotify.h"
#include "online/core/net/OLCBNActionGlobalDownloadDeviceSoftware.h"
#include "online/core/net/TOLCBNAction.h"

namespace {

// Answered by the adapter-software worker; notes the order and the tick of
// its answer and its release.
struct tagProbeLog_t {
    // Guards order and ticks, which the answering side writes while the test reads them. releases
    // is atomic instead, because the destructor counts without taking the lock.
    std::mutex lock;
    // Entry i here and entry i of ticks belong to the same answer; both are appended under one
    // lock.
    std::vector<int> order;
    std::vector<uint32_t> ticks;
    // Tells the test that a probe is gone without touching the probe itself.
    std::atomic<int> releases {0};
};

// Rides on the adapter-version request because that one is answered without an account, so a test
// can queue probes without registering anybody.
class CProbeAction final : public TOLCBNAction<IOLCBNActionSearchDeviceVersion, 0x90001> {
public:
    CProbeAction(int tag, tagProbeLog_t* log)
        : m_nTag(tag)
        , m_pLog(log)
    {
    }
    // Sent to the root sink directly, unlike the notification search below, which first has to
    // fetch a sub-sink.
    int Request() override { return SendToRoot(&IOLCBNMgrSink::SearchDeviceVersion); }
    int SetResult(int code, const char16_t*) override
    {
        m_nRet = code;
        std::lock_guard<std::mutex> g(m_pLog->lock);
        m_pLog->order.push_back(m_nTag);
        m_pLog->ticks.push_back(SysGetTickCount());
        return 0;
    }
    const char16_t* GetVersion() override { return u""; }

private:
    // Private, so a test can neither delete a probe nor put one on the stack. The probe ends
    // through its base, and the count then marks that moment.
    ~CProbeAction() override { m_pLog->releases.fetch_add(1); }
    int m_nTag;
    // Not owned. The log has to outlive its probes, so the tests see all three releases before
    // their local log goes out of scope.
    tagProbeLog_t* m_pLog;
};

// The notification search: its second parameter is the time of the last
// search; the answer's one value is the new notification, copied here.
class CNotifyAction final : public TOLCBNAction<IOLCBNActionOpaqueP2, 0x80001> {
public:
    // The first member pointer fetches the notification sub-sink from the root, the second is the
    // call made on it.
    int Request() override { return SendTo(&IOLCBNMgrSink::GetNotifySink, &IOLCBNMgrSinkNotify::SearchNotify); }
    int SetParam(const void*, const void* since) override
    {
        // Copies the value at once, so the caller may change or drop its variable afterwards; one
        // test reuses the same variable for its second search. The pointer must not be null.
        m_nSince = *static_cast<const int32_t*>(since);
        return 0;
    }
    const void* GetParam1() override { return nullptr; }
    const void* GetParam2() override { return &m_nSince; }
    int SetResult(int code, const void* value) override
    {
        m_nRet = code;
        // A null value with code 0 is a valid answer meaning that there is nothing new, so its
        // presence is kept apart from the code.
        m_bHas = value != nullptr;
        if (m_bHas) {
            // The answer arrives as an untyped pointer and has to point to a tagDemoNetNotify_t.
            // Copying it keeps the value readable in the completion, whatever becomes of the
            // sender's buffer.
            std::memcpy(&m_notify, value, sizeof(m_notify));
        }
        return 0;
    }
    const void* GetResultValue() override { return m_bHas ? &m_notify : nullptr; }

private:
    ~CNotifyAction() override = default;
    int32_t m_nSince = 0;
    bool m_bHas = false;
    tagDemoNetNotify_t m_notify {};
};

class DemoNetMgrTest : public DemoNetTest {
protected:
    // Registering is enough: it leaves alice as the current account, and the requests that need
    // one work from then on.
    void LoginAlice()
    {
        auto* reg = new COLCBNActionUserRegister;
        tagOLCBNUserAccount_t a {};
        DemoSetText(a.account, 64, "alice");
        DemoSetText(a.password, 32, "pw");
        reg->SetParam(&a, nullptr, 0, nullptr);
        // A failed ASSERT leaves just this helper; the calling test goes on.
        ASSERT_EQ(SendCode(reg), 0);
    }
    // Waits until the demo thread made n more turns (the clock moves 100 ms a turn).
    static void WaitTurns(int n)
    {
        // Spins on the clock that the demo thread moves, so it returns only while that thread
        // keeps taking turns, paused or not. WaitTurns(10) waits until the clock has moved 1000
        // ms.
        uint32_t start = SysGetTickCount();
        while (SysTickDiff(SysGetTickCount(), start) < static_cast<uint32_t>(n * 100)) {
            std::this_thread::yield();
        }
    }
};

// Holds three probes back with a pause, checks that passing turns do not touch them, then resumes
// and reads order and spacing from the log.
TEST_F(DemoNetMgrTest, AnswersInArrivalOrderOnePerTurnAndHoldsWhilePaused)
{
    tagProbeLog_t log;
    // Paused before anything is queued. Otherwise a turn could take the first probe before the
    // count is read, and it would fall short of 3.
    ASSERT_EQ(m_demo->Pause(), 0);
    // One job on the logic thread adds all three, so the arrival order is 0, 1, 2.
    m_logic.Run([&] {
        for (int i = 0; i < 3; ++i) {
            m_mgr->AddAction(new CProbeAction(i, &log));
        }
    });
    EXPECT_EQ(m_demo->GetQueueCount(), 3);
    // Turns pass at once from here on; the clock counts them.
    SysTestClockSetInstantSleep(1);
    // Ten turns would be more than enough to answer three probes, so a count still at 3 means they
    // are held and not merely slow.
    WaitTurns(10);
    EXPECT_EQ(m_demo->GetQueueCount(), 3);
    // A second pause is acknowledged by the paused thread.
    EXPECT_EQ(m_demo->Pause(), 0);
    WaitTurns(3);
    EXPECT_EQ(m_demo->GetQueueCount(), 3);
    {
        // The block ends the lock before Resume. SetResult takes the same mutex, so holding it any
        // longer would stall the answers that the loop below waits for.
        std::lock_guard<std::mutex> g(log.lock);
        EXPECT_TRUE(log.order.empty());
    }
    m_demo->Resume();
    // Waits for the releases and not for the answers. A probe goes away once its completion has
    // been drained on the logic thread, and after the third one nothing writes to the log any
    // more.
    while (log.releases.load() < 3) {
        m_logic.Run([&] { m_mgr->DispatchFinished(); });
    }
    std::lock_guard<std::mutex> g(log.lock);
    EXPECT_EQ(log.order, (std::vector<int> {0, 1, 2}));
    ASSERT_EQ(log.ticks.size(), 3u);
    // Exactly 100 because an instant sleep moves the clock by the time slept: the three probes
    // were answered in consecutive turns, one in each.
    EXPECT_EQ(SysTickDiff(log.ticks[1], log.ticks[0]), 100u);
    EXPECT_EQ(SysTickDiff(log.ticks[2], log.ticks[1]), 100u);
}

TEST_F(DemoNetMgrTest, StopWithQueuedRequestsReturnsAfterTheThreadAndLeavesThemToTheManager)
{
    tagProbeLog_t log;
    // The pause makes sure that all three probes are still waiting when Stop is called.
    ASSERT_EQ(m_demo->Pause(), 0);
    m_logic.Run([&] {
        for (int i = 0; i < 3; ++i) {
            m_mgr->AddAction(new CProbeAction(i, &log));
        }
    });
    // The checks below need no waiting, since the queue has been emptied and the probes released
    // by the time Stop returns. TearDown calls Stop again, so a stopped manager has to accept a
    // second call.
    EXPECT_EQ(m_mgr->Stop(), 0);
    EXPECT_EQ(m_demo->GetQueueCount(), 0);
    EXPECT_EQ(log.releases.load(), 3);
    std::lock_guard<std::mutex> g(log.lock);
    // Released but never answered: SetResult was not called for a probe that was still queued.
    EXPECT_TRUE(log.order.empty());
}

// The fixture registers nobody. Several requests go out without parameters and still answer -7, so
// the missing account decides the answer before missing parameters do.
TEST_F(DemoNetMgrTest, RequestsThatNeedAnAccountAnswerMinus7WithoutOne)
{
    auto* pw = new COLCBNActionUserUpdatePW;
    pw->SetParam(u"a", u"b");
    EXPECT_EQ(SendCode(pw), -7);
    EXPECT_EQ(SendCode(new COLCBNActionUserUpdatePortrait), -7);
    EXPECT_EQ(SendCode(new COLCBNActionSampleSearchSamples), -7);
    EXPECT_EQ(SendCode(new COLCBNActionMBGetMyUnitsSyncTime), -7);
    EXPECT_EQ(SendCode(new COLCBNActionWarningGetMyUnitsSyncTime), -7);
    // Sent with Send and not SendCode because the two values matter as well: a refused request
    // must leave them at zero.
    auto* fuel = new COLCBNActionStatGetFuelSamples;
    Send<COLCBNActionStatGetFuelSamples>(fuel, [](COLCBNActionStatGetFuelSamples* q) {
        EXPECT_EQ(q->GetRet(), -7);
        EXPECT_EQ(q->GetValue1(), 0.0f);
        EXPECT_EQ(q->GetValue2(), 0.0f);
    });
    auto* notify = new CNotifyAction;
    // Zero lies far more than an hour back, so with an account there would be a notification. The
    // -7 is therefore due to the account alone.
    int32_t since = 0;
    notify->SetParam(nullptr, &since);
    EXPECT_EQ(SendCode(notify), -7);
}

// Runs the same requests twice, first with nobody registered and then as alice, and expects the
// same answers in both rounds.
TEST_F(DemoNetMgrTest, GroupAndAdapterSoftwareRequestsAnswerWithOrWithoutAnAccount)
{
    // Alice registers with her car; a second one is not the account's first.
    tagOLCBNVehicleInfo_t car {};
    // 0xA1 is registered together with the account, 0xA2 never is; the ids differ in this one
    // field.
    car.base.vehicleId.Data1 = 0xA1;
    _taguuid_t added {};
    added.Data1 = 0xA2;
    // The round without an account has to come first, because the registration stays in force for
    // the rest of the test.
    for (int withAccount = 0; withAccount < 2; ++withAccount) {
        SCOPED_TRACE(withAccount);
        if (withAccount) {
            auto* reg = new COLCBNActionUserRegister;
            tagOLCBNUserAccount_t a {};
            DemoSetText(a.account, 64, "alice");
            DemoSetText(a.password, 32, "pw");
            // The 1 is the number of vehicles passed along, which makes car the account's first.
            reg->SetParam(&a, nullptr, 1, &car);
            ASSERT_EQ(SendCode(reg), 0);
            // A vehicle the account did not register with has no provider:
            // its adapter is the person's to pair.
            auto* other = new COLCBNActionGroupSearchMyGroups;
            other->SetParam(u"alice", &added);
            EXPECT_EQ(SendCode(other), -17);
        }
        // The account's first vehicle (any vehicle without an account) has
        // the demo provider, with no pictures.
        auto* search = new COLCBNActionGroupSearchMyGroups;
        // In round 0 any vehicle would do; in round 1 the answer depends on this being the
        // registered one.
        search->SetParam(u"alice", &car.base.vehicleId);
        Send<COLCBNActionGroupSearchMyGroups>(search,
                                              [](COLCBNActionGroupSearchMyGroups* q) {
                                                  ASSERT_EQ(q->GetRet(), 0);
                                                  const tagOLCBNSPGroup_t* g = q->GetGroup();
                                                  // An ASSERT inside the completion leaves just the
                                                  // lambda, which is enough to keep the lines below
                                                  // from reading through a null pointer.
                                                  ASSERT_NE(g, nullptr);
                                                  // The same provider id is used by the bulletin and
                                                  // booking requests further down.
                                                  EXPECT_EQ(g->providerId, 7);
                                                  EXPECT_EQ(std::u16string(g->name), u"Eastside Car Service");
                                                  EXPECT_EQ(g->logoName[0], 0);
                                                  ASSERT_EQ(g->hotlineCount, 1);
                                                  EXPECT_EQ(std::u16string(g->hotlines[0].phone), u"400-800-1234");
                                                  ASSERT_EQ(g->memberCount, 1);
                                                  EXPECT_EQ(g->members[0].portraitName[0], 0);
                                              });
        // The picture requests fail with the same code in both rounds, in line with the empty
        // picture names above.
        EXPECT_EQ(SendCode(new COLCBNActionGroupDownloadLogo), -21);
        EXPECT_EQ(SendCode(new COLCBNActionGroupDownloadMemberPhoto), -21);
        EXPECT_EQ(SendCode(new COLCBNActionGroupDownloadBulletinPic), -21);
        // Finished, so the adapter workers go on.
        EXPECT_EQ(SendCode(new COLCBNActionGlobalSearchDeviceVersion), -17);
        EXPECT_EQ(SendCode(new OLCBNActionGlobalDownloadDeviceSoftware), -17);
    }
}

// The provider's bulletin list holds one item, dated a day before the request:
// a page over a period that holds it finds it, a later page or period not.
TEST_F(DemoNetMgrTest, ProviderBulletinsHoldOneItemOfTheDayBefore)
{
    // A day is 24 * 3600 = 86400 seconds, so the item is expected at 1700000001 - 86400 =
    // 1699913601.
    const int32_t dayBefore = static_cast<int32_t>(kDemoNow) - 24 * 3600;
    struct Case {
        const char* name;
        // A start and end of 0 mean no limit on the period; offset is the number of items to skip.
        int start, end, offset;
        // total counts the items within the period, count those on the page. At offset 1 the item
        // still counts towards the total but is not returned, while a period beginning after it
        // gives 0 for both.
        int total, count;
    } cases[] = {
        {"up to now", dayBefore - 10, static_cast<int32_t>(kDemoNow), 0, 1, 1},
        {"no period", 0, 0, 0, 1, 1},
        {"the next page", 0, 0, 1, 1, 0},
        {"only today", dayBefore + 10, static_cast<int32_t>(kDemoNow), 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* bulletins = new COLCBNActionGroupGetBulletins;
        // The page size stays at 10, so just the offset and the period decide what comes back.
        bulletins->SetParam(7, c.offset, 10, c.start, c.end);
        Send<COLCBNActionGroupGetBulletins>(bulletins, [&](COLCBNActionGroupGetBulletins* q) {
            ASSERT_EQ(q->GetRet(), 0);
            EXPECT_EQ(q->GetTotal(), c.total);
            // Has to hold before the item is read, since index 0 exists only if the page is not
            // empty.
            ASSERT_EQ(q->GetResultCount(), c.count);
            if (c.count == 1) {
                EXPECT_NEAR(q->GetResultByIdx(0)->publishTime, dayBefore, 5);  // the test clock moves
                EXPECT_EQ(std::u16string(q->GetResultByIdx(0)->title), u"Free winter check");
            }
        });
    }
}

namespace {

// Fills the whole id with one byte value, so two vehicles differ in every byte.
_taguuid_t DemoVehicle(uint8_t n)
{
    _taguuid_t id {};
    std::memset(&id, n, sizeof(id));
    return id;
}

// Zeroes the record first, so the fields not set here, the state among them, go out empty.
tagOLCBNSPMaintainSession_t DemoBooking(const char* contact, const char* remarks)
{
    tagOLCBNSPMaintainSession_t s;
    std::memset(&s, 0, sizeof(s));
    // Lies three days ahead, outside the period the queries below ask for, which ends a minute
    // after kDemoNow. They find the booking all the same, so the period is matched against
    // something other than this day.
    s.time = static_cast<int32_t>(kDemoNow) + 3 * 24 * 3600;  // the day booked
    DemoSetText(s.contact, 64, contact);
    DemoSetText(s.phone, 32, "13700000000");
    s.mileage = 15000;
    DemoSetText(s.remarks, 256, remarks);
    return s;
}

} // namespace

// Bookings and rescue requests are kept for the account that made them and
// listed for it per vehicle; another account sees none of them.
TEST_F(DemoNetMgrTest, ProviderTakesBookingsAndListsEachAccountItsOwn)
{
    const _taguuid_t car = DemoVehicle(1), van = DemoVehicle(2);
    // Returns the total and the remarks of one page, so a single call checks number, order and
    // paging together.
    auto queryMaintain = [&](const _taguuid_t& v, int offset, int count) {
        std::vector<std::u16string> remarks;
        // Start values that no expected answer has, so a completion that did not set them cannot
        // pass for a good result.
        int total = -1, code = 1;
        auto* q = new COLCBNActionGroupQueryMaintainSessions;
        // Mind the order: the period comes first, then count, then offset. That is the reverse of
        // this lambda's own parameters and differs from the bulletin request, which takes the
        // offset first.
        q->SetParam(7, &v, static_cast<int>(kDemoNow) - 3600, static_cast<int>(kDemoNow) + 60, count, offset);
        Send<COLCBNActionGroupQueryMaintainSessions>(q, [&](COLCBNActionGroupQueryMaintainSessions* r) {
            code = r->GetRet();
            total = r->GetTotal();
            for (int i = 0; i < r->GetResultCount(); ++i) {
                // Copied into a string of its own, because the records belong to the request and
                // are read only inside the completion.
                remarks.push_back(r->GetResultByIdx(i)->remarks);
            }
        });
        EXPECT_EQ(code, 0);
        return std::make_pair(total, remarks);
    };
    // s is local and passed by pointer. SendCode returns only after the completion has run, so the
    // record lives as long as the request is being worked on.
    auto commitMaintain = [&](const _taguuid_t& v, const char* remarks, int provider = 7) {
        const tagOLCBNSPMaintainSession_t s = DemoBooking("Alice", remarks);
        auto* c = new COLCBNActionGroupCommitMaintainSession;
        c->SetParam(provider, &v, &s);
        return SendCode(c);
    };

    // No account: nothing is taken and nothing listed.
    EXPECT_EQ(commitMaintain(car, "Yearly service"), -7);
    auto* none = new COLCBNActionGroupQueryMaintainSessions;
    none->SetParam(7, &car, 0, 0, 10, 0);
    EXPECT_EQ(SendCode(none), -7);

    LoginAlice();
    EXPECT_EQ(queryMaintain(car, 0, 10).first, 0) << "a new account has no bookings";
    EXPECT_EQ(commitMaintain(car, "Yearly service"), 0);
    // Puts ten seconds between the two bookings for the car, so that newest first is settled by
    // time.
    SysTestClockAdvance(10000);
    EXPECT_EQ(commitMaintain(car, "Oil change"), 0);
    EXPECT_EQ(commitMaintain(van, "Van tyres"), 0);
    EXPECT_EQ(commitMaintain(car, "Elsewhere", 8), -17) << "only the demo provider takes bookings";
    // Newest first, per vehicle, in pages.
    auto all = queryMaintain(car, 0, 10);
    // Four bookings were sent in all: the van's is listed under its own vehicle and the one for
    // provider 8 was not kept, which leaves two.
    EXPECT_EQ(all.first, 2);
    EXPECT_EQ(all.second, (std::vector<std::u16string> {u"Oil change", u"Yearly service"}));
    // Skips one item and takes one, so the older booking comes back while the total still says 2.
    auto second = queryMaintain(car, 1, 1);
    EXPECT_EQ(second.first, 2);
    EXPECT_EQ(second.second, (std::vector<std::u16string> {u"Yearly service"}));
    EXPECT_EQ(queryMaintain(van, 0, 10).second, (std::vector<std::u16string> {u"Van tyres"}));
    // Kept as received: the day booked, the contact and the provider's state.
    auto* detail = new COLCBNActionGroupQueryMaintainSessions;
    // Reads the van's single booking back to compare the stored fields with the ones sent.
    detail->SetParam(7, &van, 0, 0, 10, 0);
    Send<COLCBNActionGroupQueryMaintainSessions>(detail, [](COLCBNActionGroupQueryMaintainSessions* r) {
        ASSERT_EQ(r->GetResultCount(), 1);
        EXPECT_EQ(r->GetResultByIdx(0)->time, static_cast<int32_t>(kDemoNow) + 3 * 24 * 3600);
        EXPECT_EQ(std::u16string(r->GetResultByIdx(0)->contact), u"Alice");
        EXPECT_EQ(r->GetResultByIdx(0)->mileage, 15000);
        // The booking went out with an empty state, so this text was put there by the provider.
        EXPECT_EQ(std::u16string(r->GetResultByIdx(0)->state), u"Received");
    });
    // Repair bookings and rescue requests have lists of their own.
    const tagOLCBNSPMaintainSession_t brakes = DemoBooking("Alice", "Brake noise");
    auto* repair = new COLCBNActionGroupCommitRepairSession;
    // A repair uses the same record type as a maintenance booking, so the compiler would not
    // notice one landing in the other's list. The checks on both lists do.
    repair->SetParam(7, &car, &brakes);
    EXPECT_EQ(SendCode(repair), 0);
    tagOLCBNSPSuccorSession_t flat;
    std::memset(&flat, 0, sizeof(flat));
    flat.time = static_cast<int32_t>(kDemoNow);
    DemoSetText(flat.remarks, 256, "Flat tyre");
    auto* rescue = new COLCBNActionGroupCommitSuccorSession;
    rescue->SetParam(7, &car, &flat);
    EXPECT_EQ(SendCode(rescue), 0);
    auto* repairs = new COLCBNActionGroupQueryRepairSessions;
    repairs->SetParam(7, &car, 0, 0, 10, 0);
    Send<COLCBNActionGroupQueryRepairSessions>(repairs, [](COLCBNActionGroupQueryRepairSessions* r) {
        ASSERT_EQ(r->GetResultCount(), 1);
        EXPECT_EQ(std::u16string(r->GetResultByIdx(0)->remarks), u"Brake noise");
    });
    auto* rescues = new COLCBNActionGroupQuerySuccorSessions;
    rescues->SetParam(7, &car, 0, 0, 10, 0);
    Send<COLCBNActionGroupQuerySuccorSessions>(rescues, [](COLCBNActionGroupQuerySuccorSessions* r) {
        ASSERT_EQ(r->GetResultCount(), 1);
        EXPECT_EQ(std::u16string(r->GetResultByIdx(0)->remarks), u"Flat tyre");
    });
    EXPECT_EQ(queryMaintain(car, 0, 10).first, 2) << "the repair went to its own list";

    // Another account, even for a vehicle with the same id, sees none of them.
    auto* reg = new COLCBNActionUserRegister;
    tagOLCBNUserAccount_t bob {};
    DemoSetText(bob.account, 64, "bob");
    DemoSetText(bob.password, 32, "pw");
    reg->SetParam(&bob, nullptr, 0, nullptr);
    ASSERT_EQ(SendCode(reg), 0);
    // The same vehicle id listed two bookings for alice just before, so a total of 0 shows that
    // the lists are kept apart by account.
    EXPECT_EQ(queryMaintain(car, 0, 10).first, 0);
    auto* bobRepairs = new COLCBNActionGroupQueryRepairSessions;
    bobRepairs->SetParam(7, &car, 0, 0, 10, 0);
    Send<COLCBNActionGroupQueryRepairSessions>(bobRepairs,
        [](COLCBNActionGroupQueryRepairSessions* r) { EXPECT_EQ(r->GetTotal(), 0); });
}

// The limit is strict: 3600 seconds since the last search give success without a value, 3601 give
// a notification.
TEST_F(DemoNetMgrTest, NotificationAppearsOnlyAfterMoreThanAnHour)
{
    LoginAlice();
    int32_t since = static_cast<int32_t>(kDemoNow - 3600);
    auto* none = new CNotifyAction;
    none->SetParam(nullptr, &since);
    Send<CNotifyAction>(none, [](CNotifyAction* q) {
        EXPECT_EQ(q->GetRet(), 0);
        // Nothing new is told by a null value, not by an error code.
        EXPECT_EQ(q->GetResultValue(), nullptr);
    });
    since = static_cast<int32_t>(kDemoNow - 3601);
    auto* one = new CNotifyAction;
    one->SetParam(nullptr, &since);
    Send<CNotifyAction>(one, [](CNotifyAction* q) {
        ASSERT_EQ(q->GetRet(), 0);
        const auto* n = static_cast<const tagDemoNetNotify_t*>(q->GetResultValue());
        ASSERT_NE(n, nullptr);
        // Compared exactly, unlike the bulletin's time, so the requests before this one must not
        // take the clock into the next second.
        EXPECT_EQ(n->time, kDemoNow);
        EXPECT_EQ(n->time2, kDemoNow);
        EXPECT_EQ(std::u16string(n->title), u"New Notify");
        EXPECT_EQ(std::u16string(n->text), u"New Notify Desc");
    });
}

TEST(DemoNetFactory, ControllerWithoutATableRunsOnTheDemoBackEnd)
{
    // Set before the back end is fetched, since its root folder is derived from the work path.
    OLSetWorkPath("/tmp/kv_demo_factory/");
    COLCtrlFactory factory;
    IOLCBNMgrSink* sink = factory.GetDemoNetSink();
    ASSERT_NE(sink, nullptr);
    // Asking again gives the same object and not a second back end.
    EXPECT_EQ(sink, factory.GetDemoNetSink());
    EXPECT_EQ(static_cast<CDemoNetMgr*>(sink)->GetRootPath(), std::string("/tmp/kv_demo_factory/demo_net/"));
    // One release for each of the two calls to GetDemoNetSink above.
    factory.ReleaseDemoNetSink();
    factory.ReleaseDemoNetSink();
    // The work path is global to the process; resetting it keeps later tests from inheriting this
    // folder.
    OLSetWorkPath("");
}

// The manager is never started here; the test just checks how paths are put together and which
// names are refused.
TEST(DemoNetPaths, RootFolderAndSharedFilesAsStored)
{
    // Given without a closing slash on purpose: the root below must still have a separator before
    // demo_net.
    OLSetWorkPath("/w");
    CDemoNetMgr demo;
    EXPECT_EQ(std::string(demo.GetRootPath()), "/w/demo_net/");
    char out[512];
    // With every byte the same, the expected hex text does not depend on the byte order of the
    // id's fields.
    _taguuid_t id = DemoId(0xAB);
    ASSERT_EQ(demo.GetUnitFile(DEMO_UNIT_DIAG, &id, out), 0);
    // "unint_" is the spelling of the folder as stored, so correcting it would miss the folders
    // that already exist.
    EXPECT_EQ(std::string(out), "/w/demo_net/diagunit/unint_ABABABABABABABABABABABABABABABAB/unit.db");
    ASSERT_EQ(demo.GetUnitPicFile(DEMO_UNIT_VI, u"pic1", out), 0);
    EXPECT_EQ(std::string(out), "/w/demo_net/viunit/pic/pic1.png");
    // A name with a path separator would lead out of the picture folder, so it is refused with -4.
    EXPECT_EQ(demo.GetUnitPicFile(DEMO_UNIT_VI, u"../x", out), -4);
    // The name is the one accepted above, so the refusal is due to the unit kind.
    EXPECT_EQ(demo.GetUnitPicFile(DEMO_UNIT_WARN, u"pic1", out), -4);
    EXPECT_EQ(demo.GetUserPath(u"bob", out), 0);
    EXPECT_EQ(std::string(out), "/w/demo_net/bob/");
    EXPECT_EQ(demo.GetUserPath(u"a/b", out), -4);
    // out still held "/w/demo_net/bob/" from the call before. A refusal has to empty it, or a
    // caller that ignores the code would go on with the old path.
    EXPECT_EQ(out[0], 0);
    char16_t name[64];
    demo.NewPicName(name);
    // 32 characters and the terminator fit well within the 64 units of the buffer.
    EXPECT_EQ(std::u16string(name).size(), 32u);
    OLSetWorkPath("");
}

}  // namespace
