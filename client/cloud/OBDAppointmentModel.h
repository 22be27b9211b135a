// OBDAppointmentModel.h - a maintenance or repair appointment as the owner
// files it.
#pragma once

#include "client/cloud/ARModel.h"

class OBDAppointmentModel : public ARModel<OBDAppointmentModel> {
 public:
  static constexpr const char* kClassName = "OBDAppointmentModel";
  ARDateValue appointTime;
  ARText contactPerson;
  ARText contactPhone;
  ARNumber currentMileage;
  ARText remarks;
  template <class V>
  void Properties(V& v) {
    v("appointTime", "a", appointTime);
    v("contactPerson", "n", contactPerson);
    v("contactPhone", "p", contactPhone);
    v("currentMileage", "m", currentMileage);
    v("remarks", "r", remarks, kARPropReplaceNewLines);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDAppointmentModel>;
