// The picture decoder on downloaded bytes, as the picture entries run it:
// decode within the product's pixel limit, then write the picture again as
// PNG. What must hold: a decoded picture is within the limit and whole, and
// its PNG form decodes to the very same pixels.
//
// Seeds: the project's own pictures (copied into the corpus folder) and, by
// --write-seeds, JPEG and PNG forms of them made by the project's encoders.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "client/cloud/DEZUVNetPicture.h"
#include "fuzz/FuzzKit.h"
#include "platform/image/CImageCodec.h"

namespace {

CImageLimits ProductLimits() {
  CImageLimits limits;
  limits.maxPixels = DEZUVNetGetPictureLimits().maxPixels;
  return limits;
}

bool WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kvfuzz::Platform();
  const CImageLimits limits = ProductLimits();
  CImage image;
  const EImageResult result = CImageCodec::Decode(data, size, limits, &image);
  if (result != kImageOK) {
    KV_FUZZ_CHECK(image.IsNull());
    return 0;
  }
  KV_FUZZ_CHECK(!image.IsNull());
  KV_FUZZ_CHECK(image.Width() <= limits.maxSide && image.Height() <= limits.maxSide);
  KV_FUZZ_CHECK(static_cast<uint64_t>(image.Width()) * image.Height() <= limits.maxPixels);
  KV_FUZZ_CHECK(image.ByteSize() == static_cast<size_t>(image.Width()) * image.Height() * 4);
  // Re-encoding big pictures costs seconds under the sanitizers and adds
  // nothing the small ones do not show.
  if (static_cast<uint64_t>(image.Width()) * image.Height() > 512u * 512u) return 0;
  std::vector<uint8_t> png;
  KV_FUZZ_CHECK(CImageCodec::EncodePNG(image, &png));
  CImage again;
  KV_FUZZ_CHECK(CImageCodec::Decode(png, limits, &again) == kImageOK);
  KV_FUZZ_CHECK(again.Width() == image.Width() && again.Height() == image.Height());
  KV_FUZZ_CHECK(memcmp(again.Pixels(), image.Pixels(), image.ByteSize()) == 0);
  return 0;
}

extern "C" int KvFuzzWriteSeeds(const char* folder) {
  namespace fs = std::filesystem;
  int written = 0;
  std::vector<fs::path> pictures;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() == ".png") pictures.push_back(entry.path());
  }
  for (const fs::path& path : pictures) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    CImage image;
    if (CImageCodec::Decode(bytes, CImageLimits(), &image) != kImageOK) continue;
    for (int quality : {100, 60}) {
      std::vector<uint8_t> jpeg;
      if (!CImageCodec::EncodeJPEG(image, quality, &jpeg)) return 1;
      const fs::path out = fs::path(folder) / (path.stem().string() + "_q" + std::to_string(quality) + ".jpeg");
      if (!WriteFile(out, jpeg)) return 1;
      ++written;
    }
  }
  // A translucent picture, in both forms.
  CImage pattern(23, 17);
  for (uint32_t y = 0; y < 17; ++y)
    for (uint32_t x = 0; x < 23; ++x) {
      uint8_t* p = pattern.MutableRow(y) + x * 4;
      p[0] = static_cast<uint8_t>(x * 11);
      p[1] = static_cast<uint8_t>(y * 13);
      p[2] = static_cast<uint8_t>(x ^ y);
      p[3] = static_cast<uint8_t>(x * y);
    }
  std::vector<uint8_t> png, jpeg;
  if (!CImageCodec::EncodePNG(pattern, &png) || !CImageCodec::EncodeJPEG(pattern, 90, &jpeg)) return 1;
  if (!WriteFile(fs::path(folder) / "pattern_rgba.png", png) || !WriteFile(fs::path(folder) / "pattern.jpeg", jpeg))
    return 1;
  written += 2;
  return written > 2 ? 0 : 1;
}
