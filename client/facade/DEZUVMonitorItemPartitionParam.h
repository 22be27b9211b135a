// DEZUVMonitorItemPartitionParam.h - one value range of a statistic: a
// proportion statistic counts the values in each range, track statistics
// weight the track by range.
#pragma once

#include <memory>

#include "client/facade/DEZUVMonitorValue.h"

class DEZUVMonitorItemPartitionParam {
public:
  bool isLimitlessMin = true;    // the statistics compare against minValue only while set
  bool isLimitlessMax = true;    // the same for maxValue
  std::shared_ptr<DEZUVMonitorValue> minValue;
  std::shared_ptr<DEZUVMonitorValue> maxValue;
  bool isMinOpenSection = true;  // the lower bound is open
  bool isMaxOpenSection = false; // the upper bound is open

  // YES, YES, YES, NO and no values.
  void clear();
};

// A missing value writes a zero value of kind 0.
void DEZUVMonitorItemPartitionParamToRecord(const DEZUVMonitorItemPartitionParam* param,
                                            tagOLMonitorItemPartitionParam_t& record);
// Clears, then creates both values and fills every property.
void DEZUVMonitorItemPartitionParamFromRecord(const tagOLMonitorItemPartitionParam_t& record,
                                              DEZUVMonitorItemPartitionParam& param);
