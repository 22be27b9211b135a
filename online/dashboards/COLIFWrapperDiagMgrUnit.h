/*
 * Declares the class that gives callers the diagnosis unit interface while the real manager behind
 * it may be replaced. It covers the raw monitor items, the units and their dashboards, and the
 * search and download sequences. The class has no fields of its own, so one object can stay in use
 * across a reload. Pointers to managers should not be added as members, because each call is meant
 * to find the current one.
 */
#pragma once
// Facade of IOLIFDiagUnitMgr: every slot under the interface gate (-7 while the
// controller reloads its managers or has no diagnosis manager).
#include "online/core/COLIFWrapper.h"
#include "online/dashboards/IOLIFDiagUnitMgr.h"

class COLIFWrapperDiagMgrUnit final : public IOLIFDiagUnitMgr, public COLIFWrapper {
public:
    // Marked explicit so that a bare controller pointer does not silently turn into a facade; the
    // pointer goes to the base class.
    explicit COLIFWrapperDiagMgrUnit(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl) {}

    int GetRawModeMonitorItemCnt(int32_t* out) override;
    int GetRawModeMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out) override;
    // Ids are unsigned here and positions are signed, which is the quickest way to tell the two
    // kinds of lookup apart.
    int GetRawModeMonitorItemById(uint32_t item, tagOLMonitorItem_t* out) override;
    int GetRawModeMonitorSubItemCnt(uint32_t item, int32_t* out) override;
    int GetRawModeMonitorSubItemByIdx(uint32_t item, int32_t index, tagOLMonitorItem_t* out) override;
    int GetRawModeMonitorSubItemById(uint32_t item, uint32_t sub, tagOLMonitorItem_t* out) override;
    int GetRawTraceMonitorItemCnt(int32_t* out) override;
    int GetRawTraceMonitorItemByIdx(int32_t index, tagOLMonitorItem_t* out) override;
    int GetRawTraceMonitorItemById(uint32_t item, tagOLMonitorItem_t* out) override;
    int GetNumberTraceMonitorItemMinMaxValue(uint32_t item, tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) override;
    int GetTraceMonitorItemsInEnum(uint32_t item, tagOLMonitorItemValue_t* out) override;
    int TraceMonitorValueToMonitorItemValue(uint32_t item, const tagOLMonitorValue_t* value, tagOLMonitorItemValue_t* out) override;
    int GetUnitCnt(int32_t* out) override;
    int GetUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out) override;
    int GetUnitIdxInfo(const _taguuid_t* unit, tagOLDiagUnitIdxInfo_t* out) override;
    int GetUnitDashBoardAtIdx(int32_t index, tagOLDiagDashBoard_t* out) override;
    int GetUnitDashBoard(const _taguuid_t* unit, tagOLDiagDashBoard_t* out) override;
    int GetUnitDiagKindAtIdx(int32_t index, int32_t* kind) override;
    int GetUnitDiagKind(const _taguuid_t* unit, int32_t* kind) override;
    int CreateUnitWithDashBoard(const tagOLDiagDashBoard_t* board, const char16_t* title, const char16_t* desc, int32_t vehicleType) override;
    // The result says how the call went; nothing else comes back, as the method has no output
    // parameter.
    int UserUnit(const _taguuid_t* unit) override;
    int RemoveUnit(const _taguuid_t* unit) override;
    int ShareUnit(const _taguuid_t* unit, int32_t shared) override;
    int SetUnitTitle(const _taguuid_t* unit, const char16_t* title) override;
    int SetUnitDesc(const _taguuid_t* unit, const char16_t* desc) override;
    int SetUnitVehicleType(const _taguuid_t* unit, int32_t type) override;
    int SetUnitSamplePic(const _taguuid_t* unit, const char* srcPath) override;
    int SetUnitDashBoard(const _taguuid_t* unit, const tagOLDiagDashBoard_t* board) override;
    // The leaf is chosen by a plain int32_t, separately for the begin condition and the end
    // condition.
    int SetTraceUnitBeginCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value) override;
    int SetTraceUnitEndCondLeafSatisfyValue(const _taguuid_t* unit, int32_t leaf, const tagOLDiagTraceSatisfyValue_t* value) override;
    // Starts a sequence that goes on with NextSearchUnits and finishes with EndSearchUnits; the
    // getters that follow read its results.
    int BeginSearchUnits(int32_t sortKind, int32_t pageSize, IOLIFSearchSink* sink) override;
    int NextSearchUnits() override;
    int EndSearchUnits() override;
    int GetSearchUnitsCnt(int32_t* out) override;
    int GetSearchUnitIdxInfoAtIdx(int32_t index, tagOLDiagUnitIdxInfo_t* out) override;
    int GetSearchUnitsLastTime(int32_t* out) override;
    int GetSearchUnitsLastSortKind(int32_t* out) override;
    int BeginDownloadUnit(const _taguuid_t* unit, IOLIFSearchSink* sink) override;
    int EndDownloadUnit() override;
};
