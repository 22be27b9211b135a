// Global events from the online logic's threads to the listeners on the main
// loop, and what the connection status does to location tracking.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVLocationMgr.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "online/core/net/OLCBNRecords.h"
#include "tests/client/facade/FacadeTestKit.h"

namespace {

using facadetest::FacadeTest;

std::string Hex(const _DEZUVUuid_t& id) {
  char buf[33];
  _taguuid_t raw;
  std::memcpy(&raw, &id, sizeof(raw));
  SysUuidToStr(&raw, buf);
  return buf;
}

// Writes one line per event it hears.
class Recorder : public IOLIOSGobalDelegate {
 public:
  std::vector<std::string> log;
  std::shared_ptr<DEZUVUserEncourageStatusInfo> lastScore;
  std::shared_ptr<DEZUVConnectStatusContent> lastStatus;
  std::shared_ptr<DEZUVWarningContent> lastWarning;

  void onUserLoginedFailed(int error) override { log.push_back("3:" + std::to_string(error)); }
  void onUserLoginedOnline(bool online, const std::shared_ptr<DEZUVUserEncourageStatusInfo>& s) override {
    lastScore = s;
    log.push_back(std::string("4:") + (online ? "online" : "offline"));
  }
  void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& s) override {
    lastScore = s;
    log.push_back("5");
  }
  void onUserLogout() override { log.push_back("6"); }
  void onUserEncourageStatusUpdate(const std::shared_ptr<DEZUVUserEncourageStatusInfo>& s) override {
    lastScore = s;
    log.push_back("7");
  }
  void onNewNotify() override { log.push_back("8"); }
  void onNotifyPicUpdate(unsigned int id) override { log.push_back("9:" + std::to_string(id)); }
  void onVehicleStatusUpdated(const _DEZUVUuid_t& v, const std::shared_ptr<DEZUVConnectStatusContent>& s) override {
    lastStatus = s;
    log.push_back("10:" + Hex(v).substr(0, 8) + ":" + std::to_string(s->status));
  }
  void onVehicleWarnUnitHappened(const _DEZUVUuid_t& v, const _DEZUVUuid_t& u,
                                 const std::shared_ptr<DEZUVWarningContent>& w) override {
    lastWarning = w;
    log.push_back("11:" + Hex(v).substr(0, 8) + ":" + Hex(u).substr(0, 8) + ":" + std::to_string(w->warnKind));
  }
  void onVehicleFuelUpdate(const _DEZUVUuid_t& v) override { log.push_back("12:" + Hex(v).substr(0, 8)); }
  void onVehicleDRUpdate(const _DEZUVUuid_t& v) override { log.push_back("13:" + Hex(v).substr(0, 8)); }
  void onVehiclePosUpdate(const _DEZUVUuid_t& v) override { log.push_back("14:" + Hex(v).substr(0, 8)); }
  void onVehicleMileageUpdate(const _DEZUVUuid_t& v) override { log.push_back("15:" + Hex(v).substr(0, 8)); }
  void onVehicleDriveInfoUpdate(const _DEZUVUuid_t& v) override { log.push_back("16:" + Hex(v).substr(0, 8)); }
  void onEnterPause() override { log.push_back("17"); }
  void onRemainSecondEnterPause(int s) override { log.push_back("18:" + std::to_string(s)); }
  void onVehicleSelChanged() override { log.push_back("sel"); }
};

// Hears only the logout: the other events pass it by.
class LogoutOnly : public IOLIOSGobalDelegate {
 public:
  int logouts = 0;
  void onUserLogout() override { ++logouts; }
};

class GlobalEvents : public FacadeTest {
 protected:
  tagOLIFGobalSink_t Table() {
    tagOLIFGobalSink_t t;
    DEZUVGlobalMgr::getInstance()->fillGlobalSink(&t);
    return t;
  }
};

// The logic's side of every event from 3 to 18, raised on another thread the
// way its threads raise them; the score records and texts live only during
// each call.
void RaiseAll(const tagOLIFGobalSink_t& t) {
  void* c = t.context;
  const _taguuid_t vehicle{0xAAAA0001u, 1, 2, {3}};
  const _taguuid_t unit{0xBBBB0002u, 1, 2, {3}};
  t.OnUserLoginedFailed(c, -24);
  {
    std::vector<tagOLUserScoreEncourageRecord_t> bonus(2);
    std::memset(bonus.data(), 0, sizeof(tagOLUserScoreEncourageRecord_t) * 2);
    bonus[0].title[0] = u'A';
    bonus[0].score = 5;
    bonus[1].score = 7;
    tagOLUserEncourageStatusInfo_t s{1, 3, 900, 12000, 3600, 2, bonus.data()};
    t.OnUserLoginedOnline(c, 1, &s);
    std::memset(bonus.data(), 0xEE, sizeof(tagOLUserScoreEncourageRecord_t) * 2);
  }
  tagOLUserEncourageStatusInfo_t plain{0, 1, 2, 3, 4, 0, nullptr};
  t.OnUserOnline(c, &plain);
  t.OnUserLogout(c);
  t.OnUserEncourageStatusUpdate(c, &plain);
  t.OnNewNotify(c);
  t.OnNotifyPicUpdate(c, 77);
  std::u16string longText(600, u'x');
  t.OnVehicleStatusUpdated(c, &vehicle, 3, longText.c_str());
  t.OnVehicleWarnUnitHappened(c, &vehicle, &unit, 16, u"Coolant hot");
  t.OnVehicleFuelUpdate(c, &vehicle);
  t.OnVehicleDRUpdate(c, &vehicle);
  t.OnVehiclePosUpdate(c, &vehicle);
  t.OnVehicleMileageUpdate(c, &vehicle);
  t.OnVehicleDriveInfoUpdate(c, &vehicle);
  t.OnEnterPause(c);
  t.OnRemainSecondEnterPause(c, 30);
}

TEST_F(GlobalEvents, EveryEventReachesTheListenersInOrderOnTheMainLoop) {
  ASSERT_TRUE(Start());
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  auto first = std::make_shared<Recorder>();
  auto second = std::make_shared<LogoutOnly>();
  mgr->addListener(first);
  mgr->addListener(second);
  Pump();
  first->log.clear();
  const tagOLIFGobalSink_t table = Table();
  std::thread([&] { RaiseAll(table); }).join();
  EXPECT_TRUE(first->log.empty());  // nothing before the main loop turns
  Pump();
  const std::vector<std::string> expected = {
      "3:-24", "4:online", "5", "6", "7", "8", "9:77", "10:AAAA0001:3", "11:AAAA0001:BBBB0002:16",
      "12:AAAA0001", "13:AAAA0001", "14:AAAA0001", "15:AAAA0001", "16:AAAA0001", "17", "18:30"};
  // Events the logic raised by itself meanwhile may be mixed in; ours keep their order.
  std::vector<std::string> ours;
  for (const std::string& line : first->log) {
    if (std::find(expected.begin(), expected.end(), line) != expected.end()) ours.push_back(line);
  }
  EXPECT_EQ(ours, expected);
  EXPECT_EQ(second->logouts, 1);
  // The 600-unit text arrives as its first 511 units.
  ASSERT_TRUE(first->lastStatus);
  EXPECT_EQ(first->lastStatus->statusContent, std::string(511, 'x'));
  ASSERT_TRUE(first->lastWarning);
  EXPECT_EQ(first->lastWarning->warnContent, "Coolant hot");
}

// The records of a score status are the logic's only during its call: the
// event carries its own copy to the main loop.
TEST_F(GlobalEvents, ScoreRecordsOutliveTheCallback) {
  ASSERT_TRUE(Start());
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  auto rec = std::make_shared<Recorder>();
  mgr->addListener(rec);
  const tagOLIFGobalSink_t table = Table();
  std::thread([&] {
    auto bonus = std::make_unique<tagOLUserScoreEncourageRecord_t[]>(3);
    std::memset(bonus.get(), 0, sizeof(tagOLUserScoreEncourageRecord_t) * 3);
    const std::u16string title = u"Smooth week";
    std::copy(title.begin(), title.end(), bonus[1].title);
    bonus[0].score = 1;
    bonus[1].score = 2;
    bonus[2].score = 3;
    tagOLUserEncourageStatusInfo_t s{1, 6, 4321, 99000, 7200, 3, bonus.get()};
    table.OnUserEncourageStatusUpdate(table.context, &s);
  }).join();  // the records are freed here
  rec->lastScore.reset();
  Pump();
  ASSERT_TRUE(rec->lastScore);
  const DEZUVUserEncourageStatusInfo& s = *rec->lastScore;
  EXPECT_TRUE(s.isUpLevel);
  EXPECT_EQ(s.level, 6);
  EXPECT_EQ(s.score, 4321);
  EXPECT_EQ(s.driveDist, 99000);
  EXPECT_EQ(s.driveTime, 7200);
  ASSERT_EQ(s.encourageRecords->size(), 3u);
  EXPECT_EQ((*s.encourageRecords)[1]->title, "Smooth week");
  EXPECT_EQ((*s.encourageRecords)[2]->addScore, 3);
}

// Events raised while the start waits for the logic (the automatic login's
// outcome among them) and after a stop began never reach a listener.
TEST_F(GlobalEvents, EventsOutsideTheRunningLogicAreDropped) {
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  auto rec = std::make_shared<Recorder>();
  mgr->addListener(rec);
  const tagOLIFGobalSink_t table = Table();
  table.OnUserLogout(table.context);
  table.OnRemainSecondEnterPause(table.context, 5);
  ASSERT_TRUE(Start());
  Pump();
  for (const std::string& line : rec->log) {
    EXPECT_NE(line, "6");
    EXPECT_NE(line, "18:5");
    EXPECT_NE(line.substr(0, 2), "4:");
  }
  ASSERT_TRUE(mgr->globalUninit());
  rec->log.clear();
  table.OnNewNotify(table.context);
  Pump();
  EXPECT_TRUE(rec->log.empty());
}

TEST_F(GlobalEvents, ListenersByIdentity) {
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  auto a = std::make_shared<Recorder>();
  auto b = std::make_shared<Recorder>();
  mgr->addListener(a);
  mgr->addListener(a);
  EXPECT_EQ(mgr->listenerCount(), 1u);
  mgr->removeListener(a.get());
  EXPECT_EQ(mgr->listenerCount(), 0u);
  mgr->removeListener(b.get());  // unknown: nothing happens

  mgr->addListener(a);
  mgr->addListener(b);
  mgr->notifyVehicleSelChanged();
  EXPECT_EQ(a->log, std::vector<std::string>{"sel"});
  EXPECT_EQ(b->log, std::vector<std::string>{"sel"});
  // A listener that went away without removing itself is passed by.
  a.reset();
  mgr->notifyVehicleSelChanged();
  EXPECT_EQ(b->log.size(), 2u);
  EXPECT_EQ(mgr->listenerCount(), 1u);
}

// Listeners that change the list while an event walks it: everyone present
// when the event came hears it once, a gone entry ahead of them or not.
TEST_F(GlobalEvents, ListenersChangingTheListDuringAWalkMissNoOne) {
  struct Hook : IOLIOSGobalDelegate {
    std::function<void()> then;
    int heard = 0;
    void onVehicleSelChanged() override {
      ++heard;
      if (then) std::exchange(then, nullptr)();
    }
  };
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  struct Case {
    const char* what;
    bool adds;
  };
  for (const Case& c : {Case{"adds a listener", true}, Case{"removes itself", false}}) {
    SCOPED_TRACE(c.what);
    auto gone = std::make_shared<Hook>();
    auto changer = std::make_shared<Hook>();
    auto later = std::make_shared<Hook>();
    auto added = std::make_shared<Hook>();
    mgr->addListener(gone);
    mgr->addListener(changer);
    mgr->addListener(later);
    gone.reset();  // went away without removing itself: its entry stays ahead
    changer->then = [&] {
      if (c.adds) {
        mgr->addListener(added);
      } else {
        mgr->removeListener(changer.get());
      }
    };
    mgr->notifyVehicleSelChanged();
    EXPECT_EQ(changer->heard, 1);
    EXPECT_EQ(later->heard, 1);
    EXPECT_EQ(added->heard, c.adds ? 1 : 0) << "one added during the walk hears it too";
    EXPECT_EQ(mgr->listenerCount(), c.adds ? 3u : 1u);
    // The next event finds the list swept and in order.
    mgr->notifyVehicleSelChanged();
    EXPECT_EQ(changer->heard, c.adds ? 2 : 1);
    EXPECT_EQ(later->heard, 2);
    mgr->removeListener(changer.get());
    mgr->removeListener(later.get());
    mgr->removeListener(added.get());
    EXPECT_EQ(mgr->listenerCount(), 0u);
  }
}

// A vehicle's link status drives location tracking, listeners or not.
TEST_F(GlobalEvents, ConnectionStatusBeginsAndEndsLocationTracking) {
  ASSERT_TRUE(Start());
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  ASSERT_NE(mgr->locMgr(), nullptr);
  EXPECT_EQ(mgr->listenerCount(), 0u);
  const tagOLIFGobalSink_t table = Table();
  const _taguuid_t vehicle{1, 2, 3, {4}};
  struct Step {
    int status;
    bool tracking;
  };
  for (const Step& s : {Step{2, true}, Step{0, false}, Step{3, true}, Step{1, false}}) {
    table.OnVehicleStatusUpdated(table.context, &vehicle, s.status, u"");
    Pump();
    EXPECT_EQ(mgr->locMgr()->isStartuped(), s.tracking) << s.status;
  }
  table.OnVehicleStatusUpdated(table.context, &vehicle, 2, nullptr);
  Pump();
  EXPECT_TRUE(mgr->locMgr()->isStartuped());
  // A stop ends it as well.
  ASSERT_TRUE(mgr->globalUninit());
  EXPECT_FALSE(mgr->locMgr()->isStartuped());
}

}  // namespace
