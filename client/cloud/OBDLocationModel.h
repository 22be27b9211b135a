// OBDLocationModel.h - a position: longitude and latitude as the core holds
// them (the core's integer coordinates in tour samples).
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
