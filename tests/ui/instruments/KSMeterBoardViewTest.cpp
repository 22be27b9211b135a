// The meter-board view: meters placed from their ratios, the logic-to-view
// fit, the three touch zones and the single tap, the values it fetches, and
// a timer that belongs to the board.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "platform/ui/ViewController.h"
#include "tests/ui/instruments/BoardTestKit.h"
#include "ui/instruments/KSMeterBoardView.h"

using namespace metertest;

namespace {

// Zones are kept in the order they arrive, so a test can check both how many messages came and
// which. Assigning an empty record clears it between cases.
struct Recorder {
  std::vector<int> changed, finished;
  int cancels = 0, singleTaps = 0;
};

// Meters are added to the services before the board is made, because setting the unit is what
// builds the meter views. Most touch tests call the board's touch methods directly, which lets
// them choose finger times and tap counts freely.
class BoardViewTest : public ::testing::Test {
 protected:
  std::shared_ptr<KSMeterBoardView> makeBoard(ui::Rect frame = ui::Rect(0, 0, 320, 480)) {
    auto board = std::make_shared<KSMeterBoardView>(frame, &svc);
    board->setSkinInfo(SkinWithId(55));
    board->setUnitUuid(Id(1));
    return board;
  }
  // Zone and tap messages of the board go to `rec`, owned by `target`.
  void listen(KSMeterBoardView& board) {
    // The board does not keep the target alive. Once the target is gone the messages stop,
    // although the callbacks themselves still exist.
    board.setTestRangeTapTarget(ui::Owner(target));
    board.setTestRangeTapChanged([this](int z) { rec.changed.push_back(z); });
    board.setTestRangeTapFinished([this](int z) { rec.finished.push_back(z); });
    board.setTestRangeTapCancel([this] { ++rec.cancels; });
    board.setTestSingleTapTarget(ui::Owner(target));
    board.setTestSingleTapSelector([this] { ++rec.singleTaps; });
  }
  // The hold is expressed through the fingers' timestamps, from 10 to 10 plus the held time, so no
  // host time has to pass.
  void tap(KSMeterBoardView& board, std::vector<ui::Point> at, double heldSeconds = 0.1, int taps = 1) {
    const auto down = Fingers(at, 10, taps);
    board.touchesBegan(down, EventOf(down));
    const auto up = Fingers(at, 10 + heldSeconds, taps);
    board.touchesEnded(up, EventOf(up));
  }

  BoardServices svc;
  ui::TestHost host;
  // The number is irrelevant. What matters is the object's lifetime, which one test ends early.
  std::shared_ptr<int> target = std::make_shared<int>(0);
  Recorder rec;
};

TEST_F(BoardViewTest, FitsTheBoardCentredInTheView) {
  auto board = makeBoard(ui::Rect(0, 0, 320, 400));
  const ui::Affine t = board->getMyTransformFromLogicToUI(1);
  // The smaller ratio wins: 320/640 is 0.5 and 400/960 is about 0.4167. The board is then 266.67
  // wide, which leaves 26.67 on either side and nothing above.
  EXPECT_NEAR(t.a, 400.0 / 960, 1e-12);
  EXPECT_NEAR(t.d, 400.0 / 960, 1e-12);
  EXPECT_NEAR(t.tx, (320 - 400.0 * 640 / 960) / 2, 1e-9);
  EXPECT_NEAR(t.tx, 26.67, 0.005);
  EXPECT_EQ(t.ty, 0);

  // A wide board in a tall view fills the width and is centred in height.
  svc.board.dialWidth = 640;
  svc.board.dialHeight = 320;
  // The board has to be told that the unit changed before it fits the new canvas.
  board->unitUpdated();
  const ui::Affine w = board->getMyTransformFromLogicToUI(1);
  EXPECT_NEAR(w.a, 0.5, 1e-12);
  // Now the width limits the scale: 320/640 is 0.5 against 400/320. The height becomes 160,
  // leaving 120 above and below.
  EXPECT_NEAR(w.ty, (400 - 160) / 2.0, 1e-9);
}

TEST_F(BoardViewTest, LandscapeOrientationsTurnTheBoardAndFitItInside) {
  // Turned, the 640 by 960 board is 960 wide and 640 high. The scale is the smaller of 568/960 and
  // 320/640, so 0.5, and the board spans x 44 to 524 around the centre 284.
  auto board = makeBoard(ui::Rect(0, 0, 568, 320));
  for (int orientation : {3, 4}) {
    SCOPED_TRACE(orientation);
    const ui::Affine t = board->getMyTransformFromLogicToUI(orientation);
    const ui::Affine back = board->getMyTransformFromUIToLogic(orientation);
    // The corners land inside the view, the turned board fills its height
    // (up to the quarter turn's seven digits).
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    // After a quarter turn any corner can be the outermost, so the extent is gathered from all
    // four. Mapping each one back also checks that the two transforms undo each other.
    for (ui::Point c : {ui::Point{0, 0}, ui::Point{640, 0}, ui::Point{0, 960}, ui::Point{640, 960}}) {
      const ui::Point p = t.apply(c);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
      minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
      const ui::Point r = back.apply(p);
      EXPECT_NEAR(r.x, c.x, 1e-6);
      EXPECT_NEAR(r.y, c.y, 1e-6);
    }
    EXPECT_NEAR(minY, 0, 1e-4);
    EXPECT_NEAR(maxY, 320, 1e-4);
    EXPECT_NEAR((minX + maxX) / 2, 284, 1e-4);
    // Turned: logic x runs down (3: up) the view.
    const ui::Point right = t.apply({640, 480});
    const ui::Point centre = t.apply({320, 480});
    EXPECT_NEAR(right.x, centre.x, 1e-4);
    // View y grows downwards, so a smaller y means the board's right edge points up, as expected
    // for orientation 3 and not for 4.
    EXPECT_EQ(right.y < centre.y, orientation == 3);
  }
}

TEST_F(BoardViewTest, MetersArePlacedFromTheirRatiosInUnitOrder) {
  const auto a = svc.add(1, Pos(0, 0, 0.5f, 0.25f));
  const auto b = svc.add(5, Pos(0.5f, 0.5f, 1, 1));
  const auto c = svc.add(2, Pos(0.25f, 0.25f, 0.75f, 0.5f));
  svc.meters.back().posReadable = false;  // takes the previous meter's place
  auto board = makeBoard(ui::Rect(0, 0, 320, 480));
  ASSERT_EQ(board->meterViews().size(), 3u);
  EXPECT_EQ(board->meterViews()[0]->meterUuid(), a);
  EXPECT_EQ(board->meterViews()[1]->meterUuid(), b);
  EXPECT_EQ(board->meterViews()[2]->meterUuid(), c);
  // A 640 by 960 canvas fits this view at 0.5 without margins, so ratios multiply the view size
  // directly: 0.5 of 320 is 160 and 0.25 of 480 is 120.
  EXPECT_EQ(board->meterViews()[0]->frame(), ui::Rect(0, 0, 160, 120));
  EXPECT_EQ(board->meterViews()[1]->frame(), ui::Rect(160, 240, 160, 240));
  // The third meter's own ratios would give (80, 120, 160, 120). Its position cannot be read, so
  // it repeats the second meter's frame.
  EXPECT_EQ(board->meterViews()[2]->frame(), ui::Rect(160, 240, 160, 240));
  ASSERT_EQ(board->subviews().size(), 3u);
  EXPECT_EQ(board->subviews()[2], board->meterViews()[2]);
  for (const auto& v : board->meterViews()) EXPECT_EQ(v->skinInfo(), board->skinInfo());

  // A frame change lays them out again; the ratios round-trip.
  board->setFrame(ui::Rect(0, 0, 160, 240));
  EXPECT_EQ(board->meterViews()[1]->frame(), ui::Rect(80, 120, 80, 120));
  DOZERUZMeterPosInfo back;
  board->meterUIFrameToLogicPos(board->meterViews()[1]->frame(), &back, board->getMyTransformFromUIToLogic(1));
  // The way back: 80 of 160 is 0.5, and the bottom edge, 120 plus 120 of 240, is 1.
  EXPECT_FLOAT_EQ(back.leftVertexRatio, 0.5f);
  EXPECT_FLOAT_EQ(back.bottomVertexRatio, 1.0f);

  // Setting the unit again builds new views.
  auto first = board->meterViews()[0];
  board->setUnitUuid(Id(1));
  // The old view is still held here, so a new one cannot reuse its address and the comparison is
  // meaningful. The unchanged subview count shows that the old views were removed.
  EXPECT_NE(board->meterViews()[0], first);
  EXPECT_EQ(board->subviews().size(), 3u);
}

TEST_F(BoardViewTest, ShowModeAndAngleReachEveryMeter) {
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  svc.add(3, Pos(0.5f, 0.5f, 1, 1));
  auto board = makeBoard();
  // Taken before the turn: if the angle changed the layout, this 160 by 240 frame would not
  // survive it.
  const ui::Rect before = board->meterViews()[0]->frame();
  board->setShowMode(2);
  board->setTransformAngleFlag(-90);
  for (const auto& v : board->meterViews()) {
    EXPECT_EQ(v->showMode(), 2);
    EXPECT_EQ(v->transformAngleFlag(), -90);
  }
  EXPECT_EQ(board->meterViews()[0]->frame(), before);  // meters keep their places
}

TEST_F(BoardViewTest, TouchZones) {
  auto board = makeBoard(ui::Rect(0, 0, 300, 480));
  listen(*board);
  struct Case {
    double x;
    int zone;
  };
  // At width 300 the left zone runs from 0 up to but not including 100, and the right one starts
  // just above 200. The rest is the middle, including both 100 and 200 and a finger left of the
  // view at -5; past the right edge stays right.
  const Case cases[] = {{-5, 1}, {0, 0}, {99.9, 0}, {100, 1}, {200, 1}, {200.1, 2}, {299, 2}, {350, 2}};
  for (const Case& c : cases) {
    rec = {};
    tap(*board, {{c.x, 40}});
    // An assert, since the next line reads the first element.
    ASSERT_EQ(rec.changed.size(), 1u) << c.x;
    EXPECT_EQ(rec.changed[0], c.zone) << c.x;
    ASSERT_EQ(rec.finished.size(), 1u) << c.x;
    EXPECT_EQ(rec.finished[0], c.zone) << c.x;
    EXPECT_EQ(rec.singleTaps, 1) << c.x;
  }
  // The zone follows the finger.
  rec = {};
  const auto moved = Fingers({{250, 40}});
  // No press came before this move, so the zone is worked out from the finger's present place
  // alone.
  board->touchesMoved(moved, EventOf(moved));
  EXPECT_EQ(rec.changed, std::vector<int>{2});
  board->touchesCancelled(moved, EventOf(moved));
  EXPECT_EQ(rec.cancels, 1);
}

TEST_F(BoardViewTest, SingleTapsAndTwoFingers) {
  auto board = makeBoard(ui::Rect(0, 0, 300, 480));
  listen(*board);
  struct Case {
    const char* name;
    std::vector<ui::Point> fingers;
    double held;
    int taps;
    int singleTaps;
    size_t zoneMessages;
  };
  // A single tap needs a tap count of one and a hold of at most two seconds. Times 10 and 12 are
  // exact in floating point, so the limit itself is tested. Zone messages ignore hold and tap
  // count but need one finger: two fingers give a single tap and no zone.
  const Case cases[] = {
      {"short tap", {{10, 10}}, 0.2, 1, 1, 1},
      {"held exactly 2 s", {{10, 10}}, 2.0, 1, 1, 1},
      {"held over 2 s", {{10, 10}}, 2.01, 1, 0, 1},
      {"double tap", {{10, 10}}, 0.1, 2, 0, 1},
      {"two fingers", {{10, 10}, {280, 10}}, 0.1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    rec = {};
    tap(*board, c.fingers, c.held, c.taps);
    EXPECT_EQ(rec.singleTaps, c.singleTaps) << c.name;
    EXPECT_EQ(rec.changed.size(), c.zoneMessages) << c.name;
    EXPECT_EQ(rec.finished.size(), c.zoneMessages) << c.name;
  }
  // A target that has gone gets nothing.
  rec = {};
  target.reset();
  tap(*board, {{10, 10}});
  EXPECT_TRUE(rec.changed.empty());
  EXPECT_TRUE(rec.finished.empty());
  EXPECT_EQ(rec.singleTaps, 0);
}

TEST_F(BoardViewTest, ATouchOnAMeterReachesTheBoard) {
  // The meter spans the whole canvas, so the finger below lands on the meter view and not on bare
  // board.
  svc.add(1, Pos(0, 0, 1, 1));
  auto root = std::make_shared<ui::ViewController>();
  host.setRoot(root);
  auto board = makeBoard(ui::Rect(0, 0, 300, 480));
  listen(*board);
  root->view()->addSubview(board);
  // This tap goes through the window's hit testing, unlike the direct calls elsewhere. In a 300
  // wide board, x 250 lies above 200, so zone 2.
  host.tap({250, 200});
  EXPECT_EQ(rec.finished, std::vector<int>{2});
}

TEST_F(BoardViewTest, FetchedValuesByConnection) {
  // The last argument is the meter's own value, 7 or 9, which is shown in place of the core's
  // current value unless the status is 3.
  svc.add(1, Pos(0, 0, 0.5f, 0.5f), 7);
  svc.add(1, Pos(0.5f, 0, 1, 0.5f), 9);
  // The keys are value kinds: 1 current, 2 minimum, 4 maximum and 16 average. The average has a
  // value but is switched off on the next line, so it must not appear.
  svc.stat = {{1, IntValue(55)}, {2, IntValue(11)}, {4, IntValue(88)}, {16, IntValue(44)}};
  svc.statShowed = {{1, true}, {2, true}, {4, true}, {16, false}};
  for (int status : {3, 2, 0}) {
    SCOPED_TRACE(status);
    svc.status = status;
    auto board = makeBoard();
    board->dataUpdated();
    for (int i = 0; i < 2; ++i) {
      const KSVIMeterMonitorValue& v = board->meterViews()[static_cast<size_t>(i)]->monitorValueMgr().destValue();
      ASSERT_TRUE(v.hasCur);
      EXPECT_EQ(v.curValue->dataValue->nValue, status == 3 ? 55 : (i == 0 ? 7 : 9));
      ASSERT_TRUE(v.hasMin && v.hasMax);
      EXPECT_EQ(v.minValue->dataValue->nValue, 11);  // statistics come from the core either way
      EXPECT_EQ(v.maxValue->dataValue->nValue, 88);
      EXPECT_FALSE(v.hasAvg);
    }
  }
}

// The board gathers every meter's values in one scratch record: a meter
// whose value cannot be fetched shows it cleared, never the value of the
// meter before it.
TEST_F(BoardViewTest, AMeterWhoseValueCannotBeFetchedShowsItCleared) {
  struct PerMeter : BoardServices {
    std::map<uint32_t, int> values;  // by meter; a meter not here cannot be read
    bool getUnitMeterStatValue(const _DEZUVUuid_t&, const _DEZUVUuid_t& meter, int kind, DEZUVMonitorValue* value,
                               const _DEZUVUuid_t&) override {
      auto it = values.find(meter.data1);
      // Failing without touching the output is the point: whatever the scratch record held before
      // stays in it unless the board clears it.
      if (it == values.end()) return false;
      *value = IntValue(it->second + kind);
      return true;
    }
  } per;
  const _DEZUVUuid_t read = per.add(1, Pos(0, 0, 0.5f, 0.5f));
  const _DEZUVUuid_t unread = per.add(1, Pos(0.5f, 0, 1, 0.5f));
  per.statShowed = {{1, true}, {2, true}, {4, false}, {16, false}};
  // The kind is added to the base, so the readable meter has 51 as current (kind 1) and 52 as
  // minimum (kind 2).
  per.values = {{read.data1, 50}};
  auto board = std::make_shared<KSMeterBoardView>(ui::Rect(0, 0, 320, 480), &per);
  board->setSkinInfo(SkinWithId(55));
  board->setUnitUuid(Id(1));
  board->dataUpdated();
  ASSERT_EQ(board->meterViews().size(), 2u);
  const KSVIMeterMonitorValue& first = board->meterViews()[0]->monitorValueMgr().destValue();
  EXPECT_EQ(first.curValue->dataValue->nValue, 51);
  EXPECT_EQ(first.minValue->dataValue->nValue, 52);
  // The unreadable meter must come second. In the other order there would be no earlier value to
  // carry over.
  ASSERT_EQ(board->meterViews()[1]->meterUuid(), unread);
  const KSVIMeterMonitorValue& second = board->meterViews()[1]->monitorValueMgr().destValue();
  for (const auto& v : {second.curValue, second.minValue}) {
    ASSERT_TRUE(v);
    EXPECT_FALSE(v->stringValue.has_value());
    // Cleared may mean no data at all or data reset to zero; either is accepted.
    EXPECT_TRUE(!v->dataValue || v->dataValue->nValue == 0);
  }
}

TEST_F(BoardViewTest, OneTimerThatStepsTheMeters) {
  svc.add(3, Pos(0, 0, 0.5f, 0.5f));
  auto board = makeBoard();
  board->endMonitor();  // nothing to end: harmless
  board->beginMonitor();
  auto timer = board->myTimer();
  ASSERT_TRUE(timer);
  board->beginMonitor();
  // A second begin keeps the running timer. Two timers would step the meters twice as often, and
  // one end could stop just one of them.
  EXPECT_EQ(board->myTimer(), timer);
  EXPECT_EQ(timer->interval(), KSMeterBoardView::kTimerInterval);
  host.advance(0.5);
  // Nine firings in half a second leave some slack, yet still rule out an interval much above
  // 0.055 seconds.
  EXPECT_GE(timer->fireCount(), 9u);
  board->endMonitor();
  // The test's own reference keeps the timer object alive after the board lets go of it, so its
  // validity can still be asked.
  EXPECT_FALSE(timer->isValid());
  EXPECT_FALSE(board->myTimer());
}

TEST_F(BoardViewTest, AForgottenEndNeitherLeaksNorTicks) {
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  auto board = makeBoard();
  board->beginMonitor();
  auto timer = board->myTimer();
  std::weak_ptr<KSMeterBoardView> gone = board;
  // This was the test's sole strong reference to the board. Had the timer held another, the weak
  // pointer would not expire.
  board.reset();
  EXPECT_TRUE(gone.expired());  // the timer does not keep the board
  EXPECT_FALSE(timer->isValid());
  const uint64_t fired = timer->fireCount();
  host.advance(1);
  // The host's clock runs on for a second, and an unchanged count shows that the invalidated timer
  // no longer fires into a destroyed board.
  EXPECT_EQ(timer->fireCount(), fired);
}

TEST_F(BoardViewTest, ADamagedCanvasOfNoSizeIsLaidOutAsANewBoard) {
  svc.board.dialWidth = 0;
  svc.board.dialHeight = 0;
  svc.add(1, Pos(0, 0, 0.5f, 0.5f));
  auto board = makeBoard(ui::Rect(0, 0, 320, 480));
  const ui::Affine t = board->getMyTransformFromLogicToUI(1);
  // Dividing the view size by a canvas of 0 would give infinity, and the centring after it could
  // give a value that is not a number.
  EXPECT_TRUE(std::isfinite(t.a) && std::isfinite(t.tx) && std::isfinite(t.ty));
  // The scale is that of a 640 by 960 canvas: 320/640 and 480/960 are both 0.5.
  EXPECT_NEAR(t.a, 0.5, 1e-12);
}

}  // namespace
