#pragma once

#include <memory>

#include "platform/ui/Button.h"
#include "ui/shell/KSEmptyListNote.h"
#include "ui/diagnosis/KSDiagCheckIds.h"
#include "ui/diagnosis/KSDiagCheckTreePageController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewControllerDelegate.h"

// Edits a mode unit's check items: rows are deleted in delete mode, more are
// added through the picker; finish reports the tree, back drops it.
class KSDiagModeUnitEditCheckItemsViewController : public KSDiagCheckTreePageController,
                                                   public KSDiagModeUnitEditCheckItemSelViewControllerDelegate {
public:
    std::weak_ptr<KSDiagModeUnitEditCheckItemsViewControllerDelegate> delegate;
    // The unit's chosen-ids pair from the opener.
    KSDiagCheckIds alreadedSel;
    std::shared_ptr<KSDiagCheckRootItems> rootItems;
    std::shared_ptr<ui::Button> addBtn;
    std::shared_ptr<ui::Button> deleteBtn;
    // Says there are no items yet, where the rows would be.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    void loadView() override;
    void viewDidLoad() override;
    void goFinish();
    void addItemsBtnClick();
    void deleteItemBtnClick();

    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;
    void diagModeUnitEditCheckItemSelViewControllerSeled(KSDiagModeUnitEditCheckItemSelViewController*,
                                                         const KSDiagCheckIds& picked) override;

protected:
    KSDiagCheckRootItems* shownTree() const override { return rootItems.get(); }
    double rootRowWidth() const override { return 280; }
    double leafRowWidth() const override { return 260; }
    double tableTop() const override { return 50; }

private:
    void setDeleteMode(bool on);
    // No items: the note shows and the delete button hides (ending the
    // delete mode the last row left behind).
    void showWhetherEmpty();
};
