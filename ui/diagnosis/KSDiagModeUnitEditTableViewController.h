#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "ui/account/KSFormTableController.h"
#include "ui/account/KSVehicleTypeSelDelegate.h"
#include "ui/diagnosis/KSDiagDescTextView.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewControllerDelegate.h"

// The fields of the mode unit editor: title, check items, start condition,
// vehicle type, share switch and description. It edits the editor's working
// content in place; the sub-pages it opens report back here.
class KSDiagModeUnitEditTableViewController : public KSFormTableController,
                                              public KSVehicleTypeSelDelegate,
                                              public KSDiagModeUnitEditCheckItemsViewControllerDelegate,
                                              public KSDiagModeUnitEditBeginCondViewControllerDelegate {
public:
    enum Row { kRowTitle = 0, kRowCheckItems = 1, kRowStartCond = 2, kRowVehicleType = 3, kRowShare = 4, kRowDesc = 5 };

    std::optional<std::string> unitTitle;
    uint32_t unitVehicleType = 0;
    std::optional<std::string> unitDesc;
    bool unitShared = false;
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    std::weak_ptr<ui::ViewController> parentController;

    std::shared_ptr<ui::TextField> titleTextField;
    std::shared_ptr<ui::Label> itemStateLabel;
    std::shared_ptr<ui::Label> beginCondTitleWithParamLabel;
    std::shared_ptr<ui::Label> beginCondParamLabel;
    std::shared_ptr<ui::Label> beginCondTitleLabel;
    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::Switch> shareSwitch;
    std::shared_ptr<KSDiagDescTextView> descTextView;
    std::shared_ptr<ui::Button> descFinishBtn;

    void updateDataToUI();
    // Takes the title, the description and the share switch; a mode unit has
    // nothing to refuse, so the answer is always nullopt.
    std::optional<std::string> updateUIToData() { return updateDataToData(); }
    std::optional<std::string> updateDataToData() override;
    void cancelEditStatus() { cancelTextEditStatus(); }
    void cancelTextEditStatus() override;
    void onDescFinishBtnClick();
    void didSelectRow(int row) override;

    void seledVehicleType(uint32_t typeId) override;
    void diagModeUnitEditCheckItemsViewControllerSeled(KSDiagModeUnitEditCheckItemsViewController* screen,
                                                       const KSDiagCheckIds& chosen) override;
    void diagModeUnitEditBeginCondViewControllerUpdated(KSDiagModeUnitEditBeginCondViewController* screen,
                                                        int startCond, int startParam) override;

protected:
    void buildRows() override;
};
