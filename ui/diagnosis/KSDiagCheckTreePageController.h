#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagCheckRootItems.h"
#include "ui/diagnosis/KSDiagPageController.h"

// A page that shows a check-item tree as its flat list: check items in
// "RootItemCell" rows, sub items in "LeafItemCell" rows, the title in the
// label tagged 100, rows as high as their measured text plus 23.
class KSDiagCheckTreePageController : public KSDiagPageController,
                                      public ui::TableViewDataSource,
                                      public ui::TableViewDelegate {
public:
    std::shared_ptr<ui::TableView> itemsTableView;

    void loadView() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;

protected:
    // The tree the page shows.
    virtual KSDiagCheckRootItems* shownTree() const = 0;
    // Widths of the measured texts of check-item and sub-item rows.
    virtual double rootRowWidth() const = 0;
    virtual double leafRowWidth() const = 0;
    // The room above the table (buttons of the page).
    virtual double tableTop() const { return 0; }
    // Binds the table to this page; call from viewDidLoad.
    void attachTable();
};
