// OBDDateRangeModel.h - the start and end of a recorded period.
#pragma once

#include "client/cloud/ARModel.h"

class OBDDateRangeModel : public ARModel<OBDDateRangeModel> {
 public:
  static constexpr const char* kClassName = "OBDDateRangeModel";
  ARDateValue start;
  ARDateValue end;
  template <class V>
  void Properties(V& v) {
    v("start", "s", start);
    v("end", "e", end);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDDateRangeModel>;
