// OBDVehicleDeviceBindingRequestModel.h - a request to bind an adapter by its
// serial number; part of the service's interface, sent by nothing yet.
#pragma once

#include "client/cloud/ARModel.h"

class OBDVehicleDeviceBindingRequestModel : public ARModel<OBDVehicleDeviceBindingRequestModel> {
 public:
  static constexpr const char* kClassName = "OBDVehicleDeviceBindingRequestModel";
  ARNumber type;
  ARNumber sn;
  ARNumber ownerCode;
  template <class V>
  void Properties(V& v) {
    v("type", "t", type);
    v("sn", "n", sn);
    v("ownerCode", "a", ownerCode);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDVehicleDeviceBindingRequestModel>;
