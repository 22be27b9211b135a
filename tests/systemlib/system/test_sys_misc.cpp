/*
 * Covers the small services: zeroed memory, maths, UUID text and paths, the log, and the map shift
 * from WGS-84 to GCJ-02. Most tests compare single calls with fixed answers or with the standard
 * library. The log is different, as its hook and base path outlive a call; SysLogTest therefore
 * collects lines through a global pointer and resets everything after each test. The two map calls
 * use different units: SysGpsTransform takes 1e-5 degree, SysWgsToGcj takes 3,686,400 units per
 * degree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "SysTestDir.h"
#include "systemlib/system/systemapi.h"

namespace {

TEST(SysMalloc, ZeroFilled) {
  unsigned char* p = static_cast<unsigned char*>(SysMalloc(16));
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0);
  SysFree(p);
  SysFree(nullptr);
}

TEST(SysMath, Wrappers) {
  EXPECT_EQ(SysFAbs(-2.5f), 2.5f);
  EXPECT_EQ(SysAbs(-7), 7);
  EXPECT_EQ(SysAbs(INT64_MIN), INT64_MIN);  // no trap on the one value without a positive twin
  EXPECT_DOUBLE_EQ(SysSqrt(9.0), 3.0);
  EXPECT_NEAR(SysSin(1.0f), std::sin(1.0f), 1e-6);
  EXPECT_NEAR(SysCos(1.0f), std::cos(1.0f), 1e-6);
  EXPECT_NEAR(SysASin(0.5f), std::asin(0.5f), 1e-6);
}

TEST(SysUuid, TextForms) {
  _taguuid_t zero{};
  // 32 hex digits and the terminator.
  char text[33];
  EXPECT_STREQ(SysUuidToStr(&zero, text), "00000000000000000000000000000000");
  _taguuid_t back;
  // Filled with a non-zero pattern so that the zeros compared below can only come from the parse.
  memset(&back, 0xAA, sizeof(back));
  SysStrToUuid(text, &back);
  EXPECT_EQ(0, memcmp(&back, &zero, 16));

  _taguuid_t u = {0x0A1B2C3D, 0x4E5F, 0x6071, {0x82, 0x93, 0xA4, 0xB5, 0xC6, 0xD7, 0xE8, 0xF9}};
  EXPECT_EQ(SysUuidToStr(&u, text), text);
  EXPECT_STREQ(text, "0A1B2C3D4E5F607182" "93A4B5C6D7E8F9");
  _taguuid_t lower{};
  SysStrToUuid("0a1b2c3d4e5f607182" "93a4b5c6d7e8f9", &lower);
  EXPECT_EQ(0, memcmp(&lower, &u, 16));
  _taguuid_t part{};
  SysStrToUuid("0A1B2C3D4E5F", &part);  // missing groups stay 0
  EXPECT_EQ(part.Data1, 0x0A1B2C3Du);
  EXPECT_EQ(part.Data2, 0x4E5F);
  EXPECT_EQ(part.Data3, 0);
  EXPECT_EQ(SysStrToUuid(nullptr, &part), -4);
}

TEST(SysUuid, IsUuidStr) {
  std::string hex32(32, 'a');
  struct Case {
    std::string s;
    int expect;
  } cases[] = {{std::string(31, 'F'), 0}, {hex32, 1}, {hex32 + "zz", 1},
               {std::string(10, '0') + "G" + std::string(21, '0'), 0}, {"", 0}};
  // Only the first 32 characters decide: a trailing "zz" is accepted, 31 digits are too few, and a
  // "G" among the 32 is refused.
  for (const Case& c : cases) EXPECT_EQ(SysIsUuidStr(c.s.c_str()), c.expect) << c.s;
  EXPECT_EQ(SysIsUuidStr(nullptr), 0);
}

TEST(SysUuid, GenerateGivesDistinctNonZero) {
  _taguuid_t a, b, zero{};
  SysUuidGenerate(&a);
  SysUuidGenerate(&b);
  EXPECT_NE(0, memcmp(&a, &b, 16));
  EXPECT_NE(0, memcmp(&a, &zero, 16));
}

TEST(SysUuid, FormatsAndPaths) {
  _taguuid_t a = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
  _taguuid_t b{};
  char name[256];
  // The digits run field by field, high digit first: 00000001, 0002, 0003, then the eight bytes 04
  // to 0B.
  EXPECT_STREQ(SysFormatUuid("vehicle_%s/", &a, name), "vehicle_00000001000200030405060708090A0B/");
  EXPECT_STREQ(SysFormatUuid2("%s/%s.db", &a, &b, name),
               "00000001000200030405060708090A0B/00000000000000000000000000000000.db");
  char path[512];
  // The base is put in front as it is, so it has to bring its own slash.
  EXPECT_STREQ(SysMakeUuidPath("/w/", "%s.db", &a, path), "/w/00000001000200030405060708090A0B.db");
  EXPECT_STREQ(SysMakeUuidPath2("/w/", "%s_%s", &a, &b, path),
               "/w/00000001000200030405060708090A0B_00000000000000000000000000000000");
  // A result that does not fit stays empty.
  std::string longFmt(240, 'x');
  longFmt += "%s";
  // 240 characters plus 32 digits make 272, too many for the 256-byte name.
  EXPECT_STREQ(SysFormatUuid(longFmt.c_str(), &a, name), "");
  std::string longBase(500, 'b');
  // 500 + 32 = 532 characters exceed the 512-byte path.
  EXPECT_STREQ(SysMakeUuidPath(longBase.c_str(), "%s", &a, path), "");
}

// The hook receives only the text, so the running test's list is reached through this pointer. It
// must be set before a line is logged with CaptureHook in place.
std::vector<std::string>* g_logged = nullptr;
int32_t CaptureHook(const char* text) {
  g_logged->emplace_back(text);
  // An arbitrary value, checked below to show that SysLog passes the hook's result on.
  return 7;
}

class SysLogTest : public testing::Test {
 protected:
  void SetUp() override { g_logged = &logged_; }
  void TearDown() override {
    // The hook goes first: with g_logged already null, a line logged through it would crash.
    SysSetLogHook(nullptr);
    SysSetLogBasePath(nullptr);
    g_logged = nullptr;
  }
  std::vector<std::string> logged_;
};

TEST_F(SysLogTest, HookGetsTheTextAndNoFileIsWritten) {
  SysTestDir dir;
  SysSetLogBasePath(dir("app").c_str());
  SysSetLogHook(CaptureHook);
  EXPECT_EQ(SysLog("v=%d %s\n", 5, "x"), 7);
  ASSERT_EQ(logged_.size(), 1u);
  EXPECT_EQ(logged_[0], "v=5 x\n");
  // The base path ends in "app", so its log folder is dir itself; a fallback file would appear
  // there.
  EXPECT_FALSE(SysTestDir::Exists(dir("log.txt")));
}

TEST_F(SysLogTest, FormatLengthLimitAndCut) {
  SysSetLogHook(CaptureHook);
  std::string f511(511, 'a');
  std::string f512(512, 'a');
  SysLog("%s", f511.c_str());  // the format is short; the text is cut below
  SysLog(f511.c_str());
  SysLog(f512.c_str());
  SysLog(nullptr);
  // Of the four calls only two arrive: a format of 511 characters passes, while one of 512 and a
  // null one are dropped.
  ASSERT_EQ(logged_.size(), 2u);
  EXPECT_EQ(logged_[1].size(), 511u);
  std::string huge(5000, 'h');
  SysLog("%s", huge.c_str());
  ASSERT_EQ(logged_.size(), 3u);
  // The finished text has its own limit, separate from that of the format: 5000 characters are cut
  // to 1387.
  EXPECT_EQ(logged_[2].size(), 1387u);
}

TEST_F(SysLogTest, FallbackFileInTheLogFolder) {
  SysTestDir dir;
  char logDir[512];
  EXPECT_STREQ(SysGetLogDir(logDir, sizeof(logDir)), "");
  SysLog("not written anywhere\n");  // no base path: no log folder, no file
  SysSetLogBasePath(dir("Kestrovane").c_str());
  // The log folder is the base path without its last part and without a closing slash, which is
  // added here for the comparison.
  EXPECT_EQ(std::string(SysGetLogDir(logDir, sizeof(logDir))) + "/", dir.path());
  SysLog("one ");
  SysLog("two");
  // The second line is appended to the first, and no line break is added.
  EXPECT_EQ(SysTestDir::ReadFile(dir("log.txt")), "one two");
}

TEST(SysGps, OutsideChinaIsLeftAlone) {
  int32_t lon = 2 * 100000;  // Europe
  int32_t lat = 48 * 100000;
  EXPECT_EQ(SysGpsTransform(&lon, &lat), 0);
  EXPECT_EQ(lon, 200000);
  EXPECT_EQ(lat, 4800000);
  // A negative longitude is refused as well and left unchanged.
  int32_t neg = -100;
  EXPECT_EQ(SysGpsTransform(&neg, &lat), 0);
  EXPECT_EQ(neg, -100);
}

TEST(SysGps, BeijingMovesByAFewHundredMetres) {
  const int32_t lon0 = 11639750;  // 116.3975 E
  const int32_t lat0 = 3990870;   // 39.9087 N
  int32_t lon = lon0, lat = lat0;
  EXPECT_EQ(SysGpsTransform(&lon, &lat), 1);
  // About 100 m per 1e-3 degree here; the known offset is some 600 m.
  double dx = (lon - lon0) * 1e-5 * 85000.0;
  // A degree of latitude is about 111 km; a degree of longitude shrinks to about 85 km at 40
  // degrees north, hence the smaller factor for dx.
  double dy = (lat - lat0) * 1e-5 * 111000.0;
  double d = std::sqrt(dx * dx + dy * dy);
  EXPECT_GT(d, 200.0);
  EXPECT_LT(d, 1000.0);
  EXPECT_GT(lon, lon0);  // GCJ-02 lies east and north of WGS-84 in Beijing
  EXPECT_GT(lat, lat0);
  // Two calls differ only by the pseudo-random term: about a metre at most.
  int32_t lon2 = lon0, lat2 = lat0;
  SysGpsTransform(&lon2, &lat2);
  EXPECT_LE(std::abs(lon2 - lon), 3);
  EXPECT_LE(std::abs(lat2 - lat), 3);
}

TEST(SysGps, RefusalsOfTheTransformProper) {
  // Started at 1 so that the zeros written by a refusal can be seen.
  uint32_t ol = 1, op = 1;
  uint32_t lon = static_cast<uint32_t>(116.4 * 3686400);
  uint32_t lat = static_cast<uint32_t>(39.9 * 3686400);
  EXPECT_EQ(SysWgsToGcj(lon, lat, 5001, &ol, &op), -27137);
  EXPECT_EQ(ol, 0u);
  EXPECT_EQ(op, 0u);
  // The same result read as unsigned: 2^32 - 27137 is 0xFFFF95FF.
  EXPECT_EQ(static_cast<uint32_t>(SysWgsToGcj(lon, lat, 5001, &ol, &op)), 0xFFFF95FFu);
  // 5000 is the last accepted value of the third argument; 5001 was refused above.
  EXPECT_EQ(SysWgsToGcj(lon, lat, 5000, &ol, &op), 0);
  // Longitude 72 and, on the next check, latitude 56 lie outside the accepted area.
  EXPECT_EQ(SysWgsToGcj(static_cast<uint32_t>(72.0 * 3686400), lat, 0, &ol, &op), -27137);
  EXPECT_EQ(SysWgsToGcj(lon, static_cast<uint32_t>(56.0 * 3686400), 0, &ol, &op), -27137);
}

TEST(SysGps, OwnSineFollowsTheSeries) {
  // Negative angles and several full turns are included, since a short series is accurate only
  // near zero and needs the angle reduced first.
  for (double x : {0.0, 0.5, 1.5, 3.0, -1.0, -4.0, 7.0, 20.0, -100.0}) {
    EXPECT_NEAR(SysGpsSin(x), std::sin(x), 5e-4) << x;
  }
}

}  // namespace
