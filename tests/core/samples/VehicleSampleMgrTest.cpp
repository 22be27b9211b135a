// The vehicle's tour sample manager: the tour list file and its flags while
// the simulated car drives, crash repair, expiry and orphan sweep, the upload
// listing, the list's span search, and tours imported from adapter records.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/foundation/CToolBox.h"
#include "core/foundation/CommonTools.h"
#include "core/foundation/DataPack.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVDAPidReader.h"
#include "core/link/CVehicleToolBox.h"
#include "core/samples/CTourSample.h"
#include "core/samples/CVSMMgrInfo.h"
#include "core/samples/CVSMTourCache.h"
#include "core/samples/CVSSampleContainer.h"
#include "core/samples/CASampleContainer.h"
#include "core/samples/CVehicleSampleMgr.h"
#include "tests/core/samples/VSSampleKit.h"
#include "tests/systemlib/system/SafeFileDamage.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "tools/adapter_sim/SimSettings.h"

using namespace Obd2Core;
namespace fs = std::filesystem;

namespace {

// Start values of the test clock, a tick in milliseconds and a wall time in seconds. Record times
// in the tests are counted from kWall0, so ages and expiry come out the same on every run.
constexpr uint32_t kTick0 = 70000;
constexpr int64_t kWall0 = 1700000000;

// SetUp passes the number of entries to SetProfile as a literal 2, so a segment added here needs
// that count raised too.
const adapter_sim::tagSimDriveSegment_t kDrive[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 8000, 50},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 50},
};

// The id is generated and then its Data1 is overwritten, so a test can recognise the record by a
// small number after the list has been sorted, while the rest of the id still differs between
// records.
tagTourSample_t Rec(int begin, int end, uint8_t idByte)
{
    tagTourSample_t r;
    std::memset(&r, 0, sizeof(r));
    SysUuidGenerate(&r.uuid);
    r.uuid.Data1 = idByte;
    r.nBeginTime = begin;
    r.nEndTime = end;
    return r;
}

// A committed safe file standing for a tour's file.
void WriteSafeFile(const std::string& path)
{
    // The text is no loadable tour, so this suits tests that only ask whether a listed file is
    // there and intact. The commit must follow fclose, when all bytes have reached the file.
    FILE* f = SysFOpen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fputs("tour", f);
    fclose(f);
    ASSERT_EQ(SysSafeFileCommit(path.c_str()), 1);
}

// Tests find and plant tour files through this path, so the pattern has to stay the same as the
// manager's own file naming: the id's 32 characters and then .db.
std::string IdPath(const std::string& folder, const _taguuid_t& id)
{
    char buf[SYS_MAX_PATH];
    SysMakeUuidPath(folder.c_str(), "%s.db", &id, buf);
    return buf;
}

// Runs a real manager against a simulated car. The stream plays the adapter, the chunnel carries
// its bytes, CVDAMgr speaks to it, and the manager reaches CVDAMgr through the vehicle toolbox.
// Nothing moves by itself: a test calls Turn or Run to poll, process and advance the clock. Tests
// of the list or the cache alone use just the folder and the toolbox.
class VehicleSampleMgr : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A writable array rather than a string literal, because mkdtemp replaces the X characters
        // in place.
        char tmpl[] = "/tmp/kv_vsm_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        SysTestClockInstall(kTick0, kWall0);
        SysTestClockSetInstantSleep(1);
        m_tb.SetDataDir(m_root.c_str());
        m_vehicle.Data1 = 0x24;
        m_vtb.SetCoreTools(&m_tb);
        m_vtb.SetUuid(&m_vehicle);
        // The expiry test places its tours just inside and just beyond this number of days.
        m_vtb.m_nKeepDays = 240;
        // Asked for only after the data folder and the vehicle's id are set, as the vehicle's
        // folder belongs to both.
        m_folder = std::string(m_vtb.GetVehicleDir()) + "sample/";
        adapter_sim::tagSimSettings_t st;
        adapter_sim::SimSettingsDefault(&st);
        m_stream = std::make_unique<adapter_sim::CSimAdapterStream>(st);
        {
            // The stream's lock is held while the car inside it is changed, and released before
            // the chunnel is built on the stream.
            std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
            m_stream->Car().SetProfile(kDrive, 2);
        }
        m_chunnel = std::make_unique<adapter_sim::CSimChunnel>(m_stream.get());
        m_mgr = std::make_unique<CVehicleSampleMgr>();
    }
    void TearDown() override
    {
        // Users go before what they use: the manager first, then the toolbox's bare pointer is
        // cleared before CVDAMgr is destroyed, then the chunnel, and last the stream it points to.
        m_mgr.reset();
        m_vtb.m_pVDAMgr = nullptr;
        m_vda.reset();
        m_chunnel.reset();
        m_stream.reset();
        SysTestClockSetInstantSleep(0);
        SysTestClockRemove();
        // With an error code, a failed clean-up does not throw out of TearDown.
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }
    void Connect()
    {
        m_vda = std::make_unique<CVDAMgr>(nullptr, m_chunnel.get(), nullptr);
        int connected = 0;
        // Connecting takes several pumps; 20 is the limit, so a link that never comes up fails the
        // test instead of hanging it. The toolbox gets the pointer only once the state is
        // connected.
        for (int i = 0; i < 20 && connected == 0; ++i) m_vda->Pump(&connected);
        ASSERT_EQ(m_vda->GetState(), VEHICLE_STATE_CONNECTED);
        m_vtb.m_pVDAMgr = m_vda.get();
    }
    void Disconnect()
    {
        // Only changes the state. The object and the toolbox's pointer to it stay valid, and the
        // manager notices the stop at its next Process, so a Turn has to follow.
        if (m_vda != nullptr) m_vda->SetState(VEHICLE_STATE_STOPPED);
    }
    // One turn of the engine loop: ask the manager what it wants polled, read that from the car,
    // let the manager work on the values, then move time on. Only the second request is carried
    // out, and without a link the manager is processed all the same.
    void Turn(uint32_t ms)
    {
        _tagVSDAContentRequest_t first, second;
        m_mgr->GetPollRequest(&first, &second);
        if (m_vda != nullptr && second.nKind != 0) m_vda->Execute(second.nKind, second.ucPids);
        m_mgr->Process();
        SysTestClockAdvance(ms);
    }
    // Records one tour on the simulated car and stops the manager: the tour's
    // record as the list has it.
    void StoreOneTour(tagTourSample_t* stored)
    {
        ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
        Connect();
        int n = 0;
        // At most 400 turns of 200 ms, 80 s of test time, for a tour that needs a span of 10 s to
        // be listed.
        for (int i = 0; i < 400 && n == 0; ++i) {
            Turn(200);
            m_mgr->GetTourCount(&n);
        }
        ASSERT_EQ(n, 1);
        Run(5000, 200);
        Disconnect();
        // The first turn ends the tour and the second lets the manager drop it as current. The
        // record is read after both, so it holds the final values, and before Uninit, since a
        // closed manager answers no queries.
        Turn(500);
        Turn(500);
        ASSERT_EQ(m_mgr->GetTourInfoByIdx(0, stored), 0);
        ASSERT_EQ(m_mgr->Uninit(), 0);
    }
    // Rounds up to whole turns: 5000 ms is 10 turns of 500 or 25 of 200. The turn must be above 0
    // or the loop never ends.
    void Run(int ms, uint32_t turn = 500)
    {
        for (int t = 0; t < ms; t += static_cast<int>(turn)) Turn(turn);
    }
    // The list as the file holds it.
    std::vector<CVSMMgrInfo::tagSample_t> Stored()
    {
        // A new object reads the file on each call, so the result shows what a restart would find
        // rather than what the running manager has in memory.
        CVSMMgrInfo info(m_folder.c_str());
        std::vector<CVSMMgrInfo::tagSample_t> out;
        for (int i = 0; i < info.Count(); ++i) out.push_back(info.At(i));
        return out;
    }
    // To be called before Init, so that the manager finds these entries as if an earlier run had
    // left them. The first of each pair is the flags.
    void WriteList(const std::vector<std::pair<uint32_t, tagTourSample_t>>& entries)
    {
        CVSMMgrInfo info(m_folder.c_str());
        for (const auto& e : entries) info.Insert(e.first, e.second);
        ASSERT_EQ(info.Save(1), 0);
    }

    std::string m_root;
    std::string m_folder;
    CToolBox m_tb;
    _taguuid_t m_vehicle{};
    CVehicleToolBox m_vtb;
    // Each of these holds a plain pointer to something declared above it, so the default order of
    // destruction is right as well.
    std::unique_ptr<adapter_sim::CSimAdapterStream> m_stream;
    std::unique_ptr<adapter_sim::CSimChunnel> m_chunnel;
    std::unique_ptr<CVDAMgr> m_vda;
    std::unique_ptr<CVehicleSampleMgr> m_mgr;
};

TEST_F(VehicleSampleMgr, ClosedManagerAnswersMinusOneAndEmptyListIsZero)
{
    int n = 7;
    // The same call answers -1 before Init and 0 after it, which separates a closed manager from
    // an empty list.
    EXPECT_EQ(m_mgr->GetTourCount(&n), -1);
    EXPECT_EQ(m_mgr->Process(), -1);
    ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    EXPECT_EQ(m_mgr->Init(&m_vtb), 0);
    EXPECT_EQ(m_mgr->GetTourCount(&n), 0);
    EXPECT_EQ(n, 0);
    int t = 5;
    // Starting from 5 proves that the call writes 0 for an empty list and does not merely leave
    // the variable alone.
    EXPECT_EQ(m_mgr->GetToursBeginTime(&t), 0);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(m_mgr->GetToursEndTime(&t), 0);
    EXPECT_EQ(t, 0);
    EXPECT_TRUE(fs::exists(m_folder + "mgr.db"));
    EXPECT_TRUE(fs::exists(m_folder + "mgr.db.crc"));
    // 5 means there is nothing, or nothing more, to upload; it is not a failure, and the count is
    // still written.
    EXPECT_EQ(m_mgr->BeginUploadTours(&n), 5);
    EXPECT_EQ(n, 0);
    ITourSample* s = nullptr;
    EXPECT_EQ(m_mgr->GetCurTourSample(&s), -17);
    EXPECT_EQ(m_mgr->GetRecordingTourSample(&s), -17);
    EXPECT_EQ(m_mgr->GetTourSampleByIdx(0, &s), -1);
    tagTourSample_t rec;
    // A negative index is answered with -4, one past the end of the list with -1.
    EXPECT_EQ(m_mgr->GetTourInfoByIdx(-1, &rec), -4);
    EXPECT_EQ(m_mgr->GetTourInfoByIdx(0, &rec), -1);
}

TEST_F(VehicleSampleMgr, DriveIsListedRecordingThenDoneThenUploaded)
{
    ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    Connect();
    Turn(200);
    ITourSample* cur = nullptr;
    ASSERT_EQ(m_mgr->GetCurTourSample(&cur), 0);
    ASSERT_NE(cur, nullptr);
    ITourSample* rec = nullptr;
    int n = -1;
    // Until the tour spans 10 s (with vehicle rows) it is not listed and not
    // "recording" for the other engines, though it is the current tour.
    int span = 0;
    int shortTurns = 0;
    for (int i = 0; i < 200; ++i) {
        Turn(200);
        tagTourSample_t r{};
        cur->GetTourInfo(&r);
        span = r.nEndTime - r.nBeginTime;
        // IsTour turns true in the very turn that lists the tour, so the loop stops before the
        // checks for an unlisted tour would fail. 200 turns cover 40 s, well over the 10 s needed.
        if (static_cast<CTourSample*>(cur)->IsTour() != 0) break;
        ++shortTurns;
        m_mgr->GetTourCount(&n);
        EXPECT_EQ(n, 0);
        EXPECT_EQ(m_mgr->GetRecordingTourSample(&rec), -17);
    }
    // Makes sure the checks in the loop really ran; a tour listed at once would have skipped them
    // all.
    EXPECT_GT(shortTurns, 10);
    EXPECT_GE(span, 10);
    m_mgr->GetTourCount(&n);
    ASSERT_EQ(n, 1);
    ASSERT_EQ(m_mgr->GetRecordingTourSample(&rec), 0);
    EXPECT_EQ(rec, cur);
    // This call handed out a reference of its own. The one in cur is separate and is released
    // after the id has been read.
    rec->Release();
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].flags, CVSMMgrInfo::kFlagRecording);
    _taguuid_t id{};
    cur->GetTourId(&id);
    EXPECT_EQ(std::memcmp(&stored[0].info.uuid, &id, sizeof(id)), 0);
    cur->Release();

    Disconnect();
    // One turn after the stop is enough for the file to show the tour as done: the recording flag
    // has been replaced by the upload flag.
    Turn(500);
    stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].flags, CVSMMgrInfo::kFlagUpload);
    EXPECT_GE(stored[0].info.nEndTime - stored[0].info.nBeginTime, 10);
    Turn(500);
    EXPECT_EQ(m_mgr->GetCurTourSample(&cur), -17);

    // The stored tour loads from its file through the cache.
    ITourSample* loaded = nullptr;
    ASSERT_EQ(m_mgr->GetTourSampleByIdx(0, &loaded), 0);
    ASSERT_NE(loaded, nullptr);
    loaded->Release();
    int has = 0;
    EXPECT_EQ(m_mgr->IsHasTour(&id, &has), 0);
    EXPECT_EQ(has, 1);

    // Upload listing: one pack that unpacks into the same tour.
    ASSERT_EQ(m_mgr->BeginUploadTours(&n), 0);
    EXPECT_EQ(n, 1);
    tagDataPack_t pack{};
    tagTourSample_t info{};
    // The pack belongs to the caller, who frees it with FreeDataPack once the tour has been
    // rebuilt from it.
    ASSERT_EQ(m_mgr->NextUploadTour(&pack, &info), 0);
    EXPECT_EQ(std::memcmp(&info.uuid, &id, sizeof(id)), 0);
    ITourSample* back = nullptr;
    EXPECT_EQ(m_mgr->CreateTourSampleFromPack(&pack, &back), 0);
    ASSERT_NE(back, nullptr);
    tagTourSample_t backInfo{};
    back->GetTourInfo(&backInfo);
    EXPECT_EQ(std::memcmp(&backInfo, &info, sizeof(info)), 0);
    back->Release();
    FreeDataPack(&pack);
    // Asked twice to show that the end of the listing is a lasting answer and does not start over.
    EXPECT_EQ(m_mgr->NextUploadTour(&pack, &info), 5);
    EXPECT_EQ(m_mgr->NextUploadTour(&pack, &info), 5);
    // Being uploaded is recorded only here. Handing out the pack does not clear the flag, so an
    // upload that breaks off is offered again.
    EXPECT_EQ(m_mgr->SetTourUploaded(&id), 0);
    EXPECT_EQ(m_mgr->EndUploadTours(), 0);
    stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].flags, 0u);
    EXPECT_EQ(m_mgr->BeginUploadTours(&n), 5);
    _taguuid_t unknown{};
    // Marking an id that is not in the list is accepted quietly, while asking for its tour answers
    // -17.
    EXPECT_EQ(m_mgr->SetTourUploaded(&unknown), 0);
    ITourSample* none = nullptr;
    EXPECT_EQ(m_mgr->GetTourSampleById(unknown, &none), -17);
}

TEST_F(VehicleSampleMgr, ShortDriveIsNeverListed)
{
    ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    Connect();
    // Ten turns of 500 ms stay well below the 10 s that make a tour.
    Run(5000);
    Disconnect();
    Turn(500);
    Turn(500);
    int n = -1;
    m_mgr->GetTourCount(&n);
    EXPECT_EQ(n, 0);
    m_mgr->Uninit();
    // The short tour's file is swept: nothing names it.
    int tourFiles = 0;
    for (const auto& e : fs::directory_iterator(m_folder)) {
        // Counts files named by an id: the stem of such a .db file has 32 characters, that of
        // mgr.db has 3. A .crc beside a tour has the stem "id.db" with 35 and is not counted.
        if (e.path().stem().string().size() == 32) ++tourFiles;
    }
    EXPECT_EQ(tourFiles, 0);
}

TEST_F(VehicleSampleMgr, InitRepairsToursACrashLeftRecording)
{
    const tagTourSample_t intact = Rec(static_cast<int>(kWall0) - 100, static_cast<int>(kWall0) - 50, 1);
    const tagTourSample_t lost = Rec(static_cast<int>(kWall0) - 90, static_cast<int>(kWall0) - 40, 2);
    const tagTourSample_t done = Rec(static_cast<int>(kWall0) - 80, static_cast<int>(kWall0) - 30, 3);
    // All three cases of the repair: recording with its file becomes ready for upload, recording
    // without a file is dropped, and a finished tour is left as it is.
    WriteList({{CVSMMgrInfo::kFlagRecording, intact}, {CVSMMgrInfo::kFlagRecording, lost}, {0u, done}});
    WriteSafeFile(IdPath(m_folder, intact.uuid));
    WriteSafeFile(IdPath(m_folder, done.uuid));
    ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    int n = 0;
    m_mgr->GetTourCount(&n);
    ASSERT_EQ(n, 2);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    // The list runs from the newest begin time to the oldest, so the tour begun 80 s ago comes
    // before the one begun 100 s ago.
    EXPECT_EQ(stored[0].info.uuid.Data1, 3u);
    EXPECT_EQ(stored[0].flags, 0u);
    EXPECT_EQ(stored[1].info.uuid.Data1, 1u);
    EXPECT_EQ(stored[1].flags, CVSMMgrInfo::kFlagUpload);
}

TEST_F(VehicleSampleMgr, UninitExpiresOldToursAndSweepsOrphans)
{
    const int now = static_cast<int>(kWall0);
    // Age counts in whole days from the begin time. This tour began 240 days and 23 hours ago,
    // which is 240 days and not over the limit, so it stays. The next one began 241 days ago and
    // goes, although its end, 600 s later, is still only 240 whole days back.
    const tagTourSample_t keep = Rec(now - (240 * 86400 + 23 * 3600), now - 240 * 86400, 1);
    const tagTourSample_t old = Rec(now - 241 * 86400, now - 241 * 86400 + 600, 2);
    const tagTourSample_t fresh = Rec(now - 3600, now - 1800, 3);
    WriteList({{0u, keep}, {CVSMMgrInfo::kFlagUpload, old}, {0u, fresh}});
    for (const auto* r : {&keep, &old, &fresh}) WriteSafeFile(IdPath(m_folder, r->uuid));
    // A valid tour file that no list entry names; the sweep must remove it together with its side
    // files.
    const tagTourSample_t orphan = Rec(now, now, 9);
    const std::string orphanPath = IdPath(m_folder, orphan.uuid);
    WriteSafeFile(orphanPath);
    std::ofstream(m_folder + "notes.txt") << "x";
    // Ends in .db but has a stem of 10 characters, not 32, so the sweep must not take it for a
    // tour.
    std::ofstream(m_folder + "0123456789.db") << "x";

    ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    ASSERT_EQ(m_mgr->Uninit(), 0);
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].info.uuid.Data1, 3u);
    EXPECT_EQ(stored[1].info.uuid.Data1, 1u);
    EXPECT_FALSE(fs::exists(IdPath(m_folder, old.uuid)));
    EXPECT_FALSE(fs::exists(IdPath(m_folder, old.uuid) + ".crc"));
    EXPECT_TRUE(fs::exists(IdPath(m_folder, keep.uuid)));
    EXPECT_TRUE(fs::exists(IdPath(m_folder, fresh.uuid)));
    EXPECT_FALSE(fs::exists(orphanPath));
    EXPECT_FALSE(fs::exists(orphanPath + ".crc"));
    EXPECT_FALSE(fs::exists(orphanPath + ".sto"));
    EXPECT_TRUE(fs::exists(m_folder + "mgr.db"));
    EXPECT_TRUE(fs::exists(m_folder + "notes.txt"));
    EXPECT_TRUE(fs::exists(m_folder + "0123456789.db"));
}

TEST_F(VehicleSampleMgr, ListOrderSpanSearchAndTimes)
{
    CVSMMgrInfo info(m_folder.c_str());
    info.Insert(0, Rec(90, 95, 2));
    info.Insert(0, Rec(100, 120, 1));
    info.Insert(0, Rec(80, 85, 3));
    info.Insert(0, Rec(90, 99, 4));  // same second: behind the older insertion
    ASSERT_EQ(info.Count(), 4);
    const uint32_t order[] = {1, 2, 4, 3};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(info.At(i).info.uuid.Data1, order[i]) << i;
    EXPECT_EQ(info.GetBeginTime(), 80);
    EXPECT_EQ(info.GetEndTime(), 120);
    struct {
        int begin, end, count, first;
    } const cases[] = {{105, 110, 0, 0}, {85, 100, 3, 0}, {91, 95, 0, 1}, {0, 79, 0, 0}, {80, 80, 1, 3}};
    for (const auto& c : cases) {
        int n = -1, f = -1;
        info.CountInSpan(c.begin, c.end, &n, &f);
        EXPECT_EQ(n, c.count) << c.begin << ".." << c.end;
        EXPECT_EQ(f, c.first) << c.begin << ".." << c.end;
    }
    // Removing never narrows the times.
    info.Remove(0);
    EXPECT_EQ(info.GetEndTime(), 120);
}

TEST_F(VehicleSampleMgr, FailedWriteKeepsTheListModified)
{
    CVSMMgrInfo info(m_folder.c_str());
    fs::create_directories(m_folder + "mgr.db");  // a folder where the file goes
    info.Insert(0, Rec(100, 200, 1));
    EXPECT_NE(info.Save(1), 0);
    // The flag must survive the failed save, or a later save would have no reason to write and the
    // entry would be lost at the next start.
    EXPECT_EQ(info.IsModified(), 1);
    fs::remove_all(m_folder + "mgr.db");
    EXPECT_EQ(info.Save(1), 0);
    EXPECT_EQ(info.IsModified(), 0);
    CVSMMgrInfo back(m_folder.c_str());
    EXPECT_EQ(back.Count(), 1);
}

TEST_F(VehicleSampleMgr, DamagedListFileLoadsEmpty)
{
    WriteList({{0u, Rec(100, 200, 1)}, {0u, Rec(300, 400, 2)}});
    const std::string path = m_folder + "mgr.db";
    const auto size = fs::file_size(path);
    // 36 bytes of head and 108 for each tour, 252 here. The count overwritten below sits at byte
    // 24, inside the head.
    EXPECT_EQ(size, 36u + 2 * 108u);
    // A count beyond the bytes, committed so the checksum passes.
    {
        std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(24);
        const int32_t n = 1000000;
        f.write(reinterpret_cast<const char*>(&n), 4);
    }
    SysSafeFileCommit(path.c_str());
    CVSMMgrInfo info(m_folder.c_str());
    EXPECT_EQ(info.Count(), 0);
    EXPECT_EQ(info.GetBeginTime(), 0);
    // Both copies are damaged: the empty list says nothing of the tours and
    // is never saved over the file.
    EXPECT_EQ(info.IsDamaged(), 1);
    info.Insert(0, Rec(500, 600, 3));
    EXPECT_EQ(info.Save(1), -1);
    const auto bytes = fs::file_size(path);
    // A saved list of one tour would have 144 bytes, so the unchanged 252 show that the file was
    // not touched.
    EXPECT_EQ(bytes, 36u + 2 * 108u);
}

// A damaged tour list (bytes 4-15 flipped, both copies, a folder in its
// place) never loses a stored tour: the list comes from the backup or is
// rebuilt from the tour files, the files stay, and a later start lists them.
TEST_F(VehicleSampleMgr, DamagedTourListKeepsEveryStoredTour)
{
    tagTourSample_t stored{};
    // A failed ASSERT inside the helper would only leave the helper; this wrapper stops the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(StoreOneTour(&stored));
    const std::string tourFile = IdPath(m_folder, stored.uuid);
    ASSERT_TRUE(fs::exists(tourFile));
    // Lies outside the sample folder, so it survives the remove_all in each round, and every kind
    // of damage starts from the same good files.
    const std::string pristine = m_root + "pristine/";
    fs::copy(m_folder, pristine, fs::copy_options::recursive);

    for (kvtest::Damage d : kvtest::AllDamage()) {
        SCOPED_TRACE(kvtest::DamageName(d));
        fs::remove_all(m_folder);
        fs::copy(pristine, m_folder, fs::copy_options::recursive);
        kvtest::DamageFile(m_folder + "mgr.db", d);
        // The second start works on what the first one's Uninit left behind, so a recovery that
        // held only in memory, or a sweep that deleted the tour, would show here.
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            CVehicleSampleMgr mgr;
            ASSERT_EQ(mgr.Init(&m_vtb), 0);
            int count = 0;
            mgr.GetTourCount(&count);
            EXPECT_EQ(count, 1);
            int has = 0;
            mgr.IsHasTour(&stored.uuid, &has);
            EXPECT_EQ(has, 1);
            ITourSample* tour = nullptr;
            EXPECT_EQ(mgr.GetTourSampleById(stored.uuid, &tour), 0);
            if (tour != nullptr) {
                tagTourSample_t back{};
                tour->GetTourInfo(&back);
                // The distance shows that the tour's real contents came back and not just an entry
                // with the right id.
                EXPECT_EQ(back.nDriveDistance, stored.nDriveDistance);
                tour->Release();
            }
            ASSERT_EQ(mgr.Uninit(), 0);
            EXPECT_TRUE(fs::exists(tourFile));
        }
    }
}

// A tour whose own file is damaged (bytes 4-15 flipped, both copies, a folder
// in its place) stays listed with its record, and its file stays on disk
// through later starts; it is read from its backup where there is one, else
// opening it answers -1 with no tour rather than a success without one.
TEST_F(VehicleSampleMgr, ATourWithADamagedFileStaysListedAndIsNeverOpenedEmpty)
{
    tagTourSample_t stored{};
    ASSERT_NO_FATAL_FAILURE(StoreOneTour(&stored));
    const std::string tourFile = IdPath(m_folder, stored.uuid);
    const std::string pristine = m_root + "pristine/";
    fs::copy(m_folder, pristine, fs::copy_options::recursive);

    for (kvtest::Damage d : kvtest::AllDamage()) {
        SCOPED_TRACE(kvtest::DamageName(d));
        fs::remove_all(m_folder);
        fs::copy(pristine, m_folder, fs::copy_options::recursive);
        kvtest::DamageFile(tourFile, d);
        // These two kinds of damage leave a good backup to read from; with any other kind neither
        // copy can be used.
        const bool readable = d == kvtest::Damage::HeadFlip || d == kvtest::Damage::Folder;
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            CVehicleSampleMgr mgr;
            ASSERT_EQ(mgr.Init(&m_vtb), 0);
            int count = 0;
            mgr.GetTourCount(&count);
            EXPECT_EQ(count, 1);
            tagTourSample_t listed{};
            ASSERT_EQ(mgr.GetTourInfoByIdx(0, &listed), 0);
            EXPECT_EQ(std::memcmp(&listed.uuid, &stored.uuid, sizeof(stored.uuid)), 0);
            // The list has its own copy of the record, so it still answers in full when the tour's
            // file cannot be read.
            EXPECT_EQ(listed.nDriveDistance, stored.nDriveDistance);
            ITourSample* tour = reinterpret_cast<ITourSample*>(&listed);  // must be overwritten
            EXPECT_EQ(mgr.GetTourSampleById(stored.uuid, &tour), readable ? 0 : -1);
            EXPECT_EQ(tour != nullptr, readable);
            if (tour != nullptr) tour->Release();
            tour = reinterpret_cast<ITourSample*>(&listed);
            EXPECT_EQ(mgr.GetTourSampleByIdx(0, &tour), readable ? 0 : -1);
            EXPECT_EQ(tour != nullptr, readable);
            if (tour != nullptr) tour->Release();
            ASSERT_EQ(mgr.Uninit(), 0);
            // The file stays even when unreadable: a listed tour is no orphan, and a failed load
            // is no reason to delete it.
            EXPECT_TRUE(fs::exists(tourFile));
        }
    }
}

// Decoded adapter records: one record per PID per second.
class DeviceRecords {
public:
    void Add(uint32_t pid, uint32_t time, double value)
    {
        const int size = CVDAPidReader::ElementSize(static_cast<int>(pid));
        // 8 bytes stand in where the reader gives no size. Four bytes are copied below in either
        // case, so a PID added here needs an element of at least 4.
        auto buf = std::make_unique<uint8_t[]>(static_cast<size_t>(size > 0 ? size : 8));
        std::memset(buf.get(), 0, static_cast<size_t>(size > 0 ? size : 8));
        // PID 0x10 is stored as a float, the other PIDs used here as 32-bit integers; the wrong
        // form would give a meaningless value.
        if (pid == 0x10) {
            const float f = static_cast<float>(value);
            std::memcpy(buf.get(), &f, 4);
        } else {
            const int32_t i = static_cast<int32_t>(value);
            std::memcpy(buf.get(), &i, 4);
        }
        tagObd2DeviceValue_t v{};
        v.uiKind = 1;
        v.uiPid = pid;
        v.uiTime = time;
        v.values.nCount = 1;
        v.values.pData = buf.get();
        m_values.push_back(v);
        // Moving the owner does not move the bytes, so pData stays valid while both vectors grow.
        // The records must not be used after this object is gone.
        m_bufs.push_back(std::move(buf));
    }
    void Drive(uint32_t t0, int seconds)
    {
        // Three records a second in order of time. At s = 59 they hold 2090 for 0x0C, 49 for 0x0D
        // and about 13.9 for 0x10.
        for (int s = 0; s < seconds; ++s) {
            Add(0x0C, t0 + s, 1500 + 10 * s);
            Add(0x0D, t0 + s, 30 + s % 20);
            Add(0x10, t0 + s, 8.0 + 0.1 * s);
        }
    }
    int Count() const { return static_cast<int>(m_values.size()); }
    // Valid only until the next Add, which may move the records.
    const tagObd2DeviceValue_t* Data() const { return m_values.data(); }

private:
    std::vector<tagObd2DeviceValue_t> m_values;
    std::vector<std::unique_ptr<uint8_t[]>> m_bufs;
};

TEST_F(VehicleSampleMgr, DeviceTourOfSixtySecondsIsSampledAndListed)
{
    ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    DeviceRecords recs;
    const uint32_t t0 = static_cast<uint32_t>(kWall0) - 7200;
    recs.Drive(t0, 60);
    CTourSample* tour = m_mgr->AddDeviceTour(recs.Count(), recs.Data());
    ASSERT_NE(tour, nullptr);
    IVSSampleContainer* vs = nullptr;
    IApplySampleContainer* ap = nullptr;
    ASSERT_EQ(tour->GetVSContainer(&vs), 0);
    ASSERT_EQ(tour->GetApplyContainer(&ap), 0);
    int nvs = 0, nap = 0;
    vs->GetCount(&nvs);
    ap->GetCount(&nap);
    // One vehicle row every 2 s makes 30 for seconds 0 to 58, and the closing row makes 31.
    EXPECT_EQ(nvs, 31);   // seconds 0, 2, ... 58 and the tour's closing row
    EXPECT_EQ(nap, 10);   // seconds 0, 6, ... 54
    tagVSSample_t first{}, second{};
    ASSERT_EQ(vs->GetSample(0, &first), 0);
    ASSERT_EQ(vs->GetSample(1, &second), 0);
    // Records carry seconds and samples carry milliseconds, hence the factor 1000.
    EXPECT_EQ(first.u64Time, static_cast<uint64_t>(t0) * 1000);
    EXPECT_EQ(second.u64Time - first.u64Time, 2000u);
    EXPECT_EQ(first.stValues.usPid0C, 1500);
    EXPECT_EQ(first.stValues.ucPid0D, 30);
    tagApplySample_t a0{}, a1{};
    ASSERT_EQ(ap->GetSample(0, &a0), 0);
    ASSERT_EQ(ap->GetSample(1, &a1), 0);
    EXPECT_EQ(a1.u64Time - a0.u64Time, 6000u);
    tagTourSample_t rec{};
    tour->GetTourInfo(&rec);
    EXPECT_EQ(rec.nBeginTime, static_cast<int32_t>(t0));
    // The expected method is worked out from the three PIDs recorded, so the test does not repeat
    // the choice. The bitmap is static because the lambda returns a pointer to it.
    EXPECT_EQ(rec.nFuelCalcKind, GetFuelCalcMethod([] {
                  static uint8_t b[kVSDAPidBitmapSize] = {};
                  SetPidSupportBit(b, 0x0D);
                  SetPidSupportBit(b, 0x10);
                  SetPidSupportBit(b, 0x0C);
                  return b;
              }()));
    EXPECT_GT(rec.nDriveDistance, 0);
    // AddDeviceTour hands out a reference that the caller must release; the list entry does not
    // depend on it.
    tour->Release();
    auto stored = Stored();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].flags, CVSMMgrInfo::kFlagUpload);
    EXPECT_EQ(stored[0].info.nBeginTime, static_cast<int32_t>(t0));
}

TEST_F(VehicleSampleMgr, DeviceTourUnderTenSecondsYieldsNothing)
{
    ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    DeviceRecords recs;
    // Ten records per PID span only 9 s, from second 0 to second 9, one short of the least length
    // of a tour.
    recs.Drive(static_cast<uint32_t>(kWall0) - 600, 10);  // seconds 0 .. 9
    EXPECT_EQ(m_mgr->AddDeviceTour(recs.Count(), recs.Data()), nullptr);
    // A file whose PIDs never all answer yields nothing either.
    DeviceRecords partial;
    partial.Drive(static_cast<uint32_t>(kWall0) - 600, 30);
    partial.Add(0x05, static_cast<uint32_t>(kWall0) - 600, 80);
    tagObd2DeviceValue_t* data = const_cast<tagObd2DeviceValue_t*>(partial.Data());
    // Writes to the last record, which is the 0x05 just added, so no Add may come between. The
    // records themselves are not const, only the view that Data gives.
    data[partial.Count() - 1].values.nCount = 0;  // 0x05 has a record but no answer
    CTourSample* t = m_mgr->AddDeviceTour(partial.Count(), partial.Data());
    // 0x05 completes the set only at the very last record: a single sample.
    EXPECT_EQ(t, nullptr);
    int n = -1;
    m_mgr->GetTourCount(&n);
    EXPECT_EQ(n, 0);
}

} // namespace

namespace {

TEST_F(VehicleSampleMgr, UploadListingMovesPastATourThatCannotLoad)
{
    const int now = static_cast<int>(kWall0);
    const tagTourSample_t gone = Rec(now - 100, now - 50, 1);
    // Flagged for upload but without a file. Unlike a tour still marked as recording, it is not
    // dropped by Init.
    WriteList({{CVSMMgrInfo::kFlagUpload, gone}, {0u, Rec(now - 90, now - 40, 2)}});
    ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    // A pointer that is not null, so the check below proves that the failing call sets it to null
    // itself.
    ITourSample* tour = reinterpret_cast<ITourSample*>(0x1);
    EXPECT_EQ(m_mgr->GetTourSampleById(gone.uuid, &tour), -1) << "no success without a tour";
    EXPECT_EQ(tour, nullptr) << "listed, but its file is gone";
    int n = 0;
    ASSERT_EQ(m_mgr->BeginUploadTours(&n), 0);
    // The count comes from the flags alone, so a tour that cannot load is still included.
    EXPECT_EQ(n, 1);
    tagDataPack_t pack{};
    tagTourSample_t info{};
    // 10 means this one tour failed and the listing has moved on, 5 that it is finished. A caller
    // that stopped at 10 would miss the tours behind it.
    EXPECT_EQ(m_mgr->NextUploadTour(&pack, &info), 10);
    EXPECT_EQ(m_mgr->NextUploadTour(&pack, &info), 5);
    EXPECT_EQ(m_mgr->EndUploadTours(), 0);
    // Unknown and damaged packs: the unpacker's code, nothing handed out.
    tagDataPack_t bad{};
    bad.mem.size = 3;
    uint8_t junk[3] = {1, 2, 3};
    // Points to an array on the stack, so this pack must not go to FreeDataPack.
    bad.mem.data = junk;
    ITourSample* made = nullptr;
    EXPECT_NE(m_mgr->CreateTourSampleFromPack(&bad, &made), 0);
    EXPECT_EQ(made, nullptr);
}

} // namespace

namespace {

TEST_F(VehicleSampleMgr, CacheKeepsSixToursAndForgetsUnusedOnes)
{
    std::vector<_taguuid_t> ids;
    for (int i = 0; i < 8; ++i) {
        CTourSample* t = new CTourSample(&m_vtb, 0);
        ASSERT_EQ(t->InitNew(m_folder.c_str()), 0);
        t->AddVSSample(vskit::Sample(1700000000000ull + 1000ull * i, i + 1));
        t->Finish();
        _taguuid_t id{};
        t->GetTourId(&id);
        ids.push_back(id);
        // Drops the test's own reference once Finish has stored the tour, so the cache has to load
        // each one from its file.
        t->Release();
    }
    CVSMTourCache cache(&m_vtb, m_folder.c_str());
    for (const _taguuid_t& id : ids) {
        CTourSample* t = cache.Get(id);
        ASSERT_NE(t, nullptr);
        t->Release();
        // Gives each tour its own time of last use, which makes clear which ones are the oldest.
        SysTestClockAdvance(10);
    }
    // Eight were loaded and six are kept, so the first two have been dropped.
    EXPECT_EQ(cache.Count(), 6u);
    // The newest six stay: the latest one comes from the cache (no new load).
    CTourSample* again = cache.Get(ids.back());
    CTourSample* again2 = cache.Get(ids.back());
    // Equal pointers prove something only because both references are still held; a tour already
    // freed could have its address used again.
    EXPECT_EQ(again, again2);
    again->Release();
    again2->Release();
    // 30,001 ms without use: forgotten when the next tour is added.
    SysTestClockAdvance(30001);
    // This tour was dropped earlier, so it has to be loaded and added, and that is what clears the
    // unused ones. Only the new one remains.
    CTourSample* first = cache.Get(ids.front());
    ASSERT_NE(first, nullptr);
    first->Release();
    EXPECT_EQ(cache.Count(), 1u);
    _taguuid_t unknown{};
    unknown.Data1 = 0xABCDEF;
    EXPECT_EQ(cache.Get(unknown), nullptr);
}

} // namespace
