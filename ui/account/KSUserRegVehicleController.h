#pragma once

#include <functional>

#include "client/facade/DEZUVTypes.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSUserRegVehicleTableController.h"

// The form of a new vehicle: after a registration for the account's first
// vehicle (finishing goes to the root page), or for a vehicle the list just
// added (finishing tells the list and returns to it). No way back but finish,
// until a store fails: then the bar offers to leave and describe the vehicle
// later from the vehicle list.
class KSUserRegVehicleController : public KSFormController {
public:
    _DEZUVUuid_t vehicleUuid = {};

    void setVehicleUuid(const _DEZUVUuid_t& uuid, std::function<void()> updateAction, ui::Owner updateTarget);
    std::shared_ptr<KSUserRegVehicleTableController> contentController() const;

    void viewDidLoad() override;
    void onCompleteBtnClick();
    // Leaves without the vehicle's facts, as finishing would (shown after a
    // failed store only).
    void onLaterBtnClick();

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    void offerLater();
    void leave();

    std::shared_ptr<KSNaviBarView> m_bar;
    std::shared_ptr<DEZUVVehicleBaseInfo> m_loadedBase;
    bool m_hasUpdateTarget = false;
    ui::Action m_update;
};
