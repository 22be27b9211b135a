#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVWarnLeafCond.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewControllerDelegate.h"

// Creates a leaf condition or edits one on a working copy: the item (new
// leaves only, through the item picker), the relation (1 to 5; inside or
// outside for a position leaf, whose area is shown and kept), the value
// and the can-set mark. Finish hands the result to the delegate; back drops
// the copy.
class KSWarnUnitLeafCondEditViewController : public KSDiagPageController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate {
public:
    enum Row { kRowItem = 0, kRowRel = 1, kRowValue = 2, kRowCanSet = 3 };

    // The caller's leaf; nil for a new one.
    std::shared_ptr<DEZUVWarnLeafCond> leafCond;
    std::weak_ptr<KSWarnUnitLeafCondEditViewControllerDelegate> delegate;
    std::shared_ptr<DEZUVWarnLeafCond> tmpLeafCond;
    DEZUVMonitorItem monitorItem;
    std::shared_ptr<ui::TableView> itemTableView;
    std::vector<ui::PopupMenu::Item> itemRelSelMenuItems;
    std::vector<int> itemRelSelMenuItemDatas;
    std::vector<ui::PopupMenu::Item> itemValueEnumSelMenuItems;
    std::vector<std::shared_ptr<DEZUVMonitorItemValue>> itemValueEnumSelMenuItemDatas;
    // The number row's field (a kind other than 1), taken when its cell is made.
    std::shared_ptr<ui::TextField> valueValueTextField;

    void loadView() override;
    void viewDidLoad() override;

    void goFinish();
    void buildTmpLeafCond(uint32_t itemId);
    // The relation menu: 1 to 5, or for a position leaf the two relations of
    // its shape.
    void buildRelSelMenuItems();
    // The working copy compares a position with an area (relations 17-20).
    bool isPositionLeaf() const;
    void buildValueEnumSelMenuItems();
    void onSeledWatchItem(int itemId);
    void onSeledRelItem(int rel);
    void onSeledValueEnumData(const DEZUVMonitorItemValue& value);
    void canSetSwitchChanged(bool on);
    // Return in the value field: false (with an alert) for an empty or
    // non-numeric text; else the value is taken.
    bool textFieldShouldReturn();
    // The working value as the field shows it.
    std::string valueFieldText() const;

    int numberOfRows(ui::TableView&, int) override { return 4; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    void showMenuAtRow(const std::vector<ui::PopupMenu::Item>& items, int row);
    // The can-set switch already wired to this screen.
    std::weak_ptr<ui::Switch> m_wiredSwitch;
};
