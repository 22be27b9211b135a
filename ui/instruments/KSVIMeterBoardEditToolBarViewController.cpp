/*
 * Shows the board editor's tools as pages of picture cells and turns a touched row into an action
 * code. The status picks one list of cell names and one of action codes, which run in parallel;
 * row 0, the full screen cell, is in neither, so row r stands for index r - 1. A touch changes
 * neither the status nor the full screen flag here: the delegate gets the code and calls the
 * setters back, which reload the table or move the zoom highlight.
 */
#include "ui/instruments/KSVIMeterBoardEditToolBarViewController.h"

#include <set>

#include "platform/ui/Color.h"
#include "platform/ui/ImageStore.h"
#include "platform/ui/ImageView.h"

KSVIMeterBoardEditToolBarViewController::KSVIMeterBoardEditToolBarViewController() { initEnv(); }

// Each name shares its index with its code, so a cell must be added to or moved in both lists
// alike. On the move page, row 2 is index 1: MoveLeftCell, code 6.
void KSVIMeterBoardEditToolBarViewController::initEnv() {
    level0CellNames = {"MeterBoardDetailCell", "BoardSizeAdjustCell", "AddMeterCell", "SelMeterCell"};
    level0CellActions = {1, 3, 2, 4};
    level1CellNames = {"ReturnCell",    "MoveCell",      "ZoomCell",
                       "DelCell",       "DownLevelCell", "UpLevelCell",
                       "ChangeGraphicTypeCell", "MeterDetailCell"};
    level1CellActions = {27, 5, 15, 20, 21, 22, 23, 24};
    levelMoveCellNames = {"ReturnCell",       "MoveLeftCell",      "MoveRightCell",
                          "MoveTopCell",      "MoveBottomCell",    "MoveLeftEdgeCell",
                          "MoveRightEdgeCell", "MoveTopEdgeCell",  "MoveBottomEdgeCell"};
    levelMoveCellActions = {14, 6, 7, 8, 9, 10, 11, 12, 13};
    levelZoomCellNames = {"ReturnCell", "ZoomRatioOfEqualityCell", "ZoomWidthCell", "ZoomHeightCell",
                          "ZoomWHSameCell"};
    levelZoomCellActions = {19, 15, 16, 17, 18};
}

std::string KSVIMeterBoardEditToolBarViewController::cellImageName(const std::string& identifier) {
    return "vi_tool_" + identifier;
}

void KSVIMeterBoardEditToolBarViewController::loadView() {
    m_table = std::make_shared<ui::TableView>(ui::Rect(0, 0, kCellSide, kCellSide * 5));
    m_table->setRowHeight(kCellSide);
    m_table->setBackgroundColor(ui::Color::rgb255(52, 73, 94, 0.9));
    // A set, since ReturnCell stands on three pages but is to be registered once.
    std::set<std::string> all = {"FullScreenCell", "ExitFullScreenCell"};
    for (const auto* page : {&level0CellNames, &level1CellNames, &levelMoveCellNames, &levelZoomCellNames})
        all.insert(page->begin(), page->end());
    for (const auto& id : all) {
        // The id is captured by value because the factory outlives this local set.
        m_table->registerCell(id, [id] {
            auto cell = std::make_shared<ui::TableViewCell>(id);
            cell->setBackgroundColor(ui::Color::clear());
            cell->setSelectionColor(ui::Color::accent());
            auto pic = std::make_shared<ui::ImageView>(ui::Rect(5, 5, kCellSide - 10, kCellSide - 10),
                                                       ui::ImageStore::shared().image(cellImageName(id)));
            pic->setTag(100);
            cell->contentView()->addSubview(pic);
            return cell;
        });
    }
    setView(m_table);
}

// Needs a shared_ptr to own this object already, so the table is wired here and not in the
// constructor.
void KSVIMeterBoardEditToolBarViewController::viewDidLoad() {
    auto me = std::dynamic_pointer_cast<KSVIMeterBoardEditToolBarViewController>(shared_from_this());
    m_table->setDataSource(me);
    m_table->setDelegate(me);
    m_table->reloadData();
}

const std::vector<std::string>& KSVIMeterBoardEditToolBarViewController::pageNames() const {
    switch (m_status) {
        case 0: return level0CellNames;
        case 1: return level1CellNames;
        case 2: return levelMoveCellNames;
        default: return statusIsZooming(m_status) ? levelZoomCellNames : level0CellNames;
    }
}

// Must choose by the same cases as pageNames, or a row would report another page's code.
const std::vector<int>& KSVIMeterBoardEditToolBarViewController::pageActions() const {
    switch (m_status) {
        case 0: return level0CellActions;
        case 1: return level1CellActions;
        case 2: return levelMoveCellActions;
        default: return statusIsZooming(m_status) ? levelZoomCellActions : level0CellActions;
    }
}

// Holds only while the three zoom kinds stay at indexes 1 to 3 of the zoom lists.
int KSVIMeterBoardEditToolBarViewController::zoomRow() const {
    return statusIsZooming(m_status) ? m_status - 1 : -1;
}

// The move page has 9 names, so 10 rows and a height of 500.
ui::Size KSVIMeterBoardEditToolBarViewController::getCurContentSize() const {
    return {kCellSide, kCellSide * static_cast<double>(pageNames().size() + 1)};
}

int KSVIMeterBoardEditToolBarViewController::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(pageNames().size()) + 1;
}

std::shared_ptr<ui::TableViewCell> KSVIMeterBoardEditToolBarViewController::cellForRow(ui::TableView& table,
                                                                                      ui::IndexPath ip) {
    if (ip.row == 0) return table.dequeueReusableCell(m_isFullScreen ? "ExitFullScreenCell" : "FullScreenCell");
    const auto& names = pageNames();
    if (ip.row < 1 || ip.row > static_cast<int>(names.size())) return nullptr;
    auto cell = table.dequeueReusableCell(names[static_cast<size_t>(ip.row - 1)]);
    // Set to false as well as true, so that a reused cell does not carry an old highlight to
    // another row.
    if (cell && statusIsZooming(m_status)) cell->setSelected(ip.row == zoomRow());
    return cell;
}

void KSVIMeterBoardEditToolBarViewController::report(int action) {
    // Keeps this object alive through the call, even if the delegate lets go of it.
    auto keep = shared_from_this();
    if (auto d = delegate.lock()) d->viMeterBoardEditToolBarViewController(*this, action);
}

void KSVIMeterBoardEditToolBarViewController::didSelectRow(ui::TableView& table, ui::IndexPath ip) {
    if (ip.row == 0) {
        table.deselectRow(ip);
        report(m_isFullScreen ? 26 : 25);
        return;
    }
    const auto& actions = pageActions();
    if (ip.row < 1 || ip.row > static_cast<int>(actions.size())) return;
    // Copied before reporting, since the delegate may switch the page during the call. Touching
    // row 3 while zooming gives index 2, code 16; the editor answers with status 4, whose
    // highlighted row is again 3.
    const int action = actions[static_cast<size_t>(ip.row - 1)];
    if (!statusIsZooming(m_status)) {
        table.deselectRow(ip);
        report(action);
        return;
    }
    // The zoom kinds (rows 2 to 4) are a radio choice; return and square are
    // plain buttons.
    if (ip.row == 1 || ip.row == 5) table.deselectRow(ip);
    report(action);
    // The square cell leaves the status alone, so the highlight goes back to the zoom kind still
    // in force.
    if (ip.row == 5) selectZoomRow();
}

void KSVIMeterBoardEditToolBarViewController::selectZoomRow() {
    if (!m_table || !statusIsZooming(m_status)) return;
    m_table->selectRow({0, zoomRow()});
}

// The status is stored before the reload, because the table's callbacks read it to find their
// page. Between zoom kinds the rows stay the same, so only the highlight moves: from 3 to 5 it
// goes from row 2 to row 4. Before the view is loaded the status is just kept, and viewDidLoad
// shows its page.
void KSVIMeterBoardEditToolBarViewController::setStatus(int status) {
    if (status == m_status) return;
    const bool zoomToZoom = statusIsZooming(status) && statusIsZooming(m_status);
    m_status = status;
    if (!zoomToZoom && m_table) m_table->reloadData();
    selectZoomRow();
}

void KSVIMeterBoardEditToolBarViewController::setIsFullScreen(bool on) {
    if (on == m_isFullScreen) return;
    m_isFullScreen = on;
    // Row 0 has to swap its cell; the zoom highlight is set again after the reload.
    if (m_table) m_table->reloadData();
    selectZoomRow();
}
