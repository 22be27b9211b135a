#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVWarnDashBoard.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/diagnosis/KSDiagUnitEditTableController.h"

// The fields of the warning unit editor: title, the two spans, vehicle type,
// the actions, share switch and description. The spans and the actions go
// into the editor's working rule set.
class KSWarnUnitEditTableViewController : public KSDiagUnitEditTableController {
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

    std::shared_ptr<DEZUVWarnDashBoard> dashBoard;

    std::shared_ptr<ui::TextField> checkSecondTextField;
    std::shared_ptr<ui::TextField> sameWarnSecondTextField;
    std::shared_ptr<ui::Label> warnActionsLabel;

    void updateDataToUI() override;
    // nullopt when both spans are whole numbers above 0 (then every field is
    // taken); else the text of the first fault, nothing taken.
    std::optional<std::string> updateDataToData() override;
    void updateActionsInfo();
    void actionUpdated() { updateActionsInfo(); }
    void didSelectRow(int row) override;

protected:
    void buildRows() override;
    // The span titles ("Check every (s)") are longer than the default
    // column leaves them; the short figures beside them need little room.
    bool titlesTakeTheirRoom() const override { return true; }
};
