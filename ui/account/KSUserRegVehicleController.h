#pragma once

#include <functional>

#include "client/facade/DEZUVTypes.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSUserRegVehicleTableController.h"

// The form of a new vehicle: after a registration for the account's first
// vehicle (finishing goes to the root page), or for a vehicle the list just
// added (finishing tells the list and returns to it). No way back but finish.
class KSUserRegVehicleController : public KSFormController {
public:
    _DEZUVUuid_t vehicleUuid = {};

    void setVehicleUuid(const _DEZUVUuid_t& uuid, std::function<void()> updateAction, ui::Owner updateTarget);
    std::shared_ptr<KSUserRegVehicleTableController> contentController() const;

    void viewDidLoad() override;
    void onCompleteBtnClick();

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    bool m_hasUpdateTarget = false;
    ui::Action m_update;
};
