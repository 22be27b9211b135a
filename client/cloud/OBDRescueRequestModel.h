// OBDRescueRequestModel.h - a rescue request: an appointment with the kind
// of help wanted and where the vehicle stands. Requests carry no mileage.
#pragma once

#include "client/cloud/OBDAppointmentModel.h"

class OBDRescueRequestModel : public ARModel<OBDRescueRequestModel, OBDAppointmentModel> {
 public:
  static constexpr const char* kClassName = "OBDRescueRequestModel";
  ARNumber type;
  ARNumber longitude;
  ARNumber latitude;
  ARText location;
  template <class V>
  void Properties(V& v) {
    OBDAppointmentModel::Properties(v);
    v("type", "t", type);
    v("longitude", "h", longitude);
    v("latitude", "v", latitude);
    v("location", "l", location, kARPropReplaceNewLines);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDRescueRequestModel, OBDAppointmentModel>;
