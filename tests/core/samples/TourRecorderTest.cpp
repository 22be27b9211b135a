// The tour recorder over the simulated adapter and car, with settable phone
// channels: tours start and end with the connection, samples are thinned to
// their intervals, vehicle-state rows wait for every supported PID.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/CVSMTourRecorder.h"
#include "tests/core/samples/SampleStoreTestKit.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "tools/adapter_sim/SimSettings.h"

using namespace Obd2Core;

namespace {

// Runs the tour recorder through connect, drive and disconnect cycles against an in-process
// simulated adapter, all on an installed test clock. The vehicle tool box is the shared state: the
// recorder is built on it, and the fixture publishes the connection manager and the two phone
// channels there. A turn executes the recorder's poll request on the manager, calls the recorder's
// step, then advances the clock. The tests judge the outcome from the current tour's record,
// containers and file. Connect must come before any helper that asks the sensor actor for PIDs.
constexpr uint32_t kTick0 = 50000;
constexpr int64_t kWall0 = 1700000000;

// The wall time in ms that matches the test clock's tick.
uint64_t NowMs()
{
    // At kTick0 this gives exactly kWall0 in ms. At tick 50700 it gives 1700000000700, so phone
    // samples carry times that advance with the test clock.
    return static_cast<uint64_t>(kWall0) * 1000 + (SysGetTickCount() - kTick0);
}

class CFakePosition : public IPSChunnel {
public:
    int GetData(tagPSSample_t* out) override
    {
        // A switched-off channel fails before it touches the output, so the caller gets no sample
        // at all.
        if (!on) return -17;
        *out = samplekit::GPS(NowMs(), x, y, 10, 50, 90, 40);
        // Each successful read moves the position, so two stored positions are never the same
        // point.
        x += 30;
        return 0;
    }
    int IsSupportKind(int32_t kind, int32_t* out) override
    {
        *out = on && kind == 2 ? 1 : 0;
        return 0;
    }
    int IsSupport(int32_t type, int32_t* out) override
    {
        *out = on && type >= 1 && type <= 7 ? 1 : 0;
        return 0;
    }
    bool on = true;
    int x = 11600000;
    int y = 3990000;
};

class CFakeSensors : public IOSChunnel {
public:
    int GetData(tagESSample_t* out) override
    {
        if (!on) return -17;
        *out = samplekit::ES(NowMs(), 5, -5, 180);
        return 0;
    }
    int IsSupport(int32_t type, int32_t* out) override
    {
        *out = on && type >= 1 && type <= 3 ? 1 : 0;
        return 0;
    }
    bool on = true;
};

// The entry count is passed by hand as 2 in SetUp, so it must change together with this table.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 8000, 50},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 50},
};

class TourRecorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_rec_XXXXXX";
        // mkdtemp replaces the X characters in place, which is why the name sits in a writable
        // array. The slash added afterwards lets paths be built by plain concatenation.
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        // The clock goes in before the stream, manager and recorder are built, so none of them can
        // start from a real tick.
        SysTestClockInstall(kTick0, kWall0);
        // The adapter's pacing sleeps move the test clock instead of waiting.
        SysTestClockSetInstantSleep(1);
        m_tb.SetDataDir(m_root.c_str());
        m_vehicle.Data1 = 0x18;
        m_vtb.SetCoreTools(&m_tb);
        m_vtb.SetUuid(&m_vehicle);
        // The tool box gets the addresses of the fixture's own channels, so a test can flip their
        // on flag later and the recorder sees the change at its next read.
        m_vtb.m_pPSChunnel = &m_ps;
        m_vtb.m_pOSChunnel = &m_os;
        adapter_sim::tagSimSettings_t st;
        adapter_sim::SimSettingsDefault(&st);
        m_stream = std::make_unique<adapter_sim::CSimAdapterStream>(st);
        {
            // The car belongs to the stream, so its profile is set under the stream's lock, which
            // is released at the end of this block.
            std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
            m_stream->Car().SetProfile(kDrive, 2);
        }
        m_chunnel = std::make_unique<adapter_sim::CSimChunnel>(m_stream.get());
        m_rec = std::make_unique<CVSMTourRecorder>(&m_vtb);
    }
    void TearDown() override
    {
        // Users go before what they use: the recorder works on the tool box, the manager holds a
        // raw channel pointer and the channel a raw stream pointer. The tool box pointer is
        // cleared first so it never names a destroyed manager.
        m_rec.reset();
        m_vtb.m_pVDAMgr = nullptr;
        m_vda.reset();
        m_chunnel.reset();
        m_stream.reset();
        SysTestClockRemove();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }
    void Connect()
    {
        // On a second call the old manager is still published, so it is unpublished before it is
        // destroyed.
        m_vtb.m_pVDAMgr = nullptr;
        m_vda.reset();
        m_vda = std::make_unique<CVDAMgr>(nullptr, m_chunnel.get(), nullptr);
        int connected = 0;
        // The handshake needs repeated pumps; the loop stops at the first one that reports a
        // connection and gives up after 20.
        for (int i = 0; i < 20 && connected == 0; ++i) m_vda->Pump(&connected);
        ASSERT_EQ(m_vda->GetState(), VEHICLE_STATE_CONNECTED);
        // Published only once connected. If the assertion above fails, it leaves just this helper
        // and the tool box keeps a null manager.
        m_vtb.m_pVDAMgr = m_vda.get();
    }
    void Disconnect()
    {
        // Only the state changes; the manager object stays published. The recorder notices the end
        // of the connection in its next step, so tests follow this with a Turn.
        if (m_vda != nullptr) m_vda->SetState(VEHICLE_STATE_STOPPED);
    }
    // One worker turn: the recorder's poll request is executed, then the
    // recorder's step; the clock moves on.
    void Turn(uint32_t ms)
    {
        _tagVSDAContentRequest_t req;
        // Without a connection there is no request to run, but Process is still called, because
        // that is where the recorder reacts to a disconnect.
        if (m_rec->GetPollRequest(&req) == 0) m_vda->Execute(req.nKind, req.ucPids);
        m_rec->Process();
        SysTestClockAdvance(ms);
    }
    void Run(int ms, uint32_t turn = 500)
    {
        // Counts only the clock steps of the turns: Run(5000) makes 10 turns and Run(10500) makes
        // 21. Adapter sleeps add to the clock, so at least ms milliseconds pass.
        for (int t = 0; t < ms; t += static_cast<int>(turn)) Turn(turn);
    }
    // Every supported value PID requested since the sensor actor started.
    bool AllPolled()
    {
        uint8_t requested[kVSDAPidBitmapSize] = {}, supported[kVSDAPidBitmapSize] = {};
        m_vda->GetSensor()->GetRequestedPids(requested);
        m_vda->GetSensor()->GetSupportedPids(supported);
        // 0x20 and 0x40 are skipped because they report which further PIDs are supported and carry
        // no measured value.
        for (int pid = 1; pid <= 0x4E; ++pid) {
            if (pid != 0x20 && pid != 0x40 && IsPidSupportBit(supported, pid) && !IsPidSupportBit(requested, pid)) {
                return false;
            }
        }
        return true;
    }
    const uint8_t* SupportedPids()
    {
        // The result points into the fixture, so the next call overwrites it.
        std::memset(m_supported, 0, sizeof(m_supported));
        m_vda->GetSensor()->GetSupportedPids(m_supported);
        return m_supported;
    }
    CTourSample* Tour()
    {
        CTourSample* t = nullptr;
        m_rec->GetCurTourSample(&t);
        // Getting the tour adds a reference, which is given back here. The returned pointer is
        // borrowed and good only until the recorder lets the tour go; a test that needs it longer
        // must call AddRef.
        if (t != nullptr) t->Release(); // the recorder keeps its own reference
        return t;
    }
    template <class C>
    static int Count(C* c)
    {
        int n = 0;
        c->GetCount(&n);
        return n;
    }

    std::string m_root;
    CToolBox m_tb;
    _taguuid_t m_vehicle{};
    CVehicleToolBox m_vtb;
    CFakePosition m_ps;
    CFakeSensors m_os;
    std::unique_ptr<adapter_sim::CSimAdapterStream> m_stream;
    std::unique_ptr<adapter_sim::CSimChunnel> m_chunnel;
    std::unique_ptr<CVDAMgr> m_vda;
    std::unique_ptr<CVSMTourRecorder> m_rec;
    uint8_t m_supported[kVSDAPidBitmapSize] = {};
};

TEST_F(TourRecorder, PollRequestFollowsTheConnection)
{
    _tagVSDAContentRequest_t req;
    // The fill pattern makes sure that the zeros compared below were written by the failing call.
    std::memset(&req, 0xEE, sizeof(req));
    EXPECT_EQ(m_rec->GetPollRequest(&req), -17);
    _tagVSDAContentRequest_t zero;
    std::memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(std::memcmp(&req, &zero, sizeof(req)), 0);
    Connect();
    ASSERT_EQ(m_rec->GetPollRequest(&req), 0);
    EXPECT_EQ(req.nKind, VSDA_REQ_PIDS);
    uint8_t supported[kVSDAPidBitmapSize] = {};
    m_vda->GetSensor()->GetSupportedPids(supported);
    EXPECT_EQ(std::memcmp(req.ucPids, supported, sizeof(supported)), 0);
    // PID 0x0D is the 13th bit, index 12: byte 12 / 8 = 1, and 0x80 shifted right by 12 % 8 = 4
    // gives 0x08.
    EXPECT_NE(supported[1] & 0x08, 0); // vehicle speed
}

TEST_F(TourRecorder, ConnectionStartsATourWrittenAtTheFirstPush)
{
    Connect();
    // Connecting alone starts nothing; the tour is created in the recorder's step.
    EXPECT_EQ(m_rec->HasTour(), 0);
    Turn(500);
    ASSERT_EQ(m_rec->HasTour(), 1);
    CTourSample* t = Tour();
    const std::string path = t->GetPath();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(path.rfind(std::string(m_vtb.GetVehicleDir()) + "sample/", 0), 0u);
    EXPECT_EQ(path.substr(path.size() - 3), ".db");
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(t->IsRecording(), 1);
}

TEST_F(TourRecorder, SamplesAreThinnedToTheirIntervals)
{
    Connect();
    // Turns of 700 ms: positions every third turn (2,100 ms), phone sensors
    // and derived samples every eighth (5,600 ms).
    std::vector<int> vsRowsWhenIncomplete;
    for (int k = 0; k < 60; ++k) {
        Turn(700);
        IVSSampleContainer* vs = nullptr;
        Tour()->GetVSContainer(&vs);
        // Checked after the turn, so a row written in the very turn that polls the last missing
        // PID is not counted as early.
        if (!AllPolled()) {
            vsRowsWhenIncomplete.push_back(Count(vs));
        }
    }
    // Until every supported PID has been polled no vehicle-state row exists.
    for (int rows : vsRowsWhenIncomplete) EXPECT_EQ(rows, 0);
    CTourSample* t = Tour();
    IPSSampleContainer* ps = nullptr;
    IESSampleContainer* es = nullptr;
    IVSSampleContainer* vs = nullptr;
    t->GetPSContainer(&ps);
    t->GetESContainer(&es);
    t->GetVSContainer(&vs);
    // The clock also moves while the adapter answers: each gap is the first
    // turn end at or after the interval.
    EXPECT_GE(Count(ps), 14);
    // At least 60 * 700 = 42,000 ms pass. Position gaps of at most 3,000 ms give 14 samples;
    // sensor gaps of at most 6,000 ms give about 7, one above this floor.
    EXPECT_GE(Count(es), 6);
    EXPECT_GT(Count(vs), 0);
    for (int i = 1; i < Count(ps); ++i) {
        tagPSSample_t a, b;
        ps->GetSample(i - 1, &a);
        ps->GetSample(i, &b);
        // The interval must be exceeded, not just met: a gap of exactly 2,000 ms would be too
        // short.
        EXPECT_GE(b.u64Time - a.u64Time, 2001u);
        EXPECT_LT(b.u64Time - a.u64Time, 3001u);
    }
    for (int i = 1; i < Count(es); ++i) {
        tagESSample_t a, b;
        es->GetSample(i - 1, &a);
        es->GetSample(i, &b);
        EXPECT_GE(b.u64Time - a.u64Time, 5001u);
        EXPECT_LT(b.u64Time - a.u64Time, 6001u);
    }
}

TEST_F(TourRecorder, DerivedSamplesWaitForVehicleRows)
{
    Connect();
    m_ps.on = false;
    m_os.on = false;
    // Only the vehicle speed is polled at first: the tools count, but no
    // vehicle-state row is written, and derived samples reach only the record.
    _tagVSDAContentRequest_t speedOnly;
    std::memset(&speedOnly, 0, sizeof(speedOnly));
    speedOnly.nKind = VSDA_REQ_PIDS;
    SetPidSupportBit(speedOnly.ucPids, 0x0D);
    // 120 steps of 100 ms make at least 12 s. That is longer than the derived interval and the
    // ten-second tour limit, so the empty containers and the failed tour test below come from the
    // missing rows alone.
    for (int k = 0; k < 120; ++k) {
        // Executed directly instead of through Turn, because the recorder's own request would ask
        // for every supported PID.
        m_vda->Execute(speedOnly.nKind, speedOnly.ucPids);
        m_rec->Process();
        SysTestClockAdvance(100);
    }
    ASSERT_FALSE(AllPolled());
    CTourSample* t = Tour();
    IVSSampleContainer* vs = nullptr;
    IApplySampleContainer* apply = nullptr;
    t->GetVSContainer(&vs);
    t->GetApplyContainer(&apply);
    EXPECT_EQ(Count(vs), 0);
    EXPECT_EQ(Count(apply), 0);
    tagTourSample_t rec;
    t->GetTourInfo(&rec);
    EXPECT_GT(rec.nDriveDistance, 0);
    EXPECT_GT(rec.nDriveTime, 0);
    EXPECT_EQ(t->IsTour(), 0);
    // Then every supported PID: rows, and derived samples in the container.
    for (int k = 0; k < 300 && Count(apply) < 3; ++k) Turn(100);
    EXPECT_GT(Count(vs), 0);
    ASSERT_EQ(Count(apply), 3);
    tagApplySample_t a, b;
    apply->GetSample(1, &a);
    apply->GetSample(2, &b);
    EXPECT_GE(b.u64Time - a.u64Time, 5000u);
    EXPECT_LE(b.u64Time - a.u64Time, 7000u);
    t->GetTourInfo(&rec);
    // The derived store rebuilds times from its rounded steps: within a second.
    EXPECT_NEAR(rec.nDriveTime, b.iDriveTime, 1);
    EXPECT_NEAR(rec.nDriveDistance, b.iVSDistance, 1);
    EXPECT_EQ(b.iTotalTime, b.iDriveTime + b.iIdleTime);
    EXPECT_EQ(b.ucSupport[2], 0xE0);
    EXPECT_EQ(rec.nFuelCalcKind, GetFuelCalcMethod(SupportedPids()));
}

TEST_F(TourRecorder, ShortConnectionIsNoTour)
{
    Connect();
    Run(5000);
    ASSERT_EQ(m_rec->HasTour(), 1);
    // Copied into a string because the tour may be gone after the disconnect.
    const std::string path = Tour()->GetPath();
    Disconnect();
    Turn(500);
    EXPECT_EQ(m_rec->HasTour(), 0);
    EXPECT_TRUE(std::filesystem::exists(path)); // the sample manager decides what to keep
}

TEST_F(TourRecorder, TenSecondsWithRowsIsATour)
{
    Connect();
    // Half a second more than the ten that a tour needs.
    Run(10500);
    ASSERT_EQ(m_rec->HasTour(), 1);
    Disconnect();
    Turn(500);
    ASSERT_EQ(m_rec->HasTour(), 1);
    EXPECT_EQ(m_rec->HasFinishedTour(), 1);
    tagTourSample_t rec;
    Tour()->GetTourInfo(&rec);
    EXPECT_GE(rec.nEndTime - rec.nBeginTime, 10);
    // Lets the finished tour go at once, without waiting for another step.
    m_rec->DropTour();
    EXPECT_EQ(m_rec->HasTour(), 0);
}

TEST_F(TourRecorder, TenSecondsWithRowsIsATourWithClosingFullRow)
{
    Connect();
    // Long enough to pass the 120-second mark, so a full row falls inside the drive and is
    // distinct from the closing one.
    Run(130000);
    CTourSample* t = Tour();
    ASSERT_NE(t, nullptr);
    // Keeps the tour and its containers alive after the recorder drops its own reference; paired
    // with the Release at the end.
    t->AddRef();
    IVSSampleContainer* vs = nullptr;
    t->GetVSContainer(&vs);
    Disconnect();
    Turn(500);
    ASSERT_EQ(m_rec->HasTour(), 1);
    EXPECT_EQ(m_rec->HasFinishedTour(), 1);
    EXPECT_EQ(t->IsTour(), 1);
    EXPECT_EQ(t->IsRecording(), 0);
    // Full rows: the first, one 120,001 ms or more after it, and the last.
    CVSSampleContainer* c = dynamic_cast<CVSSampleContainer*>(vs);
    ASSERT_NE(c, nullptr);
    const auto& rows = c->GetSampleInfo().GetRows();
    // The first row is full, so its value count is the measure for the others.
    const int full = rows.front().nCount;
    std::vector<uint32_t> fullAt;
    for (const auto& r : rows) {
        if (r.nCount == full) fullAt.push_back(r.uOffset);
    }
    ASSERT_GE(fullAt.size(), 3u);
    EXPECT_EQ(fullAt[0], 0u);
    EXPECT_GE(fullAt[1], 120000u);
    EXPECT_LE(fullAt[1], 122000u);
    EXPECT_EQ(rows.back().nCount, full);
    // The second row holds fewer values, so full rows really are the exception.
    EXPECT_LT(rows[1].nCount, full);
    // The file holds the finished tour.
    _taguuid_t id;
    t->GetTourId(&id);
    char folder[SYS_MAX_PATH];
    SysStrCpy(folder, SYS_MAX_PATH, m_vtb.GetVehicleDir());
    SysStrCat(folder, SYS_MAX_PATH, "sample/");
    CTourSample* f = new CTourSample(&m_vtb, 0);
    // Loaded by folder and id into a separate object, so the comparison rests on the file and not
    // on the live tour.
    ASSERT_EQ(f->LoadFromFile(folder, &id), 0);
    EXPECT_EQ(f->IsTour(), 1);
    IVSSampleContainer* fvs = nullptr;
    f->GetVSContainer(&fvs);
    EXPECT_EQ(Count(fvs), Count(vs));
    f->Release();
    // The next step lets the finished tour go; a new connection starts another.
    Turn(500);
    EXPECT_EQ(m_rec->HasTour(), 0);
    Connect();
    Turn(500);
    ASSERT_EQ(m_rec->HasTour(), 1);
    _taguuid_t id2;
    Tour()->GetTourId(&id2);
    EXPECT_NE(std::memcmp(&id, &id2, sizeof(id)), 0);
    t->Release();
}

} // namespace
