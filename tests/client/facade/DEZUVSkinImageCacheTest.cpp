// The skin image cache: loaded and scaled images, the rounding of sizes, the
// idle rule on the manual clock, keys by full path, bounded decoding.
#include "client/facade/DEZUVSkinImageCache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/image/CImageCodec.h"
#include "platform/mainloop/ManualClock.h"
#include "tests/platform/image/ImageTestKit.h"

namespace {

namespace fs = std::filesystem;

// A picture of one colour per half: top and bottom.
CImage TwoColours(uint32_t w, uint32_t h, uint32_t top, uint32_t bottom) {
  CImage image(w, h);
  for (uint32_t y = 0; y < h; ++y) {
    // With an odd height the integer division gives the extra row to the bottom half.
    const uint32_t c = y < h / 2 ? top : bottom;
    for (uint32_t x = 0; x < w; ++x) {
      uint8_t* p = image.MutableRow(y) + x * 4;
      // The colour is packed with red in the highest byte and alpha in the lowest, so 0xFF0000FF
      // is opaque red.
      p[0] = static_cast<uint8_t>(c >> 24);
      p[1] = static_cast<uint8_t>(c >> 16);
      p[2] = static_cast<uint8_t>(c >> 8);
      p[3] = static_cast<uint8_t>(c);
    }
  }
  return image;
}

// Channels run from 0 to 1. The tolerance of 0.02 is about 5 steps of 255, enough for small
// scaling differences, and the pixel must also be nearly opaque.
bool IsColour(const ui::Color& c, double r, double g, double b) {
  return std::abs(c.r - r) < 0.02 && std::abs(c.g - g) < 0.02 && std::abs(c.b - b) < 0.02 && c.a > 0.98;
}

// Each test gets a fresh cache and folder. Both pictures are named needle.png but lie in different
// folders: A is red over blue, B is green throughout, so a mix-up of the two shows in the pixels.
class SkinImageCache : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("kv_skin_cache_" + std::to_string(getpid()));
    // Ids are reused, so a folder left by an interrupted run is removed before it can mix with
    // this one.
    fs::remove_all(dir);
    fs::create_directories(dir / "skinA");
    fs::create_directories(dir / "skinB");
    needleA = Write("skinA/needle.png", TwoColours(8, 8, 0xFF0000FF, 0x0000FFFF));
    needleB = Write("skinB/needle.png", TwoColours(8, 8, 0x00FF00FF, 0x00FF00FF));
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const CImage& image) {
    std::vector<uint8_t> png;
    // An expectation, since the fatal assertions of GoogleTest cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(CImageCodec::EncodePNG(image, &png));
    return WriteBytes(name, png);
  }
  std::string WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
    const fs::path p = dir / name;
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // its path is returned.
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return p.string();
  }

  // Declared before the cache, which takes its address: members are built in this order and
  // destroyed in reverse, so the clock outlives the cache.
  ui::ManualClock clock{1700000000.0};
  DEZUVSkinImageCache cache{&clock};
  fs::path dir;
  std::string needleA, needleB;
};

TEST_F(SkinImageCache, SizesThatRoundAlikeShareOneEntry) {
  // 100.4 and 99.5 both round to 100, 50.6 and 51.0 both to 51, so the second call must find the
  // first one's entry.
  ui::Image a = cache.getImage(needleA, 100.4, 50.6);
  ui::Image b = cache.getImage(needleA, 99.5, 51.0);
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a.surface(), b.surface());
  EXPECT_EQ(a.pixelWidth(), 100);
  EXPECT_EQ(a.pixelHeight(), 51);
  ASSERT_EQ(cache.skinImageCache().size(), 1u);
  // The key is built from the rounded size and the full path, not from the size asked for.
  EXPECT_EQ(cache.skinImageCache().begin()->first, "100_51_" + needleA);
  // Scaled images are not kept among the loaded ones.
  EXPECT_TRUE(cache.skinRawImageCache().empty());
}

// The whole picture is stretched into the size, upright.
TEST_F(SkinImageCache, ScalingStretchesTheWholePictureUpright) {
  ui::Image scaled = cache.getImage(needleA, 4, 20);
  ASSERT_EQ(scaled.pixelWidth(), 4);
  ASSERT_EQ(scaled.pixelHeight(), 20);
  // Each source row covers 2.5 rows here, so rows 1 and 18 lie well away from the colour change at
  // row 10. Columns 0 and 3 are the edges, where a picture fitted with margins would show them.
  EXPECT_TRUE(IsColour(scaled.pixel(0, 1), 1, 0, 0));
  EXPECT_TRUE(IsColour(scaled.pixel(3, 18), 0, 0, 1));
}

TEST_F(SkinImageCache, OneNameInTwoFoldersGivesTwoEntries) {
  ui::Image a = cache.getImage(needleA, 16, 16);
  ui::Image b = cache.getImage(needleB, 16, 16);
  EXPECT_EQ(cache.skinImageCache().size(), 2u);
  EXPECT_NE(a.surface(), b.surface());
  EXPECT_TRUE(IsColour(b.pixel(8, 2), 0, 1, 0));
  // Asked again after B was stored, A must still be red: neither entry has replaced the other.
  EXPECT_TRUE(IsColour(cache.getImage(needleA, 16, 16).pixel(8, 2), 1, 0, 0));
}

TEST_F(SkinImageCache, IdleScaledEntriesGoAfterTenThousandSeconds) {
  cache.getImage(needleA, 10, 10);  // read at 0
  clock.advance(2);
  cache.getImage(needleB, 10, 10);  // read at 2
  cache.getImage(needleA);          // loaded images never go idle
  // An idle time of exactly 10,000 s is still kept; only a longer one lets the entry go.
  clock.advance(9998);              // A idle 10,000 s, B 9,998 s
  cache.clearMemory();
  EXPECT_EQ(cache.skinImageCache().size(), 2u);
  clock.advance(1);  // A 10,001 s, B 9,999 s
  cache.clearMemory();
  ASSERT_EQ(cache.skinImageCache().size(), 1u);
  EXPECT_EQ(cache.skinImageCache().count("10_10_" + needleB), 1u);
  // A read stamps the entry again.
  clock.advance(9000);
  cache.getImage(needleB, 10, 10);
  // B is now 9,000 s from its last read but 27,999 s from the one before, so it stays only because
  // the read renewed its stamp. Another 1,001 s makes 10,001 and it goes.
  clock.advance(9000);
  cache.clearMemory();
  EXPECT_EQ(cache.skinImageCache().size(), 1u);
  clock.advance(1001);
  cache.clearMemory();
  EXPECT_TRUE(cache.skinImageCache().empty());
  // The loaded image of A has outlasted every clearMemory(); it takes clear() to drop it.
  EXPECT_EQ(cache.skinRawImageCache().size(), 1u);
  cache.clear();
  EXPECT_TRUE(cache.skinRawImageCache().empty());
}

TEST_F(SkinImageCache, LoadedImagesAreKeptByPath) {
  ui::Image a = cache.getImage(needleA);
  ASSERT_FALSE(a.isNull());
  EXPECT_EQ(a.pixelWidth(), 8);
  // The same surface means the picture was not decoded a second time.
  EXPECT_EQ(cache.getImage(needleA).surface(), a.surface());
  EXPECT_NE(cache.getImage(needleB).surface(), a.surface());
  EXPECT_EQ(cache.skinRawImageCache().size(), 2u);
  // Adds a scaled entry so that clear() has something to drop in both caches.
  cache.getImage(needleA, 5, 5);
  cache.clear();
  EXPECT_TRUE(cache.skinImageCache().empty());
  EXPECT_TRUE(cache.skinRawImageCache().empty());
}

// Missing, damaged and over-large pictures: nothing loaded; a scaled request
// keeps a transparent picture of its size.
TEST_F(SkinImageCache, PicturesThatDoNotLoad) {
  const std::string missing = (dir / "skinA/none.png").string();
  // Seven bytes, fewer than the eight of a PNG signature.
  const std::string damaged = WriteBytes("skinA/damaged.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  // 5000 x 5000 is 25,000,000 pixels, above the limit of 4096 x 4096, which is 16,777,216.
  const std::string huge = WriteBytes("skinA/huge.png", imagetest::HugePNG(5000, 5000));
  for (const std::string& path : {missing, damaged, huge}) {
    SCOPED_TRACE(path);
    EXPECT_TRUE(cache.getImage(path).isNull());
    ui::Image blank = cache.getImage(path, 12, 7);
    ASSERT_EQ(blank.pixelWidth(), 12);
    ASSERT_EQ(blank.pixelHeight(), 7);
    EXPECT_EQ(blank.pixel(6, 3).a, 0);
  }
  EXPECT_TRUE(cache.skinRawImageCache().empty());
  // One blank picture for each path: a failed load is kept under its own key as a good one is.
  EXPECT_EQ(cache.skinImageCache().size(), 3u);
}

// Sizes that cannot be drawn give nothing and keep nothing.
TEST_F(SkinImageCache, SizesThatCannotBeDrawn) {
  // In turn: a side that rounds to 0, a negative side, not a number, sides far too large, too many
  // pixels in all, and one side too long although 20000 x 1 is few pixels.
  const double sizes[][2] = {{0.4, 10}, {10, -3}, {std::nan(""), 10}, {1e9, 1e9}, {5000, 5000}, {20000, 1}};
  for (const auto& s : sizes) {
    EXPECT_TRUE(cache.getImage(needleA, s[0], s[1]).isNull()) << s[0] << " x " << s[1];
  }
  EXPECT_TRUE(cache.skinImageCache().empty());
  // The scaling function refuses a zero side itself, even when called directly with a loaded
  // picture.
  EXPECT_TRUE(DEZUVSkinImageCache::imageByScalingAndCroppingForSourceImage(cache.getImage(needleA), 0, 4).isNull());
  // The bound is the pictures' pixel limit, 4096 x 4096.
  int w = 0, h = 0;
  // Rounding comes before the bound: 4096.4 becomes 4096 and passes, while 4096.6 below becomes
  // 4097 and is refused.
  EXPECT_TRUE(DEZUVSkinImageCache::roundSize(4096.4, 4095.6, &w, &h));
  EXPECT_EQ(w, 4096);
  EXPECT_EQ(h, 4096);
  EXPECT_FALSE(DEZUVSkinImageCache::roundSize(4096.6, 4096, &w, &h));
}

}  // namespace
