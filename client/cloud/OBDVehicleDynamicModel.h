// OBDVehicleDynamicModel.h - what changes while a vehicle is driven: its
// mileage, travel totals and last known position.
#pragma once

#include "client/cloud/OBDLocationExModel.h"
#include "client/cloud/OBDVehicleTravelModel.h"

class OBDVehicleDynamicModel : public ARModel<OBDVehicleDynamicModel> {
 public:
  static constexpr const char* kClassName = "OBDVehicleDynamicModel";
  ARNumber currentMileage;
  std::optional<OBDVehicleTravelModel> travel;
  std::optional<OBDLocationExModel> location;
  template <class V>
  void Properties(V& v) {
    v("currentMileage", "m", currentMileage);
    v("travel", "t", travel);
    v("location", "l", location);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDVehicleDynamicModel>;
