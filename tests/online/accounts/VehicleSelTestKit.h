#pragma once
// The whole online logic through its flat interface, with a vehicle on the
// simulated adapter: the application's pack, the built-in parts (real
// storage, the demo back end as the cloud), the real clock, and simulated
// adapters on the Bluetooth LE stand-in's radio.
//
//   class MyTest : public vseltest::VehicleSelTest {};
//   TEST_F(MyTest, ...) {
//       StartLogic();                       // default account open, event 1 seen
//       _taguuid_t v = ConnectSimVehicle(); // a vehicle, bound, selected, state 3
//       ... OLPeekCtrl()->GetCurSelVehicle(&id) gives v ...
//   }
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/accounts/OLUserInfoApi.h"
#include "online/accounts/OLUserVehicleSelApi.h"
#include "online/core/COLCtrlFactory.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/api/OLCtrlApi.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/pack_writer/CLogicPackWriter.h"
#include "tools/pack_writer/CPackManifest.h"
#include "tests/WaitKit.h"

namespace vseltest {

inline bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// Global events as they arrive (any thread).
struct tagEvent_t {
    int code;
    _taguuid_t vehicle;
    int value;
    uint32_t tick;
};

class CGlobalEvents {
public:
    tagOLIFGobalSink_t Table()
    {
        tagOLIFGobalSink_t t;
        std::memset(&t, 0, sizeof(t));
        t.context = this;
        t.OnStarted = [](void* c) { Self(c)->Add(1, nullptr, 0); };
        t.OnExited = [](void* c) { Self(c)->Add(2, nullptr, 0); };
        t.OnUserLoginedFailed = [](void* c, int e) { Self(c)->Add(3, nullptr, e); };
        t.OnUserLoginedOnline = [](void* c, int online, const tagOLUserEncourageStatusInfo_t*) {
            Self(c)->Add(4, nullptr, online);
        };
        t.OnUserOnline = [](void* c, const tagOLUserEncourageStatusInfo_t*) { Self(c)->Add(5, nullptr, 0); };
        t.OnUserLogout = [](void* c) { Self(c)->Add(6, nullptr, 0); };
        t.OnUserEncourageStatusUpdate = [](void* c, const tagOLUserEncourageStatusInfo_t*) {
            Self(c)->Add(7, nullptr, 0);
        };
        t.OnVehicleStatusUpdated = [](void* c, const _taguuid_t* v, int status, const char16_t*) {
            Self(c)->Add(10, v, status);
        };
        t.OnVehicleWarnUnitHappened = [](void* c, const _taguuid_t* v, const _taguuid_t*, int value,
                                         const char16_t*) { Self(c)->Add(11, v, value); };
        t.OnVehicleFuelUpdate = [](void* c, const _taguuid_t* v) { Self(c)->Add(12, v, 0); };
        t.OnVehicleDRUpdate = [](void* c, const _taguuid_t* v) { Self(c)->Add(13, v, 0); };
        t.OnVehiclePosUpdate = [](void* c, const _taguuid_t* v) { Self(c)->Add(14, v, 0); };
        t.OnVehicleMileageUpdate = [](void* c, const _taguuid_t* v) { Self(c)->Add(15, v, 0); };
        t.OnVehicleDriveInfoUpdate = [](void* c, const _taguuid_t* v) { Self(c)->Add(16, v, 0); };
        t.OnEnterPause = [](void* c) { Self(c)->Add(17, nullptr, 0); };
        t.OnRemainSecondEnterPause = [](void* c, int s) { Self(c)->Add(18, nullptr, s); };
        return t;
    }
    std::vector<tagEvent_t> All()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_events;
    }
    int Count(int code)
    {
        int n = 0;
        for (const tagEvent_t& e : All()) {
            n += e.code == code ? 1 : 0;
        }
        return n;
    }
    // Real-time guard.
    bool WaitFor(const std::function<bool(const std::vector<tagEvent_t>&)>& pred, int seconds = 120)
    {
        std::unique_lock<std::mutex> lock(m_mu);
        return m_cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return pred(m_events); });
    }
    bool WaitForCount(int code, int count)
    {
        return WaitFor([&](const std::vector<tagEvent_t>& ev) {
            int n = 0;
            for (const tagEvent_t& e : ev) {
                n += e.code == code ? 1 : 0;
            }
            return n >= count;
        });
    }

private:
    static CGlobalEvents* Self(void* c) { return static_cast<CGlobalEvents*>(c); }
    void Add(int code, const _taguuid_t* vehicle, int value)
    {
        tagEvent_t e{};
        e.code = code;
        if (vehicle != nullptr) {
            e.vehicle = *vehicle;
        }
        e.value = value;
        e.tick = SysGetTickCount();
        {
            std::lock_guard<std::mutex> lock(m_mu);
            m_events.push_back(e);
        }
        m_cv.notify_all();
    }
    std::mutex m_mu;
    std::condition_variable m_cv;
    std::vector<tagEvent_t> m_events;
};

// The simulated adapter behind a peripheral of the radio.
class CSimAdapterLink : public IBTSimByteStream {
public:
    explicit CSimAdapterLink(adapter_sim::CSimAdapterStream* s) : m_s(s) {}
    void Write(const uint8_t* d, int32_t n) override { m_s->Write(d, n); }
    int32_t Read(uint8_t* buf, int32_t cap) override { return m_s->Pull(buf, cap); }

private:
    adapter_sim::CSimAdapterStream* m_s;
};

// Spins (yielding) until the condition holds; the bound only stops a hang.
template <class P>
kvtest::Outcome WaitUntil(P pred, double seconds = kvtest::kWaitSeconds)
{
    return kvtest::PollUntil("the awaited state of the logic", pred, seconds);
}

// Load, coolant, intake pressure, engine speed, speed, intake air, air flow,
// throttle: the values a tour and its fuel figures are made of.
inline const std::vector<int> kTourCarPids = {0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x0F, 0x10, 0x11};

// The simulated car offers only these of service 01's values (the support
// bitmaps 0x00, 0x20 and 0x40 stay): the core reads each supported value
// once before a tour counts.
inline void OfferOnlyPids(adapter_sim::CSimAdapterStream& stream, const std::vector<int>& pids)
{
    std::lock_guard<std::recursive_mutex> lock(stream.Lock());
    for (int pid = 1; pid <= 0x4E; ++pid) {
        if (pid % 0x20 != 0) {
            stream.Car().SetPidSupported(pid, 0);
        }
    }
    for (int pid : pids) {
        stream.Car().SetPidSupported(pid, 1);
    }
}

// A settable clock that follows the real one, at the real pace or faster.
// A test whose point is what happens over a stretch of driving, not the
// stretch's length, drives the car at a higher rate: the time the system
// reads (ticks, the wall clock) runs ahead, and the threads' waits shorten by
// the same rate, so the link, the simulated adapter's latency and the
// workers keep their timing measured on this clock. At rate 1 everything
// keeps the real pace, the link's timing included.
class CClockDriver {
public:
    ~CClockDriver() { Stop(); }
    // Installs the clock at the real tick and wall time; rate 1.
    void Start()
    {
        SysTestClockInstall(SysGetTickCount(), static_cast<int64_t>(std::time(nullptr)));
        m_rate.store(1);
        SysTestClockSetPace(1);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = false;
        }
        m_thread = std::thread([this] { Drive(); });
    }
    void SetRate(int rate)
    {
        m_rate.store(rate);
        SysTestClockSetPace(rate);
    }
    // Stops moving the clock; it stays installed until the test removes it.
    void Stop()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        SysTestClockSetPace(1);
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    void Drive()
    {
        auto last = std::chrono::steady_clock::now();
        int64_t owedUs = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        // The clock moves in steps of about a millisecond of real time; a
        // stop ends the drive at once.
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(1), [this] { return m_stop; })) {
            const auto now = std::chrono::steady_clock::now();
            owedUs += std::chrono::duration_cast<std::chrono::microseconds>(now - last).count() * m_rate.load();
            last = now;
            if (owedUs >= 1000) {
                SysTestClockAdvance(static_cast<uint32_t>(owedUs / 1000));
                owedUs %= 1000;
            }
        }
    }
    std::atomic<int> m_rate{1};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

class VehicleSelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_vsel_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_work = m_dir + "/work/";
        m_pack = ShipPack();
        CBTSimWorld::Instance().Clear();
        // The real clock: the logic, the vehicle core, the link and the
        // simulated adapter each pace themselves as in the field. A clock
        // that every sleeping thread moves forward lets the link's timeouts
        // expire while the simulated adapter's thread waits for a core.
        OLSetCtrlFactory(nullptr);
    }
    void TearDown() override
    {
        StopLogic();
        CBTSimWorld::Instance().Clear();
        CBTDispatchQueue::WaitAllIdle();
        m_clock.Stop();
        SysTestClockSetSettleHook(nullptr);
        SysTestClockRemove();
        m_streams.clear();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // The application's pack from its sources (meter board "Engine" and the
    // other shipped units), written by the project's pack writer.
    std::string ShipPack()
    {
        kv_pack::CLogicPackWriter writer;
        kv_pack::CPackManifest manifest;
        std::filesystem::create_directories(m_dir + "/scratch");
        std::filesystem::create_directories(m_dir + "/app");
        EXPECT_EQ(manifest.Build(std::string(KV_PACK_DATA_DIR) + "logic_pack.txt", m_dir + "/scratch/", writer), 0)
            << manifest.GetError();
        const std::string path = m_dir + "/app/logic_pack.db";
        EXPECT_EQ(writer.WriteFile(path), 0);
        return path;
    }

    // Starts the logic on the work folder; the start-up account is open.
    void StartLogic()
    {
        m_events = std::make_unique<CGlobalEvents>();
        tagOLIFGobalSink_t table = m_events->Table();
        ASSERT_EQ(OLGlobalInit(m_work.c_str(), m_pack.c_str(), 0, nullptr, &table), 0);
        ASSERT_TRUE(m_events->WaitForCount(1, 1));
    }
    void StopLogic()
    {
        if (OLPeekCtrl() == nullptr) {
            return;
        }
        if (OLGlobalUninit() == 0 && m_events) {
            EXPECT_TRUE(m_events->WaitForCount(2, 1));
        }
        OLGlobalRelease();
    }

    // A simulated adapter and car in range under the name; its address text.
    std::u16string AddSimAdapter(const char* name)
    {
        adapter_sim::tagSimSettings_t s;
        adapter_sim::SimSettingsDefault(&s);
        s.chunkSize = 20;
        s.latencyMs = m_simLatencyMs;
        auto stream = std::make_unique<adapter_sim::CSimAdapterStream>(s);
        if (!m_simPids.empty()) {
            OfferOnlyPids(*stream, m_simPids);
        }
        tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
        std::memset(cfg.name, 0, sizeof(cfg.name));
        std::strncpy(cfg.name, name, sizeof(cfg.name) - 1);
        stream->SystemId(cfg.addrValue);
        cfg.addrValue[5] = static_cast<uint8_t>(m_streams.size() + 1);
        cfg.addrValueLen = 8;
        cfg.notifyChunk = 20;
        cfg.advertiseDelayMs = 150;
        CBTSimWorld::Instance().Add(
            std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<CSimAdapterLink>(stream.get())));
        m_streams.push_back(std::move(stream));
        char text[32];
        std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", cfg.addrValue[0], cfg.addrValue[1],
                      cfg.addrValue[2], cfg.addrValue[3], cfg.addrValue[4], cfg.addrValue[5]);
        return std::u16string(text, text + std::strlen(text));
    }

    // The account's first vehicle; one is added when the account has none.
    _taguuid_t FirstVehicle()
    {
        int count = 0;
        EXPECT_EQ(OLUserInfoGetVehicleCount(&count), 0);
        tagOLVehicleInfo_t info{};
        if (count == 0) {
            EXPECT_EQ(OLUserInfoAddVehicle(&info), 0);
            return info.id;
        }
        EXPECT_EQ(OLUserInfoGetVehicleAtIdx(0, &info), 0);
        return info.id;
    }
    // Binds an adapter of kind 1 with the name and address to the vehicle.
    void BindAdapter(const _taguuid_t& vehicle, const char16_t* name, const std::u16string& address)
    {
        tagOLVehicleDeviceInfo_t device{};
        device.kind = 1;
        SysWcsCpy(device.bt.name, 32, name);
        SysWcsCpy(device.bt.address, 20, address.c_str());
        ASSERT_EQ(OLUserInfoModifyVehicleDeviceInfo(&vehicle, &device), 0);
    }
    static int ConnectState(const _taguuid_t& vehicle)
    {
        int status = -1;
        return OLUserVehicleSelGetVehicleConnectStatus(&vehicle, &status, nullptr) == 0 ? status : -1;
    }
    static kvtest::Outcome WaitConnected(const _taguuid_t& vehicle)
    {
        return kvtest::PollUntil("the vehicle's connection", [&] { return ConnectState(vehicle) == 3; });
    }

    // Waits until the running logic has run its managers and workers n more
    // times: what they would deliver on their turn has been delivered.
    static kvtest::Outcome WaitWorkerTurns(uint32_t n)
    {
        COLMgrCtrl* ctrl = OLPeekCtrl();
        if (ctrl == nullptr) {
            return kvtest::Outcome(::testing::AssertionFailure() << "no logic runs");
        }
        const uint32_t from = ctrl->GetWorkerTurnCount();
        return kvtest::PollUntil(std::to_string(n) + " more turns of the logic's managers and workers",
                                 [&] { return ctrl->GetWorkerTurnCount() - from >= n; });
    }
    // Commands the simulated adapter has received so far.
    size_t AdapterCommandCount(size_t adapter = 0)
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams[adapter]->Lock());
        return m_streams[adapter]->Adapter().Commands().size();
    }

    // The first vehicle bound to a simulated "YARX" adapter, selected and
    // connected (state 3) through the flat functions.
    _taguuid_t ConnectSimVehicle(const char* adapterName = "YARX")
    {
        const std::u16string address = AddSimAdapter(adapterName);
        const _taguuid_t vehicle = FirstVehicle();
        std::u16string name(adapterName, adapterName + std::strlen(adapterName));
        BindAdapter(vehicle, name.c_str(), address);
        EXPECT_EQ(OLUserVehicleSelSelCurVehicle(&vehicle), 0);
        EXPECT_EQ(OLUserVehicleSelConnectVehicle(), 0);
        EXPECT_TRUE(WaitConnected(vehicle));
        return vehicle;
    }

    std::string m_dir;
    std::string m_work;
    std::string m_pack;
    // Started by the tests that drive the car faster than the real clock.
    CClockDriver m_clock;
    std::unique_ptr<CGlobalEvents> m_events;
    std::vector<std::unique_ptr<adapter_sim::CSimAdapterStream>> m_streams;
    // The simulated adapter's answer delay, as a slow adapter in the field.
    // A test whose point is not the link's pace may answer sooner.
    int m_simLatencyMs = 20;
    // The service-01 values the simulated car has (empty: all it knows). The
    // core reads every supported value once before a tour counts, one per
    // poll; a test whose point is not the car's range of values may give the
    // car a few.
    std::vector<int> m_simPids;
};

}  // namespace vseltest
