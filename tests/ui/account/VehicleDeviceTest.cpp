#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

#include "VehicleFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TextLayout.h"
#include "ui/account/KSBLEBridge.h"
#include "ui/account/KSVehicleDeviceBuyController.h"
#include "ui/account/KSVehicleDeviceController.h"
#include "ui/account/KSVehicleEditController.h"
#include "ui/account/KSVehicleEditTableController.h"
#include "ui/shell/KSNaviBarView.h"
#include "tests/WaitKit.h"
#include "tests/ui/LabelFitKit.h"
#include "tests/platform/ui/TapKit.h"

namespace {

// A bridge whose scan lasts until the test lets it end (or the exit flag is
// set), then finds the adapters of `found`; adapters in `silent` never connect.
struct FakeBridge {
    struct Shared {
        std::mutex m;
        std::condition_variable cv;
        bool scanEnds = false;
        std::vector<std::pair<std::string, std::string>> found;  // address, name
        std::vector<int> silent;
        std::atomic<int> creates{0}, releases{0};
        std::vector<std::string> params;
    };
    std::shared_ptr<Shared> s = std::make_shared<Shared>();

    void install() {
        auto sh = s;
        auto& b = KSBLEBridge::shared();
        struct H {
            int32_t* flag;
            int connected = -1;
        };
        b.create = [sh](int32_t* flag) -> void* {
            ++sh->creates;
            return new H{flag};
        };
        b.search = [sh](void* h, const tagBLEUuidParam_t* p) -> int32_t {
            auto* handle = static_cast<H*>(h);
            {
                std::lock_guard<std::mutex> l(sh->m);
                sh->params.emplace_back(reinterpret_cast<const char*>(p), sizeof(*p));
            }
            std::unique_lock<std::mutex> l(sh->m);
            while (!sh->scanEnds && __atomic_load_n(handle->flag, __ATOMIC_RELAXED) == 0)
                sh->cv.wait_for(l, std::chrono::milliseconds(1));
            return sh->scanEnds ? 0 : -1;
        };
        b.getSearchedDevCount = [sh](void*) {
            std::lock_guard<std::mutex> l(sh->m);
            return static_cast<int32_t>(sh->found.size());
        };
        b.connectByIdx = [sh](void* h, int32_t i, const tagBLEUuidParam_t*) -> int32_t {
            std::lock_guard<std::mutex> l(sh->m);
            if (std::find(sh->silent.begin(), sh->silent.end(), i) != sh->silent.end()) return -1;
            static_cast<H*>(h)->connected = i;
            return 0;
        };
        b.getConnectDev = [sh](void* h, tagBLEDevInfo_t* out) -> int32_t {
            std::lock_guard<std::mutex> l(sh->m);
            const auto& d = sh->found[static_cast<size_t>(static_cast<H*>(h)->connected)];
            std::strncpy(out->btAddr, d.first.c_str(), sizeof(out->btAddr) - 1);
            std::strncpy(out->name, d.second.c_str(), sizeof(out->name) - 1);
            return 0;
        };
        b.disconnect = [](void* h) -> int32_t {
            static_cast<H*>(h)->connected = -1;
            return 0;
        };
        b.release = [sh](void* h) -> int32_t {
            delete static_cast<H*>(h);
            ++sh->releases;
            return 0;
        };
    }
    void endScan(std::vector<std::pair<std::string, std::string>> devices) {
        std::lock_guard<std::mutex> l(s->m);
        s->found = std::move(devices);
        s->scanEnds = true;
        s->cv.notify_all();
    }
    void rearm() {
        std::lock_guard<std::mutex> l(s->m);
        s->scanEnds = false;
    }
};

struct VehicleDevice : VehicleScreens {
    FakeBridge bridge;
    KSBLEBridge savedBridge = KSBLEBridge::shared();
    std::shared_ptr<KSVehicleDeviceController> screen;

    void SetUp() override {
        VehicleScreens::SetUp();
        cars.add("A");
        bridge.install();
    }
    void TearDown() override {
        if (screen) waitWorker(*screen);
        KSBLEBridge::shared() = savedBridge;
        VehicleScreens::TearDown();
    }
    void open() {
        screen = ui::Scenes::shared().instantiateAs<KSVehicleDeviceController>("mgr_vehicle",
                                                                              "KSVehicleDeviceController");
        screen->vehicleUuid = FakeVehicles::id(0);
        nav->pushViewController(screen, false);
        host.render();
    }
    // The worker runs on its own thread; the loop then takes its result.
    void waitWorker(KSVehicleDeviceController& s) {
        ASSERT_TRUE(kvtest::PollUntil("the end of the search's worker", [&] { return !s.workerRunning(); }));
        host.pump();
    }
    void search(std::vector<std::pair<std::string, std::string>> devices) {
        bridge.rearm();
        screen->researchDevice();
        ASSERT_TRUE(screen->isSearching());
        bridge.endScan(std::move(devices));
        waitWorker(*screen);
        host.render();
    }
    std::shared_ptr<ui::Button> bindButton(int row) {
        auto cell = screen->searchDeviceTableView->cellForRow({0, row});
        return cell ? std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(1001)) : nullptr;
    }
};

const std::vector<std::pair<std::string, std::string>> kTwo = {{"0A-0B-0C-0D-0E-01", "YARX"},
                                                              {"0A-0B-0C-0D-0E-02", "QV305"}};

}  // namespace

TEST_F(VehicleDevice, NoAdapterBoundListsEveryFoundOneWithItsBindButton) {
    open();
    EXPECT_TRUE(screen->factBindDeviceName->hidden());
    EXPECT_TRUE(screen->factBindDeviceAddr->hidden());
    EXPECT_FALSE(screen->bindDeviceName->hidden());
    EXPECT_FALSE(screen->isSearching()) << "no search starts by itself";
    for (int i = 0; i < 6; ++i) screen->onDebugEnableBtnClicked();
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(screen->debugEnbleBtnClickCnt, 0);
    bridge.s->silent = {1};
    search({kTwo[0], kTwo[1], {"0A-0B-0C-0D-0E-03", "THIRD"}});
    EXPECT_FALSE(screen->isSearching());
    ASSERT_EQ(screen->searchDevices.size(), 2u) << "an adapter that does not connect is left out";
    EXPECT_EQ(screen->searchDevices[1]->btName, "THIRD");
    EXPECT_FALSE(bindButton(0)->hidden());
    EXPECT_FALSE(bindButton(1)->hidden());
    // The bridge got the adapter's six UUIDs, high byte first, each ended by a zero.
    ASSERT_EQ(bridge.s->params.size(), 1u);
    const std::string& p = bridge.s->params[0];
    ASSERT_EQ(p.size(), 204u);
    const std::pair<int, unsigned> fields[] = {{0, 0x180A}, {34, 0x18F0}, {68, 0x18F0},
                                               {102, 0x2A23}, {136, 0x2AF0}, {170, 0x2AF1}};
    for (auto [at, uuid] : fields) {
        EXPECT_EQ(static_cast<unsigned char>(p[at]), uuid >> 8) << at;
        EXPECT_EQ(static_cast<unsigned char>(p[at + 1]), uuid & 0xFF) << at;
        EXPECT_EQ(p.substr(at + 2, 32), std::string(32, '\0')) << at;
    }
    EXPECT_EQ(bridge.s->releases.load(), 1);
}

TEST_F(VehicleDevice, ASearchThatFindsNoAdapterSaysSo) {
    open();
    EXPECT_TRUE(screen->emptyNote->hidden()) << "nothing searched yet";
    search({});
    EXPECT_TRUE(screen->searchDevices.empty());
    EXPECT_FALSE(screen->emptyNote->hidden());
    EXPECT_EQ(screen->emptyNote->text(), "KSVehicleDeviceSearchEmpty");
    EXPECT_TRUE(host.recorder().alerts.empty());
    search({kTwo[0]});
    EXPECT_TRUE(screen->emptyNote->hidden());
}

TEST_F(VehicleDevice, BindingShowsTheAdapterOnlyWhenTheCoreTookIt) {
    cars.vehicles[0].deviceInfo->btAddr = kTwo[0].first;
    cars.vehicles[0].deviceInfo->btName = kTwo[0].second;
    open();
    EXPECT_EQ(screen->factBindDeviceAddr->text(), kTwo[0].first);
    EXPECT_TRUE(screen->bindDeviceName->hidden());
    search(kTwo);
    EXPECT_TRUE(bindButton(0)->hidden()) << "the bound adapter has no bind button";
    EXPECT_FALSE(bindButton(1)->hidden());
    // The core refuses: nothing changes on the screen.
    cars.storeDevice = false;
    bindButton(1)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(screen->factBindDeviceAddr->text(), kTwo[0].first);
    EXPECT_FALSE(bindButton(1)->hidden());
    closeAlerts();
    cars.storeDevice = true;
    bindButton(1)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(cars.vehicles[0].deviceInfo->btAddr, kTwo[1].first);
    EXPECT_EQ(screen->factBindDeviceName->text(), "QV305");
    EXPECT_EQ(screen->factBindDeviceAddr->text(), kTwo[1].first);
    EXPECT_TRUE(bindButton(1)->hidden());
    // Self-check goes to the row's found adapter.
    auto cell = screen->searchDeviceTableView->cellForRow({0, 0});
    std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(1002))->sendActions(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(cars.selfChecks.size(), 1u);
    EXPECT_EQ(cars.selfChecks[0].btAddr, kTwo[0].first);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVehicleDeviceSelfCheckSent"});
}

TEST_F(VehicleDevice, TheConfirmedAdapterIsTheOneAskedAbout) {
    cars.current = FakeVehicles::id(0);
    cars.connected = true;
    open();
    search(kTwo);
    bindButton(1)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"VehicleDevieReBindTiShi"});
    // A new search ends while the question is open, in another order.
    search({kTwo[1], kTwo[0]});
    EXPECT_TRUE(host.answerAlert(1));
    EXPECT_EQ(cars.vehicles[0].deviceInfo->btAddr, kTwo[1].first);
    EXPECT_TRUE(bindButton(0)->hidden()) << "the bound adapter's row, wherever it is now";
    // Not current or not connected: bound at once.
    closeAlerts();
    cars.connected = false;
    bindButton(1)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(cars.vehicles[0].deviceInfo->btAddr, kTwo[0].first);
    // A vehicle with a service provider is never bound.
    cars.hasSP = true;
    search(kTwo);
    bindButton(1)->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVehicleHasSPNoBind"});
    EXPECT_EQ(cars.vehicles[0].deviceInfo->btAddr, kTwo[0].first);
}

TEST_F(VehicleDevice, OneSearchAtATimeAndLeavingDeliversNothing) {
    open();
    screen->researchDevice();
    screen->researchDevice();
    ASSERT_TRUE(kvtest::PollUntil("the search's scanner", [&] { return bridge.s->creates.load() != 0; }));
    EXPECT_EQ(bridge.s->creates.load(), 1);
    // Back during the search: the worker stops at the flag, nothing arrives.
    screen->goBack();
    waitWorker(*screen);
    EXPECT_EQ(bridge.s->releases.load(), 1);
    EXPECT_FALSE(screen->bIsActived);
    EXPECT_TRUE(screen->searchDevices.empty());
    EXPECT_EQ(top(), rootPage);
}

// The search's worker is detached and may outlive the loop it would deliver
// to (at exit): once that loop has gone, its result is dropped, and nothing
// reaches the loop that is no more (under AddressSanitizer: no use after
// free).
TEST_F(VehicleDevice, ASearchThatOutlivesItsLoopDeliversNothing) {
    std::shared_ptr<KSVehicleDeviceController::SearchState> state;
    {
        ui::TestHost gone;
        auto root = std::make_shared<ui::ViewController>();
        auto goneNav = std::make_shared<ui::NavigationController>(root);
        gone.setRoot(goneNav);
        auto page = ui::Scenes::shared().instantiateAs<KSVehicleDeviceController>("mgr_vehicle",
                                                                                  "KSVehicleDeviceController");
        page->vehicleUuid = FakeVehicles::id(0);
        goneNav->pushViewController(page, false);
        gone.render();
        bridge.rearm();
        page->researchDevice();
        ASSERT_TRUE(page->isSearching());
        state = page->searchState();
        ASSERT_TRUE(kvtest::PollUntil("the search's scanner", [&] { return bridge.s->creates.load() != 0; }));
        ASSERT_EQ(bridge.s->creates.load(), 1);
    }
    // The loop has gone; the scan ends now and the worker finishes.
    bridge.endScan({kTwo[0]});
    ASSERT_TRUE(kvtest::PollUntil("the end of the search's worker", [&] { return state->workers.load() == 0; }));
    EXPECT_EQ(bridge.s->releases.load(), 1);
    // The fixture's own loop was never posted to.
    EXPECT_EQ(host.loop().pendingTasks(), 0u);
    host.pump();
}

TEST_F(VehicleDevice, ACoveredScreenDoesNotKeepItsIndicatorUp) {
    open();
    screen->researchDevice();
    // The purchase page covers the screen and cuts the search short.
    screen->onBuyDeviceBtnClick();
    host.advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<KSVehicleDeviceBuyController>(top()));
    waitWorker(*screen);
    EXPECT_TRUE(screen->searchDevices.empty());
    nav->popViewController(false);
    host.advance(1);
    EXPECT_FALSE(screen->isSearching());
    // A new search runs again.
    search({kTwo[0]});
    EXPECT_EQ(screen->searchDevices.size(), 1u);
}

TEST_F(VehicleDevice, FiveTapsAskForTheDebugMode) {
    cars.vehicles[0].deviceInfo->btAddr = kTwo[0].first;
    open();
    for (int i = 0; i < 4; ++i) screen->onDebugEnableBtnClicked();
    EXPECT_TRUE(host.recorder().alerts.empty());
    screen->onDebugEnableBtnClicked();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVehicleDeviceDebugEnable"});
    host.answerAlert(0);
    screen->onDebugEnableBtnClicked();
    EXPECT_EQ(host.recorder().alerts.size(), 1u) << "the sixth tap starts a new count";
    for (int i = 0; i < 4; ++i) screen->onDebugEnableBtnClicked();
    host.answerAlert(1);
    EXPECT_EQ(cars.debugSwitches, (std::vector<bool>{false, true}));
}

TEST_F(VehicleDevice, ThePurchasePageShowsOnlyAWebAddress) {
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, ""},  // the key itself: no address
        {"https://shop.example.com/adapter", "https://shop.example.com/adapter"},
        {"javascript:alert(1)", ""},
        {"https:///nohost", ""},
    };
    for (auto [value, shown] : cases) {
        if (value) ui::Strings::shared().set("VehicleDeviceBuyURL", value);
        auto page = ui::Scenes::shared().instantiateAs<KSVehicleDeviceBuyController>("mgr_vehicle", "KSVehicleDeviceBuy");
        page->view();
        EXPECT_EQ(page->webView->url(), shown) << (value ? value : "(missing)");
    }
}

// Each state the connection row says reads whole in the room up to the switch,
// in the words the app ships.
TEST_F(VehicleDevice, TheEditorsConnectionRowReadsWholeInEveryState) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    struct Case {
        const char* what;
        std::string addr;
    } cases[] = {{"no adapter", ""}, {"paired, not connected", "00-11-22-33-44-55"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        cars.vehicles[0].deviceInfo->btAddr = c.addr;
        auto editor =
            ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
        editor->vehicleUuid = FakeVehicles::id(0);
        nav->pushViewController(editor, false);
        host.render();
        ASSERT_TRUE(editor->contentController());
        const auto& label = *editor->contentController()->deviceStatusLabel;
        ASSERT_FALSE(label.text().empty());
        EXPECT_EQ(label.text().find("Kestrovane"), std::string::npos) << "a key, not words: " << label.text();
        ui::TextStyle wrapped = label.style();
        wrapped.lineBreak = ui::LineBreak::WordWrap;
        const double width = label.bounds().width();
        const ui::Size needed = ui::TextLayout::measure(label.text(), {width, 1e7}, wrapped);
        const ui::Size line = ui::TextLayout::measure("M", {1e7, 1e7}, wrapped);
        EXPECT_LE(needed.height, std::min(label.bounds().height(), label.numberOfLines() * line.height) + 0.5)
            << "\"" << label.text() << "\" is cut in " << width << " x " << label.bounds().height();
        nav->popToRootViewController(false);
        host.pump();
    }
    ui::Strings::shared().clear();
}

// A search finds no adapter while the paired one is connected (a connected
// adapter does not answer a search): the page does not say that none is
// plugged in right under the one it shows.
TEST_F(VehicleDevice, ANoteUnderAConnectedAdapterDoesNotSayNoneIsPluggedIn) {
    cars.vehicles[0].deviceInfo->btAddr = kTwo[0].first;
    cars.vehicles[0].deviceInfo->btName = kTwo[0].second;
    cars.current = FakeVehicles::id(0);
    cars.connected = true;
    open();
    EXPECT_FALSE(screen->factBindDeviceName->hidden());
    bridge.rearm();
    ASSERT_TRUE(uitap::Tap(host, *screen->searchBtn, 0));
    ASSERT_TRUE(screen->isSearching());
    bridge.endScan({});
    waitWorker(*screen);
    host.render();
    EXPECT_FALSE(screen->emptyNote->hidden());
    EXPECT_EQ(screen->emptyNote->text(), "KSVehicleDeviceSearchEmptyConnected");
    // Once it is no longer connected, an empty search asks whether it is plugged in.
    cars.connected = false;
    bridge.rearm();
    ASSERT_TRUE(uitap::Tap(host, *screen->searchBtn, 0));
    bridge.endScan({});
    waitWorker(*screen);
    host.render();
    EXPECT_EQ(screen->emptyNote->text(), "KSVehicleDeviceSearchEmpty");
}

// The editor's connection switch, flicked on for a paired adapter the facade
// will not connect: the refusal is said and the switch goes back off.
// The account's one adapter connected to vehicle 1 does not answer the
// search of vehicle 2's page: the note says that it is in use by vehicle 1
// and what to do, not that none is plugged in; vehicle 2's switch says what
// its OK does (the first adapter found, not paired) and that vehicle 1 goes.
TEST_F(VehicleDevice, AnAdapterInUseByAnotherVehicleIsNamedOnTheSecondVehiclesPages) {
    ui::Strings::shared().set("VehicleDefTitleFormat", "Vehicle %d");
    const std::string inUse = "No free adapter found nearby: %@ is connected, and its adapter does not answer a "
                              "search while in use. Disconnect it from the side menu, then search again";
    ui::Strings::shared().set("KSVehicleDeviceSearchEmptyInUse", inUse);
    ui::Strings::shared().set("KSVehicleConnectEndsOther", "%@ goes");
    ui::Strings::shared().set("KSVehicleNoBindConnectTishi", "first one found, unpaired?");
    cars.vehicles[0].deviceInfo->btAddr = kTwo[0].first;
    cars.vehicles[0].deviceInfo->btName = kTwo[0].second;
    cars.add("B");
    cars.current = FakeVehicles::id(0);
    cars.connected = true;
    cars.status = 3;
    screen = ui::Scenes::shared().instantiateAs<KSVehicleDeviceController>("mgr_vehicle", "KSVehicleDeviceController");
    screen->vehicleUuid = FakeVehicles::id(1);
    nav->pushViewController(screen, false);
    host.render();
    bridge.rearm();
    ASSERT_TRUE(uitap::Tap(host, *screen->searchBtn, 0));
    bridge.endScan({});
    waitWorker(*screen);
    host.render();
    EXPECT_FALSE(screen->emptyNote->hidden());
    EXPECT_EQ(screen->emptyNote->text(), ui::format("KSVehicleDeviceSearchEmptyInUse", std::string("Vehicle 1")));
    EXPECT_NE(screen->emptyNote->text().find("Vehicle 1 is connected"), std::string::npos);
    {
        // Shown whole, however many lines it takes.
        const auto& note = *screen->emptyNote;
        ui::TextStyle wrapped = note.style();
        wrapped.lineBreak = ui::LineBreak::WordWrap;
        const ui::Size needed = ui::TextLayout::measure(note.text(), {note.bounds().width(), 1e7}, wrapped);
        EXPECT_LE(needed.height, note.bounds().height() + 0.5) << "the note is cut";
    }
    // With nothing connected an empty search asks whether one is plugged in.
    cars.connected = false;
    bridge.rearm();
    ASSERT_TRUE(uitap::Tap(host, *screen->searchBtn, 0));
    bridge.endScan({});
    waitWorker(*screen);
    host.render();
    EXPECT_EQ(screen->emptyNote->text(), "KSVehicleDeviceSearchEmpty");
    nav->popToRootViewController(false);
    host.pump();

    cars.connected = true;
    auto editor = ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
    editor->vehicleUuid = FakeVehicles::id(1);
    nav->pushViewController(editor, false);
    host.render();
    auto table = editor->contentController();
    ASSERT_TRUE(table);
    ASSERT_FALSE(table->deviceConnectSwitch->isOn());
    ASSERT_TRUE(uitap::Tap(host, *table->deviceConnectSwitch, 0.5));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"first one found, unpaired?\nVehicle 1 goes"});
    ui::Strings::shared().clear();
}

TEST_F(VehicleDevice, TheEditorsSwitchSaysARefusedConnectionAndGoesBackOff) {
    cars.vehicles[0].deviceInfo->btAddr = kTwo[0].first;
    cars.connectOk = false;
    auto editor = ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
    editor->vehicleUuid = FakeVehicles::id(0);
    nav->pushViewController(editor, false);
    host.render();
    auto table = editor->contentController();
    ASSERT_TRUE(table);
    auto& flick = *table->deviceConnectSwitch;
    ASSERT_FALSE(flick.isOn());
    ASSERT_TRUE(uitap::Tap(host, flick, 0.5));
    EXPECT_EQ(cars.calls.back(), "connect");
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_FALSE(flick.isOn()) << "the switch shows a connection that was refused";
}

// In the words the app ships, the vehicle page's "Connection" and the adapter
// page's two buttons read whole at their own size, side by side on the page.
TEST_F(VehicleDevice, ConnectionAndTheAdapterPagesButtonsReadWhole) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto editor = ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
    editor->vehicleUuid = FakeVehicles::id(0);
    nav->pushViewController(editor, false);
    host.render();
    auto table = editor->contentController();
    ASSERT_TRUE(table);
    auto title = labelfit::LabelReading(editor->view(), ui::Strings::shared().text("VehicleEdit_Connect"));
    ASSERT_TRUE(title);
    EXPECT_EQ(labelfit::ReadsWhole(*title), "");
    EXPECT_LE(title->convertRect(title->bounds(), nullptr).maxX(),
              table->deviceStatusLabel->convertRect(table->deviceStatusLabel->bounds(), nullptr).minX())
        << "the title runs into the state";
    nav->popToRootViewController(false);
    host.pump();

    open();
    const ui::Rect search = screen->searchBtn->convertRect(screen->searchBtn->bounds(), nullptr);
    const ui::Rect buy = screen->buyBtn->convertRect(screen->buyBtn->bounds(), nullptr);
    EXPECT_EQ(screen->buyBtn->currentTitle(), ui::Strings::shared().text("KSVehicleDeviceController_Buy"));
    EXPECT_EQ(labelfit::ButtonReadsWhole(*screen->searchBtn), "");
    EXPECT_EQ(labelfit::ButtonReadsWhole(*screen->buyBtn), "");
    EXPECT_FALSE(search.intersects(buy)) << "the buttons overlap";
    for (const ui::Rect& r : {search, buy}) {
        EXPECT_GE(r.minX(), 0);
        EXPECT_LE(r.maxX(), host.window().size().width);
    }
    // The list of found adapters begins below them.
    const ui::Rect list = screen->searchDeviceTableView->convertRect(screen->searchDeviceTableView->bounds(), nullptr);
    EXPECT_GE(list.minY(), std::max(search.maxY(), buy.maxY()));
    // Both still take a finger.
    EXPECT_TRUE(reachable(*screen->searchBtn));
    EXPECT_TRUE(reachable(*screen->buyBtn));
    ui::Strings::shared().clear();
}

// A found adapter's row in the words the app ships: its name, then its pair
// and self-check buttons, each word whole with room on both sides of it,
// neither button over the other or the name; both take a finger.
TEST_F(VehicleDevice, AFoundAdaptersButtonsHaveRoomRoundTheirWords) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    open();
    search(kTwo);
    auto cell = screen->searchDeviceTableView->cellForRow({0, 1});
    ASSERT_TRUE(cell);
    auto name = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(1000));
    auto bind = std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(1001));
    auto check = std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(1002));
    ASSERT_TRUE(name && bind && check);
    EXPECT_EQ(check->currentTitle(), ui::Strings::shared().text("KSVehicleDeviceController_SelfCheck"));
    EXPECT_EQ(labelfit::ReadsWhole(*name), "");
    for (const auto& b : {bind, check}) {
        SCOPED_TRACE(b->currentTitle());
        EXPECT_EQ(labelfit::ButtonReadsWhole(*b), "");
        ui::TextStyle own;
        own.font = b->font();
        const double word = ui::TextLayout::measure(b->currentTitle(), {1e7, 1e7}, own).width;
        EXPECT_GE((b->bounds().width() - word) / 2, 8) << "the word fills its button edge to edge";
        EXPECT_TRUE(reachable(*b));
    }
    const auto place = [](const ui::View& v) { return v.convertRect(v.bounds(), nullptr); };
    EXPECT_LE(place(*name).maxX(), place(*bind).minX()) << "the name runs under the pair button";
    EXPECT_LE(place(*bind).maxX(), place(*check).minX()) << "the buttons overlap";
    EXPECT_LE(place(*check).maxX(), host.window().size().width);
    ui::Strings::shared().clear();
}

// An adapter paired on the adapter page shows on the vehicle page once the
// person is back there, by taps: the page does not go on saying that none is
// paired until its switch is used. Fields changed before keep their text.
TEST_F(VehicleDevice, AnAdapterPairedOnItsPageShowsOnTheVehiclePageOnBack) {
    auto editor = ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
    editor->vehicleUuid = FakeVehicles::id(0);
    nav->pushViewController(editor, false);
    host.render();
    auto table = editor->contentController();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->deviceStatusLabel->text(), "KestrovaneDeviceNoBind");
    EXPECT_EQ(table->boundDeviceLabel->text(), "");
    typeInto(table->vehicleNoTextField, "HH-KV 7");
    ASSERT_EQ(uitap::TapRow(host, *table->tableView(), KSVehicleEditTableController::kRowBindDevice), "");
    screen = std::dynamic_pointer_cast<KSVehicleDeviceController>(top());
    ASSERT_TRUE(screen) << "the row opens the adapter page";
    bridge.rearm();
    ASSERT_TRUE(uitap::Tap(host, *screen->searchBtn, 0));
    bridge.endScan(kTwo);
    waitWorker(*screen);
    host.render();
    tap(bindButton(1), "the second adapter's pair button");
    ASSERT_EQ(cars.vehicles[0].deviceInfo->btAddr, kTwo[1].first);
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    tap(bar->leftBtn(), "the adapter page's back button");
    ASSERT_EQ(top(), editor);
    EXPECT_EQ(table->deviceStatusLabel->text(), "KestrovaneDeviceBindNoConnect");
    EXPECT_EQ(table->boundDeviceLabel->text(), "QV305");
    host.render();
    EXPECT_EQ(labelfit::ReadsWhole(*table->boundDeviceLabel), "") << "the adapter's name is drawn whole";
    EXPECT_FALSE(table->deviceConnectSwitch->isOn());
    EXPECT_EQ(table->vehicleNoTextField->text(), "HH-KV 7") << "the typed plate is kept";
    // The switch now connects the paired adapter without asking about one
    // that is not paired.
    cars.calls.clear();
    ASSERT_TRUE(uitap::Tap(host, *table->deviceConnectSwitch, 0.5));
    EXPECT_TRUE(alertTitles().empty()) << lastAlert();
    EXPECT_EQ(cars.calls, (std::vector<std::string>{"sel 100", "connect"}));
}

// Connecting a vehicle from its page while another one is connected asks
// first, whichever of the two is connected and whether this one has an
// adapter paired; Cancel leaves the other connected and the switch off, OK
// connects this one. With nothing else connected a paired vehicle connects
// at once.
TEST_F(VehicleDevice, ConnectingAVehicleWhileAnotherIsConnectedAsksFirst) {
    ui::Strings::shared().set("VehicleDefTitleFormat", "Vehicle %d");
    ui::Strings::shared().set("KSVehicleConnectEndsOther", "%@ goes");
    ui::Strings::shared().set("KSVehicleConnectTishi", "connect the paired one?");
    ui::Strings::shared().set("KSVehicleNoBindConnectTishi", "first one found, unpaired?");
    cars.vehicles[0].deviceInfo->btAddr = kTwo[0].first;
    cars.add("B").deviceInfo->btAddr = kTwo[1].first;
    cars.add("C");
    const struct Case {
        const char* what;
        int page;       // the vehicle whose switch is flicked
        int connected;  // the vehicle connected now, -1 none
        const char* asked;
    } cases[] = {
        {"vehicle 1 while vehicle 2 is connected", 0, 1, "connect the paired one?\nVehicle 2 goes"},
        {"vehicle 2 while vehicle 1 is connected", 1, 0, "connect the paired one?\nVehicle 1 goes"},
        {"an unpaired vehicle while vehicle 1 is connected", 2, 0, "first one found, unpaired?\nVehicle 1 goes"},
        {"vehicle 1 while none is connected", 0, -1, nullptr},
    };
    for (const Case& c : cases) {
        for (int answer : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (answer ? ", OK" : ", Cancel"));
            cars.current = FakeVehicles::id(c.connected < 0 ? 1 : c.connected);
            cars.connected = c.connected >= 0;
            cars.status = cars.connected ? 3 : 0;
            auto editor =
                ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
            editor->vehicleUuid = FakeVehicles::id(c.page);
            nav->pushViewController(editor, false);
            host.render();
            auto table = editor->contentController();
            ASSERT_TRUE(table);
            ASSERT_FALSE(table->deviceConnectSwitch->isOn());
            cars.calls.clear();
            ASSERT_TRUE(uitap::Tap(host, *table->deviceConnectSwitch, 0.5));
            const std::vector<std::string> connects{"sel " + std::to_string(FakeVehicles::id(c.page).data1),
                                                    "connect"};
            if (!c.asked) {
                EXPECT_TRUE(alertTitles().empty()) << lastAlert();
                EXPECT_EQ(cars.calls, connects);
            } else {
                EXPECT_EQ(alertTitles(), std::vector<std::string>{c.asked});
                EXPECT_TRUE(cars.calls.empty()) << "nothing changes before the answer";
                ASSERT_TRUE(host.answerAlert(answer));
                host.advance(0.5);
                if (answer == 1) {
                    EXPECT_EQ(cars.calls, connects);
                } else {
                    EXPECT_TRUE(cars.calls.empty());
                    EXPECT_FALSE(table->deviceConnectSwitch->isOn());
                    EXPECT_EQ(cars.current, FakeVehicles::id(c.connected));
                }
            }
            closeAlerts();
            nav->popToRootViewController(false);
            host.pump();
            if (!c.asked) break;
        }
    }
    ui::Strings::shared().clear();
}
