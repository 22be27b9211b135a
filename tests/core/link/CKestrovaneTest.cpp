// The vehicle manager and its worker thread against the simulated adapter,
// with stand-ins for the six sub-managers behind the sub-manager seam. The
// test clock runs with instant sleep, so the worker never waits in real time;
// tests wait for what the stand-ins record, or count the worker's waits
// through the clock's settle hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "VehicleTestSupport.h"
#include "core/link/CKestrovane.h"
#include "core/link/CVehicleSetting.h"
#include "core/link/CVehicleSubMgrSeam.h"
#include "core/link/driver/Obd2Lib.h"

using namespace vehicle_test;
using Obd2Core::CKestrovane;
using Obd2Core::CVehicleSubMgrSeam;

namespace {

// The clock's settle hook takes no argument, so CountWait reaches the running fixture's log
// through this pointer. SetUp sets it before the hook is installed, and TearDown clears it after
// the clock is removed.
CEventLog* g_log = nullptr;
// Runs on across the tests and is not reset, so readers compare it with a value they took earlier
// and not with a fixed number.
std::atomic<int> g_waits{0};

void CountWait()
{
    g_waits.fetch_add(1);
    // The counter changes without the mutex. Taking and releasing the mutex before the
    // notification closes the gap in which a waiter has tested its condition but does not sleep
    // yet; without it that wake-up could be lost.
    if (g_log != nullptr) {
        { std::lock_guard<std::mutex> lock(g_log->mu); }
        g_log->Notify();
    }
}

// Has the signature of the manager's thread creator and hands back a null handle without running
// the procedure, so Start sees a thread that could not be made.
sysHandle FailingThreadStart(SysThreadProc, void*, int32_t, const char*) { return nullptr; }

// Records the file exchange callbacks, which come from the worker, under the log's own mutex. A
// test can therefore wait for them with log.WaitFor and read the fields inside Locked.
class CFileListener : public Obd2Core::IVehicleDeviceFileOptListener {
public:
    explicit CFileListener(CEventLog* log) : m_log(log) {}
    void OnList(int32_t result, int32_t count, const tagOBD2DeviceTourRecordIdx_t* records) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        listResult = result;
        // names holds just the latest listing, while listed keeps growing over all listings of the
        // test.
        names.clear();
        for (int i = 0; i < count; ++i) names.push_back(records[i].szName);
        for (int i = 0; i < count; ++i) listed.push_back(records[i]);
        events.push_back("list");
        m_log->cv.notify_all();
    }
    // Unlike the other callbacks this one neither adds an event nor notifies: tests wait for the
    // closing "download" event and look at the percentages afterwards.
    void OnDownloadProgress(int32_t percent, const tagOBD2DeviceTourRecordIdx_t*) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        progress.push_back(percent);
    }
    void OnDownload(int32_t result, const tagOBD2DeviceTourRecordIdx_t*) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        downloadResult = result;
        events.push_back("download");
        m_log->cv.notify_all();
    }
    void OnLost() override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        events.push_back("lost");
        m_log->cv.notify_all();
    }
    void OnDelete(int32_t result, const tagOBD2DeviceTourRecordIdx_t*) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        deleteResult = result;
        events.push_back("delete");
        m_log->cv.notify_all();
    }
    // 99 marks a callback that has not come yet, apart from the 0 and -1 that the tests expect as
    // results.
    int listResult = 99, downloadResult = 99, deleteResult = 99;
    std::vector<std::string> names, events;
    std::vector<tagOBD2DeviceTourRecordIdx_t> listed;
    std::vector<int> progress;

private:
    CEventLog* m_log;
};

class Kestrovane : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_log = &log;
        SysTestClockInstall(100000, 1700000000);
        // With instant sleep the worker's waits move the test clock and return without real time
        // passing, so its loop turns quickly and tests cannot rely on how far it got.
        SysTestClockSetInstantSleep(1);
        SysTestClockSetSettleHook(&CountWait);
        factory = std::make_unique<CStandInFactory>(&log);
        // The factory has to be in place before Make, because the vehicle creates and initialises
        // its six sub-managers while it is being constructed.
        CVehicleSubMgrSeam::SetFactory(factory.get());
        WriteConfig(dir.path);
        tools.SetDataDir(dir.Dir().c_str());
        tools.SetConfigFilePath((dir.path / "config.ini").c_str());
        config.Init(&tools);
        tools.SetConfigCtrl(&config);
        SysUuidGenerate(&uuid);
        Obd2UuidToBase62(&uuid, vehicleId);
    }
    // Builds the chain from the adapter end upwards, since the chunnel takes the stream and Start
    // later takes the chunnel. A test that calls it a second time resets the vehicle first,
    // because the old stream and chunnel are destroyed here before the vehicle is replaced.
    void Make(const char* name = "YARX", int linkUp = 1)
    {
        stream = std::make_unique<adapter_sim::CSimAdapterStream>(SimSettings(name));
        // The link state is set before anything opens the transport, so a test that passes 0 gets
        // to see the waiting state.
        stream->SetLinkUp(linkUp);
        chunnel = std::make_unique<adapter_sim::CSimChunnel>(stream.get());
        vehicle = std::make_unique<CKestrovane>(&uuid, &tools);
        vehicle->SetConnectListen(&listener);
    }
    void TearDown() override
    {
        // The vehicle goes first: its worker may still use the chunnel, the sub-managers, the
        // clock and the listener, all of which are taken down or cleared after it.
        vehicle.reset();
        // The thread creator and the factory are static settings that outlive the fixture, so they
        // are put back here even when a test failed halfway.
        CKestrovane::SetThreadCreator(nullptr);
        CVehicleSubMgrSeam::SetFactory(nullptr);
        factory.reset();
        chunnel.reset();
        stream.reset();
        config.Uninit();
        SysTestClockRemove();
        g_log = nullptr;
    }
    // Indexed by the VEHICLE_SUBMGR_ constants. Use it after Make, and not once the vehicle is
    // deleted. While the worker runs, the fields behind it are to be read or changed with the
    // log's mutex held.
    CStandInSubMgr& Sub(int kind) { return *factory->mgrs[kind]; }
    // Looks at the last reported state alone, so a state that the worker passes through quickly
    // can be missed. Wait for one that lasts: 1 while the link is down, or 3.
    bool WaitState(int state)
    {
        return log.WaitFor([&] { return !listener.states.empty() && listener.states.back() == state; });
    }
    // Lets the worker run at least n more waits of its loop.
    void WaitWorkerWaits(int n)
    {
        // The target is relative to the current count: with 250 waits so far and n = 40 the wait
        // ends at 290.
        const int target = g_waits.load() + n;
        log.WaitFor([&] { return g_waits.load() >= target; });
    }
    // Needs the link up, or state 3 is never reached. An ASSERT that fails in here leaves this
    // helper but not the test that called it.
    void StartConnected()
    {
        ASSERT_EQ(0, vehicle->Start(&ps, &os, chunnel.get()));
        ASSERT_TRUE(WaitState(3));
    }
    // Runs f with the log's mutex held, which keeps the worker's recording out for that time. The
    // mutex is not recursive, so f must not lock it again, for instance through a nested Locked or
    // a listener callback.
    template <class F>
    void Locked(F f)
    {
        std::lock_guard<std::mutex> lock(log.mu);
        f();
    }

    // Declared first and so destroyed last: the factory and the listener keep a pointer to it.
    CEventLog log;
    CTempDir dir;
    Obd2Core::CToolBox tools;
    Obd2Core::CConfigCtrl config;
    std::unique_ptr<CStandInFactory> factory;
    std::unique_ptr<adapter_sim::CSimAdapterStream> stream;
    std::unique_ptr<adapter_sim::CSimChunnel> chunnel;
    std::unique_ptr<CKestrovane> vehicle;
    CStatesListener listener{&log};
    CNullPS ps;
    CNullOS os;
    _taguuid_t uuid{};
    // The same uuid in its base 62 form. The adapter files its recorded tours under this text, so
    // the file tests use it to add and find them.
    char vehicleId[9] = {0};
};

// Starts with the link down so that state 1 is reported as a step of its own; raising the link
// then brings 2 and 3.
TEST_F(Kestrovane, ConnectsOneTwoThreeAndSetsUpTheMakerAdapter)
{
    Make("YARX", 0);
    Locked([&] {
        // 0x0F is in both sets, and the adapter is expected to list it once, with the fast set's
        // value 1. 0x0C does not appear at all, and 0x05, found in the slow set alone, gets 2 + 0
        // + 1 + 3 = 6.
        Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).fastPids = Pids({0x0C, 0x0D, 0x0F});
        Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).slowPids = Pids({0x05, 0x0F});
    });
    EXPECT_EQ(0, vehicle->GetConnectState());
    ASSERT_EQ(0, vehicle->Start(&ps, &os, chunnel.get()));
    ASSERT_TRUE(WaitState(1));
    stream->SetLinkUp(1);
    ASSERT_TRUE(WaitState(3));
    Locked([&] {
        EXPECT_EQ((std::vector<int>{1, 2, 3}), listener.states);
        EXPECT_EQ(u"Connected", listener.texts.back());
        EXPECT_EQ(u"Initialising", listener.texts[1]);
    });
    EXPECT_EQ(3, vehicle->GetConnectState());
    char16_t text[32];
    EXPECT_EQ(3, vehicle->GetConnectStateText(text));
    EXPECT_EQ(u"Connected", std::u16string(text));

    std::vector<std::string> maker;
    // Keeps the ATX commands except ATX31 and cuts them to five characters, so parameters that
    // vary, such as the time after ATX01, do not matter. Three ATX05 commands thus look the same
    // here.
    for (const std::string& c : AdapterCommands(*stream))
        if (c.rfind("ATX", 0) == 0 && c.rfind("ATX31", 0) != 0) maker.push_back(c.substr(0, 5));
    const std::vector<std::string> expected = {"ATX01", "ATX03", "ATX12", "ATX04", "ATX11", "ATX05", "ATX05", "ATX05"};
    // Guards the range below, which reads eight entries. More maker commands may follow them,
    // since the worker goes on running.
    ASSERT_GE(maker.size(), expected.size());
    EXPECT_EQ(expected, std::vector<std::string>(maker.begin(), maker.begin() + 8));
    {
        // The worker is still talking to the adapter, so its files are read with the stream's lock
        // held.
        std::lock_guard<std::recursive_mutex> lock(stream->Lock());
        auto& files = stream->Adapter().Files();
        EXPECT_EQ(std::string(vehicleId), files.VehicleId());
        // Engine speed never recorded, vehicle speed always, the second set
        // spaced by its sampling span (900 ms / 300).
        std::vector<std::vector<int>> items;
        for (const auto& item : files.List()) items.push_back({item.service, item.pid, item.value});
        EXPECT_EQ((std::vector<std::vector<int>>{{1, 0x0D, 1}, {1, 0x0F, 1}, {1, 0x05, 2 + 0 + 1 + 3}}), items);
    }
    char id[32];
    EXPECT_EQ(0, vehicle->DeviceGetID(id));
    EXPECT_NE(0, id[0]);

    // Stop sets the state to 0 without telling the listener: GetConnectState gives 0 while the
    // last reported state stays 3. From then on device calls are refused with -1.
    ASSERT_EQ(0, vehicle->Stop());
    EXPECT_EQ(0, vehicle->GetConnectState());
    EXPECT_EQ(-1, vehicle->DeviceGetID(id));
    Locked([&] { EXPECT_EQ(3, listener.states.back()) << "no report for the stop"; });
    EXPECT_EQ(1, chunnel->CloseCount());
}

TEST_F(Kestrovane, LostLinkReturnsToOneAndReconnects)
{
    Make();
    StartConnected();
    // The link was up at the start, so the recorded list begins with 2 and not 1. It stays down
    // until state 1 has been seen, which makes that report certain to be caught.
    stream->SetLinkUp(0);
    ASSERT_TRUE(WaitState(1));
    stream->SetLinkUp(1);
    ASSERT_TRUE(WaitState(3));
    Locked([&] { EXPECT_EQ((std::vector<int>{2, 3, 1, 2, 3}), listener.states); });
}

TEST_F(Kestrovane, OtherAdapterConnectsWithoutMakerCommands)
{
    Make("OBDII");
    StartConnected();
    // rfind with position 0 returns 0 just when the command begins with ATX, so any other result,
    // npos included, passes. Reading the id still succeeds on such an adapter, with an empty text.
    for (const std::string& c : AdapterCommands(*stream)) EXPECT_NE(0u, c.rfind("ATX", 0)) << c;
    char id[32];
    EXPECT_EQ(0, vehicle->DeviceGetID(id));
    EXPECT_STREQ("", id);
}

// Which list each executed PID came from: 'F' fast, 'S' slow.
std::string Pattern(const std::vector<CStandInSubMgr::Executed>& executed, const Bitmap& slow)
{
    // Gives one letter for each executed request of kind 1, in order. Example: with 0x05 as the
    // slow set, the requests 0x0C, 0x0D, 0x05 give "FFS".
    std::string out;
    for (const auto& e : executed) {
        // Requests of other kinds are left out, so an instant request between two periodic ones
        // does not disturb the pattern.
        if (e.kind != 1) continue;
        const std::vector<int> pids = PidList(e.pids.data());
        // A periodic request is expected to carry exactly one PID. With none or several the
        // pattern ends in '?', which makes the comparison fail visibly.
        if (pids.size() != 1) return out + "?";
        out += Has(slow.data(), pids[0]) ? 'S' : 'F';
    }
    return out;
}

TEST_F(Kestrovane, FastAndSlowListsAlternateTwoToOneUntilEverySupportedPidWasAsked)
{
    Make();
    // The car supports many more PIDs than these: never all asked.
    const Bitmap slow = Pids({0x05});
    // The lists are filled before Start, so the worker finds them at its first turn in state 3.
    Locked([&] {
        Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).fastPids = Pids({0x0C, 0x0D});
        Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).slowPids = slow;
    });
    StartConnected();
    ASSERT_TRUE(log.WaitFor([&] { return Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).executed.size() >= 40; }));
    // Once Stop has returned the worker is gone, so the executed list can be read without the
    // lock.
    vehicle->Stop();
    const std::string pattern = Pattern(Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).executed, slow);
    ASSERT_GE(pattern.size(), 40u);
    EXPECT_EQ(std::string("FFSFFSFFSFFSFFSFFSFFSFFS"), pattern.substr(0, 24)) << pattern;
    // The exact comparison covers the first 24 requests. This one covers the whole run: a third
    // fast request in a row anywhere would mean that the slow list missed its turn.
    EXPECT_EQ(std::string::npos, pattern.find("FFF")) << pattern;
}

TEST_F(Kestrovane, FastAndSlowListsAlternateEightToOneOnceEverySupportedPidWasAsked)
{
    Make();
    // Find the car's PIDs first with a vehicle of its own.
    Bitmap supported(33, 0);
    {
        // The probe has no config and no callback and is stepped on the test thread. It lives in
        // its own scope because its destruction closes the transport and ends the driver session
        // before the vehicle starts one.
        adapter_sim::CSimChunnel probeChunnel(stream.get());
        Obd2Core::CVDAMgr probe(nullptr, &probeChunnel, nullptr);
        int connected = 0;
        probe.Pump(&connected);
        ASSERT_EQ(1, connected);
        probe.GetSensor()->GetSupportedPids(supported.data());
    }
    std::vector<int> pids;
    // PIDs above 0x4E have no request code, and 0x20 and 0x40 ask which further PIDs are supported
    // instead of reading a value, so none of these belongs in the lists.
    for (int p : PidList(supported.data()))
        if (p <= 0x4E && p != 0x20 && p != 0x40) pids.push_back(p);
    ASSERT_GE(pids.size(), 6u);
    Bitmap fast(33, 0), slow(33, 0);
    // The last two PIDs become the slow list and the rest the fast one. PID p sits in byte (p - 1)
    // / 8 under mask 0x80 >> ((p - 1) % 8): 0x0C is 12, so byte 1 and mask 0x10.
    for (size_t i = 0; i < pids.size(); ++i) {
        Bitmap& b = i + 2 < pids.size() ? fast : slow;
        b[static_cast<size_t>((pids[i] - 1) / 8)] |= static_cast<uint8_t>(0x80 >> ((pids[i] - 1) % 8));
    }
    Locked([&] {
        Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).fastPids = fast;
        Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).slowPids = slow;
    });
    StartConnected();
    // Leaves room to ask for each PID at least once and then for several rounds of nine: 20 PIDs
    // give 120 requests.
    const size_t want = pids.size() * 3 + 60;
    ASSERT_TRUE(log.WaitFor([&] { return Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).executed.size() >= want; }));
    vehicle->Stop();
    const std::string pattern = Pattern(Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).executed, slow);
    ASSERT_EQ(std::string::npos, pattern.find('?'));
    // Before every PID was asked: two fast, one slow. (While the first fill
    // drains, the emptied slow list leaves turns without a request.)
    EXPECT_EQ("FFSFFS", pattern.substr(0, 6)) << pattern;
    // Once every PID came once, runs of eight fast requests between slow ones.
    const size_t settled = pattern.find("SFFFFFFFFS");
    ASSERT_NE(std::string::npos, settled) << pattern;
    // Drops the leading S, so the tail begins with a fast run and can be cut into blocks of nine,
    // eight F and one S. An unfinished block at the end is not compared.
    const std::string tail = pattern.substr(settled + 1);
    for (size_t i = 0; i + 9 <= tail.size(); i += 9) EXPECT_EQ("FFFFFFFFS", tail.substr(i, 9)) << pattern;
    // At least three full rounds have to be there, or the loop above would prove little.
    EXPECT_GE(tail.size(), 27u);
}

// The sample manager's two PIDs come first and alone. After them both managers are served, which
// gives 0x0C, 0x0D, then 0x05, 0x0C, 0x0D.
TEST_F(Kestrovane, EnteringStateThreeServesOnlyTheSampleManagerUntilItsListIsDrained)
{
    Make();
    Locked([&] {
        Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).fastPids = Pids({0x0C, 0x0D});
        Sub(Obd2Core::VEHICLE_SUBMGR_VI).fastPids = Pids({0x05});
    });
    StartConnected();
    ASSERT_TRUE(log.WaitFor([&] { return Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).executed.size() >= 6; }));
    vehicle->Stop();
    std::vector<int> order;
    for (const auto& e : Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).executed) order.push_back(PidList(e.pids.data())[0]);
    ASSERT_GE(order.size(), 6u);
    // Then the merge: the dashboard manager comes before the sample manager.
    EXPECT_EQ((std::vector<int>{0x0C, 0x0D, 0x05, 0x0C, 0x0D}), std::vector<int>(order.begin(), order.begin() + 5));
}

TEST_F(Kestrovane, DeviceCommandsRunOnTheWorkerWhileConnected)
{
    Make();
    // Without a connection device commands are refused at once and not kept for later.
    EXPECT_EQ(-1, vehicle->DeviceSetX28());
    EXPECT_EQ(-1, vehicle->DeviceSetSwitchX08(1));
    StartConnected();
    ASSERT_EQ(0, vehicle->DeviceSetX28());
    ASSERT_EQ(0, vehicle->DeviceSetSwitchX08(0));
    // A result of 0 means that the command was accepted, not that it was sent. The worker sends it
    // in a later turn, so the test looks for the exact text in the adapter's record until it is
    // there.
    auto sent = [&](const std::string& cmd) {
        const std::vector<std::string> all = AdapterCommands(*stream);
        return std::find(all.begin(), all.end(), cmd) != all.end();
    };
    // Switching X08 with 0 reaches the adapter as ATX09.
    EXPECT_TRUE(log.WaitFor([&] { return sent("ATX28 2000,50") && sent("ATX09"); }));
}

TEST_F(Kestrovane, InstantRequestsRunOnceEachAndUnwantedOnesAreDropped)
{
    Make();
    Locked([&] {
        // Kind 3 is wanted by two managers and has to run once. Kind 2 is wanted only the first
        // time the worker asks, so it is dropped and no update for it appears below.
        Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).fastPids = Pids({0x0C});
        Sub(Obd2Core::VEHICLE_SUBMGR_WARNING).instant.nKind = 3;
        Sub(Obd2Core::VEHICLE_SUBMGR_DIAGNOSE).instant.nKind = 3;  // the same request twice
        Sub(Obd2Core::VEHICLE_SUBMGR_VI).instant.nKind = 8;
        Sub(Obd2Core::VEHICLE_SUBMGR_FUEL).instant.nKind = 2;  // asked for once only
        Sub(Obd2Core::VEHICLE_SUBMGR_FUEL).instantOnce = true;
        Sub(Obd2Core::VEHICLE_SUBMGR_DRIVE_RECORD).needUpdate = 1;
    });
    StartConnected();
    ASSERT_TRUE(log.WaitFor([&] {
        // Kind 8 runs after kind 3, so its update shows that both are done. The 15 executed
        // requests give a wrongly repeated one time to appear in the log.
        return std::count(log.calls.begin(), log.calls.end(), "sample.Updated.8") == 1 &&
               Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).executed.size() >= 15;
    }));
    vehicle->Stop();
    std::vector<std::string> updates;
    for (const std::string& c : log.Snapshot())
        if (c.find(".Updated.") != std::string::npos) updates.push_back(c);
    // Each finished instant request is passed to all six managers, whichever of them asked, and
    // kind 3 reaches the last of them before kind 8 reaches the first.
    const std::vector<std::string> expected = {
        "sample.Updated.3", "vi.Updated.3", "diag.Updated.3", "warn.Updated.3", "fuel.Updated.3", "drive.Updated.3",
        "sample.Updated.8", "vi.Updated.8", "diag.Updated.8", "warn.Updated.8", "fuel.Updated.8", "drive.Updated.8"};
    EXPECT_EQ(expected, updates);
    Locked([&] {
        // Periodic turns tell a sub-manager that asks for it, and only that one.
        EXPECT_GT(Sub(Obd2Core::VEHICLE_SUBMGR_DRIVE_RECORD).emptyUpdates, 0);
        EXPECT_EQ(0, Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).emptyUpdates);
    });
}

TEST_F(Kestrovane, PauseResumeAndStopKeepTheirHandshake)
{
    Make();
    char id[33];
    // Stop without a worker is no error, whereas Start refuses a null ps or chunnel with -4 before
    // it begins anything.
    EXPECT_EQ(0, vehicle->Stop()) << "nothing to stop";
    EXPECT_EQ(-4, vehicle->Start(nullptr, &os, chunnel.get()));
    EXPECT_EQ(-4, vehicle->Start(&ps, &os, nullptr));
    Locked([&] { Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).fastPids = Pids({0x0C}); });
    StartConnected();
    EXPECT_EQ(-1, vehicle->Start(&ps, &os, chunnel.get())) << "a worker runs";
    ASSERT_TRUE(log.WaitFor([&] { return Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).processCount > 3; }));

    // The log is cleared before each step, so a snapshot holds just the calls of that step and can
    // be compared as a whole.
    log.Clear();
    ASSERT_EQ(0, vehicle->Pause());
    EXPECT_EQ((std::vector<std::string>{"sample.Pause", "vi.Pause", "diag.Pause", "warn.Pause", "drive.Pause",
                                        "fuel.Pause"}),
              log.Snapshot());
    // The settings file is in the vehicle's folder by the time Pause returns. SysUuidToStr writes
    // the folder's id into the buffer and returns it.
    EXPECT_TRUE(std::filesystem::exists(dir.path / ("vehicle_" + std::string(SysUuidToStr(&uuid, id)) + "/setting.db")));
    int processed = 0;
    Locked([&] { processed = Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).processCount; });
    // The paused worker keeps going round its loop, which the wait counter shows. 40 more waits
    // without a rise in processCount mean that no manager was served.
    WaitWorkerWaits(40);
    Locked([&] { EXPECT_EQ(processed, Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).processCount) << "no turn while paused"; });
    EXPECT_EQ(0, vehicle->Pause()) << "a second pause returns at once";
    // Still the six calls of the first Pause: the second one did not reach the managers.
    EXPECT_EQ(6u, log.Snapshot().size());

    log.Clear();
    ASSERT_EQ(0, vehicle->Resume());
    EXPECT_EQ((std::vector<std::string>{"sample.Resume", "vi.Resume", "diag.Resume", "warn.Resume", "drive.Resume",
                                        "fuel.Resume"}),
              log.Snapshot());
    ASSERT_TRUE(log.WaitFor([&] { return Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).processCount > processed + 3; }));

    // Stop while paused: the worker ends at once; the six process state 0.
    ASSERT_EQ(0, vehicle->Pause());
    // Process calls are logged from here on, while the worker is paused, so the log holds nothing
    // but the final round that Stop causes.
    Locked([&] {
        for (auto* mgr : factory->mgrs) mgr->logProcess = true;
    });
    log.Clear();
    ASSERT_EQ(0, vehicle->Stop());
    EXPECT_EQ((std::vector<std::string>{"sample.Process", "vi.Process", "diag.Process", "warn.Process", "fuel.Process",
                                        "drive.Process"}),
              log.Snapshot());
    Locked([&] { EXPECT_EQ(0, Sub(Obd2Core::VEHICLE_SUBMGR_SAMPLE).processStates.back()); });
    EXPECT_EQ(0, vehicle->GetConnectState());
    // Stop has deleted the data-access manager, so the tool box must not point to it any longer.
    EXPECT_EQ(nullptr, vehicle->GetToolBox()->m_pVDAMgr);
    EXPECT_EQ(1, chunnel->CloseCount());
    // Resume without a worker returns 0 and does nothing that would stop the next Start.
    EXPECT_EQ(0, vehicle->Resume());

    // And it starts again.
    StartConnected();
}

// By the time the thread is asked for, Start has already set up the transport, the driver session
// and the tool box pointers. The test checks that each of these is taken back.
TEST_F(Kestrovane, StartThatCannotStartItsThreadUndoesItsSetup)
{
    Make();
    CKestrovane::SetThreadCreator(&FailingThreadStart);
    EXPECT_EQ(-1, vehicle->Start(&ps, &os, chunnel.get()));
    EXPECT_EQ(0, vehicle->GetConnectState());
    EXPECT_EQ(nullptr, vehicle->GetToolBox()->m_pVDAMgr);
    EXPECT_EQ(nullptr, vehicle->GetToolBox()->m_pPSChunnel);
    EXPECT_EQ(1, chunnel->CloseCount());
    EXPECT_EQ(0, chunnel->IsOpened());
    // The driver refuses this call with -1 when no session is open, so it shows that the session
    // did not outlive the failed Start.
    EXPECT_EQ(-1, Obd2LibInitAdapter()) << "driver session released";
    EXPECT_EQ(0, vehicle->Stop()) << "nothing to wait for";
    EXPECT_EQ(0, vehicle->Pause());
    EXPECT_EQ(0, vehicle->Resume());

    // Null brings back the normal thread creator. The same vehicle then connects, so the failure
    // left nothing behind that blocks a later Start.
    CKestrovane::SetThreadCreator(nullptr);
    StartConnected();
}

// Opens a file exchange on a connected vehicle before each test. Operations are accepted at once,
// run on the worker and answer through the listener.
class KestrovaneFiles : public Kestrovane {
protected:
    void SetUp() override
    {
        Kestrovane::SetUp();
        Make();
        StartConnected();
        // A null listener is refused with -4 and leaves no exchange open, so the valid call after
        // it succeeds.
        ASSERT_EQ(-4, vehicle->DeviceFileOptBegin(nullptr));
        ASSERT_EQ(0, vehicle->DeviceFileOptBegin(&files));
    }
    // The stream's lock keeps the worker away from the adapter while a tour is added. The returned
    // name is what listings and look-ups use.
    std::string AddTour(int seconds)
    {
        std::lock_guard<std::recursive_mutex> lock(stream->Lock());
        return stream->Adapter().AddRecordedTour(vehicleId, seconds);
    }
    bool OnAdapter(const std::string& name)
    {
        std::lock_guard<std::recursive_mutex> lock(stream->Lock());
        return stream->Adapter().Files().Find(vehicleId, name) != nullptr;
    }
    // Runs one listing to its end and returns the record with this name. Since listed grows over
    // the listings and the loop does not stop at a match, the newest one wins; without a match the
    // record is all zero.
    tagOBD2DeviceTourRecordIdx_t List(const std::string& name)
    {
        const size_t before = files.events.size();
        EXPECT_EQ(0, vehicle->DeviceFileOptList());
        EXPECT_EQ(-1, vehicle->DeviceFileOptList()) << "one operation at a time";
        EXPECT_TRUE(log.WaitFor([&] { return files.events.size() > before; }));
        tagOBD2DeviceTourRecordIdx_t rec{};
        Locked([&] {
            for (const auto& r : files.listed)
                if (name == r.szName) rec = r;
        });
        return rec;
    }
    // before has to be taken ahead of the request, so that an equal event from an earlier
    // operation does not count. Just the newest event is compared with the wanted one.
    bool WaitEvent(const std::string& what, size_t before)
    {
        return log.WaitFor([&] { return files.events.size() > before && files.events.back() == what; });
    }
    // Begun exchanges keep a pointer to this listener; it stays valid because TearDown deletes the
    // vehicle before the fixture's members go.
    CFileListener files{&log};
};

TEST_F(KestrovaneFiles, ListSkipsAndDeletesFilesTooShortToHoldATour)
{
    const std::string tour = AddTour(600);
    adapter_sim::SimTourFile small;
    small.vehicleId = vehicleId;
    small.name = "00000010.txt";
    // 300 bytes are too few for a tour, so the listing has to leave this file out and also remove
    // it from the adapter. The real tour, larger than 1023 bytes, stays in both.
    small.bytes.assign(300, 0x11);
    {
        std::lock_guard<std::recursive_mutex> lock(stream->Lock());
        stream->Adapter().Files().AddFile(small);
    }
    const tagOBD2DeviceTourRecordIdx_t rec = List(tour);
    Locked([&] {
        EXPECT_EQ(0, files.listResult);
        EXPECT_NE(files.names.end(), std::find(files.names.begin(), files.names.end(), tour));
        EXPECT_EQ(files.names.end(), std::find(files.names.begin(), files.names.end(), small.name));
    });
    EXPECT_GT(rec.uiSize, 1023u);
    EXPECT_FALSE(OnAdapter(small.name));
    EXPECT_TRUE(OnAdapter(tour));
}

TEST_F(KestrovaneFiles, DownloadDeletesTheAdapterFileOnlyOnceTheTourIsStored)
{
    const std::string tour = AddTour(600);
    const tagOBD2DeviceTourRecordIdx_t rec = List(tour);
    ASSERT_EQ(tour, std::string(rec.szName));

    // No tour could be built: failure, and the adapter keeps the file.
    Locked([&] { factory->tourResult = -1; });
    // Taken before the request, as WaitEvent needs it.
    size_t before = files.events.size();
    ASSERT_EQ(0, vehicle->DeviceFileOptDownload(&rec));
    ASSERT_TRUE(WaitEvent("download", before));
    Locked([&] {
        EXPECT_EQ(-1, files.downloadResult);
        EXPECT_FALSE(files.progress.empty());
        // The transfer itself accounts for at most 90 percent; 95 and 100 belong to the steps
        // after it, which a failed tour does not reach.
        for (int p : files.progress) EXPECT_LE(p, 90);
        // The factory did receive values, so the failure came when the tour was built and not
        // while the file was being read.
        EXPECT_GT(factory->tourValues, 0);
        // Emptied so that the second download's percentages can be checked by themselves.
        files.progress.clear();
        factory->tourResult = 0;
    });
    EXPECT_TRUE(OnAdapter(tour));

    before = files.events.size();
    ASSERT_EQ(0, vehicle->DeviceFileOptDownload(&rec));
    ASSERT_TRUE(WaitEvent("download", before));
    Locked([&] {
        EXPECT_EQ(0, files.downloadResult);
        ASSERT_GE(files.progress.size(), 3u);
        const std::vector<int> last(files.progress.end() - 3, files.progress.end());
        EXPECT_EQ((std::vector<int>{90, 95, 100}), last);
        // Checks all entries before the final 90, 95, 100: with five entries these are the ones at
        // 0 and 1.
        for (size_t i = 0; i + 3 < files.progress.size(); ++i) EXPECT_LE(files.progress[i], 90);
        // A stored tour also adds its mileage and time to the dashboard manager's totals.
        EXPECT_NE(log.calls.end(), std::find(log.calls.begin(), log.calls.end(), "vi.AddMileageAndTime.123456.7000"));
    });
    EXPECT_FALSE(OnAdapter(tour));
}

TEST_F(KestrovaneFiles, DeleteAndTheEndOfTheExchange)
{
    const std::string tour = AddTour(600);
    const tagOBD2DeviceTourRecordIdx_t rec = List(tour);
    const size_t before = files.events.size();
    ASSERT_EQ(0, vehicle->DeviceFileOptDelete(&rec));
    ASSERT_TRUE(WaitEvent("delete", before));
    Locked([&] { EXPECT_EQ(0, files.deleteResult); });
    EXPECT_FALSE(OnAdapter(tour));
    // Ending the exchange makes later operations fail with -1, although the vehicle is still
    // connected.
    EXPECT_EQ(0, vehicle->DeviceFileOptEnd());
    EXPECT_EQ(-1, vehicle->DeviceFileOptDownload(&rec));
    EXPECT_EQ(-1, vehicle->DeviceFileOptList());
}

TEST_F(KestrovaneFiles, ConnectionLostWithAPendingOperationEndsTheExchange)
{
    // While paused the worker does not run the listing, so the operation is still pending when the
    // link goes. After Resume the loss is noticed first, and the listener hears "lost" in place of
    // a list result.
    ASSERT_EQ(0, vehicle->Pause());
    stream->SetLinkUp(0);
    ASSERT_EQ(0, vehicle->DeviceFileOptList());
    const size_t before = files.events.size();
    ASSERT_EQ(0, vehicle->Resume());
    ASSERT_TRUE(WaitEvent("lost", before));
    EXPECT_EQ(-1, vehicle->DeviceFileOptList()) << "exchange closed";
    Locked([&] { EXPECT_EQ((std::vector<std::string>{"lost"}), files.events); });
}

// All six managers are created before the first is initialised, and all are uninitialised before
// the first is deleted, so none of these steps runs while part of the set is missing.
TEST_F(Kestrovane, SubManagersAreMadeInitialisedAndDeletedInTheirOrders)
{
    Make();
    std::vector<std::string> calls = log.Snapshot();
    EXPECT_EQ((std::vector<std::string>{"warn.Create", "vi.Create", "sample.Create", "diag.Create", "fuel.Create",
                                        "drive.Create", "warn.Init", "vi.Init", "sample.Init", "diag.Init",
                                        "fuel.Init", "drive.Init"}),
              calls);
    Obd2Core::IKestrovanePrototal* mgr = nullptr;
    EXPECT_EQ(0, vehicle->GetSampleMgr(&mgr));
    EXPECT_EQ(factory->mgrs[Obd2Core::VEHICLE_SUBMGR_SAMPLE], mgr);
    EXPECT_EQ(0, vehicle->GetDriveRecordMgr(&mgr));
    EXPECT_EQ(factory->mgrs[Obd2Core::VEHICLE_SUBMGR_DRIVE_RECORD], mgr);
    EXPECT_EQ(factory->mgrs[Obd2Core::VEHICLE_SUBMGR_SAMPLE], vehicle->GetToolBox()->m_pSampleMgr);
    EXPECT_EQ(factory->mgrs[Obd2Core::VEHICLE_SUBMGR_VI], vehicle->GetToolBox()->m_pVIMgr);

    log.Clear();
    vehicle->SaveAll();
    // Saving follows the order of Pause and Resume, with the sample manager first, and not the
    // order of creation.
    EXPECT_EQ((std::vector<std::string>{"sample.Save", "vi.Save", "diag.Save", "warn.Save", "drive.Save",
                                        "fuel.Save"}),
              log.Snapshot());
    log.Clear();
    vehicle.reset();
    EXPECT_EQ((std::vector<std::string>{"warn.Uninit", "vi.Uninit", "sample.Uninit", "diag.Uninit", "fuel.Uninit",
                                        "drive.Uninit", "warn.Delete", "vi.Delete", "sample.Delete", "diag.Delete",
                                        "fuel.Delete", "drive.Delete"}),
              log.Snapshot());
}

TEST_F(Kestrovane, SettingsLiveInTheVehicleFolder)
{
    Make();
    Obd2Core::tagVehicleSetting_t s{};
    ASSERT_EQ(0, vehicle->GetSetting(&s));
    EXPECT_EQ(93, s.nFuelGrade);
    // The tool box carries its own copy of the settings, which the sub-managers can read without
    // going through the vehicle.
    EXPECT_EQ(93, vehicle->GetToolBox()->m_setting.nFuelGrade);
    EXPECT_EQ(240, vehicle->GetToolBox()->m_nKeepDays);
    char text[33];
    const std::string folder = dir.Dir() + "vehicle_" + SysUuidToStr(&uuid, text) + "/";
    EXPECT_EQ(folder, vehicle->GetToolBox()->GetVehicleDir());
    s.nFuelGrade = 97;
    s.fFuelPrice = 9.5f;
    ASSERT_EQ(0, vehicle->SetSetting(&s));
    ASSERT_EQ(0, vehicle->SaveSetting());
    // The new vehicle has the same uuid and so the same folder, which means that the values
    // compared below can come only from what SaveSetting wrote.
    vehicle.reset();
    Make();
    Obd2Core::tagVehicleSetting_t again{};
    vehicle->GetSetting(&again);
    EXPECT_EQ(0, std::memcmp(&s, &again, sizeof(s)));
    Obd2Core::tagVehicleSetting_t reset{};
    // Gives back the values now in force: the fuel grade is 93 again and not the saved 97.
    ASSERT_EQ(0, vehicle->ResetSetting(&reset));
    EXPECT_EQ(93, reset.nFuelGrade);
    EXPECT_FLOAT_EQ(1.4f, reset.fDisplacement);
}

// The conversions are static, so they need neither a vehicle nor the fixture's clock.
TEST(KestrovaneCodes, RequestsAndCodesConvertBothWays)
{
    Obd2Core::_tagVSDAContentRequest_t r{};
    int32_t codes[300];
    r.nKind = 1;
    const Bitmap b = Pids({0x01, 0x0C, 0x4E, 0x4F, 0x60});
    std::memcpy(r.ucPids, b.data(), 33);
    // Codes for PIDs end at 0x4E, so 0x4F and 0x60 fall away and three codes remain.
    const int n = CKestrovane::RequestToCodes(&r, codes, 300);
    EXPECT_EQ((std::vector<int32_t>{0x01, 0x0C, 0x4E}), std::vector<int32_t>(codes, codes + n));
    for (int kind = 2; kind <= 8; ++kind) {
        std::memset(&r, 0, sizeof(r));
        r.nKind = kind;
        ASSERT_EQ(1, CKestrovane::RequestToCodes(&r, codes, 300));
        // The other kinds continue right after the last PID code, 0x4E = 78: kind 2 gives 79 and
        // kind 8 gives 85, so the two ranges cannot overlap.
        EXPECT_EQ(77 + kind, codes[0]);
        Obd2Core::_tagVSDAContentRequest_t back;
        CKestrovane::CodeToRequest(codes[0], &back);
        // back was not initialised, so the comparison holds only if CodeToRequest fills the whole
        // request, its unused bytes included.
        EXPECT_EQ(0, std::memcmp(&r, &back, sizeof(r)));
    }
    // Kinds just outside 1 to 8, and a negative one, yield no code at all.
    for (int kind : {0, 9, -1}) {
        std::memset(&r, 0, sizeof(r));
        r.nKind = kind;
        EXPECT_EQ(0, CKestrovane::RequestToCodes(&r, codes, 300));
    }
    Obd2Core::_tagVSDAContentRequest_t one;
    CKestrovane::CodeToRequest(0x0D, &one);
    EXPECT_EQ(1, one.nKind);
    EXPECT_EQ(std::vector<int>{0x0D}, PidList(one.ucPids));
    // A code beyond both ranges becomes a request of kind 1 with no PIDs, not a leftover of the
    // previous content.
    CKestrovane::CodeToRequest(300, &one);
    EXPECT_EQ(1, one.nKind);
    EXPECT_TRUE(PidList(one.ucPids).empty());
}

} // namespace
