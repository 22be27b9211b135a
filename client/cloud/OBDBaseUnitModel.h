// OBDBaseUnitModel.h - what every unit kind (meter boards, diagnosis units,
// warning units) shares on the wire.
#pragma once

#include "client/cloud/ARModel.h"
#include "client/cloud/OBDUnitFields.h"

class OBDBaseUnitModel : public ARModel<OBDBaseUnitModel>, public OBDUnitFieldValues {
 public:
  static constexpr const char* kClassName = "OBDBaseUnitModel";
  ARText unitID;  // 32 upper-case hex digits
  template <class V>
  void Properties(V& v) {
    OBDUnitFieldProperties(v, *this, "unitID", unitID);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDBaseUnitModel>;
