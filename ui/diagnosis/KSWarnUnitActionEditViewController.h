#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVWarnAction.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "ui/account/KSFormController.h"
#include "ui/diagnosis/KSWarnUnitActionEditTableViewController.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewControllerDelegate.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewControllerDelegate.h"
#include "ui/shell/KSEmptyListNote.h"

// One action on a working copy: the form above (kind, text, relation) and
// its leaves below; leaves are made and changed in the leaf editor. Finish
// hands the result to the delegate; back drops the copy.
class KSWarnUnitActionEditViewController : public KSFormController,
                                           public ui::TableViewDataSource,
                                           public ui::TableViewDelegate,
                                           public KSWarnUnitLeafCondEditViewControllerDelegate {
public:
    // The actions editor's own object; nil for a new action.
    std::shared_ptr<DEZUVWarnAction> warnAction;
    std::weak_ptr<KSWarnUnitActionEditViewControllerDelegate> delegate;
    std::shared_ptr<DEZUVWarnAction> tmpWarnAction;
    std::shared_ptr<ui::TableView> leafCondTableView;
    std::shared_ptr<ui::Button> addBtn;
    std::shared_ptr<ui::Button> deleteBtn;
    // Says the alert has no conditions yet, where they would be listed.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    std::shared_ptr<KSWarnUnitActionEditTableViewController> baseInfoController() const;

    void loadView() override;
    void viewDidLoad() override;
    void goFinish();
    void buildTmpWarnAction();
    // The text of the leaf at the row: item, relation (1-5), value, unit.
    std::string getActionTitle(int row) const;
    void onAddLeafCondBtnClick();
    void onDeledBtnClick();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    void warnUnitLeafCondEditViewControllerLeafCondUpdate(KSWarnUnitLeafCondEditViewController* editor,
                                                          const std::shared_ptr<DEZUVWarnLeafCond>& leaf) override;

    static constexpr double kFormHeight = 3 * 44;

protected:
    std::shared_ptr<KSFormTableController> makeFormTable() override;

private:
    int leafCount() const;
    void setDeleteMode(bool on);
    // No conditions: the note shows and the delete button hides (ending the
    // delete mode the last row left behind).
    void showWhetherEmpty();
};
