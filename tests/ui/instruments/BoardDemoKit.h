// BoardDemoKit.h - what the board screens' tests on the running facade and
// the simulated car share: a stored board's meters spread one per quarter
// with their statistics hidden, and a meter's latest value on a board view.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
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

// Whether every meter of the board has had a value: the car's items answer
// in turns, so one item's value says nothing of the others'.
inline bool EveryMeterHasAValue(const KSMeterBoardView* board) {
  if (board == nullptr || board->meterViews().empty()) return false;
  for (const auto& m : board->meterViews()) {
    const auto& v = m->monitorValueMgr().destValue();
    if (!(v.hasCur && v.curValue && v.curValue->dataValue)) return false;
  }
  return true;
}

}  // namespace boarddemo
