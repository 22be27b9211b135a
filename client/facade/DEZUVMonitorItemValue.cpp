/*
 * Copies, compares and fills a value with its display text. The kind in dataValue decides which
 * field counts, and ValueOf() lets copy and compare work without a null check when dataValue is
 * missing.
 */
#include "client/facade/DEZUVMonitorItemValue.h"

#include "client/facade/DEZUVConvert.h"

namespace {
// A missing value reads as a zero value of kind 0.
const DEZUVMonitorValue& ValueOf(const DEZUVMonitorItemValue& v) {
  static const DEZUVMonitorValue zero;
  return v.dataValue ? *v.dataValue : zero;
}

template <class T>
int64_t Descending(T mine, T theirs) {
  // With NaN on either side both tests are false, so the result is 0.
  if (mine > theirs) return -1;
  if (mine < theirs) return 1;
  return 0;
}
}  // namespace

void DEZUVMonitorItemValue::clear() {
  stringValue.reset();
  if (dataValue) dataValue->clear();
}

void DEZUVMonitorItemValue::deepCopyFrom(const DEZUVMonitorItemValue& other) {
  stringValue = other.stringValue;
  const DEZUVMonitorValue& from = ValueOf(other);
  // An existing value object is written in place, so others sharing the pointer see the new value.
  DEZUVMonitorValue& to = DEZUVNested(dataValue);
  to.mvk = from.mvk;
  if (from.mvk == 4) {
    to.point = from.point;
  } else if (from.mvk == 3) {
    to.dValue = from.dValue;
  } else if (from.mvk >= 0 && from.mvk <= 2) {
    to.nValue = from.nValue;
  }
}

int64_t DEZUVMonitorItemValue::compare(const DEZUVMonitorItemValue& other) const {
  const DEZUVMonitorValue& mine = ValueOf(*this);
  const DEZUVMonitorValue& theirs = ValueOf(other);
  const int kind = theirs.mvk;
  // Values of two kinds never compare equal, whatever their numbers hold: a
  // value that changed kind has changed.
  if (mine.mvk != kind) return Descending(mine.mvk, kind);
  if (kind == 4) {
    // Points are ordered by x, then y: (5,1) against (3,9) gives -1, against (5,9) gives 1.
    const int64_t byX = Descending(mine.point.x, theirs.point.x);
    return byX != 0 ? byX : Descending(mine.point.y, theirs.point.y);
  }
  if (kind == 3) return Descending(mine.dValue, theirs.dValue);
  if (kind >= 0 && kind <= 2) return Descending(mine.nValue, theirs.nValue);
  // Two values of an unknown kind 7 give 7, so they do not count as equal.
  return kind;
}

void DEZUVMonitorItemValueFromRecord(const tagOLMonitorItemValue_t& record, DEZUVMonitorItemValue& value) {
  value.clear();
  value.stringValue = DEZUVTextFromRecord(record.text);
  DEZUVMonitorValueFromRecord(record.value, DEZUVNested(value.dataValue));
}
