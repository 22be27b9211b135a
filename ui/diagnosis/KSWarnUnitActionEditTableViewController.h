#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/facade/DEZUVWarnAction.h"
#include "platform/ui/Label.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TextField.h"
#include "ui/account/KSFormTableController.h"

// The fields of the action editor: reminder kind (row 0, a menu), reminder
// text (row 1) and condition relation (row 2, a menu). The two choices go
// into the working action at once, the text only on finish.
class KSWarnUnitActionEditTableViewController : public KSFormTableController {
public:
    enum Row { kRowKind = 0, kRowText = 1, kRowRel = 2 };

    std::shared_ptr<DEZUVWarnAction> warnAction;
    std::weak_ptr<ui::ViewController> parentController;
    std::shared_ptr<ui::Label> warnKindLabel;
    std::shared_ptr<ui::TextField> tishiContentTextField;
    std::shared_ptr<ui::Label> condRelLabel;
    std::vector<ui::PopupMenu::Item> warnKindMenuItems;
    std::vector<ui::PopupMenu::Item> condRelMenuItems;

    void viewDidLoad() override;
    void updateDataToUI();
    // An empty text answers "WarnActionTishiInputError_Null"; else the text
    // is taken.
    std::optional<std::string> updateUIToData();
    std::optional<std::string> updateDataToData() override { return updateUIToData(); }
    void cancelEditStatus() { cancelTextEditStatus(); }
    void onSeledWarnKind(int index);
    void onSeledCondRel(int index);
    void didSelectRow(int row) override;

protected:
    void buildRows() override;
    // "Conditions" is longer than the default title column leaves it.
    bool titlesTakeTheirRoom() const override { return true; }

private:
    void showMenu(const std::vector<ui::PopupMenu::Item>& items, int row);
};
