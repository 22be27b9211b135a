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

void KSUserRegVehicleController::setCancelAction(std::function<void()> cancelAction, ui::Owner cancelTarget) {
    m_cancel = ui::Action(std::move(cancelTarget), std::move(cancelAction));
    m_hasCancel = true;
}

void KSUserRegVehicleController::viewDidLoad() {
    auto me = self<KSUserRegVehicleController>();
    std::weak_ptr<KSUserRegVehicleController> weak = me;
    const std::string title = StaticTools::getUILocalString("KSUserRegVehicleController_title");
    const KSNaviBarView::ButtonSpec finish{"btn_finish_normal", "btn_finish_pressed", me, [weak] {
                                               if (auto s = weak.lock()) s->onCompleteBtnClick();
                                           }};
    // A way back from the start: after a registration it goes on to the app
    // without the vehicle's facts (they can be given later in the vehicle
    // list), from the list it leaves without the vehicle added.
    m_bar = KSNaviBarView::createWithTitle(title,
                                           {"btn_return_common", "btn_return_pressed", me, [weak] {
                                                if (auto s = weak.lock()) s->goBack();
                                            }},
                                           finish);
    setUpForm(m_bar);
    addBlankButton();
    auto form = contentController();
    if (!form) return;
    form->parentController = me;
    auto info = std::make_shared<DEZUVVehicleInfo>();
    auto& services = KSAccountServices::shared();
    if (m_hasUpdateTarget) services.getVehicleById(info.get(), vehicleUuid);
    else services.getVehicleAtIdx(info.get(), 0);
    if (!info->baseInfo) info->baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
    if (!info->dynaInfo) info->dynaInfo = std::make_shared<DEZUVVehicleDynaInfo>();
    // What the vehicle held, to put back when only half of it could be stored.
    m_loadedBase = std::make_shared<DEZUVVehicleBaseInfo>(*info->baseInfo);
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
        // Never half a vehicle: the base information goes back to what it
        // held when the dynamic information is refused.
        if (baseStored && m_loadedBase) services.modifyVehicleBase(info.uuid, m_loadedBase.get());
        m_storeFailed = true;
        StaticTools::showAlertWithTitle(StaticTools::getUILocalString("DEZUV_Ret_failed"),
                                        StaticTools::getUILocalString("UserRegVehicleStoreFailedLater"),
                                        StaticTools::getUILocalString("btn_sure"));
        return;
    }
    leave();
}

void KSUserRegVehicleController::onLaterBtnClick() {
    onBlankBtnClick();
    storeFactsUnset();
    leave();
}

void KSUserRegVehicleController::storeFactsUnset() {
    auto form = contentController();
    if (!form || !form->vehicleInfo || !m_loadedBase) return;
    DEZUVVehicleBaseInfo unset = *m_loadedBase;
    unset.vehicleType = 0;
    unset.gearBoxKind = 0;
    unset.vehicleED = 0;
    unset.gasKind = 0;
    unset.gasPrice = 0;
    // Refused, the vehicle keeps what it held; the vehicle list describes
    // it later either way.
    KSAccountServices::shared().modifyVehicleBase(form->vehicleInfo->uuid, &unset);
}

void KSUserRegVehicleController::goBack() {
    if (!m_hasCancel || m_storeFailed) {
        onLaterBtnClick();
        return;
    }
    onBlankBtnClick();
    auto keep = shared_from_this();
    m_cancel();
    popSelf(true);
}

void KSUserRegVehicleController::leave() {
    auto keep = shared_from_this();
    if (m_hasUpdateTarget) {
        m_update();
        popSelf(true);
    } else {
        popToRoot(true);
    }
}
