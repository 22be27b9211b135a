// BoardDemoKit.h - what the board screens' tests on the running facade and
// the simulated car share: a stored board's meters spread one per quarter
// with their statistics hidden, and a meter's latest value on a board view,
// as the car gave it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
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

// The number the board's meter of the item shows as read from the car:
// nullopt for no such meter and while the item has not been read (the
// meter then holds a cleared value, zero and without text, which says
// nothing of the car).
inline std::optional<double> Reading(const KSMeterBoardView* board, uint32_t item) {
  if (board == nullptr) return std::nullopt;
  for (const auto& m : board->meterViews()) {
    if (m->meterInfo()->unitId != item) continue;
    const auto& v = m->monitorValueMgr().destValue();
    if (!(v.hasCur && v.curValue && v.curValue->dataValue && v.curValue->stringValue)) return std::nullopt;
    const DEZUVMonitorValue& d = *v.curValue->dataValue;
    return d.mvk == 3 ? d.dValue : static_cast<double>(d.nValue);
  }
  return std::nullopt;
}

// Whether every meter of the board shows a value read from the car: the
// car's items answer in turns, so one item's value says nothing of the
// others'.
inline bool EveryMeterRead(const KSMeterBoardView* board) {
  if (board == nullptr || board->meterViews().empty()) return false;
  for (const auto& m : board->meterViews())
    if (!Reading(board, m->meterInfo()->unitId)) return false;
  return true;
}

// A figure a picture shows, with the room the car's noise and time leave it.
struct Expected {
  uint32_t item;
  const char* what;
  double low, high;
};

// Whether every figure reads within its room; else `why` says which does not.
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
