// The global manager's operations and per-account settings on the online
// logic (demo back end).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVLocationMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVVehicleType.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "online/core/COLMgrCtrl.h"
#include "online/dashboards/OLVISkinApi.h"
#include "platform/foundation/CUserDefaults.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/client/facade/ScopedTimeZone.h"

namespace {

using facadetest::FacadeTest;

// Counts the login callbacks, so a test can start an operation and then poll a counter through
// PumpUntil until the logic has answered.
class LoginWatcher : public IOLIOSGobalDelegate {
 public:
  int online = 0;
  int failed = 0;
  int logouts = 0;
  void onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { ++online; }
  void onUserLoginedFailed(int) override { ++failed; }
  void onUserLogout() override { ++logouts; }
};

class GlobalOperations : public FacadeTest {
 protected:
  void SetUp() override {
    FacadeTest::SetUp();
    // Drops the shared settings object after the base has set up its work directory, so the next
    // use opens the store afresh. TearDown does the same, and no test inherits another's settings.
    CUserDefaults::setStandard(nullptr);
  }
  void TearDown() override {
    FacadeTest::TearDown();
    CUserDefaults::setStandard(nullptr);
  }

  std::shared_ptr<DEZUVGlobalMgr> Mgr() { return DEZUVGlobalMgr::getInstance(); }

  // Every switch of the account that is current now, in table order.
  std::vector<bool> Switches() {
    auto m = Mgr();
    return {m->isWarnVoiceTishi(), m->isWarnTishiContentSpeak(), m->isDeviceConnectedSucTishiSpeak(),
            m->isShakeChangeSkin(), m->isScreenLongLight()};
  }

  // Registers an account through the facade and waits for the logic to log it in.
  void RegisterAndWait(const std::string& name, const std::string& password) {
    // Listening starts before the registration call, so the login callback cannot arrive unseen.
    // The counter starts at 0 with each new watcher, which makes a second registration in the same
    // test wait for its own login.
    auto watcher = std::make_shared<LoginWatcher>();
    Mgr()->addListener(watcher);
    DEZUVUserSecondaryInfo info;
    info.nickName = name;
    // ASSERT_TRUE returns from the enclosing function, which must therefore be void. It ends this
    // helper alone, and the calling test carries on.
    ASSERT_TRUE(Mgr()->registerAccount(name, password, &info));
    ASSERT_TRUE(PumpUntil([&] { return watcher->online > 0; }));
    Mgr()->removeListener(watcher.get());
  }

  // Reads the id of the local skin at index 0 straight from the skin API, as the expected value
  // for what the manager answers. The bytes are copied because the two id types differ. The check
  // is an EXPECT since ASSERT cannot be used in a function that returns a value.
  _DEZUVUuid_t LocalSkin0() {
    tagOLVISkinIdxInfo_t idx{};
    EXPECT_EQ(OLVISkinGetSkinIdxInfoAtIdx(0, &idx), 0);
    _DEZUVUuid_t id;
    std::memcpy(&id, &idx.uuid, sizeof(id));
    return id;
  }
};

// A switch is kept under "<account>-<name>" as 1 for off and 0 for on. A key that was never
// written reads as 0, so a new account has every switch on without anything being stored.
TEST_F(GlobalOperations, SwitchesArePerAccountStoredInvertedAndKept) {
  ASSERT_TRUE(Start());
  auto m = Mgr();
  const std::string first = m->getCurAccount();
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(Switches(), std::vector<bool>(5, true));

  m->setWarnVoiceTishi(false);
  m->setShakeChangeSkin(false);
  // Turning a switch off and on again leaves its key in the file with value 0, unlike
  // screenLongLight below, which was never set and has no key.
  m->setShakeChangeSkin(true);
  EXPECT_EQ(Switches(), (std::vector<bool>{false, true, true, true, true}));
  const std::string file = m->userDefaults()->path();
  EXPECT_EQ(file, (std::filesystem::path(m_work) / CUserDefaults::kFileName).string());
  {
    // A second object on the same path shows what has reached the disk, not just what the
    // manager's own object holds in memory.
    CUserDefaults reopened(file);
    EXPECT_EQ(reopened.integerForKey(first + "-warnVoiceTishi"), 1);
    EXPECT_TRUE(reopened.hasKey(first + "-shakeChangeSkin"));
    EXPECT_EQ(reopened.integerForKey(first + "-shakeChangeSkin"), 0);
    EXPECT_FALSE(reopened.hasKey(first + "-screenLongLight"));
  }

  // The registration also logs alice in, so the key prefix changes and the first account's
  // switched-off voice warning no longer shows.
  RegisterAndWait("alice", "pw1");
  EXPECT_EQ(m->getCurAccount(), "alice");
  EXPECT_EQ(Switches(), std::vector<bool>(5, true));
  m->setScreenLongLight(false);
  EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true, true, false}));

  // A later process reads the same file.
  CUserDefaults::setStandard(nullptr);
  EXPECT_EQ(Switches(), (std::vector<bool>{true, true, true, true, false}));
  CUserDefaults reopened(file);
  // The first account's value is still there after alice's changes were written to the same file.
  EXPECT_EQ(reopened.integerForKey(first + "-warnVoiceTishi"), 1);
}

TEST_F(GlobalOperations, SkinInUseFallsBackToLocalSkinZeroWithoutTouchingTheKey) {
  ASSERT_TRUE(Start());
  auto m = Mgr();
  const _DEZUVUuid_t skin0 = LocalSkin0();
  ASSERT_FALSE(DEZUVUuidIsZero(skin0));
  EXPECT_TRUE(m->getCurVISkin() == skin0);  // nothing stored yet

  EXPECT_TRUE(m->setCurVISkin(skin0));
  EXPECT_TRUE(m->getCurVISkin() == skin0);

  // A skin that is gone: skin 0 again, the stored id left as it was.
  const _DEZUVUuid_t gone{0xDEADBEEFu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  // Setting succeeds although no skin has this id: the result tells whether the id was stored, and
  // the lookup happens in getCurVISkin.
  EXPECT_TRUE(m->setCurVISkin(gone));
  EXPECT_TRUE(m->getCurVISkin() == skin0);
  const std::string key = m->getCurAccount() + "-skinuuid";
  auto stored = m->userDefaults()->dataForKey(key);
  ASSERT_TRUE(stored.has_value());
  ASSERT_EQ(stored->size(), 16u);
  EXPECT_EQ(std::memcmp(stored->data(), &gone, 16), 0);

  // Fewer than 16 bytes under the key is no id.
  const uint8_t shortId[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  // 8 of the 16 bytes an id needs, so the read must fall back instead of building an id from a
  // partial value.
  m->userDefaults()->setData(shortId, sizeof(shortId), key);
  EXPECT_TRUE(m->getCurVISkin() == skin0);

  // A settings file that cannot be written: the skin is not taken, and the
  // one in use stays what the file holds.
  ASSERT_TRUE(m->setCurVISkin(skin0));
  const std::string file = m->userDefaults()->path();
  std::filesystem::remove(file);
  // A directory now stands where the file was. The entry inside keeps it from being empty, so it
  // can be neither opened for writing nor replaced by a rename.
  std::filesystem::create_directories(std::filesystem::path(file) / "blocked");
  EXPECT_FALSE(m->setCurVISkin(gone));
  // Reading through the same object shows that the refused id did not stay behind in memory
  // either.
  stored = m->userDefaults()->dataForKey(key);
  ASSERT_TRUE(stored.has_value());
  EXPECT_EQ(std::memcmp(stored->data(), &skin0, 16), 0);
  EXPECT_TRUE(m->getCurVISkin() == skin0);
  std::filesystem::remove_all(file);
}

// The bounds follow the local zone, not UTC. In a POSIX zone string the sign is reversed, so CST-8
// is eight hours ahead of UTC and its midnight falls at 16:00 UTC of the day before; rounding down
// to a multiple of 86400 would fail there.
TEST(GlobalDayBounds, AnyTimeOfADayGivesItsLocalStartAndEnd) {
  for (const char* tz : {"UTC", "CST-8"}) {
    facadetest::ScopedTimeZone zone(tz);
    SCOPED_TRACE(tz);
    struct tm noon = {};
    // tm_year counts from 1900 and tm_mon from 0, so this is 29 February 2024, a leap day. With
    // tm_isdst at -1, mktime works out daylight saving itself.
    noon.tm_year = 2024 - 1900;
    noon.tm_mon = 1;
    noon.tm_mday = 29;
    noon.tm_hour = 12;
    noon.tm_isdst = -1;
    const double midday = static_cast<double>(mktime(&noon));
    // Twelve hours before noon is midnight only because neither zone changes its clock on that
    // day.
    const double start = midday - 12 * 3600;
    // The first second, the one after it, noon, the last second, and a fraction within the last
    // second, which must still give the whole second start + 86399.
    for (double t : {start, start + 1, midday, start + 86399, start + 86399.9}) {
      EXPECT_EQ(DEZUVGlobalMgr::formatStatBeginDate(t), start) << t - start;
      EXPECT_EQ(DEZUVGlobalMgr::formatStatEndDate(t), start + 86399) << t - start;
      const time_t end = static_cast<time_t>(DEZUVGlobalMgr::formatStatEndDate(t));
      struct tm local = {};
      localtime_r(&end, &local);
      // Checks the end through the C library instead of by the same arithmetic: 23:59:59 packs to
      // 23 * 10000 + 59 * 100 + 59 = 235959.
      EXPECT_EQ(local.tm_hour * 10000 + local.tm_min * 100 + local.tm_sec, 235959);
      EXPECT_EQ(local.tm_mday, 29);
    }
    // One second past the end already belongs to the next day, so consecutive days neither overlap
    // nor leave a gap in whole seconds.
    EXPECT_EQ(DEZUVGlobalMgr::formatStatBeginDate(start + 86400), start + 86400);
  }
}

// Registers with 40 characters and logs in with the first 31. That works only if the password was
// cut to the same length at registration.
TEST_F(GlobalOperations, PasswordsAreCutTo31Units) {
  ASSERT_TRUE(Start());
  auto m = Mgr();
  const std::string password(40, 'p');
  RegisterAndWait("bob", password);
  // Added after the registration's login, so its online count covers the second login alone.
  auto watcher = std::make_shared<LoginWatcher>();
  m->addListener(watcher);
  ASSERT_TRUE(m->logoutAccount());
  ASSERT_TRUE(PumpUntil([&] { return watcher->logouts > 0; }));
  ASSERT_TRUE(m->loginAccount("bob", password.substr(0, 31)));
  // Waits for either outcome, so a refused password ends the wait at once and shows up as an
  // online count of 0.
  ASSERT_TRUE(PumpUntil([&] { return watcher->online + watcher->failed > 0; }));
  EXPECT_EQ(watcher->online, 1);
  EXPECT_EQ(m->getCurAccount(), "bob");
  EXPECT_TRUE(m->isLogined());
  // Two logins under one name must leave a single entry in the local list.
  int found = 0;
  for (int i = 0; i < m->getLocalAccountCnt(); ++i) {
    if (m->getLocalAccount(i) == "bob") ++found;
  }
  EXPECT_EQ(found, 1);
  EXPECT_EQ(m->getLocalAccount(1000), "");
}

// Walks down the catalogue from brand to group to type, each step using the typeID found by the
// one before, and checks that lookup by index and lookup by id agree on the name.
TEST_F(GlobalOperations, VehicleTypeCatalogueFillsOnlyOnSuccess) {
  ASSERT_TRUE(Start());
  auto m = Mgr();
  ASSERT_GT(m->getVehicleTypeBrandCnt(), 0);
  DEZUVVehicleType brand;
  ASSERT_TRUE(m->getVehicleTypeBrandAtIdx(brand, 0));
  EXPECT_NE(brand.typeID, 0u);
  EXPECT_TRUE(brand.name.has_value());
  DEZUVVehicleType same;
  ASSERT_TRUE(m->getVehicleTypeBrandById(same, brand.typeID));
  EXPECT_EQ(same.name, brand.name);
  const int groups = m->getVehicleTypeGroupCntByBrandId(brand.typeID);
  ASSERT_GT(groups, 0);
  DEZUVVehicleType group;
  ASSERT_TRUE(m->getVehicleTypeGroupByBrandId(group, brand.typeID, 0));
  ASSERT_GT(m->getVehicleTypeCntByGroupId(group.typeID), 0);
  DEZUVVehicleType type;
  ASSERT_TRUE(m->getVehicleTypeByGroupId(type, group.typeID, 0));
  DEZUVVehicleType byId;
  ASSERT_TRUE(m->getVehicleTypeById(byId, type.typeID));
  EXPECT_EQ(byId.name, type.name);

  // Marker values show that a failed lookup leaves the caller's object as it was. Valid group
  // indexes run from 0 to groups - 1, so groups itself is the first one out of range.
  DEZUVVehicleType untouched;
  untouched.typeID = 4242;
  untouched.name = "keep";
  EXPECT_FALSE(m->getVehicleTypeBrandAtIdx(untouched, 100000));
  EXPECT_FALSE(m->getVehicleTypeGroupByBrandId(untouched, brand.typeID, groups));
  EXPECT_EQ(untouched.typeID, 4242u);
  EXPECT_EQ(untouched.name, "keep");
}

TEST_F(GlobalOperations, BackgroundPausesAndResumesLocationTracking) {
  ASSERT_TRUE(Start());
  auto m = Mgr();
  m->locMgr()->begin();
  m->enterBGPause();
  EXPECT_FALSE(m->locMgr()->isStartuped());
  m->enterFGRun();
  EXPECT_TRUE(m->locMgr()->isStartuped());
  // Idle stops tracking for good: the pause and resume that follow must not start it again, since
  // resuming restarts only what was running when the pause came.
  m->setVehicleIdle();
  EXPECT_FALSE(m->locMgr()->isStartuped());
  m->enterBGPause();
  m->enterFGRun();
  EXPECT_FALSE(m->locMgr()->isStartuped());
  m->enterBGRun();
  m->enterFGRun();
}

// Before a start no logic exists, and asking must not make one.
TEST_F(GlobalOperations, NothingIsAskedBeforeTheLogicIsMade) {
  auto m = Mgr();
  EXPECT_EQ(m->getCurAccount(), "");
  EXPECT_FALSE(m->isLogined());
  EXPECT_EQ(m->getLocalAccountCnt(), 0);
  EXPECT_TRUE(m->isWarnVoiceTishi());
  EXPECT_TRUE(DEZUVUuidIsZero(m->getCurVISkin()));
  DEZUVVehicleType t;
  EXPECT_FALSE(m->getVehicleTypeById(t, 1));
  // Checked last, so that it covers every query above. OLPeekCtrl returns the existing control or
  // null and is used here because it does not create one.
  EXPECT_EQ(OLPeekCtrl(), nullptr);
}

TEST(GlobalGpsTransform, MovesPointsInsideChinaOnly) {
  // Coordinates are degrees times 100000, x being longitude: 11639747 is 116.39747 east and
  // 3990869 is 39.90869 north.
  _DEZUVShapePoint_t beijing{11639747, 3990869};
  DEZUVGlobalMgr::gpsTransform(&beijing);
  // Asks only for a shift of more than 0.001 degree, summed over both axes; direction and exact
  // size are left open.
  EXPECT_GT(std::abs(beijing.x - 11639747) + std::abs(beijing.y - 3990869), 100);
  _DEZUVShapePoint_t paris{235220, 4885660};
  DEZUVGlobalMgr::gpsTransform(&paris);
  EXPECT_EQ(paris.x, 235220);
  EXPECT_EQ(paris.y, 4885660);
  // A null point must be accepted and do nothing.
  DEZUVGlobalMgr::gpsTransform(nullptr);
}

}  // namespace
