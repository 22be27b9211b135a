#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVDiagTraceLeafCond.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCondSetViewControllerDelegate.h"

// One leaf of a trace condition: its item (chosen for a new leaf only), the
// relation, the value (typed, or chosen for an enumerated item) and the mark
// that lets the user set the value later. Works on a copy until finish.
class KSDiagTraceUnitEditCondSetViewController : public KSDiagPageController,
                                                 public ui::TableViewDataSource,
                                                 public ui::TableViewDelegate,
                                                 public KSDiagTraceUnitEditCheckItemSelViewControllerDelegate {
public:
    KSDiagTraceUnitEditCondSetViewController();

    std::weak_ptr<KSDiagTraceUnitEditCondSetViewControllerDelegate> delegate;
    std::shared_ptr<DEZUVDiagTraceLeafCond> leafCond;  // nullptr for a new leaf
    std::shared_ptr<DEZUVDiagTraceLeafCond> myLeafCond;

    DEZUVMonitorItem monitorItem;
    DEZUVMonitorValue minMonitorItem, maxMonitorItem;
    std::vector<ui::PopupMenu::Item> condSelMenuItems;
    std::vector<ui::PopupMenu::Item> selValueSelMenuItems;
    DEZUVArray<DEZUVMonitorItemValue> enumSelValues;

    std::shared_ptr<ui::TableView> contentTableView;
    std::shared_ptr<ui::TextField> valueSetTextField;

    void loadView() override;
    void viewDidLoad() override;
    void goFinish();

    // The value row holds the text field (not a chosen or a shown value).
    bool isValueTyped() const;
    void buildSelEnumValue();
    void seledCondSelAction(int index);
    void seledValueSelSelAction(int index);
    void canSetSwitchValueChanged(bool on);
    // Ends editing and checks the typed value: NO after an alert.
    bool textFieldShouldReturn(ui::TextField& field);
    bool updateNumValue();

    void diagTraceUnitEditCheckItemSelViewControllerSeledItem(KSDiagTraceUnitEditCheckItemSelViewController&,
                                                              uint32_t itemId) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    // The middle of the item's range, as the leaf's value.
    void setDefaultValue();
    void showMenu(const std::vector<ui::PopupMenu::Item>& items, int row);
    std::shared_ptr<ui::Label> rowLabel(int row);
};
