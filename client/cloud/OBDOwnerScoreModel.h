// OBDOwnerScoreModel.h - the owner's score as the service answers nearly
// every change to an account or a vehicle: level, points, whether the change
// raised the level, the bonuses it earned and the time stamp ("st") of the
// owner's information on the service after the change.
#pragma once

#include <vector>

#include "client/cloud/OBDScoreBonusModel.h"
#include "client/cloud/OBDVehicleScoreModel.h"

class OBDOwnerScoreModel : public ARModel<OBDOwnerScoreModel, OBDScoreModel> {
 public:
  static constexpr const char* kClassName = "OBDOwnerScoreModel";
  ARNumber level;
  ARNumber points;
  ARNumber promoted;  // a flag
  std::optional<OBDVehicleScoreModel> vehicleScore;
  std::optional<std::vector<OBDScoreBonusModel>> bonuses;
  ARDateValue infoSyncTime;
  // The bonuses one answer reports: more is refused.
  static constexpr size_t kMaxBonuses = 256;

  bool IsPromoted() const { return promoted.BoolValue(); }

  template <class V>
  void Properties(V& v) {
    OBDScoreModel::Properties(v);
    v("level", "l", level);
    v("points", "p", points);
    v("promoted", "u", promoted);
    v("vehicleScore", "s", vehicleScore);
    v("bonuses", "b", bonuses, 0, kMaxBonuses);
    v("infoSyncTime", "st", infoSyncTime);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDOwnerScoreModel, OBDScoreModel>;
