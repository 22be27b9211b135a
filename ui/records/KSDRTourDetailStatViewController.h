/*
 * Keeps what the page shows in public members that the setters merely store; updateDataToUI turns
 * them into the title, the graph and the rows. The tour and the item come from outside, while
 * samples and enumValues are fetched during that call and belong to the item current then.
 */
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValueSamples.h"
#include "client/facade/DEZUVTourSample.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/records/KSDRTourDetailItemContinusSamplesView.h"

// The tour detail's statistics page: one item's graph over the tour and the
// list of its samples; the item button opens the item picker for the
// detail screen.
class KSDRTourDetailStatViewController : public ui::ViewController,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    // Weak because the detail screen owns this page; a strong pointer would tie the two into a
    // cycle.
    std::weak_ptr<ui::ViewController> parentController;
    std::shared_ptr<DEZUVTourSample> tourInfo;
    // May be null: the title is then blank and no samples are fetched.
    std::shared_ptr<DEZUVMonitorItem> curSelItem;
    std::shared_ptr<ui::Button> curItemBtn;
    std::shared_ptr<KSDRTourDetailItemContinusSamplesView> statView;
    std::shared_ptr<ui::TableView> sampleTableView;
    std::shared_ptr<ui::View> stageView;
    std::shared_ptr<DEZUVMonitorValueSamples> samples;
    // Filled for items whose valueMVK is 1, otherwise null.
    std::shared_ptr<std::vector<std::shared_ptr<DEZUVMonitorItemValue>>> enumValues;

    void setParentController(std::weak_ptr<ui::ViewController> p) { parentController = std::move(p); }
    void setTourInfo(std::shared_ptr<DEZUVTourSample> t) { tourInfo = std::move(t); }
    void setCurSelItem(std::shared_ptr<DEZUVMonitorItem> i) { curSelItem = std::move(i); }

    void loadView() override;
    void viewDidLoad() override;
    void updateDataToUI();
    void changedItemBtnClick();

    std::optional<std::string> getValueStringByEnumValue(int v) const;
    // The value column of a sample row.
    std::string sampleValueText(const DEZUVMonitorValueSample& s) const;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    // Rows lead nowhere, so a tap just loses its highlight.
    void didSelectRow(ui::TableView& table, ui::IndexPath ip) override { table.deselectRow(ip); }
};
