/*
 * Sends a registration and acts on its answer. A touch on the register button checks the form,
 * adds this screen as a listener to the account services and passes on the name and password the
 * form stored. The listener callbacks then either show an alert and stay here, or push the vehicle
 * form; both take the listener off again.
 */
#include "ui/account/KSUserRegisterController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "ui/account/KSAccountServices.h"
#include "ui/shell/StaticTools.h"

std::shared_ptr<KSFormTableController> KSUserRegisterController::makeFormTable() {
    return std::make_shared<KSUserRegisterTableController>();
}

std::shared_ptr<KSUserRegisterTableController> KSUserRegisterController::contentController() const {
    return std::dynamic_pointer_cast<KSUserRegisterTableController>(formTable());
}

void KSUserRegisterController::viewDidLoad() {
    setUpForm(backBar("KSUserRegisterController_title"));
    addBlankButton();
    regBtn = addFormButton("UserReg_RegBtn", true, &KSUserRegisterController::onRegBtnClick);
    policyBtn = addFormButton("UserReg_PolicyBtn", false, &KSUserRegisterController::onPolicyBtnClick);
}

void KSUserRegisterController::onRegBtnClick() {
    if (!checkForm()) return;
    auto form = contentController();
    auto& services = KSAccountServices::shared();
    // The listener is added before the request so that no answer can be missed. If the request is
    // not accepted, it is removed at once and no wait display appears.
    services.addListener(self<KSUserRegisterController>());
    if (services.registerAccount(form->account, form->password)) showWait(true);
    else services.removeListener(this);
}

void KSUserRegisterController::onPolicyBtnClick() {
    if (auto form = formTable()) form->cancelTextEditStatus();
    auto next = ui::Scenes::shared().instantiate("mgr_user", "KSPrivacyPolicyController");
    if (auto nav = navigationController(); nav && next) nav->pushViewController(next, true);
}

void KSUserRegisterController::onUserLoginedFailed(int error) {
    hideWait();
    // A wrong password has no text of its own here.
    const char* key = "DEZUV_Ret_failed";
    // Two codes have their own text, -25 and -21; any other one gets the general failure text.
    if (error == -25) key = "DEZUV_Ret_Repeat_User_error";
    else if (error == -21) key = "DEZUV_Ret_net_error";
    alertKey(key);
    KSAccountServices::shared().removeListener(this);
}

void KSUserRegisterController::onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
    // Removed before moving on, since this screen stays on the stack below the vehicle form and
    // would otherwise keep receiving login events.
    KSAccountServices::shared().removeListener(this);
    // No vehicle id and no one to tell: the form describes the first vehicle
    // and finishes on the root page, taking login and registration with it.
    auto next = ui::Scenes::shared().instantiate("mgr_user", "KSUserRegVehicleController");
    if (auto nav = navigationController(); nav && next) nav->pushViewController(next, true);
}
