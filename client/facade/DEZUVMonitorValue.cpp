/*
 * Moves a typed value between its object and the core's record. The conversions carry only the
 * field that the kind selects, while copyTo() carries them all.
 */
#include "client/facade/DEZUVMonitorValue.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVMonitorValue::clear() { *this = DEZUVMonitorValue(); }

void DEZUVMonitorValue::copyTo(DEZUVMonitorValue* target) const {
  if (target == nullptr) return;
  target->mvk = mvk;
  // Copied without looking at the kind, so fields the kind does not use overwrite the target's as
  // well.
  target->nValue = nValue;
  target->dValue = dValue;
  target->point = point;
}

void DEZUVMonitorValueFromRecord(const tagOLMonitorValue_t& record, DEZUVMonitorValue& value) {
  value.clear();
  value.mvk = record.kind;
  if (record.kind == 4) {
    value.point = DEZUVShapePointFromRecord(record.ptValue);
  } else if (record.kind == 3) {
    value.dValue = record.dValue;
  } else if (record.kind >= 0 && record.kind <= 2) {
    value.nValue = record.iValue;
  }
}

void DEZUVMonitorValueToRecord(const DEZUVMonitorValue* value, tagOLMonitorValue_t& record) {
  // Zeroing comes before the null test, so a null value still leaves a defined record. An unknown
  // kind 7 leaves kind 7 and zeros.
  DEZUVZeroRecord(&record);
  if (value == nullptr) return;
  record.kind = value->mvk;
  if (value->mvk == 4) {
    record.ptValue = DEZUVShapePointToRecord(value->point);
  } else if (value->mvk == 3) {
    record.dValue = value->dValue;
  } else if (value->mvk >= 0 && value->mvk <= 2) {
    record.iValue = value->nValue;
  }
}
