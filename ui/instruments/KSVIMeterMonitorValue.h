// KSVIMeterMonitorValue.h - the up to four values one meter shows: the
// current value and its minimum, maximum and average statistics, each with
// its display text and number, and whether it is present.
#pragma once

#include <memory>

#include "client/facade/DEZUVMonitorItemValue.h"

class KSVIMeterMonitorValue {
 public:
  std::shared_ptr<DEZUVMonitorItemValue> curValue;
  std::shared_ptr<DEZUVMonitorItemValue> minValue;
  std::shared_ptr<DEZUVMonitorItemValue> maxValue;
  std::shared_ptr<DEZUVMonitorItemValue> avgValue;
  bool hasCur = false;
  bool hasMin = false;
  bool hasMax = false;
  bool hasAvg = false;

  // The flags; a present value is deep-copied into an own object (made when
  // missing), an absent one becomes nil.
  void deepCopyValueFrom(const KSVIMeterMonitorValue& other);
  // NO for nil, for any flag that differs or any present value whose number
  // differs; the texts are not compared.
  bool isSame(const KSVIMeterMonitorValue* other) const;
  // Clears the four values in place; the flags stay.
  void clear();
  // A whole number (kind 0) gets its dValue set to its nValue, so that it can
  // be shown between two whole values while it moves.
  void intValueToDoubleValue();
};
