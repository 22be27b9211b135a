#include "ui/account/KSUserLoginController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "ui/account/KSAccountServices.h"
#include "ui/shell/StaticTools.h"

std::shared_ptr<KSFormTableController> KSUserLoginController::makeFormTable() {
    return std::make_shared<KSUserLoginTableController>();
}

std::shared_ptr<KSUserLoginTableController> KSUserLoginController::contentController() const {
    return std::dynamic_pointer_cast<KSUserLoginTableController>(formTable());
}

void KSUserLoginController::viewDidLoad() {
    setUpForm(backBar("KSUserLoginController_title"));
    // Below the fields: sign in, then the way to a new account; behind them
    // the blank button that ends the edit. The wait view still lies over all.
    addBlankButton();
    loginBtn = addFormButton("UserLogin_LoginBtn", true, &KSUserLoginController::onLoginBtnClick);
    regBtn = addFormButton("UserLogin_RegBtn", false, &KSUserLoginController::onRegBtnClick);
}

void KSUserLoginController::onLoginBtnClick() {
    if (!checkForm()) return;
    auto form = contentController();
    auto& services = KSAccountServices::shared();
    services.addListener(self<KSUserLoginController>());
    if (services.loginAccount(form->account, form->password)) {
        showWait(true);
    } else {
        stopListening();
    }
}

void KSUserLoginController::onRegBtnClick() {
    if (auto form = formTable()) form->cancelTextEditStatus();
    auto next = ui::Scenes::shared().instantiate("mgr_user", "KSUserRegisterController");
    if (auto nav = navigationController(); nav && next) nav->pushViewController(next, true);
}

void KSUserLoginController::onUserLoginedFailed(int error) {
    hideWait();
    // Every answer of the demo and the cloud says what went wrong: the
    // demo tells a name it does not know (-17) from a wrong password.
    const char* key = "DEZUV_Ret_failed";
    if (error == -25) key = "DEZUV_Ret_Repeat_User_error";
    else if (error == -24) key = "DEZUV_Ret_PW_error";
    else if (error == -21) key = "DEZUV_Ret_net_error";
    else if (error == -17) key = "DEZUV_Ret_No_User_error";
    alertKey(key);
    stopListening();
}

void KSUserLoginController::onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) {
    // The wait view leaves with the screen.
    popSelf(true);
    stopListening();
}

void KSUserLoginController::stopListening() { KSAccountServices::shared().removeListener(this); }
