#pragma once

// The account screens on the running facade: the facade's test kit with the
// logic's clock installed, the screens' scenes and seams on the facade, and a
// host with a navigation stack whose loop the facade delivers on.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "../../client/facade/FacadeTestKit.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "systemlib/system/systemapi.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSServiceServices.h"
#include "ui/shell/StaticTools.h"

class AccountFlow : public facadetest::FacadeTest {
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
        nav.reset();
        host.reset();
        FacadeTest::TearDown();
        SysTestClockRemove();
    }
    // Turns the host's loop (where the facade delivers) until done holds.
    bool Until(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            host->pump();
            m_loop.pump();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            tick += 2;
            SysTestClockSetTick(tick);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The host and the navigation stack over the root page.
    void StartScreens() {
        host = std::make_unique<ui::TestHost>();
        nav = std::make_shared<ui::NavigationController>(rootPage);
        host->setRoot(nav);
        host->render();
    }
    std::shared_ptr<ui::ViewController> top() { return nav->topViewController(); }

    uint32_t tick = 1000;
    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav;
};
