// The entries of an enumerated item: the count that sizes the buffer the
// online logic writes into, taken in 64 bits and bounded.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "client/facade/DEZUVEnumEntries.h"

namespace {

tagOLMonitorValue_t Int(int v)
{
  tagOLMonitorValue_t r{};
  r.kind = 1;
  r.iValue = v;
  return r;
}

struct tagRangeCase_t {
  int min;
  int max;
  int64_t count;
};

TEST(DEZUVEnumEntriesTest, CountIsMaximumMinusMinimumPlusOneInSixtyFourBits)
{
  const tagRangeCase_t cases[] = {
    {0, 3, 4},
    {5, 5, 1},
    {3, 0, -2},
    {INT_MIN, INT_MAX, 4294967296LL},
    {INT_MAX, INT_MIN, -4294967294LL},
    {-1, INT_MAX, 2147483649LL},
  };
  for (const tagRangeCase_t& c : cases) {
    EXPECT_EQ(DEZUVEnumEntryCount(Int(c.min), Int(c.max)), c.count) << c.min << ".." << c.max;
  }
}

// A stand-in for the online logic: answers the range and writes one record per
// value into the caller's buffer, as the flat functions do.
struct CFakeEnum {
  int min = 0;
  int max = 3;
  int minMaxResult = 0;
  int entriesResult = 0;
  int entryCalls = 0;
  int ReadMinMax(tagOLMonitorValue_t* lo, tagOLMonitorValue_t* hi)
  {
    if (minMaxResult != 0) return minMaxResult;
    *lo = Int(min);
    *hi = Int(max);
    return 0;
  }
  int ReadEntries(tagOLMonitorItemValue_t* out)
  {
    ++entryCalls;
    if (entriesResult != 0) return entriesResult;
    for (int64_t v = min; v <= max; ++v) {
      tagOLMonitorItemValue_t& e = out[v - min];
      e.value = Int(static_cast<int>(v));
      e.text[0] = static_cast<char16_t>(u'A' + (v - min) % 26);
    }
    return 0;
  }
  auto Read()
  {
    return DEZUVReadEnumEntries([this](tagOLMonitorValue_t* lo, tagOLMonitorValue_t* hi) { return ReadMinMax(lo, hi); },
                  [this](tagOLMonitorItemValue_t* out) { return ReadEntries(out); });
  }
};

TEST(DEZUVEnumEntriesTest, ZeroToThreeGivesFourEntriesInTheLogicsOrder)
{
  CFakeEnum fake;
  auto got = fake.Read();
  ASSERT_TRUE(got.has_value());
  ASSERT_EQ(got->size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ((*got)[i].value.iValue, i);
    EXPECT_EQ((*got)[i].text[0], u'A' + i);
    EXPECT_EQ((*got)[i].text[1], 0) << "the buffer starts zeroed";
  }
}

TEST(DEZUVEnumEntriesTest, MaximumBelowMinimumGivesAnEmptyListWithoutAskingForEntries)
{
  CFakeEnum fake;
  fake.min = 3;
  fake.max = 0;
  auto got = fake.Read();
  ASSERT_TRUE(got.has_value());
  EXPECT_TRUE(got->empty());
  EXPECT_EQ(fake.entryCalls, 0);
}

TEST(DEZUVEnumEntriesTest, RefusalsAndRangesBeyondTheLimitGiveNil)
{
  {
    CFakeEnum fake;
    fake.minMaxResult = -17;
    EXPECT_FALSE(fake.Read().has_value());
    EXPECT_EQ(fake.entryCalls, 0);
  }
  {
    CFakeEnum fake;
    fake.entriesResult = -1;
    EXPECT_FALSE(fake.Read().has_value());
  }
  // The extreme range overflowed an int count; now it is refused before
  // anything is allocated or written.
  for (const auto& range : {std::pair{INT_MIN, INT_MAX}, std::pair{-1, INT_MAX}, std::pair{0, 65536}}) {
    CFakeEnum fake;
    fake.min = range.first;
    fake.max = range.second;
    EXPECT_FALSE(fake.Read().has_value()) << range.first << ".." << range.second;
    EXPECT_EQ(fake.entryCalls, 0);
  }
  // The largest enumeration still listed.
  CFakeEnum fake;
  fake.min = -32768;
  fake.max = 32767;
  auto got = fake.Read();
  ASSERT_TRUE(got.has_value());
  EXPECT_EQ(got->size(), 65536u);
  EXPECT_EQ(got->back().value.iValue, 32767);
}

}  // namespace
