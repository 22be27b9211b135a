/*
 * Fills the table of calls that the screens use with lambdas that forward to the facade's
 * managers. shared() builds the table once through facade(), which sets the session, unit,
 * catalogue, check and report calls itself and leaves the rest to traceFacade and warnFacade. The
 * lambdas hold no manager but look it up at each call, so the table stays usable when a manager is
 * replaced. Since shared() returns a mutable reference, a member replaced there changes for every
 * later user of it.
 */
#include "ui/diagnosis/KSDiagServices.h"

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagModeItemValue.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DEZUVUserMgr.h"
#include "ui/shell/StaticTools.h"

namespace {
std::shared_ptr<DEZUVDiagMgr> d() { return DEZUVGlobalMgr::getInstance()->diagMgr(); }
std::shared_ptr<DEZUVUserMgr> u() { return DEZUVGlobalMgr::getInstance()->userMgr(); }

// The call on the diagnosis manager, or the empty answer without one.
template <class R, class F>
R onDiag(F&& f) {
    // The local pointer keeps the manager alive until f returns. R{} is false, 0, a null id or a
    // null pointer depending on R, which callers must name because it cannot be deduced from f.
    auto m = d();
    return m ? f(*m) : R{};
}
}  // namespace

KSDiagServices& KSDiagServices::shared() {
    // Initialised on the first call, which the language makes thread-safe; later changes to the
    // members are not synchronised. A separate call to facade() gives a fresh table that does not
    // touch this one.
    static KSDiagServices services = facade();
    return services;
}

KSDiagServices KSDiagServices::facade() {
    using Id = const _DEZUVUuid_t&;
    KSDiagServices s;
    s.isLogined = [] { return DEZUVGlobalMgr::getInstance()->isLogined(); };
    s.isOnlineLogined = [] { return DEZUVGlobalMgr::getInstance()->isOnlineLogined(); };
    // Without a user manager this is the same value-initialised id that notConnectedKey takes to
    // mean that no vehicle is chosen.
    s.curSelVehicle = [] { return u() ? u()->getCurSelVehicle() : _DEZUVUuid_t{}; };
    s.vehicleConnectStatus = [](Id v) {
        // Both returns must have the same type for the lambda's return type to be deduced, so this
        // 0 has to match content.status.
        if (!u()) return 0;
        DEZUVConnectStatusContent content;
        u()->getVehicleConnectStatus(&content, v);
        return content.status;
    };
    s.isConnectVehicle = [] { return u() && u()->isConnectVehicle(); };
    s.getVehicleTypeDesc = [](uint32_t id) { return StaticTools::getVehicleTypeDesc(id); };

    s.getUnitIdxInfo = [](Id id, DEZUVDiagUnitIdxInfo* i) {
        // getUnit is overloaded on its out pointer: the index info type selects this call, the
        // dashboard type the one below. Without a manager the result is false and the target is
        // not written.
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getUnit(id, i); });
    };
    s.getUnitDashBoard = [](Id id, DEZUVDiagDashBoard* b) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getUnit(id, b); });
    };
    s.createUnit = [](const DEZUVDiagDashBoard* b, const DEZUVText& title, const DEZUVText& desc, uint32_t type) {
        return onDiag<_DEZUVUuid_t>([&](DEZUVDiagMgr& m) { return m.createUnitWithDashBoard(b, title, desc, type); });
    };
    // With one id removeUnit acts on the unit itself. The overload used by removeUnitInVehicle
    // also takes a vehicle; dropping that second argument there would still compile and would call
    // this one instead.
    s.removeUnit = [](Id id) { return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.removeUnit(id); }); };
    s.setUnitDashBoard = [](Id id, const DEZUVDiagDashBoard* b) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.setUnit(id, b); });
    };
    s.setUnitTitle = [](Id id, const DEZUVText& t) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.setUnitTitle(id, t); });
    };
    s.setUnitDesc = [](Id id, const DEZUVText& t) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.setUnitDesc(id, t); });
    };
    s.setUnitVehicleType = [](Id id, uint32_t t) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.setUnitVehicleType(id, t); });
    };
    s.shareUnit = [](Id id) { return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.shareUnit(id); }); };
    s.unshareUnit = [](Id id) { return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.unshareUnit(id); }); };
    s.getUnitCntInVehicle = [](Id v) { return onDiag<int>([&](DEZUVDiagMgr& m) { return m.getUnitCntInVehicle(v); }); };
    s.insertUnitToVehicle = [](Id id, Id v, int pos) {
        // The order is unit, vehicle, position. Both ids have the same type, so the compiler would
        // not notice a swap.
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.insertUnit(id, v, pos); });
    };
    s.removeUnitInVehicle = [](Id id, Id v) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.removeUnit(id, v); });
    };

    s.getRawModeMonitorItemCnt = [] { return onDiag<int>([](DEZUVDiagMgr& m) { return m.getRawModeMonitorItemCnt(); }); };
    s.getRawModeMonitorItemByIdx = [](DEZUVMonitorItem* it, int idx) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRawModeMonitorItemByItemIdx(it, idx); });
    };
    s.getRawModeMonitorItemById = [](DEZUVMonitorItem* it, uint32_t id) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRawModeMonitorItemByItemId(it, id); });
    };
    s.getRawModeMonitorSubItemCnt = [](uint32_t id) {
        return onDiag<int>([&](DEZUVDiagMgr& m) { return m.getRawModeMonitorSubItemCntByItemId(id); });
    };
    s.getRawModeMonitorSubItemByIdx = [](DEZUVMonitorItem* it, uint32_t id, int idx) {
        // Here the last argument is a position under item id, while getRawModeMonitorSubItemById
        // takes the sub item's own id. Both are integers that convert silently, so keep the two
        // apart.
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRawModeMonitorSubItemBySubItemIdx(it, id, idx); });
    };
    s.getRawModeMonitorSubItemById = [](DEZUVMonitorItem* it, uint32_t id, uint32_t sub) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRawModeMonitorSubItemBySubItemId(it, id, sub); });
    };
    s.getRawTraceMonitorItemCnt = [] {
        return onDiag<int>([](DEZUVDiagMgr& m) { return m.getRawTraceMonitorItemCnt(); });
    };
    s.getRawTraceMonitorItemByIdx = [](DEZUVMonitorItem* it, int idx) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRawTraceMonitorItemByItemIdx(it, idx); });
    };
    s.getRawTraceMonitorItemById = [](DEZUVMonitorItem* it, uint32_t id) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRawTraceMonitorItemByItemId(it, id); });
    };
    s.traceMonitorValueToItemValue = [](const DEZUVMonitorValue* v, DEZUVMonitorItemValue* iv, uint32_t id) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.traceMonitorValueToMonitorItemValue(v, iv, id); });
    };

    s.beginCheckUnit = [](Id id, DEZUVDiagDelegate* dl) {
        // The delegate travels as a raw pointer, so nothing here keeps it alive; its lifetime is
        // the caller's concern.
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.beginCheckUnit(id, dl); });
    };
    s.endCheckUnit = [](bool keep, _DEZUVUuid_t* report) {
        auto m = d();
        // Does not go through onDiag because the answer without a manager is 1, where onDiag<int>
        // would give 0. The report id is then left unwritten.
        return m ? m->endCheckUnit(keep, report) : 1;
    };

    s.beginDownloadReport = [](Id r, Id v, Id unit, DEZUVSearchDelegate* dl) {
        // The order is report, vehicle, unit, whereas beginRelReport below takes vehicle, unit,
        // report. All are the same id type, so a mix-up would compile.
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.beginDownloadReport(r, v, unit, dl); });
    };
    s.endDownloadReport = [] {
        auto m = d();
        // Without a manager the download counts as ended and the answer is true; endRelReport
        // answers false in the same case.
        return m ? m->endDownloadReport() : true;
    };
    s.beginRelReport = [](Id v, Id unit, Id r) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.beginRelReport(v, unit, r); });
    };
    s.endRelReport = [] { return onDiag<bool>([](DEZUVDiagMgr& m) { return m.endRelReport(); }); };
    s.getRelReportInfo = [] {
        return onDiag<std::shared_ptr<DEZUVDiagReportInfo>>([](DEZUVDiagMgr& m) { return m.getRelReportInfo(); });
    };
    s.isRelModeReportOK = [] { return onDiag<bool>([](DEZUVDiagMgr& m) { return m.isRelModeReportOK(); }); };
    s.getRelModeReportItemCnt = [](uint32_t parent) {
        return onDiag<int>([&](DEZUVDiagMgr& m) { return m.getRelModeReportItemCntByParentItemId(parent); });
    };
    s.getRelModeReportItemValue = [](uint32_t parent, int idx) {
        // Gives a null pointer without a manager, so check the result before use. The item is
        // chosen by its parent's id and a position, the same parent id that
        // getRelModeReportItemCnt counts by.
        return onDiag<std::shared_ptr<DEZUVDiagModeItemValue>>(
            [&](DEZUVDiagMgr& m) { return m.getRelModeReportItemValueByParentItemId(parent, idx); });
    };
    s.getRelTraceReportSpendMilliSecond = [] {
        return onDiag<int>([](DEZUVDiagMgr& m) { return m.getRelTraceReportSpendMilliSecond(); });
    };
    s.getRelTraceReportCheckItemCnt = [] {
        return onDiag<int>([](DEZUVDiagMgr& m) { return m.getRelTraceReportCheckItemCnt(); });
    };
    s.getRelTraceReportCheckItem = [](DEZUVMonitorItem* it, int idx) {
        // Check items are fetched by position, but the first, last and all-value calls below take
        // an item id, so a loop index must not be passed to them.
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRelTraceReportCheckItem(it, idx); });
    };
    s.getRelTraceReportItemFirstValue = [](DEZUVMonitorItemValue* v, uint32_t id) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRelTraceReportItemFirstValue(v, id); });
    };
    s.getRelTraceReportItemLastValue = [](DEZUVMonitorItemValue* v, uint32_t id) {
        return onDiag<bool>([&](DEZUVDiagMgr& m) { return m.getRelTraceReportItemLastValue(v, id); });
    };
    s.getRelTraceReportItemAllValue = [](uint32_t id) {
        return onDiag<std::shared_ptr<DEZUVMonitorValueSamples>>(
            [&](DEZUVDiagMgr& m) { return m.getRelTraceReportItemAllValueByItemId(id); });
    };
    // These two take the table by reference and set the members not assigned above. Without them
    // those members would stay empty, and calling one would throw std::bad_function_call.
    traceFacade(s);
    warnFacade(s);
    return s;
}
