// The drive-record and fuel managers' own logic, without the online logic:
// the merge of a track's gap sections, the bounded partition count, and the
// arrays a refused or failed call leaves behind (owned and freed once; run
// under AddressSanitizer, a leak or a second free fails the run). The
// managers are instantiated over stand-in flat functions for that.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVFuelMgr.h"
#include "client/facade/DEZUVWeightSectionMerge.h"

namespace {

constexpr int16_t G = -1;  // a gap

// A section in plain ints, so that the tables below can be written without casts. Records converts
// to the logic's narrower fields and Plain converts back for comparing.
struct tagSec_t {
  int start;
  int count;
  int weight;
};

std::vector<tagOLGeoWeightSection_t> Records(const std::vector<tagSec_t>& in) {
  std::vector<tagOLGeoWeightSection_t> out;
  for (const tagSec_t& s : in) {
    out.push_back(tagOLGeoWeightSection_t{static_cast<uint16_t>(s.start), static_cast<uint16_t>(s.count),
                                          static_cast<int16_t>(s.weight)});
  }
  return out;
}

std::vector<tagSec_t> Plain(const std::vector<tagOLGeoWeightSection_t>& in) {
  std::vector<tagSec_t> out;
  for (const auto& s : in) out.push_back(tagSec_t{s.startIdx, s.count, s.weightIdx});
  return out;
}

bool operator==(const tagSec_t& a, const tagSec_t& b) {
  return a.start == b.start && a.count == b.count && a.weight == b.weight;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// tagSec_t. With it a failed comparison prints triples instead of raw bytes.
void PrintTo(const tagSec_t& s, std::ostream* os) { *os << "(" << s.start << ", " << s.count << ", " << s.weight << ")"; }

TEST(DEZUVWeightSectionMerge, GapsJoinTheirNeighboursSoTheTrackHasNoHoles) {
  struct tagCase_t {
    const char* what;
    std::vector<tagSec_t> in;
    std::vector<tagSec_t> out;
  };
  // In the first case the gap stretches section one to 15 points. Section two moves back from 15
  // to 9, the last point section one had before the gap, and its count grows from 10 to 16 so that
  // it still ends at point 24. Sections without a gap between them are joined the same way: {4, 4}
  // after {0, 4} becomes {3, 5}. When the earlier section's last point is 0, the next one is left
  // as it is.
  const tagCase_t cases[] = {
      {"a gap between two weighted sections lengthens the first; the second starts at the first's end",
       {{0, 10, 1}, {10, 5, G}, {15, 10, 2}},
       {{0, 15, 1}, {9, 16, 2}}},
      {"a leading gap joins the first weighted section", {{0, 5, G}, {5, 10, 1}}, {{0, 15, 1}}},
      {"gaps only become one section of weight 0", {{0, 5, G}, {5, 5, G}}, {{0, 10, 0}}},
      {"a first section ending at point 0 does not extend the next", {{0, 1, 1}, {1, 5, 2}}, {{0, 1, 1}, {1, 5, 2}}},
      {"consecutive weighted sections share a point", {{0, 4, 1}, {4, 4, 2}, {8, 2, 1}}, {{0, 4, 1}, {3, 5, 2}, {7, 3, 1}}},
      {"a gap inside the last section changes nothing", {{0, 10, 1}, {3, 2, G}}, {{0, 10, 1}}},
      {"two leading gaps and a trailing one", {{0, 2, G}, {2, 3, G}, {5, 5, 3}, {10, 4, G}}, {{0, 14, 3}}},
      {"nothing in, nothing out", {}, {}},
  };
  for (const tagCase_t& c : cases) {
    const std::vector<tagOLGeoWeightSection_t> in = Records(c.in);
    EXPECT_EQ(Plain(DEZUVMergeWeightSections(in.data(), static_cast<int>(in.size()))), c.out) << c.what;
  }
  // A null pointer with a positive count and a valid pointer with a negative count both give an
  // empty result, without any record being read.
  EXPECT_TRUE(DEZUVMergeWeightSections(nullptr, 3).empty());
  const std::vector<tagOLGeoWeightSection_t> one = Records({{0, 5, 1}});
  EXPECT_TRUE(DEZUVMergeWeightSections(one.data(), -1).empty());
}

// ---- The managers over stand-in flat functions ----

// What the stand-ins answer and allocate.
struct tagFake_t {
  int result = 0;
  std::vector<tagOLGeoWeightSection_t> sections;
  int partitionCount = 0;
  // Only the reported count; FakeTrackPoints allocates three points whatever stands here, so a
  // test can report a count that does not match the array.
  int pointCount = 3;
};
tagFake_t g_fake;

int FakeTrackPoints(int* count, tagPoint_t** points) {
  *count = g_fake.pointCount;
  *points = new tagPoint_t[3]{{1, 2}, {3, 4}, {5, 6}};
  return g_fake.result;
}

// One element more than needed is allocated, so there is a real block to free even when the list
// is empty.
int FakeWeightSections(int, int, const tagOLMonitorItemPartitionParam_t*, int* count, tagOLGeoWeightSection_t** out) {
  *count = static_cast<int>(g_fake.sections.size());
  *out = new tagOLGeoWeightSection_t[g_fake.sections.size() + 1];
  std::memcpy(*out, g_fake.sections.data(), g_fake.sections.size() * sizeof(tagOLGeoWeightSection_t));
  return g_fake.result;
}

// The trailing parentheses zero both elements. Only the second is filled, so a conversion that
// repeats or shifts the first element shows up.
int FakeImportPois(int, int, const tagOLMonitorItemPartitionParam_t*, int* count, tagOLGeoImportantPoi_t** out) {
  *count = 2;
  *out = new tagOLGeoImportantPoi_t[2]();
  (*out)[1].pos = tagPoint_t{7, 8};
  (*out)[1].value.iValue = 42;
  return g_fake.result;
}

// Three separate arrays change hands here, and the manager has to free each of them, whatever the
// result.
int FakeContinuous(int, int, tagOLMonitorValueSamples_t* out) {
  out->kind = 0;
  out->count = 2;
  out->beginTimes = new int64_t[2]{1000, 2000};
  out->endTimes = new int64_t[2]{2000, 3000};
  out->iValues = new int32_t[2]{60, 70};
  return g_fake.result;
}

// Derives from the real flat functions and hides four of them by name, so everything else the
// manager asks of its flat type still comes from TBase. Inside the template, CFakeFlat means
// CFakeFlat<TBase>, which makes Find's return type match the manager built on it.
template <class TBase>
struct CFakeFlat : TBase {
  static constexpr auto TrackPoints = &FakeTrackPoints;
  static constexpr auto WeightSections = &FakeWeightSections;
  static constexpr auto ImportPois = &FakeImportPois;
  static constexpr auto Continuous = &FakeContinuous;
  static std::shared_ptr<TDEZUVTourRecordMgr<CFakeFlat>> Find() { return nullptr; }
};

using CFakeDR = TDEZUVTourRecordMgr<CFakeFlat<DEZUVDriveRecordFlat>>;
using CFakeFuel = TDEZUVTourRecordMgr<CFakeFlat<DEZUVFuelFlat>>;

class TourRecordArrays : public ::testing::Test {
 protected:
  void SetUp() override { g_fake = tagFake_t{}; }
  const DEZUVPartitionParams m_params{std::make_shared<DEZUVMonitorItemPartitionParam>()};
};

std::vector<tagSec_t> Plain(const DEZUVArray<DEZUVGeoWeightSection>& in) {
  std::vector<tagSec_t> out;
  for (const auto& s : *in) out.push_back(tagSec_t{s->startIdx, s->cnt, s->weightIdx});
  return out;
}

TEST_F(TourRecordArrays, TheDriveRecordSideMergesGapsTheFuelSideHandsSectionsBackUnchanged) {
  g_fake.sections = Records({{0, 10, 1}, {10, 5, G}, {15, 10, 2}});
  CFakeDR dr;
  CFakeFuel fuel;
  const DEZUVArray<DEZUVGeoWeightSection> merged = dr.getTrackWeightSectionsByItemId(1052, m_params);
  ASSERT_TRUE(merged);
  EXPECT_EQ(Plain(merged), (std::vector<tagSec_t>{{0, 15, 1}, {9, 16, 2}}));
  const DEZUVArray<DEZUVGeoWeightSection> asGiven = fuel.getTrackWeightSectionsByItemId(1052, m_params);
  ASSERT_TRUE(asGiven);
  // The gap's weight of -1 is a signed 16-bit value in the logic's record, but the object gives it
  // back as 0xFFFF, that is 65535. Code that looks for gaps in these objects must not compare with
  // -1.
  EXPECT_EQ(Plain(asGiven), (std::vector<tagSec_t>{{0, 10, 1}, {10, 5, 0xFFFF}, {15, 10, 2}}));
  g_fake.sections.clear();
  // Success without sections has to be told apart from failure: the array exists and is empty,
  // whereas a failed call gives nil.
  ASSERT_TRUE(dr.getTrackWeightSectionsByItemId(1052, m_params));
  EXPECT_TRUE(dr.getTrackWeightSectionsByItemId(1052, m_params)->empty()) << "no sections: an empty array";
}

// Each failing call below allocates its arrays before answering; the manager
// answers nil and frees them (AddressSanitizer reports a leak otherwise).
TEST_F(TourRecordArrays, ArraysOfAFailedCallAreFreedAndItsAnswerIsNil) {
  g_fake.sections = Records({{0, 10, 1}});
  for (int result : {0, -1}) {
    g_fake.result = result;
    CFakeDR dr;
    CFakeFuel fuel;
    const bool ok = result == 0;
    EXPECT_EQ(static_cast<bool>(dr.getTrackShapePointsInRelTour()), ok);
    EXPECT_EQ(static_cast<bool>(fuel.getTrackShapePointsInRelTour()), ok);
    EXPECT_EQ(static_cast<bool>(dr.getTrackWeightSectionsByItemId(1, m_params)), ok);
    EXPECT_EQ(static_cast<bool>(fuel.getTrackWeightSectionsByItemId(1, m_params)), ok);
    EXPECT_EQ(static_cast<bool>(dr.getTrackWeightImportPoisByItemId(1, m_params)), ok);
    EXPECT_EQ(static_cast<bool>(dr.getContinuousStatInRelTourByItemId(1, 1)), ok);
    EXPECT_EQ(static_cast<bool>(fuel.getContinuousStatInRelTourByItemId(1, 1)), ok);
  }
}

TEST_F(TourRecordArrays, ResultsAreConvertedOneForOne) {
  CFakeFuel fuel;
  const std::shared_ptr<DEZUVShapePoints> track = fuel.getTrackShapePointsInRelTour();
  ASSERT_TRUE(track);
  ASSERT_EQ(track->count(), 3);
  EXPECT_EQ(track->points()[2], (_DEZUVShapePoint_t{5, 6}));
  // The order is smallest x, largest y, largest x, smallest y: the points (1, 2), (3, 4) and (5,
  // 6) give 1, 6, 5, 2.
  EXPECT_EQ(track->boundary(), (_DEZUVRect_t{1, 6, 5, 2}));
  // Three points are still allocated and the call still succeeds, so the manager must return an
  // object without points and free the array all the same.
  g_fake.pointCount = -4;
  ASSERT_TRUE(fuel.getTrackShapePointsInRelTour());
  EXPECT_EQ(fuel.getTrackShapePointsInRelTour()->count(), 0) << "a negative count gives no points";

  const DEZUVArray<DEZUVGeoImportantPoi> pois = fuel.getTrackWeightImportPoisByItemId(1, m_params);
  ASSERT_TRUE(pois);
  ASSERT_EQ(pois->size(), 2u);
  EXPECT_EQ((*pois)[1]->pos, (_DEZUVShapePoint_t{7, 8}));
  ASSERT_TRUE((*pois)[1]->value);
  EXPECT_EQ((*pois)[1]->value->nValue, 42);

  const std::shared_ptr<DEZUVMonitorValueSamples> series = fuel.getContinuousStatInRelTourByItemId(1, 1);
  ASSERT_TRUE(series && series->samples);
  ASSERT_EQ(series->samples->size(), 2u);
}

// The logic writes back how many partition records it used, into a buffer of
// 20 it was offered: a count beyond that is never read past the buffer.
TEST(DEZUVDriveRecordPartitions, TheCountWrittenBackIsBoundedByTheBuffer) {
  struct tagCase_t {
    int written;
    int result;
    int objects;  // -1: nil
  };
  // A count of 25 is cut to the 20 records offered, and a negative one counts as none. The last
  // case fails with a plausible count of 6, which must give nil rather than six objects.
  const tagCase_t cases[] = {{6, 0, 6}, {20, 0, 20}, {25, 0, 20}, {1000000, 0, 20}, {0, 0, 0}, {-3, 0, 0}, {6, -1, -1}};
  for (const tagCase_t& c : cases) {
    int offered = 0;
    const DEZUVArray<DEZUVMonitorItemPartitionParam> got =
        DEZUVDriveRecordMgr::readEstimatedPartitions([&](int* count, tagOLMonitorItemPartitionParam_t* records) {
          offered = *count;
          for (int i = 0; i < *count; ++i) {
            records[i].hasLower = 1;
            records[i].lower.iValue = i * 10;
          }
          *count = c.written;
          return c.result;
        });
    EXPECT_EQ(offered, 20);
    if (c.objects < 0) {
      EXPECT_FALSE(got) << c.written;
      continue;
    }
    ASSERT_TRUE(got) << c.written;
    ASSERT_EQ(static_cast<int>(got->size()), c.objects) << c.written;
    if (c.objects > 0) {
      ASSERT_TRUE(got->back()->minValue);
      // With 6 objects the last lower bound is 50. With 20 it is 190, also for a written count of
      // 25 or 1000000, so the objects come from the start of the buffer and in order.
      EXPECT_EQ(got->back()->minValue->nValue, (c.objects - 1) * 10);
    }
  }
}

}  // namespace
