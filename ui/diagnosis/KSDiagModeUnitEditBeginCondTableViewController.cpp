/*
 * Five fixed rows stand for the start conditions, and startCond is the tapped row plus one. A tap
 * goes from the source's onSelect to didSelectRow, which stores the condition, moves the check
 * mark and then tells the delegate. An owner that wants a condition shown at first sets startCond
 * and calls updateDataToUI.
 */
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondTableViewController.h"

#include "ui/shell/StaticTools.h"

void KSDiagModeUnitEditBeginCondTableViewController::loadView() {
    m_table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 5 * 44));
    m_table->setScrollEnabled(false);
    m_source = std::make_shared<ui::StaticTableSource>();
    m_source->sections.push_back({});
    // Both arrays are in the order of the conditions: index i belongs to condition i + 1, so they
    // must be reordered together.
    std::shared_ptr<ui::TableViewCell>* const cells[] = {&connectBeginCondCell, &connectedTimeCondCell,
                                                         &connectedLoopCondCell, &hasTCCondCell, &menulCondCell};
    const char* const keys[] = {"DEZUV_DMUSC_ConnectStarted", "DEZUV_DMUSC_ConnectStartedTime", "DEZUV_DMUSC_ConnectLoop",
                                "DEZUV_DMUSC_ExistTC", "DEZUV_DMUSC_Manual"};
    for (int i = 0; i < 5; ++i) {
        auto cell = std::make_shared<ui::TableViewCell>();
        cell->textLabel()->setText(StaticTools::getUILocalString(keys[i]));
        *cells[i] = cell;
        m_source->sections[0].rows.push_back({cell, -1});
    }
    // This controller owns the source that holds the callback, so a strong capture would keep both
    // alive in a cycle.
    std::weak_ptr<KSDiagModeUnitEditBeginCondTableViewController> weak =
        std::dynamic_pointer_cast<KSDiagModeUnitEditBeginCondTableViewController>(shared_from_this());
    m_source->onSelect = [weak](ui::IndexPath ip) {
        if (auto s = weak.lock()) {
            s->m_table->deselectRow(ip);
            s->didSelectRow(ip.row);
        }
    };
    m_table->setDataSource(m_source);
    m_table->setDelegate(m_source);
    setView(m_table);
    m_table->reloadData();
}

void KSDiagModeUnitEditBeginCondTableViewController::updateDataToUI() {
    if (startCond < 1 || startCond > 5) return;
    // The cells are created in loadView, so the view has to load before they are read.
    if (!isViewLoaded()) view();
    std::shared_ptr<ui::TableViewCell> cells[] = {connectBeginCondCell, connectedTimeCondCell, connectedLoopCondCell,
                                                  hasTCCondCell, menulCondCell};
    // Each row is written, which also clears the earlier mark: with startCond 3, row 2 gets the
    // check mark and the other four lose theirs.
    for (int i = 0; i < 5; ++i)
        cells[i]->setAccessory(i + 1 == startCond ? ui::CellAccessory::Checkmark : ui::CellAccessory::None);
}

void KSDiagModeUnitEditBeginCondTableViewController::didSelectRow(int row) {
    // Row 1 gives condition 2; a row outside 0 to 4 leaves startCond as it was.
    if (row >= 0 && row <= 4) startCond = row + 1;
    updateDataToUI();
    if (auto d = delegate.lock()) d->diagModeUnitEditBeginCondTableViewControllerStartCondUpdated(this, startCond);
}
