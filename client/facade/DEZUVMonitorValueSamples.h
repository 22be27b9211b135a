// DEZUVMonitorValueSamples.h - a value series of one item: a continuous
// statistic, or all values of an item in a trace report.
#pragma once

#include "client/facade/DEZUVMonitorValueSample.h"
#include "client/facade/DEZUVTypes.h"
#include "online/core/OLIFMonitorRecords.h"

class DEZUVMonitorValueSamples {
public:
  int mvk = 0;  // the kind of every sample
  DEZUVDate beginTime;
  DEZUVArray<DEZUVMonitorValueSample> samples;

  void clear();
};

// Clears; the kind, the begin date and a new array of one sample per record
// element (empty for a count of 0 or less), each with its two times and the
// value of the series' kind. An array the record leaves null reads as zeros.
void DEZUVMonitorValueSamplesFromRecord(const tagOLMonitorValueSamples_t& record, DEZUVMonitorValueSamples& samples);
