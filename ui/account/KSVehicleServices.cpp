/*
 * Fills a table of replaceable functions with lambdas that forward to the global manager and its
 * user manager. Listener calls go straight to the global manager, the others through u(), which
 * looks the user manager up at the time of the call. Without a user manager the calls answer with
 * false, zero or an empty value instead of failing. Callers thus cannot tell a missing manager
 * from a refusal.
 */
#include "ui/account/KSVehicleServices.h"

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "platform/mainloop/MainLoop.h"

#include <ctime>

namespace {
std::shared_ptr<DEZUVUserMgr> u() { return DEZUVGlobalMgr::getInstance()->userMgr(); }
}  // namespace

double KSVehicleServices::nowSeconds() {
    // Prefers the loop's clock, so times agree with the loop's own; the system time serves only
    // where no loop is current.
    if (auto* loop = ui::MainLoop::current()) return loop->clock().wallSeconds();
    return static_cast<double>(std::time(nullptr));
}

KSVehicleServices& KSVehicleServices::shared() {
    // Built on first use and handed out by reference, so a member replaced here stays replaced for
    // later callers.
    static KSVehicleServices services = facade();
    return services;
}

KSVehicleServices KSVehicleServices::facade() {
    KSVehicleServices s;
    s.addListener = [](const std::shared_ptr<IOLIOSGobalDelegate>& l) { DEZUVGlobalMgr::getInstance()->addListener(l); };
    s.removeListener = [](const IOLIOSGobalDelegate* l) { DEZUVGlobalMgr::getInstance()->removeListener(l); };
    s.getVehicleCount = [] { return u() ? u()->getVehicleCount() : 0; };
    s.getVehicleAtIdx = [](DEZUVVehicleInfo* v, int i) { return u() && u()->getVehicle(v, i); };
    s.getVehicleById = [](DEZUVVehicleInfo* v, const _DEZUVUuid_t& id) { return u() && u()->getVehicle(v, id); };
    s.addVehicle = [](DEZUVVehicleInfo* v) { return u() && u()->addVehicle(v); };
    s.delVehicle = [](const _DEZUVUuid_t& id) { return u() && u()->delVehicle(id); };
    // The four modify members reach overloads of one modifyVehicle; the pointer type of the second
    // argument picks which part of the vehicle is changed.
    s.modifyVehicleBase = [](const _DEZUVUuid_t& id, const DEZUVVehicleBaseInfo* b) {
        return u() && u()->modifyVehicle(id, b);
    };
    s.modifyVehicleDyna = [](const _DEZUVUuid_t& id, const DEZUVVehicleDynaInfo* d) {
        return u() && u()->modifyVehicle(id, d);
    };
    s.modifyVehicleMaintain = [](const _DEZUVUuid_t& id, const DEZUVVehicleMaintainInfo* m) {
        return u() && u()->modifyVehicle(id, m);
    };
    s.modifyVehicleDevice = [](const _DEZUVUuid_t& id, const DEZUVVehicleDeviceInfo* d) {
        return u() && u()->modifyVehicle(id, d);
    };
    s.selCurVehicle = [](const _DEZUVUuid_t& id) { return u() && u()->selCurVehicle(id); };
    // Without a manager this is a value-initialised id, not an error.
    s.getCurSelVehicle = [] { return u() ? u()->getCurSelVehicle() : _DEZUVUuid_t{}; };
    s.isCurVehicle = [](const _DEZUVUuid_t& id) { return u() && u()->isCurVehicle(id); };
    s.isConnectVehicle = [] { return u() && u()->isConnectVehicle(); };
    s.isConnectVehicleById = [](const _DEZUVUuid_t& id) { return u() && u()->isConnectVehicle(id); };
    s.getVehicleConnectStatusContent = [](DEZUVConnectStatusContent* c, const _DEZUVUuid_t& id) {
        // With no manager *c keeps what the caller had in it.
        if (u()) u()->getVehicleConnectStatus(c, id);
    };
    s.getVehicleConnectStatus = [](const _DEZUVUuid_t& id) { return u() ? u()->getVehicleConnectStatus(id) : 0; };
    s.connectVehicle = [] { return u() && u()->connectVehicle(); };
    s.disconnectVehicle = [] { return u() && u()->disconnectVehicle(); };
    s.hasSPByVehicle = [](const _DEZUVUuid_t& id) { return u() && u()->hasSPByVehicle(id); };
    s.deviceSelfCheck = [](const DEZUVVehicleDeviceInfo* d) { return u() && u()->deviceSelfCheck(d); };
    s.deviceEnableDebug = [](const DEZUVVehicleDeviceInfo* d, bool on) { return u() && u()->device(d, on); };
    s.deviceGetVersion = [](const DEZUVVehicleDeviceInfo* d) { return u() ? u()->deviceGetVersion(d) : DEZUVText(); };
    return s;
}
