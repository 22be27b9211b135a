// OBDVehicleFundamentalModel.h - a vehicle's identity and fundamental data.
// "fn" is the fuel grade (90, 92, 93, 95, 97) and "tt" the gearbox kind (1-9,
// 255 other) as the vehicle screens set them; other numbers pass unchanged.
#pragma once

#include "client/cloud/ARModel.h"

class OBDVehicleFundamentalModel : public ARModel<OBDVehicleFundamentalModel> {
 public:
  static constexpr const char* kClassName = "OBDVehicleFundamentalModel";
  ARText vehicleID;  // 32 upper-case hexadecimal digits
  ARNumber vehicleType;
  ARText vehicleNumber;
  ARText engineNumber;
  ARNumber currentMileage;
  ARDateValue purchaseDate;
  ARNumber fuelNo;
  ARNumber fuelPrice;
  ARNumber displacement;
  ARNumber transmissionType;
  ARText avatarID;
  template <class V>
  void Properties(V& v) {
    v("vehicleID", "id", vehicleID);
    v("vehicleType", "t", vehicleType);
    v("vehicleNumber", "vn", vehicleNumber);
    v("engineNumber", "en", engineNumber);
    v("currentMileage", "cm", currentMileage);
    v("purchaseDate", "pd", purchaseDate);
    v("fuelNo", "fn", fuelNo);
    v("fuelPrice", "fp", fuelPrice);
    v("displacement", "dm", displacement);
    v("transmissionType", "tt", transmissionType);
    v("avatarID", "a", avatarID);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDVehicleFundamentalModel>;
