// The diagnosis manager on the connected vehicle: what it supports, running
// a unit with its progress and report, and clearing the trouble codes.
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagReportReads.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/dashboards/OLDiagApi.h"

using namespace dezuv_diag_report;

namespace {

// Connection status of a vehicle that can run a check.
constexpr int kConnected = 3;

// A support test's answer: YES when the call succeeded and set its flag.
// The call runs before the flag is read: as two arguments of one call the
// flag could be read first (their order is not fixed), and was.
template <class TCall>
bool Answer(TCall&& call) {
  int32_t flag = 0;
  const int rc = call(&flag);
  return rc == 0 && flag != 0;
}

}  // namespace

bool DEZUVDiagMgr::isSupportModeMonitorItem(uint32_t itemId) {
  return Answer([&](int32_t* flag) {
    return OLDiagVehicleUnitIsSupportModeMonitorItem(static_cast<int32_t>(itemId), flag);
  });
}

bool DEZUVDiagMgr::isSupportModeMonitorSubItem(uint32_t itemId, uint32_t subItemId) {
  return Answer([&](int32_t* flag) {
    return OLDiagVehicleUnitIsSupportModeMonitorSubItem(static_cast<int32_t>(itemId), static_cast<int32_t>(subItemId),
                                                        flag);
  });
}

bool DEZUVDiagMgr::isSupportTraceMonitorItem(uint32_t itemId) {
  return Answer([&](int32_t* flag) {
    return OLDiagVehicleUnitIsSupportTraceMonitorItem(static_cast<int32_t>(itemId), flag);
  });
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
  return LineCount(OLDiagVehicleUnitGetCurModeReportItemCntByParentItemId, parentItemId);
}

std::shared_ptr<DEZUVDiagModeItemValue> DEZUVDiagMgr::getCurModeReportItemValueByParentItemId(uint32_t parentItemId,
                                                                                              int idx) {
  return Line(OLDiagVehicleUnitGetCurModeReportItemValueByParentItemId, parentItemId, idx);
}

bool DEZUVDiagMgr::isCurModeReportOK() { return Flag(OLDiagVehicleUnitIsCurModeReportOK); }

int DEZUVDiagMgr::getCurTraceReportSpendMilliSecond() {
  return Number(OLDiagVehicleUnitGetCurTraceReportSpendMilliSecond);
}

int DEZUVDiagMgr::getCurTraceReportCheckItemCnt() { return Number(OLDiagVehicleUnitGetCurTraceReportCheckItemCnt); }

bool DEZUVDiagMgr::getCurTraceReportCheckItem(DEZUVMonitorItem* item, int idx) {
  return CheckItem(OLDiagVehicleUnitGetCurTraceReportCheckItemAtIdx, item, idx);
}

bool DEZUVDiagMgr::getCurTraceReportItemFirstValue(DEZUVMonitorItemValue* value, uint32_t itemId) {
  return ItemValue(OLDiagVehicleUnitGetCurTraceReportItemFirstValue, value, itemId);
}

bool DEZUVDiagMgr::getCurTraceReportItemLastValue(DEZUVMonitorItemValue* value, uint32_t itemId) {
  return ItemValue(OLDiagVehicleUnitGetCurTraceReportItemLastValue, value, itemId);
}

std::shared_ptr<DEZUVMonitorValueSamples> DEZUVDiagMgr::getCurTraceReportItemAllValueByItemId(uint32_t itemId) {
  return Series(OLDiagVehicleUnitGetCurTraceReportItemAllValue, itemId);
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
