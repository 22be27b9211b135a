/*
 * Fills the facade's fuel sample from one record of the core, converting the two dates and copying
 * the figures as they are.
 */
#include "client/facade/DEZUVFuelGasSample.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVFuelGasSampleFromRecord(const Obd2Core::tagVFuelSampleItem_t& record, DEZUVFuelGasSample& target) {
  target.clear();
  // The running totals use the OrNil conversion for their begin time; samples use the plain one.
  target.beginTime = DEZUVDateFromRecord(record.beginTime);
  target.endTime = DEZUVDateFromRecord(record.endTime);
  target.distance = record.distance;
  target.dynamicTime = record.dynamicTime;
  target.staticTime = record.staticTime;
  target.dynamicGasUse = record.dynamicGasUse;
  target.staticGasUse = record.staticGasUse;
  target.dynamicGasSpend = record.dynamicGasSpend;
  target.staticGasSpend = record.staticGasSpend;
}
