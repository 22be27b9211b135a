/*
 * Defines two groups of calls. The first edits the list of units kept for a vehicle, which is
 * named by id in each call. The second asks about and works on the selected vehicle, so it takes
 * no vehicle argument and its answers depend on the selection. A check runs from BeginCheckUnit to
 * EndCheckUnit, and the Cur getters read the report it makes.
 */
#pragma once
// The diagnosis units of each vehicle, what the selected vehicle supports, and
// the one job on it (a check or the clearing of trouble codes) with the report
// being made. Slots in this order.
#include <cstdint>

#include "online/core/OLIFMonitorRecords.h"
#include "online/dashboards/OLDiagRecords.h"

class IOLIFDiagSink;

class IOLIFDiagVehicleUnitMgr {
public:
    virtual int GetUnitCntInVehicle(const _taguuid_t* vehicle, int32_t* out) = 0;                            // 0
    // Answers the unit's id alone; the index record itself comes from GetUnitIdxInfo of
    // IOLIFDiagUnitMgr.
    virtual int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int32_t index, _taguuid_t* out) = 0;      // 1
    virtual int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t* out) = 0;       // 2
    virtual int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int32_t index) = 0;   // 3
    virtual int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) = 0;                  // 4
    // Both arguments are positions in the vehicle's list, not unit ids; the same holds for slot 6.
    virtual int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int32_t a, int32_t b) = 0;                  // 5
    virtual int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int32_t from, int32_t to) = 0;               // 6
    virtual int IsSupportModeMonitorItem(int32_t item, int32_t* out) = 0;                                    // 7
    virtual int IsSupportModeMonitorSubItem(int32_t item, int32_t sub, int32_t* out) = 0;                    // 8
    virtual int IsSupportTraceMonitorItem(int32_t item, int32_t* out) = 0;                                   // 9
    // Gives three separate answers besides the returned code, so the code alone does not say
    // whether the unit can run.
    virtual int IsCanRunUnit(const _taguuid_t* unit, int32_t* a, int32_t* b, int32_t* c) = 0;                // 10
    virtual int BeginCheckUnit(const _taguuid_t* unit, IOLIFDiagSink* sink) = 0;                            // 11
    // reportId is an out: an id of the type that the download and BeginRelReport of
    // IOLIFDiagReportMgr take.
    virtual int EndCheckUnit(int32_t keep, _taguuid_t* reportId) = 0;                                        // 12
    // Slots 13 to 21 carry no report id, since they refer to the one report in the making.
    virtual int GetCurModeReportItemCntByParentItemId(int32_t parent, int32_t* out) = 0;                     // 13
    virtual int GetCurModeReportItemValueByParentItemId(int32_t parent, int32_t index,
                                                        tagOLDiagModeItemValue_t* out) = 0;                  // 14
    virtual int IsCurModeReportOK(int32_t* out) = 0;                                                         // 15
    virtual int GetCurTraceReportSpendMilliSecond(int32_t* out) = 0;                                         // 16
    virtual int GetCurTraceReportCheckItemCnt(int32_t* out) = 0;                                             // 17
    virtual int GetCurTraceReportCheckItemAtIdx(int32_t index, tagOLMonitorItem_t* out) = 0;                 // 18
    virtual int GetCurTraceReportItemFirstValue(int32_t item, tagOLMonitorItemValue_t* out) = 0;             // 19
    virtual int GetCurTraceReportItemLastValue(int32_t item, tagOLMonitorItemValue_t* out) = 0;              // 20
    virtual int GetCurTraceReportItemAllValue(int32_t item, tagOLMonitorValueSamples_t* out) = 0;            // 21
    // Shares the sink type with BeginCheckUnit but has its own End; the two are one job, so they
    // do not run side by side.
    virtual int BeginClearTC(IOLIFDiagSink* sink) = 0;                                                       // 22
    virtual int EndClearTC() = 0;                                                                            // 23

protected:
    // Deleting through this interface does not compile; the object belongs to its implementer.
    ~IOLIFDiagVehicleUnitMgr() = default;
};
