#include "client/cloud/DEZUVNetReadFile.h"

#include <cstdio>

bool DEZUVNetReadFile(const std::string& path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  if (path.empty()) return false;
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  uint8_t chunk[64 * 1024];
  bool ok = true;
  for (;;) {
    const size_t n = fread(chunk, 1, sizeof(chunk), f);
    bytes->insert(bytes->end(), chunk, chunk + n);
    if (n < sizeof(chunk)) {
      ok = ferror(f) == 0;
      break;
    }
  }
  fclose(f);
  if (!ok || bytes->empty()) {
    bytes->clear();
    return false;
  }
  return true;
}
