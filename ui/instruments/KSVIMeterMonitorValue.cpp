/*
 * Copies, compares and clears the up to four values of a meter, and prepares whole numbers for
 * smooth movement. A has flag decides whether its value counts at all: a pointer left behind an
 * unset flag is neither copied nor compared. The helpers do the work for one value, and the
 * methods apply them to all four.
 */
#include "ui/instruments/KSVIMeterMonitorValue.h"

namespace {

void CopyOne(bool has, const std::shared_ptr<DEZUVMonitorItemValue>& from, std::shared_ptr<DEZUVMonitorItemValue>& to) {
  if (!has) {
    to.reset();
    return;
  }
  // An existing target object is refilled in place, so a pointer already held to it shows the new
  // value. A value flagged present but nil at the source becomes a cleared object here, not nil.
  if (!to) to = std::make_shared<DEZUVMonitorItemValue>();
  if (from) {
    to->deepCopyFrom(*from);
  } else {
    to->clear();
  }
}

bool SameOne(bool has, const std::shared_ptr<DEZUVMonitorItemValue>& a,
             const std::shared_ptr<DEZUVMonitorItemValue>& b) {
  // One flag serves both sides because isSame has already refused differing flags. A present value
  // that is nil on one side only counts as different; nil on both sides counts as equal.
  if (!has) return true;
  if (!a || !b) return !a && !b;
  return a->compare(*b) == 0;
}

void IntToDouble(const std::shared_ptr<DEZUVMonitorItemValue>& v) {
  if (v && v->dataValue && v->dataValue->mvk == 0) v->dataValue->dValue = v->dataValue->nValue;
}

}  // namespace

void KSVIMeterMonitorValue::deepCopyValueFrom(const KSVIMeterMonitorValue& other) {
  hasCur = other.hasCur;
  hasMin = other.hasMin;
  hasMax = other.hasMax;
  hasAvg = other.hasAvg;
  CopyOne(hasCur, other.curValue, curValue);
  CopyOne(hasMin, other.minValue, minValue);
  CopyOne(hasMax, other.maxValue, maxValue);
  CopyOne(hasAvg, other.avgValue, avgValue);
}

bool KSVIMeterMonitorValue::isSame(const KSVIMeterMonitorValue* other) const {
  if (other == nullptr) return false;
  if (hasCur != other->hasCur || hasMin != other->hasMin || hasMax != other->hasMax || hasAvg != other->hasAvg)
    return false;
  return SameOne(hasCur, curValue, other->curValue) && SameOne(hasMin, minValue, other->minValue) &&
         SameOne(hasMax, maxValue, other->maxValue) && SameOne(hasAvg, avgValue, other->avgValue);
}

void KSVIMeterMonitorValue::clear() {
  for (auto* v : {&curValue, &minValue, &maxValue, &avgValue})
    if (*v) (*v)->clear();
}

void KSVIMeterMonitorValue::intValueToDoubleValue() {
  IntToDouble(curValue);
  IntToDouble(minValue);
  IntToDouble(maxValue);
  IntToDouble(avgValue);
}
