// The user manager's connection and adapter operations with the account's
// vehicle on the simulated maker adapter (the Bluetooth LE stand-in, the
// online logic on its demo back end), the main loop pumped by the test: the
// connection and its end, the self check and version, the adapter's own tour
// files listed, synced and deleted through a file session, and the global
// manager's data-channel log of that traffic. The link is real: these tests
// wait on it, bounded by a guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "client/facade/DEZUVConnectStatusContent.h"
#include "client/facade/DEZUVConvert.h"
#include "client/facade/DEZUVDataChunnelLogRecord.h"
#include "client/facade/DEZUVDeviceTourRecordIdx.h"
#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVLocationMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVVehicleDeviceInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "core/link/CLinkDataLog.h"
#include "core/link/driver/Obd2Lib.h"
#include "tests/client/facade/FacadeCarKit.h"

namespace {

namespace fs = std::filesystem;

const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 50},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 50},
};

// The session's messages in arrival order, with the thread they came on.
struct CFiles : DEZUVDeviceFileOptDelegate {
  explicit CFiles(ui::MainLoop& loop) : loop(loop) {}
  void add(const std::string& s) {
    events.push_back(s);
    if (!loop.isMainThread()) ++offMain;
  }
  void onFileStatRecved(int result) override { add("stat " + std::to_string(result)); }
  void onSyncFile(int fileId, int ratio) override {
    (void)ratio;
    add("step " + std::to_string(fileId));
  }
  void onSyncFileFinished(int fileId, int ret) override {
    add("finished " + std::to_string(fileId) + " " + std::to_string(ret));
  }
  void onVehicleNotConnected() override { add("lost"); }
  void onSyncFileDeled(int fileId, int ret) override {
    add("deled " + std::to_string(fileId) + " " + std::to_string(ret));
  }
  void onSyncFileDeling(int fileId) override { add("deling " + std::to_string(fileId)); }
  bool has(const std::string& s) const { return std::find(events.begin(), events.end(), s) != events.end(); }
  ui::MainLoop& loop;
  std::vector<std::string> events;
  int offMain = 0;
};

class UserMgrDeviceTest : public facadetest::FacadeCarTest {
 protected:
  void TearDown() override {
    FacadeCarTest::TearDown();
    LinkDataLogEnable(0, nullptr);  // the link data log is process-wide
  }

  std::shared_ptr<DEZUVUserMgr> Mgr() { return DEZUVGlobalMgr::getInstance()->userMgr(); }

  // The current vehicle on the simulated adapter, connected; m_device is the
  // adapter the vehicle is bound to, as the user manager reads it.
  _DEZUVUuid_t Connect() {
    const _DEZUVUuid_t vehicle = ConnectCar(kDrive, 2);
    DEZUVVehicleInfo info;
    EXPECT_TRUE(Mgr()->getVehicle(&info, vehicle));
    if (info.deviceInfo) m_device = *info.deviceInfo;
    EXPECT_EQ(m_device.btName, "YARX");
    return vehicle;
  }

  bool AdapterGot(const std::string& line) {
    std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
    const auto& cmds = m_streams[0]->Adapter().Commands();
    return std::find(cmds.begin(), cmds.end(), line) != cmds.end();
  }

  DEZUVVehicleDeviceInfo m_device;
};

TEST_F(UserMgrDeviceTest, ConnectionOfTheCurrentVehicleAndItsEnd) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  auto global = DEZUVGlobalMgr::getInstance();
  DEZUVVehicleInfo other;
  ASSERT_TRUE(mgr->addVehicle(&other));
  const _DEZUVUuid_t vehicle = Connect();
  // Bound and connected again through the manager.
  ASSERT_TRUE(mgr->disconnectVehicle());
  ASSERT_TRUE(PumpUntil([&] { return !mgr->isConnectVehicle(); }, 60));
  EXPECT_TRUE(mgr->modifyVehicle(vehicle, &m_device));
  ASSERT_TRUE(mgr->connectVehicle());
  ASSERT_TRUE(PumpUntil([&] { return mgr->getVehicleConnectStatus(vehicle) == 3; }, 60));
  EXPECT_TRUE(mgr->isConnectVehicle());
  EXPECT_TRUE(mgr->isConnectVehicle(vehicle));
  EXPECT_FALSE(mgr->isConnectVehicle(other.uuid)) << "not the selected vehicle";
  EXPECT_TRUE(mgr->btDeviceIsOpened());
  DEZUVConnectStatusContent content;
  mgr->getVehicleConnectStatus(&content, vehicle);
  EXPECT_EQ(content.status, 3);
  EXPECT_TRUE(content.statusContent.has_value());
  // The connection's status event began location tracking.
  ASSERT_TRUE(PumpUntil([&] { return global->locMgr()->isStartuped(); }));

  // A disconnect raises no status event: the manager ends tracking itself.
  ASSERT_TRUE(mgr->disconnectVehicle());
  EXPECT_FALSE(global->locMgr()->isStartuped());
  ASSERT_TRUE(PumpUntil([&] { return !mgr->isConnectVehicle(); }, 60));
  EXPECT_FALSE(mgr->isConnectVehicle(vehicle));
  Pump();
  EXPECT_FALSE(global->locMgr()->isStartuped());
}

TEST_F(UserMgrDeviceTest, TourFilesOfTheAdapterSyncedAndDeleted) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  // No session: nothing is asked.
  EXPECT_FALSE(mgr->deviceFileOptRecvStat());
  EXPECT_FALSE(mgr->deviceFileOptSyncFiles({}));
  EXPECT_FALSE(mgr->deviceFileOptBegin(nullptr));
  mgr->deviceFileOptEnd();
  EXPECT_EQ(mgr->deviceFileOptId(), 1) << "an end without a session does nothing";

  const _DEZUVUuid_t vehicle = Connect();
  EXPECT_TRUE(mgr->deviceSelfCheck(&m_device));
  EXPECT_TRUE(PumpUntil([&] { return AdapterGot("ATX28 2000,50"); }));
  const DEZUVText version = mgr->deviceGetVersion(&m_device);
  ASSERT_TRUE(version.has_value());
  EXPECT_FALSE(version->empty());
  EXPECT_TRUE(mgr->device(&m_device, true));
  EXPECT_TRUE(mgr->device(&m_device, false));

  // Two tours the adapter recorded by itself.
  const _taguuid_t v = DEZUVUuidToRecord(vehicle);
  char vid[9] = {};
  Obd2UuidToBase62(&v, vid);
  std::string keep, drop;
  {
    std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
    keep = m_streams[0]->Adapter().AddRecordedTour(vid, 240);
    drop = m_streams[0]->Adapter().AddRecordedTour(vid, 120);
  }
  CFiles files(m_loop), second(m_loop);
  ASSERT_TRUE(mgr->deviceFileOptBegin(&files));
  EXPECT_FALSE(mgr->deviceFileOptBegin(&second)) << "one session at a time";
  EXPECT_EQ(mgr->deviceFileOptDelegate(), &files);
  ASSERT_TRUE(mgr->deviceFileOptRecvStat());
  ASSERT_TRUE(PumpUntil([&] { return files.has("stat 0"); }, 60));
  const int count = mgr->deviceFileOptGetNeedSyncFileCount();
  ASSERT_GE(count, 2);
  std::shared_ptr<DEZUVDeviceTourRecordIdx> keepFile, dropFile;
  for (int i = 0; i < count; ++i) {
    auto f = std::make_shared<DEZUVDeviceTourRecordIdx>();
    ASSERT_TRUE(mgr->deviceFileOptGetNeedSyncFile(f.get(), i));
    if (f->fileName == keep) keepFile = f;
    if (f->fileName == drop) dropFile = f;
  }
  ASSERT_TRUE(keepFile && dropFile);
  DEZUVDeviceTourRecordIdx out;
  out.fileName = "stale";
  out.recordId = 9;
  EXPECT_FALSE(mgr->deviceFileOptGetNeedSyncFile(&out, count)) << "out of range";
  EXPECT_FALSE(out.fileName.has_value()) << "cleared all the same";
  EXPECT_EQ(out.recordId, 0);
  DEZUVDeviceTourRecordIdx byId;
  ASSERT_TRUE(mgr->deviceFileOptGetNeedSyncFileByID(&byId, keepFile->recordId));
  EXPECT_EQ(byId.fileName, keep);

  // Sync one: finished delivers the file first, then the result.
  ASSERT_TRUE(mgr->deviceFileOptSyncFiles({keepFile}));
  const std::string synced = "finished " + std::to_string(keepFile->recordId) + " 0";
  ASSERT_TRUE(PumpUntil([&] { return files.has(synced); }, 60));
  int status = -1, ratio = -1;
  EXPECT_TRUE(mgr->deviceFileOptGetNeedSyncFileStatus(&status, &ratio, keepFile->recordId));
  EXPECT_EQ(status, 3);
  status = ratio = -7;
  EXPECT_FALSE(mgr->deviceFileOptGetNeedSyncFileStatus(&status, &ratio, 987654));
  EXPECT_EQ(status, -7) << "written only on success";

  // Delete the other: it leaves the adapter.
  ASSERT_TRUE(mgr->deviceFileOptDelFiles({dropFile}));
  const std::string deleted = "deled " + std::to_string(dropFile->recordId) + " 0";
  ASSERT_TRUE(PumpUntil([&] { return files.has(deleted); }, 60));
  {
    std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
    EXPECT_EQ(m_streams[0]->Adapter().Files().Find(vid, drop), nullptr);
  }
  EXPECT_EQ(files.offMain, 0) << "every message on the main thread";
  EXPECT_TRUE(second.events.empty());

  // End: the delegate goes, the id moves on; a second end asks nothing.
  const int64_t id = mgr->deviceFileOptId();
  mgr->deviceFileOptEnd();
  EXPECT_EQ(mgr->deviceFileOptDelegate(), nullptr);
  EXPECT_EQ(mgr->deviceFileOptId(), id + 1);
  mgr->deviceFileOptEnd();
  EXPECT_EQ(mgr->deviceFileOptId(), id + 1);
  EXPECT_FALSE(mgr->deviceFileOptRecvStat());
  // A stale message of the ended session is dropped.
  const size_t before = files.events.size();
  mgr->procDeviceFileOptFileMsg(_DEZUVDeviceFileOptRet_t{id, 0, 0, 0, 0});
  EXPECT_EQ(files.events.size(), before);
  // A new session starts afresh.
  ASSERT_TRUE(mgr->deviceFileOptBegin(&second));
  mgr->procDeviceFileOptFileMsg(_DEZUVDeviceFileOptRet_t{id + 2, 2, -3, 17, 0});
  mgr->procDeviceFileOptFileMsg(_DEZUVDeviceFileOptRet_t{id + 2, 99, 0, 0, 0});
  EXPECT_EQ(second.events, std::vector<std::string>{"finished 17 -3"}) << "file first, then the result";
  mgr->deviceFileOptEnd();
}

// The connection ends while a tour-file session is open: the session ends
// with it and tells the delegate, and later requests answer at once.
TEST_F(UserMgrDeviceTest, ATourFileSessionEndsWithItsConnection) {
  ASSERT_TRUE(Start());
  auto mgr = Mgr();
  const _DEZUVUuid_t vehicle = Connect();
  const _taguuid_t v = DEZUVUuidToRecord(vehicle);
  char vid[9] = {};
  Obd2UuidToBase62(&v, vid);
  {
    std::lock_guard<std::recursive_mutex> lock(m_streams[0]->Lock());
    m_streams[0]->Adapter().AddRecordedTour(vid, 240);
  }
  CFiles files(m_loop);
  ASSERT_TRUE(mgr->deviceFileOptBegin(&files));
  ASSERT_TRUE(mgr->deviceFileOptRecvStat());
  ASSERT_TRUE(PumpUntil([&] { return files.has("stat 0"); }, 60));
  ASSERT_GE(mgr->deviceFileOptGetNeedSyncFileCount(), 1);
  auto file = std::make_shared<DEZUVDeviceTourRecordIdx>();
  ASSERT_TRUE(mgr->deviceFileOptGetNeedSyncFile(file.get(), 0));

  ASSERT_TRUE(mgr->disconnectVehicle());
  ASSERT_TRUE(PumpUntil([&] { return files.has("lost"); }, 60));
  EXPECT_EQ(std::count(files.events.begin(), files.events.end(), "lost"), 1);
  // A copy asked for now is refused at once, and nothing more comes.
  const size_t before = files.events.size();
  EXPECT_FALSE(mgr->deviceFileOptSyncFiles({file}));
  EXPECT_FALSE(mgr->deviceFileOptDelFiles({file}));
  EXPECT_FALSE(mgr->deviceFileOptRecvStat());
  Pump();
  EXPECT_EQ(files.events.size(), before);
  mgr->deviceFileOptEnd();
  EXPECT_EQ(mgr->deviceFileOptDelegate(), nullptr);
}

TEST_F(UserMgrDeviceTest, DataChunnelLogOfTheLinkAndDeletedRecordFiles) {
  ASSERT_TRUE(Start());
  auto global = DEZUVGlobalMgr::getInstance();
  global->dataChunnelLogEnable(true);
  ASSERT_TRUE(global->dataChunnelLogIsEnabled());
  Connect();
  auto mgr = Mgr();
  ASSERT_TRUE(mgr->disconnectVehicle());
  ASSERT_TRUE(PumpUntil([&] { return !mgr->isConnectVehicle(); }, 60));

  ASSERT_TRUE(global->dataChunnelLogBeginIter());
  const int count = global->dataChunnelLogGetRecordCount();
  ASSERT_GE(count, 1);
  DEZUVDataChunnelLogRecord record;
  ASSERT_TRUE(global->dataChunnelLogGetRecord(&record, 0));
  EXPECT_GT(record.size, 0);
  const DEZUVText byIdx = global->dataChunnelLogGetRecordFilePathByIdx(0);
  const DEZUVText byRecord = global->dataChunnelLogGetRecordFilePathByRecord(&record);
  ASSERT_TRUE(byIdx.has_value());
  EXPECT_EQ(byIdx, byRecord);
  EXPECT_EQ(byIdx->rfind(m_work, 0), 0u) << *byIdx;
  EXPECT_TRUE(fs::exists(*byIdx));
  EXPECT_FALSE(global->dataChunnelLogGetRecordFilePathByIdx(count).has_value());

  // Deleted inside the listing: the record's file is gone, and so is the rest.
  ASSERT_TRUE(global->dataChunnelLogDelRecord(&record));
  EXPECT_FALSE(fs::exists(*byIdx));
  EXPECT_EQ(global->dataChunnelLogGetRecordCount(), count - 1);
  EXPECT_TRUE(global->dataChunnelLogDelAllRecord());
  EXPECT_EQ(global->dataChunnelLogGetRecordCount(), 0);
  EXPECT_TRUE(global->dataChunnelLogEndIter());
  ASSERT_TRUE(global->dataChunnelLogBeginIter());
  EXPECT_EQ(global->dataChunnelLogGetRecordCount(), 0);
  EXPECT_TRUE(global->dataChunnelLogEndIter());
  global->dataChunnelLogEnable(false);
}

}  // namespace
