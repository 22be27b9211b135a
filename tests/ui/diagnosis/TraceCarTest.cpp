// A trace unit made through the editor runs on the simulated car through the
// running facade (demo back end): it begins above 10 km/h, ends by itself
// below 5 km/h and opens its report with a graph per item.
#include <gtest/gtest.h>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "tests/ui/diagnosis/TraceScreens.h"
#include "ui/diagnosis/KSDiagScenes.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTraceScenes.h"
#include "ui/diagnosis/KSDiagTraceUnitCurReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitViewController.h"
#include "ui/diagnosis/UIDiagTraceReportItemView.h"

namespace {

constexpr uint32_t kSpeed = 1052;  // vehicle speed, km/h

// A drive that repeats: away to 40 km/h, cruise, brake to a stop, stand.
const adapter_sim::tagSimDriveSegment_t kStopAndGo[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 1500, 40},
    {adapter_sim::SIM_PHASE_CRUISE, 1500, 40},
    {adapter_sim::SIM_PHASE_BRAKE, 1500, 0},
    {adapter_sim::SIM_PHASE_STOP, 1500, 0},
};

struct CLoginListener : IOLIOSGobalDelegate {
    void onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { ++logins; }
    int logins = 0;
};

class TraceCar : public uidemo::ScreenDemoTest<facadetest::FacadeCarTest> {
protected:
    void SetUp() override {
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSDiagScenes::registerAll();
        KSDiagTraceScenes::registerAll();
        KSDiagServices::shared() = KSDiagServices::facade();
    }
};

TEST_F(TraceCar, AUnitMadeInTheEditorRunsThroughADriveAndEndsInItsReport) {
    ASSERT_TRUE(Start());
    // Changing units needs a login: a new account, which takes the default
    // account's vehicle.
    auto global = DEZUVGlobalMgr::getInstance();
    DEZUVUserSecondaryInfo nick;
    nick.nickName = std::string("tracer");
    auto watcher = std::make_shared<CLoginListener>();
    global->addListener(watcher);
    ASSERT_TRUE(global->registerAccount("trace_driver", "secret_1", &nick));
    // The logic answers -7 while it reopens its managers for the account:
    // the login's event comes once they are open.
    ASSERT_TRUE(PumpUntil([&] {
        _taguuid_t v{};
        return watcher->logins > 0 && global->isLogined() && OLUserVehicleSelGetCurSelVehicle(&v) == 0;
    }));
    global->removeListener(watcher.get());
    const _DEZUVUuid_t vehicle = ConnectCar(kStopAndGo, 4);
    ShowHost();
    auto& s = KSDiagServices::shared();
    ASSERT_TRUE(s.isLogined());

    // The unit: speed and a second item of the catalogue, from above 10 km/h
    // to below 5 km/h, made for the current vehicle.
    uint32_t other = 0;
    for (int i = 0; i < s.getRawTraceMonitorItemCnt() && !other; ++i) {
        DEZUVMonitorItem item;
        if (s.getRawTraceMonitorItemByIdx(&item, i) && item.itemId != kSpeed && item.valueMVK >= 0 && item.valueMVK <= 3)
            other = item.itemId;
    }
    ASSERT_NE(other, 0u);
    const int before = s.getUnitCntInVehicle(vehicle);
    auto editor = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitEditViewController>(
        "mgr_diag", "KSDiagTraceUnitEditViewController");
    editor->vehicleUuid = vehicle;
    nav->pushViewController(editor, false);
    editor->view();
    auto table = editor->baseInfoController();
    KSDiagTraceUnitEditCheckItemSelViewController picker;
    table->diagTraceUnitEditCheckItemSelViewControllerSeledItems(picker, {kSpeed, other});
    table->titleTextField->setText(std::string("Stop and go"));
    editor->tmpDashBoard->traceDB->beginCond = tracetest::Cond(1, {tracetest::Leaf(kSpeed, 1, 10)});
    editor->tmpDashBoard->traceDB->endCond = tracetest::Cond(1, {tracetest::Leaf(kSpeed, 2, 5)});
    editor->goFinish();
    host->advance(1);
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    ASSERT_EQ(top(), rootPage);
    ASSERT_EQ(s.getUnitCntInVehicle(vehicle), before + 1) << "the new unit joins the vehicle's list";

    // The trace unit page of the vehicle's unit.
    auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
    ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->diagMgr()->getUnitIdxInfo(info.get(), before, vehicle));
    ASSERT_TRUE(s.getUnitIdxInfo(info->uuid, info.get()));
    EXPECT_EQ(info->title, std::optional<std::string>("Stop and go"));
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    ASSERT_TRUE(s.getUnitDashBoard(info->uuid, board.get()));
    auto page = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitViewController>("mgr_diag",
                                                                                   "KSDiagTraceUnitViewController");
    page->idxInfo = info;
    page->dashBoard = board;
    nav->pushViewController(page, false);
    page->view();
    host->advance(1);
    page->checkBeginBtnClick();
    host->advance(1);
    auto running = std::dynamic_pointer_cast<KSDiagTraceUnitCurReportViewController>(top());
    ASSERT_TRUE(running) << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
    EXPECT_TRUE(running->stopBtn->hidden()) << "both conditions given: the check ends by itself";

    // The check begins, records and ends by itself in its report.
    ASSERT_TRUE(Until([&] { return std::dynamic_pointer_cast<KSDiagTraceUnitReportViewController>(top()) != nullptr ||
                                   !host->recorder().alerts.empty(); }, 60))
        << "the check did not end";
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    EXPECT_EQ(running->curStatusLabel->text(), "KSTraceCheckStatus_Begined");
    auto report = std::dynamic_pointer_cast<KSDiagTraceUnitReportViewController>(top());
    host->advance(1);
    EXPECT_FALSE(report->contentStageView->hidden());
    EXPECT_EQ(report->checkItemCntLabel->text(), "2");
    host->render();
    for (int r = 0; r < 2; ++r) {
        auto cell = report->myTableView->cellForRow({0, r});
        ASSERT_TRUE(cell) << r;
        auto graph = std::dynamic_pointer_cast<UIDiagTraceReportItemView>(cell->viewWithTag(103));
        ASSERT_TRUE(graph);
        ASSERT_TRUE(graph->monitorValueSamples) << r;
        ASSERT_TRUE(graph->monitorValueSamples->samples) << r;
        EXPECT_GE(graph->monitorValueSamples->samples->size(), 2u) << r;
        EXPECT_GT(graph->maxXValue, 0) << "drawn over the check's time";
    }

    // Back returns to the trace unit page and closes the report.
    report->goBack();
    host->advance(1);
    EXPECT_EQ(top(), page);
    nav->popToRootViewController(false);
    host->advance(1);
}

}  // namespace
