// OBDVehicleTravelModel.h - a vehicle's travel totals.
#pragma once

#include "client/cloud/ARModel.h"

class OBDVehicleTravelModel : public ARModel<OBDVehicleTravelModel> {
 public:
  static constexpr const char* kClassName = "OBDVehicleTravelModel";
  ARNumber mileage;
  ARNumber time;
  template <class V>
  void Properties(V& v) {
    v("mileage", "m", mileage);
    v("time", "t", time);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDVehicleTravelModel>;
