// BoardTestKit.h - what the board view tests share: the services set up for
// a board on a connected vehicle, a headless host for the main loop and the
// application, and fingers delivered straight to a view.
#pragma once

#include <memory>
#include <vector>

#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/Touch.h"
#include "tests/ui/instruments/MeterTestKit.h"

namespace metertest {

inline DOZERUZMeterPosInfo Pos(float l, float t, float r, float b) {
  DOZERUZMeterPosInfo p;
  p.leftVertexRatio = l;
  p.topVertexRatio = t;
  p.rightVertexRatio = r;
  p.bottomVertexRatio = b;
  return p;
}

// The services with a board on the selected, connected vehicle 99 and the
// skin 55, whose lone item ranges over 0..100.
struct BoardServices : FakeServices {
  BoardServices() {
    itemMin = IntValue(0);
    itemMax = IntValue(100);
    vehicle = Id(99);
    skinCur = Id(55);
  }
};

// The board's skin with an id.
inline std::shared_ptr<DOZERUZSkinInfo> SkinWithId(uint32_t n) {
  auto skin = MakeSkin();
  skin->idxInfo = std::make_shared<DOZERUZSkinIdxInfo>();
  skin->idxInfo->uuid = Id(n);
  return skin;
}

// One finger per point (window coordinates), ids from 0.
inline std::vector<ui::Touch> Fingers(const std::vector<ui::Point>& points, double time = 0, int taps = 1) {
  std::vector<ui::Touch> touches;
  int id = 0;
  for (ui::Point p : points) {
    ui::Touch t;
    t.id = id++;
    t.location = p;
    t.previousLocation = p;
    t.timestamp = time;
    t.tapCount = taps;
    touches.push_back(t);
  }
  return touches;
}

inline ui::TouchEvent EventOf(const std::vector<ui::Touch>& touches) {
  ui::TouchEvent e;
  e.allTouches = touches;
  if (!touches.empty()) e.timestamp = touches.front().timestamp;
  return e;
}

}  // namespace metertest
