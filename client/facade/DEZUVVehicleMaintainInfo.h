// DEZUVVehicleMaintainInfo.h - a vehicle's maintenance plan.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLVehicleRecords.h"

class DEZUVVehicleMaintainInfo {
public:
  DEZUVDate lastDate;  // the last maintenance
  int lastDist = 0;    // distance reading then, metres
  int distSpan = 0;    // interval by distance, metres
  int timeSpan = 0;    // interval by time, seconds
  bool isAwoked = false;

  void clear();
};

void DEZUVVehicleMaintainInfoToRecord(const DEZUVVehicleMaintainInfo* info, tagOLVehicleMaintainInfo_t& record);
void DEZUVVehicleMaintainInfoFromRecord(const tagOLVehicleMaintainInfo_t& record, DEZUVVehicleMaintainInfo& info);
