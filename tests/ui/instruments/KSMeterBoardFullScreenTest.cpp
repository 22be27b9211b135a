// The full-screen board: modes cycled by the side thirds with hints naming
// the next modes, the middle third going back, meters turned by the
// accelerometer, and live only while on screen and in the foreground.
#include <gtest/gtest.h>

#include "platform/ui/Motion.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Strings.h"
#include "tests/ui/instruments/BoardTestKit.h"
#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVUserEncourageStatusInfo.h"
#include "client/facade/DEZUVWarningContent.h"
#include "client/facade/OLIOSOLUserScoreEncourageRecord.h"
#include "ui/instruments/KSMeterBoardFullScreenViewController.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSMsg.h"
#include "ui/shell/KSMsgConntentView.h"

using namespace metertest;

namespace {

// Every test starts with the board pushed over a plain root controller, so it is already live and
// has somewhere to go back to. The services count begins and ends of monitoring and hold the
// current delegate, while the host supplies touches, time and the app's state.
class FullScreenTest : public ::testing::Test {
 protected:
  // The meters, skin and mode names go into the services before the controller is built, so the
  // screen finds them from the start.
  void SetUp() override {
    svc.add(1, Pos(0, 0, 0.5f, 0.5f));
    svc.add(3, Pos(0.5f, 0, 1, 0.5f));
    svc.skin = SkinWithId(55);
    svc.strings = {{"KSVIMBNormalShow", "Normal"}, {"KSVIMBHudShow", "HUD"}, {"KSVIMBReverseHudShow", "Reversed"}};
    // Gravity along negative y is the upright reading, which gives angle 0. It is set before the
    // push, so the screen does not go live on a reading left from elsewhere.
    ui::Motion::shared().setAcceleration(0, -1, 0);
    nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    host.setRoot(nav);
    screen = std::make_shared<KSMeterBoardFullScreenViewController>(&svc);
    screen->setUnitUuid(Id(1));
    screen->setShowMode(0);
    nav->pushViewController(screen, false);
    host.advance(0.1);
  }
  // The motion object is shared by the whole process and outlives the fixture. The flat reading
  // put back here favours no angle for whatever runs next.
  void TearDown() override { ui::Motion::shared().setAcceleration(0, 0, -1); }

  // A finger down at one x and up at another, in the board's middle height.
  void swipe(double fromX, double toX, double held = 0.1) {
    // The x picks the third: in these tests 20 is left, 160 is middle and 300 is right.
    host.touch(ui::TouchPhase::Began, {{fromX, 300}});
    host.advance(held);
    // With equal ends no move is sent, so the gesture is a plain press and lift.
    if (toX != fromX) host.touch(ui::TouchPhase::Moved, {{toX, 300}});
    host.touch(ui::TouchPhase::Ended, {{toX, 300}});
  }

  // Members are destroyed in reverse order. The services come first because the screen was given
  // their address and must be gone before them.
  BoardServices svc;
  ui::TestHost host;
  std::shared_ptr<ui::NavigationController> nav;
  std::shared_ptr<KSMeterBoardFullScreenViewController> screen;
};

TEST_F(FullScreenTest, LiveWhileShownWithoutTheStatusBar) {
  EXPECT_EQ(svc.monitorBegins, 1);
  EXPECT_EQ(svc.monitorDelegate, screen.get());
  EXPECT_TRUE(screen->meterBoardView->myTimer());
  EXPECT_TRUE(host.app().statusBarHidden());
  EXPECT_EQ(screen->meterBoardView->meterViews().size(), 2u);
  EXPECT_EQ(screen->meterBoardView->skinInfo()->idxInfo->uuid, Id(55));
  EXPECT_EQ(screen->myPageController->numberOfPages(), 3);
  // The hints name the neighbours of mode 0 in the ring Normal, HUD, Reversed: one step back wraps
  // to 2, one step on is 1.
  EXPECT_EQ(screen->leftRangeLabel->text(), "Reversed");
  EXPECT_EQ(screen->rightRangeLabel->text(), "HUD");
}

TEST_F(FullScreenTest, SideTapsCycleTheModes) {
  struct Case {
    double x;
    std::vector<int> modes;
  };
  // A right tap goes one mode on, 0 to 1 to 2 to 0, and a left tap one back, 0 to 2 to 1 to 0.
  // Both rows end at 0, which the next row and the long touch below rely on.
  const Case cases[] = {{300, {1, 2, 0}}, {20, {2, 1, 0}}};
  // Both tables are indexed by the mode just reached: in mode 1 the left hint is Normal (0) and
  // the right one Reversed (2).
  const char* const left[] = {"Reversed", "Normal", "HUD"};
  const char* const right[] = {"HUD", "Reversed", "Normal"};
  for (const Case& c : cases) {
    for (int mode : c.modes) {
      swipe(c.x, c.x);
      EXPECT_EQ(screen->showMode(), mode) << c.x;
      EXPECT_EQ(screen->meterBoardView->showMode(), mode);
      EXPECT_EQ(screen->myPageController->currentPage(), mode);
      for (const auto& m : screen->meterBoardView->meterViews()) EXPECT_EQ(m->showMode(), mode);
      EXPECT_EQ(screen->leftRangeLabel->text(), left[mode]);
      EXPECT_EQ(screen->rightRangeLabel->text(), right[mode]);
      EXPECT_TRUE(screen->leftRangeLabel->hidden() && screen->rightRangeLabel->hidden());
    }
  }
  // Held longer than a tap, a touch still switches.
  swipe(300, 300, 3);
  // Three seconds is over the board's two-second limit for a single tap, so the switch has to come
  // from the zone messages. One step from 0 gives 1.
  EXPECT_EQ(screen->showMode(), 1);
  EXPECT_EQ(nav->topViewController(), screen);
}

TEST_F(FullScreenTest, HintsFollowTheFinger) {
  host.touch(ui::TouchPhase::Began, {{20, 300}});
  EXPECT_FALSE(screen->leftRangeLabel->hidden());
  EXPECT_TRUE(screen->midRangeLabel->hidden());
  host.touch(ui::TouchPhase::Moved, {{160, 300}});
  EXPECT_TRUE(screen->leftRangeLabel->hidden());
  EXPECT_FALSE(screen->midRangeLabel->hidden());
  host.touch(ui::TouchPhase::Moved, {{300, 300}});
  EXPECT_FALSE(screen->rightRangeLabel->hidden());
  // A lift at this x would have moved on to mode 1. A cancelled touch hides the hint and must
  // leave the mode at 0.
  host.touch(ui::TouchPhase::Cancelled, {{300, 300}});
  EXPECT_TRUE(screen->rightRangeLabel->hidden());
  EXPECT_EQ(screen->showMode(), 0);
}

TEST_F(FullScreenTest, ATouchLiftedInTheMiddleGoesBack) {
  // The touch starts in the left third and ends in the middle one, so the place of the lift
  // decides, not the place of the press.
  swipe(20, 160);
  host.advance(0.1);
  EXPECT_NE(nav->topViewController(), screen);
  EXPECT_FALSE(host.app().statusBarHidden());
  EXPECT_EQ(svc.monitorEnds, 1);
  EXPECT_FALSE(svc.monitorDelegate);
  // The fixture still holds the popped screen, which is why its timer and live state can be read
  // here.
  EXPECT_FALSE(screen->meterBoardView->myTimer());
  EXPECT_FALSE(screen->isLive());
}

TEST_F(FullScreenTest, HoldingThePhoneSidewaysTurnsTheMeters) {
  struct Case {
    double x, y;
    int angle;
  };
  // The rows run in order, and the second expects the angle left by the first. In the last row y
  // is larger than x, yet x still decides the turn.
  const Case cases[] = {
      {0.7, 0, -90}, {0.2, 0.1, -90},  // flat: the last angle stays
      {-0.7, 0, 90}, {0.3, -0.8, 0},   {0.61, 0.9, -90},
  };
  for (const Case& c : cases) {
    ui::Motion::shared().setAcceleration(c.x, c.y, 0);
    host.advance(1.0);
    for (const auto& m : screen->meterBoardView->meterViews()) EXPECT_EQ(m->transformAngleFlag(), c.angle) << c.x;
    EXPECT_EQ(screen->leftRangeLabel->transformAngleFlag(), c.angle);
    EXPECT_EQ(screen->midRangeLabel->transformAngleFlag(), c.angle);
  }
}

TEST_F(FullScreenTest, ComingBackFromTheBackgroundRestartsWhatItStopped) {
  host.app().enterBackground();
  host.pump();
  EXPECT_FALSE(screen->isLive());
  EXPECT_EQ(svc.monitorEnds, 1);
  EXPECT_FALSE(screen->meterBoardView->myTimer());
  // The count is taken while the screen is stopped and compared relatively, since other listeners
  // may sit on the shared motion object. Exactly one more afterwards means the screen registered
  // again, and not twice.
  const size_t listeners = ui::Motion::shared().listeners();

  host.app().enterForeground();
  host.pump();
  EXPECT_TRUE(screen->isLive());
  EXPECT_EQ(svc.monitorBegins, 2);
  EXPECT_EQ(svc.monitorDelegate, screen.get());
  // An assert, because the next line dereferences the timer.
  ASSERT_TRUE(screen->meterBoardView->myTimer());
  EXPECT_TRUE(screen->meterBoardView->myTimer()->isValid());
  EXPECT_EQ(ui::Motion::shared().listeners(), listeners + 1);
  ui::Motion::shared().setAcceleration(0.9, 0, 0);
  host.advance(1.0);
  // The angle was 0 before, so -90 shows that the new listener really drives the meters.
  EXPECT_EQ(screen->meterBoardView->meterViews()[0]->transformAngleFlag(), -90);
}

TEST_F(FullScreenTest, UpdatesFetchTheValuesAndAGoneScreenEndsMonitoring) {
  svc.stat = {{1, IntValue(42)}};
  // The update carries no value. The screen answers it by fetching from the services, where key 1
  // holds the current value.
  svc.monitorDelegate->onUpdated();
  EXPECT_EQ(screen->meterBoardView->meterViews()[0]->monitorValueMgr().destValue().curValue->dataValue->nValue, 42);
  nav->popViewController(false);
  host.pump();
  // The pop and this reset drop the stack's and the fixture's references. The delegate is a plain
  // pointer, so it must be cleared by then or it would dangle.
  screen.reset();
  EXPECT_FALSE(svc.monitorDelegate);
}

TEST_F(FullScreenTest, ARefusedBeginLeavesAnotherScreensMonitoringRunning) {
  nav->popViewController(false);
  host.pump();
  // The fixture's own screen goes first, so that its end of monitoring is already in the count
  // taken below.
  screen.reset();
  // Another screen monitors now: the facade refuses a second begin.
  struct Other : DEZUVDataUpdateDelegate {
    void onUpdated() override {}
  } other;
  svc.monitorDelegate = &other;
  const int ends = svc.monitorEnds;
  auto second = std::make_shared<KSMeterBoardFullScreenViewController>(&svc);
  second->setUnitUuid(Id(1));
  nav->pushViewController(second, false);
  host.advance(0.1);
  // The refused begin left the delegate alone. The second screen must therefore remember that it
  // does not own the monitoring, or its later stops would end the other's.
  EXPECT_EQ(svc.monitorDelegate, &other);
  // Going back, into the background and away ends nothing of the other's.
  host.app().enterBackground();
  host.pump();
  host.app().enterForeground();
  host.pump();
  nav->popViewController(false);
  host.pump();
  second.reset();
  EXPECT_EQ(svc.monitorEnds, ends);
  EXPECT_EQ(svc.monitorDelegate, &other);
  // The other delegate is a local of this test, while the services live on into the fixture's
  // teardown.
  svc.monitorDelegate = nullptr;
}

TEST_F(FullScreenTest, ABackButtonInTheCornerShowsTheWayOutInEveryMode) {
  swipe(300, 300);  // head-up: the board is mirrored, the button is not
  ASSERT_EQ(screen->showMode(), 1);
  host.render();
  // Converting to no particular view gives window coordinates, which the hit test and the touches
  // below use.
  const ui::Rect r = screen->closeBtn->convertRect(screen->closeBtn->bounds(), nullptr);
  EXPECT_FALSE(screen->closeBtn->hidden());
  EXPECT_GE(r.width(), 44);
  EXPECT_GE(r.height(), 44);
  const ui::Point at{r.midX(), r.midY()};
  // If another view lay on top, the touches below would exercise that view and say nothing about
  // the button.
  ASSERT_EQ(host.window().root()->hitTest(at), screen->closeBtn) << "the button is covered";
  // A finger that slides off the button before it lifts goes nowhere.
  host.touch(ui::TouchPhase::Began, {at});
  // The touch began on the button, so it stays the button's: the lift outside neither goes back
  // nor reaches a zone, and the mode remains 1.
  host.touch(ui::TouchPhase::Moved, {{at.x + 100, at.y + 200}});
  host.touch(ui::TouchPhase::Ended, {{at.x + 100, at.y + 200}});
  host.advance(0.1);
  ASSERT_EQ(nav->topViewController(), screen);
  EXPECT_EQ(screen->showMode(), 1) << "a touch on the button is no zone's";
  host.tap(at);
  host.advance(0.1);
  EXPECT_NE(nav->topViewController(), screen);
  EXPECT_FALSE(host.app().statusBarHidden());
  EXPECT_FALSE(screen->isLive());
  EXPECT_EQ(svc.monitorEnds, 1);
}

TEST_F(FullScreenTest, TheMiddleHintNamesTheWayBack) {
  // The fixture's strings have no such entry, so a second screen is built after it is added.
  svc.strings["KSVIMBGoBack"] = "Back";
  auto second = std::make_shared<KSMeterBoardFullScreenViewController>(&svc);
  second->setUnitUuid(Id(1));
  nav->pushViewController(second, false);
  host.advance(0.1);
  host.touch(ui::TouchPhase::Began, {{160, 300}});
  EXPECT_FALSE(second->midRangeLabel->hidden());
  EXPECT_EQ(second->midRangeLabel->text(), "Back");
  // Cancelled instead of lifted, because a lift in the middle would leave the screen before the
  // hint could be checked.
  host.touch(ui::TouchPhase::Cancelled, {{160, 300}});
  EXPECT_TRUE(second->midRangeLabel->hidden());
}

}  // namespace

TEST_F(FullScreenTest, WarningConnectionAndEncourageNoticesLeaveTheBoardUncovered) {
  // The app's own notice path: the tab bar controller shows them on the
  // screen at the top of its navigation stack.
  auto tabs = KSMgrController::create();
  auto appNav = std::make_shared<ui::NavigationController>(tabs);
  host.setRoot(appNav);
  auto board = std::make_shared<KSMeterBoardFullScreenViewController>(&svc);
  board->setUnitUuid(Id(1));
  appNav->pushViewController(board, false);
  host.advance(0.1);
  // Notices go to the top screen. Were that not the board, the checks at the end would pass
  // without testing anything.
  ASSERT_EQ(tabs->topScreen(), board);
  const size_t before = board->view()->subviews().size();
  auto warning = std::make_shared<DEZUVWarningContent>();
  warning->warnKind = 1;
  warning->warnContent = "Coolant hot";
  tabs->onVehicleWarnUnitHappened(Id(1), Id(1), warning);
  auto status = std::make_shared<DEZUVConnectStatusContent>();
  status->status = 3;
  status->statusContent = "Adapter connected";
  tabs->onVehicleStatusUpdated(Id(1), status);
  auto encourage = std::make_shared<DEZUVUserEncourageStatusInfo>();
  // A level gained and one scored record give the notice something to show.
  encourage->isUpLevel = true;
  encourage->level = 2;
  auto record = std::make_shared<OLIOSOLUserScoreEncourageRecord>();
  record->title = "Smooth drive";
  record->addScore = 10;
  encourage->encourageRecords =
      std::make_shared<std::vector<std::shared_ptr<OLIOSOLUserScoreEncourageRecord>>>(1, record);
  tabs->onUserEncourageStatusUpdate(encourage);
  host.advance(0.5);
  // The count catches any added view, and the tag looks for the notice view itself, even if it had
  // replaced another.
  EXPECT_EQ(board->view()->subviews().size(), before);
  EXPECT_FALSE(board->view()->viewWithTag(KSMsgConntentView::kTag));
  // The short toast (a mode hint) still shows.
  EXPECT_TRUE(KSMsg::showShortTermMsg(*board, "HUD"));
}
