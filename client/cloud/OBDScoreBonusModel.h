// OBDScoreBonusModel.h - one bonus that a request earned the owner.
#pragma once

#include "client/cloud/ARModel.h"

class OBDScoreBonusModel : public ARModel<OBDScoreBonusModel> {
 public:
  static constexpr const char* kClassName = "OBDScoreBonusModel";
  ARNumber type;
  ARText title;
  ARNumber points;
  template <class V>
  void Properties(V& v) {
    v("type", "t", type);
    v("title", "n", title);
    v("points", "p", points);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDScoreBonusModel>;
