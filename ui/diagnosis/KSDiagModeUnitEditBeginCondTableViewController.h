#pragma once

#include <memory>

#include "platform/ui/StaticTableSource.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondTableViewControllerDelegate.h"

// The static table of the five start conditions of a mode unit (rows 0 to 4
// for the conditions 1 to 5); the chosen one carries the check mark.
class KSDiagModeUnitEditBeginCondTableViewController : public ui::ViewController {
public:
    std::weak_ptr<KSDiagModeUnitEditBeginCondTableViewControllerDelegate> delegate;
    int startCond = 0;
    std::shared_ptr<ui::TableViewCell> connectBeginCondCell, connectedTimeCondCell, connectedLoopCondCell,
        hasTCCondCell, menulCondCell;

    std::shared_ptr<ui::TableView> tableView() const { return m_table; }
    void loadView() override;
    // Marks the row of startCond; a value outside 1 to 5 changes nothing.
    void updateDataToUI();
    void didSelectRow(int row);

private:
    std::shared_ptr<ui::TableView> m_table;
    std::shared_ptr<ui::StaticTableSource> m_source;
};
