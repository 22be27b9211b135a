// BoardDemoKit.h - what the board screens' tests on the running facade and
// the simulated car share: a stored board's meters spread one per quarter
// with their statistics hidden, a meter's latest value on a board view, the
// wait for the car's values within the room its noise and time leave them,
// and fixed figures handed to the meters for a picture.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DOZERUZMgr.h"
#include "ui/instruments/KSMeterBoardView.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIMeterMonitorValue.h"

namespace boarddemo {

// The first four meters of the board, one per quarter, as a user would
// place them in the editor (the pack's boards leave them in the top-left
// one). The statistics are hidden: how far they have come depends on how
// long the test took. Use under ASSERT_NO_FATAL_FAILURE.
inline void SpreadOverQuarters(DOZERUZMgr& vi, const _DEZUVUuid_t& unit) {
  const int meters = vi.getMeterCntInUnit(unit);
  for (int i = 0; i < meters && i < 4; ++i) {
    DOZERUZMeter meter;
    ASSERT_TRUE(vi.getMeterInfoAtMeterIdx(&meter, i, unit));
    DOZERUZMeterPosInfo pos;
    pos.leftVertexRatio = (i % 2) * 0.5f;
    pos.rightVertexRatio = pos.leftVertexRatio + 0.5f;
    pos.topVertexRatio = (i / 2) * 0.5f;
    pos.bottomVertexRatio = pos.topVertexRatio + 0.5f;
    ASSERT_TRUE(vi.setMeterPosInfo(meter.uuid, &pos, unit));
    for (int kind : {2, 4, 16}) ASSERT_TRUE(vi.setMeterStatValueShowed(meter.uuid, kind, false, unit));
  }
}

// The latest value of the board's meter of the item; -1 for none.
inline int LatestValue(const KSMeterBoardView* board, uint32_t item) {
  if (board == nullptr) return -1;
  for (const auto& m : board->meterViews()) {
    if (m->meterInfo()->unitId != item) continue;
    const auto& v = m->monitorValueMgr().destValue();
    return v.hasCur && v.curValue && v.curValue->dataValue ? v.curValue->dataValue->nValue : -1;
  }
  return -1;
}

// The number the board's meter of the item holds now; nullopt for no such
// meter. Until its item has been read the facade gives the meter a zero of
// the item's kind: a value is no sign that the car answered.
inline std::optional<double> Reading(const KSMeterBoardView* board, uint32_t item) {
  if (board == nullptr) return std::nullopt;
  for (const auto& m : board->meterViews()) {
    if (m->meterInfo()->unitId != item) continue;
    const auto& v = m->monitorValueMgr().destValue();
    if (!(v.hasCur && v.curValue && v.curValue->dataValue)) return std::nullopt;
    const DEZUVMonitorValue& d = *v.curValue->dataValue;
    return d.mvk == 3 ? d.dValue : static_cast<double>(d.nValue);
  }
  return std::nullopt;
}

// Each meter of the board shows the figure of its item, converted by the
// facade as a monitoring update is, in the kind the facade gives the item.
// The caller lets the needles settle. Use under ASSERT_NO_FATAL_FAILURE.
inline void HandFigures(const KSMeterBoardView& board, const _DEZUVUuid_t& unit,
                        const std::map<uint32_t, double>& figures) {
  for (const auto& view : board.meterViews()) {
    const uint32_t item = view->meterInfo()->unitId;
    const auto figure = figures.find(item);
    ASSERT_TRUE(figure != figures.end()) << "no figure for the meter of item " << item;
    const auto& live = view->monitorValueMgr().destValue();
    ASSERT_TRUE(live.hasCur && live.curValue && live.curValue->dataValue) << "the meter of item " << item;
    DEZUVMonitorValue value;
    live.curValue->dataValue->copyTo(&value);  // the kind as the facade gave it
    value.nValue = static_cast<int>(std::lround(figure->second));
    value.dValue = figure->second;
    KSVIMeterMonitorValue shown;
    shown.hasCur = true;
    shown.curValue = std::make_shared<DEZUVMonitorItemValue>();
    ASSERT_TRUE(KSMeterServices::shared().meterMonitorValueToMonitorItemValue(&value, shown.curValue.get(), unit,
                                                                              view->meterUuid()));
    view->setMeterMonitorValue(shown, false);
  }
}

// A value the car gives a meter, with the room its noise and time leave it.
struct Expected {
  uint32_t item;
  const char* what;
  double low, high;
};

// Whether every meter reads within its room; else `why` says which does not.
inline bool ReadsAsExpected(const KSMeterBoardView* board, const std::vector<Expected>& figures, std::string* why) {
  std::string missing;
  for (const Expected& f : figures) {
    const auto r = Reading(board, f.item);
    if (r && *r >= f.low && *r <= f.high) continue;
    std::ostringstream line;
    line << f.what << " reads " << (r ? std::to_string(*r) : std::string("nothing yet")) << ", not " << f.low
         << " to " << f.high << "; ";
    missing += line.str();
  }
  if (why) *why = missing;
  return missing.empty();
}

}  // namespace boarddemo
