// DEZUVMonitorValueSample.h - one element of a value series.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"

class DEZUVMonitorValueSample {
public:
  int64_t beginTime = 0;  // milliseconds since 1970
  int64_t endTime = 0;    // milliseconds since 1970
  int nValue = 0;         // kinds 0 to 2
  double dValue = 0;      // kind 3
  _DEZUVShapePoint_t point{};  // kind 4

  void clear();
};
