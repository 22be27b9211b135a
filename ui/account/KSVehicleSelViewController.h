#pragma once

#include <memory>

#include "client/facade/DEZUVVehicleInfo.h"
#include "platform/ui/Action.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

// The current-vehicle choice: a touched row becomes the current vehicle and
// the list closes; the opener hears of it through its back target. Choosing
// another vehicle while one is connected asks first.
class KSVehicleSelViewController : public ui::ViewController,
                                   public ui::TableViewDataSource,
                                   public ui::TableViewDelegate {
public:
    std::shared_ptr<ui::View> titleView;
    std::shared_ptr<ui::TableView> tableView;

    // The opener's target and selector in one (the target is not kept).
    void setBackTarget(ui::Action back) { m_back = std::move(back); }

    void loadView() override;
    void viewDidLoad() override;
    void goBack();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    // Makes the vehicle the current one (and connects it when asked), then
    // closes; a refusal is said and the list stays.
    void choose(const _DEZUVUuid_t& vehicle, bool connect);
    ui::Action m_back;
    DEZUVVehicleInfo m_row;
};
