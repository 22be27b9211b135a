/*
 * Checks how INI bytes become entries and how these are looked up by section and key. The fixture
 * gives each test a fresh reader; Load writes the bytes to a file and loads it, and Value queries
 * the result. Loading replaces what the reader held, so one test may load several times. A result
 * of 1 means the file was read, not that it held an entry. One test at the end drives the entry
 * list directly, without a file.
 */
#include <gtest/gtest.h>

#include <string>

#include "SysCmpFileMaker.h"
#include "SysTestDir.h"
#include "systemlib/system/CSysIniReader.h"
#include "systemlib/system/systemapi.h"

namespace {

std::string Utf16Le(const std::u16string& s) {
  // FF FE is the byte-order mark of little-endian UTF-16, so each unit follows low byte first:
  // 0x4E2D becomes 2D 4E.
  std::string out = "\xFF\xFE";
  for (char16_t c : s) {
    out += static_cast<char>(c & 0xFF);
    out += static_cast<char>(c >> 8);
  }
  return out;
}

class SysIniTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SysIniCreate(&ini_), 0); }
  void TearDown() override { SysIniRelease(ini_); }
  int Load(const std::string& bytes) {
    SysTestDir::WriteFile(dir("t.ini"), bytes);
    return SysIniLoad(ini_, dir("t.ini").c_str());
  }
  std::u16string Value(const char* sec, const char* key) {
    char16_t buf[128] = {};
    // The marker text keeps a missing entry apart from one whose value is empty.
    if (SysIniGetValue(ini_, sec, key, buf, 128) == 0) return u"<none>";
    return buf;
  }
  SysTestDir dir;
  CSysIniReader* ini_ = nullptr;
};

TEST_F(SysIniTest, Utf16AndGbkFilesGiveTheSameEntry) {
  ASSERT_EQ(Load(Utf16Le(u"[Sec]\r\nkey=\u4E2D\u6587")), 1);
  EXPECT_EQ(ini_->GetCount(), 1);
  EXPECT_EQ(Value("Sec", "key"), u"\u4E2D\u6587");
  // The same two characters in GBK, without a mark. The count of 1 also shows that the second load
  // replaced the first entry instead of adding to it.
  ASSERT_EQ(Load("[Sec]\r\nkey=\xD6\xD0\xCE\xC4"), 1);
  EXPECT_EQ(ini_->GetCount(), 1);
  EXPECT_EQ(Value("Sec", "key"), u"\u4E2D\u6587");
}

TEST_F(SysIniTest, LineRules) {
  // Spaces around keys and values are trimmed, but those inside the brackets belong to the section
  // name. The unclosed "[broken" does not end section S: the entries after it are still found
  // there.
  ASSERT_EQ(Load("early=ignored\r\n"
                 "[ Spaced ]\r\n"
                 "in=spaced\r\n"
                 "[S]\r\n"
                 "  k =  v  \r\n"
                 "a=b=c\r\n"
                 ";comment=kept\r\n"
                 "no equals here\r\n"
                 "[broken\r\n"
                 "dup=first\r\n"
                 "dup=second\r\n"
                 "cr=x\ry\r\n"
                 "last=tail"),
            1);
  EXPECT_EQ(Value("S", "early"), u"<none>");
  EXPECT_EQ(Value(" Spaced ", "in"), u"spaced");
  EXPECT_EQ(Value("Spaced", "in"), u"<none>");
  EXPECT_EQ(Value("S", "k"), u"v");
  EXPECT_EQ(Value("S", "a=b"), u"c");  // split at the LAST '='
  EXPECT_EQ(Value("S", ";comment"), u"kept");
  // Both lines share one key, and the lookup answers with the earlier.
  EXPECT_EQ(Value("S", "dup"), u"first");
  EXPECT_EQ(Value("S", "cr=x\ry"), u"<none>");  // a lone CR stays in the line
  EXPECT_EQ(Value("S", "cr"), u"x\ry");
  EXPECT_EQ(Value("S", "last"), u"tail");
  EXPECT_EQ(Value("s", "k"), u"<none>");  // case-sensitive
}

TEST_F(SysIniTest, LfOnlyFileIsOneLine) {
  ASSERT_EQ(Load("[S]\nk=v\n"), 1);
  EXPECT_EQ(ini_->GetCount(), 0);  // "[S]\nk=v" is not a section header
}

TEST_F(SysIniTest, TrailingCrAndLongLines) {
  std::string longValue(3000, 'x');
  // A single CR at the very end of the file is dropped from the value, unlike one in the middle of
  // a line.
  ASSERT_EQ(Load("[S]\r\nlong=" + longValue + "\r\nk=v\r"), 1);
  std::u16string v = Value("S", "long");
  // Value passes room for 128 units, one of them for the terminator.
  EXPECT_EQ(v.size(), 127u);  // cut, nothing written past the line or entry
  EXPECT_EQ(Value("S", "k"), u"v");
}

TEST_F(SysIniTest, IntAndStringLookups) {
  ASSERT_EQ(Load("[N]\r\nnum=12abc\r\nbad=abc\r\nneg=-5\r\nlong=123456789012345\r\ntext=\xD6\xD0x\r\n"), 1);
  // 99 is a marker: it shows whether a lookup wrote to v at all.
  long v = 99;
  EXPECT_EQ(SysIniGetInt(ini_, "N", "num", &v), 1);
  // Parsing stops at the first character that is not a digit.
  EXPECT_EQ(v, 12);
  v = 99;
  EXPECT_EQ(SysIniGetInt(ini_, "N", "bad", &v), 1);  // found, unparsable: unchanged
  EXPECT_EQ(v, 99);
  EXPECT_EQ(SysIniGetInt(ini_, "N", "neg", &v), 1);
  EXPECT_EQ(v, -5);
  EXPECT_EQ(SysIniGetInt(ini_, "N", "long", &v), 1);  // only 11 characters looked at
  // The result needs more than 32 bits, so this check relies on a 64-bit long.
  EXPECT_EQ(v, 12345678901L);
  EXPECT_EQ(SysIniGetInt(ini_, "N", "missing", &v), 0);
  char s[16];
  EXPECT_EQ(SysIniGetString(ini_, "N", "text", s, sizeof(s)), 1);
  // The text comes back in the GBK bytes of the file.
  EXPECT_STREQ(s, "\xD6\xD0x");
  EXPECT_EQ(SysIniGetString(ini_, "X", "text", s, sizeof(s)), 0);
  char16_t small[3];
  // Room for two units is one character plus the terminator, so "-5" is cut to "-" and the lookup
  // still reports success.
  EXPECT_EQ(SysIniGetValue(ini_, "N", "neg", small, 2), 1);
  EXPECT_EQ(std::u16string(small), u"-");
}

TEST_F(SysIniTest, MissingFileLeavesTheReaderEmpty) {
  ASSERT_EQ(Load("[S]\r\nk=v\r\n"), 1);
  EXPECT_EQ(SysIniLoad(ini_, dir("missing.ini").c_str()), 0);
  // A failed load also clears the entries of the earlier one, so stale values cannot be read.
  EXPECT_EQ(ini_->GetCount(), 0);
  EXPECT_EQ(Value("S", "k"), u"<none>");
  EXPECT_EQ(SysIniLoad(nullptr, "x"), 0);
  EXPECT_EQ(SysIniGetValue(nullptr, "S", "k", nullptr, 0), 0);
}

TEST_F(SysIniTest, BlockCompressedIniReadsLikeAPlainOne) {
  SysTestDir::WriteFile(dir("c.ini"), MakeCmpFileBytes("[Lang]\r\nname=value\r\n"));
  // The same load call is used as for plain text; the caller does not announce the compressed
  // form.
  ASSERT_EQ(SysIniLoad(ini_, dir("c.ini").c_str()), 1);
  EXPECT_EQ(Value("Lang", "name"), u"value");
}

TEST(SysIniItemList, InsertPositions) {
  CSysIniItemList list;
  _tagSysIniItem_t item{};
  SysWcsCpy(item.section, 32, u"s");
  SysWcsCpy(item.key, 64, u"k");
  SysWcsCpy(item.value, 128, u"second");
  EXPECT_EQ(list.Insert(0, &item), 0);
  // Positions count from 1, so 0 is refused, and so is 2 while the list is empty.
  EXPECT_EQ(list.Insert(2, &item), 0);
  EXPECT_EQ(list.Insert(1, &item), 1);
  SysWcsCpy(item.value, 128, u"first");
  // Goes in front of "second", and Find returns the first match. The item is reused with new text
  // afterwards, so the list must hold a copy: a kept pointer would make Find return "third".
  EXPECT_EQ(list.Insert(1, &item), 1);
  SysWcsCpy(item.value, 128, u"third");
  EXPECT_EQ(list.Append(&item), 1);
  EXPECT_EQ(list.GetCount(), 3);
  char16_t v[16];
  EXPECT_EQ(list.Find(u"s", u"k", v, 16), 1);
  EXPECT_EQ(std::u16string(v), u"first");
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_EQ(list.Append(&item), 1);  // the tail is reset by Clear
  EXPECT_EQ(list.Find(u"s", u"k", v, 16), 1);
  EXPECT_EQ(std::u16string(v), u"third");
}

}  // namespace
