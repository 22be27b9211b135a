// Allocation, math wrappers, identifiers, logging and the WGS-84 to GCJ-02
// coordinate transform.
#include <sys/random.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "systemlib/system/systemapi.h"

// Supplies zeroed memory, identifiers, log lines and a coordinate shift to the rest of the system.
// Identifiers are made from random bytes, turned into 32 hex digits, and placed by a caller's
// format into file names and paths. A log line goes to the hook if one is set, otherwise to
// log.txt in the folder taken from the base path. The coordinate shift adds position-dependent
// offsets and a small pseudo-random term whose state is shared by all calls. Memory from SysMalloc
// is released with SysFree.
void* SysMalloc(size_t n) { return calloc(1, n == 0 ? 1 : n); }
void SysFree(void* p) { free(p); }

float SysFAbs(float v) { return v < 0.0f ? -v : v; }
// Negates in unsigned arithmetic because negating the smallest 64-bit value would overflow; that
// value comes back unchanged and still negative.
int64_t SysAbs(int64_t v) { return v < 0 ? static_cast<int64_t>(0u - static_cast<uint64_t>(v)) : v; }
double SysSqrt(double v) { return std::sqrt(v); }
float SysCos(float v) { return std::cos(v); }
float SysSin(float v) { return std::sin(v); }
float SysASin(float v) { return std::asin(v); }

// ---------------------------------------------------------------------------
// Identifiers

void SysUuidGenerate(_taguuid_t* out) {
  if (out == nullptr) return;
  unsigned char b[16];
  size_t got = 0;
  // getrandom may deliver fewer bytes than asked, so the loop goes on where it stopped. An error
  // or zero ends it, and the fallback fills the rest.
  while (got < sizeof(b)) {
    ssize_t r = getrandom(b + got, sizeof(b) - got, 0);
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  if (got < sizeof(b)) {
    // No entropy source: fall back to a time-seeded generator rather than
    // hand out an all-zero ("none") identifier.
    static std::atomic<uint64_t> state{0};
    uint64_t s = state.fetch_add(0x9E3779B97F4A7C15ull) ^ static_cast<uint64_t>(time(nullptr));
    // Starts at got, so random bytes already received are kept.
    for (size_t i = got; i < sizeof(b); ++i) {
      s = s * 6364136223846793005ull + 1442695040888963407ull;
      // Takes the top byte, as the low bits of such a linear generator repeat with short periods.
      b[i] = static_cast<unsigned char>(s >> 56);
    }
  }
  memcpy(out, b, 16);
  // A random (version 4, RFC 4122 variant) identifier.
  out->Data3 = static_cast<uint16_t>((out->Data3 & 0x0FFF) | 0x4000);
  // The fixed bits replace random ones: Data3 0xABCD becomes 0x4BCD and a first byte 0xFF becomes
  // 0xBF. They also mean the result is not all zero.
  out->Data4[0] = static_cast<uint8_t>((out->Data4[0] & 0x3F) | 0x80);
}

// Writes 8 + 4 + 4 + 16 = 32 uppercase digits without dashes, plus the terminator, hence 33 bytes.
// The fields are printed as numbers, so the text does not follow their byte order in memory.
char* SysUuidToStr(const _taguuid_t* u, char* buf33) {
  if (u == nullptr || buf33 == nullptr) return buf33;
  snprintf(buf33, 33, "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", u->Data1, u->Data2, u->Data3,
           u->Data4[0], u->Data4[1], u->Data4[2], u->Data4[3], u->Data4[4], u->Data4[5], u->Data4[6],
           u->Data4[7]);
  return buf33;
}

int32_t SysStrToUuid(const char* text, _taguuid_t* out) {
  if (text == nullptr || out == nullptr) return -4;
  // %X stores a full unsigned int, so the narrower fields cannot be scanned into directly. Zeroed
  // values leave fields that the text does not reach at 0.
  unsigned int v[11] = {};
  sscanf(text, "%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
         &v[6], &v[7], &v[8], &v[9], &v[10]);
  out->Data1 = v[0];
  out->Data2 = static_cast<uint16_t>(v[1]);
  out->Data3 = static_cast<uint16_t>(v[2]);
  for (int i = 0; i < 8; ++i) out->Data4[i] = static_cast<uint8_t>(v[3 + i]);
  return 0;
}

// Looks at the first 32 characters only, so a file name that begins with an identifier passes as
// well.
int32_t SysIsUuidStr(const char* text) {
  if (text == nullptr) return 0;
  for (int i = 0; i < 32; ++i) {
    char c = text[i];
    bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    if (!hex) return 0;  // also stops at the terminator of a short text
  }
  return 1;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

// fmt receives the identifier as a string and so needs one %s. The 256-byte buffer is cleared
// first, and null inputs leave it empty.
char* SysFormatUuid(const char* fmt, const _taguuid_t* uuid, char* buf256) {
  if (buf256 == nullptr) return nullptr;
  memset(buf256, 0, SYS_MAX_FILENAME);
  if (fmt == nullptr || uuid == nullptr) return buf256;
  char id[33] = {};
  SysUuidToStr(uuid, id);
  char tmp[1024];
  int n = snprintf(tmp, sizeof(tmp), fmt, id);
  // snprintf reports the full length even when it cut the text, so a result too long leaves the
  // buffer empty instead of giving a shortened name.
  if (n >= 0 && n < SYS_MAX_FILENAME) memcpy(buf256, tmp, static_cast<size_t>(n) + 1);
  return buf256;
}

char* SysFormatUuid2(const char* fmt, const _taguuid_t* a, const _taguuid_t* b, char* buf256) {
  if (buf256 == nullptr) return nullptr;
  memset(buf256, 0, SYS_MAX_FILENAME);
  if (fmt == nullptr || a == nullptr || b == nullptr) return buf256;
  char ida[33] = {};
  char idb[33] = {};
  SysUuidToStr(a, ida);
  SysUuidToStr(b, idb);
  char tmp[1024];
  int n = snprintf(tmp, sizeof(tmp), fmt, ida, idb);
  if (n >= 0 && n < SYS_MAX_FILENAME) memcpy(buf256, tmp, static_cast<size_t>(n) + 1);
  return buf256;
}

#pragma GCC diagnostic pop

// Joins base and name without adding a separator, so base must bring its own: "/d/" with "%s.dat"
// gives "/d/", the 32 digits and ".dat". If the name comes out empty, the result is base alone.
char* SysMakeUuidPath(const char* base, const char* fmt, const _taguuid_t* uuid, char* buf512) {
  if (buf512 == nullptr) return nullptr;
  memset(buf512, 0, SYS_MAX_PATH);
  char name[SYS_MAX_FILENAME];
  SysFormatUuid(fmt, uuid, name);
  SysStrCpy(buf512, SYS_MAX_PATH, base == nullptr ? "" : base);
  // A path that would not fit is emptied, since a cut one could name a different file.
  if (SysStrLen(buf512) + SysStrLen(name) >= SYS_MAX_PATH) {
    memset(buf512, 0, SYS_MAX_PATH);
    return buf512;
  }
  SysStrCat(buf512, SYS_MAX_PATH, name);
  return buf512;
}

// Works as SysMakeUuidPath does, with a filling the first %s of fmt and b the second.
char* SysMakeUuidPath2(const char* base, const char* fmt, const _taguuid_t* a, const _taguuid_t* b,
                       char* buf512) {
  if (buf512 == nullptr) return nullptr;
  memset(buf512, 0, SYS_MAX_PATH);
  char name[SYS_MAX_FILENAME];
  SysFormatUuid2(fmt, a, b, name);
  SysStrCpy(buf512, SYS_MAX_PATH, base == nullptr ? "" : base);
  if (SysStrLen(buf512) + SysStrLen(name) >= SYS_MAX_PATH) {
    memset(buf512, 0, SYS_MAX_PATH);
    return buf512;
  }
  SysStrCat(buf512, SYS_MAX_PATH, name);
  return buf512;
}

// ---------------------------------------------------------------------------
// Logging

namespace {

std::atomic<SysLogHookProc> g_logHook{nullptr};
// Guards g_logBase, whose text could otherwise be copied while another thread is replacing it.
std::mutex g_logBaseLock;
char g_logBase[SYS_MAX_PATH] = {};

}  // namespace

void SysSetLogHook(SysLogHookProc hook) { g_logHook.store(hook); }

void SysSetLogBasePath(const char* path) {
  std::lock_guard<std::mutex> lock(g_logBaseLock);
  memset(g_logBase, 0, sizeof(g_logBase));
  if (path != nullptr) SysStrCpy(g_logBase, SYS_MAX_PATH, path);
}

char* SysGetLogDir(char* buf, int32_t size) {
  if (buf == nullptr || size <= 0) return buf;
  memset(buf, 0, static_cast<size_t>(size));
  {
    std::lock_guard<std::mutex> lock(g_logBaseLock);
    SysStrCpy(buf, size, g_logBase);
  }
  // The folder is what precedes the last '/': "/d/run/" gives "/d/run", but "/d/run" gives "/d". A
  // base without a slash gives an empty string, which SysLog takes as no log folder.
  char* slash = strrchr(buf, '/');
  if (slash == nullptr) {
    buf[0] = '\0';
  } else {
    memset(slash, 0, strlen(slash));
  }
  return buf;
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

// Returns the hook's own result, or 0 on every other path, so 0 does not tell whether a line was
// written. A format of 512 or more characters is dropped. No line break is added.
int32_t SysLog(const char* fmt, ...) {
  if (fmt == nullptr) return 0;
  if (strlen(fmt) >= 512) return 0;
  char text[1388];
  memset(text, 0, sizeof(text));
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(text, sizeof(text), fmt, ap);  // cut at 1,387 characters
  va_end(ap);
  SysLogHookProc hook = g_logHook.load();
  // With a hook set, the log file is not touched; setting a null hook returns to the file.
  if (hook != nullptr) return hook(text);
  char dir[SYS_MAX_PATH];
  SysGetLogDir(dir, sizeof(dir));
  // Without a base path there is no log folder: nothing is written (rather
  // than a "log.txt" at the root of the file system).
  if (dir[0] == '\0') return 0;
  char path[SYS_MAX_PATH];
  memset(path, 0, sizeof(path));
  if (snprintf(path, sizeof(path), "%s/log.txt", dir) >= SYS_MAX_PATH) return 0;
  // Append mode does not create folders in SysFOpen, so the log folder must exist already. Opening
  // and closing for each line pushes it out of the stream buffer at once.
  FILE* f = SysFOpen(path, "ab");
  if (f == nullptr) return 0;
  SysFWrite(text, static_cast<int32_t>(strlen(text)), f);
  SysFClose(f);
  return 0;
}

#pragma GCC diagnostic pop

// ---------------------------------------------------------------------------
// WGS-84 to GCJ-02

namespace {

constexpr double kPi = 3.1415926;
constexpr double kTwoPi = 6.28318530717959;
// 3,600 seconds times 1,024, so one unit is 1/1024 of a second of arc; 105 degrees are 387,072,000
// units.
constexpr double kUnitsPerDegree = 3686400.0;

// Advanced twice by every transform; callers do not transform from two
// threads at once, the atomic only keeps a stray concurrent call defined.
std::atomic<double> g_gpsRandom{0.0};

// Scales and shifts u, keeps the remainder modulo 2 and halves it, so results lie from 0 up to but
// not including 1. Starting at 0, the sequence goes to 0.5 and then 0.75.
double GpsRandomStep(double u) {
  double v = u * 314159269.0 + 453806245.0;
  double half = std::trunc(v / 2.0);
  return (v - 2.0 * half) / 2.0;
}

}  // namespace

// Reduces the angle to 0..kPi and sums the sine series up to the 11th power. Near kPi it is off by
// about 0.0004, so replacing it with std::sin would change the coordinates produced.
double SysGpsSin(double x) {
  double a = std::fabs(x);
  a -= std::trunc(a / kTwoPi) * kTwoPi;
  bool folded = false;
  if (a > kPi) {
    a -= kPi;
    folded = true;
  }
  double a2 = a * a;
  double a3 = a2 * a;
  double a5 = a3 * a2;
  double a7 = a5 * a2;
  double a9 = a7 * a2;
  double a11 = a9 * a2;
  double s = a - a3 / 6.0 + a5 / 120.0 - a7 / 5040.0 + a9 / 362880.0 - a11 / 39916800.0;
  // Sine is odd, and a half turn also flips its sign; when both apply they cancel, hence the
  // comparison.
  if ((x < 0) != folded) s = -s;
  return s;
}

int32_t SysWgsToGcj(uint32_t lon, uint32_t lat, int32_t height, uint32_t* outLon, uint32_t* outLat) {
  const int32_t kRefused = -27137;  // the bit pattern FFFF95FF
  double lambda = static_cast<double>(lon) / kUnitsPerDegree;
  double phi = static_cast<double>(lat) / kUnitsPerDegree;
  // Outside this box, or above height 5000, no shift is applied: the outputs are set to 0 and an
  // error is returned before the pseudo-random state moves.
  if (height > 5000 || lambda < 72.004 || lambda > 137.8347 || phi < 0.8293 || phi > 55.8271) {
    if (outLon != nullptr) *outLon = 0;
    if (outLat != nullptr) *outLat = 0;
    return kRefused;
  }
  double x = lambda - 105.0;
  double y = phi - 35.0;
  auto S = SysGpsSin;
  double common = 0.6667 * (20.0 * S(6.0 * kPi * x) + 20.0 * S(2.0 * kPi * x));
  double dl = 300.0 + x + 2.0 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * std::sqrt(std::fabs(x)) + common +
              0.6667 * (20.0 * S(kPi * x) + 40.0 * S(kPi * x / 3.0)) +
              0.6667 * (150.0 * S(kPi * x / 12.0) + 300.0 * S(kPi * x / 30.0));
  double dp = -100.0 + 2.0 * x + 3.0 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * std::sqrt(std::fabs(x)) + common +
              0.6667 * (20.0 * S(kPi * y) + 40.0 * S(kPi * y / 3.0)) +
              0.6667 * (160.0 * S(kPi * y / 12.0) + 320.0 * S(kPi * y / 30.0));
  // Each accepted call takes two steps, one per axis, so repeating the same position gives
  // slightly different results. Storing r2 lets the next call continue the sequence.
  double r1 = GpsRandomStep(g_gpsRandom.load());
  double r2 = GpsRandomStep(r1);
  g_gpsRandom.store(r2);
  double a = dl + height * 0.001 + r1;
  double b = dp + height * 0.001 + r2;
  double s = S(phi * 0.0174532925199433);
  // Flattening term of the ellipsoid at this latitude. Below, the offsets in metres become degrees
  // by dividing by the radius of curvature: along the parallel, shortened by cosPhi, for
  // longitude, and along the meridian for latitude.
  double w = 1.0 - 0.00669342 * s * s;
  double cosPhi = std::cos(phi * 0.0174532925199433);
  double outL = lambda + a * 180.0 / (6378245.0 / std::sqrt(w) * cosPhi * kPi);
  double outP = phi + b * 180.0 / (6335552.7273521 / (w * std::sqrt(w)) * kPi);
  if (outLon != nullptr) *outLon = static_cast<uint32_t>(outL * kUnitsPerDegree);
  if (outLat != nullptr) *outLat = static_cast<uint32_t>(outP * kUnitsPerDegree);
  return 0;
}

// Takes 1/100000 degree and overwrites both values only on success. Returns 1 when converted and 0
// when left alone, the reverse of SysWgsToGcj's convention.
int32_t SysGpsTransform(int32_t* lon, int32_t* lat) {
  if (lon == nullptr || lat == nullptr) return 0;
  // Negative coordinates lie outside the covered box anyway.
  if (*lon < 0 || *lat < 0) return 0;
  // 3,686,400 units per degree divided by 100,000 is 36.864, so 10,500,000 (105 degrees) becomes
  // 387,072,000.
  double dl = *lon * 36.864;
  double dp = *lat * 36.864;
  // Checked while still a double, because converting a value beyond 32 bits to uint32_t is
  // undefined.
  if (dl >= 4294967296.0 || dp >= 4294967296.0) return 0;
  uint32_t l = static_cast<uint32_t>(dl);
  uint32_t p = static_cast<uint32_t>(dp);
  uint32_t ol = 0;
  uint32_t op = 0;
  // Leaves before the write-back, so the zeros stored for a refused position do not reach the
  // caller.
  if (SysWgsToGcj(l, p, 0, &ol, &op) != 0) return 0;
  *lon = static_cast<int32_t>(ol / 36.864);
  *lat = static_cast<int32_t>(op / 36.864);
  return 1;
}
