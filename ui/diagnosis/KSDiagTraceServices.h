#pragma once

#include <cstdint>
#include <functional>

#include "client/facade/DEZUVTypes.h"

class DEZUVDiagTraceLeafCond;
class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;

// What the trace unit screens ask of the diagnosis manager beyond the shared
// seam (KSDiagServices): the bounds and enumerations of trace items, a leaf's
// description, and the running trace check. A test answers in the facade's
// stead; by default every call goes to the global manager's diagnosis manager.
struct KSDiagTraceServices {
    // The editors' catalogue.
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getNumberTraceMonitorItemMinValue;
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getNumberTraceMonitorItemMaxValue;
    std::function<DEZUVArray<DEZUVMonitorItemValue>(uint32_t)> getTraceMonitorItemsInEnumByItemId;
    std::function<void(const DEZUVDiagTraceLeafCond*, DEZUVMonitorItem*, DEZUVMonitorValue*, DEZUVMonitorItemValue*)>
        traceLeafCond;

    // The running check.
    std::function<int()> getCurTraceReportSpendMilliSecond;
    std::function<int()> getCurTraceReportCheckItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getCurTraceReportCheckItem;
    std::function<bool(DEZUVMonitorItemValue*, uint32_t)> getCurTraceReportItemLastValue;

    // The calls as the screens make them.
    static KSDiagTraceServices& shared();
    // Every call to the facade.
    static KSDiagTraceServices facade();
};
