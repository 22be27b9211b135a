// CDemoRoute.h - the runs' route: where the demo car drives while its profile
// plays, as fixes of the phone's location service. The streets are a loop
// around the centre of Beijing (clockwise, starting on the north side a
// little before the north-east corner, so that even a short drive turns a
// corner); the car's distance along it follows the car's profile (idle,
// accelerate, cruise, brake, stand), one fix a second. The route plays
// through a scripted location source that the run makes the default of the
// location service before the facade starts, so the tour of the drive gets
// its track.
#pragma once

#include <memory>
#include <vector>

#include "platform/location/CLocation.h"

class CScriptedLocationSource;

namespace ui {
class MainLoop;
}

class CDemoRoute {
 public:
  // The fixes of a drive with `cruiseMs` of cruising: fix i is where the car
  // is i + 1 seconds after its profile starts, until it has stood a few
  // seconds after braking. Every fix is a 3D fix with course and speed.
  static std::vector<CLocation> Fixes(int cruiseMs);
  // Where the car is after `metres` along the streets, heading along them.
  static CLocation At(double metres);
  // The length of the loop.
  static double LoopMetres();

  // Makes a scripted source the location service's default (undone by the
  // destructor).
  CDemoRoute();
  ~CDemoRoute();
  CDemoRoute(const CDemoRoute&) = delete;
  CDemoRoute& operator=(const CDemoRoute&) = delete;

  // Plays the drive's fixes on the loop, one a second; how many there are.
  int Play(ui::MainLoop& loop, int cruiseMs);
  void Stop();

 private:
  std::shared_ptr<CScriptedLocationSource> m_source;
};
