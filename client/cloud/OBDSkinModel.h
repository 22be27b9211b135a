// OBDSkinModel.h - a skin as the catalogue lists it: the unit fields, with
// skinID as its identifier; and the catalogue's page of skins.
#pragma once

#include "client/cloud/ARQueryResult.h"
#include "client/cloud/OBDUnitFields.h"

class OBDSkinModel : public ARModel<OBDSkinModel>, public OBDUnitFieldValues {
 public:
  static constexpr const char* kClassName = "OBDSkinModel";
  ARText skinID;
  template <class V>
  void Properties(V& v) {
    OBDUnitFieldProperties(v, *this, "skinID", skinID);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDSkinModel>;

using OBDQueryResultOfSkinModel = ARQueryResultOf<OBDSkinModel>;
