/*
 * The page and its embedded table each hold a startCond: viewDidLoad copies the page's value into
 * the table, and the table's callback copies a tapped one back. The opener must therefore fill
 * startCond and startParam before the view loads.
 */
#pragma once

#include <memory>

#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondTableViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondViewControllerDelegate.h"
#include "ui/diagnosis/KSDiagPageController.h"

// Chooses the start condition of a mode unit and, for the conditions 2 and 3,
// its number of seconds; reports both at finish, nothing on back.
class KSDiagModeUnitEditBeginCondViewController : public KSDiagPageController,
                                                  public KSDiagModeUnitEditBeginCondTableViewControllerDelegate {
public:
    std::weak_ptr<KSDiagModeUnitEditBeginCondViewControllerDelegate> delegate;
    int startCond = 0;
    // Replaced at finish only for conditions 2 and 3; for the others the value passed in is
    // reported unchanged.
    int startParam = 0;
    std::shared_ptr<ui::View> containerView;
    std::shared_ptr<ui::Label> paramTitleLabel;
    std::shared_ptr<ui::TextField> paramTextField;

    std::shared_ptr<KSDiagModeUnitEditBeginCondTableViewController> contentController() const {
        return m_content.lock();
    }

    void loadView() override;
    void viewDidLoad() override;
    void goBack() override;
    void goFinish();

    void diagModeUnitEditBeginCondTableViewControllerStartCondUpdated(KSDiagModeUnitEditBeginCondTableViewController*,
                                                                      int startCond) override;

private:
    // Hides the field without clearing it, so text typed under condition 2 is still there after a
    // switch to 4 and back.
    void updateParamRow();
    // Set in viewDidLoad; contentController gives null before that.
    std::weak_ptr<KSDiagModeUnitEditBeginCondTableViewController> m_content;
};
