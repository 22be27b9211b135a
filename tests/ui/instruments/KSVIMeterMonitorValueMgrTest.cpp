// The needle smoother: the motion law, snapping, re-planning, jumps, and a
// meter without a range, on services whose clock the test moves.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <tuple>

#include "tests/ui/instruments/MeterTestKit.h"
#include "ui/instruments/KSMeterDrawing.h"
#include "ui/instruments/KSVIMeterMonitorValueMgr.h"

using namespace metertest;

namespace {

// The tests move svc.time by hand, so expected positions can be exact. The managers get a pointer
// to svc and read it again on later ticks, so it must outlive them.
class Smoother : public ::testing::Test {
 protected:
  FakeServices svc;
  // Fills svc before constructing, because the manager takes its range and starting value from
  // there. svc.graphicType is left as it stands, so a test sets the type before calling Make.
  std::unique_ptr<KSVIMeterMonitorValueMgr> Make(DEZUVMonitorValue lo, DEZUVMonitorValue hi, DEZUVMonitorValue cur) {
    svc.meter = MakeMeter(lo, hi, 10);
    svc.stat[1] = cur;
    svc.statShowed = {};  // only the current value
    return std::make_unique<KSVIMeterMonitorValueMgr>(_DEZUVUuid_t{}, _DEZUVUuid_t{}, &svc);
  }
  double Shown(const KSVIMeterMonitorValueMgr& m) { return m.curValue().curValue->dataValue->dValue; }
};

// The change is the whole range, so it takes 2 s. A start speed of 100 per second that drops by 50
// each second gives 100 - 25 = 75 after 1 s and 195 - 95.0625 = 99.9375 after 1.95 s, still short
// of the target.
TEST_F(Smoother, FullRangeTakesTwoSecondsAndCoversThreeQuartersAtHalfTime) {
  auto m = Make(IntValue(0), IntValue(100), IntValue(0));
  EXPECT_TRUE(m->setMeterMonitorValue(Values(IntValue(100)), false));
  EXPECT_EQ(m->curValue().curValue->stringValue, "100");  // texts never ease
  svc.time += 1.0;
  m->meterMonitorValueStepValue();
  EXPECT_DOUBLE_EQ(Shown(*m), 75.0);
  EXPECT_EQ(m->curValue().curValue->dataValue->nValue, 75);
  EXPECT_TRUE(m->meterMonitorValueIsNeedStepValue());
  svc.time += 0.95;
  m->meterMonitorValueStepValue();
  EXPECT_LT(Shown(*m), 100.0);
  svc.time += 0.05;
  m->meterMonitorValueStepValue();
  EXPECT_EQ(m->curValue().curValue->dataValue->nValue, 100);
  EXPECT_DOUBLE_EQ(Shown(*m), 100.0);
  EXPECT_FALSE(m->meterMonitorValueIsNeedStepValue());
}

// The time grows with the share of the range crossed: 2 s * 50 / 100 = 1 s.
TEST_F(Smoother, HalfTheRangeTakesOneSecond) {
  auto m = Make(RealValue(0), RealValue(100), RealValue(0));
  double acc = 0, v0 = 0;
  EXPECT_DOUBLE_EQ(m->buildStepInfoWithInitValue(0, 50, &acc, &v0), 1.0);
  EXPECT_DOUBLE_EQ(KSVIMeterMonitorValueMgr::stepValueWithInitTime(0, 1.0, v0, acc), 50.0);
}

// By the range rule 0.4 of 100 would last 0.008 s, but so small a change gets no motion. It still
// waits for a tick, which must finish it with zero time elapsed, where dividing by the time could
// give a NaN.
TEST_F(Smoother, AChangeBelowOneIsSetAtTheFirstTick) {
  auto m = Make(RealValue(0), RealValue(100), RealValue(0));
  EXPECT_TRUE(m->setMeterMonitorValue(Values(RealValue(0.4)), false));
  EXPECT_TRUE(m->meterMonitorValueIsNeedStepValue());
  m->meterMonitorValueStepValue();  // no time has passed
  EXPECT_DOUBLE_EQ(Shown(*m), 0.4);
  EXPECT_TRUE(std::isfinite(Shown(*m)));
  EXPECT_FALSE(m->meterMonitorValueIsNeedStepValue());
}

// False does not mean refused here: the pending step and the arrival at 25 show that the target
// was taken. Ask meterMonitorValueIsNeedStepValue whether ticks are needed.
TEST_F(Smoother, ReplanningFromWhereTheValueStandsAnswersNo) {
  auto m = Make(IntValue(0), IntValue(100), IntValue(0));
  EXPECT_TRUE(m->setMeterMonitorValue(Values(IntValue(100)), false));
  svc.time += 1.0;
  m->meterMonitorValueStepValue();  // at 75
  EXPECT_FALSE(m->setMeterMonitorValue(Values(IntValue(25)), false));
  EXPECT_TRUE(m->meterMonitorValueIsNeedStepValue());
  // The new motion is timed from now. Timed from the first call, its one second would already be
  // used up and the needle would land on 25 at once.
  EXPECT_DOUBLE_EQ(m->motion(KSVIMeterMonitorValueMgr::kCur).beginStepTime, svc.time);
  svc.time += 1.0;  // 50 of the range: 1 s
  m->meterMonitorValueStepValue();
  EXPECT_EQ(m->curValue().curValue->dataValue->nValue, 25);
  EXPECT_FALSE(m->meterMonitorValueIsNeedStepValue());
}

TEST_F(Smoother, TheSameValuesAgainAreRefused) {
  auto m = Make(IntValue(0), IntValue(100), IntValue(30));
  auto same = Values(IntValue(30));
  // A different text alone is no change, so the whole update is dropped, text included.
  same.curValue->stringValue = "other text";
  EXPECT_FALSE(m->setMeterMonitorValue(same, false));
  EXPECT_EQ(m->curValue().curValue->stringValue, "30");
}

TEST_F(Smoother, CurveAndTextMetersAndInstantUpdatesJump) {
  for (int type : {3, 5}) {
    svc.graphicType = type;
    auto m = Make(IntValue(0), IntValue(100), IntValue(0));
    EXPECT_TRUE(m->setMeterMonitorValue(Values(IntValue(80)), false)) << type;
    EXPECT_DOUBLE_EQ(Shown(*m), 80.0);
    EXPECT_FALSE(m->meterMonitorValueIsNeedStepValue());
  }
  // Back to a type that eases, so the jump to 60 can come from the instant flag alone.
  svc.graphicType = 1;
  auto m = Make(IntValue(0), IntValue(100), IntValue(0));
  EXPECT_TRUE(m->setMeterMonitorValue(Values(IntValue(60)), true));
  EXPECT_DOUBLE_EQ(Shown(*m), 60.0);
}

TEST_F(Smoother, StatisticsExistOnlyWhenShownAndSupported) {
  svc.meter = MakeMeter(IntValue(0), IntValue(100), 10);
  svc.stat = {{1, IntValue(5)}, {2, IntValue(1)}, {4, IntValue(9)}, {16, IntValue(4)}};
  // A false entry and a missing one both keep a statistic out, although svc.stat holds a value for
  // it. Its pointer may then be null, so check the has flag before reading.
  svc.statShowed = {{2, true}, {4, false}};  // 16 not supported
  KSVIMeterMonitorValueMgr m(_DEZUVUuid_t{}, _DEZUVUuid_t{}, &svc);
  EXPECT_TRUE(m.curValue().hasCur);
  EXPECT_TRUE(m.curValue().hasMin);
  EXPECT_FALSE(m.curValue().hasMax);
  EXPECT_FALSE(m.curValue().hasAvg);
  EXPECT_EQ(m.curValue().maxValue, nullptr);
  EXPECT_EQ(m.curValue().minValue->dataValue->nValue, 1);
}

// One scratch value serves every statistic of the meter: a statistic whose
// fetch fails shows its value cleared, never the one fetched before it.
TEST_F(Smoother, AStatisticThatCannotBeFetchedShowsItCleared) {
  svc.meter = MakeMeter(IntValue(0), IntValue(100), 10);
  svc.stat = {{1, IntValue(55)}, {4, IntValue(90)}};  // the minimum cannot be read
  svc.statShowed = {{2, true}, {4, true}};
  KSVIMeterMonitorValueMgr m(_DEZUVUuid_t{}, _DEZUVUuid_t{}, &svc);
  // A leftover scratch value could show up in either set, for instance as a minimum of 55, the
  // number fetched for the current value.
  for (const KSVIMeterMonitorValue* v : {&m.curValue(), &m.destValue()}) {
    ASSERT_TRUE(v->hasMin && v->minValue);
    EXPECT_FALSE(v->minValue->stringValue.has_value());
    EXPECT_TRUE(!v->minValue->dataValue || v->minValue->dataValue->nValue == 0);
    EXPECT_EQ(v->curValue->dataValue->nValue, 55);
    EXPECT_EQ(v->maxValue->dataValue->nValue, 90);
  }
}

// A value that changes kind has changed, even with an equal number: the
// meter takes it, at once (there is nothing to ease between two kinds).
TEST_F(Smoother, AValueThatChangesKindIsTakenAtOnce) {
  auto m = Make(IntValue(0), IntValue(100), IntValue(30));
  KSVIMeterMonitorValue real = Values(RealValue(30));
  // Makes both number fields equal to the old value's, so the data differs in its kind alone: mvk
  // 3 against 0.
  real.curValue->dataValue->nValue = 30;
  real.curValue->stringValue = "30.0";
  EXPECT_TRUE(m->setMeterMonitorValue(real, false));
  EXPECT_EQ(m->destValue().curValue->dataValue->mvk, 3);
  EXPECT_EQ(m->curValue().curValue->dataValue->mvk, 3);
  EXPECT_DOUBLE_EQ(Shown(*m), 30.0);
  EXPECT_EQ(m->curValue().curValue->stringValue, "30.0");
  EXPECT_FALSE(m->meterMonitorValueIsNeedStepValue());
  // And back: the same number as an integer again.
  EXPECT_TRUE(m->setMeterMonitorValue(Values(IntValue(30)), false));
  EXPECT_EQ(m->curValue().curValue->dataValue->mvk, 0);
  EXPECT_EQ(m->curValue().curValue->dataValue->nValue, 30);
  EXPECT_DOUBLE_EQ(Shown(*m), 30.0);
  EXPECT_FALSE(m->meterMonitorValueIsNeedStepValue());
}

// A meter whose maximum is its minimum has no travel time: the value is set
// at the first tick, never a NaN.
TEST_F(Smoother, ZeroRangeSetsValuesWithoutEasing) {
  // The third range runs backwards, 100 down to 0, and counts as no range too. The targets 80 and
  // -7.5 lie outside their meters and must still be shown unclamped.
  for (auto [lo, hi, target] : {std::tuple{IntValue(50), IntValue(50), IntValue(80)},
                                std::tuple{RealValue(1), RealValue(1), RealValue(-7.5)},
                                std::tuple{IntValue(100), IntValue(0), IntValue(40)}}) {
    auto m = Make(lo, hi, lo);
    // Started at 1, so the checks below prove that zeros are really written.
    double acc = 1, v0 = 1;
    EXPECT_EQ(m->buildStepInfoWithInitValue(0, 30, &acc, &v0), 0.0);
    EXPECT_EQ(acc, 0.0);
    EXPECT_EQ(v0, 0.0);
    EXPECT_TRUE(m->setMeterMonitorValue(Values(target), false));
    m->meterMonitorValueStepValue();
    EXPECT_DOUBLE_EQ(Shown(*m), KSMeterNumber(&target));
    EXPECT_FALSE(m->meterMonitorValueIsNeedStepValue());
  }
}

TEST_F(Smoother, HugeChangesStayFiniteAndReachTheirTarget) {
  // INT_MAX - INT_MIN is 4294967295, more than a 32-bit int holds, so the distance needs a wider
  // type.
  auto m = Make(IntValue(INT_MIN), IntValue(INT_MAX), IntValue(INT_MIN));
  EXPECT_TRUE(m->setMeterMonitorValue(Values(IntValue(INT_MAX)), false));
  // Sixty ticks of 0.05 s cover 3 s, more than the 2 s of a full range; the cap ends the loop if
  // the motion never finishes.
  for (int i = 0; i < 60 && m->meterMonitorValueIsNeedStepValue(); ++i) {
    svc.time += 0.05;
    m->meterMonitorValueStepValue();
    EXPECT_TRUE(std::isfinite(Shown(*m)));
  }
  EXPECT_EQ(m->curValue().curValue->dataValue->nValue, INT_MAX);
  // The distance 2e300 fits in a double but its square does not, so squaring a change or a speed
  // would overflow to infinity.
  auto r = Make(RealValue(-1e300), RealValue(1e300), RealValue(-1e300));
  EXPECT_TRUE(r->setMeterMonitorValue(Values(RealValue(1e300)), false));
  for (int i = 0; i < 60 && r->meterMonitorValueIsNeedStepValue(); ++i) {
    svc.time += 0.05;
    r->meterMonitorValueStepValue();
  }
  EXPECT_TRUE(std::isfinite(Shown(*r)));
  EXPECT_FALSE(r->meterMonitorValueIsNeedStepValue());
}

}  // namespace
