// OBDOwnerSyncModel.h - the body of the synchronisation: the profile and the
// vehicles as the client holds them.
#pragma once

#include <vector>

#include "client/cloud/OBDOwnerModel.h"
#include "client/cloud/OBDVehicleModel.h"

class OBDOwnerSyncModel : public ARModel<OBDOwnerSyncModel> {
 public:
  static constexpr const char* kClassName = "OBDOwnerSyncModel";
  std::optional<OBDOwnerModel> ownerModel;
  std::optional<std::vector<OBDVehicleModel>> vehicles;
  template <class V>
  void Properties(V& v) {
    v("ownerModel", "i", ownerModel);
    v("vehicles", "v", vehicles);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDOwnerSyncModel>;
