// The board edit view: selection by touch, drag and pinch by edit state with
// every frame stored as ratios, the editor's commands, preview values, new
// meters and the fit to the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "tests/ui/instruments/BoardTestKit.h"
#include "ui/instruments/KSMeterBoardEditView.h"

using namespace metertest;

namespace {

// Counts the two callbacks. The counts add up over a whole test, so a test compares differences or
// sets a count back to zero by hand.
struct Delegate : KSMeterBoardEditViewDelegate {
  int unselected = 0, updated = 0;
  void meterBoardEditViewUnSeledMeter(KSMeterBoardEditView&) override { ++unselected; }
  void meterBoardEditViewMeterUpdated(KSMeterBoardEditView&) override { ++updated; }
};

// The views made here are locals of the tests and hold a plain pointer to `svc`, which as a
// fixture member outlives them. A test changes `svc` and then makes a view, or tells an existing
// view to read again.
class EditViewTest : public ::testing::Test {
 protected:
  // A 640 x 960 board shown 1:2 in a 320 x 480 view, so a view point is two
  // logic pixels.
  std::shared_ptr<KSMeterBoardEditView> makeView() {
    // The skin's id 55 is the one the services name as current. The delegate comes last, so
    // nothing that happens while the board loads is counted.
    auto v = std::make_shared<KSMeterBoardEditView>(ui::Rect(0, 0, 320, 480), &svc);
    v->setSkinInfo(SkinWithId(55));
    v->setUnitUuid(Id(1));
    v->setDelegate(delegate);
    return v;
  }
  // Finger ids follow the order of the points, so the first point here and the first point in a
  // later `move` are the same finger. No test lifts a finger; another `touchDown` simply starts
  // over.
  void touchDown(KSMeterBoardEditView& v, std::vector<ui::Point> at) {
    const auto t = Fingers(at);
    v.touchesBegan(t, EventOf(t));
  }
  // `Fingers` sets the previous location equal to the new one, so the touches carry no travel of
  // their own. A drag or pinch measured here comes from what the view remembered of earlier
  // events.
  void move(KSMeterBoardEditView& v, std::vector<ui::Point> at) {
    const auto t = Fingers(at);
    v.touchesMoved(t, EventOf(t));
  }
  // Two fingers on a horizontal line about (cx, cy), `dist` apart.
  void pinchTo(KSMeterBoardEditView& v, double cx, double cy, double dist) {
    // For example, centre (100, 300) and distance 80 put the fingers at (60, 300) and (140, 300).
    move(v, {{cx - dist / 2, cy}, {cx + dist / 2, cy}});
  }
  // Index 0 is the lowest meter and the last index the topmost. The frame is returned by value, so
  // it stays as it was when a later step moves the meter.
  static ui::Rect frameOf(const KSMeterBoardEditView& v, int i) {
    return v.meterViews()[static_cast<size_t>(i)]->frame();
  }

  BoardServices svc;
  ui::TestHost host;
  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

// Two overlapping meters show that the hit test runs from the top down, takes in the edges and
// leaves one meter at most in editing.
TEST_F(EditViewTest, ATouchSelectsTheTopMeterUnderIt) {
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));        // 0,0 .. 160,240
  svc.add(1, Pos(0.25f, 0.25f, 0.75f, 0.75f));  // 80,120 .. 240,360
  auto v = makeView();
  v->setStatus(1);
  EXPECT_EQ(v->selMeterIdx(), 0);  // state 1 with nothing selected takes the lowest
  EXPECT_TRUE(v->meterViews()[0]->isEditing());

  struct Case {
    ui::Point p;
    int selected;
  };
  // The rows run in order on one view, each starting from the selection the row before left. (160,
  // 20) lies on the right edge of meter 0 and above meter 1, whose top is at 120. The last row
  // leaves nothing selected for the check after the loop.
  const Case cases[] = {
      {{100, 150}, 1},  // where they overlap: the one on top
      {{10, 10}, 0},
      {{240, 360}, 1},  // right and bottom edges still hit
      {{160, 20}, 0},
      {{300, 450}, -1},
  };
  for (const Case& c : cases) {
    // The count runs on through the rows, so the check is on the difference: one more call for a
    // touch on the empty board, none for a touch that hits a meter.
    const int unselected = delegate->unselected;
    touchDown(*v, {c.p});
    EXPECT_EQ(v->selMeterIdx(), c.selected) << c.p.x << "," << c.p.y;
    for (int i = 0; i < 2; ++i) EXPECT_EQ(v->meterViews()[static_cast<size_t>(i)]->isEditing(), i == c.selected);
    EXPECT_EQ(delegate->unselected, unselected + (c.selected < 0 ? 1 : 0));
  }
  // Empty board with nothing selected still tells the delegate.
  touchDown(*v, {{300, 450}});
  // One call came from the last row of the table, the second from this touch, although there was
  // no selection left to drop.
  EXPECT_EQ(delegate->unselected, 2);
  EXPECT_EQ(v->getSeledMeterUuid(), _DEZUVUuid_t{});
}

// Selecting a meter on a fresh view brings it to state 1, and state 0 drops the selection. That is
// why other tests select first and set the state they need afterwards.
TEST_F(EditViewTest, StateChanges) {
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  svc.add(1, Pos(0.5f, 0.5f, 1, 1));
  auto v = makeView();
  EXPECT_EQ(v->getSeledMeterUuid(), _DEZUVUuid_t{});
  v->setSeledMeter(1);
  EXPECT_EQ(v->status(), 1);
  EXPECT_EQ(v->getSeledMeterUuid(), svc.meters[1].info->uuid);
  v->setStatus(3);
  EXPECT_EQ(v->selMeterIdx(), 1);  // zoom keeps the selection
  v->setStatus(0);
  EXPECT_EQ(v->selMeterIdx(), -1);
  EXPECT_FALSE(v->meterViews()[1]->isEditing());
  // Nothing animates while editing.
  v->dataUpdated();
  for (const auto& m : v->meterViews()) EXPECT_FALSE(m->needTimer());
}

// The fingers are at y 300, well below the meter, which shows that the resize is about the meter's
// own centre, here (100, 125), and not the fingers'. State 3 keeps the 2:1 shape, so 10 points
// more height bring 20 more width; state 4 changes the width alone and state 5 the height alone.
TEST_F(EditViewTest, PinchResizesAboutTheCentre) {
  struct Case {
    int state;
    ui::Rect grown;
  };
  // 100 x 50 at (50, 100), pinched open by 10 points.
  const Case cases[] = {
      {3, ui::Rect(40, 95, 120, 60)},
      {4, ui::Rect(45, 100, 110, 50)},
      {5, ui::Rect(50, 95, 100, 60)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // The services are shared by the three cases. Without clearing them, index 0 would be the
    // meter the first case resized and the count of writes would not start from zero.
    svc.meters.clear();
    svc.posWrites.clear();
    svc.add(1, Pos(100 / 640.f, 200 / 960.f, 300 / 640.f, 300 / 960.f));
    auto v = makeView();
    v->setSeledMeter(0);
    v->setStatus(c.state);
    ASSERT_NEAR(frameOf(*v, 0).width(), 100, 1e-4);
    touchDown(*v, {{60, 300}, {140, 300}});
    // Landing the fingers records no distance; the first move with two of them does. This one sets
    // the base of 80.
    pinchTo(*v, 100, 300, 80);  // only measures
    EXPECT_NEAR(frameOf(*v, 0).width(), 100, 1e-4);
    EXPECT_TRUE(svc.posWrites.empty());
    // One finger of the two moving resizes nothing.
    move(*v, {{50, 300}});
    EXPECT_TRUE(svc.posWrites.empty());
    // 90 against the base of 80 is the 10 points the table expects. The one-finger move in between
    // has not disturbed the base.
    pinchTo(*v, 100, 300, 90);
    const ui::Rect f = frameOf(*v, 0);
    EXPECT_NEAR(f.x(), c.grown.x(), 1e-4);
    EXPECT_NEAR(f.y(), c.grown.y(), 1e-4);
    EXPECT_NEAR(f.width(), c.grown.width(), 1e-4);
    EXPECT_NEAR(f.height(), c.grown.height(), 1e-4);
    ASSERT_EQ(svc.posWrites.size(), 1u);
    const DOZERUZMeterPosInfo& p = svc.posWrites[0].second;
    // A view point is two logic pixels: in state 3 the left edge at 40 is stored as 80 / 640 =
    // 0.125, and the bottom at 155 as 310 / 960.
    EXPECT_NEAR(p.leftVertexRatio, c.grown.x() * 2 / 640, 1e-6);
    EXPECT_NEAR(p.bottomVertexRatio, (c.grown.y() + c.grown.height()) * 2 / 960, 1e-6);
    EXPECT_EQ(delegate->updated, 1);
    delegate->updated = 0;
    // A finger landing starts the measure again.
    touchDown(*v, {{60, 300}});
    // Measured from the old 90 this would be 110 points of growth. As the landing dropped that
    // base, the move only measures and the count of writes stays at one.
    pinchTo(*v, 100, 300, 200);
    EXPECT_EQ(svc.posWrites.size(), 1u);
  }
}

// The second meter has equal top and bottom ratios, so keeping its shape by dividing by its height
// would give infinity or NaN. Neither may reach the stored ratios.
TEST_F(EditViewTest, APinchToZeroStoresFiniteRatiosOfTheMinimumSize) {
  for (int state : {3, 4, 5}) {
    SCOPED_TRACE(state);
    svc.meters.clear();
    svc.posWrites.clear();
    // One meter of some size, one already stored with no height at all.
    svc.add(1, Pos(0.1f, 0.1f, 0.3f, 0.2f));
    svc.add(1, Pos(0.5f, 0.5f, 0.7f, 0.5f));
    auto v = makeView();
    for (int i = 0; i < 2; ++i) {
      // State 0 drops the meter of the round before, so the pinch starts with a fresh selection.
      v->setStatus(0);
      v->setSeledMeter(i);
      v->setStatus(state);
      touchDown(*v, {{100, 300}, {300, 300}});
      // Sets the base at 200. The next move closes by 200 points while the first meter is just 64
      // x 48, and the last one, with no change in distance, tries a meter already at the smallest
      // size.
      pinchTo(*v, 200, 300, 200);
      pinchTo(*v, 200, 300, 0);  // fingers together: far more than the meter's size
      pinchTo(*v, 200, 300, 0);
      const ui::Rect f = frameOf(*v, i);
      EXPECT_GE(f.width(), KSMeterBoardEditView::kMinMeterSide - 1e-9);
      EXPECT_GE(f.height(), KSMeterBoardEditView::kMinMeterSide - 1e-9);
    }
    // With no writes the loop below would pass without checking anything.
    ASSERT_FALSE(svc.posWrites.empty());
    for (const auto& w : svc.posWrites) {
      const DOZERUZMeterPosInfo& p = w.second;
      ASSERT_TRUE(std::isfinite(p.leftVertexRatio) && std::isfinite(p.rightVertexRatio) &&
                  std::isfinite(p.topVertexRatio) && std::isfinite(p.bottomVertexRatio));
      // Checks the stored ratios turned back into view points, for the steps on the way as well as
      // the last. The margin is there because the ratios are floats.
      EXPECT_GE((p.rightVertexRatio - p.leftVertexRatio) * 640 / 2, 20 - 1e-3);
      EXPECT_GE((p.bottomVertexRatio - p.topVertexRatio) * 960 / 2, 20 - 1e-3);
    }
  }
}

// The meter is 80 x 120, so its height reaches the limit of 2 * 480 = 960 before its width does.
TEST_F(EditViewTest, APinchOpenStopsAtTwiceTheViewsLongerSide) {
  svc.add(1, Pos(0.25f, 0.25f, 0.5f, 0.5f));
  auto v = makeView();
  v->setSeledMeter(0);
  v->setStatus(3);
  touchDown(*v, {{100, 300}, {120, 300}});
  pinchTo(*v, 110, 300, 20);
  for (int i = 0; i < 10; ++i) {
    pinchTo(*v, 110, 300, 600);  // fingers apart, together and apart again
    // Landing again drops the base of 600, so the following move to 20 measures anew. Without it
    // that move would close the meter by the 580 points just gained.
    touchDown(*v, {{100, 300}, {120, 300}});
    pinchTo(*v, 110, 300, 20);
  }
  EXPECT_NEAR(frameOf(*v, 0).height(), 2 * 480, 1e-6);
  EXPECT_LE(frameOf(*v, 0).width(), 2 * 480 + 1e-6);
}

// The meter's position carries over from step to step, so each expected frame builds on the one
// before.
TEST_F(EditViewTest, DragStepsAndEdges) {
  svc.add(1, Pos(0.25f, 0.25f, 0.5f, 0.5f));  // 80,120 80 x 120
  auto v = makeView();
  v->setSeledMeter(0);
  v->seledMeterMoveXY(5, 5);  // state 1: no move
  EXPECT_TRUE(svc.posWrites.empty());
  v->setStatus(2);
  touchDown(*v, {{100, 150}});
  move(*v, {{110, 140}});
  move(*v, {{120, 150}});
  // The two moves add up: (+10, -10) and then (+10, +10) take the origin from (80, 120) to (100,
  // 120), with one write for each move.
  EXPECT_EQ(frameOf(*v, 0), ui::Rect(100, 120, 80, 120));
  EXPECT_EQ(svc.posWrites.size(), 2u);
  v->seledMeterMoveXY(5, -5);
  EXPECT_EQ(frameOf(*v, 0), ui::Rect(105, 115, 80, 120));

  struct Case {
    // The snap command, called through a member pointer. A snap changes one axis and leaves the
    // other where the row before put it, so the order of the rows matters.
    void (KSMeterBoardEditView::*snap)();
    ui::Point origin;
  };
  // The board's last logic pixel is at 639 / 2 and 959 / 2.
  const Case cases[] = {
      {&KSMeterBoardEditView::seledMeterMoveLeftEdge, {0, 115}},
      {&KSMeterBoardEditView::seledMeterMoveBottomEdge, {0, 479.5 - 120}},
      {&KSMeterBoardEditView::seledMeterMoveRightEdge, {319.5 - 80, 479.5 - 120}},
      {&KSMeterBoardEditView::seledMeterMoveTopEdge, {319.5 - 80, 0}},
  };
  for (const Case& c : cases) {
    ((*v).*c.snap)();
    EXPECT_NEAR(frameOf(*v, 0).x(), c.origin.x, 1e-9);
    EXPECT_NEAR(frameOf(*v, 0).y(), c.origin.y, 1e-9);
    EXPECT_EQ(frameOf(*v, 0).size, (ui::Size{80, 120}));
  }
  // The right edge is still at 319.5 points, logic pixel 639, since the snap to the top that
  // followed moved the meter only vertically.
  EXPECT_NEAR(svc.meters[0].pos.rightVertexRatio, 639.0f / 640, 1e-6);
  // A drag carries a meter off the board, as shown.
  move(*v, {{120 - 400, 150}});
  // The finger was last at x 120, so the move is 400 points to the left, more than the meter's
  // distance from the left edge. The negative ratio is stored, not clamped to 0.
  EXPECT_LT(svc.meters[0].pos.leftVertexRatio, 0);
}

// The height takes on the width, 120 becoming 80. A meter that is square already causes no further
// write.
TEST_F(EditViewTest, SquaringKeepsTheTopLeftCorner) {
  svc.add(1, Pos(0.25f, 0.25f, 0.5f, 0.5f));  // 80 x 120
  auto v = makeView();
  v->setSeledMeter(0);
  v->seledMeterAdjustWHSame();  // state 1: nothing
  EXPECT_EQ(frameOf(*v, 0).height(), 120);
  v->setStatus(4);
  v->seledMeterAdjustWHSame();
  EXPECT_EQ(frameOf(*v, 0), ui::Rect(80, 120, 80, 80));
  EXPECT_EQ(svc.posWrites.size(), 1u);
  v->seledMeterAdjustWHSame();  // square already
  EXPECT_EQ(svc.posWrites.size(), 1u);
}

TEST_F(EditViewTest, LevelChangesKeepTheSelectionOnTheMeter) {
  const auto a = svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  const auto b = svc.add(2, Pos(0.5f, 0, 1, 0.5f));
  const auto c = svc.add(5, Pos(0, 0.5f, 0.5f, 1));
  auto v = makeView();
  v->setSeledMeter(0);
  v->seledMeterLevelDown();  // the lowest
  // A step down from the lowest place must not reach the services; the same goes for a step up
  // from the topmost below. Of the four calls so far, two exchange meters.
  EXPECT_TRUE(svc.exchanges.empty());
  v->seledMeterLevelUp();
  EXPECT_EQ(v->selMeterIdx(), 1);
  v->seledMeterLevelUp();
  EXPECT_EQ(v->selMeterIdx(), 2);
  v->seledMeterLevelUp();  // the topmost
  EXPECT_EQ(svc.exchanges.size(), 2u);
  EXPECT_EQ(v->getSeledMeterUuid(), a);
  // From a, b, c the first step up gives b, a, c and the second b, c, a. The selected index moves
  // from 0 to 2 while the selected uuid stays a.
  const _DEZUVUuid_t order[] = {b, c, a};
  for (int i = 0; i < 3; ++i) {
    // Three orders have to agree: the meter views, the stored meters and the subviews.
    EXPECT_EQ(v->meterViews()[static_cast<size_t>(i)]->meterUuid(), order[i]);
    EXPECT_EQ(svc.meters[static_cast<size_t>(i)].info->uuid, order[i]);
    EXPECT_EQ(v->subviews()[static_cast<size_t>(i)], v->meterViews()[static_cast<size_t>(i)]);
  }
  v->setStatus(2);
  v->seledMeterLevelDown();  // only in state 1
  EXPECT_EQ(svc.exchanges.size(), 2u);
}

// The preview puts the current value at two thirds of the range, the minimum at a fifth, the
// average at half and the maximum at the end. Whole numbers drop the fraction: for -40..215, 255
// wide, that is -40 + 170 = 130, 11, 215, and 87 from 87.5.
TEST_F(EditViewTest, PreviewValuesFromTheMetersScaleOrElseTheItemsRange) {
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  const std::shared_ptr<DEZUVMonitorValue> none;
  auto end = [](DEZUVMonitorValue x) { return std::make_shared<DEZUVMonitorValue>(x); };
  struct Case {
    const char* what;
    DEZUVMonitorValue lo, hi;                              // the item's range
    std::shared_ptr<DEZUVMonitorValue> scaleLo, scaleHi;  // the ends the dial prints
    double cur, min, max, avg;
  };
  // The dial's scale counts when both ends are there, have the item's kind and rise from low to
  // high. In the other rows the item's range takes its place.
  const Case cases[] = {
      {"whole scale as wide as the item", IntValue(0), IntValue(100), end(IntValue(0)), end(IntValue(100)), 66, 20,
       100, 50},
      {"below zero", IntValue(-40), IntValue(215), end(IntValue(-40)), end(IntValue(215)), 130, 11, 215, 87},
      {"real", RealValue(0), RealValue(100), end(RealValue(0)), end(RealValue(100)), 200.0 / 3, 20, 100, 50},
      {"real scale narrower than the item", RealValue(0), RealValue(65.535), end(RealValue(0)), end(RealValue(16)),
       32.0 / 3, 3.2, 16, 8},
      {"whole scale narrower than the item", IntValue(0), IntValue(16383), end(IntValue(0)), end(IntValue(10000)),
       6666, 2000, 10000, 5000},
      {"scale of another kind: the item's range", RealValue(0), RealValue(100), end(IntValue(0)), end(IntValue(16)),
       200.0 / 3, 20, 100, 50},
      {"empty scale: the item's range", IntValue(0), IntValue(100), end(IntValue(50)), end(IntValue(50)), 66, 20,
       100, 50},
      {"upside-down scale: the item's range", IntValue(0), IntValue(100), end(IntValue(80)), end(IntValue(10)), 66,
       20, 100, 50},
      {"no scale: the item's range", IntValue(0), IntValue(100), none, none, 66, 20, 100, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    svc.itemMin = c.lo;
    svc.itemMax = c.hi;
    svc.meters[0].info->baseInfo->minValue = c.scaleLo;
    svc.meters[0].info->baseInfo->maxValue = c.scaleHi;
    // What the core holds has the item's kind.
    svc.stat = {{1, c.lo}, {2, c.lo}, {4, c.lo}, {16, c.lo}};
    // A new view for each row, made after the services have changed, so nothing from the row
    // before is left in it.
    auto v = makeView();
    v->dataUpdated();
    const KSVIMeterMonitorValue& shown = v->meterViews()[0]->monitorValueMgr().curValue();
    ASSERT_TRUE(shown.hasCur && shown.hasMin && shown.hasMax && shown.hasAvg);
    auto num = [&](const std::shared_ptr<DEZUVMonitorItemValue>& i) {
      // Kind 3 keeps its number in `dValue`, the other kind used here in `nValue`. Both come back
      // as double, so one set of checks serves both.
      return c.lo.mvk == 3 ? i->dataValue->dValue : i->dataValue->nValue;
    };
    EXPECT_NEAR(num(shown.curValue), c.cur, 1e-9);
    EXPECT_NEAR(num(shown.minValue), c.min, 1e-9);
    EXPECT_NEAR(num(shown.maxValue), c.max, 1e-9);
    EXPECT_NEAR(num(shown.avgValue), c.avg, 1e-9);
  }
}

// The core's readings lie between 91 and 97, far from the preview's 66 or 6, so a stale value
// showing through after a step would be noticed.
TEST_F(EditViewTest, ARenewedMeterKeepsItsPreviewNotTheCoresStaleValues) {
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  // Readings left in the core from an earlier drive.
  svc.stat = {{1, IntValue(93)}, {2, IntValue(91)}, {4, IntValue(97)}, {16, IntValue(95)}};
  auto v = makeView();
  v->dataUpdated();
  v->setSeledMeter(0);
  // Looks the meter view up again on each call, so it stays valid if a step replaces the view.
  const auto cur = [&] { return v->meterViews()[0]->monitorValueMgr().curValue().curValue->dataValue->nValue; };
  ASSERT_EQ(cur(), 66);
  struct Step {
    const char* what;
    std::function<void()> act;
    int cur;
  };
  // The steps build on each other: the scale of 0..10 from the first one stays, so all four expect
  // 6, two thirds of 10 without the fraction.
  const Step steps[] = {
      {"settings saved, the scale now 0..10",
       [&] {
         // The changes go into a copy that then replaces the old base info, so whoever still holds
         // the old one sees no change until `seledMeterUpdated` is called.
         auto base = std::make_shared<DOZERUZMeterBaseInfo>(*svc.meters[0].info->baseInfo);
         base->maxValue = std::make_shared<DEZUVMonitorValue>(IntValue(10));
         svc.meters[0].info->baseInfo = base;
         v->seledMeterUpdated();
       },
       6},
      {"pinched",
       [&] {
         v->setStatus(3);
         pinchTo(*v, 80, 120, 40);
         pinchTo(*v, 80, 120, 60);
       },
       6},
      {"squared", [&] { v->seledMeterAdjustWHSame(); }, 6},
      {"fitted to the screen", [&] { v->adjustScreenSize(); }, 6},
  };
  for (const Step& s : steps) {
    s.act();
    EXPECT_EQ(cur(), s.cur) << s.what;
  }
}

// The first meter covers the whole board, so there is no free place and the new one falls back to
// the corner. It is a square of half the board's width: 160 of 320 across and 160 of 568 down.
TEST_F(EditViewTest, ANewMeterGoesOnTopInTheTopLeftCorner) {
  svc.board.dialWidth = 320;
  svc.board.dialHeight = 568;
  svc.add(1, Pos(0, 0, 1, 1));
  auto v = makeView();
  svc.supportedTypes = {5};
  v->createMeter(0x0C);
  ASSERT_EQ(svc.meters.size(), 2u);
  const auto& m = svc.meters.back();
  EXPECT_EQ(m.type, 5);
  EXPECT_EQ(m.info->unitId, 0x0Cu);
  EXPECT_EQ(m.pos.leftVertexRatio, 0);
  EXPECT_EQ(m.pos.topVertexRatio, 0);
  EXPECT_EQ(m.pos.rightVertexRatio, 0.5f);
  EXPECT_EQ(m.pos.bottomVertexRatio, static_cast<float>(160.0 / 568));
  ASSERT_EQ(v->meterViews().size(), 2u);
  EXPECT_EQ(v->meterViews().back()->meterUuid(), m.info->uuid);
  EXPECT_EQ(v->subviews().back(), v->meterViews().back());
  EXPECT_TRUE(v->meterViews().back()->forceUpdateView());
  EXPECT_EQ(v->selMeterIdx(), -1);  // the editor selects it
  svc.supportedTypes = {1, 5};
  v->createMeter(0x0D);
  // With types 1 and 5 both supported the new meter gets type 1; above, with 5 alone, it had to
  // take 5.
  EXPECT_EQ(svc.meters.back().type, 1);
}

TEST_F(EditViewTest, ANewMeterTakesTheFirstFreePlaceNotTheOneBefore) {
  svc.board.dialWidth = 320;
  svc.board.dialHeight = 568;
  const float side = static_cast<float>(160.0 / 568);
  svc.add(1, Pos(0, 0, 0.5f, side));
  auto v = makeView();
  // Places are tried from left to right, then a row further down. Each meter made in the loop
  // fills its place, which pushes the next one on.
  struct Want {
    float left, top;
  } wants[] = {{0.5f, 0}, {0, side}, {0.5f, side}, {0, 2 * side}};
  for (const Want& w : wants) {
    v->createMeter(0x0C);
    const auto& m = svc.meters.back();
    EXPECT_FLOAT_EQ(m.pos.leftVertexRatio, w.left);
    EXPECT_FLOAT_EQ(m.pos.topVertexRatio, w.top);
    EXPECT_FLOAT_EQ(m.pos.rightVertexRatio - m.pos.leftVertexRatio, 0.5f);
    EXPECT_FLOAT_EQ(m.pos.bottomVertexRatio - m.pos.topVertexRatio, side);
  }
}

// Deletion works in state 1 alone and needs a selection.
TEST_F(EditViewTest, DeletionAndGraphicType) {
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  svc.add(1, Pos(0.5f, 0.5f, 1, 1));
  auto v = makeView();
  v->setSeledMeter(1);
  v->setSeledMeterGraphicType(4);
  EXPECT_EQ(svc.meters[1].type, 4);
  v->setStatus(2);
  v->delSeledMeter();  // state 1 only
  EXPECT_EQ(svc.meters.size(), 2u);
  v->setStatus(1);
  v->delSeledMeter();
  EXPECT_EQ(svc.meters.size(), 1u);
  EXPECT_EQ(v->meterViews().size(), 1u);
  EXPECT_EQ(v->subviews().size(), 1u);
  // The selection stays empty in state 1 after a deletion; the remaining meter is not picked up,
  // as it would be by `setStatus(1)`. A second deletion therefore cannot remove it.
  EXPECT_EQ(v->selMeterIdx(), -1);
  EXPECT_EQ(v->getSeledMeterUuid(), _DEZUVUuid_t{});
  EXPECT_EQ(v->status(), 1);
  v->delSeledMeter();  // no selection: nothing
  EXPECT_EQ(svc.meters.size(), 1u);
}

// The target is 320 x 568, not the view's own 320 x 480. A board of that size already is left
// alone: the call returns false and writes nothing.
TEST_F(EditViewTest, FitToTheScreen) {
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  svc.board.dialWidth = 320;
  svc.board.dialHeight = 568;
  auto v = makeView();
  EXPECT_FALSE(v->adjustScreenSize());
  EXPECT_EQ(svc.dashBoardWrites, 0);
  svc.board.dialWidth = 640;
  svc.board.dialHeight = 960;
  // The size was changed directly in the services, so the view is told to read the unit again
  // before the fit.
  v->unitUpdated();
  EXPECT_TRUE(v->adjustScreenSize());
  EXPECT_EQ(svc.dashBoardWrites, 1);
  EXPECT_EQ(svc.board.dialWidth, 320);
  EXPECT_EQ(svc.board.dialHeight, 568);
}

}  // namespace
