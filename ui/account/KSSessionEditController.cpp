/*
 * Carries a service request from the opened form to the provider's answer. viewDidLoad builds the
 * bar and the field table that makeFormTable picks by kind, then has the table prefill itself.
 * goCommit sends through that table with this object as delegate, and the wait view stays up until
 * onFinished brings the result. There a 0 writes the vehicle back, pops the form and calls
 * onAccepted, in that order.
 */
#include "ui/account/KSSessionEditController.h"

#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "ui/account/KSAppointmentEditTableController.h"
#include "ui/account/KSSuccorReportEditTableController.h"
#include "ui/shell/StaticTools.h"

namespace {
const char* titleKey(KSSessionKind k) {
    switch (k) {
        case KSSessionKind::Maintain: return "KSMaintainReportEditController_title";
        case KSSessionKind::Repair: return "KSRepairReportEditController_title";
        case KSSessionKind::Succor: return "KSSuccorReportEditController_title";
    }
    return "";
}
}  // namespace

KSSessionEditController::~KSSessionEditController() {
    if (auto& withdraw = KSServiceServices::shared().withdrawDelegate) withdraw(this);
}

std::shared_ptr<KSFormTableController> KSSessionEditController::makeFormTable() {
    if (m_kind == KSSessionKind::Succor) return std::make_shared<KSSuccorReportEditTableController>();
    return std::make_shared<KSAppointmentEditTableController>(m_kind);
}

void KSSessionEditController::viewDidLoad() {
    auto me = self<KSSessionEditController>();
    std::weak_ptr<KSSessionEditController> weak = me;
    setUpForm(KSNaviBarView::createWithTitle(
        StaticTools::getUILocalString(titleKey(m_kind)),
        {"btn_return_common", "btn_return_pressed", me, [weak] {
             if (auto s = weak.lock()) s->goBack();
         }},
        {"btn_finish_normal", "btn_finish_pressed", me, [weak] {
             if (auto s = weak.lock()) s->goCommit();
         }}));
    auto form = contentController();
    if (!form) return;
    form->parentController = me;
    // Set before the next call, which looks the vehicle up by this id.
    form->vehicleUuid = vehicleUuid;
    form->finishSuperControllerLoad();
}

void KSSessionEditController::goCommit() {
    if (!checkForm()) return;
    auto& s = KSServiceServices::shared();
    // An unset login hook counts as offline, so nothing is sent.
    if (!s.isOnlineLogined || !s.isOnlineLogined()) {
        alertKey("User_Info_Offline");
        return;
    }
    auto form = contentController();
    // True means only that the request was taken; whether it is accepted is known first in
    // onFinished.
    if (form->commit(this))
        showWait(true);
    else
        alertKey("DEZUV_Ret_failed");
}

void KSSessionEditController::writeBackVehicle() {
    auto form = contentController();
    if (!form) return;
    DEZUVVehicleInfo vehicle;
    auto& s = KSServiceServices::shared();
    // A vehicle that cannot be read is left as stored: its empty values
    // must not replace the real ones.
    if (!s.getVehicleById || !s.getVehicleById(&vehicle, vehicleUuid) || !vehicle.baseInfo || !vehicle.dynaInfo) return;
    // Both start false because the shared updateVehicle sets a flag on a change and leaves it
    // alone otherwise.
    bool baseChanged = false;
    bool dynaChanged = false;
    form->updateVehicle(vehicle, &baseChanged, &dynaChanged);
    if (baseChanged && s.modifyVehicleBase) s.modifyVehicleBase(vehicle.uuid, vehicle.baseInfo.get());
    if (dynaChanged && s.modifyVehicleDyna) s.modifyVehicleDyna(vehicle.uuid, vehicle.dynaInfo.get());
}

void KSSessionEditController::onFinished(int result) {
    // Popping can drop the last other reference to this form; this one holds it until the function
    // ends.
    auto keep = shared_from_this();
    hideWait();
    if (result == 0) {
        writeBackVehicle();
        // Popping may let the form go: the call is taken out first.
        const std::function<void()> accepted = onAccepted;
        popSelf(true);
        if (accepted) accepted();
    } else if (result == -21) {
        // The form stays open with its entries, so the user can try again.
        alertKey("User_Info_Offline");
    } else {
        alertKey("DEZUV_Ret_failed");
    }
}
