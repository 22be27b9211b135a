/*
 * Fills the shared scene registry with a factory for each account and vehicle catalogue screen,
 * then has the vehicle and service groups add theirs. A controller is made when its factory runs,
 * not at registration.
 */
#include "ui/account/KSAccountScenes.h"

#include "platform/ui/Scenes.h"
#include "ui/account/KSPrivacyPolicyController.h"
#include "ui/account/KSUserEditController.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserModifyPWController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSUserRegisterController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSServiceScenes.h"
#include "ui/account/KSVehicleScenes.h"
#include "ui/account/KSVehicleTypeController.h"

namespace {
// For controllers with a public default constructor. The lambda captures nothing, and each call
// makes a new controller, so no state carries over from one showing to the next.
template <class T>
void add(const char* scene, const char* id) {
    ui::Scenes::shared().registerScene(scene, id, [] { return std::make_shared<T>(); });
}
}  // namespace

void KSAccountScenes::registerAll() {
    add<KSUserLoginController>("mgr_user", "KSUserLoginController");
    add<KSUserRegisterController>("mgr_user", "KSUserRegisterController");
    add<KSPrivacyPolicyController>("mgr_user", "KSPrivacyPolicyController");
    add<KSUserRegVehicleController>("mgr_user", "KSUserRegVehicleController");
    add<KSUserModifyPWController>("mgr_user", "KSUserModifyPWController");
    // This controller is made by its own create function, so it cannot go through add.
    ui::Scenes::shared().registerScene("mgr_user", "KSUserEditController", [] { return KSUserEditController::create(); });
    add<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
    add<KSVehicleTypeController>("mgr_vehicle", "KSVehicleTypeController");
    KSVehicleScenes::registerAll();
    KSServiceScenes::registerAll();
}
