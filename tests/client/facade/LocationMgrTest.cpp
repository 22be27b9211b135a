/*
 * Drives a DEZUVLocationMgr with scripted fixes and hand-moved time, and checks which capability
 * and position calls it makes to the logic. A test delivers a batch to the scripted source and
 * pumps the main loop so that the manager gets it. The two sink functions then log each call in
 * the Sent that g_sent points to and pass it on to a real COLChunnelPS. The checks can therefore
 * compare the raw records with what the channel answers. g_sent has to be set for as long as the
 * manager may call its sinks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "client/facade/DEZUVLocationMgr.h"
#include "core/samples/PSSample.h"
#include "online/core/device/COLChunnelPS.h"
#include "platform/location/CScriptedLocationSource.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"
#include "systemlib/system/systemapi.h"

namespace {

// What the manager handed to the logic, kept in order; every record also goes
// through a real position channel, the way the core reads it.
struct Sent {
    std::vector<int> capabilities;
    std::vector<_DEZUVPosRecord_t> records;
    COLChunnelPS* channel = nullptr;
};
// RecordCapability and RecordPos are free functions without a context argument, so they find the
// running test's log here. It is null outside a test, and a sink call at that time would
// dereference null.
Sent* g_sent = nullptr;

int RecordCapability(int kind)
{
    g_sent->capabilities.push_back(kind);
    return g_sent->channel->SetCapability(kind);
}

// The record arrives as raw bytes, so it is copied into a typed local rather than read through a
// cast pointer, which could break alignment and aliasing rules. The channel's own result goes back
// to the manager.
int RecordPos(const uint8_t* record)
{
    _DEZUVPosRecord_t r;
    std::memcpy(&r, record, sizeof(r));
    g_sent->records.push_back(r);
    return g_sent->channel->SetPos(record);
}

// The fractions are there to show truncation: altitude 43.7 is recorded as 43 and the time
// 1700000000.75 as 1700000000. Both accuracies and the course are non-negative, which is what
// makes this a fix of kind 2.
CLocation Fix3D(double lat = 39.9, double lon = 116.4)
{
    CLocation l;
    l.latitude = lat;
    l.longitude = lon;
    l.horizontalAccuracy = 5;
    l.verticalAccuracy = 8;
    l.altitude = 43.7;
    l.course = 90.5;
    l.speed = 10;
    l.timestamp = 1700000000.75;
    return l;
}

// A negative vertical accuracy alone turns the fix into kind 1. The altitude stays at 43.7, so a
// record with altitude 0 shows that the manager dropped it.
CLocation Fix2D(double lat = 39.9, double lon = 116.4)
{
    CLocation l = Fix3D(lat, lon);
    l.verticalAccuracy = -1;
    return l;
}

class LocationMgrTest : public testing::Test {
protected:
    void SetUp() override
    {
        SysTestClockInstall(5000, 1700000000);
        g_sent = &m_sent;
        m_sent.channel = &m_channel;
        m_mgr = std::make_unique<DEZUVLocationMgr>(m_source, &m_loop,
                                                   DEZUVLocationMgr::Sink{&RecordCapability, &RecordPos});
    }
    void TearDown() override
    {
        // The manager goes first, while g_sent, the channel and the test clock it may still use
        // are in place.
        m_mgr.reset();
        g_sent = nullptr;
        SysTestClockRemove();
    }
    // A batch from the location service, delivered on the main loop.
    void Deliver(const std::vector<CLocation>& batch)
    {
        m_source->deliver(batch);
        m_loop.pump();
    }

    ui::ManualClock m_clock;
    ui::MainLoop m_loop{m_clock};
    std::shared_ptr<CScriptedLocationSource> m_source = std::make_shared<CScriptedLocationSource>();
    COLChunnelPS m_channel;
    Sent m_sent;
    std::unique_ptr<DEZUVLocationMgr> m_mgr;
};

// The clock stands at 1500 ms when the 2D fix is dropped, so neither a record nor a capability
// call results. The 3D fix after it matches the kind held and passes. Another 2500 ms later the
// change to 2D is old enough. Each record is preceded by its own capability call, repeated kinds
// included, hence 2, 2, 1.
TEST_F(LocationMgrTest, FixKindChangesAtMostOncePerTwoSeconds)
{
    m_mgr->begin();
    Deliver({Fix3D()});
    ASSERT_EQ(m_sent.records.size(), 1u);
    EXPECT_EQ(m_sent.records[0].fixKind, 2);
    SysTestClockAdvance(1500);
    Deliver({Fix2D(39.91)});
    EXPECT_EQ(m_sent.records.size(), 1u);
    // The same kind goes through at once.
    Deliver({Fix3D(39.92)});
    ASSERT_EQ(m_sent.records.size(), 2u);
    SysTestClockAdvance(2500);
    Deliver({Fix2D(39.93)});
    ASSERT_EQ(m_sent.records.size(), 3u);
    EXPECT_EQ(m_sent.records[2].fixKind, 1);
    EXPECT_EQ(m_sent.capabilities, (std::vector<int>{2, 2, 1}));
    EXPECT_EQ(m_mgr->locationKindPre(), 1);
}

// The tick wraps after 49 days; the age across the wrap is what counts.
TEST_F(LocationMgrTest, AgeIsMeasuredAcrossTheTickWrap)
{
    // This tick lies 256 ms before the wrap, so advancing by 1000 leaves it at 744, or 0x2E8.
    // Unsigned subtraction still gives an age of 1000, which is too short for a change of kind.
    // After 1500 more the age is 2500 and the change passes.
    SysTestClockSetTick(0xFFFFFF00u);
    m_mgr->begin();
    Deliver({Fix3D()});
    ASSERT_EQ(m_sent.records.size(), 1u);
    SysTestClockAdvance(1000);  // tick 0x2E8: 1000 ms later
    Deliver({Fix2D(39.91)});
    EXPECT_EQ(m_sent.records.size(), 1u);
    SysTestClockAdvance(1500);
    Deliver({Fix2D(39.92)});
    ASSERT_EQ(m_sent.records.size(), 2u);
    EXPECT_EQ(m_sent.records[1].fixKind, 1);
}

TEST_F(LocationMgrTest, RecordFieldsAndValidBitsAsTheCoreReadsThem)
{
    struct Case {
        const char* what;
        CLocation loc;
        int kind;
        std::vector<int> items;  // position items the core sees as present
    };
    // The vertical accuracy is still valid here; the missing course by itself brings the record
    // down to kind 1.
    CLocation noCourse = Fix3D();
    noCourse.course = -1;
    CLocation noSpeed = Fix2D();
    noSpeed.speed = -1;
    const std::vector<Case> cases = {
        {"3D with course and speed", Fix3D(), 2, {1, 2, 3, 4, 5, 6, 7}},
        {"3D without course goes as 2D", noCourse, 1, {1, 2, 3, 6, 7}},
        {"2D without speed", noSpeed, 1, {1, 2, 3, 5, 6}},
    };
    double lat = 39.9;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_sent.records.clear();
        m_mgr->end();
        m_mgr->begin();
        // end() keeps the kind last handed over, so without this wait the step from the first
        // case's kind 2 to the second's kind 1 would be held back.
        SysTestClockAdvance(3000);
        CLocation loc = c.loc;
        loc.latitude = lat += 0.01;  // beyond the service's distance filter
        Deliver({loc});
        ASSERT_EQ(m_sent.records.size(), 1u);
        const _DEZUVPosRecord_t& r = m_sent.records[0];
        EXPECT_EQ(r.fixKind, c.kind);
        EXPECT_EQ(r.horizontalAccuracy, 5u);
        EXPECT_EQ(r.time, 1700000000);
        // Altitude 43.7 is cut to 43 and is left at 0 for kind 1. The course is counted the other
        // way round: 360 - 90.5 = 269.5, cut to 269. Speed is multiplied by 3.6, so 10 becomes 36.
        // A negative course or speed is recorded as 0, and only the item bits tell that from a
        // real 0.
        EXPECT_EQ(r.altitude, c.kind == 2 ? 43 : 0);
        EXPECT_EQ(r.course, c.loc.course >= 0 ? 269 : 0);
        EXPECT_EQ(r.speed, c.loc.speed >= 0 ? 36 : 0);
        std::vector<int> present;
        for (int item = 1; item <= 7; ++item) {
            int32_t on = 0;
            ASSERT_EQ(m_channel.IsSupport(item, &on), 0);
            if (on != 0) {
                present.push_back(item);
            }
        }
        EXPECT_EQ(present, c.items);
        tagPSSample_t sample;
        ASSERT_EQ(m_channel.GetData(&sample), 0);
        EXPECT_EQ(sample.iFixKind, c.kind);
        EXPECT_EQ(sample.iSpeed, r.speed);
        EXPECT_EQ(sample.ptPos.x, r.longitude);
        EXPECT_EQ(sample.ptPos.y, r.latitude);
        // The call's result is not looked at; starting from 0 makes the check below fail if
        // nothing is written.
        int32_t kindOn = 0;
        m_channel.IsSupportKind(c.kind, &kindOn);
        EXPECT_EQ(kindOn, 1);
    }
}

TEST_F(LocationMgrTest, CoordinatesRoundToTheNearestHundredThousandthBeforeTheTransform)
{
    struct Case {
        double degrees;
        int32_t fixed;
    };
    // Degrees are scaled by 100000 and a half is rounded upwards, not away from zero: 0.000005 is
    // 0.5 and gives 1, while -0.000005 is -0.5 and gives 0. 116.3974653 becomes 11639746.53 and so
    // 11639747.
    const Case cases[] = {{116.3974653, 11639747}, {39.908692, 3990869}, {0.000005, 1}, {-0.000005, 0},
                          {-73.9855, -7398550}, {-0.000006, -1}};
    for (const Case& c : cases) {
        CLocation l = Fix3D(c.degrees, c.degrees);
        // The false argument leaves the coordinates untransformed, so exact values can be
        // compared.
        const _DEZUVPosRecord_t r = DEZUVLocationMgr::RecordOf(l, 2, false);
        EXPECT_EQ(r.longitude, c.fixed) << c.degrees;
        EXPECT_EQ(r.latitude, c.fixed) << c.degrees;
    }
    // Inside China the record carries the transformed point (the transform
    // jitters by a unit or so from call to call).
    int32_t lon = 11639747, lat = 3990869;
    SysGpsTransform(&lon, &lat);
    const _DEZUVPosRecord_t r = DEZUVLocationMgr::RecordOf(Fix3D(39.908692, 116.3974653), 2);
    EXPECT_NEAR(r.longitude, lon, 3);
    EXPECT_NEAR(r.latitude, lat, 3);
    // The two checks above would also hold if neither side moved the point. A shift of more than
    // 100 units, or 0.001 degree, shows that the transform took place.
    EXPECT_GT(std::abs(r.longitude - 11639747) + std::abs(r.latitude - 3990869), 100);
    // Values the service never sends stay defined.
    CLocation odd = Fix3D();
    odd.speed = 1e12;
    odd.altitude = std::nan("");
    odd.horizontalAccuracy = 1e20;
    // Converting a NaN or an out-of-range double to an integer is undefined in C++, so the limits
    // must be applied before the cast. NaN becomes 0, and the two huge values stop at the largest
    // int32 and uint32.
    const _DEZUVPosRecord_t o = DEZUVLocationMgr::RecordOf(odd, 2, false);
    EXPECT_EQ(o.altitude, 0);
    EXPECT_EQ(o.speed, 2147483647);
    EXPECT_EQ(o.horizontalAccuracy, 4294967295u);
}

// Among valid 3D fixes the smallest vertical accuracy wins. Here b replaces a, c replaces b with
// 10 against 20, and d and e change nothing. The last fix has the best vertical accuracy, 1, but
// its negative horizontal accuracy rules it out. The whole batch yields a single record.
TEST_F(LocationMgrTest, BestFixOfABatch)
{
    m_mgr->begin();
    CLocation a = Fix2D(30.0);
    CLocation b = Fix3D(30.1);
    b.verticalAccuracy = 20;
    CLocation c = Fix3D(30.2);
    c.verticalAccuracy = 10;
    CLocation d = Fix2D(30.3);  // a 2D fix never replaces a 3D one
    CLocation e = Fix3D(30.4);
    e.verticalAccuracy = 10;  // a tie keeps the earlier one
    CLocation bad = Fix3D(30.5);
    bad.horizontalAccuracy = -1;
    bad.verticalAccuracy = 1;
    Deliver({a, b, c, d, e, bad});
    ASSERT_TRUE(m_mgr->myLoc().has_value());
    EXPECT_DOUBLE_EQ(m_mgr->myLoc()->latitude, 30.2);
    ASSERT_EQ(m_sent.records.size(), 1u);
}

// Such a batch is ignored altogether: it does not even report capability 0, unlike a denial or an
// error.
TEST_F(LocationMgrTest, ABatchOfInvalidFixesSendsNothing)
{
    m_mgr->begin();
    CLocation bad = Fix3D();
    bad.horizontalAccuracy = -1;
    Deliver({bad, bad});
    EXPECT_FALSE(m_mgr->myLoc().has_value());
    EXPECT_TRUE(m_sent.records.empty());
    EXPECT_TRUE(m_sent.capabilities.empty());
}

TEST_F(LocationMgrTest, DenialAndErrorsTakeTheCapabilityAway)
{
    m_mgr->begin();
    Deliver({Fix3D()});
    m_source->setAuthorizationStatus(kLocationAuthAlways);
    m_loop.pump();
    // Access being granted adds no call; the 2 is still the one from the fix.
    EXPECT_EQ(m_sent.capabilities, std::vector<int>{2});
    m_source->setAuthorizationStatus(kLocationAuthDenied);
    m_loop.pump();
    EXPECT_EQ(m_sent.capabilities, (std::vector<int>{2, 0}));
    EXPECT_FALSE(m_mgr->myLoc().has_value());
    EXPECT_EQ(m_mgr->locationKindPre(), 0);
    int capability = -1;
    m_channel.GetCapability(&capability);
    EXPECT_EQ(capability, 0);
    tagPSSample_t sample;
    EXPECT_EQ(m_channel.GetData(&sample), -17);

    // A fix right after the denial goes through at once (no kind held).
    Deliver({Fix2D(39.95)});
    // The clock has not moved since the 3D fix, so this change of kind passes only because the
    // denial reset the kind held to 0.
    EXPECT_EQ(m_sent.capabilities.back(), 1);
    m_source->fail(kLocationErrorNetwork);
    m_loop.pump();
    EXPECT_EQ(m_sent.capabilities.back(), 0);
}

TEST_F(LocationMgrTest, NoFixIsReportedOnlyAfterTheDebounceOrWhenForced)
{
    m_mgr->sendPosToLogic(false);
    EXPECT_TRUE(m_sent.capabilities.empty());
    m_mgr->sendPosToLogic(true);
    EXPECT_EQ(m_sent.capabilities, std::vector<int>{0});

    m_mgr->begin();
    Deliver({Fix3D()});
    m_mgr->end();  // takes the capability and the fix, keeps the kind handed over
    m_sent.capabilities.clear();
    // The limit is exclusive: at exactly 2000 ms nothing is reported yet, and one more millisecond
    // lets the 0 through and resets the kind held.
    SysTestClockAdvance(2000);
    m_mgr->sendPosToLogic(false);
    EXPECT_TRUE(m_sent.capabilities.empty());
    SysTestClockAdvance(1);
    m_mgr->sendPosToLogic(false);
    EXPECT_EQ(m_sent.capabilities, std::vector<int>{0});
    EXPECT_EQ(m_mgr->locationKindPre(), 0);
}

TEST_F(LocationMgrTest, PauseAndResumeRestartOnlyWhatWasRunning)
{
    // Pausing a manager that was never begun must not leave a mark that makes resume start the
    // source.
    m_mgr->pause();
    m_mgr->resume();
    EXPECT_FALSE(m_mgr->isStartuped());
    EXPECT_EQ(m_source->updatingCount(), 0);
    m_mgr->begin();
    EXPECT_EQ(m_source->updatingCount(), 1);
    m_mgr->pause();
    EXPECT_EQ(m_source->updatingCount(), 0);
    EXPECT_EQ(m_sent.capabilities.back(), 0);
    Deliver({Fix3D()});
    // The source still delivers while paused, but the manager lets no fix through to the logic.
    EXPECT_TRUE(m_sent.records.empty());
    m_mgr->resume();
    EXPECT_TRUE(m_mgr->isStartuped());
    Deliver({Fix3D()});
    EXPECT_EQ(m_sent.records.size(), 1u);
}

}  // namespace
