// DEZUVConvert.h - the rules every value object follows between the online
// logic's records and the screens' objects, written once:
//  - a FromRecord conversion clears the target, then sets each property; a
//    nested object missing after the clear is created and held by the target
//    alone, an existing one is refilled in place (DEZUVNested);
//  - an array property is always replaced by a new array, empty (never nil)
//    for a count of 0 or less (DEZUVArrayFromRecords);
//  - a ToRecord conversion zero-fills the record first (DEZUVZeroRecord); a
//    nil nested object reads as all zero;
//  - UTF-16 fields read up to their first zero unit (never past the field);
//    a text written into N units keeps at most N-1, never ending in the first
//    half of a surrogate pair; an unpaired surrogate reads as U+FFFD; a nil
//    text writes nothing;
//  - path fields are zero-terminated UTF-8: bytes that are not UTF-8 read as
//    nil; a path is written only when it is shorter than the field;
//  - times are whole seconds since 1970; a nil date writes 0;
//  - flags read YES for any non-zero value and write 1 or 0;
//  - numbers are copied unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "client/facade/DEZUVTypes.h"
#include "core/foundation/MonitorValue.h"
#include "systemlib/system/systemapi.h"

// Identifiers and points: the same bytes on both sides.
_DEZUVUuid_t DEZUVUuidFromRecord(const _taguuid_t& id);
_taguuid_t DEZUVUuidToRecord(const _DEZUVUuid_t& id);
_DEZUVShapePoint_t DEZUVShapePointFromRecord(const tagPoint_t& point);
tagPoint_t DEZUVShapePointToRecord(const _DEZUVShapePoint_t& point);

// Zero-fills a plain record.
template <class R>
void DEZUVZeroRecord(R* record) {
  static_assert(std::is_trivially_copyable_v<R>);
  std::memset(static_cast<void*>(record), 0, sizeof(R));
}

// UTF-16 text of at most maxUnits units, ending at the first zero unit. A
// null field gives the empty text (a read text is never nil).
DEZUVText DEZUVTextFromUnits(const char16_t* units, size_t maxUnits);
template <size_t N>
DEZUVText DEZUVTextFromRecord(const char16_t (&field)[N]) {
  return DEZUVTextFromUnits(field, N);
}
// Writes the text cut to dstUnits-1 units and a terminating zero, the rest of
// the field zeroed; a nil text leaves the field as it was.
void DEZUVTextToUnits(const DEZUVText& text, char16_t* dst, size_t dstUnits);
template <size_t N>
void DEZUVTextToRecord(const DEZUVText& text, char16_t (&field)[N]) {
  DEZUVTextToUnits(text, field, N);
}

// Zero-terminated UTF-8 path of at most maxBytes bytes; nil when the bytes
// are not UTF-8 (or the field is null).
DEZUVText DEZUVPathFromBytes(const char* bytes, size_t maxBytes);
template <size_t N>
DEZUVText DEZUVPathFromRecord(const char (&field)[N]) {
  return DEZUVPathFromBytes(field, N);
}
// Copies the path with its terminator only when it is shorter than the field;
// a nil or too long path leaves the field empty (its first byte zero).
void DEZUVPathToBytes(const DEZUVText& path, char* dst, size_t dstBytes);
template <size_t N>
void DEZUVPathToRecord(const DEZUVText& path, char (&field)[N]) {
  DEZUVPathToBytes(path, field, N);
}
// True for well-formed UTF-8 (no overlong forms, no surrogates).
bool DEZUVIsUTF8(const char* bytes, size_t length);

// Times: the date of that many seconds (0 is 1970-01-01 00:00:00 UTC), or
// nil for 0 where a field's 0 means "none".
DEZUVDate DEZUVDateFromRecord(int64_t seconds);
DEZUVDate DEZUVDateFromRecordOrNil(int64_t seconds);
// The date's seconds cut toward zero; a nil date (or NaN) gives 0, a date
// beyond the field's range its nearest end.
int32_t DEZUVDateToRecord32(const DEZUVDate& date);
int64_t DEZUVDateToRecord64(const DEZUVDate& date);

// Flags.
inline bool DEZUVFlagFromRecord(int32_t flag) { return flag != 0; }
inline int32_t DEZUVFlagToRecord(bool flag) { return flag ? 1 : 0; }

// The nested object of a slot: created (and held by the slot alone) when the
// slot is empty, else the one already there, to be refilled in place.
template <class T>
T& DEZUVNested(std::shared_ptr<T>& slot) {
  if (!slot) slot = std::make_shared<T>();
  return *slot;
}

// A new array of count new elements, element i filled by fill(i, element);
// empty (not nil) for a count of 0 or less.
template <class T, class Fill>
DEZUVArray<T> DEZUVArrayFromRecords(int64_t count, Fill&& fill) {
  auto array = std::make_shared<std::vector<std::shared_ptr<T>>>();
  if (count > 0) {
    array->reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
      auto element = std::make_shared<T>();
      fill(static_cast<size_t>(i), *element);
      array->push_back(std::move(element));
    }
  }
  return array;
}
