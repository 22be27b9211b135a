// OBDSPProclamationModel.h - a bulletin of a service provider with the ids
// of its pictures.
#pragma once

#include "client/cloud/ARModel.h"
#include "client/cloud/ARQueryResult.h"

class OBDSPProclamationModel : public ARModel<OBDSPProclamationModel> {
 public:
  static constexpr const char* kClassName = "OBDSPProclamationModel";
  ARDateValue publishTime;
  ARText title;
  ARText content;
  nlohmann::json imageIDs;  // the array of picture id texts as it came (null when absent)
  // The pictures of one bulletin: more is refused.
  static constexpr size_t kMaxPictures = 32;
  template <class V>
  void Properties(V& v) {
    v("publishTime", "ts", publishTime);
    v("title", "t", title);
    v("content", "c", content, kARPropReplaceNewLines);
    v("imageIDs", "is", imageIDs, 0, kMaxPictures);
  }
};

// Its conversions are compiled once, in ARModelInstances.cpp.
extern template class ARModel<OBDSPProclamationModel>;

using OBDQueryResultOfSPProclamationModel = ARQueryResultOf<OBDSPProclamationModel>;
