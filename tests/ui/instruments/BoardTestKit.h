// BoardTestKit.h - what the board view tests share: services that keep a
// whole board (its canvas, meters in order with their positions and graphic
// types, the stored changes and the monitoring calls), a headless host for
// the main loop and the application, and fingers delivered straight to a view.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZSkinIdxInfo.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/Touch.h"
#include "tests/ui/instruments/MeterTestKit.h"

namespace metertest {

inline _DEZUVUuid_t Id(uint32_t n) {
  _DEZUVUuid_t id{};
  id.data1 = n;
  return id;
}

inline DOZERUZMeterPosInfo Pos(float l, float t, float r, float b) {
  DOZERUZMeterPosInfo p;
  p.leftVertexRatio = l;
  p.topVertexRatio = t;
  p.rightVertexRatio = r;
  p.bottomVertexRatio = b;
  return p;
}

struct BoardServices : FakeServices {
  struct Meter {
    std::shared_ptr<DOZERUZMeter> info;
    DOZERUZMeterPosInfo pos;
    int type = 1;
    bool posReadable = true;
  };
  std::vector<Meter> meters;
  DOZERUZDashBoard board;
  int status = 3;
  std::set<int> supportedTypes{1, 2, 3, 4, 5};
  uint32_t nextId = 100;
  // What was stored.
  std::vector<std::pair<_DEZUVUuid_t, DOZERUZMeterPosInfo>> posWrites;
  int dashBoardWrites = 0;
  std::vector<std::pair<_DEZUVUuid_t, _DEZUVUuid_t>> exchanges;
  int monitorBegins = 0, monitorEnds = 0;
  DEZUVDataUpdateDelegate* monitorDelegate = nullptr;
  std::shared_ptr<DOZERUZSkinInfo> skin;

  BoardServices() {
    itemMin = IntValue(0);
    itemMax = IntValue(100);
  }

  // A meter of the item range 0..100 at the given ratios.
  _DEZUVUuid_t add(int type, DOZERUZMeterPosInfo pos, int initValue = 7) {
    auto info = MakeMeter(IntValue(0), IntValue(100), 5);
    info->uuid = Id(nextId++);
    info->baseInfo->myInitValue = std::make_shared<DEZUVMonitorValue>(IntValue(initValue));
    meters.push_back({info, pos, type, true});
    return info->uuid;
  }
  Meter* find(const _DEZUVUuid_t& id) {
    for (auto& m : meters)
      if (m.info->uuid == id) return &m;
    return nullptr;
  }
  int indexOf(const _DEZUVUuid_t& id) const {
    for (size_t i = 0; i < meters.size(); ++i)
      if (meters[i].info->uuid == id) return static_cast<int>(i);
    return -1;
  }

  bool getMeterInfo(const _DEZUVUuid_t& id, DOZERUZMeter* out, const _DEZUVUuid_t&) override {
    Meter* m = find(id);
    if (!m) return false;
    *out = *m->info;
    return true;
  }
  int getMeterGraphicType(const _DEZUVUuid_t& id, const _DEZUVUuid_t&) override {
    Meter* m = find(id);
    return m ? m->type : 0;
  }
  _DEZUVUuid_t curSelVehicle() override { return Id(99); }
  int vehicleConnectStatus(const _DEZUVUuid_t& v) override { return v == Id(99) ? status : 0; }
  bool getUnitDashBoard(const _DEZUVUuid_t&, DOZERUZDashBoard* out) override {
    *out = board;
    return true;
  }
  bool setUnitDashBoard(const _DEZUVUuid_t&, const DOZERUZDashBoard* in) override {
    board = *in;
    ++dashBoardWrites;
    return true;
  }
  int getMeterCntInUnit(const _DEZUVUuid_t&) override { return static_cast<int>(meters.size()); }
  bool getMeterInfoAtMeterIdx(DOZERUZMeter* out, int i, const _DEZUVUuid_t&) override {
    if (i < 0 || i >= static_cast<int>(meters.size())) return false;
    *out = *meters[static_cast<size_t>(i)].info;
    return true;
  }
  bool getMeterPosInfo(const _DEZUVUuid_t& id, DOZERUZMeterPosInfo* out, const _DEZUVUuid_t&) override {
    Meter* m = find(id);
    if (!m || !m->posReadable) return false;
    *out = m->pos;
    return true;
  }
  bool setMeterPosInfo(const _DEZUVUuid_t& id, const DOZERUZMeterPosInfo* in, const _DEZUVUuid_t&) override {
    posWrites.push_back({id, *in});
    if (Meter* m = find(id)) m->pos = *in;
    return true;
  }
  bool setMeterGraphicType(const _DEZUVUuid_t& id, int type, const _DEZUVUuid_t&) override {
    Meter* m = find(id);
    if (m) m->type = type;
    return m != nullptr;
  }
  bool isSupportGraphicType(int type, uint32_t) override { return supportedTypes.count(type) != 0; }
  _DEZUVUuid_t createMeterWithPosInfo(const DOZERUZMeterPosInfo* pos, uint32_t itemId, int type, bool, int atPos,
                                      const _DEZUVUuid_t&) override {
    auto info = MakeMeter(IntValue(0), IntValue(100), 5);
    info->uuid = Id(nextId++);
    info->unitId = itemId;
    Meter m{info, *pos, type, true};
    meters.insert(meters.begin() + std::clamp<int>(atPos, 0, static_cast<int>(meters.size())), m);
    return info->uuid;
  }
  bool removeMeter(const _DEZUVUuid_t& id, const _DEZUVUuid_t&) override {
    const int i = indexOf(id);
    if (i < 0) return false;
    meters.erase(meters.begin() + i);
    return true;
  }
  bool exchangeMeter(const _DEZUVUuid_t& a, const _DEZUVUuid_t& b, const _DEZUVUuid_t&) override {
    exchanges.push_back({a, b});
    const int i = indexOf(a), j = indexOf(b);
    if (i < 0 || j < 0) return false;
    std::swap(meters[static_cast<size_t>(i)], meters[static_cast<size_t>(j)]);
    return true;
  }
  bool beginMonitorUnit(const _DEZUVUuid_t&, DEZUVDataUpdateDelegate* d) override {
    if (monitorDelegate) return false;
    ++monitorBegins;
    monitorDelegate = d;
    return true;
  }
  bool endMonitorUnit() override {
    ++monitorEnds;
    monitorDelegate = nullptr;
    return true;
  }
  _DEZUVUuid_t curVISkin() override { return Id(55); }
  bool getSkin(const _DEZUVUuid_t&, DOZERUZSkinInfo* out) override {
    if (!skin) return false;
    *out = *skin;
    return true;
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
