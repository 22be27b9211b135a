// The controller's adapter slots through the flat interface on the whole
// online logic: the shipped pack, real storage, the demo back end, the
// default account's vehicle connected to the simulated maker adapter over the
// Bluetooth LE stand-in.
#include "../../accounts/VehicleSelTestKit.h"
#include "core/link/CLinkDataLog.h"
#include "core/link/driver/Obd2Lib.h"
#include "online/core/IOLIFSink.h"
#include "online/core/OLDataChunnelLogRecord.h"
#include "online/core/OLDeviceTourRecordIdx.h"

using namespace vseltest;

namespace {

class CResultSink final : public IOLIFSink {
public:
    void OnFinished(int result) override
    {
        std::lock_guard<std::mutex> lock(mu);
        results.push_back(result);
    }
    void OnStep(int, int) override {}
    std::vector<int> Results()
    {
        std::lock_guard<std::mutex> lock(mu);
        return results;
    }
    std::mutex mu;
    std::vector<int> results;
};

struct FileEvents {
    std::mutex mu;
    std::vector<std::string> events;
    void Add(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(mu);
        events.push_back(s);
    }
    bool Has(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(mu);
        return std::find(events.begin(), events.end(), s) != events.end();
    }
};

tagOLIFDeviceFileOptSink_t FileSinkTable(FileEvents* ev)
{
    tagOLIFDeviceFileOptSink_t t;
    std::memset(&t, 0, sizeof(t));
    t.context = ev;
    t.OnFileStatRecved = [](void* c, int r) { static_cast<FileEvents*>(c)->Add("stat " + std::to_string(r)); };
    t.OnSyncFileProcStep = [](void*, int, int) {};
    t.OnSyncFileFinished = [](void* c, int id, int r) {
        static_cast<FileEvents*>(c)->Add("finished " + std::to_string(id) + " " + std::to_string(r));
    };
    t.OnVehicleNotConnected = [](void* c) { static_cast<FileEvents*>(c)->Add("lost"); };
    t.OnSyncFileDeled = [](void* c, int id, int r) {
        static_cast<FileEvents*>(c)->Add("deled " + std::to_string(id) + " " + std::to_string(r));
    };
    t.OnSyncFileDeling = [](void*, int) {};
    return t;
}

class AdapterSlotsFlatTest : public VehicleSelTest {
protected:
    // What is under test is each slot's way to the adapter and back, not the
    // adapter's answer delay: the simulated adapter answers quickly.
    AdapterSlotsFlatTest() { m_simLatencyMs = 2; }

    void TearDown() override
    {
        VehicleSelTest::TearDown();
        LinkDataLogEnable(0, nullptr);  // the link data log is process-wide
    }
    bool AdapterGot(const std::string& line)
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        const auto& cmds = m_streams[0]->Adapter().Commands();
        return std::find(cmds.begin(), cmds.end(), line) != cmds.end();
    }
    tagOLDeviceBT_t BoundDevice()
    {
        tagOLDeviceBT_t d;
        std::memset(&d, 0, sizeof(d));
        SysWcsCpy(d.name, 32, u"YARX");
        return d;
    }
};

} // namespace

TEST_F(AdapterSlotsFlatTest, SelfCheckTourFilesSoftwareAndLogOnTheConnectedVehicle)
{
    StartLogic();
    OLDataChunnelLogEnable(1);
    EXPECT_EQ(OLDataChunnelLogIsEnabled(), 1);
    const _taguuid_t vehicle = ConnectSimVehicle();

    // Self check on the started vehicle: the command goes over its own link.
    const tagOLDeviceBT_t device = BoundDevice();
    ASSERT_EQ(OLDeviceSelfCheck(&device), 0);
    EXPECT_TRUE(WaitUntil([&] { return AdapterGot("ATX28 2000,50"); }));

    // Tour files the adapter recorded by itself: listed, one copied.
    char vid[9] = {};
    Obd2UuidToBase62(&vehicle, vid);
    std::string name;
    {
        std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
        name = m_streams[0]->Adapter().AddRecordedTour(vid, 240);
    }
    FileEvents ev;
    const tagOLIFDeviceFileOptSink_t table = FileSinkTable(&ev);
    ASSERT_EQ(OLDeviceFileOptBegin(&table), 0);
    ASSERT_EQ(OLDeviceFileOptRecvStat(), 0);
    ASSERT_TRUE(WaitUntil([&] { return ev.Has("stat 0"); }));
    int count = 0;
    ASSERT_EQ(OLDeviceFileOptGetNeedSyncFileCount(&count), 0);
    // The adapter may have recorded the drive so far as a tour of its own.
    ASSERT_GE(count, 1);
    tagOLDeviceTourRecordIdx_t rec{};
    for (int i = 0; i < count && name != rec.name; ++i) {
        ASSERT_EQ(OLDeviceFileOptGetNeedSyncFileAtIdx(i, &rec), 0);
    }
    ASSERT_EQ(name, rec.name);
    ASSERT_EQ(OLDeviceFileOptSyncFiles(1, &rec.fileId), 0);
    ASSERT_TRUE(WaitUntil([&] { return ev.Has("finished " + std::to_string(rec.fileId) + " 0"); }));
    int status = -1, ratio = -1;
    EXPECT_EQ(OLDeviceFileOptGetNeedSyncFileStatus(rec.fileId, &status, &ratio), 0);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(OLDeviceFileOptEnd(), 0);
    EXPECT_EQ(OLDeviceFileOptEnd(), 0) << "End without a session";

    // Software: the demo back end knows no version and nothing is recorded.
    COLMgrCtrl* ctrl = OLPeekCtrl();
    CResultSink search, update;
    ASSERT_EQ(ctrl->DeviceSearchSoftwareVersionBegin(&search), 0);
    EXPECT_EQ(ctrl->DeviceSearchSoftwareVersionBegin(&search), -1);
    ASSERT_TRUE(WaitUntil([&] { return !search.Results().empty(); }));
    EXPECT_EQ(search.Results(), std::vector<int>{-17});
    EXPECT_EQ(ctrl->DeviceSearchSoftwareVersionEnd(), 0);
    ASSERT_EQ(ctrl->DeviceSoftwareUpdate(&device, &update), 0);
    ASSERT_TRUE(WaitUntil([&] { return !update.Results().empty(); }));
    EXPECT_EQ(update.Results(), std::vector<int>{-17});

    // The log lists the file its bytes went into.
    ASSERT_EQ(OLDataChunnelLogBeginIter(), 0);
    EXPECT_EQ(OLDataChunnelLogIsEnabled(), 1) << "remembered";
    ASSERT_GE(OLDataChunnelLogGetRecordCount(), 1);
    char path[512];
    ASSERT_EQ(OLDataChunnelLogGetRecordFilePathByIdx(0, path), 0);
    EXPECT_EQ(std::string(path).rfind(m_work + "device_log/", 0), 0u) << path;
    EXPECT_TRUE(std::filesystem::file_size(path) > 0);
    EXPECT_EQ(OLDataChunnelLogEndIter(), 0);
    OLDataChunnelLogEnable(0);
}
