// The demo account's first board on the running facade, its vehicle on the
// simulated adapter: idling, at speed, in the two head-up modes, and in the
// edit view, each compared with a reviewed reference picture.
// KV_UI_UPDATE_REFERENCES=1 writes the pictures for a person to look at.
#include <gtest/gtest.h>

#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "tests/ui/instruments/BoardDemoKit.h"
#include "ui/instruments/KSMeterBoardEditView.h"
#include "ui/instruments/KSMeterBoardFullScreenViewController.h"

namespace {

// Idle for a while, then up to 70 km/h and cruising.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_IDLE, 5000, 0},
    {adapter_sim::SIM_PHASE_ACCELERATE, 3000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};
constexpr uint32_t kSpeedItem = 1052;

class BoardDemo : public uidemo::ScreenDemoTest<facadetest::FacadeCarTest> {
 protected:
  void SetUp() override {
    FacadeCarTest::SetUp();
    ui::Strings::shared().set("KSVIMBNormalShow", "Normal");
    ui::Strings::shared().set("KSVIMBHudShow", "Head-up");
    ui::Strings::shared().set("KSVIMBReverseHudShow", "Reversed head-up");
  }
  void TearDown() override {
    screen.reset();
    TearDownLogicFirst();
    ui::Strings::shared().clear();
  }
  // The speed meter's latest value.
  int Speed() { return boarddemo::LatestValue(screen->meterBoardView.get(), kSpeedItem); }
  void ExpectReference(const char* name) {
    std::string why;
    EXPECT_TRUE(host->matchesReference(name, &why)) << why;
  }

  std::shared_ptr<KSMeterBoardFullScreenViewController> screen;
};

TEST_F(BoardDemo, FirstBoardIdlingAtSpeedHeadUpAndEdited) {
  ASSERT_TRUE(Start());
  host = std::make_unique<ui::TestHost>();
  const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 3);
  auto vi = DEZUVGlobalMgr::getInstance()->viMgr();
  DOZERUZUnitIdxInfo board;
  ASSERT_TRUE(vi->getUnitIdxInfo(&board, 0, vehicle));
  ASSERT_EQ(vi->getMeterCntInUnit(board.uuid), 4);
  ASSERT_NO_FATAL_FAILURE(boarddemo::SpreadOverQuarters(*vi, board.uuid));

  nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  host->setRoot(nav);
  screen = std::make_shared<KSMeterBoardFullScreenViewController>();
  screen->setUnitUuid(board.uuid);
  screen->setShowMode(0);
  nav->pushViewController(screen, false);
  ASSERT_EQ(screen->meterBoardView->meterViews().size(), 4u);
  ASSERT_TRUE(screen->isLive());

  // Idling: the engine runs, the car stands.
  ASSERT_TRUE(Until([&] { return Speed() == 0 && screen->meterBoardView->meterViews()[1]->monitorValueMgr()
                                                        .destValue().curValue->dataValue->nValue > 500; }));
  host->advance(3);  // the needles settle
  ExpectReference("board_demo_idle");

  // Cruising at 70 km/h.
  ASSERT_TRUE(Until([&] { return Speed() == 70; }, 40));
  host->advance(3);
  ExpectReference("board_demo_speed");
  // No more updates: the head-up pictures show the values of this one.
  ASSERT_TRUE(vi->endMonitorUnit());

  // The right third: head-up, then reversed head-up.
  screen->testRangeTapFinished(2);
  host->advance(3);
  EXPECT_EQ(screen->showMode(), 1);
  ExpectReference("board_demo_hud");
  screen->testRangeTapFinished(2);
  host->advance(3);
  EXPECT_EQ(screen->showMode(), 2);
  ExpectReference("board_demo_reversed_hud");

  // Back, then the board in the edit view with its second meter selected.
  screen->testRangeTapFinished(1);
  host->pump();
  EXPECT_FALSE(screen->isLive());
  auto page = std::make_shared<ui::ViewController>();
  nav->pushViewController(page, false);
  auto edit = std::make_shared<KSMeterBoardEditView>(ui::Rect(0, 20, 320, 548));
  page->view()->setBackgroundColor(ui::Color::white());
  page->view()->addSubview(edit);
  auto skin = std::make_shared<DOZERUZSkinInfo>();
  ASSERT_TRUE(vi->getSkin(DEZUVGlobalMgr::getInstance()->getCurVISkin(), skin.get()));
  edit->setSkinInfo(skin);
  edit->setUnitUuid(board.uuid);
  edit->dataUpdated();
  edit->setSeledMeter(1);
  host->advance(1);
  ExpectReference("board_demo_edit");
}

}  // namespace
