#pragma once

#include <functional>
#include <memory>

#include "client/facade/DEZUVTypes.h"

class DEZUVConnectStatusContent;
class DEZUVVehicleBaseInfo;
class DEZUVVehicleDeviceInfo;
class DEZUVVehicleDynaInfo;
class DEZUVVehicleInfo;
class DEZUVVehicleMaintainInfo;
class IOLIOSGobalDelegate;

// What the vehicle screens (list, choice, editor, adapter binding, software
// page) ask of the facade, in one place so that a test can answer in its
// stead. By default every call goes to the facade's user manager.
struct KSVehicleServices {
    std::function<void(const std::shared_ptr<IOLIOSGobalDelegate>&)> addListener;
    std::function<void(const IOLIOSGobalDelegate*)> removeListener;

    std::function<int()> getVehicleCount;
    std::function<bool(DEZUVVehicleInfo*, int)> getVehicleAtIdx;
    std::function<bool(DEZUVVehicleInfo*, const _DEZUVUuid_t&)> getVehicleById;
    std::function<bool(DEZUVVehicleInfo*)> addVehicle;
    std::function<bool(const _DEZUVUuid_t&)> delVehicle;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVVehicleBaseInfo*)> modifyVehicleBase;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVVehicleDynaInfo*)> modifyVehicleDyna;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVVehicleMaintainInfo*)> modifyVehicleMaintain;
    std::function<bool(const _DEZUVUuid_t&, const DEZUVVehicleDeviceInfo*)> modifyVehicleDevice;

    std::function<bool(const _DEZUVUuid_t&)> selCurVehicle;
    std::function<_DEZUVUuid_t()> getCurSelVehicle;
    std::function<bool(const _DEZUVUuid_t&)> isCurVehicle;
    std::function<bool()> isConnectVehicle;
    std::function<bool(const _DEZUVUuid_t&)> isConnectVehicleById;
    std::function<void(DEZUVConnectStatusContent*, const _DEZUVUuid_t&)> getVehicleConnectStatusContent;
    std::function<int(const _DEZUVUuid_t&)> getVehicleConnectStatus;
    std::function<bool()> connectVehicle;
    std::function<bool()> disconnectVehicle;

    std::function<bool(const _DEZUVUuid_t&)> hasSPByVehicle;
    std::function<bool(const DEZUVVehicleDeviceInfo*)> deviceSelfCheck;
    std::function<bool(const DEZUVVehicleDeviceInfo*, bool)> deviceEnableDebug;
    std::function<DEZUVText(const DEZUVVehicleDeviceInfo*)> deviceGetVersion;

    // Wall seconds since 1970 on the main loop's clock.
    static double nowSeconds();

    // The calls as the screens make them.
    static KSVehicleServices& shared();
    // Every call to the facade.
    static KSVehicleServices facade();
};
