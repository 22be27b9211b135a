// The global manager's life, start and stop on the online logic (demo back
// end), the network table it builds and the log path to the printker.
#include "client/facade/DEZUVGlobalMgr.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "client/cloud/DEZUVNetCalls.h"
#include "client/cloud/DEZUVNetHead.h"
#include "client/cloud/DEZUVNetSinkDiagReport.h"
#include "client/cloud/DEZUVNetSinkGroup.h"
#include "client/cloud/DEZUVNetSinkSample.h"
#include "client/cloud/DEZUVNetSinkStat.h"
#include "client/cloud/DEZUVNetUnitEntries.h"
#include "client/cloud/DEZUVNetUserEntries.h"
#include "client/facade/DEZUVPrintk.h"
#include "client/facade/DEZUVSkinImageCache.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/accounts/OLVehicleRecords.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "online/core/net/OLCBNSinkMgr.h"
#include "online/dashboards/OLVIUnitApi.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tools/cloud_sim/CCloudSim.h"

namespace {

using facadetest::FacadeTest;
namespace fs = std::filesystem;

class CPrintk : public DEZUVPrintk {
 public:
  void onPrintk(const std::string& line) override {
    std::lock_guard<std::mutex> lock(mutex);
    lines.push_back(line);
  }
  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
  }
  std::mutex mutex;
  std::vector<std::string> lines;
};

_taguuid_t Selected() {
  _taguuid_t id{};
  EXPECT_EQ(OLUserVehicleSelGetCurSelVehicle(&id), 0);
  return id;
}

_taguuid_t VehicleAt(int index) {
  tagOLVehicleInfo_t info{};
  EXPECT_EQ(OLUserInfoGetVehicleAtIdx(index, &info), 0);
  return info.id;
}

bool Same(const _taguuid_t& a, const _taguuid_t& b) { return memcmp(&a, &b, sizeof(a)) == 0; }

bool IsZero(const _taguuid_t& id) {
  static const _taguuid_t zero{};
  return memcmp(&id, &zero, sizeof(id)) == 0;
}

class GlobalMgr : public FacadeTest {};

TEST_F(GlobalMgr, SingletonIsMadeOnceAndLookedUpWithoutMaking) {
  EXPECT_EQ(DEZUVGlobalMgr::peekInstance(), nullptr);
  std::shared_ptr<DEZUVGlobalMgr> a = DEZUVGlobalMgr::getInstance();
  EXPECT_EQ(DEZUVGlobalMgr::getInstance(), a);
  EXPECT_EQ(DEZUVGlobalMgr::peekInstance(), a);
  EXPECT_FALSE(a->isInited());
  ASSERT_NE(a->skinImageCache(), nullptr);
  ASSERT_NE(a->cacheImages(), nullptr);
  EXPECT_TRUE(a->cacheImages()->empty());
  EXPECT_EQ(a->printker(), nullptr);
  DEZUVGlobalMgr::releaseInstance();
  EXPECT_EQ(DEZUVGlobalMgr::peekInstance(), nullptr);
  EXPECT_EQ(DEZUVGlobalMgr::peekManager(&DEZUVGlobalMgr::viMgr), nullptr);
  std::shared_ptr<DEZUVGlobalMgr> b = DEZUVGlobalMgr::getInstance();
  EXPECT_NE(b, a);
}

// Threads that look up and make the singleton at once all get one object.
TEST_F(GlobalMgr, ConcurrentFirstUseMakesOneObject) {
  std::vector<std::shared_ptr<DEZUVGlobalMgr>> seen(6);
  std::vector<std::thread> threads;
  for (size_t i = 0; i < seen.size(); ++i) {
    threads.emplace_back([&seen, i] {
      if (i % 2 == 0) DEZUVGlobalMgr::peekInstance();
      seen[i] = DEZUVGlobalMgr::getInstance();
    });
  }
  for (std::thread& t : threads) t.join();
  for (const auto& s : seen) EXPECT_EQ(s, seen[0]);
}

TEST_F(GlobalMgr, NetworkTableHoldsTheSixtySevenEntriesInOrder) {
  using Fn = void (*)();
  static_assert(sizeof(tagOLCBNSinkMgr_t) == 67 * sizeof(Fn));
  auto f = [](auto fn) { return reinterpret_cast<Fn>(fn); };
  // Null: a slot the online logic types opaquely, which holds an entry of its own.
  const Fn expected[67] = {
      f(&DEZUVNetStart), f(&DEZUVNetStop), f(&DEZUVNetPause), f(&DEZUVNetResume),
      f(&DEZUVNetSearchDeviceVersion), f(&DEZUVNetDownloadDeviceSoftware),
      f(&DEZUVNetRegister), f(&DEZUVNetLogon), f(&DEZUVNetLogoff), f(&DEZUVNetUpdatePW), nullptr,
      f(&DEZUVNetUpdateUserPortrait), f(&DEZUVNetGetUserPortrait), nullptr, nullptr, nullptr, nullptr, nullptr,
      nullptr, f(&DEZUVNetUpdateVehicleDynaInfo), nullptr, f(&DEZUVNetSyncUser),
      f(&DEZUVNetUploadSample), f(&DEZUVNetSearchSamples), f(&DEZUVNetDownloadSample),
      f(&DEZUVNetSearchSkin), f(&DEZUVNetDownloadSkinPic), f(&DEZUVNetDownLoadSkin), f(&DEZUVNetSearchMBUnit),
      f(&DEZUVNetDownloadMBUnitPic), f(&DEZUVNetDownloadMBUnit), f(&DEZUVNetUploadMBUnitPic),
      f(&DEZUVNetVIGetMyUnitsSyncTime), f(&DEZUVNetVIDownloadMyUnits), f(&DEZUVNetVIUploadMyUnits),
      f(&DEZUVNetSearchDiagUnit), f(&DEZUVNetDownloadDiagUnitPic), f(&DEZUVNetDownloadDiagUnit),
      f(&DEZUVNetUploadDiagUnitPic), f(&DEZUVNetDiagGetMyUnitsSyncTime), f(&DEZUVNetDiagDownloadMyUnits),
      f(&DEZUVNetDiagUploadMyUnits), f(&DEZUVNetUploadDiagReport), f(&DEZUVNetSearchDiagReport),
      f(&DEZUVNetDownloadDiagReport),
      f(&DEZUVNetSearchWarnUnit), f(&DEZUVNetDownloadWarnUnitPic), f(&DEZUVNetDownloadWarnUnit),
      f(&DEZUVNetUploadWarnUnitPic), f(&DEZUVNetWarnGetMyUnitsSyncTime), f(&DEZUVNetWarnDownloadMyUnits),
      f(&DEZUVNetWarnUploadMyUnits),
      f(&DEZUVNetGetFuelSamples), f(&DEZUVNetGetTourSamples),
      f(&DEZUVNetSearchMyGroups), f(&DEZUVNetGroupDownloadLogo), f(&DEZUVNetGroupDownloadMemberPhoto),
      f(&DEZUVNetGroupGetBulletins), f(&DEZUVNetGroupGetBulletinPic), f(&DEZUVNetCommitMaintainSession),
      f(&DEZUVNetCommitRepairSession), f(&DEZUVNetCommitSuccorSession), f(&DEZUVNetQueryMaintainSessions),
      f(&DEZUVNetQueryRepairSessions), f(&DEZUVNetQuerySuccorSessions),
      f(&DEZUVNetSearchNotify), f(&DEZUVNetNotifyRequest2),
  };
  tagOLCBNSinkMgr_t table;
  memset(&table, 0xAB, sizeof(table));
  DEZUVGlobalMgr::getInstance()->buildNetIF(&table);
  Fn slots[67];
  memcpy(slots, &table, sizeof(slots));
  for (int i = 0; i < 67; ++i) {
    EXPECT_NE(slots[i], nullptr) << "entry " << i;
    if (expected[i] != nullptr) {
      EXPECT_EQ(slots[i], expected[i]) << "entry " << i;
    }
  }
  // The opaque slots are the user sub-table's 10, 13-18 and 20.
  for (int i : {10, 13, 14, 15, 16, 17, 18, 20}) EXPECT_EQ(expected[i], nullptr);
}

TEST_F(GlobalMgr, StartSelectsTheFirstVehicleAndStops) {
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  ASSERT_TRUE(Start());
  EXPECT_TRUE(mgr->isInited());
  EXPECT_EQ(mgr->workPath(), m_work);
  EXPECT_EQ(DEZUVNetWorkPath(), m_work);
  int vehicles = 0;
  ASSERT_EQ(OLUserInfoGetVehicleCount(&vehicles), 0);
  ASSERT_GT(vehicles, 0);
  const _taguuid_t first = VehicleAt(0);
  EXPECT_FALSE(IsZero(first));
  EXPECT_TRUE(Same(Selected(), first));

  EXPECT_TRUE(mgr->globalUninit());
  EXPECT_FALSE(mgr->isInited());
  EXPECT_EQ(OLPeekCtrl(), nullptr);
  // Nothing runs any more: a second stop is refused at once.
  EXPECT_FALSE(mgr->globalUninit());
}

// The account keeps no selection: the start selects its vehicle at index 0;
// with no vehicle, the zero id.
TEST_F(GlobalMgr, StartSelectsVehicleZeroWhenNoneIsSelected) {
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  ASSERT_TRUE(Start());
  const _taguuid_t first = VehicleAt(0);
  const _taguuid_t none{};
  ASSERT_EQ(OLUserVehicleSelSelCurVehicle(&none), 0);
  ASSERT_TRUE(IsZero(Selected()));
  ASSERT_TRUE(mgr->globalUninit());

  ASSERT_TRUE(Start());
  EXPECT_TRUE(Same(Selected(), first));

  // With no vehicle at all the zero id is selected, and the start succeeds.
  int count = 0;
  ASSERT_EQ(OLUserInfoGetVehicleCount(&count), 0);
  for (int i = 0; i < count; ++i) {
    const _taguuid_t id = VehicleAt(0);
    ASSERT_EQ(OLUserInfoDelVehicle(&id), 0);
  }
  ASSERT_TRUE(mgr->globalUninit());
  ASSERT_TRUE(Start());
  ASSERT_EQ(OLUserInfoGetVehicleCount(&count), 0);
  EXPECT_EQ(count, 0);
  _taguuid_t selected{};
  OLUserVehicleSelGetCurSelVehicle(&selected);
  EXPECT_TRUE(IsZero(selected));
}

// A listener added before the start hears that the start selected a vehicle,
// as it hears every other change of the selection; a start that finds a
// selection changes nothing and says nothing. The logic leaves no vehicle
// selected when the one the account remembers is no longer its own.
TEST_F(GlobalMgr, StartTellsItsListenersOfTheVehicleItSelects) {
  struct SelCounter : IOLIOSGobalDelegate {
    int changes = 0;
    void onVehicleSelChanged() override { ++changes; }
  };
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  ASSERT_TRUE(Start());
  const _taguuid_t gone{0x5A5A5A5A, 1, 2, {3}};
  OLPeekCtrl()->GetStorage()->GetStoCtrlUser()->SetSelectedVehicle(&gone);
  ASSERT_TRUE(mgr->globalUninit());

  auto listener = std::make_shared<SelCounter>();
  mgr->addListener(listener);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(IsZero(Selected()));
  EXPECT_EQ(listener->changes, 1);
  // Nothing remembered: the logic selects its first vehicle itself.
  OLPeekCtrl()->GetStorage()->GetStoCtrlUser()->SetSelectedVehicle(nullptr);
  ASSERT_TRUE(mgr->globalUninit());

  ASSERT_TRUE(Start());
  EXPECT_FALSE(IsZero(Selected()));
  EXPECT_EQ(listener->changes, 1);
  mgr->removeListener(listener.get());
}

// The logic gets the cloud client's table only when the client has an
// address; without one its demo back end answers.
TEST_F(GlobalMgr, CloudTableGoesToTheLogicOnlyWithABaseAddress) {
  CCloudSim sim;
  ASSERT_TRUE(sim.Start(CCloudSimOptions()));
  auto searchUnits = [this] {
    std::atomic<int> result{1};
    const tagOLIFSearchSink_t sink{&result, [](void* c, int r) { static_cast<std::atomic<int>*>(c)->store(r); },
                                   nullptr};
    EXPECT_EQ(OLVIUnitBeginSearchUnits(1, 10, &sink), 0);
    EXPECT_TRUE(PumpUntil([&] { return result.load() != 1; }));
    OLVIUnitEndSearchUnits();
  };
  // The cloud entry's lines come through the log path.
  auto printk = std::make_shared<CPrintk>();
  DEZUVGlobalMgr::getInstance()->setPrintker(printk);
  auto unitRequests = [&printk] {
    int n = 0;
    for (const std::string& line : printk->Lines()) n += line.rfind("OBDService::SearchMBUnit Begin", 0) == 0 ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(Start());
  searchUnits();
  EXPECT_EQ(unitRequests(), 0);
  ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->globalUninit());

  OBDAPIClient::SetBaseURLString(sim.BaseURL());
  OBDAPIClient::ReleaseSharedClient();
  ASSERT_TRUE(Start());
  searchUnits();
  EXPECT_EQ(unitRequests(), 1);
  ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->globalUninit());
  OBDAPIClient::ReleaseSharedClient();
  sim.Stop();
}

TEST_F(GlobalMgr, RefusedStartsAnswerNoAtOnce) {
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  // A work path of 512 bytes reaches the logic empty, which it refuses.
  std::string longPath = m_dir + "/";
  longPath.resize(512, 'w');
  EXPECT_FALSE(mgr->globalInitWithWorkPath(longPath, facadetest::PackPath(), 0));
  EXPECT_FALSE(mgr->isInited());
  EXPECT_EQ(OLPeekCtrl(), nullptr);
  std::error_code ec;
  EXPECT_FALSE(fs::exists(longPath, ec));

  // A second start while the logic runs.
  ASSERT_TRUE(Start());
  EXPECT_FALSE(Start());
  EXPECT_TRUE(mgr->isInited());
  EXPECT_TRUE(mgr->globalUninit());
}

TEST_F(GlobalMgr, StopWithoutWaitingReleasesTheLogic) {
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  // Not running: nothing to stop.
  mgr->globalUninitNoWait();
  EXPECT_FALSE(mgr->globalUninit());
  ASSERT_TRUE(Start());
  const auto t0 = std::chrono::steady_clock::now();
  mgr->globalUninitNoWait();
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(5));
  EXPECT_FALSE(mgr->isInited());
  EXPECT_EQ(OLPeekCtrl(), nullptr);
}

// The logic stalls in its teardown (here: the cloud client's stop hangs):
// the stop without waiting gives up after 4000 ms of the settable clock and
// releases the logic anyway, which then finishes and exits.
namespace stall {
std::mutex mutex;
std::condition_variable cv;
bool armed = false;
bool released = false;
int stalls = 0;
std::thread::id mainThread;
uint32_t waitBegan = 0;
uint32_t waitEnded = 0;

void Stall() {
  std::unique_lock<std::mutex> lock(mutex);
  if (armed && !released) {
    ++stalls;
    cv.notify_all();
    cv.wait_for(lock, std::chrono::seconds(20), [] { return released; });
  }
}

// Called around each timed wait while sleeps are instant: before the clock
// moves on by the wait's time-out (the stop's wait begins once the logic is
// stuck), and after it (the logic may go on).
void Settle() {
  if (std::this_thread::get_id() != mainThread) return;
  std::unique_lock<std::mutex> lock(mutex);
  if (waitBegan == 0) {
    cv.wait_for(lock, std::chrono::seconds(20), [] { return stalls > 0; });
    waitBegan = SysGetTickCount();
  } else if (!released) {
    waitEnded = SysGetTickCount();
    released = true;
    cv.notify_all();
  }
}
}  // namespace stall

TEST_F(GlobalMgr, StopWithoutWaitingGivesUpAfterFourSeconds) {
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  // With a cloud address the logic gets the cloud client's table, and stops
  // the client in its teardown.
  OBDAPIClient::SetBaseURLString("http://127.0.0.1:9/api/");
  DEZUVNetCalls::Shared().SetCancelTransfers(&stall::Stall);
  ASSERT_TRUE(Start());
  stall::mainThread = std::this_thread::get_id();
  {
    std::lock_guard<std::mutex> lock(stall::mutex);
    stall::armed = true;
  }
  SysTestClockInstall(1000, 1700000000);
  SysTestClockSetInstantSleep(1);
  SysTestClockSetSettleHook(&stall::Settle);
  mgr->globalUninitNoWait();
  SysTestClockRemove();
  DEZUVNetCalls::Shared().SetCancelTransfers(nullptr);
  DEZUVNetCalls::Shared().Start();
  EXPECT_FALSE(mgr->isInited());
  EXPECT_EQ(OLPeekCtrl(), nullptr);
  std::lock_guard<std::mutex> lock(stall::mutex);
  ASSERT_GT(stall::stalls, 0);
  EXPECT_TRUE(stall::released);
  EXPECT_GE(stall::waitEnded - stall::waitBegan, 4000u);
}

TEST_F(GlobalMgr, LogLinesReachThePrintkerInOrder) {
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  SysSetLogHook(&DEZUVGlobalMgr::logHook);
  // With none set nothing is posted.
  SysLog("before %d", 0);
  EXPECT_EQ(m_loop.pendingTasks(), 0u);
  auto printk = std::make_shared<CPrintk>();
  mgr->setPrintker(printk);
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 50; ++i) SysLog("t%d %d", t, i);
    });
  }
  for (std::thread& t : threads) t.join();
  EXPECT_TRUE(printk->Lines().empty());  // only the main loop delivers
  Pump();
  std::vector<std::string> lines = printk->Lines();
  ASSERT_EQ(lines.size(), 150u);
  for (int t = 0; t < 3; ++t) {
    int next = 0;
    for (const std::string& line : lines) {
      if (line.rfind("t" + std::to_string(t) + " ", 0) == 0) {
        EXPECT_EQ(line, "t" + std::to_string(t) + " " + std::to_string(next));
        ++next;
      }
    }
    EXPECT_EQ(next, 50);
  }
  // Taken away before its lines ran: they reach nobody.
  SysLog("late");
  mgr->setPrintker(nullptr);
  Pump();
  EXPECT_EQ(printk->Lines().size(), 150u);
}

// Released, the global manager is reached by nothing: neither the hook nor
// the deliveries it had queued.
TEST_F(GlobalMgr, NothingRunsAfterRelease) {
  auto printk = std::make_shared<CPrintk>();
  {
    std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
    mgr->setPrintker(printk);
    SysSetLogHook(&DEZUVGlobalMgr::logHook);
    SysLog("queued");
    EXPECT_EQ(m_loop.pendingTasks(), 1u);
  }
  DEZUVGlobalMgr::releaseInstance();
  SysLog("after");
  Pump();
  EXPECT_TRUE(printk->Lines().empty());
  EXPECT_EQ(printk.use_count(), 1);  // the global manager is gone
  EXPECT_EQ(DEZUVGlobalMgr::peekInstance(), nullptr);
}

// Released while the logic runs (the application ends without a stop): the
// logic's callbacks find nothing and make nothing.
TEST_F(GlobalMgr, ReleasedWhileRunningTheLogicStopsWithoutIt) {
  ASSERT_TRUE(Start());
  DEZUVGlobalMgr::releaseInstance();
  SysLog("after release");
  ASSERT_EQ(OLGlobalUninit(), 0);
  OLGlobalRelease();
  Pump();
  EXPECT_EQ(DEZUVGlobalMgr::peekInstance(), nullptr);
}

}  // namespace
