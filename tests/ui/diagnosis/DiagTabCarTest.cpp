// Clearing trouble codes from the diagnosis tab on the running facade with
// the demo back end and the simulated car holding stored codes.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabScenes.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSMgrDiagCleanDTCViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"

namespace {

const adapter_sim::tagSimDriveSegment_t kIdle[] = {
    {adapter_sim::SIM_PHASE_IDLE, 600000, 0},
};

class DiagTabCar : public facadetest::FacadeCarTest {
protected:
    void SetUp() override {
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSDiagTabScenes::registerAll();
        KSDiagServices::shared() = KSDiagServices::facade();
        KSDiagTabServices::shared() = KSDiagTabServices::facade();
        // The pack's default account, whose vehicle the car kit binds, is
        // nobody's login: the clear would stop at the demo-user alert (tested
        // on the fake facade). Everything else is the facade.
        KSDiagServices::shared().isLogined = [] { return true; };
    }
    void TearDown() override {
        tabPage.reset();
        nav.reset();
        host.reset();
        KSDiagServices::shared() = KSDiagServices::facade();
        KSDiagTabServices::shared() = KSDiagTabServices::facade();
        FacadeCarTest::TearDown();
    }
    bool Until(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            host->pump();
            m_loop.pump();
            if (done()) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    void openTab() {
        host = std::make_unique<ui::TestHost>();
        nav = std::make_shared<ui::NavigationController>(rootPage);
        host->setRoot(nav);
        host->render();
        tabPage = ui::Scenes::shared().instantiateAs<KSMgrDiagController>("Main", "KSMgrDiagController");
        ASSERT_TRUE(tabPage);
        nav->pushViewController(tabPage, false);
        tabPage->view();
        host->advance(1);
        ASSERT_TRUE(tabPage->cleanDTCController);
    }
    std::vector<uint16_t> storedCodes() {
        std::lock_guard<std::recursive_mutex> lock(m_streams.back()->Lock());
        return m_streams.back()->Car().Codes(0, 3);
    }
    std::string lastAlert() {
        auto& a = host->recorder().alerts;
        return a.empty() ? std::string() : a.back().title;
    }

    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<KSMgrDiagController> tabPage;
};

}  // namespace

TEST_F(DiagTabCar, ClearingFromTheTabEmptiesTheCarsStoredCodes) {
    ASSERT_TRUE(Start());
    openTab();
    auto clean = tabPage->cleanDTCController;

    // Not connected yet.
    clean->clearButton->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(lastAlert(), "KSDiagCheckNoVehicle");
    EXPECT_TRUE(clean->waitView->hidden());
    host->answerAlert(0);
    host->recorder().alerts.clear();

    ConnectCar(kIdle, 1);
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams.back()->Lock());
        m_streams.back()->Car().SetCodes(3, {0x0133, 0x0420});
    }
    ASSERT_EQ(storedCodes().size(), 2u);
    clean->clearButton->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(clean->isClearing()) << lastAlert();
    EXPECT_FALSE(clean->waitView->hidden());
    ASSERT_TRUE(Until([&] { return !host->recorder().alerts.empty(); }));
    EXPECT_EQ(lastAlert(), "KSDiagClearTCSuccess");
    EXPECT_TRUE(clean->waitView->hidden());
    EXPECT_TRUE(storedCodes().empty());
    host->answerAlert(0);
    host->recorder().alerts.clear();

    // The slot was freed: a second clear runs too.
    clean->clearButton->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(clean->isClearing()) << lastAlert();
    ASSERT_TRUE(Until([&] { return !host->recorder().alerts.empty(); }));
    EXPECT_EQ(lastAlert(), "KSDiagClearTCSuccess");
}
