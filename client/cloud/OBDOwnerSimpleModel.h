// OBDOwnerSimpleModel.h - the owner's nickname and phone number.
#pragma once

#include "client/cloud/ARModel.h"

class OBDOwnerSimpleModel : public ARModel<OBDOwnerSimpleModel> {
 public:
  static constexpr const char* kClassName = "OBDOwnerSimpleModel";
  ARText nickname;
  ARText phoneNumber;
  template <class V>
  void Properties(V& v) {
    v("nickname", "n", nickname);
    v("phoneNumber", "p", phoneNumber);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDOwnerSimpleModel>;
