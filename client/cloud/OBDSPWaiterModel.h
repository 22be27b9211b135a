// OBDSPWaiterModel.h - one staff member of a service provider.
#pragma once

#include "client/cloud/ARModel.h"

class OBDSPWaiterModel : public ARModel<OBDSPWaiterModel> {
 public:
  static constexpr const char* kClassName = "OBDSPWaiterModel";
  ARText name;
  ARText phone;
  ARText desc;
  ARText avatarID;
  template <class V>
  void Properties(V& v) {
    v("name", "n", name);
    v("phone", "p", phone);
    v("desc", "d", desc, kARPropReplaceNewLines);
    v("avatarID", "a", avatarID);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDSPWaiterModel>;
