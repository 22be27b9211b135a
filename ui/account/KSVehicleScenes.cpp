/*
 * Binds scene ids of the "mgr_vehicle" storyboard to factories for their controllers. Registering
 * creates no controller; that waits until a factory runs.
 */
#include "ui/account/KSVehicleScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/account/KSKestrovaneController.h"
#include "ui/account/KSVehicleDeviceBuyController.h"
#include "ui/account/KSVehicleDeviceController.h"
#include "ui/account/KSVehicleDeviceSoftwareInfo.h"
#include "ui/account/KSVehicleEditController.h"
#include "ui/account/KSVehicleSelViewController.h"

namespace {
template <class T>
void add(const char* id) {
    // Each run of the factory makes a new T, which therefore needs a default constructor.
    ui::Scenes::shared().registerScene("mgr_vehicle", id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSVehicleScenes::registerAll() {
    add<KSKestrovaneController>("KSKestrovaneController");
    add<KSVehicleSelViewController>("KSVehicleSelViewController");
    add<KSVehicleEditController>("KSVehicleEditController");
    add<KSVehicleDeviceController>("KSVehicleDeviceController");
    add<KSVehicleDeviceSoftwareInfo>("KSVehicleDeviceSoftwareInfo");
    // This id is shorter than the class name, so look-ups must use "KSVehicleDeviceBuy".
    add<KSVehicleDeviceBuyController>("KSVehicleDeviceBuy");
}
