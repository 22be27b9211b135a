#pragma once

#include <memory>

#include "client/facade/DEZUVDiagTraceCond.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCondSetViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewControllerDelegate.h"
#include "ui/shell/KSEmptyListNote.h"

// A begin or end condition of a trace unit: the relation that joins the
// leaves (switch on: all hold, off: any holds) and the list of leaves with
// add, open and delete. Works on a copy; finish writes it into the condition
// it was given.
class KSDiagTraceUnitEditRootCondViewController : public KSDiagPageController,
                                                  public ui::TableViewDataSource,
                                                  public ui::TableViewDelegate,
                                                  public KSDiagTraceUnitEditCondSetViewControllerDelegate {
public:
    std::weak_ptr<KSDiagTraceUnitEditRootCondViewControllerDelegate> delegate;
    std::shared_ptr<DEZUVDiagTraceCond> rawtraceCond;
    std::shared_ptr<DEZUVDiagTraceCond> traceCond;

    std::shared_ptr<ui::Label> condsRelLabel;
    std::shared_ptr<ui::Switch> condsRelSwitch;
    std::shared_ptr<ui::TableView> leafCondTableView;
    std::shared_ptr<ui::Button> addBtn;
    std::shared_ptr<ui::Button> deleteBtn;
    // Says there are no conditions yet, where they would be listed.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    void loadView() override;
    void viewDidLoad() override;
    void goFinish();
    void updateCondsRelToUI();
    void condsRelSwitchValueChanged();
    void addLeafCondBtnClick();
    void deleteLeafCondBtnClick();

    void diagTraceUnitEditCondSetViewControllerAddedLeafCond(KSDiagTraceUnitEditCondSetViewController&,
                                                             const std::shared_ptr<DEZUVDiagTraceLeafCond>& leaf) override;
    void diagTraceUnitEditCondSetViewControllerUpdatedLeafCond(
        KSDiagTraceUnitEditCondSetViewController&, const std::shared_ptr<DEZUVDiagTraceLeafCond>& leaf) override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    void setDeleteMode(bool on);
    // No conditions: the note shows and the delete button hides (ending the
    // delete mode the last row left behind).
    void showWhetherEmpty();
    void openLeaf(const std::shared_ptr<DEZUVDiagTraceLeafCond>& leaf);
    DEZUVMonitorItem tmpMonitItem;
    DEZUVMonitorValue tmpMonitValue;
    DEZUVMonitorItemValue tmpMonitItemValue;
};
