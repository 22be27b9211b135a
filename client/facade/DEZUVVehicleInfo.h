// DEZUVVehicleInfo.h - one vehicle of the account with its four parts. A part
// object may also live alone and go to the user manager's matching modify
// operation.
#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleMaintainInfo.h"
#include "online/accounts/OLVehicleRecords.h"

class DEZUVVehicleInfo {
public:
  _DEZUVUuid_t uuid = {};
  std::shared_ptr<DEZUVVehicleBaseInfo> baseInfo;
  std::shared_ptr<DEZUVVehicleMaintainInfo> maintainInfo;
  std::shared_ptr<DEZUVVehicleDynaInfo> dynaInfo;
  std::shared_ptr<DEZUVVehicleDeviceInfo> deviceInfo;

  // Clears each part that exists (the parts stay) and zeroes the id.
  void clear();
};

void DEZUVVehicleInfoToRecord(const DEZUVVehicleInfo* info, tagOLVehicleInfo_t& record);
// Clears, creates the missing parts, then fills the id and the parts.
void DEZUVVehicleInfoFromRecord(const tagOLVehicleInfo_t& record, DEZUVVehicleInfo& info);
