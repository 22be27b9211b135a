// DEZUVVehicleBaseInfo.h - a vehicle's base data.
#pragma once

#include <cstdint>

#include "client/facade/DEZUVTypes.h"
#include "online/accounts/OLVehicleRecords.h"

class DEZUVVehicleBaseInfo {
public:
  uint32_t vehicleType = 0;  // catalogue id of the vehicle's type
  int gasKind = 92;          // fuel grade
  float vehicleED = 1.4f;    // engine displacement, litres
  float gasPrice = 8.0f;     // per litre
  // 1 MT, 2 AUTO, 3 HALF_AUTO, 4 MT_A, 5 CVT, 6 stepless MT, 7 ECVT,
  // 8 continuous tiptronic, 9 dual clutch, 255 other.
  int gearBoxKind = 1;
  DEZUVDate buyDate;
  DEZUVText vehicleID;  // licence plate, at most 31 units reach the record
  DEZUVText engineID;   // at most 31 units
  DEZUVText portraitFilePath;

  // Room of the plate and the engine number, in UTF-16 units.
  static constexpr size_t kVehicleIDUnits = DEZUVTextRoom<decltype(tagOLVehicleBaseInfo_t::vehicleID)>;
  static constexpr size_t kEngineIDUnits = DEZUVTextRoom<decltype(tagOLVehicleBaseInfo_t::engineID)>;
  static_assert(kVehicleIDUnits == DEZUVTextRoom<decltype(tagOLCBNVehicleBaseInfo_t::plateNumber)>);

  // Back to 0, 92, 1.4, 8.0, 1 and no objects.
  void clear();
};

// A missing part writes all zero.
void DEZUVVehicleBaseInfoToRecord(const DEZUVVehicleBaseInfo* info, tagOLVehicleBaseInfo_t& record);
// A purchase date of 0 reads as 1970-01-01, not nil.
void DEZUVVehicleBaseInfoFromRecord(const tagOLVehicleBaseInfo_t& record, DEZUVVehicleBaseInfo& info);
