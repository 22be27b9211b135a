// The diagnosis manager on the connected vehicle: what it supports, running
// a unit with its progress and report, and clearing the trouble codes.
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagModeItemValue.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DOZERUZMgrCalls.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/dashboards/OLDiagApi.h"

using namespace dozeruz_mgr;

namespace {

// Connection status of a vehicle that can run a check.
constexpr int kConnected = 3;

bool Flag(int rc, int32_t flag) { return rc == 0 && flag != 0; }

}  // namespace

bool DEZUVDiagMgr::isSupportModeMonitorItem(uint32_t itemId) {
  int32_t flag = 0;
  return Flag(OLDiagVehicleUnitIsSupportModeMonitorItem(static_cast<int32_t>(itemId), &flag), flag);
}

bool DEZUVDiagMgr::isSupportModeMonitorSubItem(uint32_t itemId, uint32_t subItemId) {
  int32_t flag = 0;
  return Flag(OLDiagVehicleUnitIsSupportModeMonitorSubItem(static_cast<int32_t>(itemId),
                                                           static_cast<int32_t>(subItemId), &flag),
              flag);
}

bool DEZUVDiagMgr::isSupportTraceMonitorItem(uint32_t itemId) {
  int32_t flag = 0;
  return Flag(OLDiagVehicleUnitIsSupportTraceMonitorItem(static_cast<int32_t>(itemId), &flag), flag);
}

bool DEZUVDiagMgr::isCanRunUnit(const _DEZUVUuid_t& unitId) {
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  int32_t first = 0, second = 0, third = 0;
  return OLDiagVehicleUnitIsCanRunUnit(&id, &first, &second, &third) == 0 && first != 0 && third != 0;
}

bool DEZUVDiagMgr::curVehicleConnected() {
  _taguuid_t vehicle{};
  if (OLUserVehicleSelGetCurSelVehicle(&vehicle) != 0) return false;
  int status = 0;
  return OLUserVehicleSelGetVehicleConnectStatus(&vehicle, &status, nullptr) == 0 && status == kConnected;
}

// The vehicle core drops a check it cannot start without a word, which would
// leave the slot busy with no outcome ever coming: such a begin is refused
// here, before the slot is taken.
bool DEZUVDiagMgr::beginCheckUnit(const _DEZUVUuid_t& unitId, DEZUVDiagDelegate* delegate) {
  if (delegate == nullptr || m_checkUnit.isOpen() || !curVehicleConnected()) return false;
  const _taguuid_t id = DEZUVUuidToRecord(unitId);
  return m_checkUnit.begin(delegate, [&](void* context) {
    tagOLIFDiagSink_t sink{context, &DEZUVDiagMgr::checkModeBeginSink, &DEZUVDiagMgr::checkModeStepSink,
                           &DEZUVDiagMgr::checkTraceBeginSink, &DEZUVDiagMgr::checkTraceStepSink,
                           &DEZUVDiagMgr::checkFinishedSink};
    return OLDiagVehicleUnitBeginCheckUnit(&id, &sink);
  });
}

int DEZUVDiagMgr::endCheckUnit(bool keep, _DEZUVUuid_t* reportUuid) {
  if (!m_checkUnit.isOpen()) return 1;
  _taguuid_t report{};
  const int rc = OLDiagVehicleUnitEndCheckUnit(keep ? 1 : 0, &report);
  if (reportUuid != nullptr) *reportUuid = DEZUVUuidFromRecord(report);
  // Whatever the logic answered, this check is over for the screens.
  m_checkUnit.end([] { return 0; });
  return rc;
}

int DEZUVDiagMgr::getCurModeReportItemCntByParentItemId(uint32_t parentItemId) {
  int32_t n = 0;
  return OLDiagVehicleUnitGetCurModeReportItemCntByParentItemId(static_cast<int32_t>(parentItemId), &n) == 0 ? n : 0;
}

std::shared_ptr<DEZUVDiagModeItemValue> DEZUVDiagMgr::getCurModeReportItemValueByParentItemId(uint32_t parentItemId,
                                                                                              int idx) {
  auto value = std::make_shared<DEZUVDiagModeItemValue>();
  const bool ok = ReadInto<tagOLDiagModeItemValue_t>(
      value.get(),
      [&](tagOLDiagModeItemValue_t* r) {
        return OLDiagVehicleUnitGetCurModeReportItemValueByParentItemId(static_cast<int32_t>(parentItemId), idx, r);
      },
      DEZUVDiagModeItemValueFromRecord);
  return ok ? value : nullptr;
}

bool DEZUVDiagMgr::isCurModeReportOK() {
  int32_t flag = 0;
  return Flag(OLDiagVehicleUnitIsCurModeReportOK(&flag), flag);
}

int DEZUVDiagMgr::getCurTraceReportSpendMilliSecond() {
  int32_t ms = 0;
  return OLDiagVehicleUnitGetCurTraceReportSpendMilliSecond(&ms) == 0 ? ms : 0;
}

int DEZUVDiagMgr::getCurTraceReportCheckItemCnt() {
  int32_t n = 0;
  return OLDiagVehicleUnitGetCurTraceReportCheckItemCnt(&n) == 0 ? n : 0;
}

bool DEZUVDiagMgr::getCurTraceReportCheckItem(DEZUVMonitorItem* item, int idx) {
  return ReadInto<tagOLMonitorItem_t>(
      item, [&](tagOLMonitorItem_t* r) { return OLDiagVehicleUnitGetCurTraceReportCheckItemAtIdx(idx, r); },
      DEZUVMonitorItemFromRecord);
}

bool DEZUVDiagMgr::getCurTraceReportItemFirstValue(DEZUVMonitorItemValue* value, uint32_t itemId) {
  return ReadInto<tagOLMonitorItemValue_t>(
      value,
      [&](tagOLMonitorItemValue_t* r) {
        return OLDiagVehicleUnitGetCurTraceReportItemFirstValue(static_cast<int32_t>(itemId), r);
      },
      DEZUVMonitorItemValueFromRecord);
}

bool DEZUVDiagMgr::getCurTraceReportItemLastValue(DEZUVMonitorItemValue* value, uint32_t itemId) {
  return ReadInto<tagOLMonitorItemValue_t>(
      value,
      [&](tagOLMonitorItemValue_t* r) {
        return OLDiagVehicleUnitGetCurTraceReportItemLastValue(static_cast<int32_t>(itemId), r);
      },
      DEZUVMonitorItemValueFromRecord);
}

std::shared_ptr<DEZUVMonitorValueSamples> DEZUVDiagMgr::getCurTraceReportItemAllValueByItemId(uint32_t itemId) {
  tagOLMonitorValueSamples_t series;
  DEZUVZeroRecord(&series);
  const int rc = OLDiagVehicleUnitGetCurTraceReportItemAllValue(static_cast<int32_t>(itemId), &series);
  std::shared_ptr<DEZUVMonitorValueSamples> samples;
  if (rc == 0) {
    samples = std::make_shared<DEZUVMonitorValueSamples>();
    DEZUVMonitorValueSamplesFromRecord(series, *samples);
  }
  OLReleaseMonitorValueSamples(&series);
  return samples;
}

// As a check: refused before the slot is taken while the current vehicle is
// not connected.
bool DEZUVDiagMgr::beginClearTC(DEZUVDiagDelegate* delegate) {
  if (delegate == nullptr || m_clearTC.isOpen() || !curVehicleConnected()) return false;
  return m_clearTC.begin(delegate, [&](void* context) {
    tagOLIFDiagSink_t sink{context, nullptr, nullptr, nullptr, nullptr, &DEZUVDiagMgr::clearTCFinishedSink};
    return OLDiagVehicleUnitBeginClearTC(&sink);
  });
}

bool DEZUVDiagMgr::endClearTC() {
  return m_clearTC.end([] { return OLDiagVehicleUnitEndClearTC(); });
}
