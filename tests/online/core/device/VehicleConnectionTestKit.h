/*
 * Runs the connection worker against a real vehicle core inside one process, with simulated radio
 * and clock. Relays come in on the vehicle's thread and end in the host, which first runs an
 * optional hook, then stores the event under its mutex and wakes the waiting test. The fixture
 * puts clock, factory and binder in place before it creates the core, and in TearDown removes the
 * worker first, then the core, then what they stood on. A test adds adapters, sets the device
 * record, makes the worker and then calls Open and Run.
 */
#pragma once
// The vehicle connection's surroundings in tests: a host that stands in for
// the controller (core control, user storage of bound adapters and the
// selection, and the vehicle events it records), the vehicle core in a
// temporary folder with the core's sub-managers, and simulated adapters on
// the radio.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/dashboard/CVehicleVIMgr.h"
#include "core/dashboard/DashboardTestKit.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/link/CVehicleSubMgrSeam.h"
#include "core/link/IVehicleCtrl.h"
#include "online/core/device/COLWorkerUserVehicleConnection.h"
#include "online/core/device/IOLVehicleConnectionHost.h"
#include "online/core/device/OLVehicleTotalsListenSeam.h"
#include "platform/bluetooth/BTDefs.h"
#include "platform/bluetooth/CBTDispatchQueue.h"
#include "platform/bluetooth/CBTSimPeripheral.h"
#include "platform/bluetooth/CBTSimWorld.h"
#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "core/dashboard/CCoreSubMgrFactory.h"

namespace vctest {

inline bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// One recorded relay. For code 10 status is the connection state, for code 11 it is the reminder
// value, and unit is filled for 11 alone. Codes 12 to 16 carry just the vehicle and the tick.
struct Event {
    int code = 0;  // 10 to 16
    _taguuid_t vehicle{};
    int status = 0;
    _taguuid_t unit{};
    std::u16string text;
    uint32_t tick = 0;
};

// One object answers for three interfaces, so the getters return this. The mutex covers events,
// selected and selectCalls where the host uses them; core, devices and inRelay have no lock and
// should be changed while no other thread is using them.
class CHost : public IOLVehicleConnectionHost, public IOLUserVehicleStore, public IOLVehicleEventSink {
public:
    // IOLVehicleConnectionHost
    Obd2Core::ICtrl* GetCoreCtrl() override { return core; }
    IOLVehicleEventSink* GetVehicleEventSink() override { return this; }
    IOLUserVehicleStore* GetUserVehicleStore() override { return this; }

    // IOLUserVehicleStore
    const tagOLCBNVehicleDeviceInfo_t* GetVehicleDeviceInfoById(const _taguuid_t* vehicle) override
    {
        for (auto& d : devices) {
            // The pointer leads into the vector, so it is good until the next SetDevice or clear.
            if (Same(d.first, *vehicle)) return &d.second;
        }
        return nullptr;
    }
    void SetSelectedVehicle(const _taguuid_t* vehicle) override
    {
        std::lock_guard<std::mutex> lock(mu);
        selected = *vehicle;
        ++selectCalls;
    }

    // IOLVehicleEventSink
    void OnVehicleStatusUpdated(const _taguuid_t* vehicle, int status, const char16_t* text) override
    {
        Event e = Make(10, vehicle);
        e.status = status;
        // A null text is stored as an empty string, because a u16string must not be assigned from
        // a null pointer.
        e.text = text != nullptr ? text : u"";
        Add(e);
    }
    void OnVehicleWarnUnitHappened(const _taguuid_t* vehicle, const _taguuid_t* unit, int value,
                                   const char16_t* text) override
    {
        Event e = Make(11, vehicle);
        e.unit = *unit;
        e.status = value;
        e.text = text != nullptr ? text : u"";
        Add(e);
    }
    void OnVehicleFuelUpdate(const _taguuid_t* vehicle) override { Add(Make(12, vehicle)); }
    void OnVehicleDRUpdate(const _taguuid_t* vehicle) override { Add(Make(13, vehicle)); }
    void OnVehiclePosUpdate(const _taguuid_t* vehicle) override { Add(Make(14, vehicle)); }
    void OnVehicleMileageUpdate(const _taguuid_t* vehicle) override { Add(Make(15, vehicle)); }
    void OnVehicleDriveInfoUpdate(const _taguuid_t* vehicle) override { Add(Make(16, vehicle)); }

    void SetDevice(const _taguuid_t& vehicle, int32_t kind, const char16_t* address, const char16_t* name)
    {
        tagOLCBNVehicleDeviceInfo_t d;
        std::memset(&d, 0, sizeof(d));
        d.kind = kind;
        if (kind == 1) {
            if (address != nullptr) SysWcsCpy(d.payload.bt.address, 20, address);
            if (name != nullptr) SysWcsCpy(d.payload.bt.name, 32, name);
        } else if (kind > 1) {
            // Kinds above 1 get a recognisable fill in place of an address, while 0 and negative
            // kinds keep the zeroed payload.
            std::memset(d.payload.raw, 0x5A, sizeof(d.payload.raw));
        }
        // The list holds one vehicle at most: each call replaces the record before it.
        devices.clear();
        devices.push_back({vehicle, d});
    }
    // Returns a copy made under the lock, so a caller can walk it while relays go on adding. Code
    // 0 selects all events.
    std::vector<Event> Events(int code = 0)
    {
        std::lock_guard<std::mutex> lock(mu);
        std::vector<Event> out;
        for (const Event& e : events) {
            if (code == 0 || e.code == code) out.push_back(e);
        }
        return out;
    }
    size_t Count(int code) { return Events(code).size(); }
    // Waits in real time, as a safety net only: the vehicle's thread runs on
    // the instant test clock.
    bool WaitFor(const std::function<bool(const std::vector<Event>&)>& pred, int seconds = 120)
    {
        std::unique_lock<std::mutex> lock(mu);
        return cv.wait_for(lock, std::chrono::seconds(seconds), [&] { return pred(events); });
    }
    bool WaitForStatus(int status)
    {
        return WaitFor([&](const std::vector<Event>& ev) {
            return std::any_of(ev.begin(), ev.end(), [&](const Event& e) { return e.code == 10 && e.status == status; });
        });
    }
    _taguuid_t Selected()
    {
        std::lock_guard<std::mutex> lock(mu);
        return selected;
    }

    Obd2Core::ICtrl* core = nullptr;
    std::vector<std::pair<_taguuid_t, tagOLCBNVehicleDeviceInfo_t>> devices;
    // Runs inside the relay (on the relaying thread), before the event is recorded.
    std::function<void(const Event&)> inRelay;
    std::mutex mu;
    std::condition_variable cv;
    std::vector<Event> events;
    _taguuid_t selected{};
    int selectCalls = 0;

private:
    static Event Make(int code, const _taguuid_t* vehicle)
    {
        Event e;
        e.code = code;
        e.vehicle = *vehicle;
        // Stamped before the hook runs, so a slow hook does not shift the time of the event.
        e.tick = SysGetTickCount();
        return e;
    }
    void Add(const Event& e)
    {
        // Called without the lock, because a hook may take mu itself or block for a while, as the
        // test of closing under a relay does.
        if (inRelay) inRelay(e);
        {
            std::lock_guard<std::mutex> lock(mu);
            events.push_back(e);
        }
        cv.notify_all();
    }
};

// The dashboard manager, with the listener it was given in view.
class CTestVIMgr : public Obd2Core::CVehicleVIMgr {
public:
    int SetListener(Obd2Core::IVehicleVIMgrListen* listener) override
    {
        s_listener.store(listener);
        return CVehicleVIMgr::SetListener(listener);
    }
    int ClearListener() override
    {
        s_listener.store(nullptr);
        return CVehicleVIMgr::ClearListener();
    }
    // Static because the factory creates the manager and the test holds no typed pointer to it.
    // All instances share this slot, so it shows the last listener set. Atomic, as setter and
    // reader may be different threads.
    static inline std::atomic<Obd2Core::IVehicleVIMgrListen*> s_listener{nullptr};
};

// The core's sub-managers, with the dashboard manager above.
class CTestFactory : public Obd2Core::CCoreSubMgrFactory {
public:
    Obd2Core::IKestrovanePrototal* CreateSubMgr(int32_t kind) override
    {
        if (kind == Obd2Core::VEHICLE_SUBMGR_VI) return new CTestVIMgr();
        return Obd2Core::CCoreSubMgrFactory::CreateSubMgr(kind);
    }
    void DeleteSubMgr(int32_t kind, Obd2Core::IKestrovanePrototal* mgr) override
    {
        // Must match CreateSubMgr kind for kind: the object made above is deleted here as the type
        // it was created with, and the rest goes back to the base factory.
        if (kind == Obd2Core::VEHICLE_SUBMGR_VI) {
            delete static_cast<CTestVIMgr*>(mgr);
            return;
        }
        Obd2Core::CCoreSubMgrFactory::DeleteSubMgr(kind, mgr);
    }
};

// A binder of the drive-record and fuel listeners that keeps what it is given,
// so the relays can be driven by hand; without one the worker registers with
// the core's own managers.
class CTestTotalsBinder : public IOLVehicleTotalsMgrBinder {
public:
    // The manager is ignored and nothing is registered with it, so the core's own manager never
    // calls this listener; events come when a test calls the stored pointer.
    int SetDriveRecordListener(Obd2Core::IKestrovanePrototal*, Obd2Core::IVehicleDriveRecordMgrListen* l) override
    {
        dr.store(l);
        return 0;
    }
    int ClearDriveRecordListener(Obd2Core::IKestrovanePrototal*) override
    {
        dr.store(nullptr);
        return 0;
    }
    int SetFuelListener(Obd2Core::IKestrovanePrototal*, Obd2Core::IVehicleFuelMgrListen* l) override
    {
        fuel.store(l);
        return 0;
    }
    int ClearFuelListener(Obd2Core::IKestrovanePrototal*) override
    {
        fuel.store(nullptr);
        return 0;
    }
    std::atomic<Obd2Core::IVehicleDriveRecordMgrListen*> dr{nullptr};
    std::atomic<Obd2Core::IVehicleFuelMgrListen*> fuel{nullptr};
};

// The simulated adapter behind a peripheral.
class CSimAdapterBridge : public IBTSimByteStream {
public:
    // Does not own the stream. The fixture's m_streams does, and it must keep it for as long as
    // the peripheral can read or write.
    explicit CSimAdapterBridge(adapter_sim::CSimAdapterStream* s) : m_s(s) {}
    void Write(const uint8_t* d, int32_t n) override { m_s->Write(d, n); }
    int32_t Read(uint8_t* buf, int32_t cap) override { return m_s->Pull(buf, cap); }

private:
    adapter_sim::CSimAdapterStream* m_s;
};

class VehicleConnectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array and not a pointer to a literal, because mkdtemp replaces the X
        // characters in place.
        char tmpl[] = "/tmp/kv_olvc_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        std::filesystem::create_directories(m_root + "core/");
        const std::string cfg = DashTest::WriteCoreConfig(m_root);
        // The simulated world is a single shared instance, so adapters of an earlier test are
        // removed first.
        CBTSimWorld::Instance().Clear();
        SysTestClockInstall(100000, 1700000000);
        SysTestClockSetInstantSleep(1);
        SysTestClockSetSettleHook(&CBTDispatchQueue::WaitAllIdle);
        // Factory and binder have to be set before the core and its vehicle come into being, so
        // that the vehicle gets the test's dashboard manager.
        Obd2Core::CVehicleSubMgrSeam::SetFactory(&m_factory);
        OLSetVehicleTotalsMgrBinder(&m_binder);
        m_core = Obd2Core::CreateObd2CoreCtrl(cfg.c_str(), 0, (m_root + "core/").c_str());
        ASSERT_NE(m_core, nullptr);
        Obd2Core::IVehicleCtrl* vehicles = nullptr;
        m_core->GetVehicleCtrl(&vehicles);
        ASSERT_EQ(vehicles->Add(0, &m_vehicle), 0);
        m_vehicle->GetUuid(&m_vid);
        m_host.core = m_core;
    }
    void TearDown() override
    {
        // The worker goes before the core, since it may still be open and has listeners registered
        // with the vehicle's managers.
        m_worker.reset();
        Obd2Core::ReleaseObd2CoreCtrl(m_core);
        Obd2Core::CVehicleSubMgrSeam::SetFactory(nullptr);
        OLSetVehicleTotalsMgrBinder(nullptr);
        CBTSimWorld::Instance().Clear();
        // Waits until callbacks already queued have run. The streams are freed after that, because
        // a peripheral's bridge points into them.
        CBTDispatchQueue::WaitAllIdle();
        SysTestClockSetSettleHook(nullptr);
        SysTestClockRemove();
        m_streams.clear();
        std::error_code ec;
        // The overload with an error code does not throw, so a failed clean-up cannot end the test
        // run.
        std::filesystem::remove_all(m_root, ec);
    }
    // A simulated adapter and car in range under the given name; its address text.
    std::u16string AddSimAdapter(const char* name, uint32_t advertiseDelayMs = 150)
    {
        adapter_sim::tagSimSettings_t s;
        adapter_sim::SimSettingsDefault(&s);
        s.chunkSize = 20;
        s.latencyMs = 20;
        auto stream = std::make_unique<adapter_sim::CSimAdapterStream>(s);
        tagBTSimPeripheralConfig_t cfg = BTSimDefaultConfig();
        std::memset(cfg.name, 0, sizeof(cfg.name));
        // One byte less than the field, so the zero from the memset stays as terminator when a
        // name is too long.
        std::strncpy(cfg.name, name, sizeof(cfg.name) - 1);
        stream->SystemId(cfg.addrValue);
        // The sixth byte becomes the adapter's running number, 1 for the first and 2 for the
        // second, so adapters in one test have different addresses.
        cfg.addrValue[5] = static_cast<uint8_t>(m_streams.size() + 1);
        cfg.addrValueLen = 8;
        cfg.notifyChunk = 20;
        cfg.advertiseDelayMs = advertiseDelayMs;
        CBTSimWorld::Instance().Add(
            std::make_shared<CBTSimPeripheral>(cfg, std::make_shared<CSimAdapterBridge>(stream.get())));
        // Moving the unique_ptr does not move the stream, so the pointer given to the bridge above
        // stays valid.
        m_streams.push_back(std::move(stream));
        char text[32];
        // The text uses the first six of the eight address bytes: 17 characters, which with the
        // terminator fit the 20 units SetDevice copies into.
        std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", cfg.addrValue[0], cfg.addrValue[1],
                      cfg.addrValue[2], cfg.addrValue[3], cfg.addrValue[4], cfg.addrValue[5]);
        return std::u16string(text, text + std::strlen(text));
    }
    void MakeWorker() { m_worker = std::make_unique<COLWorkerUserVehicleConnection>(&m_host); }

    std::string m_root;
    CTestFactory m_factory;
    CTestTotalsBinder m_binder;
    Obd2Core::CControl* m_core = nullptr;
    Obd2Core::IKestrovane* m_vehicle = nullptr;
    _taguuid_t m_vid{};
    CHost m_host;
    std::vector<std::unique_ptr<adapter_sim::CSimAdapterStream>> m_streams;
    // Declared last and so destroyed first, before the host it points to, if TearDown has not
    // already reset it.
    std::unique_ptr<COLWorkerUserVehicleConnection> m_worker;
};

} // namespace vctest
