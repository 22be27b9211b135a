// The core end to end: a core over a temporary folder, a vehicle with meter
// boards, the simulated adapter and car, and the road of one live value from
// the car through the driver, the sensor actor and the VI manager to a meter
// and its statistics files. The first tests step the vehicle's connection by
// hand on the test thread with the test clock; the last runs the vehicle's
// own worker thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/CVehicleVIMgr.h"
#include "core/dashboard/DashboardTestKit.h"
#include "core/dashboard/Obd2CoreCtrl.h"
#include "core/dashboard/TVVIMTourSamples.h"
#include "core/dashboard/CCoreSubMgrFactory.h"
#include "core/samples/CVSMMgrInfo.h"
#include "core/samples/CVehicleDriveRecordMgr.h"
#include "core/samples/CVehicleSampleMgr.h"
#include "core/samples/DriveFuelRecords.h"
#include "core/diagnosis/CVehicleWarningMgr.h"
#include "core/diagnosis/IWarningUnit.h"
#include "core/diagnosis/IWarningUnitCtrl.h"
#include "core/foundation/CommonTools.h"
#include "core/link/CKestrovane.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleSubMgrSeam.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/link/IVehicleCtrl.h"
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"
#include "core/samples/SeriesStat.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "tools/demo/CNoPosition.h"
#include "tools/demo/CNoSensors.h"
#include "tests/WaitKit.h"

using namespace Obd2Core;
namespace fs = std::filesystem;

namespace {

// A phone moving east along the equator, one fix per call of Move.
class CMovingPS : public IPSChunnel {
public:
    int GetData(tagPSSample_t* out) override
    {
        *out = rec;
        return 0;
    }
    int IsSupportKind(int32_t kind, int32_t* out) override
    {
        *out = kind == 2 ? 1 : 0;
        return 0;
    }
    int IsSupport(int32_t type, int32_t* out) override
    {
        *out = type >= 1 && type <= 7 ? 1 : 0;
        return 0;
    }
    void Move(int32_t dx)
    {
        rec.u64Time = static_cast<uint64_t>(SysGetTime()) * 1000 + SysGetTickCount() % 1000;
        rec.ucSupport[0] = 0xFE;  // types 1-7
        rec.iFixKind = 2;
        rec.ptPos.x += dx;
    }
    tagPSSample_t rec{};
};

class CWatch : public IVehicleVIUnitListen {
public:
    void OnUnitUpdated() override
    {
        {
            std::lock_guard<std::mutex> lock(mu);
            ++calls;
        }
        cv.notify_all();
    }
    bool WaitFor(int n)
    {
        std::unique_lock<std::mutex> lock(mu);
        return cv.wait_for(lock, std::chrono::seconds(30), [&] { return calls >= n; });
    }
    int Calls()
    {
        std::lock_guard<std::mutex> lock(mu);
        return calls;
    }
    std::mutex mu;
    std::condition_variable cv;
    int calls = 0;
};

// A drive that reaches 60 km/h after 5 s and holds it.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 5000, 60},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 60},
};

class CoreEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        m_dir = m_root + "core/";
        fs::create_directories(m_dir);
        const std::string cfg = DashTest::WriteCoreConfig(m_root);
        SysTestClockInstall(100000, 1700000000);
        SysTestClockSetInstantSleep(1);
        CVehicleSubMgrSeam::SetFactory(CCoreSubMgrFactory::Get());
        m_core = CreateObd2CoreCtrl(cfg.c_str(), 0, m_dir.c_str());
        m_core->GetVehicleCtrl(&m_vehicles);
        IVIUnitCtrl* boards = nullptr;
        m_core->GetVIUnitCtrl(&boards);
        m_boards = dynamic_cast<CVIUnitCtrl*>(boards);
        ASSERT_EQ(m_vehicles->Add(0, &m_vehicle), 0);
        m_kest = dynamic_cast<CKestrovane*>(m_vehicle);
        m_vehicle->GetUuid(&m_vehicleId);
        IKestrovanePrototal* p = nullptr;
        m_vehicle->GetVIMgr(&p);
        m_vi = dynamic_cast<CVehicleVIMgr*>(p);
        m_vehicle->GetSampleMgr(&p);
        m_sample = dynamic_cast<CVehicleSampleMgr*>(p);
        ASSERT_NE(m_vi, nullptr);
        ASSERT_NE(m_sample, nullptr);

        adapter_sim::tagSimSettings_t st;
        adapter_sim::SimSettingsDefault(&st);
        m_stream = std::make_unique<adapter_sim::CSimAdapterStream>(st);
        {
            std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
            m_stream->Car().SetProfile(kDrive, 2);
        }
        m_chunnel = std::make_unique<adapter_sim::CSimChunnel>(m_stream.get());
    }
    void TearDown() override
    {
        Disconnect();
        ReleaseCore();
        m_chunnel.reset();
        m_stream.reset();
        CVehicleSubMgrSeam::SetFactory(nullptr);
        SysTestClockSetInstantSleep(0);
        SysTestClockRemove();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void ReleaseCore()
    {
        if (m_core != nullptr) {
            Disconnect();
            ReleaseObd2CoreCtrl(m_core);
            m_core = nullptr;
            // The vehicle and its managers went with the core.
            m_vehicle = nullptr;
            m_kest = nullptr;
            m_vi = nullptr;
            m_sample = nullptr;
        }
    }
    // The vehicle's connection, stepped by hand.
    void Connect()
    {
        m_vda = std::make_unique<CVDAMgr>(nullptr, m_chunnel.get(), nullptr);
        int connected = 0;
        for (int i = 0; i < 20 && connected == 0; ++i) m_vda->Pump(&connected);
        ASSERT_EQ(m_vda->GetState(), 3);
        m_kest->GetToolBox()->m_pVDAMgr = m_vda.get();
    }
    void Disconnect()
    {
        if (m_kest != nullptr) m_kest->GetToolBox()->m_pVDAMgr = nullptr;
        m_vda.reset();
    }
    // The vehicle's sample manager starts a tour at its first turn while
    // connected: the turns step it only between these two.
    void StartTour() { m_recording = true; }
    // The connection seen gone for two of its turns: the tour finishes and
    // is let go; no new tour starts, as the manager is not stepped any more.
    void EndTour()
    {
        CVDAMgr* vda = m_kest->GetToolBox()->m_pVDAMgr;
        m_kest->GetToolBox()->m_pVDAMgr = nullptr;
        m_sample->Process();
        m_sample->Process();
        m_kest->GetToolBox()->m_pVDAMgr = vda;
        m_recording = false;
    }
    // One turn as the worker runs it: the poll request, the sample manager,
    // the fast list's PIDs read at once, the dashboard's update step.
    void Turn(uint32_t ms = 100, bool slowList = false)
    {
        _tagVSDAContentRequest_t fast, slow;
        m_vi->GetPollRequest(&fast, &slow);
        if (m_recording) m_sample->Process();
        if (m_vda != nullptr) m_vda->Execute(VSDA_REQ_PIDS, slowList ? slow.ucPids : fast.ucPids);
        m_vi->Process();
        SysTestClockAdvance(ms);
    }
    _taguuid_t Board(std::initializer_list<int> items, bool attach = true)
    {
        IUnitBase* base = nullptr;
        EXPECT_EQ(m_boards->CreateUnit(1, &base), 0);
        IVIUnit* board = dynamic_cast<IVIUnit*>(base);
        for (int item : items) {
            IVIMeter* m = nullptr;
            EXPECT_EQ(m_boards->CreateMeter(item, &m, 0.0f), 0);
            board->InsertMeter(99, m);
            m->Release();
        }
        EXPECT_EQ(m_boards->AddUnit(0, base), 0);
        _taguuid_t id{};
        base->GetUuid(&id);
        base->Release();
        if (attach) {
            int n = 0;
            m_boards->GetVehicleUnitCount(m_vehicleId, &n);
            EXPECT_EQ(m_boards->AddVehicleUnit(m_vehicleId, id, n), 0);
        }
        return id;
    }
    CVehicleVIUnit* Unit(const _taguuid_t& id) { return m_vi->GetAttachedUnit(id); }
    tagMonitorValue_t Stat(CVehicleVIUnit* u, int idx, int stat)
    {
        tagMonitorValue_t v;
        std::memset(&v, 0, sizeof(v));
        u->GetMeterStatValueByIdx(idx, stat, &v);
        return v;
    }
    int DecodedSpeed()
    {
        tagVSDAValues_t values;
        std::memset(&values, 0, sizeof(values));
        m_vda->GetSensor()->GetValues(&values);
        return values.ucPid0D;
    }
    double CarSpeed()
    {
        std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
        return m_stream->Car().State().speedKmh;
    }
    std::string MeterFile(const _taguuid_t& board, CVehicleVIUnitMeterInfo* m)
    {
        char path[SYS_MAX_PATH];
        m->GetFilePath(path);
        (void)board;
        return path;
    }

    std::string m_root, m_dir;
    CControl* m_core = nullptr;
    IVehicleCtrl* m_vehicles = nullptr;
    CVIUnitCtrl* m_boards = nullptr;
    IKestrovane* m_vehicle = nullptr;
    CKestrovane* m_kest = nullptr;
    _taguuid_t m_vehicleId{};
    CVehicleVIMgr* m_vi = nullptr;
    CVehicleSampleMgr* m_sample = nullptr;
    bool m_recording = false;
    std::unique_ptr<adapter_sim::CSimAdapterStream> m_stream;
    std::unique_ptr<adapter_sim::CSimChunnel> m_chunnel;
    std::unique_ptr<CVDAMgr> m_vda;
};

} // namespace

TEST_F(CoreEndToEnd, PollRequestsFollowTheWatchedBoardWhileConnected)
{
    _taguuid_t a = Board({1039, 4110});  // engine load (PID 0x04), distance (speed)
    Board({1040});                       // coolant (PID 0x05)
    Connect();
    _tagVSDAContentRequest_t fast, slow;
    m_vi->SetWatchUnit(a, nullptr);
    m_vi->GetPollRequest(&fast, &slow);
    EXPECT_EQ(fast.nKind, 1);
    EXPECT_EQ(slow.nKind, 1);
    for (int pid : {0x04, 0x0C, 0x0D}) EXPECT_EQ(IsPidSupportBit(fast.ucPids, pid), 1) << pid;
    EXPECT_EQ(IsPidSupportBit(fast.ucPids, 0x05), 0);
    EXPECT_EQ(CountPidSupportBits(slow.ucPids, 264), 1);
    EXPECT_EQ(IsPidSupportBit(slow.ucPids, 0x05), 1);
    m_vi->ClearWatchUnit();
    m_vi->GetPollRequest(&fast, &slow);
    EXPECT_EQ(CountPidSupportBits(fast.ucPids, 264), 2);
    for (int pid : {0x04, 0x05, 0x0D}) EXPECT_EQ(IsPidSupportBit(slow.ucPids, pid), 1) << pid;
    // Connected items: the car's PIDs and the derived items.
    int on = 0;
    m_vi->IsItemSupport(1052, &on);
    EXPECT_EQ(on, 1);
    m_vi->IsItemSupport(4100, &on);
    EXPECT_EQ(on, 1) << "the car has the PIDs of a fuel formula";
    int n = 0;
    m_vi->GetSupportItemCount(&n);
    EXPECT_GT(n, 20);
}

TEST_F(CoreEndToEnd, TheSpeedMeterShowsTheCarsSpeedAndFoldsAtMostEvery500Ms)
{
    _taguuid_t a = Board({1052, 1051, 4110});
    const _taguuid_t b = Board({1039});
    CWatch watch;
    m_vi->SetWatchUnit(a, &watch);
    Connect();
    // No tour: nothing is collected, nothing is written.
    for (int i = 0; i < 5; ++i) Turn();
    CVehicleVIUnit* ua = Unit(a);
    CVehicleVIUnit* ub = Unit(b);
    ASSERT_NE(ub, nullptr);
    ASSERT_NE(ua, nullptr);
    EXPECT_EQ(Stat(ua, 0, 1).iValue, 0);
    EXPECT_EQ(watch.Calls(), 0);

    StartTour();
    Turn();  // the board takes up the tour
    CVehicleVIUnitInfo* info = ua->GetInfo();
    CVehicleVIUnitMeterInfo* speed = info->GetMeterByIdx(0);
    CVehicleVIUnitMeterInfo* distance = info->GetMeterByIdx(2);
    ASSERT_EQ(speed->GetItemId(), 1052);
    ASSERT_EQ(distance->GetItemId(), 4110);
    EXPECT_EQ(speed->GetData()->GetTourRecordCount(), 1);

    const uint32_t first = SysGetTickCount();
    uint32_t longest = 0;
    int steps = 0;
    for (; steps < 80; ++steps) {
        const uint32_t before = SysGetTickCount();
        Turn();
        longest = std::max(longest, SysTickDiff(SysGetTickCount(), before));
        // Statistic 1 is the newest value, folded or not.
        ASSERT_EQ(Stat(ua, 0, 1).iValue, DecodedSpeed()) << "step " << steps;
        ASSERT_EQ(Stat(ua, 0, 1).iKind, 0);
    }
    const uint32_t elapsed = SysTickDiff(SysGetTickCount(), first);
    EXPECT_GE(elapsed, 8000u);
    EXPECT_NEAR(Stat(ua, 0, 1).iValue, CarSpeed(), 2.0) << "the car cruises at 60";
    EXPECT_EQ(Stat(ua, 0, 1).iValue, 60);
    const int folds = speed->GetData()->GetValueCount();
    EXPECT_LE(folds, static_cast<int>(elapsed / 500) + 1);
    // A fold waits for the first turn at least 500 ms after the previous one.
    EXPECT_GE(folds, static_cast<int>(elapsed / (500 + longest)));
    EXPECT_EQ(speed->GetData()->GetTourRecordByIdx(0)->GetValueCount(), folds);
    EXPECT_GT(Stat(ua, 1, 1).iValue, 600) << "engine speed";
    // The distance meter keeps its running total and folds only at the end.
    EXPECT_GT(Stat(ua, 2, 1).iValue, 50);
    EXPECT_EQ(distance->GetData()->GetValueCount(), 0);
    tagMonitorValue_t mx = Stat(ua, 0, 4);
    EXPECT_EQ(mx.iValue, 60);
    EXPECT_LT(Stat(ua, 0, 2).iValue, 60) << "the minimum from the acceleration";
    EXPECT_LT(Stat(ua, 0, 16).iValue, 60);
    EXPECT_GT(Stat(ua, 0, 16).iValue, Stat(ua, 0, 2).iValue);
    // Every step of the watched board is reported (the tour's first step too).
    EXPECT_EQ(watch.Calls(), steps + 1);
    // The other board's PIDs come with the slow list; its update is not reported.
    EXPECT_EQ(Stat(ub, 0, 1).dValue, 0.0);
    Turn(100, true);
    EXPECT_EQ(watch.Calls(), steps + 2) << "the watched board's distance meter took a value";
    EXPECT_EQ(Stat(ub, 0, 1).iKind, 3);
    EXPECT_GT(Stat(ub, 0, 1).dValue, 0.0) << "the other board gets values too (slow list)";
    // The vehicle's counters grew by the run's distance.
    int total = 0, driven = 0, time = 0;
    m_vi->GetDynaInfo(&total, &driven, &time);
    EXPECT_GT(driven, 50);
    EXPECT_EQ(total, driven);
    EXPECT_GE(time, 7);

    // Nothing written yet; the tour's end writes the meter files.
    const std::string speedFile = MeterFile(a, speed);
    const std::string distanceFile = MeterFile(a, distance);
    EXPECT_FALSE(fs::exists(speedFile));
    const int lastDistance = Stat(ua, 2, 1).iValue;
    EndTour();
    Turn();
    EXPECT_TRUE(fs::exists(speedFile));
    EXPECT_TRUE(fs::exists(speedFile + ".crc"));
    EXPECT_TRUE(fs::exists(distanceFile));
    EXPECT_EQ(speed->GetData()->GetValueCount(), folds + 1) << "the final value folds once more";
    ASSERT_EQ(distance->GetData()->GetTourRecordCount(), 1);
    CVVIMTourRecordBase* rec = distance->GetData()->GetTourRecordByIdx(0);
    EXPECT_EQ(rec->GetValueCount(), 1);
    tagMonitorValue_t last{};
    rec->GetLastValue(&last);
    EXPECT_EQ(last.iValue, lastDistance);
    EXPECT_EQ(Stat(ua, 0, 1).iValue, 0) << "the current value clears at the tour's end";
    // The files hold what the meters hold.
    std::vector<uint8_t> bytes = DashTest::ReadBytes(speedFile);
    ASSERT_GE(bytes.size(), 16u + 72u);
    EXPECT_EQ(DashTest::U32(bytes, 16 + 56), static_cast<uint32_t>(folds + 1)) << "value count";
    EXPECT_EQ(DashTest::U32(bytes, 16 + 68), 1u) << "one tour record";

    // The recorded history as a series: one tour, its values.
    int seriesCount = -1;
    EXPECT_EQ(ua->ReadMeterSeriesByIdx(0, [&](IAssistDataGet* r) {
        seriesCount = r->GetCount();
        return 7;
    }), 7);
    EXPECT_EQ(seriesCount, folds + 1);
    EXPECT_EQ(ua->ReadMeterSeriesByIdx(2, [&](IAssistDataGet* r) { return r->GetCount(); }), 1)
        << "the distance meter: one value per tour";
    EXPECT_EQ(ua->ReadMeterSeriesByIdx(3, [](IAssistDataGet*) { return 0; }), -1);

    // The tour's value series was written with the meter file.
    char seriesPath[SYS_MAX_PATH];
    speed->GetSeriesPath(speed->GetData()->GetTourRecordByIdx(0)->m_uuid, seriesPath);
    TVVIMTourSamples<int> written;
    ASSERT_EQ(written.ReadFile(seriesPath), 0);
    EXPECT_EQ(written.GetCount(), folds + 1);

    // Keep days: 241 days later the closing core prunes the tour.
    ua->Release();
    ub->Release();
    Disconnect();
    SysTestClockSetTime(1700000000 + 241LL * 86400);
    ReleaseCore();
    bytes = DashTest::ReadBytes(speedFile);
    ASSERT_GE(bytes.size(), 16u + 72u);
    EXPECT_EQ(DashTest::U32(bytes, 16 + 68), 0u) << "the old tour record is gone";
    EXPECT_FALSE(fs::exists(seriesPath)) << "with its value series";
    EXPECT_EQ(DashTest::U32(bytes, 16 + 56), static_cast<uint32_t>(folds + 1)) << "the overall figures stay";
}

TEST_F(CoreEndToEnd, AFollowedTourAnswersProportionAndContinuousStatistics)
{
    _taguuid_t a = Board({1052});
    Connect();
    StartTour();
    Turn();  // the board takes up the tour
    for (int i = 0; i < 120; ++i) Turn();
    CVehicleVIUnit* ua = Unit(a);
    ASSERT_NE(ua, nullptr);
    CVehicleVIUnitMeterInfo* speed = ua->GetInfo()->GetMeterByIdx(0);
    ASSERT_EQ(speed->GetData()->GetTourRecordCount(), 1);
    const CVVIMTourRecordBase* rec = speed->GetData()->GetTourRecordByIdx(0);
    // Below 60 while accelerating, then cruising at 60.
    tagMonitorPartitionParam_t parts[2];
    std::memset(parts, 0, sizeof(parts));
    parts[0].uHasUpper = 1;
    parts[0].stUpper.iValue = 60;
    parts[0].uUpperOpen = 1;
    parts[1].uHasLower = 1;
    parts[1].stLower.iValue = 60;
    int live[2] = {-1, -1};
    ASSERT_EQ(ua->GetMeterProportionStatByIdx(0, 0, 2147483647, 2, parts, live), 0);
    EXPECT_EQ(live[0] + live[1], 100);
    EXPECT_GT(live[0], 20) << "about 5 of 12 seconds accelerating";
    EXPECT_GT(live[1], 40);

    EndTour();
    Turn();  // the board ends the tour and writes the files
    char path[SYS_MAX_PATH];
    speed->GetSeriesPath(rec->m_uuid, path);
    TVVIMTourSamples<int> series;
    ASSERT_EQ(series.ReadFile(path), 0) << "the tour's value series was written";
    ASSERT_EQ(series.GetCount(), rec->GetValueCount()) << "one sample per folded value";
    int below = 0;
    int64_t sum = 0;
    for (int i = 0; i < series.GetCount(); ++i) {
        below += series.GetSample(i)->value < 60 ? 1 : 0;
        sum += series.GetSample(i)->value;
        if (i > 0) {
            EXPECT_GE(series.GetSample(i)->nOffset, series.GetSample(i - 1)->nOffset + 500) << i;
        }
    }
    // The statistics now read the file: the shares of the written values.
    int ratios[2] = {-1, -1};
    ASSERT_EQ(ua->GetMeterProportionStatByIdx(0, 0, 2147483647, 2, parts, ratios), 0);
    const int n = series.GetCount();
    EXPECT_NEAR(ratios[0], below * 100.0 / n, 0.5 + 1);
    EXPECT_EQ(ratios[0] + ratios[1], 100);
    _taguuid_t meterId{};
    ua->GetMeterIdByIdx(0, &meterId);
    int byId[2] = {};
    ASSERT_EQ(ua->GetMeterProportionStatById(meterId, 0, 2147483647, 2, parts, byId), 0);
    EXPECT_EQ(byId[0], ratios[0]);
    // One span over the whole tour: the average speed, from the first to the
    // last written sample.
    const int whole = 6;
    tagMonitorValueSamples_t out{};
    ASSERT_EQ(ua->GetMeterContinuousStatByIdx(0, 0, 2147483647, &whole, &out), 0);
    ASSERT_EQ(out.nCount, 1);
    EXPECT_EQ(static_cast<int32_t*>(out.pValues)[0], static_cast<int32_t>(sum / n));
    EXPECT_EQ(out.pBegins[0], static_cast<int64_t>(rec->m_nBeginTime) * 1000 + series.GetSample(0)->nOffset);
    EXPECT_EQ(out.pEnds[0], static_cast<int64_t>(rec->m_nBeginTime) * 1000 + series.GetSample(n - 1)->nOffset);
    FreeMonitorValueSamples(&out);
    // Second spans: a new span where a sample begins a second or more after
    // the one before (the folds come about 600 ms apart here).
    int gaps = 0;
    for (int i = 1; i < n; ++i) gaps += series.GetSample(i)->nOffset - series.GetSample(i - 1)->nOffset >= 1000 ? 1 : 0;
    const int seconds = 5;
    ASSERT_EQ(ua->GetMeterContinuousStatById(meterId, 0, 2147483647, &seconds, &out), 0);
    EXPECT_EQ(out.nCount, gaps + 1);
    FreeMonitorValueSamples(&out);
    ua->Release();
}

TEST_F(CoreEndToEnd, MetersFollowTheBoardDuringATour)
{
    _taguuid_t a = Board({1052});
    Connect();
    StartTour();
    for (int i = 0; i < 5; ++i) Turn();
    IUnitBase* base = nullptr;
    ASSERT_EQ(m_boards->GetUnitByUuid(a, &base), 0);
    IVIUnit* board = dynamic_cast<IVIUnit*>(base);
    // A meter added during the tour gets a tour record at once.
    IVIMeter* rpm = nullptr;
    ASSERT_EQ(m_boards->CreateMeter(1051, &rpm, 0.0f), 0);
    board->InsertMeter(0, rpm);
    _taguuid_t rpmId{};
    rpm->GetUuid(&rpmId);
    rpm->Release();
    Turn();
    Turn();
    CVehicleVIUnit* ua = Unit(a);
    CVehicleVIUnitInfo* info = ua->GetInfo();
    ASSERT_EQ(info->GetMeterCount(), 2);
    EXPECT_EQ(info->GetMeterByIdx(0)->GetItemId(), 1051) << "the board's order";
    EXPECT_EQ(info->GetMeterByIdx(0)->GetData()->GetTourRecordCount(), 1);
    m_vi->ForceSaveToFileSys();
    char folder[SYS_MAX_PATH];
    info->GetMeterByIdx(0)->GetFolder(folder);
    const std::string rpmFolder = folder;
    EXPECT_TRUE(fs::exists(rpmFolder));
    // Removing it from the board deletes its folder (the board's update
    // event resynchronises at once; the next step would otherwise).
    board->RemoveMeterById(rpmId);
    Turn();
    EXPECT_EQ(info->GetMeterCount(), 1);
    EXPECT_FALSE(fs::exists(rpmFolder));
    // ResetStat: zero statistics, no tour records, both times now, written.
    SysTestClockAdvance(5000);
    ASSERT_EQ(ua->ResetStat(), 0);
    CVehicleVIUnitMeterInfo* speed = info->GetMeterByIdx(0);
    EXPECT_EQ(speed->GetData()->GetValueCount(), 0);
    EXPECT_EQ(speed->GetData()->GetTourRecordCount(), 0);
    int begin = 0, update = 0;
    ua->GetStatBeginTime(&begin);
    ua->GetStatUpdateTime(&update);
    EXPECT_EQ(begin, SysGetTime());
    EXPECT_EQ(update, begin);
    char path[SYS_MAX_PATH];
    speed->GetFilePath(path);
    std::vector<uint8_t> bytes = DashTest::ReadBytes(path);
    ASSERT_GE(bytes.size(), 16u + 72u);
    EXPECT_EQ(DashTest::U32(bytes, 16 + 56), 0u);
    ua->Release();
    base->Release();
}

TEST_F(CoreEndToEnd, AStartedVehicleFeedsTheWatchedBoardOnItsWorkerThread)
{
    _taguuid_t a = Board({1052, 1051});
    CWatch watch;
    m_vi->SetWatchUnit(a, &watch);
    kv_demo::CNoPosition ps;
    kv_demo::CNoSensors os;
    ASSERT_EQ(m_vehicle->Start(&ps, &os, m_chunnel.get()), 0);
    ASSERT_TRUE(watch.WaitFor(60)) << "the watched board is updated on the worker thread";
    IVehicleVIUnit* u = nullptr;
    ASSERT_EQ(m_vi->GetUnitByIdx(0, &u), 0);
    // The car is moving by now: the meter shows a speed near the car's.
    tagMonitorValue_t v{};
    for (int i = 0; i < 100 && v.iValue == 0; ++i) {
        watch.WaitFor(watch.Calls() + 1);
        u->GetMeterStatValueByIdx(0, 1, &v);
    }
    EXPECT_GT(v.iValue, 0);
    EXPECT_LE(v.iValue, 60);
    ASSERT_EQ(m_vehicle->Stop(), 0);
    // The tour ended with the stop: the meter files are there.
    CVehicleVIUnit* ua = m_vi->GetAttachedUnit(a);
    char path[SYS_MAX_PATH];
    ua->GetInfo()->GetMeterByIdx(0)->GetFilePath(path);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_EQ(ua->GetInfo()->IsTracking(), 0);
    ua->Release();
    u->Release();
    int total = 0, driven = 0, time = 0;
    m_vi->GetDynaInfo(&total, &driven, &time);
    EXPECT_GT(total, 0);
}

namespace {

// The vehicle's warnings, as they come on its worker thread.
class CWarningWait : public IVehicleWarningMgrListen {
public:
    void OnWarning(const _taguuid_t*, int32_t, const char16_t* text) override
    {
        {
            std::lock_guard<std::mutex> lock(mu);
            std::string t;
            for (const char16_t* p = text; *p != 0; ++p) t += static_cast<char>(*p);
            texts.push_back(t);
        }
        cv.notify_all();
    }
    bool WaitFor(const std::string& text)
    {
        std::unique_lock<std::mutex> lock(mu);
        return cv.wait_for(lock, std::chrono::seconds(30),
                           [&] { return std::find(texts.begin(), texts.end(), text) != texts.end(); });
    }
    std::mutex mu;
    std::condition_variable cv;
    std::vector<std::string> texts;
};

// One rule: the vehicle speed above the limit, with the text.
void SetSpeedRule(IWarningUnit* unit, int limit, const char16_t* text)
{
    tagWarningCondLeaf_t leaf;
    std::memset(&leaf, 0, sizeof(leaf));
    leaf.iItemId = 1052;
    leaf.iRelation = WARN_REL_GREATER;
    leaf.iValue = limit;
    tagWarningAction_t rule;
    InitWarningAction(&rule);
    SysWcsCpy(rule.szText, kWarningTextUnits, text);
    rule.stCond.iLeafCount = 1;
    rule.stCond.pLeaves = &leaf;
    tagWarningCondList_t rules{};
    rules.warnSecondSpan = 3600;
    rules.iCount = 1;
    rules.pActions = &rule;
    EXPECT_EQ(unit->SetActions(&rules), 0);
}

} // namespace

TEST_F(CoreEndToEnd, AStartedVehicleWarnsOnItsWorkerThreadAndFollowsRuleEdits)
{
    IWarningUnitCtrl* warnings = nullptr;
    m_core->GetWarningUnitCtrl(&warnings);
    ASSERT_NE(warnings, nullptr);
    IUnitBase* base = nullptr;
    ASSERT_EQ(warnings->CreateUnit(1, &base), 0);
    IWarningUnit* unit = dynamic_cast<IWarningUnit*>(base);
    SetSpeedRule(unit, 20, u"above 20");
    ASSERT_EQ(warnings->AddUnit(0, base), 0);
    _taguuid_t id{};
    base->GetUuid(&id);
    ASSERT_EQ(warnings->AddVehicleUnit(m_vehicleId, id, 0), 0);
    IKestrovanePrototal* p = nullptr;
    m_vehicle->GetWarningMgr(&p);
    CVehicleWarningMgr* mgr = dynamic_cast<CVehicleWarningMgr*>(p);
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(mgr->GetUnitCount(), 1);
    CWarningWait wait;
    mgr->SetListener(&wait);
    kv_demo::CNoPosition ps;
    kv_demo::CNoSensors os;
    ASSERT_EQ(m_vehicle->Start(&ps, &os, m_chunnel.get()), 0);
    EXPECT_TRUE(wait.WaitFor("above 20"));
    // Edited while the worker evaluates it: the new rule applies next.
    SetSpeedRule(unit, 40, u"above 40");
    EXPECT_TRUE(wait.WaitFor("above 40"));
    ASSERT_EQ(m_vehicle->Stop(), 0);
    mgr->ClearListener();
    base->Release();
}

TEST_F(CoreEndToEnd, DerivedMetersFromTheRunTools)
{
    _taguuid_t a = Board({4096, 4098, 4101, 4104, 4107, 4109, 4110, 4111, 4112, 3});
    CMovingPS ps;
    m_kest->GetToolBox()->m_pPSChunnel = &ps;
    Connect();
    _tagVSDAContentRequest_t fast, slow;
    m_vi->SetWatchUnit(a, nullptr);
    m_vi->GetPollRequest(&fast, &slow);
    EXPECT_EQ(IsPidSupportBit(fast.ucPids, 0x10), 1) << "the fuel items ask for the air flow";
    StartTour();
    for (int i = 0; i < 100; ++i) {
        ps.Move(10);  // 1e-4 degrees: about 11 m per step
        Turn(200);
    }
    CVehicleVIUnit* ua = Unit(a);
    const int driveTime = Stat(ua, 0, 1).iValue;
    EXPECT_GT(driveTime, 10);
    EXPECT_GE(Stat(ua, 1, 1).iValue, driveTime);
    EXPECT_EQ(Stat(ua, 2, 1).iKind, 3);
    EXPECT_GT(Stat(ua, 2, 1).dValue, 0.0) << "consumption while moving";
    const double litres = Stat(ua, 3, 1).dValue;
    EXPECT_GT(litres, 0.0);
    EXPECT_NEAR(Stat(ua, 4, 1).dValue, litres * 8.0, 1e-6) << "the default price";
    EXPECT_EQ(Stat(ua, 5, 1).iKind, 3);
    EXPECT_GT(Stat(ua, 6, 1).iValue, 100) << "metres from the speed";
    EXPECT_EQ(Stat(ua, 7, 1).iKind, 3);
    EXPECT_NEAR(Stat(ua, 8, 1).iValue, 99 * 11, 20) << "metres between the fixes";
    EXPECT_EQ(Stat(ua, 9, 1).iKind, 4);
    EXPECT_EQ(Stat(ua, 9, 1).ptValue.x, 1000);
    ua->Release();
    m_kest->GetToolBox()->m_pPSChunnel = nullptr;
}

TEST_F(CoreEndToEnd, TheRunFeedsTheCountersOverTheirBases)
{
    Connect();
    for (int i = 0; i < 60; ++i) Turn(200);
    int total = 0, driven = 0, time = 0;
    m_vi->GetDynaInfo(&total, &driven, &time);
    ASSERT_GT(driven, 20);
    EXPECT_EQ(total, driven);
    // A value set during the run is kept: the next fold adds the run's
    // further distance to it (putting the run's old base back would undo an
    // odometer the user corrected while driving).
    ASSERT_EQ(m_vi->SetDynaInfo(100000, 5000, 7), 0);
    Turn(200);
    int total2 = 0, driven2 = 0, time2 = 0;
    m_vi->GetDynaInfo(&total2, &driven2, &time2);
    EXPECT_GE(driven2, 5000);
    EXPECT_LT(driven2, 5000 + 20);
    EXPECT_GE(total2, 100000);
    EXPECT_EQ(total2 - 100000, driven2 - 5000);
    EXPECT_GE(time2, 7);
    EXPECT_LT(time2, 7 + 5);
    // An imported tour while connected adds to the counters and restarts the run.
    m_vi->AddMileageAndTime(1000, 60);
    int total3 = 0, driven3 = 0, time3 = 0;
    m_vi->GetDynaInfo(&total3, &driven3, &time3);
    EXPECT_GE(driven3, driven2 + 1000);
    EXPECT_LT(driven3, driven2 + 1020);
    EXPECT_GE(time3, time2 + 60);
    Turn(200);
    int total4 = 0, driven4 = 0, time4 = 0;
    m_vi->GetDynaInfo(&total4, &driven4, &time4);
    EXPECT_GE(driven4, driven3);
    EXPECT_LT(driven4, driven3 + 20) << "the new run starts from zero";
    // The run ends when the connection goes.
    Disconnect();
    m_vi->Process();
    m_vi->AddMileageAndTime(10, 1);
    int total5 = 0, driven5 = 0, time5 = 0;
    m_vi->GetDynaInfo(&total5, &driven5, &time5);
    EXPECT_EQ(driven5, driven4 + 10);
    EXPECT_EQ(time5, time4 + 1);
}

namespace {
// Reads the counters back from inside the call, as the online logic does.
class CCountersListen : public IVehicleVIMgrListen {
public:
    explicit CCountersListen(CVehicleVIMgr* vi) : m_vi(vi) {}
    void OnVehicleMileageUpdate() override
    {
        int driven = 0, time = 0;
        m_vi->GetDynaInfo(&lastTotal, &driven, &time);
        ++mileage;
    }
    void OnVehicleDriveInfoUpdate() override { ++driveInfo; }
    CVehicleVIMgr* m_vi;
    int mileage = 0;
    int driveInfo = 0;
    int lastTotal = 0;
};
} // namespace

TEST_F(CoreEndToEnd, TheRunTellsTheListenerWhenTheCountersMove)
{
    CCountersListen listen(m_vi);
    ASSERT_EQ(m_vi->SetListener(&listen), 0);
    Connect();
    for (int i = 0; i < 60; ++i) Turn(200);
    int total = 0, driven = 0, time = 0;
    m_vi->GetDynaInfo(&total, &driven, &time);
    ASSERT_GT(total, 20);
    EXPECT_GT(listen.mileage, 0);
    EXPECT_LE(listen.mileage, total) << "only when the distance moved";
    EXPECT_GT(listen.driveInfo, 0);
    EXPECT_EQ(listen.lastTotal, total);
    // The run ends: nothing moves, nothing is told.
    Disconnect();
    m_vi->Process();
    const int mileage = listen.mileage, driveInfo = listen.driveInfo;
    m_vi->Process();
    EXPECT_EQ(listen.mileage, mileage);
    EXPECT_EQ(listen.driveInfo, driveInfo);
    m_vi->ClearListener();
}

// A started vehicle records its drive as a tour on "Obd2CoreThread" while
// this thread reads the tour list and the drive totals; stopping the vehicle
// finishes the tour, which then waits for upload and is in the totals.
TEST_F(CoreEndToEnd, AStartedVehicleRecordsItsTourWhileItIsRead)
{
    IKestrovanePrototal* p = nullptr;
    m_vehicle->GetDriveRecordMgr(&p);
    CVehicleDriveRecordMgr* records = dynamic_cast<CVehicleDriveRecordMgr*>(p);
    ASSERT_NE(records, nullptr);
    kv_demo::CNoPosition ps;
    kv_demo::CNoSensors os;
    ASSERT_EQ(m_vehicle->Start(&ps, &os, m_chunnel.get()), 0);
    int count = 0;
    int reads = 0;
    EXPECT_TRUE(kvtest::PollUntil("the drive's tour in the sample list", [&] { return count != 0; }, [&] {
        ITourSample* tour = nullptr;
        if (m_sample->GetCurTourSample(&tour) == 0) {
            tagTourSample_t rec{};
            tour->GetTourInfo(&rec);
            tour->Release();
            ++reads;
        }
        tagVDRTourInfo_t totals{};
        records->GetAddTourInfo(&totals);
        m_sample->GetTourCount(&count);
    }));
    ASSERT_EQ(count, 1) << "the drive counts as a tour";
    EXPECT_GT(reads, 0);
    tagTourSample_t listed{};
    ASSERT_EQ(m_sample->GetTourInfoByIdx(0, &listed), 0);
    ASSERT_EQ(m_vehicle->Stop(), 0);
    CVSMMgrInfo stored((std::string(m_kest->GetToolBox()->GetVehicleDir()) + "sample/").c_str());
    ASSERT_EQ(stored.Count(), 1);
    EXPECT_EQ(stored.At(0).flags, CVSMMgrInfo::kFlagUpload);
    EXPECT_EQ(std::memcmp(&stored.At(0).info.uuid, &listed.uuid, sizeof(listed.uuid)), 0);
    EXPECT_GE(stored.At(0).info.nEndTime - stored.At(0).info.nBeginTime, 10);
    tagVDRTourInfo_t totals{};
    ASSERT_EQ(records->GetAddTourInfo(&totals), 0);
    EXPECT_EQ(totals.driveDistance, stored.At(0).info.nDriveDistance);
    const std::string file = std::string(m_kest->GetToolBox()->GetVehicleDir()) + "drive_record/mgr.db";
    EXPECT_EQ(fs::file_size(file), 48u);
}
