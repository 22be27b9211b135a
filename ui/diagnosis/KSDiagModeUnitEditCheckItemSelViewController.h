#pragma once

#include <memory>

#include "ui/diagnosis/KSDiagCheckIds.h"
#include "ui/diagnosis/KSDiagCheckTreePageController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewControllerDelegate.h"

// The picker of check items: every catalogue check item and sub item the
// unit does not have yet, none ticked; finish reports the ticked ones.
class KSDiagModeUnitEditCheckItemSelViewController : public KSDiagCheckTreePageController {
public:
    std::weak_ptr<KSDiagModeUnitEditCheckItemSelViewControllerDelegate> delegate;
    // What the unit already has.
    KSDiagCheckIds alreadedSel;
    std::shared_ptr<KSDiagCheckRootItems> checkItems;

    void viewDidLoad() override;
    void goFinish();
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
    // A tap ticks a row, which shows no selection colour: the keyboard's Return too.
    bool rowIsChoice(ui::TableView&, ui::IndexPath) override { return true; }

protected:
    KSDiagCheckRootItems* shownTree() const override { return checkItems.get(); }
    double rootRowWidth() const override { return 260; }
    double leafRowWidth() const override { return 242; }
};
