// The vehicle list on the running facade (demo back end) with the simulated
// car: the connected vehicle is deleted through the list's delete mode while
// the upload of its last tour is on its way. The demo back end holds that
// upload (a latch in its request hook) until the vehicle is gone, so the
// upload's completion always comes after the vehicle's managers went.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "online/accounts/COLMgrDR.h"
#include "online/accounts/OLDRApi.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/demo/CDemoNetMgr.h"
#include "online/core/net/IOLCBNActionSampleUploadSample.h"
#include "tests/online/core/DemoRequestLatch.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "tests/ui/ScreenDemoKit.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/records/RecordsDemoFixture.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSKestrovaneController.h"
#include "ui/account/KSVehicleScenes.h"
#include "ui/account/KSVehicleServices.h"
#include "ui/shell/KSNaviBarView.h"

namespace {

using UploadLatch = DemoRequestLatch<IOLCBNActionSampleUploadSample>;

class VehicleDeleteCar : public uidemo::ScreenDemoTest<RecordsDemoFixture> {
protected:
    void SetUp() override {
        ScreenDemoTest::SetUp();
        ui::Strings::shared().clear();
        KSAccountScenes::registerAll();
        KSVehicleScenes::registerAll();
        KSAccountServices::shared() = KSAccountServices::facade();
        KSVehicleServices::shared() = KSVehicleServices::facade();
        UploadLatch::Reset();
        CDemoNetMgr::SetRequestHook(&UploadLatch::Hook);
    }
    void TearDown() override {
        UploadLatch::Release();
        if (nav) nav->popToRootViewController(false);
        ScreenDemoTest::TearDown();
        CDemoNetMgr::SetRequestHook(nullptr);
    }
    static int UploadState() {
        COLMgrCtrl* ctrl = OLPeekCtrl();
        auto* dr = ctrl != nullptr ? dynamic_cast<COLMgrDR*>(ctrl->GetMgrDR()) : nullptr;
        COLWorkerDRUploadTour* upload = dr != nullptr ? dr->GetUploadWorker() : nullptr;
        return upload != nullptr ? upload->GetState() : -1;
    }
    // The row of the menu on screen, tapped where it is drawn.
    void TapMenuItem(int index) {
        auto menu = host->app().topMenu();
        ASSERT_TRUE(menu) << "no menu shows";
        menu->scrollRowToVisible(index);
        const ui::Rect r = menu->rowRect(index);
        const ui::Point at = menu->convertToWindow({r.midX(), r.midY()});
        ASSERT_EQ(host->window().root()->hitTest(at), menu) << "the menu's row is covered";
        host->tap(at);
        host->advance(1);
    }
};

}  // namespace

TEST_F(VehicleDeleteCar, TheConnectedVehicleGoesWhileItsTourUploadIsOnItsWay) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(RegisterWithVehicle("deleter"));
    auto users = DEZUVGlobalMgr::getInstance()->userMgr();
    if (users->getVehicleCount() < 2) {
        DEZUVVehicleInfo another;
        ASSERT_TRUE(users->addVehicle(&another));
    }
    ASSERT_EQ(users->getVehicleCount(), 2);
    // The second vehicle of the list is current and connected: the first row
    // is never deleted.
    DEZUVVehicleInfo second;
    ASSERT_TRUE(users->getVehicle(&second, 1));
    ASSERT_TRUE(users->selCurVehicle(second.uuid));
    ShowHost();
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
    ASSERT_TRUE(vehicle == second.uuid);
    const _taguuid_t v = DEZUVUuidToRecord(vehicle);

    // A tour long enough to be kept; the link dropped ends it, and its upload
    // is held on its way.
    m_wall.SetRate(kDriveRate);
    ASSERT_TRUE(Until([&] {
        tagOLDRTourSummary_t cur{};
        if (OLDRGetCurTourInfo(&v, &cur) != 0 || cur.beginTime == 0) return false;
        // The tour's own count of its seconds, kept on the settable clock.
        return cur.driveTime + cur.idlingTime >= kTourSeconds;
    }, 120)) << "no tour ran for " << kTourSeconds << " s";
    m_wall.SetRate(1);
    ASSERT_TRUE(users->disconnectVehicle());
    ASSERT_TRUE(Until([&] { return UploadLatch::Held(); }, 120)) << "the tour's upload was never asked for";
    ASSERT_EQ(UploadState(), COLWorkerDRUploadTour::kPending);
    // Connected again, as the user found it.
    ASSERT_TRUE(users->connectVehicle());
    ASSERT_TRUE(Until([&] { return ConnectState(v) == 3; }, 120)) << "the vehicle did not connect again";

    // My vehicles -> ... -> Delete vehicle -> Delete on the connected vehicle -> OK.
    auto list = ui::Scenes::shared().instantiateAs<KSKestrovaneController>("mgr_vehicle", "KSKestrovaneController");
    ASSERT_TRUE(list);
    nav->pushViewController(list, false);
    host->render();
    ASSERT_TRUE(uitap::Tap(*host, *list->naviBarView->rightBtn()));
    TapMenuItem(KSKestrovaneController::kOptDel);
    ASSERT_TRUE(list->isDeleteMode());
    auto& table = *list->vehicleTable;
    ASSERT_EQ(table.numberOfRows(0), 2);
    auto deleteButtonOf = [&](int row) -> std::shared_ptr<ui::View> {
        auto cell = table.cellForRow({0, row});
        if (!cell) return nullptr;
        for (auto& sub : cell->subviews()) {
            auto b = std::dynamic_pointer_cast<ui::Button>(sub);
            if (b && b->currentTitle() == ui::Strings::shared().text("Delete")) return b;
        }
        return nullptr;
    };
    EXPECT_EQ(deleteButtonOf(0), nullptr) << "the account's first vehicle has no delete control";
    auto del = deleteButtonOf(1);
    ASSERT_TRUE(del) << "the second vehicle shows a delete control";
    ASSERT_TRUE(uitap::Tap(*host, *del));
    ASSERT_EQ(host->recorder().alerts.size(), 1u);
    EXPECT_EQ(host->recorder().alerts.back().title, "KestrovaneConnectVehicleDelTiShi");
    ASSERT_TRUE(host->answerAlert(1));
    host->advance(0.5);
    EXPECT_EQ(users->getVehicleCount(), 1);
    EXPECT_EQ(table.numberOfRows(0), 1);
    EXPECT_EQ(UploadState(), COLWorkerDRUploadTour::kPending) << "the upload is still on its way";

    // The cloud answers now: the completion finds nothing of the vehicle.
    UploadLatch::Release();
    ASSERT_TRUE(Until([&] { return UploadState() == COLWorkerDRUploadTour::kIdle; }, 120))
        << "the held upload never completed";
    // The logic goes on: the remaining vehicle is listed and current.
    const uint32_t turns = OLPeekCtrl()->GetWorkerTurnCount();
    ASSERT_TRUE(Until([&] { return OLPeekCtrl()->GetWorkerTurnCount() > turns + 2; }, 60));
    EXPECT_EQ(users->getVehicleCount(), 1);
    DEZUVVehicleInfo left;
    ASSERT_TRUE(users->getVehicle(&left, 0));
    EXPECT_TRUE(users->getCurSelVehicle() == left.uuid);
}
