// The warning manager's calls of the services seam.
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "ui/diagnosis/KSDiagServices.h"

namespace {
// The call on the warning manager, or the empty answer without one.
template <class R, class F>
R onWarn(F&& f) {
    // The manager is looked up anew on each call and held in a local while f runs, so the seam
    // itself stores no pointer to it.
    auto m = DEZUVGlobalMgr::getInstance()->warnMgr();
    // R has to be named by the caller, and it fixes the empty answer: false for bool, 0 for int,
    // an empty array, or a value-initialised id.
    return m ? f(*m) : R{};
}
}  // namespace

// Sets just the warning entries of s and leaves its other entries as they were. The outer lambdas
// capture nothing, so they can outlive this call. The inner ones capture the arguments by
// reference, which holds because onWarn runs them before it returns.
void KSDiagServices::warnFacade(KSDiagServices& s) {
    using Id = const _DEZUVUuid_t&;
    using M = DEZUVWarnMgr&;
    s.getWarnRawMonitorItemCnt = [] { return onWarn<int>([](M m) { return m.getRawMonitorItemCnt(); }); };
    s.getWarnRawMonitorItemByIdx = [](DEZUVMonitorItem* it, int idx) {
        return onWarn<bool>([&](M m) { return m.getRawMonitorItemByItemIdx(it, idx); });
    };
    s.getWarnRawMonitorItemById = [](DEZUVMonitorItem* it, uint32_t id) {
        return onWarn<bool>([&](M m) { return m.getRawMonitorItemByItemId(it, id); });
    };
    s.getWarnItemMinValue = [](DEZUVMonitorValue* v, uint32_t id) {
        return onWarn<bool>([&](M m) { return m.getNumberMonitorItemMinValue(v, id); });
    };
    s.getWarnItemMaxValue = [](DEZUVMonitorValue* v, uint32_t id) {
        return onWarn<bool>([&](M m) { return m.getNumberMonitorItemMaxValue(v, id); });
    };
    // Without a manager the array is empty, which a caller can't tell from an item that has no
    // enumerated values.
    s.getWarnItemEnumValues = [](uint32_t id) {
        return onWarn<DEZUVArray<DEZUVMonitorItemValue>>([&](M m) { return m.getMonitorItemsInEnumByItemId(id); });
    };
    s.warnMonitorValueToItemValue = [](const DEZUVMonitorValue* v, DEZUVMonitorItemValue* iv, uint32_t id) {
        return onWarn<bool>([&](M m) { return m.monitorValueToMonitorItemValue(v, iv, id); });
    };
    // The type of the second argument picks the getUnit overload: index info here, the dashboard
    // in the entry below.
    s.getWarnUnitIdxInfo = [](Id id, DEZUVWarnUnitIdxInfo* i) {
        return onWarn<bool>([&](M m) { return m.getUnit(id, i); });
    };
    s.getWarnUnitDashBoard = [](Id id, DEZUVWarnDashBoard* b) {
        return onWarn<bool>([&](M m) { return m.getUnit(id, b); });
    };
    // The answer is an id and not a bool, so without a manager the caller gets a value-initialised
    // id.
    s.createWarnUnit = [](const DEZUVWarnDashBoard* b, const DEZUVText& title, const DEZUVText& desc, uint32_t type) {
        return onWarn<_DEZUVUuid_t>([&](M m) { return m.createUnitWithDashBoard(b, title, desc, type); });
    };
    // With one id this is a different removeUnit overload from the one used for a vehicle at the
    // end of this method.
    s.removeWarnUnit = [](Id id) { return onWarn<bool>([&](M m) { return m.removeUnit(id); }); };
    s.setWarnUnitDashBoard = [](Id id, const DEZUVWarnDashBoard* b) {
        return onWarn<bool>([&](M m) { return m.setUnit(id, b); });
    };
    s.setWarnUnitTitle = [](Id id, const DEZUVText& t) { return onWarn<bool>([&](M m) { return m.setUnitTitle(id, t); }); };
    s.setWarnUnitDesc = [](Id id, const DEZUVText& t) { return onWarn<bool>([&](M m) { return m.setUnitDesc(id, t); }); };
    s.setWarnUnitVehicleType = [](Id id, uint32_t t) {
        return onWarn<bool>([&](M m) { return m.setUnitVehicleType(id, t); });
    };
    s.shareWarnUnit = [](Id id) { return onWarn<bool>([&](M m) { return m.shareUnit(id); }); };
    s.unshareWarnUnit = [](Id id) { return onWarn<bool>([&](M m) { return m.unshareUnit(id); }); };
    s.getWarnUnitCntInVehicle = [](Id v) { return onWarn<int>([&](M m) { return m.getUnitCntInVehicle(v); }); };
    // The unit comes first and the vehicle second. Both have the same type, so the compiler won't
    // notice a swap.
    s.insertWarnUnitToVehicle = [](Id id, Id v, int pos) {
        return onWarn<bool>([&](M m) { return m.insertUnit(id, v, pos); });
    };
    s.removeWarnUnitInVehicle = [](Id id, Id v) { return onWarn<bool>([&](M m) { return m.removeUnit(id, v); }); };
}
