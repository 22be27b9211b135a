#pragma once

#include <memory>

#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Action.h"
#include "ui/account/KSFormController.h"
#include "ui/account/KSVehicleEditTableController.h"

// The vehicle editor: loads one vehicle, lets its field table change it and
// stores it on finish, then tells the opener; back leaves without storing.
class KSVehicleEditController : public KSFormController {
public:
    _DEZUVUuid_t vehicleUuid = {};
    // The opener's change notice (changedTarget with changedSEL).
    ui::Action changed;
    std::shared_ptr<DEZUVVehicleInfo> vehicleInfo;

    std::shared_ptr<KSVehicleEditTableController> contentController() const;
    void viewDidLoad() override;
    // Back from the adapter page: the paired adapter and the connection's
    // state are shown as they are now.
    void viewWillAppear(bool animated) override;
    void goSave();

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;
};
