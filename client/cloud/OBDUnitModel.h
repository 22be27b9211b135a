// OBDUnitModel.h - a unit as the public catalogue lists it, with the account
// that shared it; and the catalogue's page of such units.
#pragma once

#include "client/cloud/ARQueryResult.h"
#include "client/cloud/OBDBaseUnitModel.h"

class OBDUnitModel : public ARModel<OBDUnitModel, OBDBaseUnitModel> {
 public:
  static constexpr const char* kClassName = "OBDUnitModel";
  ARNumber ownerID;
  ARText ownerName;
  template <class V>
  void Properties(V& v) {
    OBDBaseUnitModel::Properties(v);
    v("ownerID", "oi", ownerID);
    v("ownerName", "on", ownerName);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDUnitModel, OBDBaseUnitModel>;

using OBDQueryResultOfUnitModel = ARQueryResultOf<OBDUnitModel>;
