/*
 * Builds the table of callables through which the shell reaches the facade, its user manager, the
 * platform's application and the tab controller. No lambda holds any of these: each looks its
 * target up when called, so the table can be built before the facade exists and needs no
 * rebuilding when one appears. A missing target turns the call into a no-op or a neutral answer,
 * which callers cannot tell from a real answer of the same value.
 */
#include "ui/shell/KSAppServices.h"

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVUserStatusInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Application.h"
#include "ui/shell/KSMgrController.h"

namespace {
// The returned shared pointer keeps the facade alive for the length of the caller's call.
std::shared_ptr<DEZUVGlobalMgr> global() { return DEZUVGlobalMgr::peekInstance(); }
// Null both when there is no facade and when the facade has no user manager, so the account and
// vehicle entries need only one test.
std::shared_ptr<DEZUVUserMgr> user() {
    auto g = global();
    return g ? g->userMgr() : nullptr;
}
}  // namespace

// Filled once, on first use, and handed out by reference, so an entry replaced here is seen by
// later readers. AppDelegate takes its services by value and keeps the entries as they were when
// it was constructed.
KSAppServices& KSAppServices::shared() {
    static KSAppServices services = facade();
    return services;
}

KSAppServices KSAppServices::facade() {
    KSAppServices s;
    // The start makes the facade; everything after it only looks it up.
    s.globalInit = [](const std::string& work, const std::string& pack, int language) {
        return DEZUVGlobalMgr::getInstance()->globalInitWithWorkPath(work, pack, language);
    };
    // False means either that no facade was there to stop or that the stop itself answered false.
    s.globalUninit = [] {
        auto g = global();
        return g && g->globalUninit();
    };
    s.globalUninitNoWait = [] {
        if (auto g = global()) g->globalUninitNoWait();
    };
    s.enterBGRun = [] {
        if (auto g = global()) g->enterBGRun();
    };
    s.enterBGPause = [] {
        if (auto g = global()) g->enterBGPause();
    };
    s.enterFGRun = [] {
        if (auto g = global()) g->enterFGRun();
    };
    s.memoryWarning = [] {
        if (auto g = global()) g->memoryWarning();
    };
    // With no facade the listener is dropped, not queued, so globalInit has to run before
    // listeners are added.
    s.addListener = [](const std::shared_ptr<IOLIOSGobalDelegate>& l) {
        if (auto g = global()) g->addListener(l);
    };
    s.removeListener = [](const IOLIOSGobalDelegate* l) {
        if (auto g = global()) g->removeListener(l);
    };
    s.isLogined = [] {
        auto g = global();
        return g && g->isLogined();
    };
    s.getCurAccount = [] {
        auto g = global();
        return g ? g->getCurAccount() : std::string();
    };
    s.getSecondaryInfo = []() -> std::shared_ptr<DEZUVUserSecondaryInfo> {
        auto u = user();
        return u ? u->getSecondaryInfo() : nullptr;
    };
    s.getStatInfo = []() -> std::shared_ptr<DEZUVUserStatusInfo> {
        auto u = user();
        return u ? u->getStatInfo() : nullptr;
    };
    // Without a user manager the answer is a value-initialised identifier, not an error.
    s.getCurSelVehicle = [] {
        auto u = user();
        return u ? u->getCurSelVehicle() : _DEZUVUuid_t{};
    };
    s.isConnectVehicle = [] {
        auto u = user();
        return u && u->isConnectVehicle();
    };
    s.getVehicleConnectStatus = [](const _DEZUVUuid_t& v) {
        auto u = user();
        return u ? u->getVehicleConnectStatus(v) : 0;
    };
    // Without a user manager the content is left untouched and nothing reports it, so the caller
    // should pass an object that already holds usable defaults.
    s.getVehicleConnectStatusContent = [](DEZUVConnectStatusContent* c, const _DEZUVUuid_t& v) {
        if (auto u = user()) u->getVehicleConnectStatus(c, v);
    };
    // A false answer may mean that info was never written to, so read it only after true.
    s.getVehicle = [](DEZUVVehicleInfo* info, const _DEZUVUuid_t& v) {
        auto u = user();
        return u && u->getVehicle(info, v);
    };
    s.getVehicleIdx = [](const _DEZUVUuid_t& v) {
        auto u = user();
        return u ? u->getVehicleIdx(v) : 0;
    };
    s.connectVehicle = [] {
        auto u = user();
        return u && u->connectVehicle();
    };
    s.disconnectVehicle = [] {
        auto u = user();
        return u && u->disconnectVehicle();
    };
    s.hasSPByVehicle = [](const _DEZUVUuid_t& v) {
        auto u = user();
        return u && u->hasSPByVehicle(v);
    };
    s.isScreenLongLight = [] {
        auto g = global();
        return g && g->isScreenLongLight();
    };
    s.isDeviceConnectedSucTishiSpeak = [] {
        auto g = global();
        return g && g->isDeviceConnectedSucTishiSpeak();
    };
    // The desktop always keeps a program running behind other windows.
    s.multitaskingSupported = []() -> std::optional<bool> { return true; };
    // The 0 given without an application equals AppDelegate::kBackgroundTaskInvalid, so it reads
    // as no task held.
    s.beginBackgroundTask = [] {
        auto app = ui::Application::current();
        return app ? app->beginBackgroundTask() : 0;
    };
    s.endBackgroundTask = [](int id) {
        if (auto app = ui::Application::current()) app->endBackgroundTask(id);
    };
    s.setIdleTimerDisabled = [](bool on) {
        if (auto app = ui::Application::current()) app->setIdleTimerDisabled(on);
    };
    // The text is dropped, not kept for later, when there is no tab controller.
    s.speak = [](const std::string& text) {
        if (auto tabs = KSMgrController::getInstance()) tabs->speak(text);
    };
    return s;
}
