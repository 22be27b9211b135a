// DEZUVMonitorValue.h - one typed value: kinds 0 integer, 1 enumeration and
// 2 time carry nValue, 3 real dValue, 4 point `point`.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/core/OLIFMonitorRecords.h"

class DEZUVMonitorValue {
public:
  int mvk = 0;
  int nValue = 0;
  double dValue = 0;
  _DEZUVShapePoint_t point{};

  void clear();
  // Sets all four properties of the target, whatever the kind.
  void copyTo(DEZUVMonitorValue* target) const;
};

// The kind, then only the kind's value; another kind keeps only its number.
void DEZUVMonitorValueFromRecord(const tagOLMonitorValue_t& record, DEZUVMonitorValue& value);
// Zero-fills the record, writes the kind and only the kind's value; a null
// value writes a zero value of kind 0.
void DEZUVMonitorValueToRecord(const DEZUVMonitorValue* value, tagOLMonitorValue_t& record);
