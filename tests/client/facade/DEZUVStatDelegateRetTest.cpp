// The period statistics' results are copied on the logic's thread inside its
// callback: what reaches the main thread owns its arrays and never the logic's.
#include <gtest/gtest.h>

#include <cstring>

#include "client/facade/DEZUVStatDelegateRet.h"

namespace {

// The logic's side of a callback: arrays that it frees itself once the
// callback returns.
struct CLogicSeries {
  explicit CLogicSeries(int kind, int n) {
    rec.kind = kind;
    rec.beginTime = 1765700000;
    rec.count = n;
    rec.beginTimes = new int64_t[n];
    rec.endTimes = new int64_t[n];
    rec.iValues = new int32_t[n];
    rec.dValues = new double[n];
    rec.ptValues = new tagPoint_t[n];
    for (int i = 0; i < n; ++i) {
      rec.beginTimes[i] = 1765700000000LL + i * 1000;
      rec.endTimes[i] = 1765700000999LL + i * 1000;
      rec.iValues[i] = 10 * i;
      rec.dValues[i] = 0.5 * i;
      rec.ptValues[i] = {i, -i};
    }
  }
  ~CLogicSeries() {
    delete[] rec.beginTimes;
    delete[] rec.endTimes;
    delete[] rec.iValues;
    delete[] rec.dValues;
    delete[] rec.ptValues;
  }
  tagOLMonitorValueSamples_t rec{};
};

TEST(DEZUVStatDelegateRet, ASuccessfulSeriesIsCopiedWithTheArraysOfItsKindOnly) {
  DEZUVContinuousStatBox box;
  {
    CLogicSeries logic(3, 4);
    box = DEZUVBoxContinuousStat(7, 0, 60, &logic.rec);
  }  // the logic frees its arrays as the callback returns
  EXPECT_EQ(box->requestId, 7);
  EXPECT_EQ(box->result, 0);
  EXPECT_EQ(box->timeSpan, 60);
  const tagOLMonitorValueSamples_t& s = box->samples;
  EXPECT_EQ(s.kind, 3);
  EXPECT_EQ(s.beginTime, 1765700000);
  ASSERT_EQ(s.count, 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(s.beginTimes[i], 1765700000000LL + i * 1000);
    EXPECT_EQ(s.endTimes[i], 1765700000999LL + i * 1000);
    EXPECT_EQ(s.dValues[i], 0.5 * i);
  }
  EXPECT_EQ(s.iValues, nullptr);
  EXPECT_EQ(s.ptValues, nullptr);

  struct tagKindCase_t {
    int kind;
    bool ints, doubles, points;
  } cases[] = {{0, true, false, false}, {2, true, false, false}, {4, false, false, true}, {7, false, false, false}};
  for (const auto& c : cases) {
    CLogicSeries logic(c.kind, 2);
    DEZUVContinuousStatBox b = DEZUVBoxContinuousStat(1, 0, 5, &logic.rec);
    EXPECT_EQ(b->samples.iValues != nullptr, c.ints) << c.kind;
    EXPECT_EQ(b->samples.dValues != nullptr, c.doubles) << c.kind;
    EXPECT_EQ(b->samples.ptValues != nullptr, c.points) << c.kind;
    EXPECT_NE(b->samples.beginTimes, logic.rec.beginTimes);
    if (c.kind == 4) {
      EXPECT_EQ(b->samples.ptValues[1].y, -1);
    }
  }
}

// A failed statistic may still hand over arrays: the box keeps none of the
// logic's pointers, so freeing the box never frees the logic's arrays (the
// logic frees them itself; AddressSanitizer reports a double free otherwise).
TEST(DEZUVStatDelegateRet, AFailedSeriesCarriesNoArraysAndNeverFreesTheLogics) {
  CLogicSeries logic(0, 3);
  {
    DEZUVContinuousStatBox box = DEZUVBoxContinuousStat(9, -17, 60, &logic.rec);
    EXPECT_EQ(box->result, -17);
    EXPECT_EQ(box->samples.count, 0);
    EXPECT_EQ(box->samples.beginTimes, nullptr);
    EXPECT_EQ(box->samples.endTimes, nullptr);
    EXPECT_EQ(box->samples.iValues, nullptr);
    EXPECT_EQ(box->samples.dValues, nullptr);
    EXPECT_EQ(box->samples.ptValues, nullptr);
  }
  EXPECT_EQ(logic.rec.iValues[2], 20) << "the logic's arrays are untouched";

  // No series at all, and an empty one.
  DEZUVContinuousStatBox none = DEZUVBoxContinuousStat(3, -4, 0, nullptr);
  EXPECT_EQ(none->samples.count, 0);
  EXPECT_EQ(none->samples.beginTimes, nullptr);
  tagOLMonitorValueSamples_t empty{};
  empty.kind = 3;
  DEZUVContinuousStatBox zero = DEZUVBoxContinuousStat(3, 0, 60, &empty);
  EXPECT_EQ(zero->result, 0);
  EXPECT_EQ(zero->samples.kind, 3);
  EXPECT_EQ(zero->samples.count, 0);
}

TEST(DEZUVStatDelegateRet, RatiosAreCopiedOnlyWithASuccessfulResult) {
  DEZUVProportionStatBox box;
  {
    int* logic = new int[3]{20, 50, 30};
    box = DEZUVBoxProportionStat(4, 0, 3, logic);
    delete[] logic;
  }
  EXPECT_EQ(box->requestId, 4);
  ASSERT_EQ(box->count, 3);
  EXPECT_EQ(box->ratios[0], 20);
  EXPECT_EQ(box->ratios[1], 50);
  EXPECT_EQ(box->ratios[2], 30);

  int logic[2] = {1, 2};
  DEZUVProportionStatBox failed = DEZUVBoxProportionStat(5, -1, 2, logic);
  EXPECT_EQ(failed->result, -1);
  EXPECT_EQ(failed->count, 0);
  EXPECT_EQ(failed->ratios, nullptr);
  DEZUVProportionStatBox noRatios = DEZUVBoxProportionStat(6, 0, 2, nullptr);
  EXPECT_EQ(noRatios->count, 0);
  EXPECT_EQ(noRatios->ratios, nullptr);
}

}  // namespace
