/*
 * Binds the calls the board screens make to the managers of the running facade. The three helpers
 * look the facade up at the time of each call, so the table can be built before there is a facade
 * and follows one that appears later. Each lambda checks its manager first and falls back to
 * false, 0 or a default-constructed value. One table is shared by the whole process, and facade()
 * builds a fresh one with the default bindings.
 */
#include "ui/instruments/KSVIUnitServices.h"

#include <memory>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DOZERUZMgr.h"
#include "ui/shell/StaticTools.h"

namespace {
std::shared_ptr<DEZUVGlobalMgr> g() { return DEZUVGlobalMgr::peekInstance(); }
// Null both when there is no facade and when the facade has no such manager, so callers need just
// one check. The local reference keeps the facade alive while it is asked.
std::shared_ptr<DOZERUZMgr> vi() {
    auto global = g();
    return global ? global->viMgr() : nullptr;
}
std::shared_ptr<DEZUVUserMgr> user() {
    auto global = g();
    return global ? global->userMgr() : nullptr;
}
}  // namespace

KSVIUnitServices& KSVIUnitServices::shared() {
    // Built on the first call, once even when several threads arrive together. The reference is
    // not const, so a member assigned through it changes the answer for everyone who calls through
    // shared().
    static KSVIUnitServices services = facade();
    return services;
}

// A function member without a lambda here would stay empty, and calling it would throw
// std::bad_function_call. A call added to the struct therefore needs its binding in this method
// too.
KSVIUnitServices KSVIUnitServices::facade() {
    KSVIUnitServices s;
    s.isLogined = [] { return g() && g()->isLogined(); };
    // With no manager the count is 0, so a caller's loop over the indexes does not run at all.
    s.getVehicleCount = [] { return user() ? user()->getVehicleCount() : 0; };
    s.getVehicleAtIdx = [](DEZUVVehicleInfo* v, int i) { return user() && user()->getVehicle(v, i); };
    s.getVehicleTypeDesc = [](uint32_t id) { return StaticTools::getVehicleTypeDesc(id); };

    s.getUnitCnt = [] { return vi() ? vi()->getUnitCnt() : 0; };
    s.getUnitIdxInfoAtIdx = [](DOZERUZUnitIdxInfo* info, int i) { return vi() && vi()->getUnitIdxInfo(info, i); };
    s.getUnitIdxInfo = [](const _DEZUVUuid_t& id, DOZERUZUnitIdxInfo* info) { return vi() && vi()->getUnit(id, info); };
    s.getUnitCntInVehicle = [](const _DEZUVUuid_t& v) { return vi() ? vi()->getUnitCntInVehicle(v) : 0; };
    // The facade uses one name for both lists, and the extra vehicle id picks the overload. The
    // index here counts within that vehicle's boards, so its bound is getUnitCntInVehicle and not
    // getUnitCnt.
    s.getUnitIdxInfoInVehicle = [](DOZERUZUnitIdxInfo* info, int i, const _DEZUVUuid_t& v) {
        return vi() && vi()->getUnitIdxInfo(info, i, v);
    };
    s.hasUnitInVehicle = [](const _DEZUVUuid_t& u, const _DEZUVUuid_t& v) { return vi() && vi()->hasUnit(u, v); };
    s.insertUnitToVehicle = [](const _DEZUVUuid_t& u, const _DEZUVUuid_t& v, int pos) {
        return vi() && vi()->insertUnit(u, v, pos);
    };
    s.removeUnit = [](const _DEZUVUuid_t& u) { return vi() && vi()->removeUnit(u); };
    // Differs from the call above just by the second id: with it the board leaves one vehicle,
    // without it the board itself is removed.
    s.removeUnitInVehicle = [](const _DEZUVUuid_t& u, const _DEZUVUuid_t& v) { return vi() && vi()->removeUnit(u, v); };
    // Answers with an id instead of a bool, so a missing manager shows as a value-initialised id
    // and not as false.
    s.createUnitWithDashBoard = [](const DOZERUZDashBoard* b, const DEZUVText& t, const DEZUVText& d, uint32_t vt) {
        return vi() ? vi()->createUnitWithDashBoard(b, t, d, vt) : _DEZUVUuid_t{};
    };
    s.setUnitTitle = [](const _DEZUVUuid_t& u, const DEZUVText& t) { return vi() && vi()->setUnitTitle(u, t); };
    s.setUnitDesc = [](const _DEZUVUuid_t& u, const DEZUVText& d) { return vi() && vi()->setUnitDesc(u, d); };
    s.setUnitVehicleType = [](const _DEZUVUuid_t& u, uint32_t vt) { return vi() && vi()->setUnitVehicleType(u, vt); };
    s.shareUnit = [](const _DEZUVUuid_t& u) { return vi() && vi()->shareUnit(u); };
    s.unshareUnit = [](const _DEZUVUuid_t& u) { return vi() && vi()->unshareUnit(u); };
    s.setUnitSamplePic = [](const _DEZUVUuid_t& u, const std::string& path) {
        return vi() && vi()->setUnitSamplePic(u, path);
    };

    s.getRawMonitorItemCnt = [] { return vi() ? vi()->getRawMonitorItemCnt() : 0; };
    s.getRawMonitorItemByIdx = [](DEZUVMonitorItem* item, int i) {
        return vi() && vi()->getRawMonitorItemByItemIdx(item, i);
    };
    s.getRawMonitorItemById = [](DEZUVMonitorItem* item, uint32_t id) {
        return vi() && vi()->getRawMonitorItemByItemId(item, id);
    };
    s.getNumberMonitorItemMinValue = [](DEZUVMonitorValue* v, uint32_t id) {
        return vi() && vi()->getNumberMonitorItemMinValue(v, id);
    };
    s.getNumberMonitorItemMaxValue = [](DEZUVMonitorValue* v, uint32_t id) {
        return vi() && vi()->getNumberMonitorItemMaxValue(v, id);
    };
    // The facade takes this item id as an int, hence the cast; the table keeps uint32_t as in its
    // other item calls.
    s.getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt = [](uint32_t id) {
        return vi() ? vi()->getRawDoubleValueGetBaseMonitorHoldDecimalBitCnt(static_cast<int>(id)) : 0;
    };
    s.getMonitorItemsInEnumByItemId = [](uint32_t id) {
        return vi() ? vi()->getMonitorItemsInEnumByItemId(id) : DEZUVArray<DEZUVMonitorItemValue>();
    };
    s.isSupportGraphicType = [](int type, uint32_t id) { return vi() && vi()->isSupportGraphicType(type, id); };

    s.getMeterCntInUnit = [](const _DEZUVUuid_t& u) { return vi() ? vi()->getMeterCntInUnit(u) : 0; };
    // The meter id goes first and the board id last. Both have the same type, so the compiler does
    // not notice when they are swapped.
    s.getMeterInfo = [](const _DEZUVUuid_t& m, DOZERUZMeter* info, const _DEZUVUuid_t& u) {
        return vi() && vi()->getMeterInfo(m, info, u);
    };
    s.getMeterGraphicType = [](const _DEZUVUuid_t& m, const _DEZUVUuid_t& u) {
        return vi() ? vi()->getMeterGraphicType(m, u) : 0;
    };
    s.isMeterStatValueShowed = [](const _DEZUVUuid_t& m, int kind, const _DEZUVUuid_t& u) {
        return vi() && vi()->isMeterStatValueShowed(m, kind, u);
    };
    s.isMeterTitleShowed = [](const _DEZUVUuid_t& m, const _DEZUVUuid_t& u) {
        return vi() && vi()->isMeterTitleShowed(m, u);
    };
    s.isMeterUnitShowed = [](const _DEZUVUuid_t& m, const _DEZUVUuid_t& u) {
        return vi() && vi()->isMeterUnitShowed(m, u);
    };
    s.setMeterBaseInfo = [](const _DEZUVUuid_t& m, const DOZERUZMeterBaseInfo* b, const _DEZUVUuid_t& u) {
        return vi() && vi()->setMeterBaseInfo(m, b, u);
    };
    s.setMeterGraphicType = [](const _DEZUVUuid_t& m, int type, const _DEZUVUuid_t& u) {
        return vi() && vi()->setMeterGraphicType(m, type, u);
    };
    // The kind comes before the switch state. An int and a bool convert to each other silently, so
    // the wrong order would still compile.
    s.setMeterStatValueShowed = [](const _DEZUVUuid_t& m, int kind, bool on, const _DEZUVUuid_t& u) {
        return vi() && vi()->setMeterStatValueShowed(m, kind, on, u);
    };
    s.setMeterTitleShowed = [](const _DEZUVUuid_t& m, bool on, const _DEZUVUuid_t& u) {
        return vi() && vi()->setMeterTitleShowed(m, on, u);
    };
    s.setMeterUnitShowed = [](const _DEZUVUuid_t& m, bool on, const _DEZUVUuid_t& u) {
        return vi() && vi()->setMeterUnitShowed(m, on, u);
    };

    // The current skin's id comes from the global manager, while the skin itself is read through
    // the board manager below.
    s.getCurVISkin = [] { return g() ? g()->getCurVISkin() : _DEZUVUuid_t{}; };
    s.getSkin = [](const _DEZUVUuid_t& id, DOZERUZSkinInfo* info) { return vi() && vi()->getSkin(id, info); };
    return s;
}
