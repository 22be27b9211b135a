/*
 * Reads a file in chunks of 65536 bytes into a vector, emptied again on failure so that no partial
 * content is left.
 */
#include "client/cloud/DEZUVNetReadFile.h"

#include <cstdio>
#include <cstring>

#include "systemlib/system/systemapi.h"

bool DEZUVNetReadFile(const char* path, std::vector<uint8_t>* bytes) {
  bytes->clear();
  if (path == nullptr || path[0] == '\0' || strnlen(path, SYS_MAX_PATH) >= SYS_MAX_PATH) return false;
  FILE* f = SysFOpen(path, "rb");
  if (f == nullptr) return false;
  uint8_t chunk[64 * 1024];
  bool ok = true;
  for (;;) {
    const size_t n = fread(chunk, 1, sizeof(chunk), f);
    bytes->insert(bytes->end(), chunk, chunk + n);
    // A short count means end of file or an error, and ferror tells which. A file of exactly 65536
    // bytes takes a second read, which returns 0.
    if (n < sizeof(chunk)) {
      ok = ferror(f) == 0;
      break;
    }
  }
  SysFClose(f);
  if (!ok || bytes->empty()) {
    bytes->clear();
    return false;
  }
  return true;
}
