// ImageTestKit.h - pictures for tests: a patterned RGBA picture and a PNG
// whose header announces any size, with a few KB of real image data.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/CImage.h"

namespace imagetest {

inline CImage Pattern(uint32_t width, uint32_t height) {
  CImage image(width, height);
  for (uint32_t y = 0; y < height; ++y) {
    uint8_t* row = image.MutableRow(y);
    for (uint32_t x = 0; x < width; ++x) {
      row[x * 4 + 0] = static_cast<uint8_t>(x * 7);
      row[x * 4 + 1] = static_cast<uint8_t>(y * 5);
      row[x * 4 + 2] = static_cast<uint8_t>((x + y) * 3);
      row[x * 4 + 3] = static_cast<uint8_t>(128 + (x % 128));
    }
  }
  return image;
}

inline void Chunk(std::vector<uint8_t>* png, const char* type, const std::vector<uint8_t>& data) {
  auto put32 = [png](uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) png->push_back(static_cast<uint8_t>(v >> s));
  };
  put32(static_cast<uint32_t>(data.size()));
  const size_t start = png->size();
  png->insert(png->end(), type, type + 4);
  png->insert(png->end(), data.begin(), data.end());
  put32(static_cast<uint32_t>(crc32(0, png->data() + start, static_cast<uInt>(png->size() - start))));
}

// A grey 8-bit PNG of width x height whose data holds only its first rows
// (enough for a few KB): a decoder that believes the header takes width x
// height pixels of memory before it finds out.
inline std::vector<uint8_t> HugePNG(uint32_t width, uint32_t height) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<uint8_t> ihdr;
  for (uint32_t v : {width, height})
    for (int s = 24; s >= 0; s -= 8) ihdr.push_back(static_cast<uint8_t>(v >> s));
  ihdr.insert(ihdr.end(), {8, 0, 0, 0, 0});
  Chunk(&png, "IHDR", ihdr);
  std::vector<uint8_t> raw(static_cast<size_t>(width + 1) * 4, 0);
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<uint8_t> packed(packedSize);
  compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()));
  packed.resize(packedSize);
  Chunk(&png, "IDAT", packed);
  Chunk(&png, "IEND", {});
  return png;
}

}  // namespace imagetest
