// The service-provider screens on the running facade: over the cloud client
// against the loopback service, seeded with its default provider and
// bulletins; and on the demo back end, whose one provider keeps each
// account's own bookings.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "AccountFlowFixture.h"
#include "tests/platform/ui/TapKit.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/OLIOSSPGroup.h"
#include "client/facade/OLIOSSPSuccorSession.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Resources.h"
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
#include "ui/shell/KSDatePickerView.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

namespace {

class ServiceFlow : public AccountFlow {
protected:
    bool Register(const char* name) {
        auto global = DEZUVGlobalMgr::getInstance();
        if (!global->registerAccount(name, "secret_1", nullptr)) return false;
        if (!Until([&] { return global->isLogined(); })) return false;
        // The registration carries the account's first vehicle, which
        // becomes the current one.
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
    // The registration's vehicle is the account's when its managers open:
    // the logic looks its provider up with the account's other vehicles.
    ASSERT_TRUE(Until([&] { return global->userMgr()->hasSPByVehicle(vehicle); }, 60))
        << "the provider of the registration's vehicle was not looked up";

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

TEST_F(ServiceFlow, OnTheDemoAnAccountBooksAndSeesOnlyItsOwnBookings) {
    ASSERT_TRUE(Start());
    StartScreens();
    auto global = DEZUVGlobalMgr::getInstance();
    // The registration's vehicle is the account's when its managers open;
    // its provider is looked up then.
    auto signInWithProvider = [&](const char* name) {
        EXPECT_TRUE(Register(name));
        const _DEZUVUuid_t vehicle = global->userMgr()->getCurSelVehicle();
        EXPECT_TRUE(Until([&] { return global->userMgr()->hasSPByVehicle(vehicle); }, 60))
            << "no provider found for the vehicle of the registration of " << name;
        return vehicle;
    };
    // The centre of the vehicle's provider and its maintenance list, opened by taps.
    auto openMaintenance = [&](const _DEZUVUuid_t& vehicle) -> std::shared_ptr<KSSessionListController> {
        auto centre = open<KSServiceController>("mgr_service_center", "KSServiceController",
                                                [&](auto& c) { c.vehicleUuid = vehicle; });
        if (!centre) return nullptr;
        EXPECT_EQ(centre->spTitleLabel->text(), "Eastside Car Service");
        if (!tapText("KSServiceController_Maintain")) return nullptr;
        auto list = std::dynamic_pointer_cast<KSSessionListController>(top());
        if (list) {
            EXPECT_TRUE(Until([&] { return list->lastRefreshDate().has_value(); }));
        }
        return list;
    };

    const _DEZUVUuid_t vehicle = signInWithProvider("demo_driver");
    ASSERT_FALSE(HasFailure());
    // The vehicle's plate and type are known; the form shows them.
    DEZUVVehicleInfo info;
    ASSERT_TRUE(global->userMgr()->getVehicle(&info, vehicle));
    info.baseInfo->vehicleID = "B-KV 2";
    info.baseInfo->vehicleType = 0x00101000;
    ASSERT_TRUE(global->userMgr()->modifyVehicle(vehicle, info.baseInfo.get()));

    auto list = openMaintenance(vehicle);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchTableView->numberOfRows(0), 0) << "a new account lists no one's bookings";
    ASSERT_TRUE(tapView(*list->commitSessionBtn));
    auto form = std::dynamic_pointer_cast<KSSessionEditController>(top());
    ASSERT_TRUE(form);
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->vehicleNoTextField->textOrEmpty(), "B-KV 2");
    ASSERT_TRUE(uitap::TypeInto(*host, *table->curMileTextField, "12"));
    ASSERT_TRUE(uitap::TypeInto(*host, *table->linkManTextField, "Li"));
    ASSERT_TRUE(uitap::TypeInto(*host, *table->linkTelTextField, "13800138000"));
    // The day: the row opens the sheet on today; a tap under the day wheel's
    // middle turns to tomorrow, and OK takes it.
    const ui::Rect dayRow = table->tableView()->rectForRow({0, KSAppointmentEditTableController::kBespeakRow});
    host->tap(table->tableView()->convertToWindow({dayRow.midX(), dayRow.midY()}));
    host->advance(1);
    auto sheet = table->datePickView;
    ASSERT_TRUE(sheet && !sheet->hidden());
    const auto picker = sheet->datePicker();
    const ui::Point nextDay =
        picker->convertToWindow({picker->bounds().width() * 5 / 6, picker->bounds().midY() + ui::DatePicker::kRowHeight});
    const long long today = picker->date();
    host->tap(nextDay);
    EXPECT_EQ(picker->date(), today + 86400);
    ASSERT_TRUE(uitap::Tap(*host, *sheet->btnOK()));
    EXPECT_FALSE(table->bespeakDateLabel->text().empty());
    ASSERT_FALSE(form->titleView->subviews().empty());
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().front());
    ASSERT_TRUE(bar && bar->rightBtn());
    ASSERT_TRUE(tapView(*bar->rightBtn()));
    ASSERT_TRUE(Until([&] { return top() == list || !host->recorder().alerts.empty(); }));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    form.reset();
    table.reset();
    sheet.reset();
    // Opened again from the centre, the list shows the booking as the demo
    // provider received it.
    nav->popToRootViewController(false);
    list.reset();
    host->advance(1);
    // The list searches up to the screens' today; the demo stamped the
    // booking with its own clock, so today is the latest day a record holds.
    host->clock().setWall(static_cast<double>(std::numeric_limits<int32_t>::max()));
    list = openMaintenance(vehicle);
    ASSERT_TRUE(list);
    ASSERT_TRUE(Until([&] { return list->searchTableView->numberOfRows(0) == 1; }));
    nav->popToRootViewController(false);
    list.reset();
    host->advance(1);

    // Another account's list of the same provider holds nothing of the first one's.
    ASSERT_TRUE(global->logoutAccount());
    ASSERT_TRUE(Until([&] { return !global->isLogined(); }));
    const _DEZUVUuid_t other = signInWithProvider("other_driver");
    ASSERT_FALSE(HasFailure());
    list = openMaintenance(other);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->searchTableView->numberOfRows(0), 0);
    nav->popToRootViewController(false);
    list.reset();
    host->advance(1);
    // The messages read the logic's (here empty) list of notifications.
    auto messages = open<KSMessagesController>("mgr_message", "KSMessagesController");
    ASSERT_TRUE(messages);
    EXPECT_EQ(messages->myTableView->numberOfRows(0), global->userMgr()->getNotifyCnt());
}

// The booking form says, under the plate, when a changed plate is saved to
// the car: when the provider has received the request. On the demo, by taps
// and typed keys in the words the app ships, the car keeps its plate while
// the request goes, has the new one as soon as the form closes on the
// provider's answer, and the booking then reads "Received".
TEST_F(ServiceFlow, OnTheDemoAChangedPlateIsOnTheCarWhenTheProviderHasReceivedTheBooking) {
    ASSERT_TRUE(Start());
    StartScreens();
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto global = DEZUVGlobalMgr::getInstance();
    ASSERT_TRUE(Register("plate_driver"));
    const _DEZUVUuid_t vehicle = global->userMgr()->getCurSelVehicle();
    ASSERT_TRUE(Until([&] { return global->userMgr()->hasSPByVehicle(vehicle); }, 60)) << "no provider";
    DEZUVVehicleInfo info;
    ASSERT_TRUE(global->userMgr()->getVehicle(&info, vehicle));
    info.baseInfo->vehicleID = "B-KV 2";
    info.baseInfo->vehicleType = 0x00101000;
    ASSERT_TRUE(global->userMgr()->modifyVehicle(vehicle, info.baseInfo.get()));
    auto plateOnTheCar = [&] {
        DEZUVVehicleInfo now;
        return global->userMgr()->getVehicle(&now, vehicle) ? now.baseInfo->vehicleID.value_or("") : "<unread>";
    };
    auto openMaintenance = [&]() -> std::shared_ptr<KSSessionListController> {
        auto centre = open<KSServiceController>("mgr_service_center", "KSServiceController",
                                                [&](auto& c) { c.vehicleUuid = vehicle; });
        if (!centre || !tapText(StaticTools::getUILocalString("KSServiceController_Maintain"))) return nullptr;
        auto list = std::dynamic_pointer_cast<KSSessionListController>(top());
        if (list) {
            EXPECT_TRUE(Until([&] { return list->lastRefreshDate().has_value(); }));
        }
        return list;
    };

    auto list = openMaintenance();
    ASSERT_TRUE(list);
    ASSERT_TRUE(tapView(*list->commitSessionBtn));
    auto form = std::dynamic_pointer_cast<KSSessionEditController>(top());
    ASSERT_TRUE(form);
    auto table = std::dynamic_pointer_cast<KSAppointmentEditTableController>(form->contentController());
    ASSERT_TRUE(table && table->vehicleWriteBackLabel);
    const std::string note = table->vehicleWriteBackLabel->text();
    EXPECT_NE(note.find("plate"), std::string::npos) << note;
    EXPECT_NE(note.find("as soon as the provider has received the request"), std::string::npos) << note;
    EXPECT_EQ(note.find("accept"), std::string::npos) << "the provider accepts later, if at all: " << note;

    ASSERT_TRUE(uitap::TypeInto(*host, *table->vehicleNoTextField, "B-KV 9"));
    ASSERT_TRUE(uitap::TypeInto(*host, *table->curMileTextField, "12"));
    ASSERT_TRUE(uitap::TypeInto(*host, *table->linkManTextField, "Li"));
    ASSERT_TRUE(uitap::TypeInto(*host, *table->linkTelTextField, "13800138000"));
    const ui::Rect dayRow = table->tableView()->rectForRow({0, KSAppointmentEditTableController::kBespeakRow});
    host->tap(table->tableView()->convertToWindow({dayRow.midX(), dayRow.midY()}));
    host->advance(1);
    auto sheet = table->datePickView;
    ASSERT_TRUE(sheet && !sheet->hidden());
    ASSERT_TRUE(uitap::Tap(*host, *sheet->btnOK()));
    EXPECT_EQ(plateOnTheCar(), "B-KV 2") << "typed, not yet sent";
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().front());
    ASSERT_TRUE(bar && bar->rightBtn());
    ASSERT_TRUE(tapView(*bar->rightBtn()));
    ASSERT_TRUE(Until([&] { return top() == list || !host->recorder().alerts.empty(); }));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    EXPECT_EQ(plateOnTheCar(), "B-KV 9") << "the provider has received the request";
    form.reset();
    table.reset();
    sheet.reset();

    // The booking as the provider received it.
    nav->popToRootViewController(false);
    list.reset();
    host->advance(1);
    host->clock().setWall(static_cast<double>(std::numeric_limits<int32_t>::max()));
    list = openMaintenance();
    ASSERT_TRUE(list);
    ASSERT_TRUE(Until([&] { return list->searchTableView->numberOfRows(0) == 1; }));
    auto row = list->searchTableView->cellForRow({0, 0});
    ASSERT_TRUE(row);
    const std::string status = text(*row, 101);
    EXPECT_EQ(status, "Received");
    std::string lower = status;
    for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_NE(note.find(lower), std::string::npos) << "the note and the booking's state tell the same moment";
    ui::Strings::shared().clear();
}
