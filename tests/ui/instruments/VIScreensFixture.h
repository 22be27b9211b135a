// VIScreensFixture.h - the board screens on the fake facade (FakeServices):
// an account with boards, vehicles with their board lists, monitor items
// with ranges, supported graphic types and states, and a log of what the
// screens wrote.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TestHost.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/instruments/MeterTestKit.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/instruments/KSMeterServices.h"
#include "ui/instruments/KSVIScenes.h"

namespace vitest {

using metertest::Id;

// A whole and a real value.
inline DEZUVMonitorValue Whole(int n) { return metertest::IntValue(n); }
inline DEZUVMonitorValue Real(double d) { return metertest::RealValue(d); }

// The host, a navigation stack over a root page, the fake facade in the
// facade's place for every screen and the screens' scenes; texts show as
// their keys. The fake outlives the stack and the screens on it.
template <class Fake>
struct VIScreensOn : ::testing::Test {
    ui::TestHost host;
    Fake fake;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);

    void SetUp() override {
        ui::Strings::shared().clear();
        KSVIScenes::registerAll();
        KSAccountScenes::registerAll();
        KSMeterServices::setShared(&fake);
        host.setRoot(nav);
        host.render();
    }
    void TearDown() override { KSMeterServices::setShared(nullptr); }

    template <class T>
    std::shared_ptr<T> make(const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>("mgr_vi", id);
        EXPECT_TRUE(vc) << id;
        return vc;
    }
    template <class T>
    void show(const std::shared_ptr<T>& vc) {
        nav->pushViewController(vc, false);
        host.pump();
        vc->view();
    }
    std::vector<std::string> alertTitles() {
        std::vector<std::string> out;
        for (auto& a : host.recorder().alerts) out.push_back(a.title);
        return out;
    }
    void closeAlerts() {
        while (host.answerAlert(0)) {
        }
        host.recorder().alerts.clear();
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }

    // Fingers at the screen points of what a person taps.
    // The middle of a view, which must be the one the finger reaches.
    void tapView(const ui::View& v) {
        host.render();
        ASSERT_TRUE(uitap::Tap(host, v)) << "the view cannot be reached by a finger";
    }
    // Item i of the menu on screen.
    void tapMenuItem(int i) {
        const std::string why = uitap::TapMenuItem(host, static_cast<size_t>(i));
        ASSERT_TRUE(why.empty()) << why;
    }
    // The middle of a row of a table on screen.
    void tapRow(ui::TableView& table, int row) {
        host.render();
        const std::string why = uitap::TapRow(host, table, row);
        ASSERT_TRUE(why.empty()) << why;
    }
    bool statusBarHidden() { return host.app().statusBarHidden(); }
};

using VIScreens = VIScreensOn<metertest::FakeServices>;

}  // namespace vitest
