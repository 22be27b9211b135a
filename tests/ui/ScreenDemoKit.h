// ScreenDemoKit.h - what the screens' tests on the running facade share: a
// test host showing a navigation controller over an empty root page, and
// the wait that turns the host's loop and the facade's until a condition
// holds (the logic's threads deliver into whichever is current).
//
//   class MyDemo : public uidemo::ScreenDemoTest<facadetest::FacadeCarTest> {};
//   TEST_F(MyDemo, X) {
//     ASSERT_TRUE(Start());
//     ShowHost();
//     ... ASSERT_TRUE(Until([&] { return top() == rootPage; }));
//   }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "tests/WaitKit.h"

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/ViewController.h"

namespace uidemo {

// Base is facadetest::FacadeTest or one of its kin.
template <class Base>
class ScreenDemoTest : public Base {
protected:
    // The screens go before the logic stops.
    void TearDown() override {
        nav.reset();
        host.reset();
        Base::TearDown();
    }

    // The other order, for screens that the logic's threads deliver to until
    // it stops: the logic stops while the host's loop is still current.
    void TearDownLogicFirst() {
        nav.reset();
        Base::TearDown();
        host.reset();
        ui::MainLoop::setCurrent(nullptr);
    }

    // A host showing the navigation controller over the root page.
    void ShowHost() {
        host = std::make_unique<ui::TestHost>();
        nav = std::make_shared<ui::NavigationController>(rootPage);
        host->setRoot(nav);
        host->render();
    }

    // Turns the host's loop and the facade's until done holds; fails after
    // the kit's bound (or `seconds`) of real time.
    kvtest::Outcome Until(const std::function<bool()>& done, double seconds = kvtest::kWaitSeconds) {
        bool first = true;
        return kvtest::PollUntil(
            "the screens' awaited state", done,
            [&] {
                if (!first) Waited();
                first = false;
                host->pump();
                this->m_loop.pump();
            },
            seconds);
    }
    // Called after each turn that did not end the wait.
    virtual void Waited() {}

    std::shared_ptr<ui::ViewController> top() { return nav->topViewController(); }

    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav;
};

}  // namespace uidemo
