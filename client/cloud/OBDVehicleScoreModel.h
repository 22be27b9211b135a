// OBDVehicleScoreModel.h - the travel score of one vehicle, with its id.
#pragma once

#include "client/cloud/OBDScoreModel.h"

class OBDVehicleScoreModel : public ARModel<OBDVehicleScoreModel, OBDScoreModel> {
 public:
  static constexpr const char* kClassName = "OBDVehicleScoreModel";
  ARNumber vehicleID;
  template <class V>
  void Properties(V& v) {
    OBDScoreModel::Properties(v);
    v("vehicleID", "id", vehicleID);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDVehicleScoreModel, OBDScoreModel>;
