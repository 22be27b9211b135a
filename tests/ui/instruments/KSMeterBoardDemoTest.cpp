// The demo account's first board on the running facade, its vehicle on the
// simulated adapter: live while idling and at speed, then showing the
// figures of the reviewed pictures (idling, at speed, the two head-up modes)
// and in the edit view, each compared with its reference picture.
// KV_UI_UPDATE_REFERENCES=1 writes the pictures for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <mutex>

#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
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
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIMeterMonitorValue.h"

namespace {

// Idling until the test has seen it, then up to 70 km/h and cruising: the
// drive moves on when the test says so, not after a time that a loaded
// machine may spend connecting.
const adapter_sim::tagSimDriveSegment_t kIdle[] = {
    {adapter_sim::SIM_PHASE_IDLE, 600000, 0},
};
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 3000, 70},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 70},
};
constexpr uint32_t kSpeedItem = 1052;
constexpr uint32_t kEngineSpeedItem = 1051;
constexpr uint32_t kLoadItem = 1039;
constexpr uint32_t kCoolantItem = 1040;

// What the reviewed pictures show: speed, engine speed, load and coolant.
// The live values move with the simulated car's time (coolant warms, engine
// speed and load carry noise), so the pictures are of these figures, handed
// to the meters as a monitoring update hands them.
struct Figures {
  double speed, engineSpeed, load, coolant;
};
constexpr Figures kIdleFigures{0, 1075, 64 * 100.0 / 255, 20};
constexpr Figures kSpeedFigures{70, 2228, 100, 21};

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
  // Each meter shows its figure, converted by the facade as a monitoring
  // update is; the needles settle on the host's clock. Use under
  // ASSERT_NO_FATAL_FAILURE.
  void ShowFigures(const _DEZUVUuid_t& board, const Figures& f) {
    ASSERT_NO_FATAL_FAILURE(boarddemo::HandFigures(*screen->meterBoardView, board,
                                                   {{kSpeedItem, f.speed},
                                                    {kEngineSpeedItem, f.engineSpeed},
                                                    {kLoadItem, f.load},
                                                    {kCoolantItem, f.coolant}}));
    host->advance(3);  // the needles settle
  }
  void ExpectReference(const char* name) {
    std::string why;
    EXPECT_TRUE(host->matchesReference(name, &why)) << why;
  }

  std::shared_ptr<KSMeterBoardFullScreenViewController> screen;
};

TEST_F(BoardDemo, FirstBoardIdlingAtSpeedHeadUpAndEdited) {
  ASSERT_TRUE(Start());
  host = std::make_unique<ui::TestHost>();
  const _DEZUVUuid_t vehicle = ConnectCar(kIdle, 1);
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
  ASSERT_TRUE(Until([&] {
    return Speed() == 0 && boarddemo::LatestValue(screen->meterBoardView.get(), kEngineSpeedItem) > 500;
  }));
  // Then cruising at 70 km/h.
  {
    std::lock_guard<std::recursive_mutex> lock(m_streams.back()->Lock());
    m_streams.back()->Car().SetProfile(kDrive, 2);
  }
  ASSERT_TRUE(Until([&] { return Speed() == 70; }, 40));
  // No more updates: the pictures show the figures handed to the meters.
  ASSERT_TRUE(vi->endMonitorUnit());
  ASSERT_NO_FATAL_FAILURE(ShowFigures(board.uuid, kIdleFigures));
  ExpectReference("board_demo_idle");
  ASSERT_NO_FATAL_FAILURE(ShowFigures(board.uuid, kSpeedFigures));
  ExpectReference("board_demo_speed");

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
