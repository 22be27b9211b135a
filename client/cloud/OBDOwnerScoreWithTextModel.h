// OBDOwnerScoreWithTextModel.h - the owner's score with one text: after an
// avatar upload, the id under which the service keeps the new picture.
#pragma once

#include "client/cloud/OBDOwnerScoreModel.h"

class OBDOwnerScoreWithTextModel : public ARModel<OBDOwnerScoreWithTextModel, OBDOwnerScoreModel> {
 public:
  static constexpr const char* kClassName = "OBDOwnerScoreWithTextModel";
  ARText text;
  template <class V>
  void Properties(V& v) {
    OBDOwnerScoreModel::Properties(v);
    v("text", "d", text);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDOwnerScoreWithTextModel, OBDOwnerScoreModel>;
