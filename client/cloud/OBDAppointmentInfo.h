// OBDAppointmentInfo.h - an appointment as the service lists it: with its
// number and whether the provider has confirmed it.
#pragma once

#include "client/cloud/ARQueryResult.h"
#include "client/cloud/OBDAppointmentModel.h"

class OBDAppointmentInfo : public ARModel<OBDAppointmentInfo, OBDAppointmentModel> {
 public:
  static constexpr const char* kClassName = "OBDAppointmentInfo";
  ARNumber appointmentID;
  ARNumber confirmed;
  bool IsConfirmed() const { return confirmed.IsSet() && confirmed.BoolValue(); }
  template <class V>
  void Properties(V& v) {
    OBDAppointmentModel::Properties(v);
    v("appointmentID", "i", appointmentID);
    v("confirmed", "c", confirmed);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDAppointmentInfo, OBDAppointmentModel>;

using OBDQueryResultOfAppointmentInfo = ARQueryResultOf<OBDAppointmentInfo>;
