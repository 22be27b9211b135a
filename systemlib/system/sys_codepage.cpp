// GBK <-> UTF-16 conversion and the per-thread UTF-16 scratch buffers.
//
// The conversion is glibc's iconv GBK converter. Converting one character per
// iconv call is slow and an iconv descriptor must not be shared between
// threads, so the first conversion asks iconv once for every GBK character
// and every UTF-16 unit and keeps the answers in two tables (64 KB + 128 KB);
// later conversions, from any thread, only read the tables.
#include <errno.h>
#include <iconv.h>
#include <pthread.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "systemlib/system/systemapi.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

struct GbkTables {
  // toWide[(lead << 8) | trail] for lead >= 0x80 (two-byte characters), and
  // toWide[b] for a single byte b >= 0x80 that is a character on its own;
  // 0 = not a character.
  char16_t toWide[65536];
  // fromWide[u]: 0 no GBK form; < 0x100 one byte; else lead << 8 | trail.
  uint16_t fromWide[65536];
};

GbkTables* g_tables = nullptr;
std::once_flag g_tablesOnce;

size_t IconvOne(iconv_t cd, const char* in, size_t inLen, char* out, size_t outRoom) {
  char* pin = const_cast<char*>(in);
  char* pout = out;
  size_t left = inLen;
  size_t room = outRoom;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  if (iconv(cd, &pin, &left, &pout, &room) == static_cast<size_t>(-1)) return 0;
  if (left != 0) return 0;
  return outRoom - room;
}

void BuildTables() {
  GbkTables* t = static_cast<GbkTables*>(calloc(1, sizeof(GbkTables)));
  if (t == nullptr) return;
  iconv_t toW = iconv_open("UTF-16LE", "GBK");
  iconv_t toM = iconv_open("GBK", "UTF-16LE");
  if (toW != reinterpret_cast<iconv_t>(-1)) {
    char out[8];
    for (int b = 0x80; b <= 0xFF; ++b) {
      char in[1] = {static_cast<char>(b)};
      if (IconvOne(toW, in, 1, out, sizeof(out)) == 2) {
        t->toWide[b] = static_cast<char16_t>(static_cast<uint8_t>(out[0]) |
                                             (static_cast<uint8_t>(out[1]) << 8));
      }
    }
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
      for (int trail = 0x40; trail <= 0xFE; ++trail) {
        char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        if (IconvOne(toW, in, 2, out, sizeof(out)) == 2) {
          t->toWide[(lead << 8) | trail] = static_cast<char16_t>(
              static_cast<uint8_t>(out[0]) | (static_cast<uint8_t>(out[1]) << 8));
        }
      }
    }
    iconv_close(toW);
  }
  if (toM != reinterpret_cast<iconv_t>(-1)) {
    char out[8];
    for (uint32_t u = 0x80; u <= 0xFFFF; ++u) {
      if (u >= 0xD800 && u <= 0xDFFF) continue;  // surrogates have no GBK form
      char in[2] = {static_cast<char>(u & 0xFF), static_cast<char>(u >> 8)};
      size_t n = IconvOne(toM, in, 2, out, sizeof(out));
      if (n == 1) {
        t->fromWide[u] = static_cast<uint8_t>(out[0]);
      } else if (n == 2) {
        t->fromWide[u] = static_cast<uint16_t>((static_cast<uint8_t>(out[0]) << 8) |
                                               static_cast<uint8_t>(out[1]));
      }
    }
    iconv_close(toM);
  }
  g_tables = t;
}

const GbkTables* Tables() {
  std::call_once(g_tablesOnce, BuildTables);
  return g_tables;
}

}  // namespace

int32_t SysMbToWc(char16_t* dst, const char* src, int32_t size) {
  if (dst == nullptr || src == nullptr) return -3;
  if (size <= 0) return -4;
  const GbkTables* t = nullptr;
  const uint8_t* s = reinterpret_cast<const uint8_t*>(src);
  int32_t n = 0;
  while (*s != 0 && n < size - 1) {
    uint8_t b = *s;
    if (b < 0x80) {
      dst[n++] = b;
      ++s;
      continue;
    }
    if (t == nullptr) t = Tables();
    char16_t w = 0;
    if (t != nullptr) {
      if (s[1] != 0) w = t->toWide[(b << 8) | s[1]];
      if (w != 0) {
        s += 2;
      } else {
        w = t->toWide[b];
        ++s;
      }
    } else {
      ++s;
    }
    dst[n++] = w != 0 ? w : kReplacement;
  }
  dst[n] = 0;
  return 0;
}

int32_t SysWcToMb(char* dst, const char16_t* src, int32_t size) {
  if (dst == nullptr || src == nullptr) return -3;
  if (size <= 0) return -4;
  const GbkTables* t = nullptr;
  int32_t n = 0;
  for (const char16_t* p = src; *p != 0; ++p) {
    uint16_t u = static_cast<uint16_t>(*p);
    if (u < 0x80) {
      if (n + 1 > size - 1) break;
      dst[n++] = static_cast<char>(u);
      continue;
    }
    if (t == nullptr) t = Tables();
    uint16_t m = t != nullptr ? t->fromWide[u] : 0;
    if (m == 0) continue;  // no GBK form: dropped
    if (m < 0x100) {
      if (n + 1 > size - 1) break;
      dst[n++] = static_cast<char>(m);
    } else {
      if (n + 2 > size - 1) break;
      dst[n++] = static_cast<char>(m >> 8);
      dst[n++] = static_cast<char>(m & 0xFF);
    }
  }
  dst[n] = 0;
  return 0;
}

int32_t SysWcToMbExact(char* dst, const char16_t* src, int32_t size) {
  if (dst == nullptr || src == nullptr) return -3;
  if (size <= 0) return -4;
  dst[0] = 0;
  size_t units = 0;
  while (src[units] != 0) ++units;
  if (units > static_cast<size_t>(INT32_MAX / 2 - 2)) return -1;
  // A GBK form holds at most two bytes per unit; the text read back must be
  // the very same units, which also refuses two characters sharing one form.
  std::vector<char> narrow(units * 2 + 1, 0);
  std::vector<char16_t> back(units + 2, 0);
  SysWcToMb(narrow.data(), src, static_cast<int32_t>(narrow.size()));
  SysMbToWc(back.data(), narrow.data(), static_cast<int32_t>(back.size()));
  const size_t len = strlen(narrow.data());
  if (memcmp(back.data(), src, (units + 1) * sizeof(char16_t)) != 0 || len + 1 > static_cast<size_t>(size)) {
    return -1;
  }
  memcpy(dst, narrow.data(), len + 1);
  return 0;
}

// ---------------------------------------------------------------------------
// Per-thread scratch table of SysTempWStr.

namespace {

constexpr int kTempSlots = 32;
constexpr int kTempUnits = 1024;

struct TempSlot {
  _tagSysThreadId_t tid;
  char16_t buf[kTempUnits];
};

TempSlot g_tempSlots[kTempSlots];
int g_tempCount = 0;
sysHandle g_tempMutex = nullptr;
std::once_flag g_tempMutexOnce;

// A thread beyond the table's 32 slots gets a buffer of its own instead of
// sharing (or overrunning) a slot.
thread_local char16_t t_overflowBuf[kTempUnits];

struct TempWStrInit {
  TempWStrInit() {
    SysInitTempWStrMutex();
    atexit(SysReleaseGlobalMutex);
  }
};
TempWStrInit g_tempInit;

}  // namespace

void SysInitTempWStrMutex() {
  std::call_once(g_tempMutexOnce, [] { g_tempMutex = SysCreateMutex(); });
}

void SysReleaseGlobalMutex() {
  sysHandle h = g_tempMutex;
  g_tempMutex = nullptr;
  if (h != nullptr) SysCloseMutex(h);
}

char16_t* SysTempWStr(const char* src) {
  SysInitTempWStrMutex();
  char16_t* buf = nullptr;
  {
    CSysAutoLock lock(g_tempMutex);
    _tagSysThreadId_t me;
    SysGetThreadId(&me);
    for (int i = 0; i < g_tempCount; ++i) {
      if (g_tempSlots[i].tid.id == me.id && g_tempSlots[i].tid.zero == me.zero) {
        buf = g_tempSlots[i].buf;
        break;
      }
    }
    if (buf == nullptr && g_tempCount < kTempSlots) {
      g_tempSlots[g_tempCount].tid = me;
      buf = g_tempSlots[g_tempCount].buf;
      ++g_tempCount;
    }
  }
  // The slot belongs to this thread alone, so it is filled outside the lock.
  if (buf == nullptr) buf = t_overflowBuf;
  memset(buf, 0, sizeof(char16_t) * kTempUnits);
  if (src != nullptr) SysMbToWc(buf, src, kTempUnits - 1);
  return buf;
}
