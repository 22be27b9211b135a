// The shared conversion rules: texts, paths, dates, flags, ids, nested
// objects and arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "client/facade/DEZUVConvert.h"

namespace {

TEST(DEZUVConvert, UuidAndPointKeepTheirBytes) {
  // Distinct values in each byte position make a reordered field or byte visible to the raw
  // comparison, which relies on both types sharing one 16-byte layout.
  _taguuid_t rec{0x01020304u, 0x0506, 0x0708, {9, 10, 11, 12, 13, 14, 15, 16}};
  const _DEZUVUuid_t id = DEZUVUuidFromRecord(rec);
  EXPECT_EQ(0, std::memcmp(&id, &rec, 16));
  const _taguuid_t back = DEZUVUuidToRecord(id);
  EXPECT_EQ(0, std::memcmp(&back, &rec, 16));
  EXPECT_FALSE(DEZUVUuidIsZero(id));
  EXPECT_TRUE(DEZUVUuidIsZero(_DEZUVUuid_t{}));
  _DEZUVUuid_t other = id;
  // Flips a single bit in the last byte (16 becomes 17), so an equality that stopped early would
  // still call the ids equal.
  other.data4[7] ^= 1;
  EXPECT_FALSE(other == id);

  // Coordinates are carried over as they are, sign included, with no scaling.
  const _DEZUVShapePoint_t p = DEZUVShapePointFromRecord(tagPoint_t{-12345678, 3456789});
  EXPECT_EQ(p.x, -12345678);
  EXPECT_EQ(p.y, 3456789);
  EXPECT_EQ(DEZUVShapePointToRecord(p).x, -12345678);
}

TEST(DEZUVConvert, TextReadsUpToTheFirstZeroAndNeverPastTheField) {
  char16_t field[8] = {u'a', u'b', 0, u'c'};
  EXPECT_EQ(DEZUVTextFromRecord(field), "ab");
  char16_t empty[4] = {};
  // An empty field is a text of length zero, not nil. The assertion comes first because the next
  // line dereferences the value.
  ASSERT_TRUE(DEZUVTextFromRecord(empty).has_value());
  EXPECT_EQ(*DEZUVTextFromRecord(empty), "");
  char16_t full[4] = {u'w', u'x', u'y', u'z'};  // no terminator inside
  EXPECT_EQ(DEZUVTextFromRecord(full), "wxyz");
  EXPECT_EQ(DEZUVTextFromUnits(nullptr, 4), "");
}

TEST(DEZUVConvert, UnpairedSurrogatesReadAsReplacement) {
  struct Case {
    std::u16string units;
    std::string text;
  } cases[] = {
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},      // a pair: one code point
      {u"a\xD83D", "a\xEF\xBF\xBD"},             // lone high at the end
      {u"\xDE00z", "\xEF\xBF\xBD" "z"},          // lone low
      {u"\xD83Dz", "\xEF\xBF\xBD" "z"},          // high before a plain unit
  };
  for (const auto& c : cases) {
    // The zero fill ends each case's text, as the copy brings no terminator of its own.
    char16_t field[8] = {};
    std::copy(c.units.begin(), c.units.end(), field);
    EXPECT_EQ(DEZUVTextFromRecord(field), c.text);
  }
  // A pair split by the field's end: the high half alone is replaced.
  char16_t cut[2] = {u'a', 0xD83D};
  // The result is four bytes: the letter and the three bytes of U+FFFD. Reading on for the missing
  // low half would leave the field.
  EXPECT_EQ(DEZUVTextFromRecord(cut), "a\xEF\xBF\xBD");
}

TEST(DEZUVConvert, TextWrittenIsCutToTheFieldLessOneWithoutSplittingAPair) {
  char16_t title[32];
  // With the field filled, a missing terminator is visible: 40 letters must leave 31 and a zero at
  // index 31.
  std::memset(title, 0x55, sizeof(title));
  DEZUVTextToRecord(std::string(40, 'T'), title);
  EXPECT_EQ(SysWcsLen(title), 31);
  EXPECT_EQ(title[31], 0);

  // 30 units, then a pair: the pair does not fit in 31 and is left out whole.
  char16_t pair[32] = {};
  // The four UTF-8 bytes are one code point that takes two units, D83D and DE00. After 30 letters
  // that makes 32, one over the limit; keeping only the first half would leave an unpaired
  // surrogate.
  DEZUVTextToRecord(std::string(30, 'x') + "\xF0\x9F\x98\x80", pair);
  EXPECT_EQ(SysWcsLen(pair), 30);
  // 29 units and the pair fit exactly.
  DEZUVTextToRecord(std::string(29, 'x') + "\xF0\x9F\x98\x80", pair);
  EXPECT_EQ(SysWcsLen(pair), 31);
  // 29 + 2 = 31: the low half sits at index 30, and index 31 is left for the terminator.
  EXPECT_EQ(pair[30], 0xDE00);

  // Bytes that are not UTF-8 become U+FFFD; a nil text writes nothing.
  char16_t unit[16] = {u'k', u'm'};
  DEZUVTextToRecord(std::string("\xFF"), unit);
  EXPECT_EQ(unit[0], 0xFFFD);
  // This position held a letter before the call, so the zero is the terminator the writer put
  // there.
  EXPECT_EQ(unit[1], 0);
  char16_t kept[4] = {u'q'};
  DEZUVTextToRecord(DEZUVText{}, kept);
  // A nil text leaves the field as it was, whereas a nil path empties its field. Callers that
  // reuse a record must allow for the difference.
  EXPECT_EQ(kept[0], u'q');
}

TEST(DEZUVConvert, PathsAreUTF8OrNil) {
  char path[512] = "/work/pic.png";
  EXPECT_EQ(DEZUVPathFromRecord(path), "/work/pic.png");
  char empty[512] = {};
  EXPECT_EQ(DEZUVPathFromRecord(empty), std::string());
  // In turn: a byte that UTF-8 does not use, an overlong zero, an encoded surrogate (U+D800), a
  // three-byte sequence cut after two, and a code point just above U+10FFFF. Unlike texts, paths
  // are refused and not repaired.
  for (const char* bad : {"\xFF", "a\xC0\x80", "\xED\xA0\x80", "\xE4\xB8", "\xF4\x90\x80\x80"}) {
    char field[512] = {};
    std::strcpy(field, bad);
    EXPECT_FALSE(DEZUVPathFromRecord(field).has_value()) << bad;
  }
  char chinese[512] = "/\xE4\xB8\xAD.png";
  EXPECT_EQ(DEZUVPathFromRecord(chinese), "/\xE4\xB8\xAD.png");
  // A field with no terminator is read to its end only.
  char full[4] = {'a', 'b', 'c', 'd'};
  EXPECT_EQ(DEZUVPathFromRecord(full), "abcd");
}

TEST(DEZUVConvert, PathWrittenOnlyWhenShorterThanTheField) {
  char field[512];
  std::memset(field, 'z', sizeof(field));
  // 511 bytes and the terminator fill the field exactly. One byte more leaves no room for the
  // terminator, and the path is then dropped, not cut.
  DEZUVPathToRecord(std::string(511, 'p'), field);
  EXPECT_EQ(std::strlen(field), 511u);
  // Refilled so that the zero checked next cannot be left over from the previous write.
  std::memset(field, 'z', sizeof(field));
  DEZUVPathToRecord(std::string(512, 'p'), field);
  EXPECT_EQ(field[0], 0);
  std::memset(field, 'z', sizeof(field));
  DEZUVPathToRecord(DEZUVText{}, field);
  EXPECT_EQ(field[0], 0);
  DEZUVPathToRecord(std::string("a\0b", 3), field);  // not a path: left empty
  EXPECT_EQ(field[0], 0);
}

TEST(DEZUVConvert, DatesAndFlags) {
  // The same zero has two readings: the plain conversion gives the date 0.0, the OrNil one gives
  // no date. Which to use depends on whether the field treats zero as unset.
  EXPECT_EQ(DEZUVDateFromRecord(0), 0.0);
  EXPECT_FALSE(DEZUVDateFromRecordOrNil(0).has_value());
  EXPECT_EQ(DEZUVDateFromRecordOrNil(1700000000), 1700000000.0);
  EXPECT_EQ(DEZUVDateToRecord32(DEZUVDate{}), 0);
  EXPECT_EQ(DEZUVDateToRecord32(1234.9), 1234);
  // Fractions are cut towards zero, so -1234.9 gives -1234; rounding down would give -1235.
  EXPECT_EQ(DEZUVDateToRecord32(-1234.9), -1234);
  EXPECT_EQ(DEZUVDateToRecord32(std::nan("")), 0);
  // Values out of range stop at the type's limit instead of wrapping. 1e12 is too large for 32
  // bits but fits in 64, as the check further down shows.
  EXPECT_EQ(DEZUVDateToRecord32(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(DEZUVDateToRecord32(-1e12), std::numeric_limits<int32_t>::min());
  EXPECT_EQ(DEZUVDateToRecord64(1e12), 1000000000000LL);
  EXPECT_EQ(DEZUVDateToRecord64(1e30), std::numeric_limits<int64_t>::max());
  EXPECT_TRUE(DEZUVFlagFromRecord(-5));
  EXPECT_FALSE(DEZUVFlagFromRecord(0));
  EXPECT_EQ(DEZUVFlagToRecord(true), 1);
  EXPECT_EQ(DEZUVFlagToRecord(false), 0);
}

struct Part {
  int value = 7;
};

TEST(DEZUVConvert, NestedObjectsAreCreatedOnceAndArraysAlwaysReplaced) {
  std::shared_ptr<Part> slot;
  // The slot is empty, so this call creates the object; the second call finds it and changes it in
  // place, which the pointer comparison below confirms.
  DEZUVNested(slot).value = 3;
  ASSERT_TRUE(slot);
  EXPECT_EQ(slot.use_count(), 1);
  Part* first = slot.get();
  DEZUVNested(slot).value = 4;
  EXPECT_EQ(slot.get(), first);
  EXPECT_EQ(first->value, 4);

  for (int64_t n : {0, -3}) {
    // The fill function fails the test if it is called at all, so a count of 0 or -3 must neither
    // run it nor be turned into a huge unsigned size.
    auto empty = DEZUVArrayFromRecords<Part>(n, [](size_t, Part&) { FAIL(); });
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
  }
  // The function gets each element's index along with the new object, so the values become 0, 10
  // and 20.
  auto three = DEZUVArrayFromRecords<Part>(3, [](size_t i, Part& p) { p.value = static_cast<int>(i) * 10; });
  ASSERT_EQ(three->size(), 3u);
  EXPECT_EQ((*three)[2]->value, 20);
  // The array holds the only reference, so its elements go away with it unless someone else takes
  // a share.
  EXPECT_EQ((*three)[0].use_count(), 1);
}

}  // namespace
