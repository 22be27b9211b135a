// The trace unit screens' calls of the services seam: the condition editors'
// catalogue and the running trace check.
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "ui/diagnosis/KSDiagServices.h"

namespace {
// The manager of the moment: the global manager may be stopped and made
// anew between two calls.
std::shared_ptr<DEZUVDiagMgr> d() {
    auto g = DEZUVGlobalMgr::getInstance();
    return g ? g->diagMgr() : nullptr;
}
}  // namespace

void KSDiagServices::traceFacade(KSDiagServices& s) {
    s.getNumberTraceMonitorItemMinValue = [](DEZUVMonitorValue* v, uint32_t id) {
        return d() && d()->getNumberTraceMonitorItemMinValue(v, id);
    };
    s.getNumberTraceMonitorItemMaxValue = [](DEZUVMonitorValue* v, uint32_t id) {
        return d() && d()->getNumberTraceMonitorItemMaxValue(v, id);
    };
    s.getTraceMonitorItemsInEnumByItemId = [](uint32_t id) {
        return d() ? d()->getTraceMonitorItemsInEnumByItemId(id) : nullptr;
    };
    s.traceLeafCond = [](const DEZUVDiagTraceLeafCond* l, DEZUVMonitorItem* i, DEZUVMonitorValue* v,
                         DEZUVMonitorItemValue* iv) {
        if (auto m = d()) m->traceLeafCond(l, i, v, iv);
    };
    s.getCurTraceReportSpendMilliSecond = [] { return d() ? d()->getCurTraceReportSpendMilliSecond() : 0; };
    s.getCurTraceReportCheckItemCnt = [] { return d() ? d()->getCurTraceReportCheckItemCnt() : 0; };
    s.getCurTraceReportCheckItem = [](DEZUVMonitorItem* i, int idx) {
        return d() && d()->getCurTraceReportCheckItem(i, idx);
    };
    s.getCurTraceReportItemLastValue = [](DEZUVMonitorItemValue* v, uint32_t id) {
        return d() && d()->getCurTraceReportItemLastValue(v, id);
    };
}
