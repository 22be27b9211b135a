// DEZUVDiagTraceLeafCond.h - one leaf condition of a trace unit: a monitor
// item compared against a value or an area.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "online/dashboards/OLDiagRecords.h"

// What a leaf compares against: nValue for integer, enumeration and time
// items, dValue for real items, stVertexs for relations 17 and 18 (inside and
// outside a rectangle), stCir for 19 and 20 (circle). The member that counts
// follows from the item and the relation; the union carries no tag and
// travels as its 16 bytes.
union tagDEZUVDiagTraceSatisfyValueUnion {
  int32_t nValue;
  double dValue;
  _DEZUVRect_t stVertexs;
  _DEZUVCir_t stCir;
};
static_assert(sizeof(tagDEZUVDiagTraceSatisfyValueUnion) == 16);
static_assert(sizeof(tagDEZUVDiagTraceSatisfyValueUnion) == sizeof(tagOLDiagTraceSatisfyValue_t));

class DEZUVDiagTraceLeafCond {
public:
  uint32_t itemId = 0;
  // 1 greater, 2 less, 3 greater or equal, 4 less or equal, 5 equal,
  // 17 inside a rectangle, 18 outside, 19 inside a circle, 20 outside.
  int rel = 1;
  tagDEZUVDiagTraceSatisfyValueUnion satisfyValue{};
  uint32_t attr = 0;  // bit 0: the user may set the value

  void clear();
  bool isCanSet() const { return (attr & 1u) != 0; }
  // Sets or clears bit 0 only.
  void setCanSet(bool canSet);
  std::shared_ptr<DEZUVDiagTraceLeafCond> clone() const;
};

void DEZUVDiagTraceSatisfyValueToRecord(const tagDEZUVDiagTraceSatisfyValueUnion& value,
                                        tagOLDiagTraceSatisfyValue_t& record);
void DEZUVDiagTraceLeafCondToRecord(const DEZUVDiagTraceLeafCond* leaf, tagOLDiagTraceLeafCond_t& record);
void DEZUVDiagTraceLeafCondFromRecord(const tagOLDiagTraceLeafCond_t& record, DEZUVDiagTraceLeafCond& leaf);
