#pragma once

#include <memory>
#include <string>

#include "client/facade/DEZUVWarnDashBoard.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSWarnUnitActionDetailTableViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondDetailViewControllerDelegate.h"

// One action of a stored unit, read-only: the form above and a row per leaf;
// a tap opens the leaf's detail, where a settable value may be changed.
class KSWarnUnitActionDetailViewController : public KSDiagPageController,
                                             public ui::TableViewDataSource,
                                             public ui::TableViewDelegate,
                                             public KSWarnUnitLeafCondDetailViewControllerDelegate {
public:
    std::shared_ptr<DEZUVWarnDashBoard> dashBoard;
    std::shared_ptr<DEZUVWarnAction> warnAction;
    _DEZUVUuid_t unitUuid{};
    std::shared_ptr<ui::View> baseContainerView;
    std::shared_ptr<ui::TableView> condsTableView;

    std::shared_ptr<KSWarnUnitActionDetailTableViewController> baseTableController() const { return m_form.lock(); }

    void loadView() override;
    void viewDidLoad() override;
    // The two texts of a leaf row: the item's title (tag 100) and relation,
    // value and unit joined (tag 101).
    std::string leafTitle(int row) const;
    std::string leafText(int row) const;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    void leafCondDetailViewControllerValueChanged(KSWarnUnitLeafCondDetailViewController* screen,
                                                  const std::shared_ptr<DEZUVWarnLeafCond>& leaf) override;

private:
    std::shared_ptr<DEZUVWarnLeafCond> leafAt(int row) const;
    std::weak_ptr<KSWarnUnitActionDetailTableViewController> m_form;
};
