/*
 * Declares a picker page that acts as its own table's data source and delegate. In the board
 * editor the delegate is set first, then the monitor item id, and only then is the page pushed, so
 * both are in place before it shows.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "ui/instruments/KSVIGraphicType.h"
#include "ui/instruments/KSVIGraphicTypeSelViewControllerDelegate.h"
#include "ui/instruments/KSVIPageController.h"

// Chooses how a meter is drawn, among the graphic types its monitor item
// supports, and tells the delegate.
class KSVIGraphicTypeSelViewController : public KSVIPageController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    uint32_t monitorItemId = 0;
    // Weak, so an open picker does not keep the editor alive; lock it before each use.
    std::weak_ptr<KSVIGraphicTypeSelViewControllerDelegate> delegate;
    std::vector<KSVIGraphicType> graphicTaypeValues;
    std::shared_ptr<ui::TableView> tableView;

    void setMonitorItemId(uint32_t id) { monitorItemId = id; }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
};
