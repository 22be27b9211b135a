#pragma once

#include <functional>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSUserRegVehicleTableController.h"

// The form of a new vehicle: after a registration for the account's first
// vehicle (finishing goes to the root page), or for a vehicle the list just
// added (finishing tells the list and returns to it). The bar's return button
// leaves without the user's entries: after a registration it goes on to the
// root page, the vehicle to be described later from the vehicle list; from
// the list it leaves without the vehicle, which the list takes back (after a
// failed store it leaves the vehicle to be described later, as the failure's
// alert says). A vehicle left to be described later keeps none of the six
// facts the form showed blank: the stand-ins a new vehicle is made with
// (a gear box, an engine size, a grade and a price) were never shown, and a
// trip's cost worked out from a price nobody gave would be made up.
class KSUserRegVehicleController : public KSFormController {
public:
    _DEZUVUuid_t vehicleUuid = {};

    void setVehicleUuid(const _DEZUVUuid_t& uuid, std::function<void()> updateAction, ui::Owner updateTarget);
    std::shared_ptr<KSUserRegVehicleTableController> contentController() const;

    void viewDidLoad() override;
    void onCompleteBtnClick();
    // The list's undo of its add, run by the return button; set before the
    // form is pushed.
    void setCancelAction(std::function<void()> cancelAction, ui::Owner cancelTarget);
    // The return button: the keyboard closes, the list takes its vehicle back
    // and the form pops (without an undo, or after a failed store: as
    // onLaterBtnClick).
    void goBack() override;
    // Leaves without the vehicle's facts, to where finishing would go; the
    // vehicle's facts are left unset, as the form showed them.
    void onLaterBtnClick();

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    void leave();
    // The facts the form opened blank are stored blank (0: none given).
    void storeFactsUnset();

    std::shared_ptr<KSNaviBarView> m_bar;
    std::shared_ptr<DEZUVVehicleBaseInfo> m_loadedBase;
    bool m_hasUpdateTarget = false;
    ui::Action m_update;
    bool m_hasCancel = false;
    ui::Action m_cancel;
    bool m_storeFailed = false;
};
