// OBDVehicleModel.h - one vehicle as a whole: fundamental, maintenance and
// dynamic data, the bound adapter and the vehicle's travel score.
#pragma once

#include "client/cloud/OBDScoreModel.h"
#include "client/cloud/OBDVehicleDeviceBindingModel.h"
#include "client/cloud/OBDVehicleDynamicModel.h"
#include "client/cloud/OBDVehicleFundamentalModel.h"
#include "client/cloud/OBDVehicleMaintenanceModel.h"

class OBDVehicleModel : public ARModel<OBDVehicleModel> {
 public:
  static constexpr const char* kClassName = "OBDVehicleModel";
  std::optional<OBDVehicleFundamentalModel> basic;
  std::optional<OBDVehicleMaintenanceModel> maintenance;
  std::optional<OBDVehicleDynamicModel> dynamic;
  std::optional<OBDVehicleDeviceBindingModel> device;
  std::optional<OBDScoreModel> score;
  template <class V>
  void Properties(V& v) {
    v("basic", "f", basic);
    v("maintenance", "m", maintenance);
    v("dynamic", "d", dynamic);
    v("device", "b", device);
    v("score", "s", score);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDVehicleModel>;
