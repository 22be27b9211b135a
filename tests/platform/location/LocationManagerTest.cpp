/*
 * Checks how a location manager passes fixes, errors and authorization changes from its source to
 * a delegate. A scripted source takes the platform's place, and Recorder keeps what the delegate
 * hears. Reports wait in the loop until the test turns it, so tests deliver, turn the loop and
 * then look. A clock moved by hand makes the route timing exact.
 */
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "platform/location/CLocationManager.h"
#include "platform/location/CScriptedLocationSource.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"

namespace {

struct Recorder : ILocationManagerDelegate {
    std::vector<std::vector<CLocation>> batches;
    std::vector<int> statuses;
    std::vector<int> errors;
    void locationManagerDidUpdateLocations(CLocationManager&, const std::vector<CLocation>& l) override
    {
        batches.push_back(l);
    }
    void locationManagerDidChangeAuthorizationStatus(CLocationManager&, int s) override { statuses.push_back(s); }
    void locationManagerDidFailWithError(CLocationManager&, int e) override { errors.push_back(e); }
};

// An hacc below 0 makes an invalid fix.
CLocation Fix(double lat, double lon, double hacc = 5)
{
    CLocation l;
    l.latitude = lat;
    l.longitude = lon;
    l.horizontalAccuracy = hacc;
    return l;
}

struct LocationFixture : testing::Test {
    ui::ManualClock clock;
    ui::MainLoop loop{clock};
    std::shared_ptr<CScriptedLocationSource> source = std::make_shared<CScriptedLocationSource>();
    Recorder rec;
};

TEST_F(LocationFixture, ReportsReachTheDelegateOnTheMainLoopOnlyWhileUpdating)
{
    CLocationManager m(source, &loop);
    m.setDelegate(&rec);
    source->deliver({Fix(39.9, 116.4)});
    loop.pump();
    EXPECT_TRUE(rec.batches.empty());
    EXPECT_EQ(source->updatingCount(), 0);

    m.startUpdatingLocation();
    // A second start must not register with the source twice, or one stop would leave it updating.
    m.startUpdatingLocation();
    EXPECT_EQ(source->updatingCount(), 1);
    // From another thread: nothing runs until the loop turns.
    std::thread([&] { source->deliver({Fix(39.9, 116.4), Fix(39.91, 116.41)}); }).join();
    // join() returns after the report is queued, so the empty batches below are due to the loop
    // not having turned, not to a slow thread.
    std::thread([&] { source->fail(kLocationErrorUnknown); }).join();
    EXPECT_TRUE(rec.batches.empty());
    loop.pump();
    ASSERT_EQ(rec.batches.size(), 1u);
    EXPECT_EQ(rec.batches[0].size(), 2u);
    EXPECT_EQ(rec.errors, std::vector<int>{kLocationErrorUnknown});

    // Fixes already queued when updates stop are not reported.
    source->deliver({Fix(40.0, 116.5)});
    m.stopUpdatingLocation();
    loop.pump();
    EXPECT_EQ(rec.batches.size(), 1u);
    EXPECT_EQ(source->updatingCount(), 0);
}

TEST_F(LocationFixture, AuthorisationChangesReachEveryManagerWhetherUpdatingOrNot)
{
    CLocationManager m(source, &loop);
    m.setDelegate(&rec);
    EXPECT_EQ(m.authorizationStatus(), kLocationAuthWhenInUse);
    source->setAuthorizationStatus(kLocationAuthDenied);
    // Setting the same status again is no change, so one report is expected.
    source->setAuthorizationStatus(kLocationAuthDenied);
    loop.pump();
    EXPECT_EQ(rec.statuses, std::vector<int>{kLocationAuthDenied});
    EXPECT_EQ(m.authorizationStatus(), kLocationAuthDenied);
}

TEST_F(LocationFixture, DistanceFilterDropsFixesCloserThanItToTheLastReported)
{
    CLocationManager m(source, &loop);
    m.setDelegate(&rec);
    m.setDistanceFilter(10);
    m.startUpdatingLocation();
    // 0.00005 degree of latitude is about 5.6 m, 0.0001 about 11 m.
    source->deliver({Fix(30.0, 120.0), Fix(30.00005, 120.0), Fix(30.0001, 120.0), Fix(30.0001, 120.0, -1)});
    // With a 10 m filter the first fix passes and the second, 5.6 m away, is dropped. The third is
    // measured from the last reported one, not from the dropped one, so its 11 m pass. The fourth
    // has not moved, yet an accuracy of -1 takes it past the filter: three remain.
    loop.pump();
    ASSERT_EQ(rec.batches.size(), 1u);
    ASSERT_EQ(rec.batches[0].size(), 3u);
    EXPECT_DOUBLE_EQ(rec.batches[0][1].latitude, 30.0001);
    EXPECT_LT(rec.batches[0][2].horizontalAccuracy, 0);  // invalid fixes are the delegate's to judge
    ASSERT_NE(m.location(), nullptr);
    EXPECT_DOUBLE_EQ(m.location()->latitude, 30.0001);
    // A batch filtered to nothing makes no call.
    source->deliver({Fix(30.0001, 120.00001)});
    loop.pump();
    EXPECT_EQ(rec.batches.size(), 1u);
}

TEST_F(LocationFixture, AManagerGoneBeforeItsReportsArriveHearsNothing)
{
    auto m = std::make_unique<CLocationManager>(source, &loop);
    m->setDelegate(&rec);
    m->startUpdatingLocation();
    source->deliver({Fix(1, 2)});
    source->setAuthorizationStatus(kLocationAuthDenied);
    // Both reports are already queued here; destroying the manager must cancel their delivery and
    // also end its updates at the source.
    m.reset();
    EXPECT_EQ(source->updatingCount(), 0);
    loop.pump();
    EXPECT_TRUE(rec.batches.empty());
    EXPECT_TRUE(rec.statuses.empty());
}

TEST_F(LocationFixture, ARoutePlaysOneFixPerIntervalStampedWithTheWallClock)
{
    CLocationManager m(source, &loop);
    m.setDelegate(&rec);
    m.startUpdatingLocation();
    source->playRoute(loop, {Fix(30.0, 120.0), Fix(30.001, 120.0), Fix(30.002, 120.0)}, 1.0);
    // Fixes fall due at 1 and 2 s, so 2.5 s gives two, the second stamped 0.5 s ago; the third
    // comes at 3 s, and the route then ends without repeating.
    loop.advance(clock, 2.5);
    ASSERT_EQ(rec.batches.size(), 2u);
    EXPECT_DOUBLE_EQ(rec.batches[1][0].latitude, 30.001);
    EXPECT_DOUBLE_EQ(rec.batches[1][0].timestamp, clock.wallSeconds() - 0.5);
    loop.advance(clock, 5);
    EXPECT_EQ(rec.batches.size(), 3u);
}

}  // namespace
