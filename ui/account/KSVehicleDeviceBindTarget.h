#pragma once

#include <memory>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"

class KSVehicleDeviceController;

// The target of one found adapter's two buttons. It holds the adapter it was
// made for, so a search that ends while a confirmation is open cannot turn
// the answer into the binding of another adapter.
class KSVehicleDeviceBindTarget : public std::enable_shared_from_this<KSVehicleDeviceBindTarget> {
public:
    std::weak_ptr<KSVehicleDeviceController> controller;
    _DEZUVUuid_t vehicleUuid = {};
    int selIdx = 0;
    std::shared_ptr<DEZUVVehicleDeviceInfo> device;

    void bindBtnClick();
    void selfCheckBtnClick();
    // Sends an adapter its self check and says on screen whether it went
    // (the adapter's own answer does not come back to the app).
    static void selfCheck(const DEZUVVehicleDeviceInfo* device);
    // The binding itself (also the confirmation's OK).
    void bindDeice();
};
