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
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewControllerDelegate.h"

// The fields of the trace unit editor: title, check items, begin and end
// conditions, vehicle type, share switch and description. It edits the
// editor's working content in place; the sub-pages it opens report back here.
class KSDiagTraceUnitEditTableViewController : public KSFormTableController,
                                               public KSVehicleTypeSelDelegate,
                                               public KSDiagTraceUnitEditCheckItemSelViewControllerDelegate,
                                               public KSDiagTraceUnitEditRootCondViewControllerDelegate {
public:
    enum Row {
        kRowTitle = 0,
        kRowCheckItems = 1,
        kRowBeginCond = 2,
        kRowEndCond = 3,
        kRowVehicleType = 4,
        kRowShare = 5,
        kRowDesc = 6
    };

    std::optional<std::string> unitTitle;
    std::optional<std::string> unitDesc;
    uint32_t unitVehicleType = 0;
    bool unitShared = false;
    std::shared_ptr<DEZUVDiagDashBoard> dashBoard;
    std::weak_ptr<ui::ViewController> parentController;

    std::shared_ptr<ui::TextField> titleTextField;
    std::shared_ptr<ui::Label> checkItemLabel;
    std::shared_ptr<ui::Label> beginCondLabel;
    std::shared_ptr<ui::Label> endCondLabel;
    std::shared_ptr<ui::Label> vehicleTypeLabel;
    std::shared_ptr<ui::Switch> shareSwitch;
    std::shared_ptr<KSDiagDescTextView> descTextView;
    std::shared_ptr<ui::Button> descFinishBtn;

    void updateDataToUI();
    // Takes the title, the description and the share switch; a trace unit has
    // nothing to refuse, so the answer is always nullopt.
    std::optional<std::string> updateUIToData() { return updateDataToData(); }
    std::optional<std::string> updateDataToData() override;
    void cancelEditStatus() { cancelTextEditStatus(); }
    void cancelTextEditStatus() override;
    void descFinishBtnClick();
    void didSelectRow(int row) override;

    void seledVehicleType(uint32_t typeId) override;
    void diagTraceUnitEditCheckItemSelViewControllerSeledItems(KSDiagTraceUnitEditCheckItemSelViewController&,
                                                               const std::vector<uint32_t>& itemIds) override;
    void diagTraceUnitEditRootCondViewControllerCondUpdated(KSDiagTraceUnitEditRootCondViewController&,
                                                            const std::shared_ptr<DEZUVDiagTraceCond>& cond) override;

protected:
    void buildRows() override;
};
