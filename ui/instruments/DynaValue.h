// DynaValue.h - one sample of a curve meter: the four values of one frame
// and when it was taken, on the services' monotonic clock.
#pragma once

struct DynaValue {
  double curValue = 0;
  double avgValue = 0;
  double minValue = 0;
  double maxValue = 0;
  double happenTimeInterval = 0;
};
