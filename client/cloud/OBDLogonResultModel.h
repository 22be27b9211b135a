// OBDLogonResultModel.h - the answer to the logon: the profile, the score
// (whose "st" is the time stamp of the owner's information) and the
// vehicles in the service's order. It carries no token: the service knows
// the owner again by its session cookie.
#pragma once

#include <vector>

#include "client/cloud/OBDOwnerModel.h"
#include "client/cloud/OBDOwnerScoreModel.h"
#include "client/cloud/OBDVehicleModel.h"

class OBDLogonResultModel : public ARModel<OBDLogonResultModel> {
 public:
  static constexpr const char* kClassName = "OBDLogonResultModel";
  std::optional<OBDOwnerModel> info;
  std::optional<OBDOwnerScoreModel> score;
  std::optional<std::vector<OBDVehicleModel>> vehicles;
  // An owner's vehicles as the logon answers them: more is refused.
  static constexpr size_t kMaxVehicles = 256;
  template <class V>
  void Properties(V& v) {
    v("info", "i", info);
    v("score", "s", score);
    v("vehicles", "v", vehicles, 0, kMaxVehicles);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDLogonResultModel>;
