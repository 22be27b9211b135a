// The picture decoder and encoders: PNG and JPEG round trips, the project's
// own pictures, the formats it recognises and refuses, damaged files, and
// the pixel limit checked before any pixel memory is taken.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <cstring>

#include "platform/image/CImageCodec.h"
#include "tests/platform/image/ImageTestKit.h"

namespace {

// Linux reports ru_maxrss in kilobytes. It is a high-water mark that does not fall when memory is
// freed, so only the growth between two readings means anything.
long PeakRssKB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST(CImageCodec, PNGRoundTripIsExact) {
  const CImage original = imagetest::Pattern(37, 21);
  std::vector<uint8_t> png;
  ASSERT_TRUE(CImageCodec::EncodePNG(original, &png));
  EXPECT_EQ(CImageCodec::Sniff(png.data(), png.size()), kImageFormatPNG);
  CImage decoded;
  ASSERT_EQ(CImageCodec::Decode(png, CImageLimits(), &decoded), kImageOK);
  ASSERT_EQ(decoded.Width(), 37u);
  ASSERT_EQ(decoded.Height(), 21u);
  // PNG is lossless, so all four channels must match byte for byte, alpha included.
  EXPECT_EQ(memcmp(decoded.Pixels(), original.Pixels(), original.ByteSize()), 0);
}

TEST(CImageCodec, JPEGRoundTripAtFullQuality) {
  CImage original(40, 24);
  for (uint32_t y = 0; y < 24; ++y)
    for (uint32_t x = 0; x < 40; ++x) {
      uint8_t* p = original.MutableRow(y) + x * 4;
      p[0] = 200;
      // Green rises by 4 per column and ends at 39 * 4 = 156, so it never wraps. With red and blue
      // constant the picture has no sharp edges, which keeps the JPEG error small.
      p[1] = static_cast<uint8_t>(x * 4);
      p[2] = 40;
      p[3] = 90;  // alpha is not kept
    }
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(CImageCodec::EncodeJPEG(original, 100, &jpeg));
  EXPECT_EQ(CImageCodec::Sniff(jpeg.data(), jpeg.size()), kImageFormatJPEG);
  CImage decoded;
  ASSERT_EQ(CImageCodec::Decode(jpeg, CImageLimits(), &decoded), kImageOK);
  ASSERT_EQ(decoded.Width(), 40u);
  ASSERT_EQ(decoded.Height(), 24u);
  int worst = 0;
  for (size_t i = 0; i < decoded.ByteSize(); i += 4) {
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(decoded.Pixels()[i + c] - original.Pixels()[i + c]));
    // JPEG carries no alpha, so decoded pixels must be opaque, even though the original had 90.
    EXPECT_EQ(decoded.Pixels()[i + 3], 255);
  }
  // Colour conversion and rounding lose a little even at quality 100, so a small difference per
  // channel is allowed instead of an exact match.
  EXPECT_LE(worst, 6);
}

TEST(CImageCodec, ProjectPicturesDecode) {
  for (const char* file : {"/tools/pack_writer/data/units/skin_classic_bk.png",
                           "/tools/pack_writer/data/catalogue/pictures/brand_kestrel.png",
                           "/tests/ui/reference/sample_screen.png"}) {
    CImage image;
    EXPECT_EQ(CImageCodec::DecodeFile(std::string(KV_SOURCE_DIR) + file, CImageLimits(), &image), kImageOK) << file;
    EXPECT_FALSE(image.IsNull()) << file;
  }
}

TEST(CImageCodec, OtherFormatsAndDamage) {
  struct Case {
    const char* what;
    // A literal converted to a string ends at its first zero byte. The tiff and icon entries pass
    // a length because their signatures contain zeros; without it the icon entry would be an empty
    // string.
    std::string bytes;
    EImageFormat format;
    // Unsupported means that the format is not one the decoder reads, even if Sniff can name it.
    // Damaged means that the signature is PNG or JPEG but what follows does not decode.
    EImageResult result;
  } cases[] = {
      {"gif", "GIF89a\x01\x00\x01\x00", kImageFormatGIF, kImageUnsupported},
      {"bmp", "BM\x3a\0\0\0", kImageFormatBMP, kImageUnsupported},
      {"tiff", std::string("II*\0\x08\0\0\0", 8), kImageFormatTIFF, kImageUnsupported},
      {"icon", std::string("\0\0\1\0\1\0", 6), kImageFormatICO, kImageUnsupported},
      {"html", "<html></html>", kImageFormatUnknown, kImageUnsupported},
      {"empty", "", kImageFormatUnknown, kImageUnsupported},
      {"png signature only", "\x89PNG\r\n\x1a\n", kImageFormatPNG, kImageDamaged},
      {"jpeg start only", "\xff\xd8\xff", kImageFormatJPEG, kImageDamaged},
      {"jpeg garbage", "\xff\xd8\xff\xe0garbage garbage garbage", kImageFormatJPEG, kImageDamaged},
  };
  for (const Case& c : cases) {
    const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
    EXPECT_EQ(CImageCodec::Sniff(data, c.bytes.size()), c.format) << c.what;
    CImage image = imagetest::Pattern(2, 2);
    EXPECT_EQ(CImageCodec::Decode(data, c.bytes.size(), CImageLimits(), &image), c.result) << c.what;
    EXPECT_EQ(image.Width(), 2u) << c.what;  // untouched on failure
  }
  // A PNG cut in its image data.
  std::vector<uint8_t> png;
  ASSERT_TRUE(CImageCodec::EncodePNG(imagetest::Pattern(64, 64), &png));
  // The header at the front survives, so the size reads well and the failure comes only once the
  // image data runs out.
  png.resize(png.size() / 2);
  CImage image;
  EXPECT_EQ(CImageCodec::Decode(png, CImageLimits(), &image), kImageDamaged);
  // Rows decoded before the cut must not reach the caller: the output stays null.
  EXPECT_TRUE(image.IsNull());
}

TEST(CImageCodec, PixelLimitBeforeAnyPixelMemory) {
  CImageLimits limits;
  limits.maxPixels = 100 * 100;
  limits.maxSide = 200;
  struct Case {
    uint32_t width, height;
    // Both limits are inclusive and are checked separately. 100 x 100 is exactly 10,000 pixels and
    // passes, while 101 x 100 is 10,100 and fails. 200 x 50 meets both limits exactly. 201 x 1 has
    // only 201 pixels but is refused for its side.
    EImageResult result;
  } cases[] = {{100, 100, kImageOK}, {101, 100, kImageTooLarge}, {200, 50, kImageOK}, {201, 1, kImageTooLarge}};
  for (const Case& c : cases) {
    std::vector<uint8_t> png, jpeg;
    ASSERT_TRUE(CImageCodec::EncodePNG(imagetest::Pattern(c.width, c.height), &png));
    ASSERT_TRUE(CImageCodec::EncodeJPEG(imagetest::Pattern(c.width, c.height), 90, &jpeg));
    CImage image;
    EXPECT_EQ(CImageCodec::Decode(png, limits, &image), c.result) << c.width << "x" << c.height;
    EXPECT_EQ(CImageCodec::Decode(jpeg, limits, &image), c.result) << c.width << "x" << c.height;
  }

  // 30,000 x 30,000 announced by a few KB: refused, and the peak memory of
  // the process does not move by anything like 900 MB.
  const std::vector<uint8_t> huge = imagetest::HugePNG(30000, 30000);
  EXPECT_LT(huge.size(), 8u * 1024);
  // Read after the file has been built, so that the memory used to build it is not counted against
  // the decoder.
  const long before = PeakRssKB();
  CImage image;
  EXPECT_EQ(CImageCodec::Decode(huge, CImageLimits(), &image), kImageTooLarge);
  // The readings are in KB, so this allows 64 MB of growth.
  EXPECT_LT(PeakRssKB() - before, 64 * 1024);
  EXPECT_TRUE(image.IsNull());

  // The same size in a JPEG frame header.
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(CImageCodec::EncodeJPEG(imagetest::Pattern(8, 8), 90, &jpeg));
  // The bound of i + 9 keeps the last write, at i + 8, inside the buffer.
  for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
    // FF C0 opens the baseline frame header. Two length bytes and one precision byte follow, which
    // puts the height at +5 and the width at +7, high byte first: 30000 is 0x7530, so 0x75 and
    // then 0x30.
    if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {  // height, then width at +5
      jpeg[i + 5] = 30000 >> 8;
      jpeg[i + 6] = 30000 & 0xFF;
      jpeg[i + 7] = 30000 >> 8;
      jpeg[i + 8] = 30000 & 0xFF;
      break;
    }
  }
  // The compressed data still belongs to an 8 x 8 picture. Getting "too large" and not "damaged"
  // shows that the announced size is judged before that data is decoded.
  EXPECT_EQ(CImageCodec::Decode(jpeg, CImageLimits(), &image), kImageTooLarge);
}

}  // namespace
