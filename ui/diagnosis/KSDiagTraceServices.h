#pragma once

#include <cstdint>
#include <functional>

#include "client/facade/DEZUVTypes.h"

class DEZUVDiagTraceLeafCond;
class DEZUVMonitorItem;
class DEZUVMonitorItemValue;
class DEZUVMonitorValue;
class DEZUVMonitorValueSamples;

// What the trace unit screens ask of the diagnosis manager beyond the unit,
// check and report calls the mode unit screens share: the catalogue of trace
// items, leaf and value texts, and the trace side of the running and of the
// opened report. One place, so that a test can answer in the facade's stead;
// by default every call goes to the global manager's diagnosis manager.
struct KSDiagTraceServices {
    // The editors' catalogue.
    std::function<int()> getRawTraceMonitorItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getRawTraceMonitorItemByItemIdx;
    std::function<bool(DEZUVMonitorItem*, uint32_t)> getRawTraceMonitorItemByItemId;
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getNumberTraceMonitorItemMinValue;
    std::function<bool(DEZUVMonitorValue*, uint32_t)> getNumberTraceMonitorItemMaxValue;
    std::function<DEZUVArray<DEZUVMonitorItemValue>(uint32_t)> getTraceMonitorItemsInEnumByItemId;
    std::function<bool(const DEZUVMonitorValue*, DEZUVMonitorItemValue*, uint32_t)> traceMonitorValueToMonitorItemValue;
    std::function<void(const DEZUVDiagTraceLeafCond*, DEZUVMonitorItem*, DEZUVMonitorValue*, DEZUVMonitorItemValue*)>
        traceLeafCond;

    // The running check.
    std::function<int()> getCurTraceReportSpendMilliSecond;
    std::function<int()> getCurTraceReportCheckItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getCurTraceReportCheckItem;
    std::function<bool(DEZUVMonitorItemValue*, uint32_t)> getCurTraceReportItemLastValue;

    // The opened (related) report.
    std::function<int()> getRelTraceReportSpendMilliSecond;
    std::function<int()> getRelTraceReportCheckItemCnt;
    std::function<bool(DEZUVMonitorItem*, int)> getRelTraceReportCheckItem;
    std::function<bool(DEZUVMonitorItemValue*, uint32_t)> getRelTraceReportItemFirstValue;
    std::function<bool(DEZUVMonitorItemValue*, uint32_t)> getRelTraceReportItemLastValue;
    std::function<std::shared_ptr<DEZUVMonitorValueSamples>(uint32_t)> getRelTraceReportItemAllValueByItemId;

    // The calls as the screens make them.
    static KSDiagTraceServices& shared();
    // Every call to the facade.
    static KSDiagTraceServices facade();
};
