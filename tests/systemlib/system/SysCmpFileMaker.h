// Builds block-compressed files for tests: 41-byte head, block table, LZO1X
// blocks of 256 KB content each.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "systemlib/system/systemapi.h"

// Compresses each slice of the content on its own, then joins head, table and payloads, so the
// table gives every block's place and packed size. The order value is stored in the head and also
// passed to each integer write.
inline std::string MakeCmpFileBytes(const std::string& content, int order = 0) {
  const uint32_t kBlock = 262144;
  uint32_t total = static_cast<uint32_t>(content.size());
  // Rounds up: 262145 bytes make two blocks, the last of one byte; empty content makes none,
  // leaving just the head.
  uint32_t count = (total + kBlock - 1) / kBlock;
  std::vector<std::string> blocks;
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t len = std::min<uint32_t>(kBlock, total - k * kBlock);
    std::string out(SysCompressBound(len), '\0');
    uint32_t outLen = 0;
    SysCompress(content.data() + static_cast<size_t>(k) * kBlock, len, out.data(), &outLen);
    out.resize(outLen);
    blocks.push_back(out);
  }
  std::string file(41, '\0');
  memcpy(file.data(), "CompressByQuimbrest", 19);
  file[32] = static_cast<char>(order);
  SysBufWriteU32(order, total, file.data() + 33);
  SysBufWriteU32(order, count, file.data() + 37);
  // Offsets count from the file's start: with two blocks the first lies at 41 + 16 = 57.
  uint32_t offset = 41 + 8 * count;
  for (uint32_t k = 0; k < count; ++k) {
    char entry[8];
    SysBufWriteU32(order, offset, entry);
    SysBufWriteU32(order, static_cast<uint32_t>(blocks[k].size()), entry + 4);
    file.append(entry, 8);
    offset += static_cast<uint32_t>(blocks[k].size());
  }
  for (const std::string& b : blocks) file += b;
  return file;
}

// Content that is not trivially compressible but still packs.
inline std::string PatternContent(size_t n) {
  std::string s(n, '\0');
  // The fixed seed and wrapping unsigned arithmetic give the same bytes on every run.
  uint32_t x = 12345;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    // Every 97th byte, from index 0, is one letter higher, so H can become I.
    s[i] = static_cast<char>("ABCDEFGH"[(x >> 16) & 7] + (i % 97 == 0 ? 1 : 0));
  }
  return s;
}
