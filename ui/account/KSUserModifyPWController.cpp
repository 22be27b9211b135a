#include "ui/account/KSUserModifyPWController.h"

#include "ui/account/KSAccountServices.h"
#include "ui/shell/StaticTools.h"

std::shared_ptr<KSFormTableController> KSUserModifyPWController::makeFormTable() {
    return std::make_shared<KSUserModifyPWTableController>();
}

std::shared_ptr<KSUserModifyPWTableController> KSUserModifyPWController::contentController() const {
    return std::dynamic_pointer_cast<KSUserModifyPWTableController>(formTable());
}

void KSUserModifyPWController::viewDidLoad() {
    auto me = self<KSUserModifyPWController>();
    std::weak_ptr<KSUserModifyPWController> weak = me;
    setUpForm(KSNaviBarView::createWithTitleLeft(
        StaticTools::getUILocalString("KSUserModifyPWController_title"),
        {"btn_return_common", "btn_return_pressed", me, [weak] {
             if (auto s = weak.lock()) s->goBack();
         }}));
}

void KSUserModifyPWController::goBack() {
    if (auto form = formTable()) form->cancelTextEditStatus();
    popSelf(true);
}

void KSUserModifyPWController::blankBtnOnClick() {
    if (auto form = formTable()) form->cancelTextEditStatus();
}

void KSUserModifyPWController::onModifyPW() {
    if (!checkForm()) return;
    auto form = contentController();
    auto& services = KSAccountServices::shared();
    if (services.modifyPassword(form->password, form->olsPW, this)) {
        // Only the dimming shows here.
        showWait(false);
        return;
    }
    alertKey(services.isOnlineLogined() ? "DEZUV_Ret_failed" : "User_Info_Offline");
}

void KSUserModifyPWController::onFinished(int result) {
    hideWait();
    if (result == 0) popSelf(false);
    else if (result == -21) alertKey("DEZUV_Ret_net_error");
    else alertKey("DEZUV_Ret_failed");
}
