// OBDInspectionReportModel.h - the summary of one diagnosis report,
// carrying the report file as its binary part.
#pragma once

#include "client/cloud/ARModel.h"
#include "client/cloud/ARQueryResult.h"

class OBDInspectionReportModel : public ARModel<OBDInspectionReportModel>, public ARBinaryData {
 public:
  static constexpr const char* kClassName = "OBDInspectionReportModel";
  ARText reportID;
  ARText unitID;
  ARDateValue inspectTime;
  ARNumber elapsedTime;
  ARText title;
  ARNumber passed;
  bool IsPassed() const { return passed.IsSet() && passed.BoolValue(); }
  template <class V>
  void Properties(V& v) {
    v("reportID", "id", reportID);
    v("unitID", "u", unitID);
    v("inspectTime", "ts", inspectTime);
    v("elapsedTime", "ms", elapsedTime);
    v("title", "t", title);
    v("passed", "p", passed);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDInspectionReportModel>;

using OBDQueryResultOfInspectionReportModel = ARQueryResultOf<OBDInspectionReportModel>;
