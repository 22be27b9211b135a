// The adapter search of the binding screen on the platform's Bluetooth LE
// stand-in with simulated adapters. The worker runs as in the app; the test
// clock sleeps instantly and lets the "bt40" queues settle, so a scan of
// seconds takes no real time.
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "VehicleFixture.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "platform/bluetooth/IBTSimByteStream.h"
#include "platform/ui/Button.h"
#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "ui/account/KSBLEBridge.h"
#include "ui/account/KSVehicleDeviceController.h"
#include "tests/WaitKit.h"

namespace {

// The simulated adapter behind a peripheral's data characteristics.
class SimAdapterLink : public IBTSimByteStream {
public:
    // The stream is borrowed, not owned: it must outlive this link and the peripheral that holds
    // it.
    explicit SimAdapterLink(adapter_sim::CSimAdapterStream* s) : m_s(s) {}
    void Write(const uint8_t* d, int32_t n) override { m_s->Write(d, n); }
    int32_t Read(uint8_t* buf, int32_t cap) override { return m_s->Pull(buf, cap); }

private:
    adapter_sim::CSimAdapterStream* m_s;
};

// Runs the real search against simulated peripherals. The simulated world, the test clock and the
// bridge are shared by the process, so SetUp replaces them and TearDown puts them back in an order
// that lets the running work end first.
struct VehicleSearchSim : VehicleScreens {
    // Owns the streams that the links point to, in the order of the addAdapter calls; addressOf
    // takes an index into it.
    std::vector<std::unique_ptr<adapter_sim::CSimAdapterStream>> streams;
    std::shared_ptr<KSVehicleDeviceController> screen;
    // Copied when the fixture is constructed, before SetUp replaces the shared bridge, and written
    // back in TearDown.
    KSBLEBridge savedBridge = KSBLEBridge::shared();
    // Guards params, which the search call fills while the test thread may read it.
    std::mutex paramsLock;
    std::vector<std::string> params;

    void SetUp() override {
        VehicleScreens::SetUp();
        CBTSimWorld::Instance().Clear();
        SysTestClockInstall(50000, 1700000000);
        SysTestClockSetInstantSleep(1);
        // Each settle waits for the Bluetooth queues to be idle, so that time does not run ahead
        // of callbacks still queued.
        SysTestClockSetSettleHook(&CBTDispatchQueue::WaitAllIdle);
        cars.add("A");
        // The vehicle link's bridge over the stand-in, with what it was handed recorded.
        auto& b = KSBLEBridge::shared();
        b = KSBLEBridge::vehicleLink();
        // A copy of the real search is taken first. Calling b.search from inside the wrapper would
        // call the wrapper again without end.
        auto search = b.search;
        b.search = [this, search](void* h, const tagBLEUuidParam_t* p) {
            {
                // The inner block frees the lock before the search starts, so it is not held for
                // the length of a scan.
                std::lock_guard<std::mutex> l(paramsLock);
                // Copied with an explicit size because the record holds zero bytes, and copied at
                // all so that it can be read after the call.
                params.emplace_back(reinterpret_cast<const char*>(p), sizeof(*p));
            }
            return search(h, p);
        };
    }
    void TearDown() override {
        // The worker has to end before the screen, the peripherals and the clock it uses are taken
        // away. A test that never called open() has no screen to wait for.
        if (screen) waitWorker();
        screen.reset();
        // Peripherals go first, then the queues run dry, while the settle hook and the streams
        // still exist.
        CBTSimWorld::Instance().Clear();
        CBTDispatchQueue::WaitAllIdle();
        SysTestClockSetSettleHook(nullptr);
        SysTestClockRemove();
        KSBLEBridge::shared() = savedBridge;
        VehicleScreens::TearDown();
    }
    void addAdapter(const char* name, uint8_t last, int32_t faults = 0) {
        adapter_sim::tagSimSettings_t s;
        adapter_sim::SimSettingsDefault(&s);
        auto stream = std::make_unique<adapter_sim::CSimAdapterStream>(s);
        tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
        // Zeroing the buffer and copying one byte less than its size keeps the name terminated,
        // even when it is cut.
        std::memset(cfg.name, 0, sizeof(cfg.name));
        std::strncpy(cfg.name, name, sizeof(cfg.name) - 1);
        stream->SystemId(cfg.addrValue);
        // Replaces the sixth byte of the stream's id, so that adapters with otherwise equal
        // settings get different addresses.
        cfg.addrValue[5] = last;
        cfg.addrValueLen = 8;
        cfg.faults = faults;
        CBTSimWorld::Instance().Add(std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<SimAdapterLink>(stream.get())));
        // Moving the unique_ptr leaves the stream where it is, so the raw pointer given to the
        // link stays valid.
        streams.push_back(std::move(stream));
    }
    // Builds the address text the screen should show. The last byte is not read back from the
    // peripheral: index 0 gives 21 and other indexes give 22, so it fits tests that add 0x21 first
    // and 0x22 second.
    std::string addressOf(int i) {
        uint8_t id[16] = {};
        streams[static_cast<size_t>(i)]->SystemId(id);
        char text[32];
        std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", id[0], id[1], id[2], id[3], id[4],
                      static_cast<unsigned>(i == 0 ? 0x21 : 0x22));
        return text;
    }
    void open() {
        screen = ui::Scenes::shared().instantiateAs<KSVehicleDeviceController>("mgr_vehicle",
                                                                              "KSVehicleDeviceController");
        screen->vehicleUuid = FakeVehicles::id(0);
        nav->pushViewController(screen, false);
        host.render();
    }
    // Waits for the worker first, then pumps and renders, so that what it left for the screen is
    // handled before a test looks at the list.
    void waitWorker() {
        ASSERT_TRUE(kvtest::PollUntil("the end of the search's worker", [&] { return !screen->workerRunning(); }));
        host.pump();
        host.render();
    }
};

}  // namespace

TEST_F(VehicleSearchSim, TheSearchListsTheSimulatedAdaptersAndBindsOne) {
    addAdapter("YARX", 0x21);
    addAdapter("QV305", 0x22);
    addAdapter("MUTE", 0x23, BTSIM_FAULT_STALL_ADDR_READ);  // never gives its address
    open();
    screen->researchDevice();
    waitWorker();
    EXPECT_FALSE(screen->isSearching());
    // Three adapters are in range, but the one that never gives its address is left out.
    ASSERT_EQ(screen->searchDevices.size(), 2u);
    std::vector<std::pair<std::string, std::string>> found;
    for (auto& d : screen->searchDevices) found.emplace_back(d->btName.value_or(""), d->btAddr.value_or(""));
    // The order of discovery is not part of the test. Sorted by name, QV305 comes first although
    // it was added second, hence addressOf(1) for found[0].
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found[0], std::make_pair(std::string("QV305"), addressOf(1)));
    EXPECT_EQ(found[1], std::make_pair(std::string("YARX"), addressOf(0)));
    {
        std::lock_guard<std::mutex> l(paramsLock);
        ASSERT_EQ(params.size(), 1u);
        EXPECT_EQ(params[0].size(), 204u);
        // The length is given because the literal holds a zero byte; without it the string would
        // end after two bytes.
        EXPECT_EQ(params[0].substr(0, 3), std::string("\x18\x0A\0", 3));
        EXPECT_EQ(params[0].substr(170, 3), std::string("\x2A\xF1\0", 3));
    }
    // Bind the first found: its row loses its bind button.
    auto cell = screen->searchDeviceTableView->cellForRow({0, 0});
    auto bind = std::dynamic_pointer_cast<ui::Button>(cell->viewWithTag(1001));
    ASSERT_FALSE(bind->hidden());
    bind->sendActions(ui::ControlEvent::TouchUpInside);
    // Row 0 is compared with the screen's own list, not with the sorted copy in found.
    EXPECT_EQ(cars.vehicles[0].deviceInfo->btAddr, screen->searchDevices[0]->btAddr);
    EXPECT_TRUE(bind->hidden());
    // A fresh search shows the bound adapter without its bind button.
    screen->researchDevice();
    waitWorker();
    for (int row = 0; row < screen->searchDeviceTableView->numberOfRows(0); ++row) {
        auto c = screen->searchDeviceTableView->cellForRow({0, row});
        // Matched by address for each row, since a second search may list the adapters in another
        // order.
        const bool isBound = screen->searchDevices[static_cast<size_t>(row)]->btAddr == cars.vehicles[0].deviceInfo->btAddr;
        EXPECT_EQ(c->viewWithTag(1001)->hidden(), isBound) << row;
    }
}

TEST_F(VehicleSearchSim, BackDuringASearchDeliversNothing) {
    addAdapter("YARX", 0x21);
    open();
    screen->researchDevice();
    // The fixture still holds the screen after it leaves the navigation, so its worker and list
    // can be asked about afterwards.
    screen->goBack();
    waitWorker();
    EXPECT_TRUE(screen->searchDevices.empty());
    EXPECT_EQ(top(), rootPage);
}

TEST_F(VehicleSearchSim, NoAdapterInRangeEmptiesTheList) {
    open();
    screen->researchDevice();
    waitWorker();
    EXPECT_FALSE(screen->isSearching());
    EXPECT_TRUE(screen->searchDevices.empty());
}
