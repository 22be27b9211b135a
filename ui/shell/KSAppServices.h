// KSAppServices.h - what the application delegate and the side menu ask of
// the facade and of the platform's application: the start and stop of the
// logic, the life-cycle switches, the login, the current vehicle and its
// connection, the user's profile and totals, the settings they read and the
// global events. By default every call goes to the running facade and the
// current application; without them each answers NO, 0 or nothing. Tests
// replace it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVTypes.h"

class DEZUVConnectStatusContent;
class DEZUVUserSecondaryInfo;
class DEZUVUserStatusInfo;
class DEZUVVehicleInfo;
class IOLIOSGobalDelegate;

struct KSAppServices {
    // --- The logic ---
    std::function<bool(const std::string& work, const std::string& pack, int language)> globalInit;
    std::function<bool()> globalUninit;         // waits for the logic without limit
    std::function<void()> globalUninitNoWait;   // waits at most 4000 ms
    std::function<void()> enterBGRun;
    std::function<void()> enterBGPause;
    std::function<void()> enterFGRun;
    std::function<void()> memoryWarning;
    std::function<void(const std::shared_ptr<IOLIOSGobalDelegate>&)> addListener;
    std::function<void(const IOLIOSGobalDelegate*)> removeListener;

    // --- Account and vehicle ---
    std::function<bool()> isLogined;
    std::function<std::string()> getCurAccount;
    std::function<std::shared_ptr<DEZUVUserSecondaryInfo>()> getSecondaryInfo;
    std::function<std::shared_ptr<DEZUVUserStatusInfo>()> getStatInfo;
    std::function<_DEZUVUuid_t()> getCurSelVehicle;
    std::function<bool()> isConnectVehicle;
    std::function<int(const _DEZUVUuid_t&)> getVehicleConnectStatus;
    std::function<void(DEZUVConnectStatusContent*, const _DEZUVUuid_t&)> getVehicleConnectStatusContent;
    std::function<bool(DEZUVVehicleInfo*, const _DEZUVUuid_t&)> getVehicle;
    std::function<int(const _DEZUVUuid_t&)> getVehicleIdx;
    std::function<bool()> connectVehicle;
    std::function<bool()> disconnectVehicle;
    std::function<bool(const _DEZUVUuid_t&)> hasSPByVehicle;

    // --- Settings ---
    std::function<bool()> isScreenLongLight;
    std::function<bool()> isDeviceConnectedSucTishiSpeak;

    // --- The platform's application ---
    // nullopt: the device does not answer the multitasking question.
    std::function<std::optional<bool>()> multitaskingSupported;
    std::function<int()> beginBackgroundTask;  // its identifier, never 0
    std::function<void(int)> endBackgroundTask;
    std::function<void(bool)> setIdleTimerDisabled;
    // Spoken by the tab controller.
    std::function<void(const std::string&)> speak;

    static KSAppServices& shared();
    static KSAppServices facade();
};
