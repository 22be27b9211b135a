#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "systemlib/system/systemapi.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/client/facade/ScopedTimeZone.h"

// A drive at a steady 60 km/h; a tour of 12 s (on the settable clock) is
// kept; while the car drives the settable clock runs ten times the real one.
inline const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 60},
    {adapter_sim::SIM_PHASE_CRUISE, 6000000, 60},
};
constexpr int kTourSeconds = 12;
constexpr int kDriveRate = 10;

// The running facade with the demo back end and the simulated car, in UTC,
// with the settable clock driven from the real one (a test speeds it up while
// the car drives).
class RecordsDemoFixture : public facadetest::FacadeCarTest {
protected:
    void SetUp() override {
        FacadeCarTest::SetUp();
        m_wall.Start();
    }
    void TearDown() override {
        FacadeCarTest::TearDown();
        m_wall.Stop();
        SysTestClockRemove();
    }
    // A new account, registered and logged in at the demo's cloud, with one
    // vehicle, the current one. The figures and reports need a logged-in user.
    bool RegisterWithVehicle(const std::string& name) {
        struct Watcher : IOLIOSGobalDelegate {
            int logins = 0;
            void onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { ++logins; }
        };
        auto watcher = std::make_shared<Watcher>();
        auto global = DEZUVGlobalMgr::getInstance();
        global->addListener(watcher);
        DEZUVUserSecondaryInfo info;
        info.nickName = name;
        const bool in = global->registerAccount(name, "secret_1", &info) &&
                        PumpUntil([&] { return watcher->logins > 0; }) && global->isLogined();
        global->removeListener(watcher.get());
        if (!in) return false;
        DEZUVVehicleInfo vehicle;
        vehicle.baseInfo = std::make_shared<DEZUVVehicleBaseInfo>();
        vehicle.baseInfo->gasPrice = 7.5f;
        return global->userMgr()->addVehicle(&vehicle) && global->userMgr()->selCurVehicle(vehicle.uuid);
    }
    static int ConnectState(const _taguuid_t& v) {
        int status = -1;
        return OLUserVehicleSelGetVehicleConnectStatus(&v, &status, nullptr) == 0 ? status : -1;
    }

    facadetest::ScopedTimeZone m_utc{"UTC"};
    vseltest::CClockDriver m_wall;
};
