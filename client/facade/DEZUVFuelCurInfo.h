// DEZUVFuelCurInfo.h - the running totals of the fuel manager.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLDRRecords.h"

class DEZUVFuelCurInfo {
public:
  DEZUVFuelCurInfo() = default;
  void clear() { *this = DEZUVFuelCurInfo(); }

  DEZUVDate beginTime;  // nil when the record holds 0
  int gasCalcKind = 0;  // 0: the two consumptions per time, else per distance
  float instantGas = 0;
  float avgGas = 0;
  float dynamicGasUse = 0;
  float staticGasUse = 0;
  float dynamicGasSpend = 0;
  float staticGasSpend = 0;
  // The figures are no estimate: the car's fuel formula needs the engine
  // size and the vehicle has none (its litres and costs read 0 meaninglessly).
  bool noEngineSize = false;
};

void DEZUVFuelCurInfoFromRecord(const tagOLFuelTourSummary_t& record, DEZUVFuelCurInfo& target);
