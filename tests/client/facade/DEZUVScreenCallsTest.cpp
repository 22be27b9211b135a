// Screen calls from another thread while the logic switches accounts and
// while it stops: a thread keeps calling every manager the screens use (and
// the global manager's own reads) while the test registers an account, logs
// out and in again, and the logic stops and tears its managers down. Every
// call must answer (a value, or the failure answer while the logic reloads
// its managers or is gone) and nothing may race: this suite is meant for
// ThreadSanitizer too. The release of the stopped logic stays on the screens'
// thread, as the facade's stop runs there.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDriveRecordCurInfo.h"
#include "client/facade/DEZUVDriveRecordMgr.h"
#include "client/facade/DEZUVFuelCurInfo.h"
#include "client/facade/DEZUVFuelMgr.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVWarnDashBoard.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/OLCtrlApi.h"
#include "tests/client/facade/FacadeTestKit.h"

namespace {

struct CLoginEvents : IOLIOSGobalDelegate {
  void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override {
    ++logins;
    lastOnline = online;
  }
  void onUserLogout() override { ++logouts; }
  int logins = 0;
  int logouts = 0;
  bool lastOnline = false;
};

class DEZUVScreenCallsTest : public facadetest::FacadeTest {
 protected:
  // The managers are taken once, as the screens hold them; each round reads
  // something of every one of them and checks the answers' shapes.
  void ScreenRound(const std::shared_ptr<DEZUVGlobalMgr>& global) {
    auto user = global->userMgr();
    auto vi = global->viMgr();
    auto diag = global->diagMgr();
    auto warn = global->warnMgr();
    auto dr = global->driveRecordMgr();
    auto fuel = global->fuelMgr();
    const int vehicles = user->getVehicleCount();
    EXPECT_GE(vehicles, 0);
    const _DEZUVUuid_t vehicle = user->getCurSelVehicle();
    DEZUVVehicleInfo info;
    if (vehicles > 0) user->getVehicle(&info, 0);
    EXPECT_GE(vi->getUnitCnt(), 0);
    DOZERUZUnitIdxInfo board;
    vi->getUnitIdxInfo(&board, 0, vehicle);
    EXPECT_GE(vi->getSkinCnt(), 0);
    EXPECT_GE(diag->getUnitCnt(), 0);
    EXPECT_GE(diag->getRawModeMonitorItemCnt(), 0);
    EXPECT_GE(warn->getUnitCnt(), 0);
    DEZUVWarnUnitIdxInfo unit;
    if (warn->getUnitIdxInfo(&unit, 0)) {
      DEZUVWarnDashBoard rules;
      warn->getUnit(unit.uuid, &rules);
    }
    DEZUVMonitorItem item;
    warn->getRawMonitorItemByItemIdx(&item, 0);
    EXPECT_GE(warn->getUnitCntInVehicle(vehicle), 0);
    EXPECT_GE(dr->getMonitorItemCnt(), 0);
    DEZUVDriveRecordCurInfo cur;
    dr->getCurTourInfo(&cur, vehicle);
    EXPECT_GE(fuel->getMonitorItemCnt(), 0);
    DEZUVFuelCurInfo fuelCur;
    fuel->getCurTourInfo(&fuelCur, vehicle);
    global->getCurAccount();
    global->isLogined();
    global->getLocalAccountCnt();
    ++m_rounds;
  }

  // Starts the screens' thread; it runs rounds until told to stop.
  void StartScreens(const std::shared_ptr<DEZUVGlobalMgr>& global) {
    m_screens = std::thread([this, global] {
      while (!m_stop.load()) ScreenRound(global);
    });
  }
  void StopScreens() {
    m_stop = true;
    if (m_screens.joinable()) m_screens.join();
  }
  // Rounds done so far: the test waits for a few during each phase.
  kvtest::Outcome RoundsPass(int count) {
    const int target = m_rounds.load() + count;
    return PumpUntil([&] { return m_rounds.load() >= target; }, 60);
  }

  void TearDown() override {
    StopScreens();
    facadetest::FacadeTest::TearDown();
  }

  std::thread m_screens;
  std::atomic<bool> m_stop{false};
  std::atomic<int> m_rounds{0};
};

TEST_F(DEZUVScreenCallsTest, CallsFromAnotherThreadDuringAccountSwitchesAndTheStop) {
  ASSERT_TRUE(Start());
  std::shared_ptr<DEZUVGlobalMgr> global = DEZUVGlobalMgr::getInstance();
  auto events = std::make_shared<CLoginEvents>();
  global->addListener(events);
  StartScreens(global);
  ASSERT_TRUE(RoundsPass(3));

  // The switch to a new account and back and forth.
  ASSERT_TRUE(global->registerAccount("screens", "pw-62", nullptr));
  ASSERT_TRUE(PumpUntil([&] { return events->logins == 1; }));
  EXPECT_TRUE(events->lastOnline);
  ASSERT_TRUE(RoundsPass(3));
  ASSERT_TRUE(global->logoutAccount());
  ASSERT_TRUE(PumpUntil([&] { return events->logouts == 1; }));
  ASSERT_TRUE(RoundsPass(3));
  ASSERT_TRUE(global->loginAccount("screens", "pw-62"));
  ASSERT_TRUE(PumpUntil([&] { return events->logins == 2; }));
  ASSERT_TRUE(RoundsPass(3));
  EXPECT_EQ(global->getCurAccount(), "screens");

  // The logic's stop (what the facade's stop asks first): the screens keep
  // calling while it logs out and tears its managers down.
  ASSERT_EQ(OLGlobalUninit(), 0);
  ASSERT_TRUE(PumpUntil([] {
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl == nullptr || ctrl->GetPhase() == OL_PHASE_IDLE;
  }));
  ASSERT_TRUE(RoundsPass(3)) << "calls after the logic stopped still answer";
  auto warn = global->warnMgr();
  EXPECT_EQ(warn->getUnitCnt(), 0);
  EXPECT_EQ(global->userMgr()->getVehicleCount(), 0);

  // The release is the stop's last step, on the screens' own thread (the
  // facade's stop runs there); the managers answer the failure forms after it.
  StopScreens();
  EXPECT_FALSE(global->globalUninit()) << "the logic had stopped already";
  OLGlobalRelease();
  ScreenRound(global);
  EXPECT_EQ(warn->getRawMonitorItemCnt(), 0);
}

}  // namespace
