/*
 * Binds each account-screen request to a call on the global manager or its user manager. Screens
 * reach the bindings through shared, one table for the whole process, while facade builds a fresh
 * table each time. The managers are looked up when a request is made, not when the table is built,
 * so the table holds no pointer to them.
 */
#include "ui/account/KSAccountServices.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVVehicleType.h"
#include "ui/shell/StaticTools.h"

namespace {
std::shared_ptr<DEZUVGlobalMgr> g() { return DEZUVGlobalMgr::getInstance(); }
std::shared_ptr<DEZUVUserMgr> u() { return DEZUVGlobalMgr::getInstance()->userMgr(); }
}  // namespace

// Built on first use and returned by a non-const reference, so replacing a member here changes
// what every later caller of shared gets.
KSAccountServices& KSAccountServices::shared() {
    static KSAccountServices services = facade();
    return services;
}

KSAccountServices KSAccountServices::facade() {
    KSAccountServices s;
    s.addListener = [](const std::shared_ptr<IOLIOSGobalDelegate>& l) { g()->addListener(l); };
    s.removeListener = [](const IOLIOSGobalDelegate* l) { g()->removeListener(l); };
    s.loginAccount = [](const std::string& a, const std::string& p) { return g()->loginAccount(a, p); };
    s.registerAccount = [](const std::string& a, const std::string& p) { return g()->registerAccount(a, p, nullptr); };
    s.logoutAccount = [] { return g()->logoutAccount(); };
    s.isOnlineLogined = [] { return g()->isOnlineLogined(); };
    s.getVehicleTypeBrandCnt = [] { return g()->getVehicleTypeBrandCnt(); };
    s.getVehicleTypeBrandAtIdx = [](DEZUVVehicleType& t, int i) { return g()->getVehicleTypeBrandAtIdx(t, i); };
    s.getVehicleTypeGroupCntByBrandId = [](uint32_t b) { return g()->getVehicleTypeGroupCntByBrandId(b); };
    s.getVehicleTypeGroupByBrandId = [](DEZUVVehicleType& t, uint32_t b, int i) {
        return g()->getVehicleTypeGroupByBrandId(t, b, i);
    };
    s.getVehicleTypeCntByGroupId = [](uint32_t gr) { return g()->getVehicleTypeCntByGroupId(gr); };
    s.getVehicleTypeByGroupId = [](DEZUVVehicleType& t, uint32_t gr, int i) {
        return g()->getVehicleTypeByGroupId(t, gr, i);
    };
    s.getVehicleTypeDesc = [](uint32_t id) { return StaticTools::getVehicleTypeDesc(id); };
    // The id itself tells its level: the low 12 bits are set for a type, the next 8 for a group,
    // and with both clear it is a brand. So 0x01002003 is looked up as a type, 0x01002000 as a
    // group and 0x01000000 as a brand. The lowest part must be tested first, since a type's id can
    // have group bits too.
    s.getVehicleTypeById = [](DEZUVVehicleType& t, uint32_t id) {
        if (id & 0xFFFu) return g()->getVehicleTypeById(t, id);
        if (id & 0xFF000u) return g()->getVehicleTypeGroupById(t, id);
        return g()->getVehicleTypeBrandById(t, id);
    };
    // The user manager may be absent. This and the requests below then answer with null, false or
    // 0 instead of calling through it.
    s.getSecondaryInfo = [] { return u() ? u()->getSecondaryInfo() : nullptr; };
    s.setSecondaryInfo = [](const DEZUVUserSecondaryInfo* i) { return u() && u()->setSecondaryInfo(i); };
    s.modifyPassword = [](const std::string& n, const std::string& o, IOLIOSDelegate* d) {
        return u() && u()->modifyPassword(n, o, d);
    };
    s.passwordChangeRefusal = [] { return u() ? u()->passwordChangeRefusal() : 0; };
    s.withdrawDelegate = [](const IOLIOSDelegate* d) {
        // Looked up, not made: a screen going away at exit must not start a facade.
        if (auto user = DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::userMgr)) user->withdrawDelegate(d);
    };
    // The second argument picks the getVehicle overload: a position here, an id in the next one.
    // The two modifyVehicle bindings differ in the same way, by the type of the info pointer.
    s.getVehicleAtIdx = [](DEZUVVehicleInfo* v, int i) { return u() && u()->getVehicle(v, i); };
    s.getVehicleById = [](DEZUVVehicleInfo* v, const _DEZUVUuid_t& id) { return u() && u()->getVehicle(v, id); };
    s.modifyVehicleBase = [](const _DEZUVUuid_t& id, const DEZUVVehicleBaseInfo* b) {
        return u() && u()->modifyVehicle(id, b);
    };
    s.modifyVehicleDyna = [](const _DEZUVUuid_t& id, const DEZUVVehicleDynaInfo* d) {
        return u() && u()->modifyVehicle(id, d);
    };
    return s;
}
