// CloudTestModels.h - small models of the test suites, the bench and the
// fuzz target, shaped like the service's models: a nested model, an array
// of nested models, every kind of property, one model that carries bytes
// and one that carries none.
#pragma once

#include "client/cloud/ARModel.h"
#include "client/cloud/ARQueryResult.h"

class OBDTestLocationModel : public ARModel<OBDTestLocationModel> {
 public:
  static constexpr const char* kClassName = "OBDTestLocationModel";
  ARNumber longitude;
  ARNumber latitude;
  template <class V>
  void Properties(V& v) {
    v("longitude", "lo", longitude);
    v("latitude", "la", latitude);
  }
};

class OBDTestNoteModel : public ARModel<OBDTestNoteModel> {
 public:
  static constexpr const char* kClassName = "OBDTestNoteModel";
  ARText noteID;
  ARText text;
  ARDateValue date;
  ARNumber flag;
  template <class V>
  void Properties(V& v) {
    v("noteID", "id", noteID);
    v("text", "tx", text, kARPropReplaceNewLines);
    v("date", "d", date);
    v("flag", "f", flag);
  }
};

class OBDTestReportModel : public ARModel<OBDTestReportModel>, public ARBinaryData {
 public:
  static constexpr const char* kClassName = "OBDTestReportModel";
  ARText reportID;
  ARText title;
  ARDateValue date;
  ARNumber score;
  std::optional<OBDTestLocationModel> location;
  std::optional<std::vector<OBDTestLocationModel>> track;
  template <class V>
  void Properties(V& v) {
    v("reportID", "id", reportID);
    v("title", "t", title);
    v("date", "dt", date);
    v("score", "s", score);
    v("location", "l", location);
    v("track", "tr", track);
  }
};

// A model derived from another model: its ancestors' properties come first.
class OBDTestDetailedNoteModel : public ARModel<OBDTestDetailedNoteModel, OBDTestNoteModel> {
 public:
  static constexpr const char* kClassName = "OBDTestDetailedNoteModel";
  ARText detail;
  template <class V>
  void Properties(V& v) {
    OBDTestNoteModel::Properties(v);
    v("detail", "dd", detail);
  }
};

using OBDQueryResultOfTestReportModel = ARQueryResultOf<OBDTestReportModel>;
