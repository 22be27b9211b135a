#pragma once
// The settings page: the bar and a container that embeds the settings
// table. The switches are read once when the page loads; each is written to
// the account's settings as soon as it turns, and all again when the page is
// left by its back button.
#include <memory>

#include "platform/ui/ViewController.h"
#include "ui/shell/KSOtherSettingTableViewController.h"

class KSOtherSettingController : public ui::ViewController {
public:
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::View> containerView;
    // Found in the container when the view loads.
    std::weak_ptr<KSOtherSettingTableViewController> myTableController;

    void loadView() override;
    void viewDidLoad() override;
    void goBack();
    // The writes of goBack, staying on the page.
    void goFinish();
};
