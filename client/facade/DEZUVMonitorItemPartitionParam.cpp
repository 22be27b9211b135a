/*
 * Converts one statistic range to and from its flat record. Both directions blank the target
 * first, and the flags cross without being inverted: isLimitlessMin pairs with hasLower,
 * isLimitlessMax with hasUpper.
 */
#include "client/facade/DEZUVMonitorItemPartitionParam.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVMonitorItemPartitionParam::clear() { *this = DEZUVMonitorItemPartitionParam(); }

void DEZUVMonitorItemPartitionParamToRecord(const DEZUVMonitorItemPartitionParam* param,
                                            tagOLMonitorItemPartitionParam_t& record) {
  DEZUVZeroRecord(&record);
  if (param == nullptr) return;
  record.hasLower = DEZUVFlagToRecord(param->isLimitlessMin);
  record.hasUpper = DEZUVFlagToRecord(param->isLimitlessMax);
  // Both bounds are written whatever the two flags say, so a reader has to look at the flags
  // first.
  DEZUVMonitorValueToRecord(param->minValue.get(), record.lower);
  DEZUVMonitorValueToRecord(param->maxValue.get(), record.upper);
  record.lowerOpen = DEZUVFlagToRecord(param->isMinOpenSection);
  record.upperOpen = DEZUVFlagToRecord(param->isMaxOpenSection);
}

void DEZUVMonitorItemPartitionParamFromRecord(const tagOLMonitorItemPartitionParam_t& record,
                                              DEZUVMonitorItemPartitionParam& param) {
  param.clear();
  param.isLimitlessMin = DEZUVFlagFromRecord(record.hasLower);
  param.isLimitlessMax = DEZUVFlagFromRecord(record.hasUpper);
  // clear() has just dropped both pointers, so these are new objects and a holder of an earlier
  // bound sees no change.
  DEZUVMonitorValueFromRecord(record.lower, DEZUVNested(param.minValue));
  DEZUVMonitorValueFromRecord(record.upper, DEZUVNested(param.maxValue));
  param.isMinOpenSection = DEZUVFlagFromRecord(record.lowerOpen);
  param.isMaxOpenSection = DEZUVFlagFromRecord(record.upperOpen);
}
