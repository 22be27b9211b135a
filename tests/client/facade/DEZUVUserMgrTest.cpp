// The user manager on the running online logic (demo back end, the
// application's pack, the default account), the main loop pumped by the
// test: the password change, the account's vehicles and the selection,
// notifications, the service provider of a vehicle with its bulletins and
// sessions, and the global manager's data-channel log. Provider data is put
// into the account's storage directly, as the cloud would have left it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDataChunnelLogRecord.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVNotify.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVUserStatusInfo.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "client/facade/OLIOSSPBulletin.h"
#include "client/facade/OLIOSSPGroup.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/WaitKit.h"

namespace {

using facadetest::FacadeTest;
namespace fs = std::filesystem;

struct COneShot : IOLIOSDelegate {
  void onFinished(int result) override { results.push_back(result); }
  std::vector<int> results;
};

struct CSearch : DEZUVSearchDelegate {
  void onFinished(int result) override { results.push_back(result); }
  std::vector<int> results;
};

struct CSelListener : IOLIOSGobalDelegate {
  void onVehicleSelChanged() override { ++changes; }
  void onUserLoginedOnline(bool isOnline, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override {
    online += isOnline ? 1 : 0;
    ++logins;
  }
  int changes = 0;
  int online = 0;
  int logins = 0;
};

_DEZUVUuid_t Id(uint8_t fill) {
  _DEZUVUuid_t id;
  std::memset(&id, fill, sizeof(id));
  return id;
}

class UserMgrTest : public FacadeTest {
 protected:
  std::shared_ptr<DEZUVUserMgr> Mgr() { return DEZUVGlobalMgr::getInstance()->userMgr(); }
  IOLCBSMgrSinkUser* Sto() { return OLPeekCtrl()->GetStorage()->GetStoCtrlUser(); }

  // A new account (no vehicles), logged in at the demo's cloud.
  bool RegisterOnline(const std::string& name, const std::string& password) {
    auto watcher = std::make_shared<CSelListener>();
    auto global = DEZUVGlobalMgr::getInstance();
    global->addListener(watcher);
    DEZUVUserSecondaryInfo info;
    info.nickName = name;
    const bool ok = global->registerAccount(name, password, &info) &&
                    PumpUntil([&] { return watcher->logins > 0; }) && watcher->online > 0 &&
                    global->isOnlineLogined();
    global->removeListener(watcher.get());
    return ok;
  }

  // Until the logic runs no password change any more: it checks the old
  // password of a probe (-24) instead of refusing as busy (-1). The main
  // loop is not pumped, so outcomes stay queued for it.
  static void WaitPasswordChangeIdle() {
    const tagOLIFUserModifyPWSink_t probe{nullptr, [](void*, int) {}};
    EXPECT_TRUE(kvtest::PollUntil("the end of the logic's password change (a probe answered -24)",
                                  [&] { return OLUserInfoModifyPassword(u"x", u"wrong", &probe) == -24; }));
  }

  // A vehicle of the account with a service provider of that id.
  _DEZUVUuid_t VehicleWithProvider(uint8_t fill, int32_t providerId) {
    const _DEZUVUuid_t id = Id(fill);
    tagOLCBNVehicleInfo_t vehicle{};
    vehicle.base.vehicleId = DEZUVUuidToRecord(id);
    Sto()->AddVehicle(&vehicle);
    if (providerId != 0) {
      tagOLCBNSPGroup_t group{};
      group.providerId = providerId;
      Sto()->SetGroup(&vehicle.base.vehicleId, &group);
    }
    return id;
  }
};

TEST_F(UserMgrTest, ManagerIsMadeWithTheGlobalManager) {
  auto mgr = Mgr();
  ASSERT_TRUE(mgr);
  EXPECT_EQ(mgr->passwordUpdateId(), 1);
  EXPECT_EQ(mgr->searchSPBulletinsId(), 1);
  EXPECT_EQ(mgr->spSuccorSessionCommitId(), 1);
  EXPECT_EQ(mgr->searchSPRepairSessionsId(), 1);
  EXPECT_EQ(mgr->deviceFileOptId(), 1);
  // Before the start nothing answers and nothing is made.
  EXPECT_EQ(mgr->getVehicleCount(), 0);
  EXPECT_FALSE(mgr->deviceSelfCheck(nullptr));
  EXPECT_FALSE(DEZUVGlobalMgr::getInstance()->dataChunnelLogBeginIter());
  EXPECT_EQ(OLPeekCtrl(), nullptr);
}

TEST_F(UserMgrTest, PasswordChangeSupersededAndRefused) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RegisterOnline("carol", "pw0"));
  auto mgr = Mgr();
  // A wrong old password: -24 at once, NO, the slot cleared.
  COneShot wrong;
  EXPECT_FALSE(mgr->modifyPassword("pw1", "not-the-password", &wrong));
  EXPECT_EQ(mgr->passwordUpdateDelegate(), nullptr);

  // The first change completes at the logic, its outcome still queued for
  // the main thread; a second change supersedes it before it is delivered.
  COneShot first, second;
  ASSERT_TRUE(mgr->modifyPassword("pw1", "pw0", &first));
  EXPECT_EQ(mgr->passwordUpdateDelegate(), &first);
  // The logic finishes the first change; nothing is pumped meanwhile.
  WaitPasswordChangeIdle();
  ASSERT_TRUE(mgr->modifyPassword("pw2", "pw1", &second));
  ASSERT_TRUE(PumpUntil([&] { return !second.results.empty(); }));
  Pump();
  EXPECT_TRUE(first.results.empty()) << "the superseded change is never heard";
  EXPECT_EQ(second.results, std::vector<int>{0});
  EXPECT_EQ(mgr->passwordUpdateDelegate(), nullptr) << "one-shot";
  EXPECT_TRUE(wrong.results.empty());
}

// A change the logic refuses (one still runs, or its old password does not
// match) is not the pending change: the pending one is still heard.
TEST_F(UserMgrTest, ARefusedPasswordChangeLeavesThePendingOneToBeHeard) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RegisterOnline("dave", "pw0"));
  auto mgr = Mgr();
  COneShot pending, refused;
  ASSERT_TRUE(mgr->modifyPassword("pw1", "pw0", &pending));
  const int64_t id = mgr->passwordUpdateId();
  EXPECT_FALSE(mgr->modifyPassword("pw2", "not-the-password", &refused));
  EXPECT_EQ(mgr->passwordUpdateId(), id);
  EXPECT_EQ(mgr->passwordUpdateDelegate(), &pending);
  ASSERT_TRUE(PumpUntil([&] { return !pending.results.empty(); }, 10));
  EXPECT_EQ(pending.results, std::vector<int>{0});
  EXPECT_TRUE(refused.results.empty());
  EXPECT_EQ(mgr->passwordUpdateDelegate(), nullptr) << "one-shot";
}

// A delegate that goes away before its outcome withdraws itself: the outcome
// then reaches no one (under AddressSanitizer: nothing reads the gone
// delegate), and another delegate's request is left alone.
TEST_F(UserMgrTest, AWithdrawnDelegateHearsNothing) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RegisterOnline("erin", "pw0"));
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = VehicleWithProvider(0x5E, 42);
  auto goneChange = std::make_unique<COneShot>();
  auto goneCommit = std::make_unique<COneShot>();
  COneShot other;
  ASSERT_TRUE(mgr->modifyPassword("pw1", "pw0", goneChange.get()));
  OLIOSSPSuccorSession rescue;
  ASSERT_TRUE(mgr->commitSuccorSession(&rescue, vehicle, goneCommit.get()));
  mgr->withdrawDelegate(&other);
  mgr->withdrawDelegate(nullptr);
  EXPECT_EQ(mgr->passwordUpdateDelegate(), goneChange.get());
  EXPECT_EQ(mgr->spSuccorSessionCommintDelegate(), goneCommit.get());
  mgr->withdrawDelegate(goneChange.get());
  mgr->withdrawDelegate(goneCommit.get());
  EXPECT_EQ(mgr->passwordUpdateDelegate(), nullptr);
  EXPECT_EQ(mgr->spSuccorSessionCommintDelegate(), nullptr);
  goneChange.reset();
  goneCommit.reset();

  // Both requests go on at the logic; their outcomes arrive and are dropped.
  WaitPasswordChangeIdle();
  COneShot next;
  ASSERT_TRUE(PumpUntil([&] { return mgr->commitSuccorSession(&rescue, vehicle, &next); }));
  ASSERT_TRUE(PumpUntil([&] { return !next.results.empty(); }));
  Pump();
  EXPECT_EQ(next.results.size(), 1u);
  // The withdrawn change went through all the same.
  COneShot again;
  ASSERT_TRUE(mgr->modifyPassword("pw2", "pw1", &again));
  ASSERT_TRUE(PumpUntil([&] { return !again.results.empty(); }));
  EXPECT_EQ(again.results, std::vector<int>{0});
}

TEST_F(UserMgrTest, VehiclesAndTheSelection) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  auto listener = std::make_shared<CSelListener>();
  DEZUVGlobalMgr::getInstance()->addListener(listener);
  const int count = mgr->getVehicleCount();
  ASSERT_GE(count, 1) << "the pack's default vehicle";
  DEZUVVehicleInfo first;
  ASSERT_TRUE(mgr->getVehicle(&first, 0));
  EXPECT_EQ(mgr->getVehicleIdx(first.uuid), 0);
  EXPECT_EQ(mgr->getVehicleIdx(Id(0x77)), count) << "unknown: the count";
  DEZUVVehicleInfo untouched;
  untouched.uuid = Id(0x11);
  EXPECT_FALSE(mgr->getVehicle(&untouched, count));
  EXPECT_FALSE(mgr->getVehicle(&untouched, Id(0x77)));
  EXPECT_EQ(untouched.uuid, Id(0x11));
  EXPECT_FALSE(mgr->getVehicle(nullptr, 0));

  // A new vehicle gets its id from the logic.
  DEZUVVehicleInfo added;
  added.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
  added.baseInfo->vehicleID = "KV-1";
  ASSERT_TRUE(mgr->addVehicle(&added));
  EXPECT_FALSE(DEZUVUuidIsZero(added.uuid));
  EXPECT_EQ(mgr->getVehicleCount(), count + 1);
  EXPECT_EQ(mgr->getVehicleIdx(added.uuid), count);
  DEZUVVehicleInfo byId;
  ASSERT_TRUE(mgr->getVehicle(&byId, added.uuid));
  EXPECT_EQ(byId.baseInfo->vehicleID, "KV-1");
  DEZUVVehicleBaseInfo base;
  base.vehicleID = "KV-2";
  EXPECT_TRUE(mgr->modifyVehicle(added.uuid, &base));
  ASSERT_TRUE(mgr->getVehicle(&byId, added.uuid));
  EXPECT_EQ(byId.baseInfo->vehicleID, "KV-2");
  // The same values again change nothing, and nothing failed: the vehicle
  // holds what was asked for (an editor that saves all its parts at once
  // relies on it).
  EXPECT_TRUE(mgr->modifyVehicle(added.uuid, byId.baseInfo.get()));
  EXPECT_FALSE(mgr->modifyVehicle(Id(0x77), byId.baseInfo.get())) << "an unknown vehicle still fails";

  // Selection: the start selected the first vehicle.
  EXPECT_EQ(mgr->getCurSelVehicle(), first.uuid);
  EXPECT_TRUE(mgr->isCurVehicle(first.uuid));
  EXPECT_FALSE(mgr->isCurVehicle(_DEZUVUuid_t{}));
  EXPECT_TRUE(mgr->selCurVehicle(first.uuid));
  EXPECT_EQ(listener->changes, 0) << "selecting the selected vehicle";
  EXPECT_TRUE(mgr->selCurVehicle(added.uuid));
  EXPECT_EQ(listener->changes, 1);
  EXPECT_TRUE(mgr->isCurVehicle(added.uuid));
  EXPECT_FALSE(mgr->isConnectVehicle());
  EXPECT_FALSE(mgr->isConnectVehicle(added.uuid));

  // Deleting the selected vehicle selects the first vehicle left, and the
  // listeners hear of it; deleting one that is not selected changes nothing.
  ASSERT_TRUE(mgr->delVehicle(added.uuid));
  EXPECT_EQ(mgr->getVehicleCount(), count);
  EXPECT_EQ(mgr->getCurSelVehicle(), first.uuid);
  EXPECT_EQ(listener->changes, 2);
  EXPECT_FALSE(mgr->delVehicle(added.uuid));
  EXPECT_EQ(listener->changes, 2);
  DEZUVVehicleInfo spare;
  spare.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
  ASSERT_TRUE(mgr->addVehicle(&spare));
  ASSERT_TRUE(mgr->delVehicle(spare.uuid));
  EXPECT_EQ(mgr->getCurSelVehicle(), first.uuid);
  EXPECT_EQ(listener->changes, 2);

  auto info = mgr->getSecondaryInfo();
  ASSERT_TRUE(info);
  info->nickName = "Kes";
  EXPECT_TRUE(mgr->setSecondaryInfo(info.get()));
  EXPECT_EQ(mgr->getSecondaryInfo()->nickName, "Kes");
  EXPECT_TRUE(mgr->getStatInfo());
}

TEST_F(UserMgrTest, NoSelectionMakesTheZeroIdCurrent) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  DEZUVVehicleInfo first;
  ASSERT_TRUE(mgr->getVehicle(&first, 0));
  auto listener = std::make_shared<CSelListener>();
  DEZUVGlobalMgr::getInstance()->addListener(listener);
  ASSERT_TRUE(mgr->selCurVehicle(_DEZUVUuid_t{}));
  EXPECT_EQ(listener->changes, 1);
  EXPECT_TRUE(DEZUVUuidIsZero(mgr->getCurSelVehicle()));
  EXPECT_TRUE(mgr->isCurVehicle(_DEZUVUuid_t{}));
  EXPECT_FALSE(mgr->isCurVehicle(first.uuid));
  EXPECT_FALSE(mgr->isConnectVehicle(_DEZUVUuid_t{}));
}

// Deleting every vehicle while each is selected: the selection follows to
// the next one left and, after the last, none is selected (the zero id).
TEST_F(UserMgrTest, DeletingTheLastSelectedVehicleLeavesNoneSelected) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  auto listener = std::make_shared<CSelListener>();
  DEZUVGlobalMgr::getInstance()->addListener(listener);
  DEZUVVehicleInfo second;
  second.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
  ASSERT_TRUE(mgr->addVehicle(&second));
  int changes = 0;
  while (mgr->getVehicleCount() > 0) {
    DEZUVVehicleInfo selected;
    ASSERT_TRUE(mgr->getVehicle(&selected, mgr->getVehicleCount() - 1));
    ASSERT_TRUE(mgr->selCurVehicle(selected.uuid));
    changes = listener->changes;
    ASSERT_TRUE(mgr->delVehicle(selected.uuid));
    EXPECT_EQ(listener->changes, changes + 1);
    EXPECT_FALSE(mgr->getCurSelVehicle() == selected.uuid);
    if (mgr->getVehicleCount() > 0) {
      DEZUVVehicleInfo left;
      ASSERT_TRUE(mgr->getVehicle(&left, 0));
      EXPECT_EQ(mgr->getCurSelVehicle(), left.uuid);
    }
  }
  EXPECT_TRUE(DEZUVUuidIsZero(mgr->getCurSelVehicle()));
  _taguuid_t none{};
  EXPECT_EQ(OLUserVehicleSelGetCurSelVehicle(&none), -17) << "none selected, not the zero id";
  EXPECT_FALSE(mgr->connectVehicle());
}

TEST_F(UserMgrTest, NotificationPages) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  mgr->delAllNotify();
  // Three notifications, the second with two pictures (one of them stored).
  tagOLNotify_t seeded[3]{};
  char16_t pictures[2][64] = {u"p1", u"p2"};
  for (int i = 0; i < 3; ++i) {
    seeded[i].id = 10 + i;
    seeded[i].time = 1700000000 + i;
    SysWcsCpy(seeded[i].title, 32, u"Hello");
  }
  seeded[1].picCount = 2;
  seeded[1].pictures = pictures;
  ASSERT_EQ(Sto()->AddNotifies(3, seeded), 0);
  const std::string pic = m_dir + "/p1.png";
  std::ofstream(pic) << "png";
  Sto()->SetNotifyPic(11, u"p1", pic.c_str());

  EXPECT_EQ(mgr->getNotifyCnt(), 3);
  EXPECT_EQ(mgr->getUnreadedNotifyCnt(), 3);
  EXPECT_FALSE(mgr->getNotifyByStartIdx(0, -1)) << "a negative count";
  EXPECT_FALSE(mgr->getNotifyByStartIdx(-1, 2)) << "a negative start";
  auto none = mgr->getNotifyByStartIdx(0, 0);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());

  // A page larger than the list: count objects, the surplus empty.
  auto page = mgr->getNotifyByStartIdx(1, 5);
  ASSERT_TRUE(page);
  ASSERT_EQ(page->size(), 5u);
  std::vector<uint32_t> ids;
  for (const auto& n : *page) ids.push_back(n->notifyId);
  EXPECT_EQ(ids.size(), 5u);
  EXPECT_EQ(ids[2], 0u);
  EXPECT_EQ(ids[3], 0u);
  EXPECT_EQ(ids[4], 0u);
  int withPictures = 0;
  for (int i = 0; i < 2; ++i) {
    const auto& n = (*page)[i];
    EXPECT_TRUE(n->notifyId == 11 || n->notifyId == 12);
    if (n->picFilePaths && n->picFilePaths->size() == 2) {
      ++withPictures;
      EXPECT_EQ(n->picFilePaths->size(), 2u);
      EXPECT_FALSE((*n->picFilePaths)[0].empty()) << "the stored picture";
      EXPECT_TRUE((*n->picFilePaths)[1].empty()) << "not stored: its place kept empty";
    }
  }
  EXPECT_EQ(withPictures, 1);
  EXPECT_EQ((*page)[4]->title, "");
  ASSERT_TRUE((*page)[4]->picFilePaths);
  EXPECT_TRUE((*page)[4]->picFilePaths->empty()) << "as a record the logic left empty";
  auto past = mgr->getNotifyByStartIdx(7, 2);
  ASSERT_TRUE(past);
  EXPECT_EQ(past->size(), 2u);

  EXPECT_TRUE(mgr->setNotifyReaded(11));
  EXPECT_EQ(mgr->getUnreadedNotifyCnt(), 2);
  EXPECT_TRUE(mgr->delNotify(12));
  EXPECT_FALSE(mgr->delNotify(12));
  EXPECT_EQ(mgr->getNotifyCnt(), 2);
  EXPECT_TRUE(mgr->delAllNotify());
  EXPECT_EQ(mgr->getNotifyCnt(), 0);
}

TEST_F(UserMgrTest, ProviderAndBulletinSearch) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RegisterOnline("erin", "pw0"));
  auto mgr = Mgr();
  const _DEZUVUuid_t a = VehicleWithProvider(0x3C, 42);
  const _DEZUVUuid_t none = VehicleWithProvider(0x4D, 0);
  EXPECT_TRUE(mgr->hasSPByVehicle(a));
  EXPECT_FALSE(mgr->hasSPByVehicle(none));
  OLIOSSPGroup group;
  ASSERT_TRUE(mgr->getSP(&group, a));
  EXPECT_EQ(group.spId, 42u);
  ASSERT_TRUE(group.hotlines);
  EXPECT_EQ(group.getHotlineCnt(), 0);
  OLIOSSPGroup untouched;
  untouched.spId = 5;
  EXPECT_FALSE(mgr->getSP(&untouched, none));
  EXPECT_EQ(untouched.spId, 5u);

  // Ending a bulletin search with none open: NO.
  EXPECT_FALSE(mgr->searchBulletinsEndByVehicle(a));
  EXPECT_FALSE(mgr->searchBulletinsNextByVehicle(a));
  CSearch search;
  EXPECT_FALSE(mgr->searchBulletinsBeginByVehicle(none, 5, 100.0, 200.0, &search)) << "no provider";
  EXPECT_EQ(mgr->searchSPBulletinsId(), 2) << "a refused start keeps the id advanced";
  ASSERT_TRUE(mgr->searchBulletinsBeginByVehicle(a, 5, 100.0, 200.0, &search));
  CSearch other;
  EXPECT_FALSE(mgr->searchBulletinsBeginByVehicle(a, 5, 100.0, 200.0, &other)) << "one at a time";
  ASSERT_TRUE(PumpUntil([&] { return !search.results.empty(); }));
  EXPECT_TRUE(other.results.empty());
  EXPECT_TRUE(mgr->searchBulletinsEndByVehicle(a));
  EXPECT_FALSE(mgr->searchBulletinsEndByVehicle(a));
  EXPECT_EQ(mgr->getSearchBulletinsRetSearchBeginTimeByVehicle(a), 100.0);
  EXPECT_EQ(mgr->getSearchBulletinsRetSearchEndTimeByVehicle(a), 200.0);
  EXPECT_TRUE(mgr->getSearchBulletinsRetUpdateTimeByVehicle(a).has_value());
  EXPECT_EQ(mgr->getSearchBulletinsRetRecordCntByVehicle(none), 0);
  EXPECT_EQ(mgr->getSearchBulletinsRetRecordByVehicle(a, 0), nullptr);
  EXPECT_FALSE(mgr->getSearchBulletinsRetSearchBeginTimeByVehicle(none).has_value());
}

TEST_F(UserMgrTest, SessionSearchResultsBelongToTheirVehicle) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RegisterOnline("gwen", "pw0"));
  auto mgr = Mgr();
  const _DEZUVUuid_t a = VehicleWithProvider(0x3C, 42);
  const _DEZUVUuid_t b = VehicleWithProvider(0x4D, 43);
  const _taguuid_t ra = DEZUVUuidToRecord(a);

  // Stored results of earlier searches for A: two maintenance sessions, a
  // repair search whose range ended at 0, a rescue search.
  tagOLCBNSPMaintainSession_t sessions[2]{};
  sessions[0].time = 1700000000;
  SysWcsCpy(sessions[0].contact, 64, u"Ann");
  sessions[1].mileage = 77;
  Sto()->SetMaintainSearchRet(42, &ra, 1000, 2000, 1700000500, 2, sessions);
  Sto()->SetRepairSearchRet(42, &ra, 1000, 0, 1700000500, 1, sessions);
  tagOLCBNSPSuccorSession_t rescue{};
  rescue.succorType = 6;
  Sto()->SetSuccorSearchRet(42, &ra, -5, -1, 1700000500, 1, &rescue);

  EXPECT_EQ(mgr->getSearchMaintainSessionsRetRecordCntByVehicle(a), 2);
  EXPECT_EQ(mgr->getSearchMaintainSessionsRetRecordCntByVehicle(b), 0) << "asked for B";
  EXPECT_EQ(mgr->getSearchMaintainSessionsRetRecordByVehicle(b, 0), nullptr);
  EXPECT_FALSE(mgr->getSearchMaintainSessionsRetUpdateTimeByVehicle(b).has_value());
  EXPECT_FALSE(mgr->getSearchMaintainSessionsRetSearchBeginTimeByVehicle(b).has_value());
  auto s0 = mgr->getSearchMaintainSessionsRetRecordByVehicle(a, 0);
  ASSERT_TRUE(s0);
  EXPECT_EQ(s0->linkMan, "Ann");
  EXPECT_EQ(s0->bespeak, 1700000000.0);
  EXPECT_EQ(mgr->getSearchMaintainSessionsRetRecordByVehicle(a, 1)->curDistance, 77);
  EXPECT_EQ(mgr->getSearchMaintainSessionsRetRecordByVehicle(a, 2), nullptr);
  EXPECT_EQ(mgr->getSearchMaintainSessionsRetUpdateTimeByVehicle(a), 1700000500.0);
  EXPECT_EQ(mgr->getSearchMaintainSessionsRetSearchBeginTimeByVehicle(a), 1000.0);
  EXPECT_EQ(mgr->getSearchMaintainSessionsRetSearchEndTimeByVehicle(a), 2000.0);

  // The end-time rule: repair nil for 0; rescue nil for -1 (maintenance
  // would read any non-zero time).
  EXPECT_EQ(mgr->getSearchRepairSessionsRetSearchBeginTimeByVehicle(a), 1000.0);
  EXPECT_FALSE(mgr->getSearchRepairSessionsRetSearchEndTimeByVehicle(a).has_value());
  EXPECT_FALSE(mgr->getSearchSuccorSessionsRetSearchEndTimeByVehicle(a).has_value());
  EXPECT_FALSE(mgr->getSearchSuccorSessionsRetSearchBeginTimeByVehicle(a).has_value());
  Sto()->SetMaintainSearchRet(42, &ra, 1000, -1, 1700000500, 2, sessions);
  EXPECT_EQ(mgr->getSearchMaintainSessionsRetSearchEndTimeByVehicle(a), -1.0);
  auto r0 = mgr->getSearchSuccorSessionsRetRecordByVehicle(a, 0);
  ASSERT_TRUE(r0);
  EXPECT_EQ(r0->succorKind, 6);

  // Ends with nothing open answer YES; next answers NO.
  EXPECT_TRUE(mgr->searchMaintainSessionsEndByVehicle(a));
  EXPECT_TRUE(mgr->searchRepairSessionsEndByVehicle(a));
  EXPECT_TRUE(mgr->searchSuccorSessionsEndByVehicle(a));
  EXPECT_FALSE(mgr->searchMaintainSessionsNextByVehicle(a));
  CSearch search;
  EXPECT_FALSE(mgr->searchRepairSessionsBeginByVehicle(a, 5, 0.0, 10.0, nullptr)) << "no delegate";
  ASSERT_TRUE(mgr->searchRepairSessionsBeginByVehicle(b, 5, 10.0, 20.0, &search));
  EXPECT_FALSE(mgr->searchRepairSessionsBeginByVehicle(b, 5, 10.0, 20.0, &search));
  EXPECT_EQ(mgr->getSearchRepairSessionsRetSearchEndTimeByVehicle(b), 20.0) << "the open search's range";
  EXPECT_FALSE(mgr->getSearchRepairSessionsRetSearchEndTimeByVehicle(a).has_value());
  EXPECT_EQ(mgr->getSearchRepairSessionsRetRecordCntByVehicle(a), 0);
  ASSERT_TRUE(PumpUntil([&] { return !search.results.empty(); }));
  EXPECT_TRUE(mgr->searchRepairSessionsEndByVehicle(b));
}

TEST_F(UserMgrTest, RefusedCommitLeavesThePendingOneToBeDelivered) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(RegisterOnline("fred", "pw0"));
  auto mgr = Mgr();
  const _DEZUVUuid_t a = VehicleWithProvider(0x3C, 42);
  const _DEZUVUuid_t none = VehicleWithProvider(0x4D, 0);
  OLIOSSPSuccorSession rescue;
  rescue.remark = "flat tyre";
  COneShot pending, refused;
  ASSERT_TRUE(mgr->commitSuccorSession(&rescue, a, &pending));
  const int64_t id = mgr->spSuccorSessionCommitId();
  // Refused: the vehicle has no provider. The pending commit stays current.
  EXPECT_FALSE(mgr->commitSuccorSession(&rescue, none, &refused));
  EXPECT_EQ(mgr->spSuccorSessionCommitId(), id);
  EXPECT_EQ(mgr->spSuccorSessionCommintDelegate(), &pending);
  ASSERT_TRUE(PumpUntil([&] { return !pending.results.empty(); }));
  EXPECT_EQ(pending.results.size(), 1u);
  EXPECT_TRUE(refused.results.empty());
  EXPECT_EQ(mgr->spSuccorSessionCommintDelegate(), nullptr) << "one-shot";

  // The logic takes one commit of a kind at a time: a second one while the
  // first is pending is refused and the first is still heard.
  COneShot older, newer;
  OLIOSSPMaintainSession maintain;
  ASSERT_TRUE(mgr->commitMaintainSession(&maintain, a, &older));
  const int64_t maintainId = mgr->spMaintainSessionCommitId();
  if (!mgr->commitMaintainSession(&maintain, a, &newer)) {
    EXPECT_EQ(mgr->spMaintainSessionCommitId(), maintainId);
    ASSERT_TRUE(PumpUntil([&] { return !older.results.empty(); }));
    EXPECT_TRUE(newer.results.empty());
  } else {
    // The first had finished already: the newer supersedes it.
    ASSERT_TRUE(PumpUntil([&] { return !newer.results.empty(); }));
    Pump();
    EXPECT_TRUE(older.results.empty());
  }
  OLIOSSPRepairSession repair;
  EXPECT_FALSE(mgr->commitRepairSession(&repair, none, &refused));
}

TEST_F(UserMgrTest, DataChunnelLogRecordsPathsAndDeletion) {
  ASSERT_TRUE(Start());
  auto global = DEZUVGlobalMgr::getInstance();
  EXPECT_TRUE(global->dataChunnelLogEnable(true));
  EXPECT_TRUE(global->dataChunnelLogIsEnabled());
  EXPECT_TRUE(global->dataChunnelLogEnable(false));
  EXPECT_FALSE(global->dataChunnelLogIsEnabled());
  ASSERT_TRUE(global->dataChunnelLogBeginIter());
  EXPECT_EQ(global->dataChunnelLogGetRecordCount(), 0);
  DEZUVDataChunnelLogRecord record;
  record.size = 3;
  EXPECT_FALSE(global->dataChunnelLogGetRecord(&record, 0));
  EXPECT_EQ(record.size, 3) << "filled only on success";
  EXPECT_FALSE(global->dataChunnelLogGetRecordFilePathByIdx(0).has_value());
  EXPECT_TRUE(global->dataChunnelLogEndIter());
}

}  // namespace
