// OBDRescueRequestInfo.h - a rescue request as the service lists it: with
// its number and whether the provider has confirmed it.
#pragma once

#include "client/cloud/ARQueryResult.h"
#include "client/cloud/OBDRescueRequestModel.h"

class OBDRescueRequestInfo : public ARModel<OBDRescueRequestInfo, OBDRescueRequestModel> {
 public:
  static constexpr const char* kClassName = "OBDRescueRequestInfo";
  ARNumber rescueRequestID;
  ARNumber confirmed;
  bool IsConfirmed() const { return confirmed.IsSet() && confirmed.BoolValue(); }
  template <class V>
  void Properties(V& v) {
    OBDRescueRequestModel::Properties(v);
    v("rescueRequestID", "i", rescueRequestID);
    v("confirmed", "c", confirmed);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDRescueRequestInfo, OBDRescueRequestModel>;

using OBDQueryResultOfRescueRequestInfo = ARQueryResultOf<OBDRescueRequestInfo>;
