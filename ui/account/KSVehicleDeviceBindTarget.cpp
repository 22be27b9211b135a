/*
 * Turns the taps on a found adapter's row into a binding or a self check. bindBtnClick first turns
 * away a vehicle that may not change its adapter, asks for confirmation if that vehicle is
 * connected, and otherwise goes straight to bindDeice. bindDeice stores through KSVehicleServices
 * before it touches the screen.
 */
#include "ui/account/KSVehicleDeviceBindTarget.h"

#include "ui/account/KSVehicleDeviceController.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/StaticTools.h"

void KSVehicleDeviceBindTarget::bindBtnClick() {
    auto& services = KSVehicleServices::shared();
    if (services.hasSPByVehicle(vehicleUuid)) {
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("KSVehicleHasSPNoBind"), "",
                                        StaticTools::getUILocalString("btn_sure"));
        return;
    }
    // Only replacing the adapter of the vehicle now in use needs a yes; with another vehicle
    // connected, or none, the binding runs at once.
    if (services.isConnectVehicle() && services.getCurSelVehicle() == vehicleUuid) {
        // The answer binds this target's adapter even when a search ended
        // meanwhile and the screen made new targets; it lives with the screen.
        auto self = shared_from_this();
        StaticTools::showAlertWithContent(StaticTools::getUILocalString("VehicleDevieReBindTiShi"), controller.lock(),
                                          [self] { self->bindDeice(); });
        return;
    }
    bindDeice();
}

void KSVehicleDeviceBindTarget::bindDeice() {
    auto screen = controller.lock();
    // The screen may have gone before the confirmation is answered; then nothing is stored.
    if (!screen || !device) return;
    // The screen shows the adapter as bound only once the core holds it.
    if (!KSVehicleServices::shared().modifyVehicleDevice(vehicleUuid, device.get())) {
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"), "",
                                        StaticTools::getUILocalString("btn_sure"));
        return;
    }
    screen->showBound(device);
    // Set before the row is reloaded, since cellForRow compares addresses with this deviceInfo to
    // decide whether a row offers Bind.
    if (screen->vehicleInfo) screen->vehicleInfo->deviceInfo = device;
    screen->reloadDeviceRow(device);
}

void KSVehicleDeviceBindTarget::selfCheckBtnClick() {
    if (device) selfCheck(device.get());
}

void KSVehicleDeviceBindTarget::selfCheck(const DEZUVVehicleDeviceInfo* device) {
    auto& check = KSVehicleServices::shared().deviceSelfCheck;
    // A null adapter or an unset deviceSelfCheck counts as not sent, so the failure text appears.
    const bool sent = device && check && check(device);
    StaticTools::showAlertWithTitle(
        StaticTools::getUILocalString(sent ? "KSVehicleDeviceSelfCheckSent" : "KSVehicleDeviceSelfCheckFailed"), "",
        StaticTools::getUILocalString("btn_sure"));
}
