// The instrument tab on the running facade, the demo account's vehicle on
// the simulated adapter driving at 50 km/h: the vehicle's boards as pages,
// the visible one live, compared with a reviewed reference picture (the
// main screen). KV_UI_UPDATE_REFERENCES=1 writes the picture for a person
// to look at.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "tests/ui/instruments/BoardDemoKit.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/instruments/KSVITabServices.h"
#include "ui/shell/KSNaviBarView.h"
#include "platform/ui/Label.h"

namespace {

const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 50},
};
constexpr uint32_t kSpeedItem = 1052;
constexpr uint32_t kEngineSpeedItem = 1051;
constexpr uint32_t kLoadItem = 1039;
constexpr uint32_t kCoolantItem = 1040;

// What the reference picture shows: 50 km/h, 2197 rpm, 37.3 % load and
// 20 °C. The car reaches 50 km/h about 2 s after it starts; its engine speed
// then reads 2200 +- 12 and its load 37 +- 0.8, while the coolant warms from
// 19 °C by a third of a degree a second of the car's time, which runs on the
// machine's clock. Until an item is read its meter holds a zero.
const boarddemo::Expected kLive[] = {
    {kSpeedItem, "the speed", 50, 50},
    {kEngineSpeedItem, "the engine speed", 2150, 2250},
    {kLoadItem, "the engine load", 35.5, 39},
    {kCoolantItem, "the coolant", 19, 60},
};
const std::map<uint32_t, double> kPictured = {
    {kSpeedItem, 50}, {kEngineSpeedItem, 2197}, {kLoadItem, 37.3}, {kCoolantItem, 20}};

class InstrumentTabDemo : public uidemo::ScreenDemoTest<facadetest::FacadeCarTest> {
protected:
    void SetUp() override {
        FacadeCarTest::SetUp();
        KSVITabServices::shared() = KSVITabServices::facade();
    }
    void TearDown() override {
        tab.reset();
        TearDownLogicFirst();
        ui::Strings::shared().clear();
    }
    std::shared_ptr<KSMgrVIController> tab;
};

TEST_F(InstrumentTabDemo, TheVehiclesBoardsAsPagesTheVisibleOneLive) {
    ASSERT_TRUE(Start());
    host = std::make_unique<ui::TestHost>();
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 1);
    auto vi = DEZUVGlobalMgr::getInstance()->viMgr();
    const int boards = vi->getUnitCntInVehicle(vehicle);
    ASSERT_GT(boards, 0);
    DOZERUZUnitIdxInfo first;
    ASSERT_TRUE(vi->getUnitIdxInfo(&first, 0, vehicle));
    ASSERT_NO_FATAL_FAILURE(boarddemo::SpreadOverQuarters(*vi, first.uuid));

    tab = std::make_shared<KSMgrVIController>();
    nav = std::make_shared<ui::NavigationController>(tab);
    host->setRoot(nav);
    host->render();
    EXPECT_EQ(tab->pageControllerView->numberOfPages(), boards);
    ASSERT_TRUE(tab->visibleBoard());
    EXPECT_TRUE(tab->visibleBoard()->unitUuid() == first.uuid);
    EXPECT_EQ(tab->barView->titleLabel()->text(), first.title.value_or("KSMgrVIController_title"));
    // The visible board shows the car's values as the reference does: the
    // items answer in turns, and under load the speed can come in well before
    // the load and the coolant do.
    const std::vector<boarddemo::Expected> live(std::begin(kLive), std::end(kLive));
    std::string why;
    const auto came = Until([&] { return boarddemo::ReadsAsExpected(tab->visibleBoard().get(), live, &why); });
    ASSERT_TRUE(came) << why;
    // No more updates. The picture is of the reference's own figures, handed
    // as an update hands them: the car's noise, and its coolant warming while
    // a loaded machine connects, would make it a picture of the machine's pace.
    ASSERT_TRUE(vi->endMonitorUnit());
    ASSERT_NO_FATAL_FAILURE(boarddemo::HandFigures(*tab->visibleBoard(), first.uuid, kPictured));
    host->advance(3);  // the needles settle
    EXPECT_TRUE(host->matchesReference("instrument_tab_live", &why)) << why;
}

}  // namespace
