/*
 * Declares the class that offers callers the vehicle side of diagnosis units. A caller can manage
 * a vehicle's unit list, ask what is supported, run a check between BeginCheckUnit and
 * EndCheckUnit, and read the current report. The class adds no fields, so all progress of a check
 * lives in the manager behind it.
 */
#pragma once
// Facade of IOLIFDiagVehicleUnitMgr: every slot under the interface gate (-7 while the
// controller reloads its managers or has no diagnosis manager).
#include "online/core/COLIFWrapper.h"
#include "online/dashboards/IOLIFDiagVehicleUnitMgr.h"

class COLIFWrapperDiagMgrUnitVehicle final : public IOLIFDiagVehicleUnitMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperDiagMgrUnitVehicle(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetUnitCntInVehicle(const _taguuid_t* vehicle, int32_t* out) override;
    int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int32_t index, _taguuid_t* out) override;
    int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t* out) override;
    // Here the index follows the two ids, while in GetUnitIdxInfoInVehicle it follows the vehicle
    // directly.
    int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t index) override;
    int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) override;
    int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int32_t a, int32_t b) override;
    int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int32_t from, int32_t to) override;
    // The support queries have no vehicle parameter, so a caller cannot use them to ask about a
    // vehicle of its choice.
    int IsSupportModeMonitorItem(int32_t item, int32_t* out) override;
    int IsSupportModeMonitorSubItem(int32_t item, int32_t sub, int32_t* out) override;
    int IsSupportTraceMonitorItem(int32_t item, int32_t* out) override;
    int IsCanRunUnit(const _taguuid_t* unit, int32_t* a, int32_t* b, int32_t* c) override;
    int BeginCheckUnit(const _taguuid_t* unit, IOLIFDiagSink* sink) override;
    int EndCheckUnit(int32_t keep, _taguuid_t* reportId) override;
    // The parent id selects a group of items, and the value getter below needs the same parent
    // together with an index.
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
};
