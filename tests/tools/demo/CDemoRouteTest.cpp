// The runs' route: fixes that follow the car's profile along the loop.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/location/CLocationManager.h"
#include "tools/demo/CDemoCar.h"
#include "tools/demo/CDemoRoute.h"

namespace {

TEST(DemoRoute, OneFixASecondFollowingTheProfileUntilTheCarHasStood) {
  const int cruiseMs = 8000;
  const std::vector<CLocation> fixes = CDemoRoute::Fixes(cruiseMs);
  const int seconds =
      (CDemoCar::kIdleMs + CDemoCar::kAccelerateMs + cruiseMs + CDemoCar::kBrakeMs) / 1000 + 4;  // stands 4 s
  ASSERT_EQ(static_cast<int>(fixes.size()), seconds);
  const double top = CDemoCar::kCruiseKmh / 3.6;
  double along = 0;
  for (size_t i = 0; i < fixes.size(); ++i) {
    SCOPED_TRACE(i);
    const CLocation& f = fixes[i];
    EXPECT_GE(f.horizontalAccuracy, 0);  // a fix
    EXPECT_GE(f.verticalAccuracy, 0);    // with its altitude: 3D
    EXPECT_GE(f.course, 0);
    EXPECT_LT(f.course, 360);
    EXPECT_GE(f.speed, 0);
    EXPECT_LE(f.speed, top + 1e-9);
    if (i > 0) {
      const double step = f.distanceFrom(fixes[i - 1]);
      EXPECT_LE(step, top + 0.5);  // never faster than the car's cruise
      along += step;
    }
  }
  // Idle: no move; the last seconds stand still.
  EXPECT_LT(fixes[0].distanceFrom(fixes[1]), 0.01);
  EXPECT_LT(fixes[fixes.size() - 2].distanceFrom(fixes.back()), 0.01);
  EXPECT_EQ(fixes.back().speed, 0);
  // The ramps and the cruise: 8 s to 70 km/h, 8 s at it, 6 s to a stand.
  const double expected = top * (8.0 / 2 + 8.0 + 6.0 / 2);
  EXPECT_NEAR(along, expected, 15);  // the corner cuts a little
  // A drive that long turns the loop's first corner.
  EXPECT_NE(std::lround(fixes.front().course), std::lround(fixes.back().course));
}

TEST(DemoRoute, TheLoopClosesAndALongDriveGoesRound) {
  const double loop = CDemoRoute::LoopMetres();
  ASSERT_GT(loop, 1000);
  const CLocation start = CDemoRoute::At(0);
  EXPECT_LT(CDemoRoute::At(loop).distanceFrom(start), 0.5);
  EXPECT_LT(CDemoRoute::At(3 * loop + 10).distanceFrom(CDemoRoute::At(10)), 0.5);
  EXPECT_LT(CDemoRoute::At(-5).distanceFrom(start), 0.5);  // before the start: the start
}

TEST(DemoRoute, TheRouteIsTheLocationServicesSourceWhileItLives) {
  const auto before = CLocationManager::defaultSource();
  std::shared_ptr<ILocationSource> during;
  {
    CDemoRoute route;
    during = CLocationManager::defaultSource();
    EXPECT_NE(during, before);
  }
  // Gone with the route: a built-in source again.
  const auto after = CLocationManager::defaultSource();
  EXPECT_NE(after, nullptr);
  EXPECT_NE(after, during);
}

}  // namespace
