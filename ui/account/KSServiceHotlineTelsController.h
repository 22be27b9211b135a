#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class OLIOSSPGroup;

// The provider's hotlines, title and number; a touched row dials the number.
class KSServiceHotlineTelsController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate {
public:
    // The centre's provider, read and never changed here.
    std::shared_ptr<OLIOSSPGroup> spGroup;
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> tableView;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath ip) override;
};
