#include "client/cloud/DEZUVNetWriteFile.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "systemlib/system/systemapi.h"

namespace {
std::atomic<DEZUVNetWriteHook> g_writeHook{nullptr};
std::atomic<uint32_t> g_tempSerial{0};

// Writes in pieces that fit SysFWrite's count.
bool WriteAll(const uint8_t* bytes, size_t size, FILE* f) {
  DEZUVNetWriteHook hook = g_writeHook.load();
  size_t done = 0;
  while (done < size) {
    const size_t left = size - done;
    const int32_t n = left > (1u << 30) ? (1 << 30) : static_cast<int32_t>(left);
    const int32_t wrote = hook != nullptr ? hook(bytes + done, n, f) : SysFWrite(bytes + done, n, f);
    if (wrote != n) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}
}  // namespace

int DEZUVNetWriteFile(const std::vector<uint8_t>& bytes, const std::string& path) {
  return DEZUVNetWriteFile(bytes.data(), bytes.size(), path);
}

int DEZUVNetWriteFile(const uint8_t* bytes, size_t size, const std::string& path) {
  // The online logic's paths are 512-byte fields: a longer one is none.
  if (path.empty() || path.size() >= SYS_MAX_PATH || memchr(path.data(), 0, path.size()) != nullptr) return 0;
  if (bytes == nullptr && size != 0) return 0;
  char target[SYS_MAX_PATH] = {};
  memcpy(target, path.data(), path.size());
  SysPathToSlash(target);
  // Beside the target, under a short name of its own, so that the earlier
  // file stays whole until the new one is complete.
  const char* slash = strrchr(target, '/');
  const int dirLen = slash != nullptr ? static_cast<int>(slash - target + 1) : 0;
  char temp[SYS_MAX_PATH + 32];
  snprintf(temp, sizeof(temp), "%.*s.dwn~%x.part", dirLen, target, g_tempSerial.fetch_add(1) + 1);
  if (strlen(temp) >= static_cast<size_t>(SYS_MAX_PATH)) return 0;
  FILE* f = SysFOpen(temp, "wb");
  if (f == nullptr) return 0;
  const bool written = WriteAll(bytes, size, f);
  const bool closed = SysFClose(f) == 0;
  if (written && closed && rename(temp, target) == 0) return 1;
  SysDeleteFile(temp);
  return 0;
}

void DEZUVNetSetWriteFileHook(DEZUVNetWriteHook hook) { g_writeHook.store(hook); }
