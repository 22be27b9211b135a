// Memory, narrow and UTF-16 strings, number parsing and formatting.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "systemlib/system/systemapi.h"

// Wraps the C memory and string calls so that null pointers are tolerated, repeats the string set
// for UTF-16 text, and converts between numbers and text. Sizes are capacities in characters or
// units, terminator included. A copy or join that would not fit leaves the destination unchanged,
// except in SysWcsCpy, which cuts the text short. Nothing is kept between calls, so their order
// does not matter.
void* SysMemCpy(void* dst, const void* src, size_t n) {
  if (n == 0 || dst == nullptr || src == nullptr) return dst;
  // memmove: callers sometimes shift a record inside its own array.
  return memmove(dst, src, n);
}

void* SysMemSet(void* buf, int32_t value, size_t n) {
  if (n == 0 || buf == nullptr) return buf;
  // The mask keeps the low byte: -1 fills with 0xFF and 0x1234 with 0x34.
  return memset(buf, value & 0xFF, n);
}

int32_t SysMemCmp(const void* a, const void* b, size_t n) {
  // Returns before the pointers are used, so null is accepted when n is 0.
  if (n == 0) return 0;
  return memcmp(a, b, n);
}

int32_t SysSprintf(char* buf, const char* fmt, ...) {
  if (buf == nullptr || fmt == nullptr) return -4;
  va_list ap;
  va_start(ap, fmt);
  int r = vsprintf(buf, fmt, ap);
  va_end(ap);
  return r;
}

char* SysStrChr(const char* s, int32_t c) {
  if (s == nullptr) return nullptr;
  // Searching for 0 finds the terminator, so the result is then the end of s.
  return const_cast<char*>(strchr(s, c));
}

char* SysStrStr(const char* text, const char* pattern) {
  if (text == nullptr || pattern == nullptr) return nullptr;
  return const_cast<char*>(strstr(text, pattern));
}

int32_t SysStrLen(const char* s) { return s == nullptr ? 0 : static_cast<int32_t>(strlen(s)); }

char* SysStrCpy(char* dst, int32_t size, const char* src) {
  if (dst == nullptr || src == nullptr || size <= 0) return dst;
  size_t len = strlen(src);
  // Room for the terminator is required: "abcd" needs size 5, and size 4 leaves dst untouched.
  if (len >= static_cast<size_t>(size)) return dst;
  memmove(dst, src, len + 1);
  return dst;
}

char* SysStrNCpy(char* dst, int32_t size, const char* src, int32_t count) {
  if (dst == nullptr || count < 0 || count >= size) return dst;
  int32_t i = 0;
  if (src != nullptr) {
    for (; i < count && src[i] != '\0'; ++i) dst[i] = src[i];
  }
  // Pads up to count only. With count 3, "a" gives one letter and two zeros, while "abcdef" gives
  // three letters and no terminator.
  for (; i < count; ++i) dst[i] = '\0';
  return dst;
}

char* SysStrCat(char* dst, int32_t size, const char* src) {
  if (dst == nullptr || size <= 0) return dst;
  size_t dl = strlen(dst);
  size_t sl = src == nullptr ? 0 : strlen(src);
  // Both lengths are measured before anything is written, so dst can be appended to itself. "abc"
  // plus "de" needs size 6.
  if (dl + sl >= static_cast<size_t>(size)) return dst;
  if (sl > 0) memmove(dst + dl, src, sl);
  dst[dl + sl] = '\0';
  return dst;
}

int32_t SysStrCmp(const char* a, const char* b) {
  if (a == nullptr) a = "";
  if (b == nullptr) b = "";
  int r = strcmp(a, b);
  // strcmp promises only a sign; this narrows it to exactly -1, 0 or 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// ---------------------------------------------------------------------------

int32_t SysWcsLen(const char16_t* s) {
  if (s == nullptr) return 0;
  int32_t n = 0;
  while (s[n] != 0) ++n;
  // Counts 16-bit units, so a surrogate pair adds two.
  return n;
}

char16_t* SysWcsRChr(const char16_t* s, char16_t c) {
  if (s == nullptr || s[0] == 0) return nullptr;
  const char16_t* found = nullptr;
  // Stops before the terminator, so searching for 0 gives null, unlike SysStrChr.
  for (const char16_t* p = s; *p != 0; ++p) {
    if (*p == c) found = p;
  }
  return const_cast<char16_t*>(found);
}

char16_t* SysWcsStr(const char16_t* text, const char16_t* pattern) {
  if (text == nullptr || text[0] == 0) return nullptr;
  if (pattern == nullptr || pattern[0] == 0) return const_cast<char16_t*>(text);
  for (const char16_t* p = text; *p != 0; ++p) {
    int32_t i = 0;
    while (pattern[i] != 0 && p[i] == pattern[i]) ++i;
    // The inner loop cannot run past the text: its terminator never equals a nonzero pattern unit.
    if (pattern[i] == 0) return const_cast<char16_t*>(p);
  }
  return nullptr;
}

char16_t* SysWcsCpy(char16_t* dst, int32_t size, const char16_t* src) {
  if (dst == nullptr || size <= 0) return dst;
  if (src == nullptr) {
    dst[0] = 0;
    return dst;
  }
  int32_t i = 0;
  // Keeps one unit for the terminator: size 4 turns "abcdef" into "abc".
  for (; i < size - 1 && src[i] != 0; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

char16_t* SysWcsNCpy(char16_t* dst, int32_t size, const char16_t* src, int32_t count) {
  if (dst == nullptr || count <= 0 || count >= size) return dst;
  int32_t i = 0;
  if (src != nullptr) {
    for (; i < count && src[i] != 0; ++i) dst[i] = src[i];
  }
  for (; i < count; ++i) dst[i] = 0;
  return dst;
}

char16_t* SysWcsCat(char16_t* dst, int32_t size, const char16_t* src) {
  if (dst == nullptr || size <= 0) return dst;
  int32_t dl = SysWcsLen(dst);
  int32_t sl = SysWcsLen(src);
  if (dl + sl >= size) return dst;
  for (int32_t i = 0; i < sl; ++i) dst[dl + i] = src[i];
  dst[dl + sl] = 0;
  return dst;
}

int32_t SysWcsCmp(const char16_t* a, const char16_t* b) {
  static const char16_t kEmpty[1] = {0};
  if (a == nullptr) a = kEmpty;
  if (b == nullptr) b = kEmpty;
  while (*a != 0 && *a == *b) {
    ++a;
    ++b;
  }
  uint16_t ua = static_cast<uint16_t>(*a);
  uint16_t ub = static_cast<uint16_t>(*b);
  return ua < ub ? -1 : (ua > ub ? 1 : 0);
}

// ---------------------------------------------------------------------------

static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
// Compares ranges directly, so the locale has no effect and negative char values are harmless.
static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int64_t SysAtoi(const char* s) {
  if (s == nullptr) return 0;
  while (IsSpace(*s)) ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') {
    neg = *s == '-';
    ++s;
  }
  // Unsigned accumulation: an overlong number wraps instead of overflowing.
  uint64_t v = 0;
  while (IsDigit(*s)) {
    v = v * 10u + static_cast<uint64_t>(*s - '0');
    ++s;
  }
  // Negates modulo 2^64, which is defined for unsigned values: 5 becomes 2^64 - 5, and the cast
  // gives -5.
  if (neg) v = 0u - v;
  return static_cast<int64_t>(v);
}

float SysAtof(const char* s) {
  if (s == nullptr || *s == '\0') return 0.0f;
  bool neg = false;
  if (*s == '+' || *s == '-') {
    neg = *s == '-';
    ++s;
  }
  float value = 0.0f;
  float factor = 1.0f;
  bool fraction = false;
  for (; *s != '\0'; ++s) {
    if (*s == '.') {
      fraction = true;
      continue;
    }
    if (!IsDigit(*s)) break;
    float d = static_cast<float>(*s - '0');
    if (fraction) {
      // Each fraction digit weighs a tenth of the one before: "1.25" goes 1, 1.2, 1.25. Exponents
      // are not read, so "1e3" gives 1.
      factor /= 10.0f;
      value += d * factor;
    } else {
      value = value * 10.0f + d;
    }
  }
  return neg ? -value : value;
}

char* SysIntToStr(int32_t value, char* buf) {
  if (buf == nullptr) return nullptr;
  // 12 fits the longest result, "-2147483648", which is 11 characters plus the terminator.
  int n = snprintf(buf, 12, "%d", value);
  return n > 0 ? buf : nullptr;
}

char16_t* SysIntToWStr(int32_t value, char16_t* buf) {
  if (buf == nullptr) return nullptr;
  char tmp[128];
  memset(tmp, 0, sizeof(tmp));
  snprintf(tmp, sizeof(tmp), "%d", value);
  if (tmp[0] == '\0') return nullptr;
  // The text is at most 11 characters; the conversion writes only that much.
  SysMbToWc(buf, tmp, 128);
  return buf;
}
