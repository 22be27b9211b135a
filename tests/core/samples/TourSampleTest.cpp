// The tour sample: its record, its file while recording, the tour test, and
// the file and buffer forms.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "core/link/CVehicleToolBox.h"
#include "core/samples/CTourSample.h"
#include "tests/core/samples/SampleStoreTestKit.h"
#include "tests/core/samples/VSSampleKit.h"

using namespace Obd2Core;

namespace {

// Tests a tour sample directly, without a recorder or a car. Samples are pushed through the Add
// methods, the test clock decides when a push also saves the file, and results are read back from
// the record, the containers, the file or a packed buffer. A tour is created with one reference,
// which the test releases; a load goes into a fresh tour object, since a filled one refuses it.
// FileBytes returns an empty vector if the file cannot be opened, so tests check that the file
// exists before they rely on its contents.
std::vector<uint8_t> FileBytes(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

// Builds a derived sample whose totals follow from the drive time: 40 gives a distance of 400 and
// a drive fuel of 0.9. With 7 idle, the total time is 47.
tagApplySample_t Apply(uint64_t ms, int drive, int idle)
{
    tagApplySample_t a;
    std::memset(&a, 0, sizeof(a));
    a.u64Time = ms;
    a.ucSupport[0] = 0xFF;
    a.ucSupport[1] = 0xFF;
    a.ucSupport[2] = 0xE0;
    a.iDriveTime = drive;
    a.iIdleTime = idle;
    a.iTotalTime = drive + idle;
    a.iHeartTime = 3;
    a.fIdleFuel = 0.25f;
    a.fDriveFuel = 0.5f + drive * 0.01f;
    a.iVSDistance = drive * 10;
    a.iUrgentAccCount = 1;
    a.iUrgentDecCount = 2;
    return a;
}

class TourSample : public ::testing::Test {
protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/kv_tour_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_root = std::string(tmpl) + "/";
        // Only the root exists at this point; the sample folder is left for the tour to create
        // when it saves.
        m_folder = m_root + "sample/";
        // The same wall time as the first sample in Record, so clock and sample times run
        // together.
        SysTestClockInstall(100000, 1700000000);
        m_box.m_setting = {95, 2.0f, 7.5f};
    }
    void TearDown() override
    {
        SysTestClockRemove();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    CTourSample* New()
    {
        auto* t = new CTourSample(&m_box, 0);
        // A failed check does not stop the helper, so the caller always gets a tour to release.
        EXPECT_EQ(t->InitNew(m_folder.c_str()), 0);
        return t;
    }

    // A tour of n seconds with every kind of sample.
    void Record(CTourSample* t, int n)
    {
        for (int k = 0; k < n; ++k) {
            const uint64_t ms = 1700000000000ull + 1000ull * k;
            tagVSSample_t vs = vskit::Sample(ms, 1);
            // A sawtooth that fits in a byte: second 39 gives 117 and second 40 starts again at 0.
            vs.stValues.ucPid0D = static_cast<uint8_t>(k * 3 % 120);
            t->AddVSSample(vs);
            // Positions come every 2 seconds, phone and derived samples every 5. Thirty seconds
            // thus push 30 vehicle samples, 15 positions and 6 of each of the other two.
            if (k % 2 == 0) t->AddPSSample(samplekit::GPS(ms, 11600000 + 10 * k, 3990000 - 5 * k));
            if (k % 5 == 0) {
                t->AddESSample(samplekit::ES(ms, k % 90, -k % 90, k * 3 % 360));
                t->AddApplySample(Apply(ms, k, 2), 1);
            }
            // Without this step the save interval would never pass and only the first push would
            // reach the file.
            SysTestClockAdvance(1000);
        }
    }

    std::string m_root;
    std::string m_folder;
    CVehicleToolBox m_box;
};

TEST_F(TourSample, NewTourTakesIdTimeAndSetting)
{
    CTourSample* t = New();
    tagTourSample_t rec;
    ASSERT_EQ(t->GetTourInfo(&rec), 0);
    EXPECT_EQ(rec.nBeginTime, 1700000000);
    EXPECT_EQ(rec.nEndTime, 1700000000);
    EXPECT_EQ(rec.nFuelKind, 95);
    EXPECT_FLOAT_EQ(rec.fDisplacement, 2.0f);
    // 32 hex digits and the terminator.
    char id[33];
    SysUuidToStr(&rec.uuid, id);
    EXPECT_EQ(std::string(t->GetPath()), m_folder + id + ".db");
    // A tour can be started only once; the refused call leaves it recording.
    EXPECT_EQ(t->InitNew(m_folder.c_str()), -1);
    EXPECT_EQ(t->IsRecording(), 1);
    // The setting is read again while recording.
    m_box.m_setting.fFuelPrice = 9.25f;
    t->GetTourInfo(&rec);
    EXPECT_FLOAT_EQ(rec.fFuelPrice, 9.25f);
    t->Release();
}

TEST_F(TourSample, FileIsWrittenAtTheFirstPushThenEvery20Seconds)
{
    CTourSample* t = New();
    const std::string path = t->GetPath();
    EXPECT_FALSE(std::filesystem::exists(path));
    t->AddPSSample(samplekit::GPS(1700000000000ull, 100, 200));
    ASSERT_TRUE(std::filesystem::exists(path));
    const std::vector<uint8_t> first = FileBytes(path);
    // Exactly 20,000 ms after the save is still too early: the push stays in memory and marks the
    // tour dirty. One more millisecond makes the next push save.
    SysTestClockAdvance(20000);
    t->AddPSSample(samplekit::GPS(1700000020000ull, 150, 250));
    EXPECT_EQ(FileBytes(path), first);
    EXPECT_EQ(t->IsDirty(), 1);
    SysTestClockAdvance(1);
    t->AddPSSample(samplekit::GPS(1700000020001ull, 160, 260));
    EXPECT_NE(FileBytes(path), first);
    EXPECT_EQ(t->IsDirty(), 0);
    const std::vector<uint8_t> second = FileBytes(path);
    // The interval counts from the latest save, so a push one second after it leaves the file
    // alone.
    SysTestClockAdvance(1000);
    t->AddPSSample(samplekit::GPS(1700000021001ull, 170, 270));
    EXPECT_EQ(FileBytes(path), second);
    // Finish writes without waiting for the interval, then ends the recording.
    t->Finish();
    EXPECT_NE(FileBytes(path), second);
    EXPECT_EQ(t->IsRecording(), 0);
    t->Release();
}

// A process killed seven minutes into a tour: the tour file, which the next
// start restores the trip from, lacks at most the last 20 s of its samples.
TEST_F(TourSample, AKilledTourKeepsAllButItsLastTwentySeconds)
{
    CTourSample* t = New();
    // 433 pushes of vehicle samples, at seconds 0 to 432. A save needs more than 20 s since the
    // last, so with one-second steps they come at 0, 21, 42 and so on up to 420, which leaves
    // about 12 seconds unsaved.
    Record(t, 7 * 60 + 13);
    tagTourSample_t live;
    ASSERT_EQ(t->GetTourInfo(&live), 0);
    // Read while the recording tour is still held, as after a kill.
    auto* kept = new CTourSample(&m_box, 0);
    ASSERT_EQ(kept->LoadFromFile(m_folder.c_str(), &live.uuid), 0);
    tagTourSample_t stored;
    ASSERT_EQ(kept->GetTourInfo(&stored), 0);
    EXPECT_GE(stored.nEndTime, live.nEndTime - 20);
    EXPECT_EQ(stored.nBeginTime, live.nBeginTime);
    int rows = 0, liveRows = 0;
    IVSSampleContainer* vs = nullptr;
    ASSERT_EQ(kept->GetVSContainer(&vs), 0);
    vs->GetCount(&rows);
    ASSERT_EQ(t->GetVSContainer(&vs), 0);
    vs->GetCount(&liveRows);
    // One vehicle sample is pushed per second, so 20 seconds allow 20 missing rows.
    EXPECT_GE(rows, liveRows - 20);
    kept->Release();
    t->Release();
}

TEST_F(TourSample, AFailedSaveKeepsTheSamplesForTheNextTry)
{
    // The folder cannot be made while a file stands in its place.
    std::filesystem::create_directories(m_root);
    // The temporary stream closes at the end of this statement, so the blocking file is on disk
    // before the tour tries to save.
    std::ofstream(m_root + "sample", std::ios::binary) << "x";
    CTourSample* t = New();
    const std::string path = t->GetPath();
    t->AddPSSample(samplekit::GPS(1700000000000ull, 100, 200));
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(t->IsDirty(), 1);
    std::filesystem::remove(m_root + "sample");
    // Only one second passes, so the save below shows that a failed attempt does not start the
    // 20-second wait.
    SysTestClockAdvance(1000);
    t->AddPSSample(samplekit::GPS(1700000001000ull, 110, 210));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(t->IsDirty(), 0);
    // Released before the load, so what follows can come only from the file.
    t->Release();
    // The file holds both positions.
    tagTourSample_t rec;
    std::memset(&rec, 0, sizeof(rec));
    CTourSample* u = new CTourSample(&m_box, 0);
    _taguuid_t id{};
    // The file is named after the tour's id, so the id is recovered from the name without its
    // extension.
    SysStrToUuid(std::filesystem::path(path).stem().string().c_str(), &id);
    ASSERT_EQ(u->LoadFromFile(m_folder.c_str(), &id), 0);
    IPSSampleContainer* ps = nullptr;
    u->GetPSContainer(&ps);
    int n = 0;
    ps->GetCount(&n);
    EXPECT_EQ(n, 2);
    u->Release();
}

TEST_F(TourSample, IsTourNeedsTenSecondsAndVehicleRows)
{
    const struct {
        int seconds;
        bool vs;
        int tour;
    } cases[] = {{9, true, 0}, {10, true, 1}, {60, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        CTourSample* t = new CTourSample(&m_box, 0);
        // Started this way, the tour takes its begin time from the first pushed sample and not
        // from the clock, so its length is exactly the seconds of the case.
        t->InitNewDevice(m_folder.c_str());
        const uint64_t t0 = 1700000100000ull;
        t->AddPSSample(samplekit::GPS(t0, 1, 1));
        t->AddESSample(samplekit::ES(t0, 1, 1, 1));
        // This is the sample that moves the end time: with 10 seconds the tour just qualifies,
        // with 9 it does not.
        t->AddApplySample(Apply(t0 + 1000ull * c.seconds, 1, 1), 1);
        // Stamped at t0, so it adds a row without making the tour longer.
        if (c.vs) t->AddVSSample(vskit::Sample(t0, 1));
        EXPECT_EQ(t->IsTour(), c.tour);
        t->Release();
    }
}

TEST_F(TourSample, RecordFollowsThePushedSamples)
{
    CTourSample* t = new CTourSample(&m_box, 0);
    t->InitNewDevice(m_folder.c_str());
    // Its 499 ms round down to second 10; the 500 ms of the next position round up to second 13.
    t->AddPSSample(samplekit::GPS(1700000010499ull, 100, 200));
    tagTourSample_t rec;
    t->GetTourInfo(&rec);
    // Rounded to the nearest second; the first sample sets both times.
    EXPECT_EQ(rec.nBeginTime, 1700000010);
    EXPECT_EQ(rec.nEndTime, 1700000010);
    EXPECT_EQ(rec.stBeginPos.x, 100);
    EXPECT_EQ(rec.stLeftTop.y, 200);
    EXPECT_EQ(rec.stRightBottom.x, 100);
    t->AddPSSample(samplekit::GPS(1700000012500ull, 50, 300)); // west and north
    t->GetTourInfo(&rec);
    EXPECT_EQ(rec.nEndTime, 1700000013);
    EXPECT_EQ(rec.stLeftTop.x, 50);
    EXPECT_EQ(rec.stLeftTop.y, 300);
    EXPECT_EQ(rec.stRightBottom.x, 100);
    EXPECT_EQ(rec.stRightBottom.y, 200);
    // An earlier sample does not move the end time back, but it still widens the box and becomes
    // the end position. The box keeps the smallest x and largest y as left top, the largest x and
    // smallest y as right bottom.
    t->AddPSSample(samplekit::GPS(1700000011000ull, 150, 100)); // east and south, earlier
    t->GetTourInfo(&rec);
    EXPECT_EQ(rec.nEndTime, 1700000013);
    EXPECT_EQ(rec.stLeftTop.x, 50);
    EXPECT_EQ(rec.stLeftTop.y, 300);
    EXPECT_EQ(rec.stRightBottom.x, 150);
    EXPECT_EQ(rec.stRightBottom.y, 100);
    EXPECT_EQ(rec.stBeginPos.x, 100);
    EXPECT_EQ(rec.stEndPos.x, 150);
    // Derived totals reach the record also when the sample stays out of the container.
    t->AddApplySample(Apply(1700000012000ull, 40, 7), 0);
    t->GetTourInfo(&rec);
    EXPECT_EQ(rec.nDriveTime, 40);
    EXPECT_EQ(rec.nIdleTime, 7);
    EXPECT_EQ(rec.nDriveDistance, 400);
    EXPECT_EQ(rec.nUrgentDecCount, 2);
    IApplySampleContainer* apply = nullptr;
    t->GetApplyContainer(&apply);
    int n = -1;
    apply->GetCount(&n);
    EXPECT_EQ(n, 0);
    t->SetFuelCalcKind(2);
    t->GetTourInfo(&rec);
    EXPECT_EQ(rec.nFuelCalcKind, 2);
    t->Release();
}

void ExpectSameTours(CTourSample* a, CTourSample* b)
{
    tagTourSample_t ra, rb;
    a->GetTourInfo(&ra);
    b->GetTourInfo(&rb);
    // A bytewise comparison, so every part of the record must survive the round trip, not only the
    // fields tested elsewhere.
    EXPECT_EQ(std::memcmp(&ra, &rb, sizeof(ra)), 0);
    IVSSampleContainer *va, *vb;
    IPSSampleContainer *pa, *pb;
    IESSampleContainer *ea, *eb;
    IApplySampleContainer *aa, *ab;
    a->GetVSContainer(&va), b->GetVSContainer(&vb);
    a->GetPSContainer(&pa), b->GetPSContainer(&pb);
    a->GetESContainer(&ea), b->GetESContainer(&eb);
    a->GetApplyContainer(&aa), b->GetApplyContainer(&ab);
    // Each container is compared in both of its packed forms, first by size and then by content.
    for (int form : {0, 1}) {
        auto same = [form](auto* x, auto* y) {
            const int n = x->CalcPackDataSize(form);
            // A failed assertion leaves only the lambda, so the other containers are still
            // compared.
            ASSERT_EQ(n, y->CalcPackDataSize(form));
            std::vector<uint8_t> bx(static_cast<size_t>(n)), by(static_cast<size_t>(n));
            int sx = n, sy = n;
            x->Pack(bx.data(), sx, form);
            y->Pack(by.data(), sy, form);
            EXPECT_EQ(bx, by);
        };
        same(va, vb);
        same(pa, pb);
        same(ea, eb);
        same(aa, ab);
    }
    int n = 0;
    va->GetCount(&n);
    // Two empty tours would also compare equal, so at least one vehicle row is required.
    EXPECT_GT(n, 0);
}

TEST_F(TourSample, PackAndLoadReproduceTheTour)
{
    CTourSample* t = New();
    Record(t, 30);
    t->Finish();
    int size = 0;
    // A null buffer is how a caller asks for the size: the call fails with -19 but sets it.
    EXPECT_EQ(t->Pack(nullptr, &size), -19);
    EXPECT_EQ(size, t->CalcPackDataSize());
    std::vector<uint8_t> buf(static_cast<size_t>(size) + 8, 0xAB);
    // One byte short: nothing is written, as the untouched first byte shows, and room is raised to
    // the size needed.
    int room = size - 1;
    EXPECT_EQ(t->Pack(buf.data(), &room), -19);
    EXPECT_EQ(room, size);
    EXPECT_EQ(buf[0], 0xAB);
    // With 8 bytes to spare, room comes back as the bytes used, and the guard byte just past them
    // must be intact.
    room = static_cast<int>(buf.size());
    ASSERT_EQ(t->Pack(buf.data(), &room), 0);
    EXPECT_EQ(room, size);
    EXPECT_EQ(buf[static_cast<size_t>(size)], 0xAB);
    CTourSample* b = new CTourSample(&m_box, 0);
    ASSERT_EQ(b->LoadFromBuffer(buf.data(), size), 0);
    EXPECT_EQ(b->IsRecording(), 0);
    // A tour that already holds data refuses a second load.
    EXPECT_EQ(b->LoadFromBuffer(buf.data(), size), -1);
    ExpectSameTours(t, b);
    // And the file written at the finish.
    _taguuid_t id;
    t->GetTourId(&id);
    CTourSample* f = new CTourSample(&m_box, 0);
    ASSERT_EQ(f->LoadFromFile(m_folder.c_str(), &id), 0);
    ExpectSameTours(t, f);
    EXPECT_EQ(f->IsTour(), 1);
    f->Release();
    b->Release();
    t->Release();
}

TEST_F(TourSample, DamagedOrMissingFormsAreRefused)
{
    CTourSample* t = New();
    Record(t, 12);
    t->Finish();
    const int size = t->CalcPackDataSize();
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    int room = size;
    t->Pack(buf.data(), &room);
    _taguuid_t id;
    t->GetTourId(&id);
    const std::string path = t->GetPath();
    t->Release();

    std::vector<uint8_t> v2 = buf;
    // The first byte is the format version, and an unknown one is refused before a tour is built
    // from the rest.
    v2[0] = 2;
    CTourSample* a = new CTourSample(&m_box, 0);
    EXPECT_EQ(a->LoadFromBuffer(v2.data(), size), -20);
    // A refused load leaves nothing that could be packed.
    EXPECT_EQ(a->CalcPackDataSize(), -1);
    a->Release();
    // Tries each length up to 400 and then every 13th, which covers the front of the buffer
    // closely and keeps the run short.
    for (int n = 1; n < size; n += (n < 400 ? 1 : 13)) {
        // Copied into a vector of exactly the cut length, so a read past the end leaves the
        // allocation, where a memory checker can notice it.
        std::vector<uint8_t> cut(buf.begin(), buf.begin() + n);
        CTourSample* c = new CTourSample(&m_box, 0);
        ASSERT_EQ(c->LoadFromBuffer(cut.data(), n), -20) << n;
        c->Release();
    }
    // The file: version 2, then missing.
    std::vector<uint8_t> file = FileBytes(path);
    file[0] = 2;
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(file.data()),
                                                                        static_cast<std::streamsize>(file.size()));
    }
    // Companion files next to the tour are removed, so that the load has only the changed bytes to
    // go by.
    std::filesystem::remove(path + ".crc");
    std::filesystem::remove(path + ".sto");
    CTourSample* f = new CTourSample(&m_box, 0);
    const int r = f->LoadFromFile(m_folder.c_str(), &id);
    EXPECT_TRUE(r == -20 || r == -1) << r;
    f->Release();
    std::filesystem::remove(path);
    CTourSample* m = new CTourSample(&m_box, 0);
    const int missing = m->LoadFromFile(m_folder.c_str(), &id);
    EXPECT_TRUE(missing == -1 || missing == -9) << missing;
    m->Release();
}

TEST_F(TourSample, RandomDamageNeverBreaksTheReader)
{
    CTourSample* t = New();
    Record(t, 20);
    t->Finish();
    const int size = t->CalcPackDataSize();
    std::vector<uint8_t> buf(static_cast<size_t>(size));
    int room = size;
    t->Pack(buf.data(), &room);
    t->Release();
    // A fixed seed gives the same damage in every run, so a failing round can be repeated.
    std::mt19937 rng(1818);
    for (int round = 0; round < 1500; ++round) {
        std::vector<uint8_t> m = buf;
        const int hits = 1 + static_cast<int>(rng() % 6);
        // Hits may land on the same byte or write the value already there, so some rounds can
        // leave the data valid.
        for (int k = 0; k < hits; ++k) m[rng() % m.size()] = static_cast<uint8_t>(rng());
        CTourSample* c = new CTourSample(&m_box, 0);
        // Either answer is allowed for damaged data. If the load succeeds, though, the tour must
        // be consistent enough to report a positive size and pack into exactly that room.
        if (c->LoadFromBuffer(m.data(), static_cast<int>(m.size())) == 0) {
            int need = c->CalcPackDataSize();
            ASSERT_GT(need, 0);
            std::vector<uint8_t> out(static_cast<size_t>(need));
            EXPECT_EQ(c->Pack(out.data(), &need), 0);
            // The result does not matter here; the call just has to return.
            c->IsTour();
        }
        c->Release();
    }
}

} // namespace
