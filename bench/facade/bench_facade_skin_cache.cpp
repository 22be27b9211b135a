// The skin image cache: what a meter board's redraw pays for one picture at
// its size. A hit (one look-up and a time stamp) against scaling again (the
// file decoded and scaled each time), and against scaling an image already
// loaded. Ratio: BM_ScaleAgain / BM_CacheHit.
//
//   taskset -c 2-7 build-full/bin/bench_facade_skin_cache
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/facade/DEZUVSkinImageCache.h"
#include "platform/image/CImageCodec.h"
#include "platform/mainloop/ManualClock.h"

namespace {

namespace fs = std::filesystem;

// A 320 x 320 dial face, drawn at 160 x 160 points.
struct Picture {
  std::string path;
  Picture() {
    CImage image(320, 320);
    for (uint32_t y = 0; y < 320; ++y) {
      for (uint32_t x = 0; x < 320; ++x) {
        uint8_t* p = image.MutableRow(y) + x * 4;
        p[0] = static_cast<uint8_t>(x);
        p[1] = static_cast<uint8_t>(y);
        p[2] = static_cast<uint8_t>(x ^ y);
        p[3] = 255;
      }
    }
    std::vector<uint8_t> png;
    CImageCodec::EncodePNG(image, &png);
    path = (fs::temp_directory_path() / ("kv_bench_skin_" + std::to_string(getpid()) + ".png")).string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
  ~Picture() { fs::remove(path); }
};

const Picture& Dial() {
  static Picture picture;
  return picture;
}

void BM_CacheHit(benchmark::State& state) {
  ui::ManualClock clock;
  DEZUVSkinImageCache cache(&clock);
  const std::string& path = Dial().path;
  cache.getImage(path, 160, 160);
  for (auto _ : state) {
    ui::Image image = cache.getImage(path, 160.2, 159.8);
    benchmark::DoNotOptimize(image.surface());
  }
}
BENCHMARK(BM_CacheHit);

void BM_ScaleAgain(benchmark::State& state) {
  const std::string& path = Dial().path;
  for (auto _ : state) {
    DEZUVSkinImageCache cache;
    ui::Image image = cache.getImage(path, 160, 160);
    benchmark::DoNotOptimize(image.surface());
  }
}
BENCHMARK(BM_ScaleAgain);

void BM_ScaleLoaded(benchmark::State& state) {
  DEZUVSkinImageCache cache;
  const ui::Image loaded = cache.getImage(Dial().path);
  for (auto _ : state) {
    ui::Image image = DEZUVSkinImageCache::imageByScalingAndCroppingForSourceImage(loaded, 160, 160);
    benchmark::DoNotOptimize(image.surface());
  }
}
BENCHMARK(BM_ScaleLoaded);

}  // namespace

BENCHMARK_MAIN();
