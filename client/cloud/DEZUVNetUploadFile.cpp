/*
 * Reads a whole file into memory in 64 KB chunks until a short read ends the loop.
 */
#include "client/cloud/DEZUVNetUploadFile.h"

#include <cstdio>

bool DEZUVNetReadUploadFile(const char* path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  if (path == nullptr || path[0] == '\0') return false;
  FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  uint8_t chunk[65536];
  bool ok = true;
  for (;;) {
    const size_t n = std::fread(chunk, 1, sizeof(chunk), f);
    bytes->insert(bytes->end(), chunk, chunk + n);
    if (n < sizeof(chunk)) {
      // A short read means end of file or an error; an empty file succeeds with no bytes.
      ok = std::ferror(f) == 0;
      break;
    }
  }
  std::fclose(f);
  if (!ok) bytes->clear();
  return ok;
}
