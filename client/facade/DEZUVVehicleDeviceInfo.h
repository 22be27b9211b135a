// DEZUVVehicleDeviceInfo.h - the adapter bound to a vehicle.
#pragma once

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLVehicleRecords.h"

class DEZUVVehicleDeviceInfo {
public:
  DEZUVText btAddr;  // Bluetooth address text, at most 19 units reach the record
  DEZUVText btName;  // at most 31 units

  void clear();
};

// Always a Bluetooth adapter (kind 1); a missing part writes kind 1 with
// empty texts.
void DEZUVVehicleDeviceInfoToRecord(const DEZUVVehicleDeviceInfo* info, tagOLVehicleDeviceInfo_t& record);
// Reads the Bluetooth payload whatever the kind says.
void DEZUVVehicleDeviceInfoFromRecord(const tagOLVehicleDeviceInfo_t& record, DEZUVVehicleDeviceInfo& info);
