// OBDLocationModel.h - a position as the core holds it (longitude "h",
// latitude "v"); also the positions of a tour sample.
#pragma once

#include "client/cloud/ARModel.h"

class OBDLocationModel : public ARModel<OBDLocationModel> {
 public:
  static constexpr const char* kClassName = "OBDLocationModel";
  ARNumber longitude;
  ARNumber latitude;
  template <class V>
  void Properties(V& v) {
    v("longitude", "h", longitude);
    v("latitude", "v", latitude);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDLocationModel>;
