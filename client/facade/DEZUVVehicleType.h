// DEZUVVehicleType.h - one entry of the vehicle-type catalogue: a brand, a
// group of a brand, or a type of a group.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/core/device/OLVehicleTypeInfo.h"

class DEZUVVehicleType {
public:
  uint32_t typeID = 0;
  DEZUVText name;
  DEZUVText picFilePath;

  void clear();
};

void DEZUVVehicleTypeFromRecord(const tagOLVehicleTypeInfo_t& record, DEZUVVehicleType& type);
