/*
 * Checks the layout, visibility and tap handling of the navigation bar, and where the free label
 * places its text. The factory used and the actions given decide which buttons show, and frames
 * are compared as exact numbers for a width of 320. Taps are tried two ways: sent straight to a
 * button, and through the host's window, where hit testing decides who receives them. The system
 * version selects the bar's height, so a test sets it before building the bar and the fixture
 * restores it.
 */
#include <gtest/gtest.h>

#include "platform/ui/RecordingCanvas.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"
#include "ui/shell/KSFreeLabel.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

struct NaviBar : ::testing::Test {
    ui::TestHost host;
    void TearDown() override { StaticTools::setSystemVersionForTesting("9.0"); }
};

}  // namespace

TEST_F(NaviBar, SixtyFourHighUnderTheStatusBarWithTheButtonRowAt18) {
    int taps = 0;
    // Only the owner's lifetime matters, not its value. The bar must not keep it alive, or
    // releasing this reference could not stop the action.
    auto owner = std::make_shared<int>(0);
    auto bar = KSNaviBarView::createWithTitle("Title", {"btn_return_common", "btn_return_pressed", owner, [&] { ++taps; }},
                                              {"btn_menu_common", "btn_menu_pressed", owner, [] {}});
    const double w = 320;
    EXPECT_EQ(bar->frame(), ui::Rect(0, 0, w, 64));
    // The buttons run from 18 to 66, two points past the bar. The title spans 68 to 252, which
    // leaves ten points to the button on either side.
    EXPECT_EQ(bar->leftBtn()->frame(), ui::Rect(0, 18, 58, 48));
    EXPECT_EQ(bar->rightBtn()->frame(), ui::Rect(w - 58, 18, 58, 48));
    EXPECT_EQ(bar->titleLabel()->frame(), ui::Rect(68, 18, w - 136, 48));
    EXPECT_EQ(bar->leftTishiImageView()->frame(), ui::Rect(2, 20, 22, 22));
    EXPECT_FALSE(bar->leftBtn()->hidden());
    EXPECT_FALSE(bar->rightBtn()->hidden());
    EXPECT_TRUE(bar->leftTishiImageView()->hidden());
    EXPECT_EQ(bar->titleLabel()->text(), "Title");
    // The title lies on top of the buttons.
    EXPECT_EQ(bar->subviews().back(), bar->titleLabel());
    // A tap runs the action and does not select the button.
    bar->leftBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(bar->leftBtn()->selected());
    // Once the owner has gone, the action is dropped.
    owner.reset();
    bar->leftBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(taps, 1);
}

TEST_F(NaviBar, ItsButtonsAnswerTapsAtTheirScreenPoints) {
    int back = 0, more = 0;
    auto owner = std::make_shared<int>(0);
    auto bar = KSNaviBarView::createWithTitle("Title", {"btn_return_common", "btn_return_pressed", owner, [&] { ++back; }},
                                              {"btn_menu_common", "btn_menu_pressed", owner, [&] { ++more; }});
    auto page = std::make_shared<ui::ViewController>();
    host.setRoot(page);
    page->view()->addSubview(bar);
    // Where a person sees them: the middle of each button in the window.
    const auto middle = [](const ui::View& v) {
        return v.convertToWindow({v.bounds().width() / 2, v.bounds().height() / 2});
    };
    host.tap(middle(*bar->leftBtn()));
    EXPECT_EQ(back, 1);
    EXPECT_EQ(more, 0);
    host.tap(middle(*bar->rightBtn()));
    EXPECT_EQ(more, 1);
    // The title between them takes no button's tap.
    host.tap(middle(*bar->titleLabel()));
    EXPECT_EQ(back + more, 2);
}

TEST_F(NaviBar, FortyFourHighBeforeVersion7) {
    StaticTools::setSystemVersionForTesting("6.1");
    auto bar = KSNaviBarView::createWithTitle("Old");
    // Both numbers are the later layout less 20 points: 64 - 20 = 44 and 18 - 20 = -2.
    EXPECT_EQ(bar->frame().height(), 44);
    EXPECT_EQ(bar->leftBtn()->frame().y(), -2);
    EXPECT_TRUE(bar->leftBtn()->hidden());
    EXPECT_TRUE(bar->rightBtn()->hidden());
    EXPECT_TRUE(bar->leftTishiImageView()->hidden());
}

TEST_F(NaviBar, OneSidedFactoriesShowOnlyTheirButton) {
    // A null owner does not hide the button.
    auto left = KSNaviBarView::createWithTitleLeft("L", {"btn_return_common", "btn_return_pressed", nullptr, [] {}});
    EXPECT_FALSE(left->leftBtn()->hidden());
    EXPECT_TRUE(left->rightBtn()->hidden());
    auto right = KSNaviBarView::createWithTitleRight("R", {"btn_share_common", "btn_share_pressed", nullptr, [] {}});
    EXPECT_TRUE(right->leftBtn()->hidden());
    EXPECT_FALSE(right->rightBtn()->hidden());
}

TEST(FreeLabel, VerticalAlignmentMovesTheTextRect) {
    KSFreeLabel label(ui::Rect(0, 0, 100, 200), "one line");
    EXPECT_EQ(label.verticalAlignment(), 1);
    EXPECT_EQ(KSFreeLabel::fromScene(ui::Rect(0, 0, 10, 10))->verticalAlignment(), 0);
    ui::RecordingCanvas canvas;
    const ui::Rect bounds(0, 0, 100, 200);
    label.setVerticalAlignment(2);
    const ui::Rect bottom = label.textRectForBounds(bounds, canvas);
    // Without this check an empty rectangle at y 200 would also pass as bottom-aligned.
    EXPECT_GT(bottom.height(), 0);
    EXPECT_DOUBLE_EQ(bottom.y() + bottom.height(), 200);
    label.setVerticalAlignment(0);
    EXPECT_DOUBLE_EQ(label.textRectForBounds(bounds, canvas).y(), 0);
    label.setVerticalAlignment(7);  // any other value: the middle
    const ui::Rect middle = label.textRectForBounds(bounds, canvas);
    // Half the spare height goes above the text: if it were 20 high, it would start at 90.
    EXPECT_DOUBLE_EQ(middle.y(), (200 - middle.height()) / 2);
}
