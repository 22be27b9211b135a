#include "ui/account/KSUserRegVehicleController.h"

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "ui/account/KSAccountServices.h"
#include "ui/shell/StaticTools.h"

std::shared_ptr<KSFormTableController> KSUserRegVehicleController::makeFormTable() {
    return std::make_shared<KSUserRegVehicleTableController>();
}

std::shared_ptr<KSUserRegVehicleTableController> KSUserRegVehicleController::contentController() const {
    return std::dynamic_pointer_cast<KSUserRegVehicleTableController>(formTable());
}

void KSUserRegVehicleController::setVehicleUuid(const _DEZUVUuid_t& uuid, std::function<void()> updateAction,
                                                ui::Owner updateTarget) {
    vehicleUuid = uuid;
    m_update = ui::Action(std::move(updateTarget), std::move(updateAction));
    m_hasUpdateTarget = true;
}

void KSUserRegVehicleController::viewDidLoad() {
    auto me = self<KSUserRegVehicleController>();
    std::weak_ptr<KSUserRegVehicleController> weak = me;
    setUpForm(KSNaviBarView::createWithTitleRight(
        StaticTools::getUILocalString("KSUserRegVehicleController_title"),
        {"btn_finish_normal", "btn_finish_pressed", me, [weak] {
             if (auto s = weak.lock()) s->onCompleteBtnClick();
         }}));
    auto form = contentController();
    if (!form) return;
    form->parentController = me;
    auto info = std::make_shared<DEZUVVehicleInfo>();
    auto& services = KSAccountServices::shared();
    if (m_hasUpdateTarget) services.getVehicleById(info.get(), vehicleUuid);
    else services.getVehicleAtIdx(info.get(), 0);
    if (!info->baseInfo) info->baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
    if (!info->dynaInfo) info->dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>();
    // The form always opens blank: the vehicle must be described anew.
    info->baseInfo->vehicleType = 0;
    info->baseInfo->vehicleED = 0;
    info->baseInfo->gearBoxKind = 0;
    info->baseInfo->gasKind = 0;
    info->baseInfo->gasPrice = 0;
    info->dynaInfo->totalDist = 0;
    form->vehicleInfo = info;
    form->updateDataToUI();
}

void KSUserRegVehicleController::onCompleteBtnClick() {
    if (!checkForm()) return;
    auto form = contentController();
    auto& services = KSAccountServices::shared();
    const auto& info = *form->vehicleInfo;
    // A vehicle that could not be stored keeps the form open: leaving would
    // tell the opener of a vehicle that is not there.
    const bool baseStored = services.modifyVehicleBase(info.uuid, info.baseInfo.get());
    const bool dynaStored = baseStored && services.modifyVehicleDyna(info.uuid, info.dynaInfo.get());
    if (!dynaStored) {
        alertKey("DEZUV_Ret_failed");
        return;
    }
    if (m_hasUpdateTarget) {
        m_update();
        popSelf(true);
    } else {
        popToRoot(true);
    }
}
