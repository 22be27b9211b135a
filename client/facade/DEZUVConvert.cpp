/*
 * Converts single values between the online logic's records and the screens' objects: identifiers,
 * points, texts, paths and dates. The functions share no state and report no errors; unusable
 * input becomes nil, an empty field or the nearest value in range. Paths are checked by
 * DEZUVIsUTF8 when read, and both date writers go through DateSeconds.
 */
#include "client/facade/DEZUVConvert.h"

#include <cmath>
#include <limits>

#include "client/cloud/DEZUVNetText.h"

// The memcpy conversions below rely on equal sizes.
static_assert(sizeof(_DEZUVUuid_t) == sizeof(_taguuid_t));
static_assert(sizeof(_DEZUVShapePoint_t) == sizeof(tagPoint_t));

_DEZUVUuid_t DEZUVUuidFromRecord(const _taguuid_t& id) {
  _DEZUVUuid_t out;
  std::memcpy(&out, &id, sizeof(out));
  return out;
}

_taguuid_t DEZUVUuidToRecord(const _DEZUVUuid_t& id) {
  _taguuid_t out;
  std::memcpy(&out, &id, sizeof(out));
  return out;
}

_DEZUVShapePoint_t DEZUVShapePointFromRecord(const tagPoint_t& point) { return {point.x, point.y}; }

tagPoint_t DEZUVShapePointToRecord(const _DEZUVShapePoint_t& point) { return {point.x, point.y}; }

DEZUVText DEZUVTextFromUnits(const char16_t* units, size_t maxUnits) {
  return DEZUVNetTextFromUTF16(units, maxUnits);
}

void DEZUVTextToUnits(const DEZUVText& text, char16_t* dst, size_t dstUnits) {
  if (!text) return;
  DEZUVNetTextToUTF16(*text, dst, dstUnits);
}

// The lead byte gives the number of continuation bytes and the smallest code point that needs that
// length.
bool DEZUVIsUTF8(const char* bytes, size_t length) {
  const auto* s = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0;
  while (i < length) {
    const unsigned char b0 = s[i];
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    size_t extra;
    uint32_t cp, min;
    if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // i is below length here, so the subtraction cannot wrap. A three-byte lead with two bytes
    // left gives 2 <= 2 and is refused before reading past the end.
    if (length - i <= extra) return false;
    for (size_t k = 1; k <= extra; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
      // Each continuation byte adds six bits: E2 82 AC runs 0x2, 0x82, 0x20AC.
      cp = (cp << 6) | (s[i + k] & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

DEZUVText DEZUVPathFromBytes(const char* bytes, size_t maxBytes) {
  if (bytes == nullptr) return std::nullopt;
  // A field without a terminator is read to its end and no further.
  const size_t length = strnlen(bytes, maxBytes);
  if (!DEZUVIsUTF8(bytes, length)) return std::nullopt;
  return std::string(bytes, length);
}

void DEZUVPathToBytes(const DEZUVText& path, char* dst, size_t dstBytes) {
  if (dst == nullptr || dstBytes == 0) return;
  // The strict comparison leaves room for the terminator. A path with an inner zero is refused, as
  // it would read back shortened.
  if (path && path->size() < dstBytes && path->find('\0') == std::string::npos) {
    std::memcpy(dst, path->data(), path->size());
    dst[path->size()] = 0;
  } else {
    dst[0] = 0;
  }
}

DEZUVDate DEZUVDateFromRecord(int64_t seconds) { return static_cast<double>(seconds); }

DEZUVDate DEZUVDateFromRecordOrNil(int64_t seconds) {
  if (seconds == 0) return std::nullopt;
  return DEZUVDateFromRecord(seconds);
}

namespace {
template <class Int>
Int DateSeconds(const DEZUVDate& date) {
  // NaN would pass both range tests below and reach the cast, which is undefined for it.
  if (!date || std::isnan(*date)) return 0;
  const double whole = std::trunc(*date);
  // Compared as doubles: the upper end of int64 is not exact in a double.
  if (whole <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  // For int64 the maximum rounds up to 2^63 as a double, which the cast could not hold; >= catches
  // that value as well.
  if (whole >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
  return static_cast<Int>(whole);
}
}  // namespace

int32_t DEZUVDateToRecord32(const DEZUVDate& date) { return DateSeconds<int32_t>(date); }

int64_t DEZUVDateToRecord64(const DEZUVDate& date) { return DateSeconds<int64_t>(date); }
