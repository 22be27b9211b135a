// Value objects of live values, series and tracks, with their conversions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVGeoImportantPoi.h"
#include "client/facade/DEZUVGeoWeightSection.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemPartitionParam.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DEZUVShapePoints.h"

namespace {

// Fills every value field whatever the kind, so a conversion that reads a field the kind does not
// use is caught by a non-zero result.
tagOLMonitorValue_t Full(int kind) {
  tagOLMonitorValue_t r{};
  r.kind = kind;
  r.iValue = 42;
  r.dValue = 2.5;
  r.ptValue = {11, -22};
  return r;
}

// Kinds 0 to 2 carry the integer, 3 the double and 4 the point. Other kinds, here 7 and -1, keep
// their number but carry no value.
TEST(DEZUVMonitorValue, EachKindTakesOnlyItsValueBothWays) {
  struct Case {
    int kind;
    int n;
    double d;
    _DEZUVShapePoint_t p;
  } cases[] = {
      {0, 42, 0, {0, 0}}, {1, 42, 0, {0, 0}}, {2, 42, 0, {0, 0}},
      {3, 0, 2.5, {0, 0}}, {4, 0, 0, {11, -22}}, {7, 0, 0, {0, 0}}, {-1, 0, 0, {0, 0}},
  };
  for (const auto& c : cases) {
    DEZUVMonitorValue v;
    v.nValue = 99;  // the conversion clears first
    DEZUVMonitorValueFromRecord(Full(c.kind), v);
    EXPECT_EQ(v.mvk, c.kind);
    EXPECT_EQ(v.nValue, c.n) << c.kind;
    EXPECT_EQ(v.dValue, c.d) << c.kind;
    EXPECT_TRUE(v.point == c.p) << c.kind;

    // Back: only the kind's field is written, whatever the object holds.
    v.nValue = 5, v.dValue = 6.5, v.point = {7, 8};
    tagOLMonitorValue_t back;
    // Starts from garbage bytes, so the zeros expected below prove that the conversion writes the
    // unused fields too instead of skipping them.
    std::memset(&back, 0xAB, sizeof(back));
    DEZUVMonitorValueToRecord(&v, back);
    EXPECT_EQ(back.kind, c.kind);
    EXPECT_EQ(back.iValue, c.kind >= 0 && c.kind <= 2 ? 5 : 0) << c.kind;
    EXPECT_EQ(back.dValue, c.kind == 3 ? 6.5 : 0) << c.kind;
    EXPECT_EQ(back.ptValue.x, c.kind == 4 ? 7 : 0) << c.kind;
  }
  tagOLMonitorValue_t none;
  std::memset(&none, 0xAB, sizeof(none));
  // A null object still gives a complete record, of kind 0 with value 0.
  DEZUVMonitorValueToRecord(nullptr, none);
  EXPECT_EQ(none.kind, 0);
  EXPECT_EQ(none.iValue, 0);
}

TEST(DEZUVMonitorValue, CopyToSetsAllFour) {
  DEZUVMonitorValue a;
  a.mvk = 3, a.nValue = 1, a.dValue = 2, a.point = {3, 4};
  DEZUVMonitorValue b;
  // Copies every field regardless of kind: the integer 1 and the point arrive although kind 3 uses
  // only the double. DEZUVMonitorItemValue::deepCopyFrom is narrower.
  a.copyTo(&b);
  EXPECT_EQ(b.mvk, 3);
  EXPECT_EQ(b.nValue, 1);
  EXPECT_EQ(b.dValue, 2);
  EXPECT_TRUE(b.point == (_DEZUVShapePoint_t{3, 4}));
  // A null target is accepted and ignored.
  a.copyTo(nullptr);
}

TEST(DEZUVMonitorItem, FromRecord) {
  tagOLMonitorItem_t r{};
  // The record's id is signed and the object's unsigned. An id with the top bit set is negative in
  // the record and must come out with the same bits.
  r.itemId = static_cast<int32_t>(0x80000010u);
  r.kind = 3;
  DEZUVTextToRecord(std::string("Engine speed"), r.name);
  DEZUVTextToRecord(std::string("rpm"), r.unit);
  DEZUVMonitorItem item;
  DEZUVMonitorItemFromRecord(r, item);
  EXPECT_EQ(item.itemId, 0x80000010u);
  EXPECT_EQ(item.valueMVK, 3);
  EXPECT_EQ(item.title, "Engine speed");
  EXPECT_EQ(item.unit, "rpm");
}

std::shared_ptr<DEZUVMonitorValue> Value(int kind, int n, double d = 0, _DEZUVShapePoint_t p = {}) {
  auto v = std::make_shared<DEZUVMonitorValue>();
  v->mvk = kind, v->nValue = n, v->dValue = d, v->point = p;
  return v;
}

DEZUVMonitorItemValue ItemValue(std::shared_ptr<DEZUVMonitorValue> v) {
  DEZUVMonitorItemValue iv;
  iv.dataValue = std::move(v);
  return iv;
}

// The answer is -1 when this value is the larger, so sorting by it puts large values first: 5
// against 3 gives -1, and 3 against 5 gives 1. Points compare by x, then by y, so {5, 1} comes
// before {4, 9} but after {5, 2}. A NaN on either side answers 0. Two values of the same kind
// without a value field answer the kind number itself, here 7, so callers cannot assume a result
// between -1 and 1.
TEST(DEZUVMonitorItemValue, CompareIsDescendingWithinAKind) {
  struct Case {
    std::shared_ptr<DEZUVMonitorValue> mine, theirs;
    int64_t answer;
  } cases[] = {
      {Value(0, 5), Value(0, 3), -1},
      {Value(0, 3), Value(0, 5), 1},
      {Value(2, 4), Value(2, 4), 0},
      {Value(3, 0, 1.5), Value(3, 0, 0.5), -1},
      {Value(3, 0, NAN), Value(3, 0, 1.0), 0},
      {Value(3, 0, 1.0), Value(3, 0, NAN), 0},
      {Value(4, 0, 0, {5, 1}), Value(4, 0, 0, {4, 9}), -1},
      {Value(4, 0, 0, {5, 1}), Value(4, 0, 0, {5, 2}), 1},
      {Value(4, 0, 0, {5, 2}), Value(4, 0, 0, {5, 2}), 0},
      {Value(7, 1), Value(7, 1), 7},
      // Two kinds are ordered by kind, whatever their numbers hold: a value
      // that changed kind with an equal number has changed.
      {Value(3, 9, 9.0), Value(0, 9, 9.0), -1},
      {Value(0, 9, 9.0), Value(3, 9, 9.0), 1},
      {Value(3, 9, 0), Value(0, 3), -1},
      {Value(7, 1), Value(0, 1), -1},
      // A missing value reads as a zero of kind 0.
      {nullptr, Value(0, 3), 1},
      {nullptr, Value(3, 0, 0.0), 1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The index is printed on failure, because the rows have no names of their own.
    EXPECT_EQ(ItemValue(cases[i].mine).compare(ItemValue(cases[i].theirs)), cases[i].answer) << i;
  }
}

// The target's own value object is refilled, not replaced, so others holding the pointer see the
// new value. Going from kind 0 to kind 3 takes the double 4.25 and leaves the old integer 9 in
// place; the source's integer 1 is not taken.
TEST(DEZUVMonitorItemValue, DeepCopyTakesTheKindAndOnlyItsValue) {
  DEZUVMonitorItemValue target = ItemValue(Value(0, 9));
  DEZUVMonitorItemValue source = ItemValue(Value(3, 1, 4.25));
  source.stringValue = "4.25 V";
  auto kept = target.dataValue;
  target.deepCopyFrom(source);
  EXPECT_EQ(target.dataValue, kept);  // refilled in place
  EXPECT_EQ(target.dataValue->mvk, 3);
  EXPECT_EQ(target.dataValue->nValue, 9);
  EXPECT_EQ(target.dataValue->dValue, 4.25);
  EXPECT_EQ(target.stringValue, "4.25 V");
  // The two items must not share a value object, or a later change to one would show in the other.
  EXPECT_NE(target.dataValue, source.dataValue);

  DEZUVMonitorItemValue fresh;
  // A target without a value object gets a new one. Kind 7 has no value field, so the source's 5
  // is not copied and the integer stays 0.
  fresh.deepCopyFrom(ItemValue(Value(7, 5)));
  ASSERT_TRUE(fresh.dataValue);
  EXPECT_EQ(fresh.dataValue->mvk, 7);
  EXPECT_EQ(fresh.dataValue->nValue, 0);
}

TEST(DEZUVMonitorItemValue, FromRecordAndClearKeepTheValueObject) {
  tagOLMonitorItemValue_t r{};
  DEZUVTextToRecord(std::string("ON"), r.text);
  r.value = Full(1);
  DEZUVMonitorItemValue v;
  DEZUVMonitorItemValueFromRecord(r, v);
  ASSERT_TRUE(v.dataValue);
  auto kept = v.dataValue;
  EXPECT_EQ(v.stringValue, "ON");
  EXPECT_EQ(v.dataValue->nValue, 42);
  // Clearing removes the text but only zeroes the value object, so the pointer stays valid and the
  // next conversion fills the same object again.
  v.clear();
  EXPECT_FALSE(v.stringValue.has_value());
  EXPECT_EQ(v.dataValue, kept);
  EXPECT_EQ(v.dataValue->nValue, 0);
  DEZUVMonitorItemValueFromRecord(r, v);
  EXPECT_EQ(v.dataValue, kept);
}

TEST(DEZUVMonitorItemPartitionParam, DefaultsClearAndBothWays) {
  DEZUVMonitorItemPartitionParam p;
  p.isLimitlessMin = false, p.isMaxOpenSection = true;
  p.minValue = Value(0, 1);
  // Here clear does drop the value objects, unlike DEZUVMonitorItemValue::clear, and sets the
  // flags back to no limit on either side, minimum open and maximum closed.
  p.clear();
  EXPECT_TRUE(p.isLimitlessMin);
  EXPECT_TRUE(p.isLimitlessMax);
  EXPECT_TRUE(p.isMinOpenSection);
  EXPECT_FALSE(p.isMaxOpenSection);
  EXPECT_FALSE(p.minValue);
  EXPECT_FALSE(p.maxValue);

  // A missing minimum writes kind 0, value 0.
  p.maxValue = Value(3, 0, 80.5);
  tagOLMonitorItemPartitionParam_t r;
  std::memset(&r, 0x5A, sizeof(r));
  DEZUVMonitorItemPartitionParamToRecord(&p, r);
  // The limitless flags go over without being inverted: isLimitlessMin true is written as hasLower
  // 1. The limits are written even when the flag says there is none.
  EXPECT_EQ(r.hasLower, 1);
  EXPECT_EQ(r.hasUpper, 1);
  EXPECT_EQ(r.lower.kind, 0);
  EXPECT_EQ(r.lower.iValue, 0);
  EXPECT_EQ(r.upper.kind, 3);
  EXPECT_EQ(r.upper.dValue, 80.5);
  EXPECT_EQ(r.lowerOpen, 1);
  EXPECT_EQ(r.upperOpen, 0);

  // Any non-zero number reads as true, including 7 and -1; only 0 is false.
  r.hasLower = 0, r.hasUpper = 7, r.lowerOpen = 0, r.upperOpen = -1;
  DEZUVMonitorItemPartitionParam q;
  DEZUVMonitorItemPartitionParamFromRecord(r, q);
  EXPECT_FALSE(q.isLimitlessMin);
  EXPECT_TRUE(q.isLimitlessMax);
  EXPECT_FALSE(q.isMinOpenSection);
  EXPECT_TRUE(q.isMaxOpenSection);
  // Both value objects are made from the record, also for the side marked limitless.
  ASSERT_TRUE(q.minValue && q.maxValue);
  EXPECT_EQ(q.maxValue->dValue, 80.5);
}

// One kind applies to the whole series and selects the array that is read: integers for 0, doubles
// for 3, points for 4. Kind 9 selects none, so its samples carry only their times.
TEST(DEZUVMonitorValueSamples, SeriesByKind) {
  int64_t begins[] = {1000, 2000}, ends[] = {1500, 2500};
  int ints[] = {7, 8};
  double doubles[] = {1.5, 2.5};
  tagPoint_t points[] = {{1, 2}, {3, 4}};
  tagOLMonitorValueSamples_t r{};
  r.beginTime = 1700000000;
  r.count = 2;
  r.beginTimes = begins, r.endTimes = ends, r.iValues = ints, r.dValues = doubles, r.ptValues = points;
  for (int kind : {0, 3, 4, 9}) {
    r.kind = kind;
    DEZUVMonitorValueSamples s;
    DEZUVMonitorValueSamplesFromRecord(r, s);
    EXPECT_EQ(s.mvk, kind);
    EXPECT_EQ(s.beginTime, 1700000000.0);
    ASSERT_TRUE(s.samples);
    ASSERT_EQ(s.samples->size(), 2u);
    // Looks at the second sample, since the first alone would not show that each array is stepped
    // through by index.
    const auto& second = *(*s.samples)[1];
    EXPECT_EQ(second.beginTime, 2000);
    EXPECT_EQ(second.endTime, 2500);
    EXPECT_EQ(second.nValue, kind == 0 ? 8 : 0);
    EXPECT_EQ(second.dValue, kind == 3 ? 2.5 : 0);
    EXPECT_EQ(second.point.x, kind == 4 ? 3 : 0);
  }
  // No samples: an empty array, the begin date of the record (1970 for 0).
  tagOLMonitorValueSamples_t none{};
  DEZUVMonitorValueSamples s;
  DEZUVMonitorValueSamplesFromRecord(none, s);
  ASSERT_TRUE(s.samples);
  EXPECT_TRUE(s.samples->empty());
  EXPECT_EQ(s.beginTime, 0.0);
  // A count with arrays the record left null reads zeros, not past them.
  none.count = 3;
  DEZUVMonitorValueSamplesFromRecord(none, s);
  ASSERT_EQ(s.samples->size(), 3u);
  EXPECT_EQ((*s.samples)[2]->beginTime, 0);
}

// The boundary is ordered left, top, right, bottom with y growing upwards, so top is the largest
// y. For the track below, x runs from -3 to 12 and y from -4 to 20, which gives {-3, 20, 12, -4}.
TEST(DEZUVShapePoints, BoundaryCountAndReplacement) {
  DEZUVShapePoints empty;
  EXPECT_EQ(empty.count(), 0);
  EXPECT_TRUE(empty.boundary() == _DEZUVRect_t{});

  const _DEZUVShapePoint_t one[] = {{-5, 9}};
  DEZUVShapePoints single(one, 1);
  EXPECT_EQ(single.count(), 1);
  EXPECT_EQ(single.boundary().left, single.boundary().right);
  EXPECT_EQ(single.boundary().top, single.boundary().bottom);
  EXPECT_TRUE(single.boundary() == (_DEZUVRect_t{-5, 9, -5, 9}));

  DEZUVShapePoints track({{10, 10}, {-3, 20}, {7, -4}, {12, 0}});
  EXPECT_EQ(track.count(), 4);
  EXPECT_TRUE(track.boundary() == (_DEZUVRect_t{-3, 20, 12, -4}));

  // Replacing the points recomputes both: there is no way to set one alone.
  track.setPoints(one, 1);
  EXPECT_EQ(track.count(), 1);
  EXPECT_TRUE(track.boundary() == (_DEZUVRect_t{-5, 9, -5, 9}));
  // A null array empties the object whatever the count says, and the boundary goes back to zeros.
  // A negative count below empties it as well.
  track.setPoints(nullptr, 5);
  EXPECT_EQ(track.count(), 0);
  EXPECT_TRUE(track.boundary() == _DEZUVRect_t{});
  track.setPoints(one, -1);
  EXPECT_EQ(track.count(), 0);
}

TEST(DEZUVGeo, WeightSectionAndImportantPoi) {
  tagOLGeoWeightSection_t w{65000, 12, -1};
  DEZUVGeoWeightSection s;
  DEZUVGeoWeightSectionFromRecord(w, s);
  // 65000 does not fit a signed 16-bit number and must not turn negative. The -1 in the record
  // comes out as 0xFFFF, its low 16 bits.
  EXPECT_EQ(s.startIdx, 65000);
  EXPECT_EQ(s.cnt, 12);
  EXPECT_EQ(s.weightIdx, 0xFFFF);

  tagOLGeoImportantPoi_t r{{100, 200}, Full(3)};
  DEZUVGeoImportantPoi poi;
  // The test keeps its own reference to the old value, so that object stays alive and its address
  // cannot be reused for the new one, which would defeat the comparison.
  auto old = std::make_shared<DEZUVMonitorValue>();
  poi.value = old;
  DEZUVGeoImportantPoiFromRecord(r, poi);
  EXPECT_NE(poi.value, old);  // the clear drops it; a new one is made
  EXPECT_TRUE(poi.pos == (_DEZUVShapePoint_t{100, 200}));
  EXPECT_EQ(poi.value->dValue, 2.5);
}

}  // namespace
