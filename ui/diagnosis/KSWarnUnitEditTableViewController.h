#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVWarnDashBoard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "ui/account/KSFormTableController.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"
#include "ui/diagnosis/KSDiagDescTextView.h"

// The fields of the warning unit editor: title, the two spans, vehicle type,
// the actions, share switch and description. The spans and the actions go
// into the editor's working rule set.
class KSWarnUnitEditTableViewController : public KSFormTableController, public KSVehicleTypeSelDelegate {
public:
    enum Row {
        kRowTitle = 0,
        kRowCheckSecond = 1,
        kRowSameWarnSecond = 2,
        kRowVehicleType = 3,
        kRowActions = 4,
        kRowShare = 5,
        kRowDesc = 6
    };

    std::optional<std::string> unitTitle;
    std::optional<std::string> unitDesc;
    uint32_t unitVehicleType = 0;
    bool unitShared = false;
    std::shared_ptr<DEZUVWarnDashBoard> dashBoard;
    std::weak_ptr<ui::ViewController> parentController;

    std::shared_ptr<ui::TextField> titleTextField;
    std::shared_ptr<ui::TextField> checkSecondTextField;
    std::shared_ptr<ui::TextField> sameWarnSecondTextField;
    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::Label> warnActionsLabel;
    std::shared_ptr<ui::Switch> shareSwitch;
    std::shared_ptr<KSDiagDescTextView> descTextView;
    std::shared_ptr<ui::Button> descFinishBtn;

    void updateDataToUI();
    // nullopt when both spans are whole numbers above 0 (then every field is
    // taken); else the text of the first fault, nothing taken.
    std::optional<std::string> updateUIToData();
    std::optional<std::string> updateDataToData() override { return updateUIToData(); }
    void updateActionsInfo();
    void actionUpdated() { updateActionsInfo(); }
    void cancelEditStatus() { cancelTextEditStatus(); }
    void cancelTextEditStatus() override;
    void onDescFinishBtnClick();
    void didSelectRow(int row) override;
    void seledVehicleType(uint32_t typeId) override;

protected:
    void buildRows() override;
};
