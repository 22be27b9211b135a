#pragma once

// The account screens on the running facade: the facade's test kit with the
// logic's clock installed, the screens' scenes and seams on the facade, and a
// host with a navigation stack whose loop the facade delivers on.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "../../client/facade/FacadeTestKit.h"
#include "platform/ui/Strings.h"
#include "systemlib/system/systemapi.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSServiceServices.h"
#include "ui/shell/StaticTools.h"
#include "tests/ui/ScreenDemoKit.h"

class AccountFlow : public uidemo::ScreenDemoTest<facadetest::FacadeTest> {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        // The demo plays an offline service for logins in the wall second
        // that ends in 8: the wall clock stands on one that does not.
        SysTestClockInstall(1000, 1700000000);
        ui::Strings::shared().clear();
        StaticTools::setAppDocDir(m_dir + "/docs");
        KSAccountScenes::registerAll();
        KSAccountServices::shared() = KSAccountServices::facade();
        KSServiceServices::shared() = KSServiceServices::facade();
    }
    void TearDown() override {
        ScreenDemoTest::TearDown();
        SysTestClockRemove();
    }
    // The test clock's tick goes on while the screens wait, never faster
    // than real time nor more than 2 ms a turn: the logic's threads run in
    // real time, and a tick that raced ahead would time them out.
    // While tickHeld, the tick stays where the test put it: a time-based rule
    // of the logic then meets only the times the test sets.
    void Waited() override {
        const auto now = std::chrono::steady_clock::now();
        owedMs += std::chrono::duration<double, std::milli>(now - lastWaited).count();
        lastWaited = now;
        if (tickHeld) {
            owedMs = 0;
            return;
        }
        const uint32_t step = static_cast<uint32_t>(std::min(owedMs, 2.0));
        owedMs = std::min(owedMs - step, 2.0);
        tick += step;
        SysTestClockSetTick(tick);
    }
    // The host and the navigation stack over the root page.
    void StartScreens() { ShowHost(); }

    uint32_t tick = 1000;
    bool tickHeld = false;
    std::chrono::steady_clock::time_point lastWaited = std::chrono::steady_clock::now();
    double owedMs = 0;
};
