#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "client/facade/DEZUVWarnDashBoard.h"
#include "platform/mainloop/Owner.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewControllerDelegate.h"
#include "ui/shell/KSEmptyListNote.h"

// The actions of the unit editor's working rule set, on copies: add, delete,
// open one. Finish hands the copies to the rule set; back drops them.
class KSWarnUnitActionsEditViewController : public KSDiagPageController,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate,
                                            public KSWarnUnitActionEditViewControllerDelegate {
public:
    std::shared_ptr<DEZUVWarnDashBoard> dashBoard;
    std::shared_ptr<std::vector<std::shared_ptr<DEZUVWarnAction>>> tmpActions;
    // Told after a finish; not kept.
    ui::Owner updateNotifyTarget;
    std::function<void()> updateNotifySEL;
    std::shared_ptr<ui::TableView> actionTableView;
    std::shared_ptr<ui::Button> addBtn;
    std::shared_ptr<ui::Button> deleteBtn;
    // Over an empty list: no alert yet, and how to add one.
    std::shared_ptr<KSEmptyListNote> emptyNote;

    void loadView() override;
    void viewDidLoad() override;

    void goFinish();
    void buildTmpActions();
    void addActionBtnClick();
    void deleteBtnClick();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    bool canEditRow(ui::TableView&, ui::IndexPath) override { return true; }
    void commitDelete(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    void warnUnitActionEditViewControllerActionUpdated(KSWarnUnitActionEditViewController* editor,
                                                       const std::shared_ptr<DEZUVWarnAction>& action) override;

    // The bottom strip with the add and delete buttons of the list pages.
    static constexpr double kButtonBarHeight = 50;
    // A bottom strip button showing the picture (deleting mode flips it).
    static std::shared_ptr<ui::Button> makeBarButton(double x, const std::string& image);
    static void setButtonImage(ui::Button& button, const std::string& image);

private:
    std::string actionText(int row) const;
    void showWhetherEmpty();
    void leaveEditing();
};
