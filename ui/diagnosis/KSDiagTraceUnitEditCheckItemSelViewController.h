#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "client/facade/DEZUVMonitorItem.h"
#include "platform/ui/TableView.h"
#include "ui/diagnosis/KSDiagPageController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewControllerDelegate.h"

// The trace item picker: every raw trace monitor item, several marked at
// once (the editor's check items, finished with the bar's right button), or
// one chosen by a tap (the item of a leaf, positions left out).
class KSDiagTraceUnitEditCheckItemSelViewController : public KSDiagPageController,
                                                      public ui::TableViewDataSource,
                                                      public ui::TableViewDelegate {
public:
    std::weak_ptr<KSDiagTraceUnitEditCheckItemSelViewControllerDelegate> delegate;
    int selModeKind = 0;  // 0 single choice, any other value multiple
    std::vector<uint32_t> rawSeledItemIds;

    std::vector<uint32_t> unRawItemIds;
    std::vector<bool> unRawItemSeled;
    std::shared_ptr<ui::TableView> tableView;

    bool isMultiple() const { return selModeKind != 0; }
    static bool monitorIdIncludedInItemIds(uint32_t itemId, const std::vector<uint32_t>& itemIds);

    void loadView() override;
    void viewDidLoad() override;
    void goFinish();

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    double heightForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;
    // A tap ticks a row, which shows no selection colour: the keyboard's Return too.
    bool rowIsChoice(ui::TableView&, ui::IndexPath) override { return true; }

private:
    std::string titleOf(uint32_t itemId);
    DEZUVMonitorItem tmpMonitorItem;
};
