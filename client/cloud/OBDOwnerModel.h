// OBDOwnerModel.h - the owner's profile. Gender is 1 or 2 (0 for anything
// else); the two dates are calendar days carried as instants.
#pragma once

#include "client/cloud/OBDOwnerSimpleModel.h"

class OBDOwnerModel : public ARModel<OBDOwnerModel, OBDOwnerSimpleModel> {
 public:
  static constexpr const char* kClassName = "OBDOwnerModel";
  ARText email;
  ARNumber gender;
  ARDateValue birthday;
  ARDateValue drivingLicenceDate;
  ARNumber remindsMaintenance;  // a flag
  ARText avatarID;
  template <class V>
  void Properties(V& v) {
    OBDOwnerSimpleModel::Properties(v);
    v("email", "e", email);
    v("gender", "g", gender);
    v("birthday", "b", birthday);
    v("drivingLicenceDate", "d", drivingLicenceDate);
    v("remindsMaintenance", "r", remindsMaintenance);
    v("avatarID", "a", avatarID);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDOwnerModel, OBDOwnerSimpleModel>;
