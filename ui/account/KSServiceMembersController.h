#pragma once

#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class OLIOSSPGroup;

// The provider's staff: portrait ("user_photo" for none), name, phone and a
// short description; a touched row dials the member.
class KSServiceMembersController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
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
