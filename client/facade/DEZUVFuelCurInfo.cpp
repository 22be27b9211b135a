/*
 * Turns the logic's running fuel totals into the facade's object, splitting the packed
 * fuelCalcKind into a unit choice and a flag.
 */
#include "client/facade/DEZUVFuelCurInfo.h"

#include "client/facade/DEZUVConvert.h"

void DEZUVFuelCurInfoFromRecord(const tagOLFuelTourSummary_t& record, DEZUVFuelCurInfo& target) {
  target.clear();
  target.beginTime = DEZUVDateFromRecordOrNil(record.beginTime);
  // Masked to bit 0, so the engine-size flag in the same field cannot leak into the kind.
  target.gasCalcKind = record.fuelCalcKind & 1;
  target.noEngineSize = (record.fuelCalcKind & Obd2Core::kVFuelNoEngineSize) != 0;
  target.instantGas = record.instantConsumption;
  target.avgGas = record.averageConsumption;
  target.dynamicGasUse = record.movingFuelUsed;
  target.staticGasUse = record.standingFuelUsed;
  target.dynamicGasSpend = record.movingFuelCost;
  target.staticGasSpend = record.standingFuelCost;
}
