// The board editor's tool bar: its pages, the codes its cells report, the
// zoom page's radio rows and full screen.
#include "VIScreensFixture.h"
#include "ui/instruments/KSVIMeterBoardEditToolBarViewController.h"

using namespace vitest;

namespace {

// Stands in for the editor. A code is stored before `then` runs, so an answer that changes the
// bar's page from inside the callback still leaves the code on record.
struct Reports : KSVIMeterBoardEditToolBarViewControllerDelegate {
    std::vector<int> codes;
    std::function<void(int)> then;
    void viMeterBoardEditToolBarViewController(KSVIMeterBoardEditToolBarViewController&, int action) override {
        codes.push_back(action);
        if (then) then(action);
    }
};

struct ToolBar : VIScreens {
    std::shared_ptr<KSVIMeterBoardEditToolBarViewController> bar =
        std::make_shared<KSVIMeterBoardEditToolBarViewController>();
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();

    void SetUp() override {
        VIScreens::SetUp();
        bar->delegate = reports;
        // In a page of its own so that its cells are laid out and tapped.
        rootPage->view()->addSubview(bar->view());
        bar->view()->setFrame(ui::Rect(270, 100, 50, 450));
        host.render();
    }
    // Asks the data source for each row instead of reading the cells on screen: the ten-row page
    // is 500 high in a frame of 450, so its last row can lie outside the visible part.
    std::vector<std::string> cells() {
        host.render();
        std::vector<std::string> out;
        auto& t = *bar->tableView();
        for (int r = 0; r < t.numberOfRows(0); ++r) out.push_back(t.dataSource()->cellForRow(t, {0, r})->reuseIdentifier());
        return out;
    }
    // Taps row r the way a finger does, then lays out again.
    void tapRow(int r) {
        // Selection comes before the delegate call, so the bar's handler has the last word on
        // which row stays highlighted. The zoom test relies on this when a button row gives the
        // highlight back.
        auto& t = *bar->tableView();
        t.selectRow({0, r});
        t.tableDelegate()->didSelectRow(t, {0, r});
        host.render();
    }
    std::optional<int> selected() { return bar->tableView()->selectedRow() ? std::optional<int>(bar->tableView()->selectedRow()->row) : std::nullopt; }
};

TEST_F(ToolBar, EachPageHasItsCellsCodesAndHeight) {
    struct Case {
        int status;
        std::vector<std::string> cells;
        std::vector<int> codes;
        // Each row is 50 high, so the height follows from the cell count: 5 rows give 250, 9 give
        // 450, 10 give 500.
        double height;
    } cases[] = {
        {0, {"FullScreenCell", "MeterBoardDetailCell", "BoardSizeAdjustCell", "AddMeterCell", "SelMeterCell"},
         {25, 1, 3, 2, 4}, 250},
        {1, {"FullScreenCell", "ReturnCell", "MoveCell", "ZoomCell", "DelCell", "DownLevelCell", "UpLevelCell",
             "ChangeGraphicTypeCell", "MeterDetailCell"},
         {25, 27, 5, 15, 20, 21, 22, 23, 24}, 450},
        {2, {"FullScreenCell", "ReturnCell", "MoveLeftCell", "MoveRightCell", "MoveTopCell", "MoveBottomCell",
             "MoveLeftEdgeCell", "MoveRightEdgeCell", "MoveTopEdgeCell", "MoveBottomEdgeCell"},
         {25, 14, 6, 7, 8, 9, 10, 11, 12, 13}, 500},
        {3, {"FullScreenCell", "ReturnCell", "ZoomRatioOfEqualityCell", "ZoomWidthCell", "ZoomHeightCell",
             "ZoomWHSameCell"},
         {25, 19, 15, 16, 17, 18}, 300},
    };
    for (const auto& c : cases) {
        bar->setStatus(c.status);
        EXPECT_EQ(cells(), c.cells) << c.status;
        EXPECT_EQ(bar->getCurContentSize().width, 50);
        EXPECT_EQ(bar->getCurContentSize().height, c.height);
        reports->codes.clear();
        // Nothing is set in `then`, so no code is answered and the page stays put while all its
        // rows are tapped.
        for (int r = 0; r < static_cast<int>(c.cells.size()); ++r) tapRow(r);
        EXPECT_EQ(reports->codes, c.codes) << c.status;
        bar->setStatus(0);
    }
}

TEST_F(ToolBar, TheZoomPageKeepsTheRowOfTheZoomKindHighlighted) {
    // The editor answers each zoom code with the matching state.
    reports->then = [this](int code) {
        // 15, 16 and 17 become states 3, 4 and 5. Codes 18 and 19 get no answer, so the state
        // stays as it was after those taps.
        if (code >= 15 && code <= 17) bar->setStatus(code - 12);
    };
    bar->setStatus(1);
    bar->setStatus(3);
    host.render();
    // State 3 highlights row 2 without a tap; the radio row is the state minus one.
    EXPECT_EQ(selected(), 2);
    tapRow(3);  // width
    EXPECT_EQ(bar->status(), 4);
    EXPECT_EQ(selected(), 3);
    EXPECT_TRUE(bar->tableView()->cellForRow({0, 3})->selected());
    tapRow(5);  // square: a button, the width row stays highlighted
    EXPECT_EQ(reports->codes.back(), 18);
    EXPECT_EQ(selected(), 3);
    EXPECT_FALSE(bar->tableView()->cellForRow({0, 5})->selected());
    tapRow(4);
    EXPECT_EQ(selected(), 4);
    tapRow(1);  // return
    EXPECT_EQ(reports->codes.back(), 19);
    EXPECT_FALSE(bar->tableView()->cellForRow({0, 1})->selected());
}

TEST_F(ToolBar, InFullScreenRowZeroOfEveryPageLeavesFullScreen) {
    bar->setIsFullScreen(true);
    // States 3, 4 and 5 share the zoom page and differ in the highlighted row. Ending on 5 is what
    // makes row 4 the expected selection after the loop.
    for (int status : {0, 1, 2, 3, 4, 5}) {
        bar->setStatus(status);
        EXPECT_EQ(cells()[0], "ExitFullScreenCell") << status;
        reports->codes.clear();
        tapRow(0);
        EXPECT_EQ(reports->codes, std::vector<int>{26});
    }
    bar->setIsFullScreen(false);
    EXPECT_EQ(cells()[0], "FullScreenCell");
    EXPECT_EQ(selected(), 4);  // zoom height still chosen after the reload
}

}  // namespace
