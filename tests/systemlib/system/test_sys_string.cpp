#include <gtest/gtest.h>

#include <cstring>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "systemlib/system/systemapi.h"

namespace {

TEST(SysStr, CopyIfFits) {
  struct Case {
    const char* src;
    int32_t size;
    const char* expect;
  } cases[] = {
      {"abcd", 4, "old"},  // exactly as long as the size: unchanged
      {"abc", 4, "abc"},   // one shorter: copied
      {"", 4, ""},
      {nullptr, 4, "old"},
  };
  for (const Case& c : cases) {
    char buf[8] = "old";
    EXPECT_EQ(SysStrCpy(buf, c.size, c.src), buf);
    EXPECT_STREQ(buf, c.expect) << (c.src ? c.src : "(null)");
  }
}

TEST(SysStr, CatIfFits) {
  char six[6] = "ab";
  SysStrCat(six, 6, "cde");
  EXPECT_STREQ(six, "abcde");
  char five[5] = "ab";
  SysStrCat(five, 5, "cde");
  EXPECT_STREQ(five, "ab");
  SysStrCat(five, 5, nullptr);
  EXPECT_STREQ(five, "ab");
}

TEST(SysStr, NCopyPadsAndRefusesOversizedCount) {
  char buf[8];
  memset(buf, 'x', sizeof(buf));
  SysStrNCpy(buf, 8, "ab", 5);
  EXPECT_EQ(std::string(buf, 6), std::string("ab\0\0\0x", 6));
  memset(buf, 'x', sizeof(buf));
  SysStrNCpy(buf, 8, "abcdefgh", 3);  // no terminator after a longer source
  EXPECT_EQ(std::string(buf, 4), "abcx");
  memset(buf, 'x', sizeof(buf));
  SysStrNCpy(buf, 8, "ab", 8);  // count not below the size: nothing
  EXPECT_EQ(buf[0], 'x');
}

TEST(SysStr, SearchAndLength) {
  EXPECT_EQ(SysStrLen(nullptr), 0);
  EXPECT_EQ(SysStrLen("abc"), 3);
  const char* t = "hello world";
  EXPECT_EQ(SysStrStr(t, "wor"), t + 6);
  EXPECT_EQ(SysStrStr(nullptr, "a"), nullptr);
  EXPECT_EQ(SysStrChr(t, 'o'), t + 4);
  EXPECT_EQ(SysStrChr(t, 'z'), nullptr);
  EXPECT_LT(SysStrCmp("a", "b"), 0);
  EXPECT_EQ(SysStrCmp("a", "a"), 0);
}

TEST(SysWcs, CopyCutsAndTerminates) {
  char16_t dst[8];
  SysWcsCpy(dst, 4, u"abcdefghij");
  EXPECT_EQ(std::u16string(dst), u"abc");
  SysWcsCpy(dst, 8, nullptr);
  EXPECT_EQ(dst[0], 0);
  SysWcsCpy(dst, 8, u"xy");
  EXPECT_EQ(std::u16string(dst), u"xy");
}

TEST(SysWcs, NCopyAndCat) {
  char16_t dst[8];
  for (auto& c : dst) c = u'x';
  SysWcsNCpy(dst, 8, u"ab", 4);
  EXPECT_EQ(std::u16string(dst, 5), std::u16string(u"ab\0\0x", 5));
  for (auto& c : dst) c = u'x';
  SysWcsNCpy(dst, 8, u"ab", 0);  // count 0: nothing
  EXPECT_EQ(dst[0], u'x');
  SysWcsNCpy(dst, 4, u"ab", 4);  // count not below size: nothing
  EXPECT_EQ(dst[0], u'x');

  char16_t cat[6] = u"ab";
  SysWcsCat(cat, 5, u"cde");  // 5 units would need room 6
  EXPECT_EQ(std::u16string(cat), u"ab");
  SysWcsCat(cat, 6, u"cde");
  EXPECT_EQ(std::u16string(cat), u"abcde");
}

TEST(SysWcs, CompareIsUnsignedAndExact) {
  const char16_t e[] = {0x00E9, 0};
  const char16_t a[] = {0x0041, 0};
  const char16_t hi[] = {0xFFFF, 0};
  EXPECT_EQ(SysWcsCmp(e, a), 1);
  EXPECT_EQ(SysWcsCmp(a, e), -1);
  EXPECT_EQ(SysWcsCmp(a, a), 0);
  EXPECT_EQ(SysWcsCmp(hi, a), 1);  // 0xFFFF is not negative
  EXPECT_EQ(SysWcsCmp(u"ab", u"abc"), -1);
}

TEST(SysWcs, SearchAndLength) {
  const char16_t* t = u"a/b/c";
  EXPECT_EQ(SysWcsLen(nullptr), 0);
  EXPECT_EQ(SysWcsLen(t), 5);
  EXPECT_EQ(SysWcsRChr(t, u'/'), t + 3);
  EXPECT_EQ(SysWcsRChr(u"", u'/'), nullptr);
  EXPECT_EQ(SysWcsRChr(nullptr, u'/'), nullptr);
  EXPECT_EQ(SysWcsStr(t, u"b/"), t + 2);
  EXPECT_EQ(SysWcsStr(t, u""), t);
  EXPECT_EQ(SysWcsStr(u"", u"a"), nullptr);
  EXPECT_EQ(SysWcsStr(t, u"x"), nullptr);
}

TEST(SysNumber, Atoi) {
  struct Case {
    const char* s;
    int64_t v;
  } cases[] = {{"  -42x", -42}, {"+7", 7}, {"x1", 0}, {"", 0}, {"\t\n12", 12},
               {"9000000000", 9000000000LL}, {"- 5", 0}, {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(SysAtoi(c.s), c.v) << (c.s ? c.s : "(null)");
}

TEST(SysNumber, Atof) {
  struct Case {
    const char* s;
    float v;
  } cases[] = {{"3.25", 3.25f}, {"-0.5", -0.5f}, {".5", 0.5f}, {"1.2.3", 1.23f},
               {" 1", 0.0f},    {"12.5V", 12.5f}, {"", 0.0f},  {"7.", 7.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(SysAtof(c.s), c.v) << c.s;
}

TEST(SysNumber, IntToText) {
  char buf[16];
  EXPECT_STREQ(SysIntToStr(-2147483647 - 1, buf), "-2147483648");
  EXPECT_EQ(SysIntToStr(1, nullptr), nullptr);
  char16_t wbuf[16];
  EXPECT_EQ(std::u16string(SysIntToWStr(1234, wbuf)), u"1234");
}

// GBK: 中 = D6 D0 (U+4E2D), 文 = CE C4 (U+6587).
const char kGbkZhongWen[] = "\xD6\xD0\xCE\xC4";

TEST(SysCodePage, GbkToUtf16) {
  char16_t w[16];
  ASSERT_EQ(SysMbToWc(w, "A\xD6\xD0z\xCE\xC4", 16), 0);
  EXPECT_EQ(std::u16string(w), u"A\u4E2Dz\u6587");
}

TEST(SysCodePage, Utf16ToGbk) {
  char m[16];
  ASSERT_EQ(SysWcToMb(m, u"A\u4E2D\u6587", 16), 0);
  EXPECT_STREQ(m, "A\xD6\xD0\xCE\xC4");
}

TEST(SysCodePage, ArgumentChecks) {
  char16_t w[4];
  char m[4];
  EXPECT_EQ(SysMbToWc(nullptr, "a", 4), -3);
  EXPECT_EQ(SysMbToWc(w, nullptr, 4), -3);
  EXPECT_EQ(SysMbToWc(w, "a", 0), -4);
  EXPECT_EQ(SysWcToMb(nullptr, u"a", 4), -3);
  EXPECT_EQ(SysWcToMb(m, nullptr, 4), -3);
  EXPECT_EQ(SysWcToMb(m, u"a", -1), -4);
}

TEST(SysCodePage, CutsToSize) {
  char16_t w[16];
  for (auto& c : w) c = u'#';
  SysMbToWc(w, "0123456789", 5);
  EXPECT_EQ(std::u16string(w), u"0123");
  EXPECT_EQ(w[5], u'#');  // nothing written past the size

  // Two Chinese characters into 4 bytes: the second would leave no room for
  // the terminator, so only the first is written.
  char m[8];
  memset(m, '#', sizeof(m));
  SysWcToMb(m, u"\u4E2D\u6587", 4);
  EXPECT_STREQ(m, "\xD6\xD0");
  EXPECT_EQ(m[4], '#');
  // Never half a character: 3 bytes hold only the terminator after "A"+half.
  SysWcToMb(m, u"A\u4E2D", 3);
  EXPECT_STREQ(m, "A");
}

TEST(SysCodePage, InvalidAndUnmappable) {
  char16_t w[8];
  // A lead byte with an invalid trail, and a lead byte cut by the terminator.
  SysMbToWc(w, "\x81\x20" "a\xD6", 8);
  EXPECT_EQ(w[0], 0xFFFD);
  EXPECT_EQ(w[1], u' ');
  EXPECT_EQ(w[2], u'a');
  EXPECT_EQ(w[3], 0xFFFD);
  EXPECT_EQ(w[4], 0);
  // A character outside the BMP (surrogate pair) has no GBK form: dropped.
  char m[8];
  SysWcToMb(m, u"a\U0001F600b", 8);
  EXPECT_STREQ(m, "ab");
}

// The exact form refuses every text that the plain conversion would change:
// a unit without a GBK form, a cut, or a form that reads back differently.
TEST(SysCodePage, ExactConversionLosesNothing) {
  struct Case {
    const char16_t* text;
    int32_t size;
    int32_t result;
    const char* bytes;
  } cases[] = {
      {u"alice", 64, 0, "alice"},
      {u"A\u4E2D\u6587", 6, 0, "A\xD6\xD0\xCE\xC4"},
      {u"\u4E57x", 64, 0, "\x81\x5Cx"},   // kept: the byte check is the caller's
      {u"alice\U0001F600", 64, -1, ""},    // no GBK form
      {u"b\u00F6b", 64, -1, ""},            // o-umlaut: none either
      {u"A\u4E2D\u6587", 5, -1, ""},       // would be cut
      {u"", 1, 0, ""},
  };
  for (const Case& c : cases) {
    char m[64];
    memset(m, '#', sizeof(m));
    EXPECT_EQ(SysWcToMbExact(m, c.text, c.size), c.result);
    EXPECT_STREQ(m, c.bytes);
  }
  char m[4];
  EXPECT_EQ(SysWcToMbExact(nullptr, u"a", 4), -3);
  EXPECT_EQ(SysWcToMbExact(m, nullptr, 4), -3);
  EXPECT_EQ(SysWcToMbExact(m, u"a", 0), -4);
}

TEST(SysCodePage, RoundTripOfEveryMappedCharacter) {
  // Every GBK two-byte character must come back as itself.
  int checked = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      char in[3] = {static_cast<char>(lead), static_cast<char>(trail), 0};
      char16_t w[4];
      SysMbToWc(w, in, 4);
      if (w[0] == 0xFFFD) continue;
      char back[4];
      SysWcToMb(back, w, 4);
      ASSERT_STREQ(back, in) << std::hex << lead << " " << trail;
      ++checked;
    }
  }
  EXPECT_GT(checked, 20000);
}

TEST(SysTempWStr, PerThreadBuffer) {
  char16_t* a = SysTempWStr("abc");
  EXPECT_EQ(std::u16string(a), u"abc");
  char16_t* b = SysTempWStr(kGbkZhongWen);
  EXPECT_EQ(a, b);  // same thread, same buffer, overwritten
  EXPECT_EQ(std::u16string(b), u"\u4E2D\u6587");
  EXPECT_EQ(SysTempWStr(nullptr)[0], 0);

  char16_t* other = nullptr;
  std::thread t([&] { other = SysTempWStr("x"); });
  t.join();
  EXPECT_NE(other, a);
}

TEST(SysTempWStr, ManyThreadsNeverShareABuffer) {
  // More threads than the 32 slots, alive at the same time.
  constexpr int kThreads = 40;
  std::vector<char16_t*> bufs(kThreads);
  std::vector<int> ok(kThreads, 0);
  std::latch allHaveBuffers(kThreads);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&, i] {
      std::string text = "t" + std::to_string(i);
      bufs[i] = SysTempWStr(text.c_str());
      allHaveBuffers.arrive_and_wait();  // all threads alive at once
      std::u16string expect(text.begin(), text.end());
      ok[i] = std::u16string(bufs[i]) == expect;
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < kThreads; ++i) EXPECT_TRUE(ok[i]) << i;
  // Buffers of threads alive at the same time are distinct.
  std::set<char16_t*> distinct(bufs.begin(), bufs.end());
  EXPECT_EQ(static_cast<int>(distinct.size()), kThreads);
}

}  // namespace
