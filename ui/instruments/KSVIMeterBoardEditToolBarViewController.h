#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Size.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/instruments/KSVIMeterBoardEditToolBarViewControllerDelegate.h"

// The board editor's floating tool bar: one 50-point column of 50-point
// picture cells whose page follows the edit state (0 board, 1 meter, 2 move,
// 3 to 5 zoom). Row 0 of every page enters or leaves full screen; each cell
// reports its action code to the delegate. On the zoom page the row of the
// current zoom kind stays highlighted.
class KSVIMeterBoardEditToolBarViewController : public ui::ViewController,
                                                public ui::TableViewDataSource,
                                                public ui::TableViewDelegate {
public:
    static constexpr double kCellSide = 50;

    KSVIMeterBoardEditToolBarViewController();

    std::weak_ptr<KSVIMeterBoardEditToolBarViewControllerDelegate> delegate;
    std::vector<std::string> level0CellNames, level1CellNames, levelMoveCellNames, levelZoomCellNames;
    std::vector<int> level0CellActions, level1CellActions, levelMoveCellActions, levelZoomCellActions;

    bool isFullScreen() const { return m_isFullScreen; }
    void setIsFullScreen(bool on);
    int status() const { return m_status; }
    void setStatus(int status);
    // (50, 50 x (cells of the page + 1)).
    ui::Size getCurContentSize() const;
    static bool statusIsZooming(int status) { return status >= 3 && status <= 5; }
    std::shared_ptr<ui::TableView> tableView() const { return m_table; }

    void loadView() override;
    void viewDidLoad() override;

    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, ui::IndexPath ip) override;
    void didSelectRow(ui::TableView&, ui::IndexPath ip) override;

    // The picture of a cell identifier.
    static std::string cellImageName(const std::string& identifier);

private:
    void initEnv();
    const std::vector<std::string>& pageNames() const;
    const std::vector<int>& pageActions() const;
    // The row of the current zoom kind (3 row 2, 4 row 3, 5 row 4); -1 outside zoom.
    int zoomRow() const;
    void selectZoomRow();
    void report(int action);

    bool m_isFullScreen = false;
    int m_status = 0;
    std::shared_ptr<ui::TableView> m_table;
};
