/*
 * Runs the editor of one vehicle around an inner form table. viewDidLoad fills a new
 * DEZUVVehicleInfo by vehicleUuid, which must be set before then, and shares that one object with
 * the form. On finish, goSave has the form checked and stored through saveToLogic, and closes the
 * editor only when both succeed.
 */
#include "ui/account/KSVehicleEditController.h"

#include "ui/account/KSVehicleServices.h"
#include "ui/shell/StaticTools.h"

std::shared_ptr<KSFormTableController> KSVehicleEditController::makeFormTable() {
    return std::make_shared<KSVehicleEditTableController>();
}

// Null if the form table is missing or of another type, so callers test the result.
std::shared_ptr<KSVehicleEditTableController> KSVehicleEditController::contentController() const {
    return std::dynamic_pointer_cast<KSVehicleEditTableController>(formTable());
}

void KSVehicleEditController::viewDidLoad() {
    auto me = self<KSVehicleEditController>();
    std::weak_ptr<KSVehicleEditController> weak = me;
    setUpForm(KSNaviBarView::createWithTitle(StaticTools::getUILocalString("KSVehicleEditController_title"),
                                             {"btn_return_common", "btn_return_pressed", me,
                                              [weak] {
                                                  if (auto s = weak.lock()) s->goBack();
                                              }},
                                             {"btn_finish_normal", "btn_finish_pressed", me, [weak] {
                                                  if (auto s = weak.lock()) s->goSave();
                                              }}));
    vehicleInfo = std::make_shared<DEZUVVehicleInfo>();
    KSVehicleServices::shared().getVehicleById(vehicleInfo.get(), vehicleUuid);
    // The fields and the stores below read every part.
    if (!vehicleInfo->baseInfo) vehicleInfo->baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
    if (!vehicleInfo->dynaInfo) vehicleInfo->dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>();
    if (!vehicleInfo->maintainInfo) vehicleInfo->maintainInfo = std::make_shared<DEZUVVehicleMaintainInfo>();
    auto form = contentController();
    if (!form) return;
    // Vehicle and parent are handed over first, so that both are in place when the form finishes
    // its set-up and fills its fields.
    form->vehicleInfo = vehicleInfo;
    form->parentController = me;
    form->finishedSuperControllerLoad();
    form->updateDataToUI();
}

void KSVehicleEditController::viewWillAppear(bool animated) {
    KSFormController::viewWillAppear(animated);
    // Runs on each appearance, so the adapter shown is refreshed after a return from a covering
    // screen too.
    if (auto form = contentController()) form->refreshAdapter();
}

void KSVehicleEditController::goSave() {
    auto form = contentController();
    // A failed check ends here with the editor still open and nothing stored.
    if (!form || !checkForm()) return;
    // A refused store keeps the editor open: leaving would tell the list of
    // a change the core does not hold.
    if (!form->saveToLogic()) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    form->cancelTextEditStatus();
    changed();
    popSelf(true);
}
