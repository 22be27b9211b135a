// DEZUVMonitorItemValue.h - a value with its display text, as the core
// formats it.
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVTypes.h"

class DEZUVMonitorItemValue {
public:
  DEZUVText stringValue;
  std::shared_ptr<DEZUVMonitorValue> dataValue;

  // Drops the text and clears dataValue in place (it stays).
  void clear();
  // The other's text; then, by the kind of the other's value, that kind and
  // only that kind's value (the other value fields keep what they held).
  void deepCopyFrom(const DEZUVMonitorItemValue& other);
  // Descending sense, by the kind of the other's value: -1 when this one is
  // the greater, 1 the smaller, 0 equal (also against NaN); a kind outside
  // 0-4 answers the kind itself. Values of different kinds are ordered by
  // their kinds, so they never compare equal. Used to test equality and a
  // change of sign while a needle eases toward a target.
  int64_t compare(const DEZUVMonitorItemValue& other) const;
};

// Clears, sets the text and fills dataValue (created when missing).
void DEZUVMonitorItemValueFromRecord(const tagOLMonitorItemValue_t& record, DEZUVMonitorItemValue& value);
