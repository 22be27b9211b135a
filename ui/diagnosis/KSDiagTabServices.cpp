/*
 * Builds a table of callable entries that pass the tabs' questions on to the diagnosis, warning
 * and user managers. Each entry finds its manager at the time of the call through the small
 * helpers below, so the table holds no manager and can be built before one exists. Screens share a
 * single table through shared(), while facade() makes a fresh one.
 */
#include "ui/diagnosis/KSDiagTabServices.h"

#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"

namespace {
// The result may be null, so the helpers and the listener entries test it before use.
std::shared_ptr<DEZUVGlobalMgr> g() { return DEZUVGlobalMgr::peekInstance(); }
// Null stands for either a missing global manager or a missing diagnosis manager, so callers need
// a single test.
std::shared_ptr<DEZUVDiagMgr> d() {
    auto m = g();
    return m ? m->diagMgr() : nullptr;
}
std::shared_ptr<DEZUVWarnMgr> w() {
    auto m = g();
    return m ? m->warnMgr() : nullptr;
}
std::shared_ptr<DEZUVUserMgr> u() {
    auto m = g();
    return m ? m->userMgr() : nullptr;
}
}  // namespace

KSDiagTabServices& KSDiagTabServices::shared() {
    // Built on the first call and kept for the whole run. It is handed out by reference, so an
    // entry replaced by a test stays replaced until it is set back.
    static KSDiagTabServices services = facade();
    return services;
}

KSDiagTabServices KSDiagTabServices::facade() {
    using Id = const _DEZUVUuid_t&;
    KSDiagTabServices s;
    s.getUnitCnt = [] { return d() ? d()->getUnitCnt() : 0; };
    s.getUnitIdxInfoAtIdx = [](DEZUVDiagUnitIdxInfo* i, int idx) { return d() && d()->getUnitIdxInfo(i, idx); };
    s.getModeUnitCntInVehicle = [](Id v) { return d() ? d()->getModeUnitCntInVehicle(v) : 0; };
    s.getModeUnitIdxInfoInVehicle = [](DEZUVDiagUnitIdxInfo* i, int idx, Id v) {
        return d() && d()->getModeUnitIdxInfo(i, idx, v);
    };
    s.getTraceUnitIdxInfoInVehicle = [](DEZUVDiagUnitIdxInfo* i, int idx, Id v) {
        return d() && d()->getTraceUnitIdxInfo(i, idx, v);
    };
    s.hasUnitInVehicle = [](Id unit, Id v) { return d() && d()->hasUnit(unit, v); };
    // The fallback 0 is neither 1 (mode) nor 2 (trace), so callers read it as an unknown kind.
    s.getUnitDiagKind = [](Id unit) { return d() ? d()->getUnitDiagKindByUuid(unit) : 0; };

    s.beginClearTC = [](DEZUVDiagDelegate* dl) { return d() && d()->beginClearTC(dl); };
    // Ending answers true without a manager, since there is nothing left to end, while beginning
    // answers false.
    s.endClearTC = [] { return !d() || d()->endClearTC(); };

    // The vehicle comes before the unit here, the reverse of the count, info and last-time entries
    // below. Both ids have one type, so a swap compiles.
    s.beginSearchReports = [](Id v, Id unit, const DEZUVDate& b, const DEZUVDate& e, int cnt, DEZUVSearchDelegate* dl) {
        return d() && d()->beginSearchReports(v, unit, b, e, cnt, dl);
    };
    s.nextSearchReports = [] { return d() && d()->nextSearchReports(); };
    s.endSearchReports = [] { return !d() || d()->endSearchReports(); };
    s.getSearchReportsCnt = [](Id unit, Id v) { return d() ? d()->getSearchReportsCnt(unit, v) : 0; };
    s.getSearchReportInfo = [](DEZUVDiagReportInfo* i, Id unit, int idx, Id v) {
        return d() && d()->getsearchReportsInfo(i, unit, idx, v);
    };
    s.getSearchReportsLastTime = [](Id unit, Id v) { return d() ? d()->getSearchReportsLastTime(unit, v) : DEZUVDate{}; };

    s.getVehicleCount = [] { return u() ? u()->getVehicleCount() : 0; };
    s.getVehicleAtIdx = [](DEZUVVehicleInfo* i, int idx) { return u() && u()->getVehicle(i, idx); };

    s.getWarnUnitCnt = [] { return w() ? w()->getUnitCnt() : 0; };
    s.getWarnUnitIdxInfoAtIdx = [](DEZUVWarnUnitIdxInfo* i, int idx) { return w() && w()->getUnitIdxInfo(i, idx); };
    s.getWarnUnitIdxInfoInVehicle = [](DEZUVWarnUnitIdxInfo* i, int idx, Id v) {
        return w() && w()->getUnitIdxInfo(i, idx, v);
    };
    s.hasWarnUnitInVehicle = [](Id unit, Id v) { return w() && w()->hasUnit(unit, v); };

    // Without a global manager the listener is dropped and the caller isn't told.
    s.addListener = [](const std::shared_ptr<IOLIOSGobalDelegate>& l) {
        if (auto m = g()) m->addListener(l);
    };
    // A plain pointer is enough to name the listener, so this can be called from its destructor
    // too.
    s.removeListener = [](const IOLIOSGobalDelegate* l) {
        if (auto m = g()) m->removeListener(l);
    };
    return s;
}
