// The drive-record and fuel managers over a scripted tour sample manager:
// totals files, tour watching, restarts, the fuel figures' average, period
// searches across a year boundary, the fuel poll request and controller.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CFuelCtrl.h"
#include "core/samples/CVehicleDriveRecordMgr.h"
#include "core/samples/CVehicleFuelMgr.h"
#include "core/samples/DriveFuelStat.h"
#include "core/samples/IVehicleRecordingTourSource.h"
#include "core/samples/IVehicleTourListSource.h"
#include "tests/core/samples/TextConfigFixture.h"
#include "tests/systemlib/system/SafeFileDamage.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "tools/adapter_sim/SimSettings.h"

using namespace Obd2Core;
namespace fs = std::filesystem;

namespace {

class CScriptTour final : public ITourSample {
public:
    explicit CScriptTour(const tagTourSample_t& r) : rec(r) {}
    int Release() override
    {
        const int left = --m_ref;
        if (left == 0) delete this;
        return left;
    }
    int AddRef() override { return ++m_ref; }
    int GetRefCount() override { return m_ref.load(); }
    int GetUuid(_taguuid_t* uuid) override
    {
        *uuid = rec.uuid;
        return 0;
    }
    int GetTourInfo(tagTourSample_t* out) override
    {
        *out = rec;
        return 0;
    }
    int IsRecording() override { return 1; }
    tagTourSample_t rec;

private:
    ~CScriptTour() = default;
    std::atomic<int> m_ref{1};
};

// The vehicle's tour sample manager as the two managers use it.
class CScriptSampleMgr : public IKestrovanePrototal, public IVehicleRecordingTourSource, public IVehicleTourListSource {
public:
    ~CScriptSampleMgr() { SetTour(nullptr); }
    int Init(CVehicleToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int Process() override { return 0; }
    int GetPollRequest(_tagVSDAContentRequest_t*, _tagVSDAContentRequest_t*) override { return -17; }
    int OnContentUpdated(const _tagVSDAContentRequest_t*) override { return 10; }
    int GetInstantRequest(_tagVSDAContentRequest_t*) override { return -17; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    int IsNeedUpdate() override { return 0; }
    int GetRecordingTourSample(ITourSample** out) override
    {
        if (m_tour == nullptr) return -17;
        m_tour->AddRef();
        *out = m_tour;
        return 0;
    }
    int GetTourCount(int* count) override
    {
        *count = static_cast<int>(list.size());
        return 0;
    }
    int GetTourCountInTimeSpan(int begin, int end, int* first, int* count) override
    {
        int n = 0, f = -1;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].nBeginTime <= end && f < 0) f = static_cast<int>(i);
            if (list[i].nBeginTime >= begin && list[i].nBeginTime <= end) ++n;
        }
        *count = n;
        *first = f < 0 ? 0 : f;
        return 0;
    }
    int GetTourInfoByIdx(int idx, tagTourSample_t* out) override
    {
        if (idx < 0) return -4;
        if (idx >= static_cast<int>(list.size())) return -1;
        *out = list[static_cast<size_t>(idx)];
        return 0;
    }
    // A listed tour whose file cannot be read answers openAnswer with no tour.
    int GetTourSampleById(const _taguuid_t&, ITourSample** out) override
    {
        *out = nullptr;
        return openAnswer;
    }
    int GetTourSampleByIdx(int, ITourSample** out) override
    {
        *out = nullptr;
        return openAnswer;
    }
    int openAnswer = -17;

    // The running tour (null: none); the script keeps one reference.
    CScriptTour* SetTour(CScriptTour* t)
    {
        if (m_tour != nullptr) m_tour->Release();
        m_tour = t;
        return t;
    }
    std::vector<tagTourSample_t> list;  // newest first

private:
    CScriptTour* m_tour = nullptr;
};

class CCountListen : public IVehicleDriveRecordMgrListen, public IVehicleFuelMgrListen {
public:
    void OnAddTourInfoChanged() override { ++calls; }
    int calls = 0;
};

tagTourSample_t Rec(int32_t begin, int32_t distance, int32_t driveTime, int32_t idleTime, float idleFuel,
                    float driveFuel, float price = 2.0f)
{
    tagTourSample_t r;
    std::memset(&r, 0, sizeof(r));
    SysUuidGenerate(&r.uuid);
    r.nBeginTime = begin;
    r.nEndTime = begin + driveTime + idleTime;
    r.nDriveDistance = distance;
    r.nDriveTime = driveTime;
    r.nIdleTime = idleTime;
    r.fIdleFuel = idleFuel;
    r.fDriveFuel = driveFuel;
    r.fFuelPrice = price;
    return r;
}

int32_t Local(int year, int month, int day, int hour, int minute)
{
    _tagSysDateTime_t dt{};
    dt.year = year;
    dt.month = month;
    dt.day = day;
    dt.hour = hour;
    dt.minute = minute;
    return SysDateTimeToTime(&dt);
}

constexpr int64_t kWall0 = 1700000000;

class DriveFuelMgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_dfm_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        SysTestClockInstall(100000, kWall0);
        SysTestClockSetInstantSleep(1);
        m_tb.SetDataDir(m_root.c_str());
        m_vehicle.Data1 = 0x77;
        m_vtb.SetCoreTools(&m_tb);
        m_vtb.SetUuid(&m_vehicle);
        m_vtb.m_pSampleMgr = &m_samples;
    }
    void TearDown() override
    {
        m_vtb.m_pVDAMgr = nullptr;
        SysTestClockSetInstantSleep(0);
        SysTestClockRemove();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    std::string File(const char* name) { return std::string(m_vtb.GetVehicleDir()) + name; }
    tagVDRTourInfo_t Stored(const char* name)
    {
        tagVDRTourInfo_t t{};
        std::ifstream f(File(name), std::ios::binary);
        f.seekg(16);
        f.read(reinterpret_cast<char*>(&t), sizeof(t));
        return t;
    }

    std::string m_root;
    CToolBox m_tb;
    _taguuid_t m_vehicle{};
    CVehicleToolBox m_vtb;
    CScriptSampleMgr m_samples;
};

TEST_F(DriveFuelMgr, TotalsFilesAreFortyEightBytes)
{
    {
        CVehicleDriveRecordMgr dr;
        CVehicleFuelMgr fu;
        tagVDRTourInfo_t t{};
        EXPECT_EQ(dr.GetAddTourInfo(&t), -1);
        EXPECT_EQ(dr.Process(), -1);
        EXPECT_EQ(dr.Pause(), 0);
        ASSERT_EQ(dr.Init(&m_vtb), 0);
        ASSERT_EQ(fu.Init(&m_vtb), 0);
        m_samples.SetTour(new CScriptTour(Rec(static_cast<int>(kWall0), 1000, 100, 10, 0.1f, 0.5f)));
        dr.Process();
        fu.Process();
        m_samples.SetTour(nullptr);
        dr.Process();
        fu.Process();
    }
    for (const char* name : {"drive_record/mgr.db", "fuel/mgr.db"}) {
        ASSERT_TRUE(fs::exists(File(name))) << name;
        EXPECT_EQ(fs::file_size(File(name)), 48u) << name;
        EXPECT_TRUE(fs::exists(File(name) + ".crc")) << name;
        uint32_t head[4] = {};
        std::ifstream f(File(name), std::ios::binary);
        f.read(reinterpret_cast<char*>(head), sizeof(head));
        EXPECT_EQ(head[0], 1u);
        EXPECT_EQ(head[1], 1u);
        EXPECT_EQ(head[2], 16u);
        EXPECT_EQ(head[3], 32u);
        const tagVDRTourInfo_t t = Stored(name);
        EXPECT_EQ(t.driveDistance, 1000);
        EXPECT_EQ(t.idlingTime, 10);
        EXPECT_FLOAT_EQ(t.driveFuelSpend, 1.0f);
    }
    // A second start reads the totals back.
    CVehicleDriveRecordMgr again;
    again.Init(&m_vtb);
    tagVDRTourInfo_t t{};
    ASSERT_EQ(again.GetAddTourInfo(&t), 0);
    EXPECT_EQ(t.driveDistance, 1000);
}

// A tour that cannot be had never comes back as a success, and the caller's
// pointer never keeps what it held (it would be taken for a tour).
TEST_F(DriveFuelMgr, ATourThatCannotBeOpenedIsNeverASuccess)
{
    CVehicleDriveRecordMgr dr;
    ASSERT_EQ(dr.Init(&m_vtb), 0);
    const _taguuid_t id{};
    for (int answer : {-17, -1, 0}) {
        SCOPED_TRACE(answer);
        m_samples.openAnswer = answer;
        IVehicleTour* tour = reinterpret_cast<IVehicleTour*>(&m_samples);
        EXPECT_EQ(dr.GetTourById(id, &tour), answer == 0 ? -1 : answer);
        EXPECT_EQ(tour, nullptr);
        tour = reinterpret_cast<IVehicleTour*>(&m_samples);
        EXPECT_EQ(dr.GetTourByIdx(0, &tour), answer == 0 ? -1 : answer);
        EXPECT_EQ(tour, nullptr);
    }
    dr.Uninit();
}

TEST_F(DriveFuelMgr, TourEndsBetweenTurnsAndIsReplacedWithinOne)
{
    CVehicleDriveRecordMgr dr;
    CCountListen listen;
    dr.SetListener(&listen);
    dr.Init(&m_vtb);
    dr.Process();
    EXPECT_EQ(listen.calls, 0);
    CScriptTour* a = m_samples.SetTour(new CScriptTour(Rec(static_cast<int>(kWall0), 100, 10, 5, 0.1f, 0.2f)));
    dr.Process();
    a->rec.nDriveDistance = 700;
    a->rec.fDriveFuel = 0.7f;
    dr.Process();
    tagVDRTourInfo_t cur{}, add{};
    dr.GetCurTourInfo(&cur);
    EXPECT_EQ(cur.driveDistance, 700);
    EXPECT_EQ(cur.beginTime, static_cast<uint32_t>(kWall0));
    // Replaced by another tour within one turn: the old one's last values once.
    m_samples.SetTour(new CScriptTour(Rec(static_cast<int>(kWall0) + 100, 50, 5, 1, 0.0f, 0.1f)));
    dr.Process();
    dr.GetAddTourInfo(&add);
    EXPECT_EQ(add.driveDistance, 750);
    dr.GetCurTourInfo(&cur);
    EXPECT_EQ(cur.driveDistance, 50);
    // Ends between two turns: the running part joins the totals once, the
    // file is written at once.
    m_samples.SetTour(nullptr);
    dr.Process();
    dr.Process();
    dr.GetAddTourInfo(&add);
    EXPECT_EQ(add.driveDistance, 750);
    EXPECT_EQ(Stored("drive_record/mgr.db").driveDistance, 750);
    // The running record keeps the last tour's values after it ends.
    dr.GetCurTourInfo(&cur);
    EXPECT_EQ(cur.driveDistance, 50);
    // Begin, update, replace, end: the idle turns tell nothing.
    EXPECT_EQ(listen.calls, 4);
    dr.ClearListener();
}

TEST_F(DriveFuelMgr, RestartsDuringATour)
{
    CVehicleDriveRecordMgr dr;
    dr.Init(&m_vtb);
    CScriptTour* t = m_samples.SetTour(new CScriptTour(Rec(static_cast<int>(kWall0), 100, 10, 0, 0, 0)));
    dr.Process();
    tagVDRTourInfo_t cur{}, add{};
    for (int round = 0; round < 2; ++round) {
        dr.ClearCurTourInfo();
        dr.GetCurTourInfo(&cur);
        EXPECT_EQ(cur.driveDistance, 0);
        t->rec.nDriveDistance += 40;
        dr.Process();
        dr.GetCurTourInfo(&cur);
        EXPECT_EQ(cur.driveDistance, 40) << round;
    }
    // The accumulated totals were not touched by those restarts.
    dr.GetAddTourInfo(&add);
    EXPECT_EQ(add.driveDistance, 180);
    SysTestClockAdvance(5000);
    dr.ClearAddTourInfo();
    dr.GetAddTourInfo(&add);
    EXPECT_EQ(add.driveDistance, 0);
    EXPECT_EQ(add.beginTime, static_cast<uint32_t>(SysGetTime()));
    EXPECT_EQ(Stored("drive_record/mgr.db").driveDistance, 0);
    t->rec.nDriveDistance += 25;
    dr.Process();
    dr.GetAddTourInfo(&add);
    EXPECT_EQ(add.driveDistance, 25);
}

// Damaged totals (bytes 4-15 flipped, both copies, a folder in its place, a
// negative drive time committed in both copies) are taken from the backup or
// rebuilt from the stored tours, never restarted from zero.
TEST_F(DriveFuelMgr, DamagedTotalsComeBackFromTheBackupOrTheStoredTours)
{
    const tagTourSample_t a = Rec(static_cast<int>(kWall0) + 10, 1000, 100, 10, 0.1f, 0.5f);
    const tagTourSample_t b = Rec(static_cast<int>(kWall0) + 500, 300, 40, 5, 0.05f, 0.2f);
    {
        CVehicleDriveRecordMgr dr;
        CVehicleFuelMgr fu;
        ASSERT_EQ(dr.Init(&m_vtb), 0);
        ASSERT_EQ(fu.Init(&m_vtb), 0);
        for (const tagTourSample_t& t : {a, b}) {
            m_samples.SetTour(new CScriptTour(t));
            dr.Process();
            fu.Process();
            m_samples.SetTour(nullptr);
            dr.Process();
            fu.Process();
            m_samples.list.insert(m_samples.list.begin(), t);
        }
    }
    const std::string pristine = m_root + "pristine/";
    fs::create_directories(pristine);
    for (const char* sub : {"drive_record", "fuel"}) {
        fs::copy(File(sub), pristine + sub, fs::copy_options::recursive);
    }
    enum Extra { kNone, kNegativeTime };
    struct Case {
        kvtest::Damage damage;
        Extra extra;
    };
    std::vector<Case> cases;
    for (kvtest::Damage d : kvtest::AllDamage()) cases.push_back({d, kNone});
    cases.push_back({kvtest::Damage::HeadFlip, kNegativeTime});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(kvtest::DamageName(c.damage)) + (c.extra == kNegativeTime ? " + drive time -1" : ""));
        for (const char* sub : {"drive_record", "fuel"}) {
            fs::remove_all(File(sub));
            fs::copy(pristine + sub, File(sub), fs::copy_options::recursive);
            const std::string path = File(sub) + "/mgr.db";
            if (c.extra == kNegativeTime) {
                // A body flip that reads as data: committed, and so in both copies.
                std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
                f.seekp(16 + 8);
                const int32_t minusOne = -1;
                f.write(reinterpret_cast<const char*>(&minusOne), 4);
                f.close();
                ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1);
            } else {
                kvtest::DamageFile(path, c.damage);
            }
        }
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            CVehicleDriveRecordMgr dr;
            CVehicleFuelMgr fu;
            ASSERT_EQ(dr.Init(&m_vtb), 0);
            ASSERT_EQ(fu.Init(&m_vtb), 0);
            tagVDRTourInfo_t t{};
            ASSERT_EQ(dr.GetAddTourInfo(&t), 0);
            EXPECT_EQ(t.driveDistance, 1300);
            EXPECT_EQ(t.driveTime, 140);
            EXPECT_EQ(t.idlingTime, 15);
            EXPECT_LE(t.beginTime, static_cast<uint32_t>(a.nBeginTime));
            EXPECT_NEAR(t.driveFuel, 0.7f, 1e-4);
            tagVFuelTourInfo_t f{};
            ASSERT_EQ(fu.GetAddTourInfo(&f), 0);
            EXPECT_NEAR(f.dynamicGasUse, 0.7f, 1e-4);
            EXPECT_NEAR(f.staticGasUse, 0.15f, 1e-4);
        }
    }
}

// A stop between the tour list's save and the totals' leaves totals behind
// the stored tours: the next start raises them to what the tours hold, and
// leaves totals that count tours since expired as they are.
TEST_F(DriveFuelMgr, TotalsBehindTheStoredToursCatchUpAtStart)
{
    {
        CVehicleDriveRecordMgr dr;
        ASSERT_EQ(dr.Init(&m_vtb), 0);
        tagTourSample_t t = Rec(static_cast<int>(kWall0) + 10, 900, 90, 10, 0.1f, 0.5f);
        m_samples.SetTour(new CScriptTour(t));
        dr.Process();
        m_samples.SetTour(nullptr);
        dr.Process();
        // The tour file and list say 100 m more than the totals saw.
        t.nDriveDistance = 1000;
        t.nDriveTime = 100;
        m_samples.list.push_back(t);
    }
    {
        CVehicleDriveRecordMgr dr;
        ASSERT_EQ(dr.Init(&m_vtb), 0);
        tagVDRTourInfo_t t{};
        dr.GetAddTourInfo(&t);
        EXPECT_EQ(t.driveDistance, 1000);
        EXPECT_EQ(t.driveTime, 100);
        EXPECT_EQ(t.idlingTime, 10);
        EXPECT_EQ(Stored("drive_record/mgr.db").driveDistance, 1000);
    }
    // Tours older than the totals' begin (cleared since) do not count.
    m_samples.list.push_back(Rec(static_cast<int>(kWall0) - 5000, 7000, 700, 0, 0, 1.0f));
    // A tour that left the list (expired) keeps its share in the totals.
    m_samples.list.erase(m_samples.list.begin());
    CVehicleDriveRecordMgr dr;
    ASSERT_EQ(dr.Init(&m_vtb), 0);
    tagVDRTourInfo_t t{};
    dr.GetAddTourInfo(&t);
    EXPECT_EQ(t.driveDistance, 1000);
}

// A cost taken at a negative price: an intact totals record whose spend is
// out of range keeps its other figures and its begin time, the spend comes
// back from the stored tours; a damaged record is rebuilt from the stored
// tours' figures in range, a tour's negative spend adding nothing while its
// distance, time and fuel count.
TEST_F(DriveFuelMgr, AFigureOutOfRangeLosesOnlyItselfNeverTheTotals)
{
    const tagTourSample_t fair = Rec(static_cast<int>(kWall0) + 10, 1000, 100, 10, 0.1f, 0.5f, 8.0f);
    const tagTourSample_t negative = Rec(static_cast<int>(kWall0) + 500, 300, 40, 5, 0.05f, 0.2f, -7.85f);
    {
        CVehicleDriveRecordMgr dr;
        ASSERT_EQ(dr.Init(&m_vtb), 0);
        m_samples.SetTour(new CScriptTour(fair));
        dr.Process();
        m_samples.SetTour(nullptr);
        dr.Process();
        m_samples.list.insert(m_samples.list.begin(), fair);
    }
    const std::string path = File("drive_record/mgr.db");
    const uint32_t since = Stored("drive_record/mgr.db").beginTime;
    ASSERT_LT(since, static_cast<uint32_t>(fair.nBeginTime));
    // The drive spend turned negative, committed (so in both copies).
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(16 + 28);
        const float minus = -4.5f;
        f.write(reinterpret_cast<const char*>(&minus), 4);
    }
    ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1);
    // Totals made anew at the reopen would begin now, after the kept begin.
    SysTestClockAdvance(10000);
    {
        CVehicleDriveRecordMgr dr;
        ASSERT_EQ(dr.Init(&m_vtb), 0);
        tagVDRTourInfo_t t{};
        ASSERT_EQ(dr.GetAddTourInfo(&t), 0);
        EXPECT_EQ(t.beginTime, since) << "the totals keep their begin";
        EXPECT_EQ(t.driveDistance, 1000);
        EXPECT_EQ(t.driveTime, 100);
        EXPECT_NEAR(t.driveFuel, 0.5f, 1e-4);
        EXPECT_NEAR(t.driveFuelSpend, 4.0f, 1e-3) << "the spend comes back from the stored tour";
        EXPECT_NEAR(t.idlingFuelSpend, 0.8f, 1e-3);
    }
    // A tour of a negative price in the list, and a record that no longer reads.
    m_samples.list.insert(m_samples.list.begin(), negative);
    kvtest::DamageFile(path, kvtest::Damage::BothCopies);
    CVehicleDriveRecordMgr dr;
    ASSERT_EQ(dr.Init(&m_vtb), 0);
    tagVDRTourInfo_t t{};
    ASSERT_EQ(dr.GetAddTourInfo(&t), 0);
    EXPECT_EQ(t.driveDistance, 1300);
    EXPECT_EQ(t.driveTime, 140);
    EXPECT_EQ(t.idlingTime, 15);
    EXPECT_NEAR(t.driveFuel, 0.7f, 1e-4);
    EXPECT_NEAR(t.driveFuelSpend, 4.0f, 1e-3) << "only the fair tour's spend";
}

TEST_F(DriveFuelMgr, UnforcedSavesWaitFor20001Ms)
{
    CVehicleDriveRecordMgr dr;
    dr.Init(&m_vtb);
    CScriptTour* t = m_samples.SetTour(new CScriptTour(Rec(static_cast<int>(kWall0), 100, 10, 0, 0, 0)));
    dr.Process();
    dr.Process();  // first write
    EXPECT_EQ(Stored("drive_record/mgr.db").driveDistance, 100);
    t->rec.nDriveDistance = 200;
    SysTestClockAdvance(20000);
    dr.Process();
    EXPECT_EQ(Stored("drive_record/mgr.db").driveDistance, 100);
    SysTestClockAdvance(1);
    dr.Process();
    EXPECT_EQ(Stored("drive_record/mgr.db").driveDistance, 200);
}

// A process killed in the middle of a long tour: what the next start reads
// (drive and fuel totals alike) lacks at most the last 20 s of the tour, as
// the account's driven distance, kept by the cloud every 20 s, does. The
// tour drives 1,000 m and uses 0.1 l a minute.
TEST_F(DriveFuelMgr, AKillDuringATourLosesAtMostItsLastTwentySeconds)
{
    constexpr int kSeconds = 7 * 60 + 13;
    CVehicleDriveRecordMgr dr;
    CVehicleFuelMgr fu;
    ASSERT_EQ(dr.Init(&m_vtb), 0);
    ASSERT_EQ(fu.Init(&m_vtb), 0);
    CScriptTour* t = m_samples.SetTour(new CScriptTour(Rec(static_cast<int>(kWall0), 0, 0, 0, 0, 0)));
    for (int s = 1; s <= kSeconds; ++s) {
        SysTestClockAdvance(1000);
        t->rec.nDriveDistance = s * 1000 / 60;
        t->rec.nDriveTime = s;
        t->rec.fDriveFuel = static_cast<float>(s) / 600.0f;
        dr.Process();
        fu.Process();
    }
    // The kill: the two managers write nothing more (they are left as they
    // are until the end of the test); the next start reads their files.
    for (const char* file : {"drive_record/mgr.db", "fuel/mgr.db"}) {
        const tagVDRTourInfo_t stored = Stored(file);
        EXPECT_GE(stored.driveTime, kSeconds - 20) << file;
        EXPECT_GE(stored.driveDistance, (kSeconds - 20) * 1000 / 60) << file;
        EXPECT_GE(stored.driveFuel, static_cast<float>(kSeconds - 20) / 600.0f) << file;
    }
    m_samples.SetTour(nullptr);
    CVehicleDriveRecordMgr nextDrive;
    CVehicleFuelMgr nextFuel;
    ASSERT_EQ(nextDrive.Init(&m_vtb), 0);
    ASSERT_EQ(nextFuel.Init(&m_vtb), 0);
    tagVDRTourInfo_t drive{};
    tagVFuelTourInfo_t fuel{};
    ASSERT_EQ(nextDrive.GetAddTourInfo(&drive), 0);
    ASSERT_EQ(nextFuel.GetAddTourInfo(&fuel), 0);
    EXPECT_GE(drive.driveTime, kSeconds - 20);
    EXPECT_LE(drive.driveTime, kSeconds);
    EXPECT_GE(fuel.dynamicGasUse, static_cast<float>(kSeconds - 20) / 600.0f);
    nextDrive.Uninit();
    nextFuel.Uninit();
}

TEST_F(DriveFuelMgr, FuelAverageRules)
{
    auto totals = [](int32_t distance, int32_t driveTime, int32_t idleTime, float fuel) {
        tagVDRTourInfo_t t{};
        t.driveDistance = distance;
        t.driveTime = driveTime;
        t.idlingTime = idleTime;
        t.driveFuel = fuel;
        return t;
    };
    struct {
        tagVDRTourInfo_t t;
        float avg;
    } const cases[] = {
        {totals(0, 0, 300, 0.3f), 50.0f},
        {totals(0, 0, 0, 0.0f), 0.0f},
        {totals(1000, 60, 0, 0.632f), 50.0f},     // 63.2 l/100 km, capped
        {totals(200000, 9000, 0, 10.0f), 5.0f},
        {totals(100000, 9000, 0, 50.0f), 50.0f},  // exactly 50 stays 50
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(CVehicleFuelMgr::AvgGas(c.t, c.t.driveTime != 0 || c.t.idlingTime != 0), c.avg, 1e-4);
    }
    CVehicleFuelMgr fu;
    fu.Init(&m_vtb);
    tagVFuelTourInfo_t info{};
    ASSERT_EQ(fu.GetCurTourInfo(&info), 0);
    EXPECT_EQ(info.avgGas, 0.0f);  // before the first tour
    m_samples.SetTour(new CScriptTour(Rec(static_cast<int>(kWall0), 100, 10, 0, 0.1f, 0.2f)));
    fu.Process();
    fu.ClearCurTourInfo();  // distance 0, begin time now
    ASSERT_EQ(fu.GetCurTourInfo(&info), 0);
    EXPECT_EQ(info.avgGas, 50.0f);
    ASSERT_EQ(fu.GetAddTourInfo(&info), 0);
    EXPECT_FLOAT_EQ(info.dynamicGasUse, 0.2f);
    EXPECT_FLOAT_EQ(info.staticGasSpend, 0.2f);
    EXPECT_EQ(info.avgGas, 50.0f);  // 0.3 l over 100 m, capped
}

TEST_F(DriveFuelMgr, PeriodSearchAcrossTheYearBoundary)
{
    CVehicleDriveRecordMgr dr;
    CVehicleFuelMgr fu;
    tagVDRSampleItem_t* none = reinterpret_cast<tagVDRSampleItem_t*>(0x10);
    int n = -1;
    EXPECT_EQ(dr.SearchSamples(0, 10, 0, &n, &none), -1);
    dr.Init(&m_vtb);
    fu.Init(&m_vtb);
    const int32_t eve = Local(2024, 12, 31, 23, 30);
    const int32_t newYear = Local(2025, 1, 1, 0, 10);
    m_samples.list = {Rec(newYear, 3000, 300, 20, 0.1f, 0.3f), Rec(eve, 2000, 200, 10, 0.1f, 0.2f)};
    struct {
        int span, periods;
    } const cases[] = {{0, 2}, {1, 2}, {2, 2}, {7, 1}, {-1, 1}};
    for (const auto& c : cases) {
        tagVDRSampleItem_t* items = nullptr;
        ASSERT_EQ(dr.SearchSamples(eve - 10, newYear + 10, c.span, &n, &items), 0);
        EXPECT_EQ(n, c.periods) << c.span;
        if (n == 2) {
            EXPECT_EQ(items[0].beginTime, eve);
            EXPECT_EQ(items[1].beginTime, newYear);
            EXPECT_EQ(items[0].driveDistance, 2000);
        } else {
            EXPECT_EQ(items[0].driveDistance, 5000);
            EXPECT_EQ(items[0].beginTime, eve);
            EXPECT_EQ(items[0].endTime, newYear + 320);
        }
        delete[] items;
        tagVFuelSampleItem_t* fuel = nullptr;
        ASSERT_EQ(fu.SearchSamples(eve - 10, newYear + 10, c.span, &n, &fuel), 0);
        EXPECT_EQ(n, c.periods);
        delete[] fuel;
    }
    for (int span : {3, 4, 5}) EXPECT_EQ(dr.SearchSamples(eve, newYear, span, &n, &none), -4);
    EXPECT_EQ(dr.SearchSamples(newYear, eve, 0, &n, &none), -4);
    // begin = end is accepted; a span without tours leaves the output alone.
    tagVDRSampleItem_t* one = nullptr;
    ASSERT_EQ(dr.SearchSamples(eve, eve, 0, &n, &one), 0);
    EXPECT_EQ(n, 1);
    delete[] one;
    ASSERT_EQ(dr.SearchSamples(eve + 1, eve + 2, 0, &n, &none), 0);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(none, reinterpret_cast<tagVDRSampleItem_t*>(0x10));
}

TEST_F(DriveFuelMgr, UnpackSearchSamplesReadsTheCloudBuffer)
{
    CVehicleDriveRecordMgr dr;  // works without Init
    tagVDRSampleItem_t items[2] = {};
    items[0].beginTime = 10;
    items[1].beginTime = 20;
    items[1].urgentDeceCnt = 7;
    tagDataPack_t pack{};
    ASSERT_EQ(PackVDRSamples(items, 2, &pack), 0);
    int n = 0;
    void* out = nullptr;
    ASSERT_EQ(dr.UnpackSearchSamples(&pack, &n, &out), 0);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(std::memcmp(out, items, sizeof(items)), 0);
    delete[] static_cast<tagVDRSampleItem_t*>(out);
    FreeDataPack(&pack);
    tagDataPack_t missing{};
    missing.isFile = 1;
    std::strcpy(missing.path, (m_root + "nothing.pack").c_str());
    CVehicleFuelMgr fu;
    EXPECT_EQ(fu.UnpackSearchSamples(&missing, &n, &out), -9);
}

TEST_F(DriveFuelMgr, FuelControllerItems)
{
    CFuelCtrl ctrl;
    int n = 0;
    EXPECT_EQ(ctrl.GetMonitorItemCnt(&n), 0);
    EXPECT_EQ(n, 9);
    tagMonitorItem_t item{};
    EXPECT_EQ(ctrl.GetMonitorItemById(1, &item), -1);  // before Init: no texts
    itemtest::TextConfig texts(u"[FuelRel]\r\nTitle_4=Idle fuel\r\nTitle_10=Not an item\r\n[UnitRel]\r\nLitre=L\r\n");
    static_cast<ICtrlProtocol&>(ctrl).Init(texts.ToolBox());
    ASSERT_EQ(ctrl.GetMonitorItemById(4, &item), 0);
    EXPECT_EQ(std::u16string(item.szTitle), u"Idle fuel");
    EXPECT_EQ(std::u16string(item.szUnit), u"L");
    EXPECT_EQ(item.iItemId, 4);
    tagMonitorItem_t other{};
    EXPECT_EQ(ctrl.GetMonitorItemById(10, &other), -1);
    EXPECT_EQ(std::u16string(other.szTitle), u"Not an item");
    EXPECT_EQ(ctrl.GetMonitorItemByIdx(9, &item), -1);
    struct {
        int id;
        double max;
    } const ranges[] = {{1, 40.0}, {3, 40.0}, {4, 800.0}, {5, 800.0}, {6, 1600.0}, {7, 10000.0}, {9, 10000.0}};
    for (const auto& r : ranges) {
        tagMonitorValue_t lo{}, hi{};
        ASSERT_EQ(ctrl.GetMonitorItemValueRange(r.id, &lo, &hi), 0) << r.id;
        EXPECT_DOUBLE_EQ(hi.dValue, r.max) << r.id;
        EXPECT_DOUBLE_EQ(lo.dValue, 0.0) << r.id;
    }
    tagMonitorItemValue_t* enums = nullptr;
    ASSERT_EQ(ctrl.GetMonitorItemEnumTexts(2, &n, &enums), 0);
    EXPECT_EQ(n, 0);
    delete[] enums;
    EXPECT_EQ(ctrl.GetMonitorItemEnumTexts(0, &n, &enums), -1);
    static_cast<ICtrlProtocol&>(ctrl).Uninit();
}

const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 8000, 50},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 50},
};

TEST_F(DriveFuelMgr, FuelPollRequestAndToolFollowTheConnection)
{
    CVehicleFuelMgr fu;
    fu.Init(&m_vtb);
    _tagVSDAContentRequest_t first, second;
    EXPECT_EQ(fu.GetPollRequest(&first, &second), -17);
    EXPECT_EQ(first.nKind, 0);
    adapter_sim::tagSimSettings_t st;
    adapter_sim::SimSettingsDefault(&st);
    adapter_sim::CSimAdapterStream stream(st);
    {
        std::lock_guard<std::recursive_mutex> lock(stream.Lock());
        stream.Car().SetProfile(kDrive, 2);
    }
    adapter_sim::CSimChunnel chunnel(&stream);
    CVDAMgr vda(nullptr, &chunnel, nullptr);
    int connected = 0;
    for (int i = 0; i < 20 && connected == 0; ++i) vda.Pump(&connected);
    ASSERT_EQ(vda.GetState(), VEHICLE_STATE_CONNECTED);
    m_vtb.m_pVDAMgr = &vda;
    ASSERT_EQ(fu.GetPollRequest(&first, &second), 0);
    EXPECT_EQ(first.nKind, VSDA_REQ_PIDS);
    EXPECT_EQ(second.nKind, 0);
    uint8_t supported[kVSDAPidBitmapSize] = {}, expected[kVSDAPidBitmapSize] = {};
    vda.GetSensor()->GetSupportedPids(supported);
    AddFuelCalcPids(supported, expected);
    EXPECT_EQ(std::memcmp(first.ucPids, expected, sizeof(expected)), 0);
    EXPECT_TRUE(IsPidSupportBit(first.ucPids, 0x0D));
    // Turns: the first connected turn begins the tool, later ones feed it.
    for (int i = 0; i < 40; ++i) {
        fu.GetPollRequest(&first, &second);
        vda.Execute(first.nKind, first.ucPids);
        fu.Process();
        SysTestClockAdvance(500);
    }
    tagVFuelTourInfo_t info{};
    ASSERT_EQ(fu.GetAddTourInfo(&info), 0);
    EXPECT_GT(info.instantGas, 0.0f);
    m_vtb.m_pVDAMgr = nullptr;
    fu.Process();
    EXPECT_EQ(fu.GetPollRequest(&first, &second), -17);
    fu.Uninit();
}

} // namespace
