// The phone's position from the location manager to the vehicle core of a
// vehicle connected over the simulated adapter: the core sees exactly the
// position items the record marks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVLocationMgr.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "online/dashboards/OLVIVehicleUnitApi.h"
#include "platform/location/CScriptedLocationSource.h"
#include "platform/mainloop/MainLoop.h"
#include "platform/mainloop/ManualClock.h"
#include "tests/online/accounts/VehicleSelTestKit.h"

namespace {

class LocationToCore : public vseltest::VehicleSelTest {};

std::vector<int> ItemsTheCoreSees() {
  std::vector<int> items;
  for (int item = 1; item <= 7; ++item) {
    int on = 0;
    if (OLVIVehicleUnitIsUnitItemSupport(item, &on) == 0 && on != 0) items.push_back(item);
  }
  return items;
}

TEST_F(LocationToCore, TheCoreSeesExactlyThePositionItemsSet) {
  StartLogic();
  ConnectSimVehicle();
  ui::ManualClock clock;
  ui::MainLoop loop(clock);
  auto source = std::make_shared<CScriptedLocationSource>();
  DEZUVLocationMgr mgr(source, &loop);
  mgr.begin();

  // A 3D fix without a course goes as 2D: no altitude, no course.
  CLocation fix;
  fix.latitude = 39.908692;
  fix.longitude = 116.3974653;
  fix.horizontalAccuracy = 5;
  fix.verticalAccuracy = 8;
  fix.altitude = 40;
  fix.speed = 10;
  fix.timestamp = 1700000000;
  source->deliver({fix});
  loop.pump();
  const std::vector<int> twoD = {1, 2, 3, 6, 7};
  EXPECT_TRUE(vseltest::WaitUntil([&] { return ItemsTheCoreSees() == twoD; }, 30));
  EXPECT_EQ(ItemsTheCoreSees(), twoD);

  // Access denied and granted again: no kind is held, so a fix with a course
  // goes as 3D at once.
  source->setAuthorizationStatus(kLocationAuthDenied);
  source->setAuthorizationStatus(kLocationAuthWhenInUse);
  loop.pump();
  EXPECT_EQ(mgr.locationKindPre(), 0);
  fix.course = 90;
  fix.latitude += 0.01;
  source->deliver({fix});
  loop.pump();
  const std::vector<int> all = {1, 2, 3, 4, 5, 6, 7};
  EXPECT_TRUE(vseltest::WaitUntil([&] { return ItemsTheCoreSees() == all; }, 30));

  mgr.end();
}

// The statuses a vehicle's link reports, as a listener hears them.
class StatusListener : public IOLIOSGobalDelegate {
 public:
  std::vector<int> statuses;
  void onVehicleStatusUpdated(const _DEZUVUuid_t&, const std::shared_ptr<DEZUVConnectStatusContent>& s) override {
    statuses.push_back(s->status);
  }
};

// The facade started on the logic; a vehicle connects over the simulated
// adapter and its status events reach the listener on the main loop and
// begin location tracking.
TEST_F(LocationToCore, ConnectionEventsOfARealVehicleBeginLocationTracking) {
  ui::ManualClock clock;
  ui::MainLoop loop(clock);
  ui::MainLoop::setCurrent(&loop);
  std::shared_ptr<DEZUVGlobalMgr> mgr = DEZUVGlobalMgr::getInstance();
  auto listener = std::make_shared<StatusListener>();
  mgr->addListener(listener);
  ASSERT_TRUE(mgr->globalInitWithWorkPath(m_work, m_pack, 0));
  const _taguuid_t vehicle = ConnectSimVehicle();
  EXPECT_TRUE(vseltest::WaitUntil([&] {
    loop.pump();
    return !listener->statuses.empty() && listener->statuses.back() == 3;
  }, 60));
  EXPECT_TRUE(mgr->locMgr()->isStartuped());
  EXPECT_EQ(listener->statuses.front(), 2);  // the link comes up through state 2
  // The link's end is no status event: the user manager ends tracking after
  // a successful disconnect.
  ASSERT_EQ(OLUserVehicleSelDisconnectVehicle(), 0);
  mgr->setVehicleIdle();
  EXPECT_FALSE(mgr->locMgr()->isStartuped());
  (void)vehicle;
  EXPECT_TRUE(mgr->globalUninit());
  DEZUVGlobalMgr::releaseInstance();
  SysSetLogHook(nullptr);
  loop.pump();
  ui::MainLoop::setCurrent(nullptr);
}

}  // namespace
