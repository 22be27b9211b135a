// The self check and the tour-file session on the real vehicle core, the
// Bluetooth LE data channel and the simulated maker adapter with the tours it
// recorded by itself.
#include <thread>

#include "VehicleConnectionTestKit.h"
#include "core/link/driver/Obd2Lib.h"
#include "online/core/device/COLChunnelVSBT40.h"
#include "online/core/device/COLWorkerDeviceFileOpt.h"
#include "online/core/device/COLWorkerDeviceSelfChecker.h"
#include "online/core/device/IOLDeviceWorkerHost.h"

using namespace vctest;

namespace {

// A real channel that notes its opens and closes.
class CNotedChannel final : public IOBD2DataChunnel {
public:
    // Takes over the inner channel and deletes it in the destructor. The notes are borrowed and
    // must outlive the channel.
    CNotedChannel(IOBD2DataChunnel* inner, std::vector<std::string>* notes) : m_inner(inner), m_notes(notes) {}
    ~CNotedChannel() override { delete m_inner; }
    // Noted after the real open, since the entry depends on its result.
    int32_t Open() override
    {
        const int32_t rc = m_inner->Open();
        m_notes->push_back(rc == 0 ? "open" : "open failed");
        return rc;
    }
    int32_t Reopen() override { return m_inner->Reopen(); }
    // Noted before the call is passed on and whatever its result, so the entry shows that the
    // worker asked for a close, not that the close succeeded.
    int32_t Close() override
    {
        m_notes->push_back("close");
        return m_inner->Close();
    }
    int32_t IsOpened() override { return m_inner->IsOpened(); }
    int32_t IsConnected() override { return m_inner->IsConnected(); }
    int32_t Write(const char* d, int32_t n) override { return m_inner->Write(d, n); }
    int32_t Read(char* b, int32_t n, int32_t s) override { return m_inner->Read(b, n, s); }
    int32_t Reserved9() override { return 0; }
    int32_t GetReqFailed() override { return m_inner->GetReqFailed(); }
    int32_t SetReqFailed(int32_t v) override { return m_inner->SetReqFailed(v); }
    int32_t IsBTOpen() override { return m_inner->IsBTOpen(); }
    int32_t IsYarxDevice() override { return m_inner->IsYarxDevice(); }
    int32_t IsMakerDevice() override { return m_inner->IsMakerDevice(); }

private:
    IOBD2DataChunnel* m_inner;
    std::vector<std::string>* m_notes;
};

// Plain fields with no lock: the worker has to be stepped on the test's own thread. The core and
// the selected id are empty until the fixture fills them in.
class CWorkerHost final : public IOLDeviceWorkerHost {
public:
    Obd2Core::ICtrl* GetCoreCtrl() override { return core; }
    int GetCurSelVehicle(_taguuid_t* out) override
    {
        *out = selected;
        return 0;
    }
    IOBD2DataChunnel* CreateBTChannel(const tagOLDeviceBT_t* device, const _taguuid_t* vehicle) override
    {
        notes.push_back("channel");
        // The worker gets the noting wrapper and deletes it, which deletes the real channel with
        // it.
        return new CNotedChannel(new COLChunnelVSBT40(device, vehicle), &notes);
    }
    // There is no storage here, so only workers that do without it can run on this host.
    IOLCBSMgrSink* GetStorage() override { return nullptr; }

    Obd2Core::ICtrl* core = nullptr;
    _taguuid_t selected{};
    std::vector<std::string> notes;
};

// Has no lock, unlike its namesake in the test kit. Events must arrive on the thread that steps
// the worker, because StepUntil's conditions read the list between two steps.
class CFileSink final : public IOLIFDeviceFileOptListenerSink {
public:
    void OnFileStatRecved(int r) override { events.push_back("stat " + std::to_string(r)); }
    // Leaves out the ratio, so repeated steps of one file give equal entries.
    void OnSyncFileProcStep(int id, int) override { events.push_back("step " + std::to_string(id)); }
    void OnSyncFileFinished(int id, int r) override
    {
        events.push_back("finished " + std::to_string(id) + " " + std::to_string(r));
    }
    void OnSyncFileDeled(int id, int r) override
    {
        events.push_back("deled " + std::to_string(id) + " " + std::to_string(r));
    }
    void OnSyncFileDeling(int id) override { events.push_back("deling " + std::to_string(id)); }
    void OnVehicleNotConnected() override { events.push_back("lost"); }
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
    std::vector<std::string> events;
};

class DeviceWorkersOnSimAdapterTest : public VehicleConnectionTest {
protected:
    void SetUp() override
    {
        // The base class goes first, as the core and the vehicle id copied below are its members.
        VehicleConnectionTest::SetUp();
        m_workerHost.core = m_core;
        m_workerHost.selected = m_vid;
    }
    // Starts the selected vehicle over the simulated adapter with this address.
    void StartVehicle(const std::u16string& address)
    {
        // The device is assigned to the vehicle before the worker is made and run, so that the
        // worker finds the simulated adapter's address.
        m_host.SetDevice(m_vid, 1, address.c_str(), u"YARX");
        MakeWorker();
        ASSERT_EQ(m_worker->Open(&m_vid), 0);
        ASSERT_EQ(m_worker->Run(), 0);
        // State 3 is the fully connected one. Waiting for it here means the tests' commands meet a
        // link that is already up.
        ASSERT_TRUE(m_host.WaitForStatus(3));
    }
    bool AdapterGot(size_t stream, const std::string& line)
    {
        // The adapter's command list can grow on another thread while it is searched, so the
        // search runs under the stream's lock. Streams are numbered from 0 in the order the
        // adapters were added.
        std::lock_guard<std::recursive_mutex> lock(m_streams[stream]->Lock());
        const auto& cmds = m_streams[stream]->Adapter().Commands();
        return std::find(cmds.begin(), cmds.end(), line) != cmds.end();
    }
    // Steps a worker as the logic thread would until the condition holds;
    // the real-time limit only guards against a hang.
    template <class F>
    bool StepUntil(IOLWorker* worker, F done)
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        // The condition is tested before the first step, so one that already holds runs no step at
        // all. A null worker turns this into a plain wait for something that another thread does.
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) return false;
            if (worker != nullptr) worker->Run();
            std::this_thread::yield();
        }
        return true;
    }
    static tagOLDeviceBT_t Device(const std::u16string& address)
    {
        tagOLDeviceBT_t d;
        // Clears the whole record first, so that the bytes behind the copied texts are zero and
        // equal records compare equal.
        std::memset(&d, 0, sizeof(d));
        SysWcsCpy(d.address, 20, address.c_str());
        SysWcsCpy(d.name, 32, u"YARX");
        return d;
    }

    CWorkerHost m_workerHost;
};

} // namespace

TEST_F(DeviceWorkersOnSimAdapterTest, SelfCheckOnTheStartedVehicleNeedsNoScan)
{
    const std::u16string address = AddSimAdapter("YARX");
    StartVehicle(address);
    COLWorkerDeviceSelfChecker checker(&m_workerHost);
    const tagOLDeviceBT_t device = Device(address);
    ASSERT_EQ(checker.AddDevice(&device), 0);
    EXPECT_EQ(checker.Run(), 0);
    // An empty list also means that no scan ran, because a scan would need a channel and creating
    // one is noted.
    EXPECT_TRUE(m_workerHost.notes.empty()) << "no temporary channel";
    // Run only hands the command to the vehicle, whose own thread sends it later. The test
    // therefore waits for the line and passes no worker to step.
    EXPECT_TRUE(StepUntil(nullptr, [&] { return AdapterGot(0, "ATX28 2000,50"); }));
    EXPECT_EQ(m_vehicle->GetConnectState(), 3);
}

TEST_F(DeviceWorkersOnSimAdapterTest, SelfCheckOfAStoppedVehicleOpensAndClosesATemporaryChannel)
{
    const std::u16string address = AddSimAdapter("YARX");
    COLWorkerDeviceSelfChecker checker(&m_workerHost);
    const tagOLDeviceBT_t device = Device(address);
    ASSERT_EQ(checker.AddDevice(&device), 0);
    EXPECT_EQ(checker.Run(), 0);
    // Here the vehicle was never started, so the worker creates, opens and closes the channel
    // within this one turn.
    EXPECT_EQ(m_workerHost.notes, (std::vector<std::string>{"channel", "open", "close"}));
    // No wait is needed, unlike on the started vehicle: the command was sent over the temporary
    // channel before Run returned.
    EXPECT_TRUE(AdapterGot(0, "ATX28 2000,50"));
    EXPECT_EQ(checker.GetQueuedCount(), 0);
}

TEST_F(DeviceWorkersOnSimAdapterTest, SelfCheckWithNoAdapterInRangeDropsTheRecord)
{
    COLWorkerDeviceSelfChecker checker(&m_workerHost);
    // No simulated adapter was added, so nothing can answer at this address and the real channel's
    // open has to fail.
    const tagOLDeviceBT_t device = Device(u"01-02-03-04-05-06");
    ASSERT_EQ(checker.AddDevice(&device), 0);
    EXPECT_EQ(checker.Run(), 0);
    // No "close" follows the failed open, and Run still answers 0, so a missing adapter is not an
    // error to the caller.
    EXPECT_EQ(m_workerHost.notes, (std::vector<std::string>{"channel", "open failed"}));
    EXPECT_EQ(checker.GetQueuedCount(), 0);
}

TEST_F(DeviceWorkersOnSimAdapterTest, TourFilesAreListedNewestFirstCopiedAndDeleted)
{
    const std::u16string address = AddSimAdapter("YARX");
    char vid[9] = {};
    Obd2UuidToBase62(&m_vid, vid);
    std::vector<std::string> names;
    {
        // The tours are added before the vehicle starts, so the adapter already has them when its
        // list is read.
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        // The lengths are out of order on purpose, so neither the adapter's order nor its reverse
        // is the expected one. names[0] is the 300 second tour, names[1] the 120 and names[2] the
        // 200.
        for (int seconds : {300, 120, 200}) names.push_back(m_streams[0]->Adapter().AddRecordedTour(vid, seconds));
    }
    StartVehicle(address);

    COLWorkerDeviceFileOpt files(&m_workerHost);
    CFileSink sink;
    ASSERT_EQ(files.Begin(&sink), 0);
    ASSERT_EQ(files.RecvStat(), 0);
    // The list arrives over the link in pieces, so the worker is stepped until it reports. The
    // check below then shows that "stat 0" is the only event so far.
    ASSERT_TRUE(StepUntil(&files, [&] { return !sink.events.empty(); }));
    ASSERT_EQ(sink.events, std::vector<std::string>{"stat 0"});
    int count = 0;
    files.GetNeedSyncFileCount(&count);
    ASSERT_EQ(count, 3);
    // The shortest tour started last (each ends ten minutes before now):
    // it is listed first with the id of its place in the adapter's list.
    tagOLDeviceTourRecordIdx_t rec[3];
    for (int i = 0; i < 3; ++i) ASSERT_EQ(files.GetNeedSyncFileAtIdx(i, &rec[i]), 0);
    EXPECT_STREQ(rec[0].name, names[1].c_str());
    EXPECT_STREQ(rec[1].name, names[2].c_str());
    EXPECT_STREQ(rec[2].name, names[0].c_str());
    // Ids count from 1 in the adapter's order, not in the sorted one. The tour in second place
    // there has id 2 and comes first here, then id 3, and the first place with id 1 comes last.
    EXPECT_EQ(rec[0].fileId, 2);
    EXPECT_EQ(rec[1].fileId, 3);
    EXPECT_EQ(rec[2].fileId, 1);
    // The first number falls from one entry to the next, which ties the sorted order to the start
    // of each tour.
    EXPECT_GT(rec[0].firstNumber, rec[1].firstNumber);
    EXPECT_GT(rec[1].firstNumber, rec[2].firstNumber);

    // Copy the newest, delete the oldest.
    ASSERT_EQ(files.SyncFiles(1, &rec[0].fileId), 0);
    // Both jobs are queued before the next step, so the worker has to keep a copy and a deletion
    // apart by their ids.
    ASSERT_EQ(files.DelFiles(1, &rec[2].fileId), 0);
    const std::string copied = "finished " + std::to_string(rec[0].fileId) + " 0";
    const std::string deleted = "deled " + std::to_string(rec[2].fileId) + " 0";
    // Waits for both end events in either order, since the test does not fix which job runs first.
    ASSERT_TRUE(StepUntil(&files, [&] { return sink.Has(copied) && sink.Has(deleted); }));
    int status = -1, ratio = -1;
    ASSERT_EQ(files.GetNeedSyncFileStatus(rec[0].fileId, &status, &ratio), 0);
    // A copied file stays known to the worker with status 3, while a deleted one is forgotten and
    // answers -17.
    EXPECT_EQ(status, 3);
    EXPECT_EQ(files.GetNeedSyncFileStatus(rec[2].fileId, &status, &ratio), -17);
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        // Of the three tours one was copied and one deleted, so what remains is the 200 second one
        // that no job named.
        EXPECT_EQ(m_streams[0]->Adapter().Files().FileCount(), 1) << "imported and deleted files leave the adapter";
    }
    EXPECT_EQ(files.End(), 0);
}
