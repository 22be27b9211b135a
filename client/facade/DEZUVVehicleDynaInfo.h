// DEZUVVehicleDynaInfo.h - a vehicle's running totals.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLVehicleRecords.h"

// Running totals of one vehicle, held as the part dynaInfo of DEZUVVehicleInfo. The defaults are
// zero throughout, so a cleared object and a null one write the same numbers.
class DEZUVVehicleDynaInfo {
public:
  int driveTime = 0;  // seconds
  int driveDist = 0;  // metres
  int totalDist = 0;  // odometer, metres
  _DEZUVShapePoint_t lastPos = {0, 0};

  void clear();
};

void DEZUVVehicleDynaInfoToRecord(const DEZUVVehicleDynaInfo* info, tagOLVehicleDynaInfo_t& record);
void DEZUVVehicleDynaInfoFromRecord(const tagOLVehicleDynaInfo_t& record, DEZUVVehicleDynaInfo& info);
