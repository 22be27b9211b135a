// OBDMyUnitModel.h - one of the user's own units with its unit file, which
// travels as the binary part of the same index in a jsonex body.
#pragma once

#include "client/cloud/OBDBaseUnitModel.h"

class OBDMyUnitModel : public ARModel<OBDMyUnitModel, OBDBaseUnitModel>, public ARBinaryData {
 public:
  static constexpr const char* kClassName = "OBDMyUnitModel";
  ARNumber status;   // the online logic's status word, passed through unchanged
  ARText vehicles;   // ids of the vehicles that use the unit, joined with ","
  template <class V>
  void Properties(V& v) {
    OBDBaseUnitModel::Properties(v);
    v("status", "s", status);
    v("vehicles", "vs", vehicles);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDMyUnitModel, OBDBaseUnitModel>;
