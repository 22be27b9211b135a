// OBDVehicleDeviceBindingModel.h - the adapter bound to a vehicle. Kind 1 is
// a Bluetooth adapter: "p" carries its Bluetooth address (in plain: it is no
// secret of the owner) and "n" its Bluetooth name.
#pragma once

#include "client/cloud/ARModel.h"

class OBDVehicleDeviceBindingModel : public ARModel<OBDVehicleDeviceBindingModel> {
 public:
  static constexpr const char* kClassName = "OBDVehicleDeviceBindingModel";
  ARNumber type;
  ARText password;
  ARText name;
  ARNumber spID;
  template <class V>
  void Properties(V& v) {
    v("type", "t", type);
    v("password", "p", password);
    v("name", "n", name);
    v("spID", "s", spID);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDVehicleDeviceBindingModel>;
