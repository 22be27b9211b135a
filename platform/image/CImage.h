// CImage.h - a decoded picture: 8-bit RGBA pixels, not premultiplied, rows
// top to bottom without padding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CImage {
 public:
  CImage() = default;
  // Transparent black pixels.
  CImage(uint32_t width, uint32_t height)
      : m_width(width), m_height(height), m_rgba(static_cast<size_t>(width) * height * 4, 0) {}

  bool IsNull() const { return m_width == 0 || m_height == 0; }
  uint32_t Width() const { return m_width; }
  uint32_t Height() const { return m_height; }
  size_t Stride() const { return static_cast<size_t>(m_width) * 4; }
  // Bytes the pixels take in memory.
  size_t ByteSize() const { return m_rgba.size(); }
  const uint8_t* Pixels() const { return m_rgba.data(); }
  uint8_t* MutablePixels() { return m_rgba.data(); }
  const uint8_t* Row(uint32_t y) const { return m_rgba.data() + Stride() * y; }
  uint8_t* MutableRow(uint32_t y) { return m_rgba.data() + Stride() * y; }

 private:
  uint32_t m_width = 0;
  uint32_t m_height = 0;
  std::vector<uint8_t> m_rgba;
};
