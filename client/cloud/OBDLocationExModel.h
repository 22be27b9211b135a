// OBDLocationExModel.h - a position with the time it was taken. The time is
// read and archived but never sent: the service takes only "h" and "v".
#pragma once

#include "client/cloud/OBDLocationModel.h"

class OBDLocationExModel : public ARModel<OBDLocationExModel, OBDLocationModel> {
 public:
  static constexpr const char* kClassName = "OBDLocationExModel";
  ARDateValue time;
  template <class V>
  void Properties(V& v) {
    OBDLocationModel::Properties(v);
    v("time", "t", time);
  }

  nlohmann::json JSONDictionary() const override {
    nlohmann::json out = ARModel::JSONDictionary();
    out.erase("t");
    return out;
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDLocationExModel, OBDLocationModel>;
