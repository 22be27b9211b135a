// DEZUVDiagReportReads.h - reading a diagnosis report, the same for the
// running check's report and for the related (stored) one: each takes the
// flat function of its report and answers by the facade's rule (0, NO or nil
// on failure; out-objects filled only on success).
#pragma once

#include <cstdint>
#include <memory>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDiagModeItemValue.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DOZERUZMgrCalls.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLDiagRecords.h"

namespace dezuv_diag_report {

// A count or a number of milliseconds.
inline int Number(int (*get)(int32_t*)) {
  int32_t n = 0;
  return get(&n) == 0 ? n : 0;
}

// A flag: YES when read and not 0.
inline bool Flag(int (*get)(int32_t*)) {
  int32_t flag = 0;
  return get(&flag) == 0 && flag != 0;
}

inline int LineCount(int (*get)(int32_t, int32_t*), uint32_t parentItemId) {
  int32_t n = 0;
  return get(static_cast<int32_t>(parentItemId), &n) == 0 ? n : 0;
}

inline std::shared_ptr<DEZUVDiagModeItemValue> Line(int (*get)(int32_t, int32_t, tagOLDiagModeItemValue_t*),
                                                    uint32_t parentItemId, int idx) {
  auto value = std::make_shared<DEZUVDiagModeItemValue>();
  const bool ok = dozeruz_mgr::ReadInto<tagOLDiagModeItemValue_t>(
      value.get(), [&](tagOLDiagModeItemValue_t* r) { return get(static_cast<int32_t>(parentItemId), idx, r); },
      DEZUVDiagModeItemValueFromRecord);
  return ok ? value : nullptr;
}

inline bool CheckItem(int (*get)(int32_t, tagOLMonitorItem_t*), DEZUVMonitorItem* item, int idx) {
  return dozeruz_mgr::ReadInto<tagOLMonitorItem_t>(
      item, [&](tagOLMonitorItem_t* r) { return get(idx, r); }, DEZUVMonitorItemFromRecord);
}

inline bool ItemValue(int (*get)(int32_t, tagOLMonitorItemValue_t*), DEZUVMonitorItemValue* value, uint32_t itemId) {
  return dozeruz_mgr::ReadInto<tagOLMonitorItemValue_t>(
      value, [&](tagOLMonitorItemValue_t* r) { return get(static_cast<int32_t>(itemId), r); },
      DEZUVMonitorItemValueFromRecord);
}

// The item's whole series; the logic's copy is released in every case.
inline std::shared_ptr<DEZUVMonitorValueSamples> Series(int (*get)(int32_t, tagOLMonitorValueSamples_t*),
                                                        uint32_t itemId) {
  tagOLMonitorValueSamples_t series;
  DEZUVZeroRecord(&series);
  const int rc = get(static_cast<int32_t>(itemId), &series);
  std::shared_ptr<DEZUVMonitorValueSamples> samples;
  if (rc == 0) {
    samples = std::make_shared<DEZUVMonitorValueSamples>();
    DEZUVMonitorValueSamplesFromRecord(series, *samples);
  }
  OLReleaseMonitorValueSamples(&series);
  return samples;
}

}  // namespace dezuv_diag_report
