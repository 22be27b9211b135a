// DEZUVWarnLeafCond.h - one leaf condition of a warning rule: a monitor item
// compared against a value or an area.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLWarnRecords.h"

// What a leaf compares against: nValue for integer, enumeration and time
// items, dValue for real items, stVertexs for relations 17 and 18 (inside and
// outside a rectangle), stCir for 19 and 20 (circle). The union carries no
// tag and travels as its 16 bytes; their units are the core's.
union _DEZUVWarnSatisfyValue_t {
  int32_t nValue;
  double dValue;
  _DEZUVRect_t stVertexs;
  _DEZUVCir_t stCir;
};
static_assert(sizeof(_DEZUVWarnSatisfyValue_t) == 16);
static_assert(sizeof(_DEZUVWarnSatisfyValue_t) == sizeof(tagOLWarnSatisfyValue_t));

class DEZUVWarnLeafCond {
public:
  uint32_t unitId = 0;  // the monitor item compared, despite the name
  // 1 greater, 2 less, 3 greater or equal, 4 less or equal, 5 equal,
  // 17 inside a rectangle, 18 outside, 19 inside a circle, 20 outside.
  int rel = 1;
  _DEZUVWarnSatisfyValue_t satisfyValue{};
  uint32_t attr = 0;  // bit 0: the user may set the value

  void clear();
  bool isCanSet() const { return (attr & 1u) != 0; }
  // Sets or clears bit 0 only.
  void setCanSet(bool canSet);
  std::shared_ptr<DEZUVWarnLeafCond> clone() const;
};

// Zero-fills the record; a null leaf writes nothing more.
void DEZUVWarnLeafCondToRecord(const DEZUVWarnLeafCond* leaf, tagOLWarnLeafCond_t& record);
void DEZUVWarnLeafCondFromRecord(const tagOLWarnLeafCond_t& record, DEZUVWarnLeafCond& leaf);
