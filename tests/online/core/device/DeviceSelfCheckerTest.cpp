// The adapter self check against stand-ins of the core: the queue (one check
// per distinct record, one per turn), the started vehicle's own link against
// a temporary channel, a failed open, and the wait for an account's core.
#include <gtest/gtest.h>

#include "DeviceWorkerTestKit.h"
#include "online/core/device/COLWorkerDeviceSelfChecker.h"

using namespace dwtest;

namespace {

// The vehicle and the selection share one id, so the lookup by id succeeds and the connection
// state alone decides the route. The state starts at 0, so a test that leaves it alone gets a
// temporary channel.
class DeviceSelfCheckerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host.vehicle.id.Data1 = 7;
        m_host.selected = m_host.vehicle.id;
    }
    CHost m_host;
    COLWorkerDeviceSelfChecker m_checker{&m_host};
};

// The full trace of one check without a started vehicle. The fake core logs "open" only if the
// channel is open when the command arrives, which pins the command between Open and Close. The
// delete entry comes from the channel's destructor and shows that the checker frees what it was
// given.
const std::vector<std::string> kTemporaryCheckA = {"channel.Create A zero", "channel.Open", "core.ATX28 open",
                                                   "channel.Close", "channel.delete"};

} // namespace

TEST_F(DeviceSelfCheckerTest, IdenticalRecordsGiveOneCheckAndDifferentOnesOneCheckPerTurn)
{
    tagOLDeviceBT_t a = Adapter("A");
    tagOLDeviceBT_t b = a;
    // Adapter("A") leaves this unit zero, so a comparison that stopped at the terminator would
    // take b for a duplicate of a.
    b.address[19] = u'x';  // differs only in the last unit
    EXPECT_EQ(m_checker.AddDevice(&a), 0);
    EXPECT_EQ(m_checker.AddDevice(&a), 0);
    EXPECT_EQ(m_checker.AddDevice(&b), 0);
    EXPECT_EQ(m_checker.GetQueuedCount(), 2);
    EXPECT_EQ(m_checker.AddDevice(nullptr), -4);

    EXPECT_EQ(m_checker.Run(), 0);
    EXPECT_EQ(m_host.calls.All(), kTemporaryCheckA);
    m_host.calls.Clear();
    EXPECT_EQ(m_checker.Run(), 0);
    EXPECT_EQ(m_host.calls.Count("core.ATX28 open"), 1) << "the second record on the next turn";
    m_host.calls.Clear();
    EXPECT_EQ(m_checker.Run(), 0);
    EXPECT_TRUE(m_host.calls.All().empty()) << "each record is handled once";
    EXPECT_EQ(m_checker.GetQueuedCount(), 0);

    // Once handled, the same record may be queued again.
    EXPECT_EQ(m_checker.AddDevice(&a), 0);
    EXPECT_EQ(m_checker.Run(), 0);
    EXPECT_EQ(m_host.calls.All(), kTemporaryCheckA);
}

TEST_F(DeviceSelfCheckerTest, AStartedVehicleGetsTheCommandOnItsOwnLinkWithoutAScan)
{
    const tagOLDeviceBT_t a = Adapter("A");
    struct Case {
        int state;
        bool selectedKnown;
        bool viaVehicle;
    };
    // States 1 to 3 count as started and state 0 does not. In the last case the state is 3 but the
    // selected id 99 matches no vehicle, so the state is out of reach and a channel is used.
    for (const Case& c : {Case{1, true, true}, Case{2, true, true}, Case{3, true, true}, Case{0, true, false},
                          Case{3, false, false}}) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << " known " << c.selectedKnown);
        m_host.calls.Clear();
        m_host.vehicle.state = c.state;
        m_host.selected = m_host.vehicle.id;
        if (!c.selectedKnown) m_host.selected.Data1 = 99;
        m_checker.AddDevice(&a);
        EXPECT_EQ(m_checker.Run(), 0);
        if (c.viaVehicle) {
            // In states 1 and 2 the fake vehicle answers -1 to the command. The trace still holds
            // one entry, so a refusal by the vehicle does not lead to a second attempt over a
            // channel.
            EXPECT_EQ(m_host.calls.All(), std::vector<std::string>{"vehicle.X28"});
        } else {
            EXPECT_EQ(m_host.calls.All(), kTemporaryCheckA);
        }
    }
    // No vehicle selected at all: the id stays zero and a channel is used.
    m_host.calls.Clear();
    m_host.hasSelection = false;
    m_host.vehicle.state = 3;
    m_checker.AddDevice(&a);
    EXPECT_EQ(m_checker.Run(), 0);
    EXPECT_EQ(m_host.calls.All(), kTemporaryCheckA);
}

TEST_F(DeviceSelfCheckerTest, AFailedOpenDropsTheRecordSilently)
{
    const tagOLDeviceBT_t a = Adapter("A");
    m_host.openAnswer = -1;
    m_checker.AddDevice(&a);
    EXPECT_EQ(m_checker.Run(), 0);
    // There is no Close entry because nothing was opened, but the channel object must still be
    // deleted.
    EXPECT_EQ(m_host.calls.All(), (std::vector<std::string>{"channel.Create A zero", "channel.Open", "channel.delete"}));
    EXPECT_EQ(m_checker.GetQueuedCount(), 0);
    m_host.calls.Clear();
    EXPECT_EQ(m_checker.Run(), 0);
    EXPECT_TRUE(m_host.calls.All().empty());
}

TEST_F(DeviceSelfCheckerTest, ARecordWaitsUntilTheAccountsCoreExists)
{
    const tagOLDeviceBT_t a = Adapter("A");
    m_host.hasCore = false;
    m_checker.AddDevice(&a);
    for (int turn = 0; turn < 3; ++turn) {
        // -1 tells the caller that the turn did nothing. The record has to stay queued through any
        // number of such turns, since it is not added again.
        EXPECT_EQ(m_checker.Run(), -1);
    }
    EXPECT_EQ(m_checker.GetQueuedCount(), 1);
    EXPECT_TRUE(m_host.calls.All().empty()) << "nothing touched without a core";
    m_host.hasCore = true;
    EXPECT_EQ(m_checker.Run(), 0);
    EXPECT_EQ(m_host.calls.All(), kTemporaryCheckA);
    EXPECT_EQ(m_checker.Run(), 0) << "an empty queue is no failure";
}
