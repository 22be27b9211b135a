#include "ui/account/KSUserModifyPWController.h"

#include "platform/ui/NavigationController.h"
#include "ui/account/KSAccountServices.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/StaticTools.h"

KSUserModifyPWController::~KSUserModifyPWController() {
    if (auto& withdraw = KSAccountServices::shared().withdrawDelegate) withdraw(this);
}

std::shared_ptr<KSFormTableController> KSUserModifyPWController::makeFormTable() {
    return std::make_shared<KSUserModifyPWTableController>();
}

std::shared_ptr<KSUserModifyPWTableController> KSUserModifyPWController::contentController() const {
    return std::dynamic_pointer_cast<KSUserModifyPWTableController>(formTable());
}

void KSUserModifyPWController::viewDidLoad() {
    setUpForm(backBar("KSUserModifyPWController_title"));
    addBlankButton();
    modifyBtn = addFormButton("ModifyPW_ModifyBtn", true, &KSUserModifyPWController::onModifyPW);
}

void KSUserModifyPWController::blankBtnOnClick() { onBlankBtnClick(); }

void KSUserModifyPWController::onModifyPW() {
    if (!checkForm()) return;
    auto form = contentController();
    auto& services = KSAccountServices::shared();
    if (services.modifyPassword(form->password, form->olsPW, this)) {
        // Only the dimming shows here.
        showWait(false);
        return;
    }
    // The logic knows the account's password and refuses a wrong old one at once.
    if (!services.isOnlineLogined()) alertKey("User_Info_Offline");
    else if (services.passwordChangeRefusal && services.passwordChangeRefusal() == -24) alertKey("ModifyPW_OldPWWrong");
    else alertKey("DEZUV_Ret_failed");
}

void KSUserModifyPWController::onFinished(int result) {
    hideWait();
    if (result == 0) {
        // Back on the profile, a word that the change was made.
        auto nav = navigationController();
        popSelf(false);
        if (auto back = nav ? nav->topViewController() : nullptr)
            KSMsg::showShortTermMsg(*back, StaticTools::getUILocalString("ModifyPW_Changed"));
    } else if (result == -21) {
        alertKey("DEZUV_Ret_net_error");
    } else if (result == -24) {
        // The demo and the cloud both answer a wrong old password so.
        alertKey("ModifyPW_OldPWWrong");
    } else if (result == -7) {
        alertKey("NoOperator_DemoUser");
    } else {
        alertKey("DEZUV_Ret_failed");
    }
}
