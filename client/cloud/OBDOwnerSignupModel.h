// OBDOwnerSignupModel.h - the body of the sign-up: the new account, the
// owner's profile and the vehicles. Written only, like its "l": its archive
// leaves the account out.
#pragma once

#include <vector>

#include "client/cloud/OBDLogonModel.h"
#include "client/cloud/OBDOwnerModel.h"
#include "client/cloud/OBDVehicleModel.h"

class OBDOwnerSignupModel : public ARModel<OBDOwnerSignupModel> {
 public:
  static constexpr const char* kClassName = "OBDOwnerSignupModel";
  std::optional<OBDLogonModel> logonModel;
  std::optional<OBDOwnerModel> ownerModel;
  std::optional<std::vector<OBDVehicleModel>> vehicles;
  template <class V>
  void Properties(V& v) {
    v("logonModel", "l", logonModel);
    v("ownerModel", "i", ownerModel);
    v("vehicles", "v", vehicles);
  }

  void EncodeWithCoder(nlohmann::json& archive) const override {
    ARModel::EncodeWithCoder(archive);
    archive.erase("l");
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDOwnerSignupModel>;
