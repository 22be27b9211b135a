// OBDSPHotlineModel.h - one hotline of a service provider.
#pragma once

#include "client/cloud/ARModel.h"

class OBDSPHotlineModel : public ARModel<OBDSPHotlineModel> {
 public:
  static constexpr const char* kClassName = "OBDSPHotlineModel";
  ARText name;
  ARText phone;
  template <class V>
  void Properties(V& v) {
    v("name", "n", name);
    v("phone", "p", phone);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDSPHotlineModel>;
