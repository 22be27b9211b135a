// DEZUVFuelGasSample.h - one statistic sample of the fuel search.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "core/samples/DriveFuelRecords.h"

class DEZUVFuelGasSample {
public:
  DEZUVFuelGasSample() = default;
  // Assigning a fresh object applies the member initialisers below, so a new field with an
  // initialiser is reset without a change here.
  void clear() { *this = DEZUVFuelGasSample(); }

  DEZUVDate beginTime;
  DEZUVDate endTime;
  int distance = 0;
  int dynamicTime = 0;  // moving
  int staticTime = 0;   // idling
  float dynamicGasUse = 0;
  float staticGasUse = 0;
  float dynamicGasSpend = 0;
  float staticGasSpend = 0;
};

// Overwrites the whole target; nothing it held before the call survives.
void DEZUVFuelGasSampleFromRecord(const Obd2Core::tagVFuelSampleItem_t& record, DEZUVFuelGasSample& target);
