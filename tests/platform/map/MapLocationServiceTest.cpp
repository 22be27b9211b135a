/*
 * Drives CMapLocationService from a scripted source and a loop on a manual clock, so the tests
 * decide when fixes arrive. Fixes or errors pushed into the source come back, once the loop is
 * pumped, as delegate calls that Events appends to one log, and the order of that log is what most
 * checks compare. Accuracy and distance filter are class-wide settings, so the fixture puts them
 * back after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/location/CScriptedLocationSource.h"
#include "platform/map/CMapLocationService.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"

namespace {

struct Events : IMapLocationServiceDelegate {
    std::vector<std::string> log;
    std::vector<CMapUserLocation> locations;
    bool stopOnFirst = false;
    void willStartLocatingUser(CMapLocationService&) override { log.push_back("start"); }
    void didStopLocatingUser(CMapLocationService&) override { log.push_back("stop"); }
    void didUpdateUserLocation(CMapLocationService& s, const CMapUserLocation& l) override
    {
        log.push_back("location");
        locations.push_back(l);
        // Calls back into the service while it is still delivering, the case the last test needs.
        if (stopOnFirst) s.stopUserLocationService();
    }
    void didUpdateUserHeading(CMapLocationService&, const CMapUserLocation&) override { log.push_back("heading"); }
    void didFailToLocateUser(CMapLocationService&, int) override { log.push_back("error"); }
};

// The defaults give a valid fix with no course: a course of -1 leads to no heading event, and a
// negative accuracy makes the service drop the fix.
CLocation Fix(double lat, double lon, double course = -1, double hacc = 5)
{
    CLocation l;
    l.latitude = lat;
    l.longitude = lon;
    l.course = course;
    l.horizontalAccuracy = hacc;
    return l;
}

struct MapLocationFixture : testing::Test {
    ui::ManualClock clock;
    // Takes a reference to clock, so clock has to be declared before it.
    ui::MainLoop loop{clock};
    std::shared_ptr<CScriptedLocationSource> source = std::make_shared<CScriptedLocationSource>();
    Events events;
    void TearDown() override
    {
        CMapLocationService::setDesiredAccuracy(kLocationAccuracyBest);
        CMapLocationService::setDistanceFilter(kLocationDistanceFilterNone);
    }
};

TEST_F(MapLocationFixture, RunsOnceBetweenStartAndStopAndCountsAcrossTheProcess)
{
    // The count covers the whole process, so it is compared with a baseline instead of zero.
    const int before = CMapLocationService::runningCount();
    {
        CMapLocationService s(source, &loop);
        s.setDelegate(&events);
        s.startUserLocationService();
        // A second start changes nothing: one update request at the source, one running service,
        // one "start" in the log.
        s.startUserLocationService();
        EXPECT_EQ(source->updatingCount(), 1);
        EXPECT_EQ(CMapLocationService::runningCount(), before + 1);
        source->deliver({Fix(31.2, 121.4)});
        loop.pump();
        s.stopUserLocationService();
        s.stopUserLocationService();
        EXPECT_EQ(source->updatingCount(), 0);
        EXPECT_EQ(CMapLocationService::runningCount(), before);
        // Comes after the stop, so it is not logged and the last location stays at 31.2.
        source->deliver({Fix(31.3, 121.4)});
        loop.pump();
        EXPECT_EQ(events.log, (std::vector<std::string>{"start", "location", "stop"}));
        ASSERT_TRUE(s.lastUserLocation());
        EXPECT_EQ(s.lastUserLocation()->location.latitude, 31.2);
        // Started again so that the service is still running when the scope destroys it.
        s.startUserLocationService();
        EXPECT_EQ(CMapLocationService::runningCount(), before + 1);
    }
    // Going away while running stops it.
    EXPECT_EQ(CMapLocationService::runningCount(), before);
    EXPECT_EQ(source->updatingCount(), 0);
}

TEST_F(MapLocationFixture, ClassLevelDistanceFilterAppliesToServicesStartedAfterwards)
{
    CMapLocationService::setDesiredAccuracy(kLocationAccuracyNearestTenMeters);
    CMapLocationService::setDistanceFilter(100);
    EXPECT_EQ(CMapLocationService::desiredAccuracy(), kLocationAccuracyNearestTenMeters);
    CMapLocationService s(source, &loop);
    s.setDelegate(&events);
    s.startUserLocationService();
    // About 55 m, then about 111 m from the first fix.
    source->deliver({Fix(31.0, 121.0)});
    // Dropped by the 100 m filter. The next fix is again about 55 m from this one but 111 m from
    // the first, so it passes because distance counts from the last reported fix.
    source->deliver({Fix(31.0005, 121.0)});
    source->deliver({Fix(31.001, 121.0)});
    loop.pump();
    ASSERT_EQ(events.locations.size(), 2u);
    EXPECT_EQ(events.locations[1].location.latitude, 31.001);
}

TEST_F(MapLocationFixture, HeadingsFollowCourseChangesAndInvalidFixesAreDropped)
{
    CMapLocationService s(source, &loop);
    s.setDelegate(&events);
    s.startUserLocationService();
    // Course 90 gives a location and a heading, the repeated 90 a location alone, 180 both again.
    // The fix with accuracy -1 gives nothing, and the last, without a course, a location whose
    // heading is -1.
    source->deliver({Fix(31.0, 121.0, 90), Fix(31.1, 121.0, 90), Fix(31.2, 121.0, 180), Fix(31.3, 121.0, -1, -1),
                     Fix(31.4, 121.0)});
    source->fail(kLocationErrorUnknown);
    loop.pump();
    EXPECT_EQ(events.log, (std::vector<std::string>{"start", "location", "heading", "location", "location", "heading",
                                                    "location", "error"}));
    EXPECT_EQ(events.locations.back().heading, -1);
}

TEST_F(MapLocationFixture, ADelegateThatStopsTheServiceHearsNothingMore)
{
    CMapLocationService s(source, &loop);
    events.stopOnFirst = true;
    s.setDelegate(&events);
    s.startUserLocationService();
    // Both fixes go in as one batch, so the second is already with the service when the delegate
    // stops it.
    source->deliver({Fix(31.0, 121.0, 90), Fix(31.1, 121.0)});
    loop.pump();
    EXPECT_EQ(events.log, (std::vector<std::string>{"start", "location", "stop"}));
    EXPECT_FALSE(s.isRunning());
}

}  // namespace
