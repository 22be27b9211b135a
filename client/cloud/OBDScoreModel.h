// OBDScoreModel.h - a travel score: points for distance and time driven and
// the distance and time themselves, in the service's units.
#pragma once

#include "client/cloud/ARModel.h"

class OBDScoreModel : public ARModel<OBDScoreModel> {
 public:
  static constexpr const char* kClassName = "OBDScoreModel";
  ARNumber travelMileagePoints;
  ARNumber travelTimePoints;
  ARNumber travelMileage;
  ARNumber travelTime;
  template <class V>
  void Properties(V& v) {
    v("travelMileagePoints", "mp", travelMileagePoints);
    v("travelTimePoints", "tp", travelTimePoints);
    v("travelMileage", "m", travelMileage);
    v("travelTime", "t", travelTime);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDScoreModel>;
