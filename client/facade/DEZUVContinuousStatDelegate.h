// DEZUVContinuousStatDelegate.h - the result of a meter's continuous statistic
// (its values per time span over a period), on the main thread.
#pragma once

#include <memory>

class DEZUVMonitorValueSamples;

class DEZUVContinuousStatDelegate {
public:
  virtual ~DEZUVContinuousStatDelegate() = default;
  // timeSpan is the span the online logic used; samples is null unless the
  // result is 0 (then a series, possibly with no samples).
  virtual void onFinished(int result, int timeSpan, std::shared_ptr<DEZUVMonitorValueSamples> samples) = 0;
};
