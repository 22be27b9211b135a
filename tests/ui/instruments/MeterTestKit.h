// MeterTestKit.h - what the instrument screens' tests share: services that
// answer for the facade from plain fields (FakeServices: a lone meter for
// the renderers, a board's canvas and meters, the account's boards and
// vehicles, the monitor items, time moved by hand, every statistic shown and
// supported unless said otherwise, labels "%d" or "%.1f" of the number), a
// meter of a given range and scale, skin layouts and shown values, and a
// canvas that counts its measurements.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZSkinInfo.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/RecordingCanvas.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIMeterMonitorValue.h"

namespace metertest {

inline std::string Label(const DEZUVMonitorValue* v) {
  char buf[64];
  if (v && v->mvk == 3) {
    std::snprintf(buf, sizeof buf, "%.1f", v->dValue);
  } else {
    std::snprintf(buf, sizeof buf, "%d", v ? v->nValue : 0);
  }
  return buf;
}

inline _DEZUVUuid_t Id(uint32_t n) {
  _DEZUVUuid_t id{};
  id.data1 = n;
  return id;
}

inline DEZUVMonitorValue IntValue(int n) {
  DEZUVMonitorValue v;
  v.mvk = 0;
  v.nValue = n;
  return v;
}

inline DEZUVMonitorValue RealValue(double d) {
  DEZUVMonitorValue v;
  v.mvk = 3;
  v.dValue = d;
  return v;
}

inline std::shared_ptr<DOZERUZMeter> MakeMeter(DEZUVMonitorValue lo, DEZUVMonitorValue hi, int scaleCnt) {
  auto m = std::make_shared<DOZERUZMeter>();
  m->uuid.data1 = 7;
  m->unitId = 0x0D;
  m->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>();
  m->baseInfo->minValue = std::make_shared<DEZUVMonitorValue>(lo);
  m->baseInfo->maxValue = std::make_shared<DEZUVMonitorValue>(hi);
  m->baseInfo->scaleCnt = scaleCnt;
  return m;
}

// What a read of the stored meter hands out: a copy down to its values, as
// the facade's read from its records is. A meter view clears what it read in
// place when it reads again, which must not reach what is stored.
inline void CopyMeterOut(const DOZERUZMeter& stored, DOZERUZMeter* out) {
  *out = stored;
  if (!stored.baseInfo) return;
  out->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>(*stored.baseInfo);
  for (auto value : {&DOZERUZMeterBaseInfo::minValue, &DOZERUZMeterBaseInfo::maxValue,
                     &DOZERUZMeterBaseInfo::normalMinValue, &DOZERUZMeterBaseInfo::normalMaxValue,
                     &DOZERUZMeterBaseInfo::myInitValue}) {
    auto& v = (*out->baseInfo).*value;
    if (v) v = std::make_shared<DEZUVMonitorValue>(*v);
  }
}

inline std::shared_ptr<DEZUVMonitorItemValue> ItemValue(const DEZUVMonitorValue& v) {
  auto i = std::make_shared<DEZUVMonitorItemValue>();
  i->stringValue = Label(&v);
  i->dataValue = std::make_shared<DEZUVMonitorValue>(v);
  return i;
}

// The facade as the instrument screens see it. It starts with no board, no
// meter, no account board and no vehicle, and keeps what the screens make:
// - a lone meter (`meter`, `graphicType`) answers for any meter id not on
//   the board, for the renderers' tests;
// - the board: one canvas and its meters in order, shown for every board id;
// - the account's boards (`units`), the vehicles' lists, and a log of the
//   boards' writes ("call:unit", the value where it matters);
// - the monitor items: those listed by addItem, each with its range,
//   decimals, graphic types and states; while none is listed, any id is the
//   lone `item` of `itemMin`..`itemMax`, `supportedTypes` and `enumEntries`.
struct FakeServices : KSMeterServices {
  struct Meter {
    std::shared_ptr<DOZERUZMeter> info;
    DOZERUZMeterPosInfo pos;
    int type = 1;
    bool posReadable = true;
  };
  struct Vehicle {
    _DEZUVUuid_t id;
    std::vector<_DEZUVUuid_t> units;
  };

  double time = 1000;
  std::map<std::string, std::string> strings;

  // The lone meter and what every meter shows.
  bool titleShowed = true, unitShowed = true;
  std::string title = "Speed", unit = "km/h";
  std::map<int, bool> statShowed{{1, true}, {2, true}, {4, true}, {16, true}};
  int graphicType = 1;
  std::shared_ptr<DOZERUZMeter> meter;              // what getMeterInfo answers off the board
  std::map<int, DEZUVMonitorValue> stat;            // by statistic kind

  // The board.
  std::vector<Meter> meters;
  DOZERUZDashBoard board;
  uint32_t nextId = 100;
  _DEZUVUuid_t vehicle{};  // the selected one
  int status = 3;          // the selected vehicle's connection
  _DEZUVUuid_t skinCur{};
  std::shared_ptr<DOZERUZSkinInfo> skin;  // what getSkin answers; none: NO
  // What was stored.
  std::vector<std::pair<_DEZUVUuid_t, DOZERUZMeterPosInfo>> posWrites;
  int dashBoardWrites = 0;
  std::vector<std::pair<_DEZUVUuid_t, _DEZUVUuid_t>> exchanges;
  int monitorBegins = 0, monitorEnds = 0;
  DEZUVDataUpdateDelegate* monitorDelegate = nullptr;

  // The account's boards and the vehicles.
  bool logined = true;
  bool removeAnswer = true;
  // Writes the facade refuses, by the name the log gives them ("title",
  // "desc", "vehicleType", "share", "unshare", "insert", "create",
  // "createMeter", "titleShowed", "samplePic", "pos", "exchange", "remove",
  // "graphicType", "dashBoard"): they
  // answer NO (an all-zero id) and store nothing.
  std::set<std::string> refused;
  // Board detail writes ("title", "desc", "vehicleType") refused from their
  // n-th call on, counting from 1: a page that writes first and its caller
  // again, the second write alone refused.
  std::map<std::string, int> refusedFrom;
  std::map<std::string, int> calls;
  bool refuses(const std::string& call) {
    if (busy) return true;
    const int n = ++calls[call];
    auto from = refusedFrom.find(call);
    return refused.count(call) != 0 || (from != refusedFrom.end() && n >= from->second);
  }
  // The boards busy, as while a board's picture goes up: every read and
  // write of a board refused until readableAgain(), which tells the screens
  // that wait, as the facade does, each live owner every time.
  bool busy = false;
  std::vector<std::pair<std::weak_ptr<void>, std::function<void()>>> readableObservers;
  bool boardsBusy() override { return busy; }
  void observeBoardsReadable(std::weak_ptr<void> owner, std::function<void()> then) override {
    readableObservers.emplace_back(std::move(owner), std::move(then));
  }
  void readableAgain() {
    busy = false;
    std::erase_if(readableObservers, [](const auto& o) { return o.first.expired(); });
    const auto observers = readableObservers;
    for (const auto& [owner, then] : observers)
      if (!owner.expired()) then();
  }
  std::vector<DOZERUZUnitIdxInfo> units;
  std::vector<Vehicle> vehicles;
  std::vector<std::string> log;
  uint32_t nextUnit = 100;

  // The monitor items.
  DEZUVMonitorItem item;  // the lone item
  DEZUVMonitorValue itemMin, itemMax;
  DEZUVArray<DEZUVMonitorItemValue> enumEntries;
  std::set<int> supportedTypes{1, 2, 3, 4, 5};
  std::vector<DEZUVMonitorItem> items;
  std::map<uint32_t, std::pair<DEZUVMonitorValue, DEZUVMonitorValue>> ranges;
  std::map<uint32_t, int> decimals;
  std::map<uint32_t, std::set<int>> types;
  std::map<uint32_t, std::vector<std::pair<std::string, int>>> states;

  // A meter of the item range 0..100 at the given ratios, last on the board.
  _DEZUVUuid_t add(int type, DOZERUZMeterPosInfo pos, int initValue = 7) {
    auto info = MakeMeter(IntValue(0), IntValue(100), 5);
    info->uuid = Id(nextId++);
    info->baseInfo->myInitValue = std::make_shared<DEZUVMonitorValue>(IntValue(initValue));
    meters.push_back({info, pos, type, true});
    return info->uuid;
  }
  void addUnit(uint32_t n, const std::string& unitTitle, int attr = 1, const std::string& desc = "") {
    DOZERUZUnitIdxInfo info;
    info.uuid = Id(n);
    info.title = unitTitle;
    info.desc = desc;
    info.attr = attr;
    units.push_back(info);
  }
  void addItem(uint32_t id, const std::string& itemTitle, int mvk, DEZUVMonitorValue lo, DEZUVMonitorValue hi,
               std::set<int> graphicTypes = {1, 2, 3, 4, 5}) {
    DEZUVMonitorItem listed;
    listed.itemId = id;
    listed.valueMVK = mvk;
    listed.title = itemTitle;
    listed.unit = mvk == 3 ? "V" : "rpm";
    items.push_back(listed);
    ranges[id] = {lo, hi};
    types[id] = std::move(graphicTypes);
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
  DOZERUZUnitIdxInfo* findUnit(const _DEZUVUuid_t& id) {
    for (auto& u : units)
      if (u.uuid == id) return &u;
    return nullptr;
  }
  Vehicle* findVehicle(const _DEZUVUuid_t& id) {
    for (auto& v : vehicles)
      if (v.id == id) return &v;
    return nullptr;
  }
  const DEZUVMonitorItem* listedItem(uint32_t id) const {
    for (auto& x : items)
      if (x.itemId == id) return &x;
    return nullptr;
  }
  // An item's lower or upper bound.
  bool bound(DEZUVMonitorValue* v, uint32_t id, bool max) const {
    if (items.empty()) {
      *v = max ? itemMax : itemMin;
      return true;
    }
    auto it = ranges.find(id);
    if (it == ranges.end()) return false;
    *v = max ? it->second.second : it->second.first;
    return true;
  }
  bool logged(const std::string& entry) const { return std::find(log.begin(), log.end(), entry) != log.end(); }
  // A board's number as the log writes it.
  static std::string Num(const _DEZUVUuid_t& id) { return std::to_string(id.data1); }

  double now() override { return time; }
  std::string localString(const std::string& key) override {
    auto it = strings.find(key);
    return it == strings.end() ? key : it->second;
  }
  ui::Image skinImage(const std::string&) override { return {}; }
  ui::Image skinImage(const std::string&, double, double) override { return {}; }

  // The meters.
  bool isMeterTitleShowed(const _DEZUVUuid_t&, const _DEZUVUuid_t&) override { return titleShowed; }
  bool isMeterUnitShowed(const _DEZUVUuid_t&, const _DEZUVUuid_t&) override { return unitShowed; }
  DEZUVText getMeterShowTitle(const _DEZUVUuid_t&, const _DEZUVUuid_t&) override { return title; }
  DEZUVText getMeterShowUnit(const _DEZUVUuid_t&, const _DEZUVUuid_t&) override { return unit; }
  bool isMeterSupportStatValue(const _DEZUVUuid_t&, int kind, const _DEZUVUuid_t&) override {
    return statShowed.count(kind) != 0;
  }
  bool isMeterStatValueShowed(const _DEZUVUuid_t&, int kind, const _DEZUVUuid_t&) override {
    auto it = statShowed.find(kind);
    return it != statShowed.end() && it->second;
  }
  bool setMeterStatValueShowed(const _DEZUVUuid_t&, int kind, bool on, const _DEZUVUuid_t&) override {
    statShowed[kind] = on;
    return true;
  }
  bool setMeterTitleShowed(const _DEZUVUuid_t&, bool on, const _DEZUVUuid_t&) override {
    if (refused.count("titleShowed")) return false;
    titleShowed = on;
    return true;
  }
  bool setMeterUnitShowed(const _DEZUVUuid_t&, bool on, const _DEZUVUuid_t&) override {
    unitShowed = on;
    return true;
  }
  int getMeterGraphicType(const _DEZUVUuid_t& id, const _DEZUVUuid_t&) override {
    if (Meter* m = find(id)) return m->type;
    return meter ? graphicType : 0;
  }
  bool getMeterInfo(const _DEZUVUuid_t& id, DOZERUZMeter* out, const _DEZUVUuid_t&) override {
    Meter* m = find(id);
    if (!m && !meter) return false;
    CopyMeterOut(m ? *m->info : *meter, out);
    return true;
  }
  bool setMeterBaseInfo(const _DEZUVUuid_t& id, const DOZERUZMeterBaseInfo* baseInfo, const _DEZUVUuid_t&) override {
    Meter* m = find(id);
    if (!m || !baseInfo) return false;
    m->info->baseInfo = std::make_shared<DOZERUZMeterBaseInfo>(*baseInfo);
    return true;
  }
  bool meterMonitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue,
                                           const _DEZUVUuid_t&, const _DEZUVUuid_t&) override {
    itemValue->stringValue = Label(value);
    itemValue->dataValue = std::make_shared<DEZUVMonitorValue>(*value);
    return true;
  }
  bool monitorValueToMonitorItemValue(const DEZUVMonitorValue* value, DEZUVMonitorItemValue* itemValue, uint32_t,
                                      const DOZERUZMeterBaseInfo*) override {
    itemValue->stringValue = Label(value);
    itemValue->dataValue = std::make_shared<DEZUVMonitorValue>(*value);
    return true;
  }
  bool getUnitMeterStatValue(const _DEZUVUuid_t&, const _DEZUVUuid_t&, int kind, DEZUVMonitorValue* value,
                             const _DEZUVUuid_t&) override {
    auto it = stat.find(kind);
    if (it == stat.end()) return false;
    *value = it->second;
    return true;
  }

  // The monitor items.
  int getRawMonitorItemCnt() override { return static_cast<int>(items.size()); }
  bool getRawMonitorItemByIdx(DEZUVMonitorItem* out, int i) override {
    if (i < 0 || i >= static_cast<int>(items.size())) return false;
    *out = items[static_cast<size_t>(i)];
    return true;
  }
  bool getRawMonitorItemByItemId(DEZUVMonitorItem* out, uint32_t id) override {
    const DEZUVMonitorItem* listed = items.empty() ? &item : listedItem(id);
    if (listed) *out = *listed;
    return listed != nullptr;
  }
  bool getNumberMonitorItemMinValue(DEZUVMonitorValue* v, uint32_t id) override { return bound(v, id, false); }
  bool getNumberMonitorItemMaxValue(DEZUVMonitorValue* v, uint32_t id) override { return bound(v, id, true); }
  int getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(uint32_t id) override {
    auto it = decimals.find(id);
    return it == decimals.end() ? 0 : it->second;
  }
  DEZUVArray<DEZUVMonitorItemValue> getMonitorItemsInEnumByItemId(uint32_t id) override {
    auto it = states.find(id);
    if (it == states.end()) return items.empty() ? enumEntries : nullptr;
    auto out = std::make_shared<std::vector<std::shared_ptr<DEZUVMonitorItemValue>>>();
    for (auto& [text, value] : it->second) {
      auto v = std::make_shared<DEZUVMonitorItemValue>();
      v->stringValue = text;
      v->dataValue = std::make_shared<DEZUVMonitorValue>();
      v->dataValue->nValue = value;
      out->push_back(v);
    }
    return out;
  }
  bool isSupportGraphicType(int type, uint32_t id) override {
    if (items.empty()) return supportedTypes.count(type) != 0;
    auto it = types.find(id);
    return it != types.end() && it->second.count(type) != 0;
  }

  // The board.
  _DEZUVUuid_t curSelVehicle() override { return vehicle; }
  int vehicleConnectStatus(const _DEZUVUuid_t& v) override {
    return v == vehicle && !(vehicle == _DEZUVUuid_t{}) ? status : 0;
  }
  bool getUnitDashBoard(const _DEZUVUuid_t&, DOZERUZDashBoard* out) override {
    *out = board;
    return true;
  }
  bool setUnitDashBoard(const _DEZUVUuid_t&, const DOZERUZDashBoard* in) override {
    if (refused.count("dashBoard")) return false;
    board = *in;
    ++dashBoardWrites;
    return true;
  }
  int getMeterCntInUnit(const _DEZUVUuid_t&) override { return static_cast<int>(meters.size()); }
  bool getMeterInfoAtMeterIdx(DOZERUZMeter* out, int i, const _DEZUVUuid_t&) override {
    if (i < 0 || i >= static_cast<int>(meters.size())) return false;
    CopyMeterOut(*meters[static_cast<size_t>(i)].info, out);
    return true;
  }
  bool getMeterPosInfo(const _DEZUVUuid_t& id, DOZERUZMeterPosInfo* out, const _DEZUVUuid_t&) override {
    Meter* m = find(id);
    if (!m || !m->posReadable) return false;
    *out = m->pos;
    return true;
  }
  bool setMeterPosInfo(const _DEZUVUuid_t& id, const DOZERUZMeterPosInfo* in, const _DEZUVUuid_t&) override {
    if (refused.count("pos")) return false;
    posWrites.push_back({id, *in});
    if (Meter* m = find(id)) m->pos = *in;
    return true;
  }
  bool setMeterGraphicType(const _DEZUVUuid_t& id, int type, const _DEZUVUuid_t&) override {
    if (refused.count("graphicType")) return false;
    Meter* m = find(id);
    if (m) m->type = type;
    return m != nullptr;
  }
  _DEZUVUuid_t createMeterWithPosInfo(const DOZERUZMeterPosInfo* pos, uint32_t itemId, int type, bool, int atPos,
                                      const _DEZUVUuid_t&) override {
    if (refused.count("createMeter")) return {};
    auto info = MakeMeter(IntValue(0), IntValue(100), 5);
    info->uuid = Id(nextId++);
    info->unitId = itemId;
    Meter m{info, *pos, type, true};
    meters.insert(meters.begin() + std::clamp<int>(atPos, 0, static_cast<int>(meters.size())), m);
    return info->uuid;
  }
  bool removeMeter(const _DEZUVUuid_t& id, const _DEZUVUuid_t&) override {
    if (refused.count("remove")) return false;
    const int i = indexOf(id);
    if (i < 0) return false;
    meters.erase(meters.begin() + i);
    return true;
  }
  bool exchangeMeter(const _DEZUVUuid_t& a, const _DEZUVUuid_t& b, const _DEZUVUuid_t&) override {
    if (refused.count("exchange")) return false;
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
  _DEZUVUuid_t curVISkin() override { return skinCur; }
  bool getSkin(const _DEZUVUuid_t&, DOZERUZSkinInfo* out) override {
    if (!skin) return false;
    *out = *skin;
    return true;
  }

  // The account and its boards.
  bool isLogined() override { return logined; }
  int getVehicleCount() override { return static_cast<int>(vehicles.size()); }
  bool getVehicleAtIdx(DEZUVVehicleInfo* v, int i) override {
    if (i < 0 || i >= static_cast<int>(vehicles.size())) return false;
    v->uuid = vehicles[static_cast<size_t>(i)].id;
    return true;
  }
  std::string getVehicleTypeDesc(uint32_t id) override { return id == 0 ? "NoType" : "Type" + std::to_string(id); }
  int getUnitCnt() override { return static_cast<int>(units.size()); }
  bool getUnitIdxInfoAtIdx(DOZERUZUnitIdxInfo* info, int i) override {
    if (i < 0 || i >= static_cast<int>(units.size())) return false;
    *info = units[static_cast<size_t>(i)];
    return true;
  }
  bool getUnitIdxInfo(const _DEZUVUuid_t& id, DOZERUZUnitIdxInfo* info) override {
    if (busy) return false;
    auto* u = findUnit(id);
    if (u) *info = *u;
    return u != nullptr;
  }
  int getUnitCntInVehicle(const _DEZUVUuid_t& v) override {
    auto* veh = findVehicle(v);
    return veh ? static_cast<int>(veh->units.size()) : 0;
  }
  bool getUnitIdxInfoInVehicle(DOZERUZUnitIdxInfo* info, int i, const _DEZUVUuid_t& v) override {
    auto* veh = findVehicle(v);
    if (!veh || i < 0 || i >= static_cast<int>(veh->units.size())) return false;
    return getUnitIdxInfo(veh->units[static_cast<size_t>(i)], info);
  }
  bool hasUnitInVehicle(const _DEZUVUuid_t& u, const _DEZUVUuid_t& v) override {
    auto* veh = findVehicle(v);
    return veh && std::find(veh->units.begin(), veh->units.end(), u) != veh->units.end();
  }
  bool insertUnitToVehicle(const _DEZUVUuid_t& u, const _DEZUVUuid_t& v, int pos) override {
    auto* veh = findVehicle(v);
    if (refused.count("insert")) {
      log.push_back("insert refused:" + Num(u));
      return false;
    }
    if (!veh || pos < 0 || pos > static_cast<int>(veh->units.size())) return false;
    veh->units.insert(veh->units.begin() + pos, u);
    log.push_back("insert:" + Num(u) + "@" + std::to_string(pos));
    return true;
  }
  bool removeUnit(const _DEZUVUuid_t& u) override {
    log.push_back("remove:" + Num(u));
    if (!removeAnswer || busy) return false;
    std::erase_if(units, [&](auto& x) { return x.uuid == u; });
    return true;
  }
  bool removeUnitInVehicle(const _DEZUVUuid_t& u, const _DEZUVUuid_t& v) override {
    log.push_back("removeInVehicle:" + Num(u));
    auto* veh = findVehicle(v);
    if (!removeAnswer || !veh) return false;
    std::erase(veh->units, u);
    return true;
  }
  // A new board takes the canvas it was made with.
  _DEZUVUuid_t createUnitWithDashBoard(const DOZERUZDashBoard* b, const DEZUVText& t, const DEZUVText& d,
                                       uint32_t) override {
    if (refused.count("create")) {
      log.push_back("create refused");
      return {};
    }
    if (b) board = *b;
    addUnit(nextUnit, t.value_or(""), 1, d.value_or(""));
    return Id(nextUnit++);
  }
  bool setUnitTitle(const _DEZUVUuid_t& u, const DEZUVText& t) override {
    log.push_back("title:" + t.value_or("<nil>"));
    if (refuses("title")) return false;
    if (auto* x = findUnit(u)) x->title = t;
    return true;
  }
  bool setUnitDesc(const _DEZUVUuid_t& u, const DEZUVText& d) override {
    log.push_back("desc:" + d.value_or("<nil>"));
    if (refuses("desc")) return false;
    if (auto* x = findUnit(u)) x->desc = d;
    return true;
  }
  bool setUnitVehicleType(const _DEZUVUuid_t& u, uint32_t vt) override {
    log.push_back("vehicleType:" + std::to_string(vt));
    if (refuses("vehicleType")) return false;
    if (auto* x = findUnit(u)) x->vehicleType = vt;
    return true;
  }
  // As the facade: NO also for a board already in that state.
  bool shareUnit(const _DEZUVUuid_t& u) override { return share(u, true); }
  bool unshareUnit(const _DEZUVUuid_t& u) override { return share(u, false); }
  bool share(const _DEZUVUuid_t& u, bool on) {
    const std::string call = on ? "share" : "unshare";
    log.push_back(call);
    auto* x = findUnit(u);
    if (!x || busy || refused.count(call)) return false;
    const int attr = on ? (x->attr == 1 ? 2 : x->attr == 4 ? 5 : x->attr) : (x->attr == 2 ? 1 : x->attr == 5 ? 4 : x->attr);
    if (attr == x->attr) return false;
    x->attr = attr;
    return true;
  }
  bool setUnitSamplePic(const _DEZUVUuid_t&, const std::string& p) override {
    log.push_back("samplePic:" + p);
    return refused.count("samplePic") == 0;
  }
};

// Values with the given flags; each present one its number.
inline KSVIMeterMonitorValue Values(DEZUVMonitorValue cur, bool hasAvg = false, DEZUVMonitorValue avg = {},
                                    bool hasMin = false, DEZUVMonitorValue min = {}, bool hasMax = false,
                                    DEZUVMonitorValue max = {}) {
  KSVIMeterMonitorValue v;
  v.hasCur = true;
  v.curValue = ItemValue(cur);
  v.hasAvg = hasAvg;
  if (hasAvg) v.avgValue = ItemValue(avg);
  v.hasMin = hasMin;
  if (hasMin) v.minValue = ItemValue(min);
  v.hasMax = hasMax;
  if (hasMax) v.maxValue = ItemValue(max);
  return v;
}

// A skin whose five layouts have plausible ratios and distinct colours.
inline std::shared_ptr<DOZERUZSkinInfo> MakeSkin() {
  auto skin = std::make_shared<DOZERUZSkinInfo>();
  auto pointer = std::make_shared<DOZERUZMeterPointer>();
  pointer->selfRenderValue = std::make_shared<DOZERUZMeterSelfRenderPointer>();
  pointer->selfRenderValue->ratioPointerLineL = 0.4f;
  pointer->selfRenderValue->ratioPointerLineStroke = 0.02f;
  pointer->selfRenderValue->ratioPointerLineHeadL = 0.1f;
  pointer->selfRenderValue->radiusRatioPointerCircleJD = 0.05f;
  pointer->selfRenderValue->clrPointerLine = 0x0000FF;
  skin->cirInfo = std::make_shared<DOZERUZSkinCir>();
  auto& c = *skin->cirInfo;
  c.minStartScaleAngle = 225;
  c.maxEndScaleAngle = -45;
  c.ratioSclaeFrame = 0.05f;
  c.ratioLScaleLine = 0.08f;
  c.ratioSScaleLine = 0.04f;
  c.ratioScaleTextAwayEdge = 0.05f;
  c.ratioLScaleLineStroke = 0.01f;
  c.ratioSScaleLineStroke = 0.001f;  // comes out as 0: drawn 1 wide
  c.ratioScaleTextSize = 0.06f;
  c.ratioTitleSize = 0.07f;
  c.ratioTitlePosX = 0.5f;
  c.ratioTitlePosY = 0.35f;
  c.ratioUnitSize = 0.05f;
  c.ratioUnitPosX = 0.5f;
  c.ratioUnitPosY = 0.65f;
  c.ratioCurValueSize = 0.1f;
  c.ratioCurValuePosX = 0.5f;
  c.ratioCurValuePosY = 0.8f;
  c.ratioOtherValueArcW = 0.03f;
  c.clrMaxValueArc = 0x0000FF;
  c.clrAvgValueArc = 0x00FF00;
  c.clrMinValueArc = 0xFF0000;
  c.pointer = pointer;
  skin->halfCirInfo = std::make_shared<DOZERUZSkinHalfCir>();
  auto& h = *skin->halfCirInfo;
  h.ratioSclaeFrame = 0.05f;
  h.ratioLScaleLine = 0.08f;
  h.ratioSScaleLine = 0.04f;
  h.ratioScaleTextAwayEdge = 0.05f;
  h.ratioLScaleLineStroke = 0.01f;
  h.ratioSScaleLineStroke = 0.005f;
  h.ratioScaleTextSize = 0.06f;
  h.ratioTitleSize = 0.07f;
  h.ratioTitlePosX = 0.5f;
  h.ratioTitlePosY = 0.3f;
  h.ratioValueRangeMinX = 0.1f;
  h.ratioValueRangeMaxX = 0.9f;
  h.ratioValueRangeMinY = 0.55f;
  h.ratioValueRangeMaxY = 0.95f;
  h.pointer = pointer;
  skin->stripInfo = std::make_shared<DOZERUZSkinStrip>();
  auto& s = *skin->stripInfo;
  s.ratioSclaeFrame = 0.05f;
  s.ratioMinYScalePos = 0.2f;
  s.ratioMaxYScalePos = 0.85f;
  s.ratioXAxisMaxX = 0.95f;
  s.ratioScaleYLength = 0.03f;
  s.ratioScaleXLength = 0.03f;
  s.ratioStripStroke = 0.1f;
  s.ratioScaleYFontSize = 0.06f;
  s.ratioScaleXFontSize = 0.05f;
  s.ratioTitleFontSize = 0.07f;
  s.ratioStrokeMainAxis = 0.01f;
  s.ratioStrokeAssiAxis = 0.005f;
  skin->dynaInfo = std::make_shared<DOZERUZSKinDyna>();
  auto& d = *skin->dynaInfo;
  d.ratioSclaeFrame = 0.05f;
  d.ratioMinYScalePos = 0.2f;
  d.ratioMaxYScalePos = 0.85f;
  d.ratioXAxisMaxX = 0.95f;
  d.ratioScaleYLength = 0.03f;
  d.ratioScaleXLength = 0.03f;
  d.ratioScaleYFontSize = 0.06f;
  d.ratioScaleXFontSize = 0.05f;
  d.ratioTableDescFontSize = 0.07f;
  d.ratioStrokeMainAxis = 0.01f;
  d.ratioStrokeDynaValue = 0.01f;
  skin->textInfo = std::make_shared<DOZERUZSkinText>();
  auto& t = *skin->textInfo;
  t.ratioSclaeFrame = 0.1f;
  t.ratioTitleFontSize = 0.1f;
  t.ratioTitlePosXPos = 0.5f;
  t.ratioTitlePosYPos = 0.2f;
  t.ratioTitleSpanLineStroke = 0.01f;
  t.ratioTitleSpanLineYSpan = 0.02f;
  return skin;
}

// Counts the measurements; draws nothing.
struct CountingCanvas : ui::RecordingCanvas {
  int measures = 0;
  ui::Size measureText(const std::string& text, ui::Size limit, const ui::TextStyle& style) override {
    ++measures;
    return RecordingCanvas::measureText(text, limit, style);
  }
};

}  // namespace metertest
