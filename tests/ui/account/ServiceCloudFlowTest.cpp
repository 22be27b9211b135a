// The service-provider screens on the running facade: over the cloud client
// against the loopback service, seeded with its default provider and
// bulletins; and on the demo back end, whose one provider takes no requests.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "AccountFlowFixture.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/OLIOSSPGroup.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "systemlib/system/systemapi.h"
#include "tools/cloud_sim/CCloudSim.h"
#include "tools/cloud_sim/CCloudSimAccounts.h"
#include "tools/cloud_sim/CCloudSimPaging.h"
#include "tools/cloud_sim/CCloudSimProviderStore.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSAppointmentEditTableController.h"
#include "ui/account/KSMessagesController.h"
#include "ui/account/KSServiceController.h"
#include "ui/account/KSServiceHotlineTelsController.h"
#include "ui/account/KSServiceMsgsController.h"
#include "ui/account/KSServiceServices.h"
#include "ui/account/KSSessionEditController.h"
#include "ui/account/KSSessionListController.h"
#include "ui/account/KSSuccorReportEditTableController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

class ServiceFlow : public AccountFlow {
protected:
    bool Register(const char* name) {
        auto global = DEZUVGlobalMgr::getInstance();
        if (!global->registerAccount(name, "secret_1", nullptr)) return false;
        if (!Until([&] { return global->isLogined(); })) return false;
        // The account's first vehicle follows the registration, and becomes
        // the current one.
        return Until([&] {
            return global->userMgr()->getVehicleCount() > 0 &&
                   !StaticTools::isNullUuid(global->userMgr()->getCurSelVehicle());
        });
    }
    template <class T>
    std::shared_ptr<T> open(const char* scene, const char* id, const std::function<void(T&)>& setUp = {}) {
        auto vc = ui::Scenes::shared().instantiateAs<T>(scene, id);
        if (!vc) return nullptr;
        if (setUp) setUp(*vc);
        nav->pushViewController(vc, false);
        host->advance(1);
        return vc;
    }
    // A tap where the view shows; false when a finger there would not reach it.
    bool tapView(const ui::View& v) {
        const ui::Point at = v.convertToWindow({v.bounds().width() / 2, v.bounds().height() / 2});
        auto winRoot = host->window().root();
        auto hit = winRoot->hitTest(winRoot->convertFromWindow(at));
        if (!hit || !(hit.get() == &v || hit->isDescendantOf(v))) return false;
        host->tap(at);
        host->advance(1);
        return true;
    }
    // A tap on the button reading `title` on the page on top.
    bool tapText(const std::string& title) {
        std::shared_ptr<ui::Button> found;
        std::function<void(const std::shared_ptr<ui::View>&)> walk = [&](const std::shared_ptr<ui::View>& v) {
            if (auto b = std::dynamic_pointer_cast<ui::Button>(v); b && b->currentTitle() == title) found = b;
            for (const auto& sub : v->subviews()) walk(sub);
        };
        walk(top()->view());
        return found && tapView(*found);
    }
    static std::string text(ui::View& v, int tag) {
        auto l = std::dynamic_pointer_cast<ui::Label>(v.viewWithTag(tag));
        return l ? l->text() : "<none>";
    }
};

}  // namespace

TEST_F(ServiceFlow, CentreBulletinsAndARescueOverTheLoopbackService) {
    CCloudSim sim;
    auto accounts = CCloudSimAccounts::Install(sim);
    auto providers = CCloudSimProviderStore::Install(sim);
    for (int k = 0; k < 3; ++k)
        providers->AddBulletin(7, {{"ts", CCloudSimPage::FormatDate((1690000000LL + k * 86400) * 1000)},
                                   {"t", "Bulletin " + std::to_string(k)},
                                   {"c", "Text"},
                                   {"is", nlohmann::json::array({"P1", "P2"})}});
    ASSERT_TRUE(sim.Start(CCloudSimOptions()));
    OBDAPIClient::SetBaseURLString(sim.BaseURL());
    OBDAPIClient::ReleaseSharedClient();
    ASSERT_TRUE(Start());
    StartScreens();
    ASSERT_TRUE(Register("rescue_driver"));
    auto global = DEZUVGlobalMgr::getInstance();
    ASSERT_TRUE(Until([&] { return global->isOnlineLogined(); }));
    const _DEZUVUuid_t vehicle = global->userMgr()->getCurSelVehicle();
    // The registration's first vehicle comes after its login; the logic
    // looks its provider up all the same.
    ASSERT_TRUE(Until([&] { return global->userMgr()->hasSPByVehicle(vehicle); }, 60))
        << "the provider of the vehicle that followed the registration was not looked up";

    // The centre with the default provider; its hotline dials.
    auto centre = open<KSServiceController>("mgr_service_center", "KSServiceController",
                                            [&](auto& c) { c.vehicleUuid = vehicle; });
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->spTitleLabel->text(), "城东汽车服务中心");
    centre->hotlineTelBtnClick();
    host->advance(1);
    auto lines = std::dynamic_pointer_cast<KSServiceHotlineTelsController>(top());
    ASSERT_TRUE(lines);
    ASSERT_EQ(lines->tableView->numberOfRows(0), 1);
    lines->didSelectRow(*lines->tableView, {0, 0});
    EXPECT_EQ(host->recorder().urls, (std::vector<std::string>{"telprompt:400-800-1234"}));
    nav->popViewController(false);

    // The bulletins: the first opening searches and shows the page.
    centre->bulletinBtnClick();
    host->advance(1);
    auto bulletins = std::dynamic_pointer_cast<KSServiceMsgsController>(top());
    ASSERT_TRUE(bulletins);
    ASSERT_TRUE(Until([&] { return bulletins->searchTableView->numberOfRows(0) == 3; }));
    EXPECT_EQ(text(*bulletins->cellForRow(*bulletins->searchTableView, {0, 0}), 101), "Bulletin 2")
        << "newest first";
    EXPECT_TRUE(bulletins->lastRefreshDate().has_value());
    nav->popViewController(false);
    bulletins.reset();
    host->advance(1);

    // A rescue request through its form reaches the service; a pull of the
    // rescue list shows it.
    centre->succorBtnClick();
    host->advance(1);
    auto rescues = std::dynamic_pointer_cast<KSSessionListController>(top());
    ASSERT_TRUE(rescues);
    ASSERT_TRUE(Until([&] { return rescues->lastRefreshDate().has_value(); }));
    EXPECT_EQ(rescues->searchTableView->numberOfRows(0), 0);
    rescues->commitSessionBtnClick();
    host->advance(1);
    auto form = std::dynamic_pointer_cast<KSSessionEditController>(top());
    ASSERT_TRUE(form);
    auto table = std::dynamic_pointer_cast<KSSuccorReportEditTableController>(form->contentController());
    table->vehicleNoTextField->setText("B-KV 1");
    table->seledVehicleType(0x00101000);
    table->onSeledSuccorKind(2);
    table->linkManTextField->setText("Li");
    table->linkTelTextField->setText("13800138000");
    ASSERT_NE(table->vehicleTypeID, 0u);
    form->goCommit();
    ASSERT_TRUE(Until([&] { return top() == rescues || !host->recorder().alerts.empty(); }));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    form.reset();
    table.reset();
    host->clock().setWall(1700000100.0);
    rescues->onRefresh();
    ASSERT_TRUE(Until([&] { return rescues->searchTableView->numberOfRows(0) == 1; }));
    DEZUVVehicleInfo stored;
    ASSERT_TRUE(global->userMgr()->getVehicle(&stored, vehicle));
    EXPECT_EQ(stored.baseInfo->vehicleID, std::optional<std::string>("B-KV 1")) << "the accepted request wrote the plate";
    nav->popViewController(false);
    rescues.reset();
    host->advance(1);

    ASSERT_TRUE(global->globalUninit());
    OBDAPIClient::ReleaseSharedClient();
    sim.Stop();
}

TEST_F(ServiceFlow, OnTheDemoTheVehicleHasTheDemoProviderWhichTakesNoRequests) {
    ASSERT_TRUE(Start());
    StartScreens();
    ASSERT_TRUE(Register("demo_driver"));
    auto global = DEZUVGlobalMgr::getInstance();
    const _DEZUVUuid_t vehicle = global->userMgr()->getCurSelVehicle();
    // The registration's first vehicle comes after its login; its provider
    // is looked up all the same, and again after a sign-out and sign-in.
    auto found = [&] { return global->userMgr()->hasSPByVehicle(vehicle); };
    ASSERT_TRUE(Until(found, 60)) << "no provider found for the vehicle that followed the registration";
    ASSERT_TRUE(global->logoutAccount());
    ASSERT_TRUE(Until([&] { return !global->isLogined(); }));
    ASSERT_TRUE(global->loginAccount("demo_driver", "secret_1"));
    ASSERT_TRUE(Until([&] { return global->isLogined() && global->isOnlineLogined(); }));
    ASSERT_TRUE(Until(found, 60)) << "no provider found after signing in again";

    // The demo's provider: the centre shows it, a list shows the demo's one
    // entry, and a request is answered that the demo is offline; it writes
    // nothing.
    auto centre = open<KSServiceController>("mgr_service_center", "KSServiceController",
                                            [&](auto& c) { c.vehicleUuid = vehicle; });
    ASSERT_TRUE(centre);
    EXPECT_EQ(centre->spTitleLabel->text(), "Eastside Car Service");
    EXPECT_EQ(centre->spGroup->getHotlineCnt(), 1);
    ASSERT_TRUE(tapText("KSServiceController_Maintain"));
    auto list = std::dynamic_pointer_cast<KSSessionListController>(top());
    ASSERT_TRUE(list);
    ASSERT_TRUE(Until([&] { return list->searchTableView->numberOfRows(0) == 1; }));
    ASSERT_TRUE(tapView(*list->commitSessionBtn));
    auto form = std::dynamic_pointer_cast<KSSessionEditController>(top());
    ASSERT_TRUE(form);
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    table->vehicleNoTextField->setText("B-KV 2");
    table->curMileTextField->setText("12");
    table->seledVehicleType(0x00101000);
    table->onSelOK(1700086400);
    table->linkManTextField->setText("Li");
    table->linkTelTextField->setText("13800138000");
    ASSERT_FALSE(form->titleView->subviews().empty());
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().front());
    ASSERT_TRUE(bar && bar->rightBtn());
    ASSERT_TRUE(tapView(*bar->rightBtn()));
    ASSERT_TRUE(Until([&] { return !host->recorder().alerts.empty(); }));
    EXPECT_EQ(host->recorder().alerts.back().title, "User_Info_Offline");
    for (int i = 0; i < global->userMgr()->getVehicleCount(); ++i) {
        DEZUVVehicleInfo stored;
        ASSERT_TRUE(global->userMgr()->getVehicle(&stored, i));
        EXPECT_NE(stored.baseInfo->vehicleID, std::optional<std::string>("B-KV 2")) << "a refused request writes nothing";
    }
    nav->popToRootViewController(false);
    form.reset();
    table.reset();
    list.reset();
    centre.reset();
    host->advance(1);
    // The messages read the logic's (here empty) list of notifications.
    auto messages = open<KSMessagesController>("mgr_message", "KSMessagesController");
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->myTableView->numberOfRows(0), global->userMgr()->getNotifyCnt());
}
