#pragma once

// The account screens on the running facade: the facade's test kit with the
// logic's clock installed, the screens' scenes and seams on the facade, and a
// host with a navigation stack whose loop the facade delivers on.
#include <gtest/gtest.h>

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
    // The test clock's tick goes on while the screens wait.
    void Waited() override {
        tick += 2;
        SysTestClockSetTick(tick);
    }
    // The host and the navigation stack over the root page.
    void StartScreens() { ShowHost(); }

    uint32_t tick = 1000;
};
