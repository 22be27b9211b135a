#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/facade/DEZUVTypes.h"

class DEZUVDiagDashBoard;
class DEZUVDiagDelegate;
class DEZUVDiagModeItemValue;
class DEZUVDiagReportInfo;
class DEZUVDiagTraceLeafCond;
class DEZUVDiagUnitIdxInfo;
class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DEZUVMonitorValueSamples;
class DEZUVSearchDelegate;
class DEZUVWarnDashBoard;
class DEZUVWarnUnitIdxInfo;

// What the diagnosis and warning screens ask of the facade, in one place so
// that a test can answer in its stead. By default every call goes to the
// facade's managers; a call without a running facade answers false, 0 or nil.
struct KSDiagServices {
    // --- The session and the current vehicle
    std::function<bool()> isLogined;
    std::function<bool()> isOnlineLogined;
    std::function<_DEZUVUuid_t()> curSelVehicle;
    // The connection status of a vehicle (3 connected); 0 when unknown.
    std::function<int(const _DEZUVUuid_t&)> vehicleConnectStatus;
    // Whether the chosen vehicle's connection is switched on (it may still
    // be on its way, as just after the app starts).
    std::function<bool()> isConnectVehicle;
    std::function<std::string(uint32_t)> getVehicleTypeDesc;

    // --- Diagnosis units of the account and of vehicles
    std::function<bool(const _DEZUVUuid_t&, DEZUVDiagUnitIdxInfo*)> getUnitIdxInfo;
    std::function<bool(const _DEZUVUuid_t&, DEZUVDiagDashBoard*)> getUnitDashBoard;
    std::function<_DEZUVUuid_t(const DEZUVDiagDashBoard*, const DEZUVText&, const DEZUVText&, uint32_t)> createUnit;
    std::function<bool(const _DEZUVUuid_t&)> removeUnit;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVDiagDashBoard*)> setUnitDashBoard;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVText&)> setUnitTitle;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVText&)> setUnitDesc;
    std::function<bool(const _DEZUVUuid_t&, uint32_t)> setUnitVehicleType;
    std::function<bool(const _DEZUVUuid_t&)> shareUnit;
    std::function<bool(const _DEZUVUuid_t&)> unshareUnit;
    std::function<int(const _DEZUVUuid_t&)> getUnitCntInVehicle;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&, int)> insertUnitToVehicle;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> removeUnitInVehicle;

    // --- Catalogues the editors offer
    std::function<int()> getRawModeMonitorItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getRawModeMonitorItemByIdx;
    std::function<bool(DEZUVMonitorItem*, uint32_t)> getRawModeMonitorItemById;
    std::function<int(uint32_t)> getRawModeMonitorSubItemCnt;
    std::function<bool(DEZUVMonitorItem*, uint32_t, int)> getRawModeMonitorSubItemByIdx;
    std::function<bool(DEZUVMonitorItem*, uint32_t, uint32_t)> getRawModeMonitorSubItemById;
    std::function<int()> getRawTraceMonitorItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getRawTraceMonitorItemByIdx;
    std::function<bool(DEZUVMonitorItem*, uint32_t)> getRawTraceMonitorItemById;
    std::function<bool(const DEZUVMonitorValue*, DEZUVMonitorItemValue*, uint32_t)> traceMonitorValueToItemValue;
    // The trace condition editors' bounds and enumerations of an item, and
    // a leaf's item, value and text as the rows show them. Filled by
    // traceFacade().
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getNumberTraceMonitorItemMinValue;
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getNumberTraceMonitorItemMaxValue;
    std::function<DEZUVArray<DEZUVMonitorItemValue>(uint32_t)> getTraceMonitorItemsInEnumByItemId;
    std::function<void(const DEZUVDiagTraceLeafCond*, DEZUVMonitorItem*, DEZUVMonitorValue*, DEZUVMonitorItemValue*)>
        traceLeafCond;

    // --- Checks on the connected vehicle
    std::function<bool(const _DEZUVUuid_t&, DEZUVDiagDelegate*)> beginCheckUnit;
    std::function<int(bool, _DEZUVUuid_t*)> endCheckUnit;
    // The running trace check, as its report screen follows it (filled by
    // traceFacade()).
    std::function<int()> getCurTraceReportSpendMilliSecond;
    std::function<int()> getCurTraceReportCheckItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getCurTraceReportCheckItem;
    std::function<bool(DEZUVMonitorItemValue*, uint32_t)> getCurTraceReportItemLastValue;

    // --- Reports: the download and the related (opened) report
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&, const _DEZUVUuid_t&, DEZUVSearchDelegate*)>
        beginDownloadReport;  // report, vehicle, unit, delegate
    std::function<bool()> endDownloadReport;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&, const _DEZUVUuid_t&)> beginRelReport;
    std::function<bool()> endRelReport;
    std::function<std::shared_ptr<DEZUVDiagReportInfo>()> getRelReportInfo;
    std::function<bool()> isRelModeReportOK;
    std::function<int(uint32_t)> getRelModeReportItemCnt;
    std::function<std::shared_ptr<DEZUVDiagModeItemValue>(uint32_t, int)> getRelModeReportItemValue;
    std::function<int()> getRelTraceReportSpendMilliSecond;
    std::function<int()> getRelTraceReportCheckItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getRelTraceReportCheckItem;
    std::function<bool(DEZUVMonitorItemValue*, uint32_t)> getRelTraceReportItemFirstValue;
    std::function<bool(DEZUVMonitorItemValue*, uint32_t)> getRelTraceReportItemLastValue;
    std::function<std::shared_ptr<DEZUVMonitorValueSamples>(uint32_t)> getRelTraceReportItemAllValue;

    // --- Warning units (the warning manager): the rule editor's items, the
    // account's units and the vehicles' lists. Filled by warnFacade().
    std::function<int()> getWarnRawMonitorItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getWarnRawMonitorItemByIdx;
    std::function<bool(DEZUVMonitorItem*, uint32_t)> getWarnRawMonitorItemById;
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getWarnItemMinValue;
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getWarnItemMaxValue;
    std::function<DEZUVArray<DEZUVMonitorItemValue>(uint32_t)> getWarnItemEnumValues;
    std::function<bool(const DEZUVMonitorValue*, DEZUVMonitorItemValue*, uint32_t)> warnMonitorValueToItemValue;
    std::function<bool(const _DEZUVUuid_t&, DEZUVWarnUnitIdxInfo*)> getWarnUnitIdxInfo;
    std::function<bool(const _DEZUVUuid_t&, DEZUVWarnDashBoard*)> getWarnUnitDashBoard;
    std::function<_DEZUVUuid_t(const DEZUVWarnDashBoard*, const DEZUVText&, const DEZUVText&, uint32_t)> createWarnUnit;
    std::function<bool(const _DEZUVUuid_t&)> removeWarnUnit;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVWarnDashBoard*)> setWarnUnitDashBoard;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVText&)> setWarnUnitTitle;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVText&)> setWarnUnitDesc;
    std::function<bool(const _DEZUVUuid_t&, uint32_t)> setWarnUnitVehicleType;
    std::function<bool(const _DEZUVUuid_t&)> shareWarnUnit;
    std::function<bool(const _DEZUVUuid_t&)> unshareWarnUnit;
    std::function<int(const _DEZUVUuid_t&)> getWarnUnitCntInVehicle;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&, int)> insertWarnUnitToVehicle;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> removeWarnUnitInVehicle;
    // Sets the warning calls above to the facade's warning manager.
    static void warnFacade(KSDiagServices& s);
    // Sets the trace editors' and the running trace check's calls above to
    // the facade's diagnosis manager.
    static void traceFacade(KSDiagServices& s);

    // The calls as the screens make them.
    static KSDiagServices& shared();
    // Every call to the facade.
    static KSDiagServices facade();
};
