// Benchmarks of the platform layer.
//
//   build-full/bin/bench_systemlib
//
// GBK <-> UTF-16: conversion throughput of a mixed text (ASCII and Chinese),
// against one plain iconv call over the whole text (the baseline).
// Block-compressed reads: reading a 4 MB block-compressed file through the
// virtual file layer, against plain LZO decompression of the same blocks from
// memory (the baseline); the ratio of the two times is the layer's overhead.
#include <benchmark/benchmark.h>
#include <iconv.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "systemlib/system/systemapi.h"

namespace {

// "车辆诊断 engine speed 发动机转速 3000 rpm; " in GBK, repeated.
std::string GbkText(size_t n) {
  const char piece[] = "\xB3\xB5\xC1\xBE\xD5\xEF\xB6\xCF engine speed \xB7\xA2\xB6\xAF\xBB\xFA\xD7\xAA\xCB\xD9 3000 rpm; ";
  std::string s;
  while (s.size() + sizeof(piece) < n) s += piece;
  return s;
}

void BM_GbkToUtf16(benchmark::State& state) {
  std::string text = GbkText(1000);
  std::vector<char16_t> out(text.size() + 1);
  for (auto _ : state) {
    SysMbToWc(out.data(), text.c_str(), static_cast<int32_t>(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_GbkToUtf16);

void BM_Utf16ToGbk(benchmark::State& state) {
  std::string text = GbkText(1000);
  std::vector<char16_t> wide(text.size() + 1);
  SysMbToWc(wide.data(), text.c_str(), static_cast<int32_t>(wide.size()));
  std::vector<char> out(text.size() + 1);
  for (auto _ : state) {
    SysWcToMb(out.data(), wide.data(), static_cast<int32_t>(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_Utf16ToGbk);

// Baselines: glibc iconv converting the whole text in one call.
void BM_IconvGbkToUtf16(benchmark::State& state) {
  std::string text = GbkText(1000);
  std::vector<char16_t> out(text.size() + 1);
  iconv_t cd = iconv_open("UTF-16LE", "GBK");
  for (auto _ : state) {
    char* in = text.data();
    size_t inLeft = text.size();
    char* o = reinterpret_cast<char*>(out.data());
    size_t oLeft = out.size() * 2;
    iconv(cd, &in, &inLeft, &o, &oLeft);
    benchmark::DoNotOptimize(out.data());
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_IconvGbkToUtf16);

void BM_IconvUtf16ToGbk(benchmark::State& state) {
  std::string text = GbkText(1000);
  std::vector<char16_t> wide(text.size() + 1);
  int32_t units = 0;
  SysMbToWc(wide.data(), text.c_str(), static_cast<int32_t>(wide.size()));
  units = SysWcsLen(wide.data());
  std::vector<char> out(text.size() + 16);
  iconv_t cd = iconv_open("GBK", "UTF-16LE");
  for (auto _ : state) {
    char* in = reinterpret_cast<char*>(wide.data());
    size_t inLeft = static_cast<size_t>(units) * 2;
    char* o = out.data();
    size_t oLeft = out.size();
    iconv(cd, &in, &inLeft, &o, &oLeft);
    benchmark::DoNotOptimize(out.data());
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_IconvUtf16ToGbk);

void BM_TempWStr(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(SysTempWStr("DiagnoseModeRel"));
}
BENCHMARK(BM_TempWStr);

// ---------------------------------------------------------------------------

constexpr uint32_t kBlock = 262144;
constexpr uint32_t kContent = 16 * kBlock;  // 4 MB

struct CmpFixture {
  std::string content;
  std::vector<std::string> blocks;
  std::string path;

  CmpFixture() {
    content.resize(kContent);
    uint32_t x = 7;
    for (uint32_t i = 0; i < kContent; ++i) {
      x = x * 1103515245u + 12345u;
      // Text-like data: compresses to roughly a third.
      content[i] = static_cast<char>(" etaoinshrdlu0123456789ABCDEF\r\n"[(x >> 16) % 31]);
      if (i % 64 < 40) content[i] = static_cast<char>("PID 0C value 3000 rpm; PID 0D value 88 k"[i % 64]);
    }
    std::string file(41, '\0');
    memcpy(&file[0], "CompressByQuimbrest", 19);
    uint32_t count = kContent / kBlock;
    SysBufWriteU32(0, kContent, &file[33]);
    SysBufWriteU32(0, count, &file[37]);
    for (uint32_t k = 0; k < count; ++k) {
      std::string out(SysCompressBound(kBlock), '\0');
      uint32_t len = 0;
      SysCompress(content.data() + static_cast<size_t>(k) * kBlock, kBlock, &out[0], &len);
      out.resize(len);
      blocks.push_back(out);
    }
    uint32_t offset = 41 + 8 * count;
    for (const std::string& b : blocks) {
      char e[8];
      SysBufWriteU32(0, offset, e);
      SysBufWriteU32(0, static_cast<uint32_t>(b.size()), e + 4);
      file.append(e, 8);
      offset += static_cast<uint32_t>(b.size());
    }
    for (const std::string& b : blocks) file += b;
    char tmpl[] = "/tmp/kv_bench_cmp_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd >= 0) {
      ssize_t w = write(fd, file.data(), file.size());
      (void)w;
      close(fd);
    }
    path = tmpl;
  }
  ~CmpFixture() { unlink(path.c_str()); }
};

CmpFixture& Fixture() {
  static CmpFixture f;
  return f;
}

// Baseline: LZO decompression of every block from memory.
void BM_LzoDecompressBlocks(benchmark::State& state) {
  CmpFixture& fx = Fixture();
  std::vector<char> out(kBlock);
  for (auto _ : state) {
    for (const std::string& b : fx.blocks) {
      uint32_t len = kBlock;
      SysDecompress(b.data(), static_cast<uint32_t>(b.size()), out.data(), &len);
      benchmark::DoNotOptimize(out.data());
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kContent);
}
BENCHMARK(BM_LzoDecompressBlocks)->Unit(benchmark::kMillisecond);

// The same content read sequentially from the file through the virtual file
// layer, in reads of the given size (open and close included).
void BM_CmpFileRead(benchmark::State& state) {
  CmpFixture& fx = Fixture();
  int32_t chunk = static_cast<int32_t>(state.range(0));
  std::vector<char> buf(static_cast<size_t>(chunk));
  for (auto _ : state) {
    _tagSysVFile_t* vf = SysVFileOpen(fx.path.c_str(), "rb");
    int64_t total = 0;
    int32_t r;
    while ((r = SysVFileRead(buf.data(), chunk, vf)) > 0) total += r;
    SysVFileClose(vf);
    if (total != kContent) state.SkipWithError("short read");
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kContent);
}
BENCHMARK(BM_CmpFileRead)->Arg(4096)->Arg(kBlock)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
