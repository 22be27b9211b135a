// MeterTestKit.h - what the renderer and smoother tests share: services that
// answer for the facade from plain fields (time moved by hand, every
// statistic shown and supported unless said otherwise, labels "%d" or
// "%.1f" of the number), a meter of a given range and scale, skin layouts
// and shown values, and a canvas that counts its measurements.
#pragma once

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZSkinInfo.h"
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

struct FakeServices : KSMeterServices {
  double time = 1000;
  bool titleShowed = true, unitShowed = true;
  std::string title = "Speed", unit = "km/h";
  std::map<int, bool> statShowed{{1, true}, {2, true}, {4, true}, {16, true}};
  int graphicType = 1;
  std::shared_ptr<DOZERUZMeter> meter;              // what getMeterInfo answers
  std::map<int, DEZUVMonitorValue> stat;            // by statistic kind
  DEZUVMonitorItem item;                            // the raw item
  DEZUVMonitorValue itemMin, itemMax;
  DEZUVArray<DEZUVMonitorItemValue> enumEntries;
  std::map<std::string, std::string> strings;

  double now() override { return time; }
  std::string localString(const std::string& key) override {
    auto it = strings.find(key);
    return it == strings.end() ? key : it->second;
  }
  ui::Image skinImage(const std::string&) override { return {}; }
  ui::Image skinImage(const std::string&, double, double) override { return {}; }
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
  int getMeterGraphicType(const _DEZUVUuid_t&, const _DEZUVUuid_t&) override { return graphicType; }
  bool getMeterInfo(const _DEZUVUuid_t&, DOZERUZMeter* info, const _DEZUVUuid_t&) override {
    if (!meter) return false;
    *info = *meter;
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
  bool getRawMonitorItemByItemId(DEZUVMonitorItem* out, uint32_t) override {
    *out = item;
    return true;
  }
  bool getNumberMonitorItemMinValue(DEZUVMonitorValue* v, uint32_t) override {
    *v = itemMin;
    return true;
  }
  bool getNumberMonitorItemMaxValue(DEZUVMonitorValue* v, uint32_t) override {
    *v = itemMax;
    return true;
  }
  DEZUVArray<DEZUVMonitorItemValue> getMonitorItemsInEnumByItemId(uint32_t) override { return enumEntries; }
  bool getUnitMeterStatValue(const _DEZUVUuid_t&, const _DEZUVUuid_t&, int kind, DEZUVMonitorValue* value,
                             const _DEZUVUuid_t&) override {
    auto it = stat.find(kind);
    if (it == stat.end()) return false;
    *value = it->second;
    return true;
  }
  _DEZUVUuid_t curSelVehicle() override { return {}; }
  // No board behind a single meter: BoardTestKit.h keeps one.
  int vehicleConnectStatus(const _DEZUVUuid_t&) override { return 0; }
  bool getUnitDashBoard(const _DEZUVUuid_t&, DOZERUZDashBoard*) override { return false; }
  bool setUnitDashBoard(const _DEZUVUuid_t&, const DOZERUZDashBoard*) override { return false; }
  int getMeterCntInUnit(const _DEZUVUuid_t&) override { return 0; }
  bool getMeterInfoAtMeterIdx(DOZERUZMeter*, int, const _DEZUVUuid_t&) override { return false; }
  bool getMeterPosInfo(const _DEZUVUuid_t&, DOZERUZMeterPosInfo*, const _DEZUVUuid_t&) override { return false; }
  bool setMeterPosInfo(const _DEZUVUuid_t&, const DOZERUZMeterPosInfo*, const _DEZUVUuid_t&) override {
    return false;
  }
  bool setMeterGraphicType(const _DEZUVUuid_t&, int, const _DEZUVUuid_t&) override { return false; }
  bool isSupportGraphicType(int, uint32_t) override { return false; }
  _DEZUVUuid_t createMeterWithPosInfo(const DOZERUZMeterPosInfo*, uint32_t, int, bool, int,
                                      const _DEZUVUuid_t&) override {
    return {};
  }
  bool removeMeter(const _DEZUVUuid_t&, const _DEZUVUuid_t&) override { return false; }
  bool exchangeMeter(const _DEZUVUuid_t&, const _DEZUVUuid_t&, const _DEZUVUuid_t&) override { return false; }
  bool beginMonitorUnit(const _DEZUVUuid_t&, DEZUVDataUpdateDelegate*) override { return false; }
  bool endMonitorUnit() override { return false; }
  _DEZUVUuid_t curVISkin() override { return {}; }
  bool getSkin(const _DEZUVUuid_t&, DOZERUZSkinInfo*) override { return false; }
};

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

inline std::shared_ptr<DEZUVMonitorItemValue> ItemValue(const DEZUVMonitorValue& v) {
  auto i = std::make_shared<DEZUVMonitorItemValue>();
  i->stringValue = Label(&v);
  i->dataValue = std::make_shared<DEZUVMonitorValue>(v);
  return i;
}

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
