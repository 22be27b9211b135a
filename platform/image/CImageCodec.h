// CImageCodec.h - the one decoder and encoder of pictures: PNG through
// libpng, JPEG through libjpeg-turbo. The format is told by the bytes, not
// by a name or a content type. The size in the header is checked against
// the limits before any pixel memory is taken, so a small file announcing a
// huge picture costs nothing; progressive JPEGs are bounded in scans.
//
// GIF, BMP, TIFF and icon files are recognised but not decoded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/image/CImage.h"

enum EImageFormat : int32_t {
  kImageFormatUnknown = 0,
  kImageFormatPNG,
  kImageFormatJPEG,
  kImageFormatGIF,
  kImageFormatBMP,
  kImageFormatTIFF,
  kImageFormatICO,
};

enum EImageResult : int32_t {
  kImageOK = 0,
  kImageUnsupported = -1,  // not PNG or JPEG
  kImageDamaged = -2,      // PNG or JPEG that does not decode
  kImageTooLarge = -3,     // past the limits
};

struct CImageLimits {
  uint64_t maxPixels = 4096ull * 4096ull;  // width x height
  uint32_t maxSide = 16384;                // each of width and height
};

class CImageCodec {
 public:
  CImageCodec() = delete;

  static EImageFormat Sniff(const uint8_t* data, size_t size);
  // Fills out only on kImageOK.
  static EImageResult Decode(const uint8_t* data, size_t size, const CImageLimits& limits, CImage* out);
  static EImageResult Decode(const std::vector<uint8_t>& bytes, const CImageLimits& limits, CImage* out) {
    return Decode(bytes.data(), bytes.size(), limits, out);
  }
  // Reads and decodes a file (at most limits' pixels, and 256 MB of file).
  static EImageResult DecodeFile(const std::string& path, const CImageLimits& limits, CImage* out);

  // False for a null picture or when the library fails.
  static bool EncodePNG(const CImage& image, std::vector<uint8_t>* out);
  // quality 1-100; alpha is dropped.
  static bool EncodeJPEG(const CImage& image, int quality, std::vector<uint8_t>* out);

  // A progressive JPEG with more scans than this is refused as damaged.
  static constexpr int kMaxJPEGScans = 500;
};
