#pragma once

#include <memory>
#include <vector>

#include "client/facade/DEZUVMonitorItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/records/KSDRTourDetailStatItemSelViewControllerDelegate.h"

// The drive-record items, those the opened tour holds first; only those can
// be chosen. The choice goes to the delegate and the picker goes back.
class KSDRTourDetailStatItemSelViewController : public ui::ViewController,
                                                public ui::TableViewDataSource,
                                                public ui::TableViewDelegate {
public:
    static constexpr double kSupportTextWidth = 280;
    static constexpr double kNoSupportTextWidth = 212;

    std::weak_ptr<KSDRTourDetailStatItemSelViewControllerDelegate> delegate;
    std::shared_ptr<ui::View> myNaviBarView;
    std::shared_ptr<ui::TableView> myTableView;
    std::vector<std::shared_ptr<DEZUVMonitorItem>> supportItems;
    std::vector<std::shared_ptr<DEZUVMonitorItem>> noSupportItems;

    // Made from "mgr_dr" and pushed, animated, on the parent's navigation
    // controller, with the parent (the tour detail) as its delegate.
    static void pushFor(const std::shared_ptr<ui::ViewController>& parent);

    void setDelegate(std::weak_ptr<KSDRTourDetailStatItemSelViewControllerDelegate> d) { delegate = std::move(d); }

    void loadView() override;
    void viewDidLoad() override;
    void goBack();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

private:
    const std::shared_ptr<DEZUVMonitorItem>* itemAt(int row, bool* supported) const;
};
