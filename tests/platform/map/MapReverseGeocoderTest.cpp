// The reverse lookup: what the place list answers for positions in and
// around its places, and that the answer comes through the loop, once, and
// never after the geocoder is gone.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "platform/map/CMapReverseGeocoder.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"

namespace {

struct Geocoder : testing::Test {
    ui::ManualClock clock;
    ui::MainLoop loop{clock};
    // reverseGeocode takes its loop from the current one, so it has to be set before a request.
    // TearDown clears it while the loop still exists, which leaves no dangling pointer for later
    // tests.
    void SetUp() override { ui::MainLoop::setCurrent(&loop); }
    void TearDown() override { ui::MainLoop::setCurrent(nullptr); }
};

// The range check comes before the search: latitude 90 is a valid position with nothing near it,
// while 91, longitude 181, NaN and infinity are bad positions. In both cases the address is empty.
TEST(MapReverseGeocoderLookUp, AnswersTheNearestDistrictThenTheCityElseNotFound) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double lat, lon;
        int error;
        const char* address;
    } cases[] = {
        {39.9655, 116.3055, kMapGeoFound, "Haidian District, Beijing"},
        {39.9350, 116.4240, kMapGeoFound, "Dongcheng District, Beijing"},
        // Between the districts but within the city.
        {40.1500, 116.6500, kMapGeoFound, "Beijing"},
        {31.2270, 121.5510, kMapGeoFound, "Pudong New Area, Shanghai"},
        {30.6645, 104.0725, kMapGeoFound, "Chengdu"},
        // The open sea, the null island, the poles.
        {20.0, 150.0, kMapGeoNotFound, ""},
        {0, 0, kMapGeoNotFound, ""},
        {90, 0, kMapGeoNotFound, ""},
        {91, 116.4, kMapGeoBadPosition, ""},
        {39.9, 181, kMapGeoBadPosition, ""},
        {nan, 116.4, kMapGeoBadPosition, ""},
        {39.9, std::numeric_limits<double>::infinity(), kMapGeoBadPosition, ""},
    };
    for (const Case& c : cases) {
        const CMapReverseGeoCodeResult r = CMapReverseGeocoder::lookUp({c.lat, c.lon});
        EXPECT_EQ(r.error, c.error) << c.lat << ", " << c.lon;
        EXPECT_EQ(r.address, c.address) << c.lat << ", " << c.lon;
    }
}

// 111.19 is 6371 * pi / 180, the length of one degree on a sphere of the earth's mean radius in
// km.
TEST(MapReverseGeocoderLookUp, DistanceIsTheGreatCircle) {
    // One degree of latitude is about 111.2 km; Beijing to Shanghai about 1,067 km.
    EXPECT_NEAR(CMapReverseGeocoder::distanceKm({0, 0}, {1, 0}), 111.19, 0.05);
    EXPECT_NEAR(CMapReverseGeocoder::distanceKm({39.9042, 116.4074}, {31.2304, 121.4737}), 1067, 5);
    EXPECT_DOUBLE_EQ(CMapReverseGeocoder::distanceKm({10, 10}, {10, 10}), 0);
}

TEST_F(Geocoder, TheAnswerComesThroughTheLoopOnceAndNotDuringTheCall) {
    CMapReverseGeocoder geo;
    std::vector<CMapReverseGeoCodeResult> answers;
    ASSERT_TRUE(geo.reverseGeocode({39.9655, 116.3055}, [&](const CMapReverseGeoCodeResult& r) { answers.push_back(r); }));
    ASSERT_TRUE(geo.reverseGeocode({20, 150}, [&](const CMapReverseGeoCodeResult& r) { answers.push_back(r); }));
    // Both requests were accepted, yet no callback may run before the loop is pumped.
    EXPECT_TRUE(answers.empty());
    loop.pump();
    // The second pump would show an answer that was delivered twice.
    loop.pump();
    ASSERT_EQ(answers.size(), 2u);
    // Answers arrive in the order of the requests and carry the position that was asked for.
    EXPECT_EQ(answers[0].address, "Haidian District, Beijing");
    EXPECT_EQ(answers[0].location.latitude, 39.9655);
    // Finding nothing is still an answer: the request returned true and the error comes in the
    // result.
    EXPECT_EQ(answers[1].error, kMapGeoNotFound);
}

TEST_F(Geocoder, NoAnswerReachesACallerAfterTheGeocoderIsGone) {
    // Declared outside the inner scope so that a late callback would still have a live counter to
    // raise.
    int answers = 0;
    {
        CMapReverseGeocoder geo;
        EXPECT_TRUE(geo.reverseGeocode({39.9, 116.4}, [&](const CMapReverseGeoCodeResult&) { ++answers; }));
        // A request with no callback is refused at once.
        EXPECT_FALSE(geo.reverseGeocode({39.9, 116.4}, nullptr));
    }
    // The geocoder went away with a request pending; pumping now gives that request its chance to
    // fire.
    loop.pump();
    EXPECT_EQ(answers, 0);
}

// Uses no fixture, so no current loop is set and the request has nowhere to post its answer.
TEST(MapReverseGeocoderNoLoop, RefusesWithoutAMainLoop) {
    CMapReverseGeocoder geo;
    EXPECT_FALSE(geo.reverseGeocode({39.9, 116.4}, [](const CMapReverseGeoCodeResult&) {}));
}

}  // namespace
