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
class DEZUVDiagUnitIdxInfo;
class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DEZUVMonitorValueSamples;
class DEZUVSearchDelegate;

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

    // --- Checks on the connected vehicle
    std::function<bool(const _DEZUVUuid_t&, DEZUVDiagDelegate*)> beginCheckUnit;
    std::function<int(bool, _DEZUVUuid_t*)> endCheckUnit;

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

    // The calls as the screens make them.
    static KSDiagServices& shared();
    // Every call to the facade.
    static KSDiagServices facade();
};
