// CloudAnswerServiceClasses.h - the service's own result classes for the
// cloud-answer fuzz target and its seeds: selector bit 5 picks this list,
// bits 1-4 the class. A decoded answer is also turned into the core's
// records, as the entries do, and the records released.
#pragma once

#include <cstdint>
#include <iterator>

#include "client/cloud/ARJSONResult.h"
#include "client/cloud/DEZUVNetGroupRecords.h"
#include "client/cloud/DEZUVNetSampleRecords.h"

enum : uint8_t { kCloudAnswerServiceClass = 1 << 5 };

inline const ARJSONClass* const* CloudAnswerServiceClasses(size_t* count) {
  static const ARJSONClass* const kClasses[] = {
      &OBDSampleModel::ClassInfo(),
      &OBDQueryResultOfSampleModel::ClassInfo(),
      &OBDInspectionReportModel::ClassInfo(),
      &OBDQueryResultOfInspectionReportModel::ClassInfo(),
      &OBDSPModel::ClassInfo(),
      &OBDQueryResultOfSPProclamationModel::ClassInfo(),
      &OBDQueryResultOfAppointmentInfo::ClassInfo(),
      &OBDQueryResultOfRescueRequestInfo::ClassInfo(),
  };
  *count = std::size(kClasses);
  return kClasses;
}

inline const ARJSONClass* CloudAnswerServiceClassFor(uint8_t selector) {
  size_t count = 0;
  const ARJSONClass* const* classes = CloudAnswerServiceClasses(&count);
  return classes[((selector >> 1) & 0x0F) % count];
}

// The selector of class index i of the list (without the jsonex bit).
inline uint8_t CloudAnswerServiceSelector(size_t index) {
  return static_cast<uint8_t>(kCloudAnswerServiceClass | (index << 1));
}

namespace cloud_answer_detail {
template <class M, class R>
void Each(const ARJSONResult& result, void (*fill)(const M&, R*), void (*release)(R*) = nullptr) {
  auto one = [&](const ARJSONObject* object) {
    if (const auto* m = dynamic_cast<const M*>(object)) {
      R record;
      fill(*m, &record);
      if (release != nullptr) release(&record);
    }
  };
  one(result.Model());
  if (const auto* models = result.ModelArray()) {
    for (const auto& model : *models) one(model.get());
  }
  if (const auto* page = dynamic_cast<const ARQueryResult*>(result.Model())) {
    if (page->items) {
      for (const auto& item : *page->items) one(item.get());
    }
  }
}
}  // namespace cloud_answer_detail

inline void CloudAnswerConvertToRecords(const ARJSONResult& result) {
  using cloud_answer_detail::Each;
  Each<OBDSampleModel, tagOLCBNTourInfo_t>(result, &DEZUVNetTourInfoFromModel);
  Each<OBDInspectionReportModel, tagOLCBNDiagReport_t>(result, &DEZUVNetDiagReportFromModel);
  Each<OBDSPModel, tagOLCBNSPGroup_t>(result, &DEZUVNetSPGroupFromModel, &DEZUVNetSPGroupRelease);
  Each<OBDSPProclamationModel, tagOLCBNSPBulletin_t>(result, &DEZUVNetSPBulletinFromModel, &DEZUVNetSPBulletinRelease);
  Each<OBDAppointmentModel, tagOLCBNSPMaintainSession_t>(result, &DEZUVNetMaintainSessionFromModel);
  Each<OBDRescueRequestModel, tagOLCBNSPSuccorSession_t>(result, &DEZUVNetSuccorSessionFromModel);
}
