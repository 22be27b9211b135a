// DEZUVSkinImageCache.h - the skins' and meters' pictures in memory: images
// as loaded, by file path, and images scaled to a size, by the size rounded
// to whole points and the file's full path. The meter boards redraw many
// times a second at one size, so a hit is one look-up and one time stamp.
//
// Pictures come from files of the account's folders, some of them from the
// cloud: they are decoded within the pixel limit of the pictures the cloud
// client accepts (DEZUVNetGetPictureLimits, 4096 x 4096 by default), and a
// scaled size is bounded likewise.
//
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "client/facade/DEZUVSkinImage.h"
#include "platform/image/CImageCodec.h"
#include "platform/mainloop/Clock.h"
#include "platform/ui/Image.h"

class DEZUVSkinImageCache {
 public:
  // Scaled entries idle longer than this go at clearMemory.
  static constexpr double kIdleSeconds = 10000;

  // Time comes from clock (null: the platform layer's clock).
  explicit DEZUVSkinImageCache(const ui::Clock* clock = nullptr);

  // The image as loaded; a null Image (nothing kept) when the file cannot be
  // read or decoded.
  ui::Image getImage(const std::string& path);
  // The image scaled to (width + 0.5, height + 0.5) truncated. A file that
  // cannot be read gives (and keeps) a transparent image of that size; a
  // size that cannot be drawn gives a null Image and keeps nothing.
  ui::Image getImage(const std::string& path, double width, double height);
  // A new image of exactly the size, the whole source stretched into it;
  // null (and "could not scale image" logged) when none can be made.
  static ui::Image imageByScalingAndCroppingForSourceImage(const ui::Image& source, int width, int height);

  // Drops scaled images not used for more than kIdleSeconds; loaded images stay.
  void clearMemory();
  // Drops everything.
  void clear();

  const std::unordered_map<std::string, std::shared_ptr<DEZUVSkinImage>>& skinImageCache() const {
    return m_skinImageCache;
  }
  const std::unordered_map<std::string, ui::Image>& skinRawImageCache() const { return m_skinRawImageCache; }

  // The key of a scaled image: "<width>_<height>_<path>".
  static std::string scaledKey(int width, int height, const std::string& path);
  // Whole points, as the cache rounds them; false for a size that is not a
  // drawable one (not finite, below 1, or past the pixel limit).
  static bool roundSize(double width, double height, int* w, int* h);
  static CImageLimits pictureLimits();

 private:
  static ui::Image load(const std::string& path);

  const ui::Clock* m_clock;
  std::unordered_map<std::string, std::shared_ptr<DEZUVSkinImage>> m_skinImageCache;
  std::unordered_map<std::string, ui::Image> m_skinRawImageCache;
};
