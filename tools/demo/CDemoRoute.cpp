/*
 * Turns the demo car's speed profile into location fixes along a closed street loop and feeds them
 * to the location service. Fixes adds up the speed over time and passes the distance so far to At,
 * which finds the leg of the loop and interpolates on it. The constructor installs the scripted
 * source as the service's default, Play hands it the fixes, and the destructor stops the route
 * before it clears that default.
 */
#include "tools/demo/CDemoRoute.h"

#include <algorithm>
#include <cmath>

#include "platform/location/CLocationManager.h"
#include "platform/location/CScriptedLocationSource.h"
#include "tools/demo/CDemoCar.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kStandAfterBrakeS = 4;

struct Corner {
  double latitude;
  double longitude;
};

// The loop, clockwise; the last corner joins the first. The car starts on
// the north side, 150 m before the north-east corner.
const std::vector<Corner>& Corners() {
  static const std::vector<Corner> corners = {
      {39.94820, 116.42620},  // start, heading east
      {39.94820, 116.42795},  // north-east corner
      {39.94060, 116.42795},
      {39.93200, 116.42810},  // south-east corner
      {39.93200, 116.41020},  // south-west corner
      {39.94820, 116.41000},  // north-west corner
  };
  return corners;
}

CLocation Point(const Corner& c) {
  CLocation l;
  l.latitude = c.latitude;
  l.longitude = c.longitude;
  return l;
}

// Degrees clockwise from north, from a to b.
double Bearing(const CLocation& a, const CLocation& b) {
  const double rad = kPi / 180;
  const double y = std::sin((b.longitude - a.longitude) * rad) * std::cos(b.latitude * rad);
  const double x = std::cos(a.latitude * rad) * std::sin(b.latitude * rad) -
                   std::sin(a.latitude * rad) * std::cos(b.latitude * rad) * std::cos((b.longitude - a.longitude) * rad);
  const double deg = std::atan2(y, x) / rad;
  // atan2 gives -180 to 180, so a heading due west comes out as -90 and is returned as 270.
  return deg < 0 ? deg + 360 : deg;
}

// The car's speed (m/s) t seconds into its profile: linear ramps.
double SpeedAt(double t, int cruiseMs) {
  // 70 km/h is about 19.4 m/s. At t = 6 the car is 4 s into its 8 s ramp, so the result is half of
  // that, about 9.7 m/s.
  const double top = CDemoCar::kCruiseKmh / 3.6;
  const double idle = CDemoCar::kIdleMs / 1000.0, accel = CDemoCar::kAccelerateMs / 1000.0;
  const double cruise = std::max(0, cruiseMs) / 1000.0, brake = CDemoCar::kBrakeMs / 1000.0;
  if (t < idle) return 0;
  if (t < idle + accel) return top * (t - idle) / accel;
  if (t < idle + accel + cruise) return top;
  if (t < idle + accel + cruise + brake) return top * (1 - (t - idle - accel - cruise) / brake);
  return 0;
}

}  // namespace

double CDemoRoute::LoopMetres() {
  const auto& c = Corners();
  double total = 0;
  for (size_t i = 0; i < c.size(); ++i) total += Point(c[i]).distanceFrom(Point(c[(i + 1) % c.size()]));
  return total;
}

CLocation CDemoRoute::At(double metres) {
  const auto& c = Corners();
  const double loop = LoopMetres();
  // Distances past the end wrap round to further laps and negative ones count as the start. The
  // check on the loop keeps fmod from dividing by zero, which would give NaN.
  double left = loop > 0 ? std::fmod(std::max(0.0, metres), loop) : 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const CLocation a = Point(c[i]), b = Point(c[(i + 1) % c.size()]);
    const double length = a.distanceFrom(b);
    // The last leg takes whatever is left, so rounding in the subtractions cannot push the car off
    // the end of the loop.
    if (left <= length || i + 1 == c.size()) {
      const double f = length > 0 ? std::min(1.0, left / length) : 0;
      CLocation at;
      at.latitude = a.latitude + (b.latitude - a.latitude) * f;
      at.longitude = a.longitude + (b.longitude - a.longitude) * f;
      at.course = Bearing(a, b);
      return at;
    }
    left -= length;
  }
  return Point(c[0]);
}

std::vector<CLocation> CDemoRoute::Fixes(int cruiseMs) {
  // A cruise of 20000 ms gives 36000 / 1000 + 4 = 40 fixes; the division drops a part second.
  const int seconds = (CDemoCar::kIdleMs + CDemoCar::kAccelerateMs + std::max(0, cruiseMs) + CDemoCar::kBrakeMs) / 1000 +
                      kStandAfterBrakeS;
  std::vector<CLocation> fixes;
  double metres = 0;
  // Tenths of a second: the distance of a ramp is near its true one.
  for (int step = 1; step <= seconds * 10; ++step) {
    const double t = step / 10.0;
    // The speed is taken in the middle of the step, which on a straight ramp is the step's mean
    // speed.
    metres += (SpeedAt(t - 0.05, cruiseMs)) * 0.1;
    if (step % 10 != 0) continue;
    CLocation fix = At(metres);
    fix.altitude = 44;
    fix.horizontalAccuracy = 5;
    fix.verticalAccuracy = 8;
    fix.speed = SpeedAt(t, cruiseMs);
    fixes.push_back(fix);
  }
  return fixes;
}

CDemoRoute::CDemoRoute() : m_source(std::make_shared<CScriptedLocationSource>()) {
  CLocationManager::setDefaultSource(m_source);
}

CDemoRoute::~CDemoRoute() {
  Stop();
  CLocationManager::setDefaultSource(nullptr);
}

int CDemoRoute::Play(ui::MainLoop& loop, int cruiseMs) {
  std::vector<CLocation> fixes = Fixes(cruiseMs);
  // Counted first, because the list is moved away on the next line.
  const int n = static_cast<int>(fixes.size());
  m_source->playRoute(loop, std::move(fixes), 1.0);
  return n;
}

void CDemoRoute::Stop() { m_source->stopRoute(); }
