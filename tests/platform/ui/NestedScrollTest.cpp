// A horizontally paged scroll view whose pages are vertical tables: the drag
// goes to the scroll view that can move in its direction.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"

using namespace ui;

namespace {

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int count = 100;
    int selected = -1;
    int dragsBegun = 0;
    int numberOfRows(TableView&, int) override { return count; }
    std::shared_ptr<TableViewCell> cellForRow(TableView& t, IndexPath) override { return t.dequeueReusableCell("Row"); }
    void didSelectRow(TableView&, IndexPath ip) override { selected = ip.row; }
    void scrollViewWillBeginDragging(ScrollView&) override { ++dragsBegun; }
};

class PagerWatch : public ScrollViewDelegate {
public:
    int dragsBegun = 0;
    int settled = 0;
    void scrollViewWillBeginDragging(ScrollView&) override { ++dragsBegun; }
    void scrollViewDidEndDecelerating(ScrollView&) override { ++settled; }
};

struct NestedScroll : ::testing::Test {
    static constexpr double kW = 320, kH = 440;
    TestHost host;
    std::shared_ptr<ViewController> vc = std::make_shared<ViewController>();
    std::shared_ptr<ScrollView> pager = std::make_shared<ScrollView>(Rect(0, 0, kW, kH));
    std::shared_ptr<PagerWatch> watch = std::make_shared<PagerWatch>();
    std::vector<std::shared_ptr<TableView>> tables;
    std::vector<std::shared_ptr<Rows>> rows;

    void SetUp() override {
        host.setRoot(vc);
        pager->setPagingEnabled(true);
        pager->setContentSize({3 * kW, kH});
        pager->setDelegate(watch);
        for (int i = 0; i < 3; ++i) {
            auto t = std::make_shared<TableView>(Rect(i * kW, 0, kW, kH));
            auto r = std::make_shared<Rows>();
            t->registerCell("Row", [] { return std::make_shared<TableViewCell>("Row"); });
            t->setDataSource(r);
            t->setDelegate(r);
            pager->addSubview(t);
            tables.push_back(t);
            rows.push_back(r);
        }
        vc->view()->addSubview(pager);
        host.pump();
    }
    double page() const { return pager->contentOffset().x / kW; }
};

TEST_F(NestedScroll, HorizontalSwipeOnAPagePagesThePager) {
    struct Case {
        Point from, to;
        double page;  // where the pager rests afterwards
    };
    // Slightly slanted swipes, as a thumb makes them; past either end the pager stays.
    const Case cases[] = {
        {{260, 200}, {60, 230}, 1},  {{260, 300}, {40, 280}, 2}, {{260, 100}, {40, 120}, 2},
        {{60, 200}, {280, 170}, 1},  {{60, 200}, {280, 230}, 0}, {{60, 200}, {280, 200}, 0},
    };
    int swipes = 0;
    for (const auto& c : cases) {
        host.swipeTo(c.from, c.to);
        ++swipes;
        EXPECT_EQ(page(), c.page) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_EQ(pager->contentOffset().y, 0);
        EXPECT_FALSE(pager->dragging());
        EXPECT_EQ(watch->dragsBegun, swipes);
        EXPECT_EQ(watch->settled, swipes);
    }
    // The tables neither scrolled, nor began a drag, nor took the swipes for taps.
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i]->contentOffset().y, 0) << i;
        EXPECT_EQ(rows[i]->dragsBegun, 0) << i;
        EXPECT_EQ(rows[i]->selected, -1) << i;
        EXPECT_FALSE(tables[i]->dragging());
    }

    // The direction is settled once: a swipe that sets off sideways and then
    // turns down stays the pager's.
    host.touch(TouchPhase::Began, {{250, 100}});
    host.touch(TouchPhase::Moved, {{230, 102}});
    host.touch(TouchPhase::Moved, {{200, 300}});
    EXPECT_TRUE(pager->dragging());
    EXPECT_EQ(pager->contentOffset().x, 50);
    host.touch(TouchPhase::Moved, {{20, 400}});
    host.touch(TouchPhase::Ended, {{20, 400}});
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(tables[0]->contentOffset().y, 0);
    EXPECT_EQ(rows[0]->dragsBegun, 0);

    // A cancelled finger ends the pager's drag too: it settles on a page.
    host.touch(TouchPhase::Began, {{kW - 40, 100}});
    host.touch(TouchPhase::Moved, {{kW - 140, 100}});
    EXPECT_TRUE(pager->dragging());
    host.touch(TouchPhase::Cancelled, {{kW - 140, 100}});
    EXPECT_FALSE(pager->dragging());
    EXPECT_EQ(page(), 1);
}

TEST_F(NestedScroll, VerticalSwipeScrollsTheTableUnderIt) {
    host.drag({160, 400}, {150, 100});
    EXPECT_EQ(tables[0]->contentOffset().y, 300);
    EXPECT_EQ(rows[0]->dragsBegun, 1);
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_EQ(watch->dragsBegun, 0);
    EXPECT_EQ(rows[0]->selected, -1);

    // On the second page, the second table scrolls, and stops at its end.
    host.swipeTo({260, 200}, {40, 200});
    ASSERT_EQ(page(), 1);
    host.drag({100, 430}, {110, 10});
    host.drag({100, 430}, {110, 10});
    EXPECT_EQ(tables[1]->contentOffset().y, 840);
    host.drag({100, 20}, {100, 30});
    EXPECT_EQ(tables[1]->contentOffset().y, 830);
    for (int i = 0; i < 20; ++i) host.drag({100, 430}, {110, 10});
    EXPECT_EQ(tables[1]->contentOffset().y, tables[1]->maxOffset().y);
    EXPECT_EQ(page(), 1);
    EXPECT_EQ(tables[0]->contentOffset().y, 300);
}

TEST_F(NestedScroll, TapAndAFingerWithinTheSlopStillSelectARow) {
    host.tap({100, 66});
    EXPECT_EQ(rows[0]->selected, 1);
    // A finger that wavers less than the slop, sideways, is still a tap.
    host.touch(TouchPhase::Began, {{100, 150}});
    host.touch(TouchPhase::Moved, {{105, 151}});
    host.touch(TouchPhase::Ended, {{105, 151}});
    EXPECT_EQ(rows[0]->selected, 3);
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_EQ(watch->dragsBegun, 0);
    // After paging, a tap selects on the page shown.
    host.swipeTo({260, 200}, {40, 200});
    host.tap({100, 20});
    EXPECT_EQ(rows[1]->selected, 0);
    EXPECT_EQ(rows[0]->selected, 3);
}

TEST_F(NestedScroll, AViewThatCanScrollThatWayKeepsTheDrag) {
    // A wide strip on the first page scrolls sideways itself.
    auto strip = std::make_shared<ScrollView>(Rect(0, 0, kW, 100));
    strip->setContentSize({3 * kW, 100});
    tables[0]->addSubview(strip);
    host.pump();
    host.drag({300, 50}, {100, 50});
    EXPECT_EQ(strip->contentOffset().x, 200);
    EXPECT_EQ(pager->contentOffset().x, 0);
    EXPECT_EQ(watch->dragsBegun, 0);
    // A vertical drag on the strip, which fits vertically, scrolls the table.
    host.drag({100, 90}, {100, 30});
    EXPECT_EQ(tables[0]->contentOffset().y, 60);
    EXPECT_EQ(strip->contentOffset().y, 0);

    // A table locked (scrolling off) or whose rows fit hands a vertical drag
    // to an enclosing vertical scroll view; with none around, it keeps it.
    rows[1]->count = 3;
    tables[1]->reloadData();
    tables[2]->setScrollEnabled(false);
    for (int i : {1, 2}) {
        auto outer = std::make_shared<ScrollView>(Rect(0, 0, kW, kH));
        outer->setContentSize({kW, 2 * kH});
        tables[static_cast<size_t>(i)]->removeFromSuperview();
        tables[static_cast<size_t>(i)]->setFrame(Rect(0, 0, kW, kH));
        outer->addSubview(tables[static_cast<size_t>(i)]);
        vc->view()->addSubview(outer);
        host.pump();
        host.drag({100, 400}, {100, 300});
        EXPECT_EQ(outer->contentOffset().y, 100) << i;
        EXPECT_EQ(tables[static_cast<size_t>(i)]->contentOffset().y, 0) << i;
        EXPECT_EQ(rows[static_cast<size_t>(i)]->selected, -1) << i;
        outer->removeFromSuperview();
    }
    // Alone, the short table keeps a vertical drag and springs back; a tap still selects.
    auto lone = tables[1];
    lone->removeFromSuperview();
    vc->view()->addSubview(lone);
    host.pump();
    host.drag({100, 400}, {100, 300});
    EXPECT_EQ(rows[1]->dragsBegun, 1);
    EXPECT_EQ(lone->contentOffset().y, 0);
    EXPECT_EQ(rows[1]->selected, -1);
    host.tap({100, 50});
    EXPECT_EQ(rows[1]->selected, 1);
}

}  // namespace

// A form's rows are mostly fields and buttons: a finger that lands on one and
// drags scrolls the form (the control lets the finger go and does nothing),
// while a tap still works the control. A drag the scroll view cannot take
// stays the control's.
TEST(ControlsInAScrollView, ADragThatStartsOnAControlScrollsAndATapStillWorksIt) {
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    host.setRoot(vc);
    auto form = std::make_shared<ScrollView>(Rect(0, 0, 320, 400));
    form->setContentSize({320, 1000});
    auto field = std::make_shared<TextField>(Rect(100, 300, 200, 40));
    auto button = std::make_shared<Button>(Rect(20, 350, 280, 40));
    int pressed = 0, cancelled = 0;
    auto owner = std::make_shared<int>(0);
    button->addAction(ControlEvent::TouchUpInside, Action(owner, [&] { ++pressed; }));
    button->addAction(ControlEvent::TouchCancel, Action(owner, [&] { ++cancelled; }));
    form->addSubview(field);
    form->addSubview(button);
    vc->view()->addSubview(form);
    host.pump();

    host.drag({200, 320}, {200, 120});
    host.pump();
    EXPECT_NEAR(form->contentOffset().y, 200, 1) << "the drag on the field scrolled the form";
    EXPECT_FALSE(field->isFirstResponder()) << "a drag is no tap on the field";
    form->setContentOffset({0, 0});
    host.drag({150, 370}, {150, 170});
    host.pump();
    EXPECT_NEAR(form->contentOffset().y, 200, 1) << "the drag on the button scrolled the form";
    EXPECT_EQ(pressed, 0);
    EXPECT_EQ(cancelled, 1) << "the button let the finger go";
    EXPECT_FALSE(button->highlighted());

    // Taps still work both.
    form->setContentOffset({0, 0});
    host.pump();
    host.tap({200, 320});
    EXPECT_TRUE(field->isFirstResponder());
    host.tap({150, 370});
    EXPECT_EQ(pressed, 1);

    // Sideways the form cannot scroll: the button keeps the finger, and a
    // lift inside it still presses it.
    host.drag({60, 370}, {250, 372});
    host.pump();
    EXPECT_EQ(form->contentOffset().x, 0);
    EXPECT_EQ(pressed, 2);

    // A form that cannot scroll at all leaves every drag to its controls.
    form->setScrollEnabled(false);
    host.drag({150, 370}, {150, 360});
    host.drag({150, 380}, {150, 200});
    host.pump();
    EXPECT_EQ(form->contentOffset().y, 0);
    EXPECT_EQ(pressed, 3) << "lifted inside after a short move";
}

// The mouse wheel scrolls the table under the pointer three rows a notch,
// down and back, within its ends; the pager round it never turns a page.
TEST_F(NestedScroll, TheWheelScrollsTheTableUnderThePointerThreeRowsANotch) {
    const double notch = ScrollView::kWheelRowsPerNotch * ScrollView::kWheelRowPoints;
    ASSERT_EQ(notch, 132);
    const double end = 100 * 44 - kH;
    struct Step {
        double notches;
        double offset;  // of the first table afterwards
    } steps[] = {
        {1, notch}, {2, 3 * notch}, {-1, 2 * notch}, {0.5, 2.5 * notch},  // a touchpad's half notch
        {-5, 0},                                                             // past the top: at the top
        {-1, 0}, {40, end},                                                  // past the end: at the end
        {1, end}, {-30, end - 30 * notch}, {-30, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.notches) + " notches");
        host.wheel({160, 200}, s.notches);
        EXPECT_NEAR(tables[0]->contentOffset().y, s.offset, 1e-9);
        EXPECT_EQ(pager->contentOffset(), (Point{0, 0}));
        EXPECT_EQ(tables[0]->contentOffset().x, 0);
    }
    // What shows follows: four notches down, row 12 is the first one drawn.
    host.wheel({160, 200}, 4);
    const auto shown = tables[0]->visibleIndexPaths();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().row, 12);
    EXPECT_EQ(tables[0]->cellForRow({0, 0}), nullptr) << "the first row still has a cell, off screen";
    ASSERT_TRUE(tables[0]->cellForRow({0, 12}));
    host.tap({160, 22});
    EXPECT_EQ(rows[0]->selected, 12) << "a tap after the wheel reached another row";
    EXPECT_EQ(rows[0]->dragsBegun, 0) << "the wheel is no drag";

    // On the second page the wheel scrolls the second table, not the first.
    pager->setContentOffset({kW, 0});
    host.pump();
    host.wheel({160, 200}, 1);
    EXPECT_EQ(tables[1]->contentOffset().y, notch);
    EXPECT_EQ(tables[0]->contentOffset().y, 4 * notch);
}

// A list inside a scrolling form: the wheel scrolls the list until its end,
// then the form round it; a list that cannot scroll, or may not, leaves the
// wheel to the form; over nothing that scrolls, it does nothing.
TEST(WheelScroll, AnInnerListAtItsEndLeavesTheWheelToTheFormRoundIt) {
    TestHost host;
    auto vc = std::make_shared<ViewController>();
    auto form = std::make_shared<ScrollView>(Rect(0, 64, 320, 400));
    form->setContentSize({320, 1000});
    auto rows = std::make_shared<Rows>();
    rows->count = 8;  // 352 points of rows in a 200-point list
    auto list = std::make_shared<TableView>(Rect(0, 100, 320, 200));
    list->registerCell("Row", [] { return std::make_shared<TableViewCell>("Row"); });
    list->setDataSource(rows);
    list->setDelegate(rows);
    form->addSubview(list);
    auto bar = std::make_shared<View>(Rect(0, 0, 320, 64));
    vc->view()->addSubview(bar);
    vc->view()->addSubview(form);
    host.setRoot(vc);
    host.pump();

    const Point overList{160, 64 + 100 + 100};
    host.wheel(overList, 1);
    EXPECT_EQ(list->contentOffset().y, 132);
    EXPECT_EQ(form->contentOffset().y, 0);
    host.wheel(overList, 1);
    EXPECT_EQ(list->contentOffset().y, 152) << "the list went past its end";
    EXPECT_EQ(form->contentOffset().y, 0) << "the notch that reached the list's end moved the form too";
    host.wheel(overList, 1);
    EXPECT_EQ(list->contentOffset().y, 152);
    EXPECT_EQ(form->contentOffset().y, 132) << "the list at its end kept the wheel from the form";
    host.wheel({160, 64 + 20}, 10);
    EXPECT_EQ(form->contentOffset().y, 600) << "the form went past its end";

    // Up again: the list under the pointer first, then the form.
    form->setContentOffset({0, 0});
    host.pump();
    host.wheel(overList, -2);
    EXPECT_EQ(list->contentOffset().y, 0);
    host.wheel(overList, -1);
    EXPECT_EQ(form->contentOffset().y, 0);

    list->setScrollEnabled(false);
    host.wheel(overList, 1);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(form->contentOffset().y, 132) << "a list that may not scroll kept the wheel";
    list->setScrollEnabled(true);
    rows->count = 3;
    list->reloadData();
    form->setContentOffset({0, 0});
    host.pump();
    host.wheel(overList, 1);
    EXPECT_EQ(list->contentOffset().y, 0);
    EXPECT_EQ(form->contentOffset().y, 132) << "a list whose rows fit kept the wheel";

    host.wheel({160, 30}, 3);
    EXPECT_EQ(form->contentOffset().y, 132) << "the wheel over the bar scrolled the form";
}
