// DEZUVTypes.h - the plain types that cross the facade by value: identifier,
// point and rectangle, laid out byte for byte as the core's own, and the
// shapes every value object uses for texts, dates and arrays.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Identifier of vehicles, units, skins, meters, reports, tours and log
// records; all sixteen bytes zero means "none".
struct _DEZUVUuid_t {
  uint32_t data1;
  uint16_t data2;
  uint16_t data3;
  uint8_t data4[8];
};
static_assert(sizeof(_DEZUVUuid_t) == 16);

// A position in 1e-5 degrees: x longitude, y latitude.
struct _DEZUVShapePoint_t {
  int32_t x;
  int32_t y;
};
static_assert(sizeof(_DEZUVShapePoint_t) == 8);

// A rectangle in the same units. As a track boundary: left the smallest x,
// top the largest y, right the largest x, bottom the smallest y.
struct _DEZUVRect_t {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
};
static_assert(sizeof(_DEZUVRect_t) == 16);

// A circle in the same units (a condition's area).
struct _DEZUVCir_t {
  int32_t x;
  int32_t y;
  int32_t radius;
};
static_assert(sizeof(_DEZUVCir_t) == 12);

// Byte-wise comparisons; the all-zero id is "none".
bool operator==(const _DEZUVUuid_t& a, const _DEZUVUuid_t& b);
bool DEZUVUuidIsZero(const _DEZUVUuid_t& id);
bool operator==(const _DEZUVShapePoint_t& a, const _DEZUVShapePoint_t& b);
bool operator==(const _DEZUVRect_t& a, const _DEZUVRect_t& b);

// A text of a value object, UTF-8; nil is the empty optional.
using DEZUVText = std::optional<std::string>;

// The UTF-16 units a record's text field of that type keeps: one unit of the
// array goes to the terminator. A form's field stops typing there, so that
// nothing is cut on the way to the record.
template <class Field>
inline constexpr size_t DEZUVTextRoom = sizeof(Field) / sizeof(char16_t) - 1;

// Room of a unit's title and description (meter boards, diagnosis checks,
// warning rules), in UTF-16 units, as the online records keep them.
inline constexpr size_t kDEZUVUnitTitleUnits = 31;
inline constexpr size_t kDEZUVUnitDescUnits = 511;

// A date as seconds since 1970 (fractions allowed); nil is the empty optional.
using DEZUVDate = std::optional<double>;

// An array property: nil, or a list of objects each held by shared pointer.
template <class T>
using DEZUVArray = std::shared_ptr<std::vector<std::shared_ptr<T>>>;
