/*
 * Serves pictures from two maps, one of images as loaded and one of images scaled to a size. A
 * request with a size is first rounded and bounded, then looked up by key; on a miss the file is
 * decoded, stretched and kept with its use time. clearMemory works from those times and touches
 * the scaled map alone.
 */
#include "client/facade/DEZUVSkinImageCache.h"

#include <cmath>
#include <vector>

#include "client/cloud/DEZUVNetPicture.h"
#include "systemlib/system/systemapi.h"

DEZUVSkinImageCache::DEZUVSkinImageCache(const ui::Clock* clock) : m_clock(clock) {}

CImageLimits DEZUVSkinImageCache::pictureLimits() {
  // The same bound as the pictures the cloud client accepts: skin and unit
  // pictures on disk may have come from the cloud.
  CImageLimits limits;
  limits.maxPixels = DEZUVNetGetPictureLimits().maxPixels;
  return limits;
}

ui::Image DEZUVSkinImageCache::load(const std::string& path) {
  CImage rgba;
  if (CImageCodec::DecodeFile(path, pictureLimits(), &rgba) != kImageOK) return {};
  return ui::Image::fromRGBA(rgba, 1.0);
}

ui::Image DEZUVSkinImageCache::getImage(const std::string& path) {
  auto it = m_skinRawImageCache.find(path);
  if (it != m_skinRawImageCache.end()) return it->second;
  ui::Image image = load(path);
  // A failed load is not remembered, so the next call reads the file again.
  if (!image.isNull()) m_skinRawImageCache.emplace(path, image);
  return image;
}

std::string DEZUVSkinImageCache::scaledKey(int width, int height, const std::string& path) {
  // Keyed by the whole path: two skins may each have a "needle.png".
  return std::to_string(width) + "_" + std::to_string(height) + "_" + path;
}

bool DEZUVSkinImageCache::roundSize(double width, double height, int* w, int* h) {
  if (!std::isfinite(width) || !std::isfinite(height)) return false;
  // Rounds half up: 99.5 gives 100, while 0.4 gives 0 and is refused below. The limits are checked
  // on the doubles because converting one that does not fit an int is undefined.
  const double rw = std::floor(width + 0.5);
  const double rh = std::floor(height + 0.5);
  const CImageLimits limits = pictureLimits();
  if (rw < 1 || rh < 1 || rw > limits.maxSide || rh > limits.maxSide || rw * rh > static_cast<double>(limits.maxPixels)) {
    return false;
  }
  *w = static_cast<int>(rw);
  *h = static_cast<int>(rh);
  return true;
}

ui::Image DEZUVSkinImageCache::getImage(const std::string& path, double width, double height) {
  int w = 0;
  int h = 0;
  if (!roundSize(width, height, &w, &h)) {
    SysLog("could not scale image");
    return {};
  }
  const std::string key = scaledKey(w, h, path);
  auto it = m_skinImageCache.find(key);
  // Reading through image() renews the use time, which keeps a picture that is still drawn from
  // going at clearMemory.
  if (it != m_skinImageCache.end()) return it->second->image();
  // Not kept among the loaded images: only the scaled one is used.
  ui::Image scaled = imageByScalingAndCroppingForSourceImage(load(path), w, h);
  if (scaled.isNull()) return scaled;
  auto entry = std::make_shared<DEZUVSkinImage>(m_clock);
  entry->setImage(scaled);
  m_skinImageCache.emplace(key, std::move(entry));
  return scaled;
}

ui::Image DEZUVSkinImageCache::imageByScalingAndCroppingForSourceImage(const ui::Image& source, int width,
                                                                       int height) {
  int w = 0;
  int h = 0;
  // Whole numbers come out of the rounding unchanged, so here it serves as the check of the
  // bounds.
  if (!roundSize(width, height, &w, &h)) {
    SysLog("could not scale image");
    return {};
  }
  const ui::Size size{static_cast<double>(w), static_cast<double>(h)};
  // A missing source draws nothing: a transparent picture of the size.
  ui::Image out = source.isNull() ? ui::Image::create(size, 1.0) : source.scaledTo(size);
  if (out.isNull() || out.pixelWidth() != w || out.pixelHeight() != h) {
    SysLog("could not scale image");
    return {};
  }
  return out;
}

void DEZUVSkinImageCache::clearMemory() {
  const double now = DEZUVSkinImage::now(m_clock);
  // The keys are gathered first because erasing an entry inside the range loop would invalidate
  // the iterator the loop stands on.
  std::vector<std::string> idle;
  for (const auto& [key, entry] : m_skinImageCache) {
    if (now - entry->useTime() > kIdleSeconds) idle.push_back(key);
  }
  for (const std::string& key : idle) m_skinImageCache.erase(key);
}

void DEZUVSkinImageCache::clear() {
  m_skinImageCache.clear();
  m_skinRawImageCache.clear();
}
