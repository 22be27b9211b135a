// Uploading alice's own meter-board units and their sample pictures to the
// demo back end: when, how often, after failures, and the busy rule while a
// picture goes up.
#include <cstdint>
#include <cstdio>
#include <utility>
#include <vector>

#include "online/core/demo/DemoNetFiles.h"
#include "online/core/demo/TDemoNetUnitDataMgr.h"
#include "tests/online/dashboards/VIUnitTestKit.h"

using namespace VITest;

namespace {

class UnitSyncTest : public VIUnitTest {
protected:
    void SetUp() override
    {
        VIUnitTest::SetUp();
        DemoRegister("alice");
        OpenAlice(1);
    }
    int SyncState()
    {
        int s = -1;
        m_logic.Run([&] {
            auto* sync = m_mgr->Family().Sync();
            s = sync != nullptr ? sync->GetState() : -1;
        });
        return s;
    }
    // Turns until the sync worker is back in 4 with nothing in flight.
    void Settle()
    {
        ASSERT_TRUE(TurnUntil([&] { return SyncState() == 4 && m_faulty->Held() == 0; }));
        // One more turn delivers a completion that arrived meanwhile.
        ASSERT_TRUE(TurnUntil([&] { return SyncState() == 4; }));
    }
    int Uploads() { return m_faulty->Calls(CFaultyNet::kUpload); }
    _taguuid_t NewUnit()
    {
        tagOLVIDashBoard_t board{100, 100};
        EXPECT_EQ(m_mgr->CreateUnitWithDashBoard(&board, u"mine", u"", 0), 0);
        tagOLVIUnitIdxInfo_t info{};
        EXPECT_EQ(m_mgr->GetUnitIdxInfoAtIdx(0, &info), 0);
        return info.id;
    }
    // A change waits out the interval after the last upload when the
    // account's log-off begins, the uploads from then on answered by `rule`.
    void LogoffWithAChangeWaiting(CFaultyNet::TRule rule)
    {
        _taguuid_t unit = NewUnit();
        Settle();
        ASSERT_EQ(Uploads(), 1);
        ASSERT_EQ(m_mgr->SetUnitTitle(&unit, u"renamed"), 0);
        Turn();
        ASSERT_EQ(Uploads(), 1) << "the change did not wait for the interval";
        m_faulty->SetRule(std::move(rule));
        m_logic.Run([&] { m_mgr->Family().BeginLogoff(); });
    }
    bool LogoffSettled()
    {
        int settled = 0;
        m_logic.Run([&] { settled = m_mgr->Family().IsLogoffSettled(); });
        return settled != 0;
    }
    tagOLVIUnitIdxInfo_t Info(const _taguuid_t& id)
    {
        tagOLVIUnitIdxInfo_t info{};
        EXPECT_EQ(m_mgr->GetUnitIdxInfo(&id, &info), 0);
        return info;
    }
};

TEST_F(UnitSyncTest, AChangeGoesOnTheNextTurnAndThenWaitsFiveMinutesAfterThatSuccess)
{
    EXPECT_EQ(SyncState(), 4);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Turn(), 10);
    }
    EXPECT_EQ(Uploads(), 0);
    _taguuid_t unit = NewUnit();
    EXPECT_EQ(Turn(), 0);
    EXPECT_EQ(Uploads(), 1);
    EXPECT_EQ(SyncState(), 5);
    // Unit operations stay allowed while the list goes up.
    int count = 0;
    EXPECT_EQ(m_mgr->GetUnitCnt(&count), 0);
    Settle();
    EXPECT_EQ(m_alice.Modified(), 0);
    char text[33] = {};
    SysUuidToStr(&unit, text);
    EXPECT_TRUE(std::filesystem::exists(m_root + "logic_net/vi/sync/" + text + ".unit"));

    ASSERT_EQ(m_mgr->SetUnitTitle(&unit, u"renamed"), 0);
    SysTestClockAdvance(299999);
    for (int i = 0; i < 3; ++i) {
        Turn();
    }
    EXPECT_EQ(Uploads(), 1);
    SysTestClockAdvance(1);
    EXPECT_EQ(Turn(), 0);
    EXPECT_EQ(Uploads(), 2);
    Settle();
    EXPECT_EQ(m_alice.Modified(), 0);
}

// What the demo's store lists of a unit: shared or not, and its car model;
// {-1, -1} when it does not know the unit.
std::pair<int, int> Listed(CDemoNetMgr& demo, const _taguuid_t& id)
{
    char list[512] = {};
    TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> units;
    if (demo.GetUnitListFile(DEMO_UNIT_VI, list) != 0 || units.Peek(list) == 0) {
        return {-1, -1};
    }
    const int at = units.Find(&id);
    if (at < 0) {
        return {-1, -1};
    }
    return {static_cast<int>(units.At(at).shared), units.At(at).record.vehicleModel};
}

// The wait after an upload is for the many small edits of designing a board;
// what the store shows of a unit goes on the next turn, so a board shared or
// withdrawn, or a shared board's new car model, is in the store at once.
TEST_F(UnitSyncTest, WhatTheStoreShowsGoesOnTheNextTurnWithoutTheWait)
{
    _taguuid_t unit = NewUnit();
    Settle();
    ASSERT_EQ(Uploads(), 1);
    ASSERT_EQ(Listed(*m_demo, unit), std::make_pair(0, 0));

    // A unit not shared waits as before.
    ASSERT_EQ(m_mgr->SetUnitVehicleType(&unit, 0x00101001), 0);
    for (int i = 0; i < 3; ++i) {
        Turn();
    }
    EXPECT_EQ(Uploads(), 1);

    struct Step {
        const char* what;
        std::function<int()> change;
        std::pair<int, int> listed;
    };
    const Step steps[] = {
        {"shared", [&] { return m_mgr->ShareUnit(&unit, 1); }, {1, 0x00101001}},
        {"its car model", [&] { return m_mgr->SetUnitVehicleType(&unit, 0x00102001); }, {1, 0x00102001}},
        {"its title", [&] { return m_mgr->SetUnitTitle(&unit, u"Sport"); }, {1, 0x00102001}},
        {"withdrawn", [&] { return m_mgr->ShareUnit(&unit, 0); }, {0, 0x00102001}},
    };
    int uploads = 1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_EQ(step.change(), 0);
        EXPECT_EQ(Turn(), 0);
        EXPECT_EQ(Uploads(), ++uploads);
        Settle();
        EXPECT_EQ(m_alice.Modified(), 0);
        EXPECT_EQ(Listed(*m_demo, unit), step.listed);
    }

    // Withdrawn, its edits wait again.
    ASSERT_EQ(m_mgr->SetUnitTitle(&unit, u"Eco"), 0);
    for (int i = 0; i < 3; ++i) {
        Turn();
    }
    EXPECT_EQ(Uploads(), uploads);
}

// The picture the store shows of a shared unit: one set after the unit went
// up shared (the board editor writes it on leaving, after the detail's Share
// was saved) goes on the next turns, the list with the local picture and
// then the picture itself, and the store names it without the wait after
// the upload that shared the unit. A picture of a unit not shared waits.
TEST_F(UnitSyncTest, ASharedUnitsNewPictureIsInTheStoreOnTheNextTurns)
{
    auto picName = [&](const _taguuid_t& id) {
        char list[512] = {};
        TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> units;
        if (m_demo->GetUnitListFile(DEMO_UNIT_VI, list) != 0 || units.Peek(list) == 0) {
            return std::u16string(u"<no list>");
        }
        const int at = units.Find(&id);
        return at < 0 ? std::u16string(u"<not listed>") : std::u16string(units.At(at).record.picName);
    };
    _taguuid_t unit = NewUnit();
    Settle();
    ASSERT_EQ(m_mgr->ShareUnit(&unit, 1), 0);
    EXPECT_EQ(Turn(), 0);
    Settle();
    ASSERT_EQ(Listed(*m_demo, unit).first, 1);
    ASSERT_EQ(picName(unit), u"");
    const int uploads = Uploads();

    std::string png = m_root + "in/sample.png";
    WriteBytes(png, "PNG");
    ASSERT_EQ(m_mgr->SetUnitSamplePic(&unit, png.c_str()), 0);
    // The test clock stands still: a picture that waited for the interval
    // after the share's upload would never go.
    ASSERT_TRUE(TurnUntil([&] { return m_faulty->Calls(CFaultyNet::kPicUpload) >= 1; }))
        << "the picture waits for the next upload minutes away";
    EXPECT_EQ(Uploads(), uploads + 1) << "the list with the local picture";
    Settle();
    EXPECT_EQ(m_faulty->Calls(CFaultyNet::kPicUpload), 1);
    EXPECT_NE(picName(unit), u"");
    EXPECT_NE(picName(unit), u"<not listed>");

    // Withdrawn from the store, a new picture waits as any other edit.
    ASSERT_EQ(m_mgr->ShareUnit(&unit, 0), 0);
    Settle();
    ASSERT_EQ(m_mgr->SetUnitSamplePic(&unit, png.c_str()), 0);
    const int before = Uploads();
    for (int i = 0; i < 3; ++i) {
        Turn();
    }
    EXPECT_EQ(Uploads(), before);
}

// Someone watching the store from another thread (as the screen tests do)
// may read the list while the demo thread writes it: between the list's
// bytes and their checksum the file looks damaged. The watcher must leave it
// as it is; putting the backup back there undid the upload that had just
// shared a board, and nothing ever sent it again.
TEST_F(UnitSyncTest, AStoreReadBetweenTheListsWriteAndItsChecksumKeepsTheNewList)
{
    _taguuid_t unit = NewUnit();
    Settle();
    ASSERT_EQ(Listed(*m_demo, unit).first, 0);
    char list[512] = {};
    ASSERT_EQ(m_demo->GetUnitListFile(DEMO_UNIT_VI, list), 0);
    std::vector<uint8_t> before;
    ASSERT_TRUE(DemoNetReadFile(list, before));

    // The demo thread's write of the upload that shares the unit, stopped
    // where its checksum is not yet committed (the stand-still a loaded
    // machine makes).
    TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> units;
    ASSERT_EQ(units.Parse(before.data(), before.size()), 1);
    const int at = units.Find(&unit);
    ASSERT_GE(at, 0);
    units.At(at).shared = 1;
    // The same upload lists a second unit: the list grows, as it does when a
    // board is added (the checksum would not tell a list of the same size).
    tagOLCBNUnitIdxWithPic_t other = units.At(at).record;
    SysUuidGenerate(&other.unitId);
    units.AddUnit(other);
    const std::vector<uint8_t> shared = units.Serialize();
    FILE* f = std::fopen(list, "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(shared.data(), 1, shared.size(), f), shared.size());
    ASSERT_EQ(std::fclose(f), 0);

    EXPECT_EQ(Listed(*m_demo, unit), std::make_pair(-1, -1)) << "an unfinished list is not read";
    ASSERT_EQ(SysSafeFileCommit(list), 1);
    EXPECT_EQ(Listed(*m_demo, unit).first, 1) << "the watcher's read put the old list back";
}

// A change the store shows whose upload fails goes again on the next turn,
// though an upload succeeded a moment before.
TEST_F(UnitSyncTest, AFailedUploadOfASharedUnitGoesAgainWithoutTheWait)
{
    _taguuid_t unit = NewUnit();
    Settle();
    int failures = 1;
    m_faulty->SetRule([&](CFaultyNet::EOp op, IOLCBNAction*) {
        return op == CFaultyNet::kUpload && failures-- > 0 ? -1 : 0;
    });
    ASSERT_EQ(m_mgr->ShareUnit(&unit, 1), 0);
    ASSERT_TRUE(TurnUntil([&] { return Uploads() == 3; }));
    Settle();
    EXPECT_EQ(m_alice.Modified(), 0);
    EXPECT_EQ(Listed(*m_demo, unit).first, 1);
}

// The log-off's one try sends the changed list at once, without the wait
// after the last upload, and the log-off stays unsettled while that upload
// is unanswered, however late the answer comes.
TEST_F(UnitSyncTest, TheLogOffsUploadAnsweredLateKeepsTheLogOffUnsettledUntilItsAnswer)
{
    ASSERT_NO_FATAL_FAILURE(
        LogoffWithAChangeWaiting([](CFaultyNet::EOp op, IOLCBNAction*) { return op == CFaultyNet::kUpload ? 1 : 0; }));
    EXPECT_EQ(Turn(), 0);
    ASSERT_EQ(Uploads(), 2) << "the log-off's try waited for the interval";
    ASSERT_EQ(m_faulty->Held(), 1);
    for (int i = 0; i < 3; ++i) {
        Turn();
        EXPECT_FALSE(LogoffSettled()) << "settled while the list's upload was unanswered";
    }
    m_faulty->SetRule(nullptr);
    m_faulty->Release();
    ASSERT_TRUE(TurnUntil([&] { return LogoffSettled(); }));
    EXPECT_EQ(m_alice.Modified(), 0) << "the settled log-off did not hear the answer";
    EXPECT_EQ(Uploads(), 2);
}

// A log-off's try that the service refused is over: nothing goes again
// beside the log-off, and the change stays marked for the next sign-in.
TEST_F(UnitSyncTest, TheLogOffsRefusedTryIsNotMadeAgain)
{
    ASSERT_NO_FATAL_FAILURE(
        LogoffWithAChangeWaiting([](CFaultyNet::EOp op, IOLCBNAction*) { return op == CFaultyNet::kUpload ? -1 : 0; }));
    EXPECT_EQ(Turn(), 0);
    ASSERT_EQ(Uploads(), 2) << "the log-off's try waited for the interval";
    // The refusal, answered at once, is delivered on the next turn.
    Turn();
    EXPECT_TRUE(LogoffSettled()) << "not settled once the refusal was heard";
    for (int i = 0; i < 3; ++i) {
        Turn();
    }
    EXPECT_EQ(Uploads(), 2) << "the refused list went again beside the log-off";
    EXPECT_EQ(m_alice.Modified(), 1) << "the change was not kept for the next sign-in";
}

TEST_F(UnitSyncTest, AFailedUploadGoesAgainOnTheNextTurn)
{
    int failures = 2;
    m_faulty->SetRule([&](CFaultyNet::EOp op, IOLCBNAction*) {
        return op == CFaultyNet::kUpload && failures-- > 0 ? -1 : 0;
    });
    NewUnit();
    // A refused upload is answered at once, delivered on the next turn, and
    // that same turn sends the list again: no wait after a failure.
    std::vector<int> uploads;
    for (int i = 0; i < 3; ++i) {
        Turn();
        uploads.push_back(Uploads());
    }
    EXPECT_EQ(uploads, (std::vector<int>{1, 2, 3}));
    Settle();
    EXPECT_EQ(m_alice.Modified(), 0);
    // The third went through: the five-minute wait starts from it.
    NewUnit();
    for (int i = 0; i < 3; ++i) {
        Turn();
    }
    EXPECT_EQ(Uploads(), 3);
    SysTestClockAdvance(300000);
    Turn();
    EXPECT_EQ(Uploads(), 4);
}

TEST_F(UnitSyncTest, ALocalPictureGoesUpAloneAndUnitOperationsWaitMeanwhile)
{
    _taguuid_t unit = NewUnit();
    Settle();
    m_faulty->SetRule([](CFaultyNet::EOp op, IOLCBNAction*) { return op == CFaultyNet::kPicUpload ? 1 : 0; });
    std::string png = m_root + "in/sample.png";
    WriteBytes(png, "PNG");
    ASSERT_EQ(m_mgr->SetUnitSamplePic(&unit, png.c_str()), 0);
    std::string local = Info(unit).samplePicPath;
    ASSERT_FALSE(local.empty());
    SysTestClockAdvance(300000);
    // First the list with the local picture, then the picture alone.
    ASSERT_TRUE(TurnUntil([&] { return SyncState() == 6; }));
    EXPECT_EQ(Uploads(), 2);
    EXPECT_EQ(m_alice.Modified(), 0);
    ASSERT_EQ(m_faulty->Held(), 1);
    int count = 0;
    tagOLVIUnitIdxInfo_t info{};
    EXPECT_EQ(m_mgr->GetUnitCnt(&count), -1);
    EXPECT_EQ(m_mgr->GetUnitIdxInfo(&unit, &info), -1);
    EXPECT_EQ(m_mgr->UserUnit(&unit), -1);
    int meters = 0;
    EXPECT_EQ(m_mgr->GetMeterCntInUnit(&unit, &meters), -1);
    EXPECT_EQ(m_mgr->IsUnitsReady(), 0);
    // Raw items and searches are never refused by the busy rule.
    EXPECT_EQ(m_mgr->GetRawMonitorItemCnt(&count), 0);
    EXPECT_EQ(m_mgr->GetSearchUnitsCnt(&count), 0);
    // Nothing else goes out while the picture is in flight.
    EXPECT_EQ(Turn(), 0);
    EXPECT_EQ(m_faulty->Calls(CFaultyNet::kPicUpload), 1);

    m_faulty->SetRule(nullptr);
    m_faulty->Release();
    ASSERT_TRUE(TurnUntil([&] { return SyncState() == 4; }));
    info = Info(unit);
    EXPECT_EQ(info.samplePicPath[0], 0);
    EXPECT_FALSE(std::filesystem::exists(local));
    EXPECT_EQ(m_mgr->IsUnitsReady(), 1);
    // The cloud's picture name goes up with the list after the wait.
    EXPECT_EQ(m_alice.Modified(), 1);
    SysTestClockAdvance(300000);
    Settle();
    EXPECT_EQ(m_alice.Modified(), 0);
    for (int i = 0; i < 3; ++i) {
        Turn();
    }
    EXPECT_EQ(m_faulty->Calls(CFaultyNet::kPicUpload), 1);
}

TEST_F(UnitSyncTest, AFailedPictureStaysLocalAndOneMissingOnDiskLosesItsPathButKeepsItsName)
{
    m_faulty->SetRule([](CFaultyNet::EOp op, IOLCBNAction*) { return op == CFaultyNet::kPicUpload ? -1 : 0; });
    _taguuid_t unit = NewUnit();
    std::string png = m_root + "in/sample.png";
    WriteBytes(png, "PNG");
    ASSERT_EQ(m_mgr->SetUnitSamplePic(&unit, png.c_str()), 0);
    // Tried again on later turns while it fails.
    ASSERT_TRUE(TurnUntil([&] { return m_faulty->Calls(CFaultyNet::kPicUpload) >= 3; }));
    char path[512] = {};
    m_alice.WithUnit(unit, [&](Obd2Core::IUnitBase* u) { u->GetSamplePicFilePath(path); });
    std::string local = path;
    ASSERT_FALSE(local.empty());
    EXPECT_EQ(ReadBytes(local), "PNG");
    char16_t before[128] = {};
    m_alice.WithUnit(unit, [&](Obd2Core::IUnitBase* u) { u->GetSamplePicName(before); });
    std::filesystem::remove(local);
    int tries = m_faulty->Calls(CFaultyNet::kPicUpload);
    Turn();
    Turn();
    EXPECT_EQ(m_faulty->Calls(CFaultyNet::kPicUpload), tries);
    EXPECT_EQ(Info(unit).samplePicPath[0], 0);
    char16_t after[128] = {};
    m_alice.WithUnit(unit, [&](Obd2Core::IUnitBase* u) { u->GetSamplePicName(after); });
    EXPECT_EQ(std::u16string(after), std::u16string(before));
    EXPECT_NE(after[0], 0);
}

TEST_F(UnitSyncTest, ANewPictureSetWhileTheOldOneGoesUpIsKept)
{
    m_faulty->SetRule([](CFaultyNet::EOp op, IOLCBNAction*) { return op == CFaultyNet::kPicUpload ? 1 : 0; });
    _taguuid_t unit = NewUnit();
    std::string png = m_root + "in/a.png";
    WriteBytes(png, "A");
    ASSERT_EQ(m_mgr->SetUnitSamplePic(&unit, png.c_str()), 0);
    ASSERT_TRUE(TurnUntil([&] { return SyncState() == 6; }));
    // The screens cannot reach the unit now; the core can.
    std::string png2 = m_root + "in/b.png";
    WriteBytes(png2, "B");
    m_alice.WithUnit(unit, [&](Obd2Core::IUnitBase* u) { ASSERT_EQ(u->SetSamplePic(u"NEWNAME", png2.c_str()), 0); });
    m_faulty->SetRule(nullptr);
    m_faulty->Release();
    ASSERT_TRUE(TurnUntil([&] { return SyncState() == 4; }));
    EXPECT_EQ(ReadBytes(Info(unit).samplePicPath), "B");
    char16_t name[128] = {};
    m_alice.WithUnit(unit, [&](Obd2Core::IUnitBase* u) { u->GetSamplePicName(name); });
    EXPECT_EQ(std::u16string(name), u"NEWNAME");
}

TEST_F(UnitSyncTest, OfflineThereIsNoSyncWorkerAndNothingIsEverRefused)
{
    m_logic.Run([&] { m_mgr->Close(); });
    m_logic.Run([&] { ASSERT_EQ(m_mgr->Open(0, nullptr), 0); });
    EXPECT_EQ(SyncState(), -1);
    NewUnit();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Turn(), 10);
    }
    EXPECT_EQ(Uploads(), 0);
    m_logic.Run([&] { ASSERT_EQ(m_mgr->SetOnline(nullptr), 0); });
    EXPECT_EQ(SyncState(), 4);
    EXPECT_EQ(Turn(), 0);
    EXPECT_EQ(Uploads(), 1);
}

}  // namespace
