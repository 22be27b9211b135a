/*
 * Serves two groups of calls on diagnosis units. The list calls name their vehicle in an argument.
 * The support queries and the check take no vehicle, so their outcome depends on which vehicle is
 * selected at the time. A check and a clear are each a Begin and End pair, with the sink handed
 * over at Begin. Results come back through out pointers, while the return value carries the
 * status.
 */
#pragma once
// The diagnosis units of each vehicle (the core's per-vehicle lists), what
// the selected vehicle supports, and the one job on it through the watcher.
// Gated by the unit manager's readiness, except the current-report getters.
#include "online/core/COLMgr.h"
#include "online/dashboards/IOLIFDiagVehicleUnitMgr.h"

// The header holds these types through pointers alone, so forward declarations are enough. Code
// that calls through GetWatcher has to include the watcher's own header.
class COLMgrDiagUnit;
class COLWorkerDiagUnitWatcher;
class IOLDiagEnv;

namespace Obd2Core {
class IDiagnoseUnitCtrl;
class IVehicleDiagnoseMgr;
}

class COLMgrDiagVehicleUnit final : public COLMgr, public IOLIFDiagVehicleUnitMgr {
public:
    // The unit manager comes from the caller as a bare pointer, so it must live at least as long
    // as this object uses it.
    explicit COLMgrDiagVehicleUnit(COLMgrDiagUnit* units);
    ~COLMgrDiagVehicleUnit() override;
    // A copy would point at the same core control and watcher as its source, so copying is ruled
    // out.
    COLMgrDiagVehicleUnit(const COLMgrDiagVehicleUnit&) = delete;
    COLMgrDiagVehicleUnit& operator=(const COLMgrDiagVehicleUnit&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* result) override;
    // Going online needs no step here, and the account record is ignored.
    int SetOnline(const tagOLUserLoginResult_t*) override { return 0; }
    int Close() override;
    int Run() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    // The vehicle is about to leave the core (see COLWorkerDiagUnitWatcher).
    void OnVehicleLeaving(const _taguuid_t* vehicle);
    // Returns the member as it stands, without the readiness test.
    COLWorkerDiagUnitWatcher* GetWatcher() const { return m_pWatcher; }

    int GetUnitCntInVehicle(const _taguuid_t* vehicle, int32_t* out) override;
    int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int32_t index, _taguuid_t* out) override;
    int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t* out) override;
    int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t index) override;
    int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) override;
    int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int32_t a, int32_t b) override;
    int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int32_t from, int32_t to) override;
    int IsSupportModeMonitorItem(int32_t item, int32_t* out) override;
    int IsSupportModeMonitorSubItem(int32_t item, int32_t sub, int32_t* out) override;
    int IsSupportTraceMonitorItem(int32_t item, int32_t* out) override;
    int IsCanRunUnit(const _taguuid_t* unit, int32_t* a, int32_t* b, int32_t* c) override;
    int BeginCheckUnit(const _taguuid_t* unit, IOLIFDiagSink* sink) override;
    int EndCheckUnit(int32_t keep, _taguuid_t* reportId) override;
    int GetCurModeReportItemCntByParentItemId(int32_t parent, int32_t* out) override;
    int GetCurModeReportItemValueByParentItemId(int32_t parent, int32_t index, tagOLDiagModeItemValue_t* out) override;
    int IsCurModeReportOK(int32_t* out) override;
    int GetCurTraceReportSpendMilliSecond(int32_t* out) override;
    int GetCurTraceReportCheckItemCnt(int32_t* out) override;
    int GetCurTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out) override;
    int GetCurTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out) override;
    int GetCurTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out) override;
    int GetCurTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out) override;
    int BeginClearTC(IOLIFDiagSink* sink) override;
    int EndClearTC() override;

private:
    int Ready();
    // The selected vehicle's diagnosis manager; the failing step's code.
    int SelectedMgr(Obd2Core::IVehicleDiagnoseMgr** out);

    COLMgrDiagUnit* m_pUnits;
    int m_bOpened;
    Obd2Core::IDiagnoseUnitCtrl* m_pCtrl;
    COLWorkerDiagUnitWatcher* m_pWatcher;
};
