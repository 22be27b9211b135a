#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "client/facade/DEZUVTypes.h"

class DEZUVDiagDelegate;
class DEZUVDiagReportInfo;
class DEZUVDiagUnitIdxInfo;
class DEZUVSearchDelegate;
class DEZUVVehicleInfo;
class DEZUVWarnUnitIdxInfo;
class IOLIOSGobalDelegate;

// What the diagnosis and warning tabs and their unit lists ask of the facade
// beyond the shared seam (KSDiagServices): the account's lists by index, a
// vehicle's units by kind, the account's vehicles, clearing trouble codes,
// the report search and the global events. A test answers in the facade's
// stead; by default every call goes to the running facade, and without one
// each answers NO, 0 or nothing.
struct KSDiagTabServices {
    // --- Diagnosis units of the account and of a vehicle
    std::function<int()> getUnitCnt;
    std::function<bool(DEZUVDiagUnitIdxInfo*, int)> getUnitIdxInfoAtIdx;
    std::function<int(const _DEZUVUuid_t&)> getModeUnitCntInVehicle;
    std::function<bool(DEZUVDiagUnitIdxInfo*, int, const _DEZUVUuid_t&)> getModeUnitIdxInfoInVehicle;
    std::function<bool(DEZUVDiagUnitIdxInfo*, int, const _DEZUVUuid_t&)> getTraceUnitIdxInfoInVehicle;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> hasUnitInVehicle;  // unit, vehicle
    // 1 mode, 2 trace, anything else unknown.
    std::function<int(const _DEZUVUuid_t&)> getUnitDiagKind;

    // --- Clearing the current vehicle's trouble codes
    std::function<bool(DEZUVDiagDelegate*)> beginClearTC;
    std::function<bool()> endClearTC;

    // --- The report search of one unit in one vehicle
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&, const DEZUVDate&, const DEZUVDate&, int,
                       DEZUVSearchDelegate*)>
        beginSearchReports;  // vehicle, unit, begin, end, page size, delegate
    std::function<bool()> nextSearchReports;
    std::function<bool()> endSearchReports;
    std::function<int(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> getSearchReportsCnt;  // unit, vehicle
    std::function<bool(DEZUVDiagReportInfo*, const _DEZUVUuid_t&, int, const _DEZUVUuid_t&)>
        getSearchReportInfo;  // info, unit, index, vehicle
    std::function<DEZUVDate(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> getSearchReportsLastTime;  // unit, vehicle

    // --- The account's vehicles
    std::function<int()> getVehicleCount;
    std::function<bool(DEZUVVehicleInfo*, int)> getVehicleAtIdx;

    // --- Warning units of the account and of a vehicle
    std::function<int()> getWarnUnitCnt;
    std::function<bool(DEZUVWarnUnitIdxInfo*, int)> getWarnUnitIdxInfoAtIdx;
    std::function<bool(DEZUVWarnUnitIdxInfo*, int, const _DEZUVUuid_t&)> getWarnUnitIdxInfoInVehicle;
    std::function<bool(const _DEZUVUuid_t&, const _DEZUVUuid_t&)> hasWarnUnitInVehicle;  // unit, vehicle

    // --- Global events
    std::function<void(const std::shared_ptr<IOLIOSGobalDelegate>&)> addListener;
    std::function<void(const IOLIOSGobalDelegate*)> removeListener;

    // The calls as the screens make them.
    static KSDiagTabServices& shared();
    // Every call to the facade.
    static KSDiagTabServices facade();
};
