// OBDVehicleMaintenanceModel.h - a vehicle's maintenance data. The intervals
// travel in the service's units: 30 days ("mt") and thousands of the core's
// mileage unit ("mm").
#pragma once

#include "client/cloud/ARModel.h"

class OBDVehicleMaintenanceModel : public ARModel<OBDVehicleMaintenanceModel> {
 public:
  static constexpr const char* kClassName = "OBDVehicleMaintenanceModel";
  ARDateValue lastMaintainDate;
  ARNumber lastMaintainMileage;
  ARNumber periodicMaintainTime;
  ARNumber periodicMaintainMileage;
  ARNumber remindsMaintenance;  // a flag
  template <class V>
  void Properties(V& v) {
    v("lastMaintainDate", "d", lastMaintainDate);
    v("lastMaintainMileage", "m", lastMaintainMileage);
    v("periodicMaintainTime", "mt", periodicMaintainTime);
    v("periodicMaintainMileage", "mm", periodicMaintainMileage);
    v("remindsMaintenance", "r", remindsMaintenance);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDVehicleMaintenanceModel>;
