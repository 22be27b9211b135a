// The picture cache: least recently used out first, a byte bound, pictures
// larger than the bound not kept.
#include <gtest/gtest.h>

#include "platform/image/CImageCache.h"

namespace {

std::shared_ptr<const CImage> Picture(uint32_t side) { return std::make_shared<CImage>(side, side); }

TEST(CImageCache, LeastRecentlyUsedOutFirstWithinBytes) {
  CImageCache cache(3 * 400);  // three 10x10 pictures
  cache.Put("a", Picture(10));
  cache.Put("b", Picture(10));
  cache.Put("c", Picture(10));
  EXPECT_EQ(cache.Bytes(), 1200u);
  ASSERT_NE(cache.Find("a"), nullptr);  // a is now the most recent
  cache.Put("d", Picture(10));
  EXPECT_EQ(cache.Find("b"), nullptr);  // b was the least recent
  EXPECT_NE(cache.Find("a"), nullptr);
  EXPECT_NE(cache.Find("c"), nullptr);
  EXPECT_NE(cache.Find("d"), nullptr);
  EXPECT_EQ(cache.Count(), 3u);

  // A larger picture makes room for itself.
  cache.Put("e", Picture(14));  // 784 bytes: two must go
  EXPECT_EQ(cache.Count(), 2u);
  EXPECT_LE(cache.Bytes(), 1200u);
  EXPECT_NE(cache.Find("e"), nullptr);

  // Larger than the bound: not kept, and nothing else is pushed out for it.
  const size_t count = cache.Count();
  cache.Put("huge", Picture(100));
  EXPECT_EQ(cache.Find("huge"), nullptr);
  EXPECT_EQ(cache.Count(), count);
}

TEST(CImageCache, ReplaceRemoveAndShrink) {
  CImageCache cache(10000);
  cache.Put("a", Picture(10));
  cache.Put("a", Picture(20));
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_EQ(cache.Bytes(), 1600u);
  EXPECT_EQ(cache.Find("a")->Width(), 20u);
  cache.Put("b", Picture(10));
  cache.SetMaxBytes(500);
  EXPECT_EQ(cache.Count(), 1u);
  EXPECT_NE(cache.Find("b"), nullptr);
  cache.Remove("b");
  EXPECT_EQ(cache.Bytes(), 0u);
  cache.Put("c", nullptr);
  EXPECT_EQ(cache.Count(), 0u);
}

}  // namespace
