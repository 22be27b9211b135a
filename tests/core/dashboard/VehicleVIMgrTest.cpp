// The per-vehicle VI manager without a connection: board attachment and
// list events, statistics folders, poll requests, supported items, the
// running counters and the dynamic-info file.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "DashboardTestKit.h"
#include "core/dashboard/CVIUnitCtrl.h"
#include "core/dashboard/CVehicleDynaInfo.h"
#include "core/dashboard/CVehicleVIMgr.h"
#include "core/dashboard/CVehicleVIUnitInfo.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/foundation/CommonTools.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "core/samples/ESSample.h"
#include "core/samples/PSSample.h"
#include "tests/systemlib/system/SafeFileDamage.h"

using namespace Obd2Core;
namespace fs = std::filesystem;

namespace {

// Stands in for the position channel. A test sets its fields directly, and the manager sees the
// change at its next call.
class CFakePS : public IPSChunnel {
public:
    int GetData(tagPSSample_t* out) override
    {
        // Until a test sets the flag there is no record, and the output is left as it was.
        if (!has) return -17;
        *out = rec;
        return 0;
    }
    int IsSupportKind(int32_t kind, int32_t* out) override
    {
        *out = kind == fixKind ? 1 : 0;
        return 0;
    }
    int IsSupport(int32_t type, int32_t* out) override
    {
        // Type t is bit t - 1 of the mask: with 0x05, types 1 and 3 answer 1 and type 2 answers 0.
        // Types outside 1..7 leave the output untouched.
        if (type >= 1 && type <= 7) *out = (caps >> (type - 1)) & 1;
        return 0;
    }
    bool has = false;
    tagPSSample_t rec{};
    int fixKind = 0;
    int caps = 0;
};

// Delivers no samples at all. Only its support mask matters, with types 1..3 in bits 0..2.
class CFakeOS : public IOSChunnel {
public:
    int GetData(tagESSample_t*) override { return -17; }
    int IsSupport(int32_t type, int32_t* out) override
    {
        if (type >= 1 && type <= 3) *out = (caps >> (type - 1)) & 1;
        return 0;
    }
    int caps = 0;
};

class CRecordingUnitListen : public IVehicleVIUnitListen {
public:
    void OnUnitUpdated() override { ++calls; }
    int calls = 0;
};

// Wires up settings, board controller and vehicle tool box but creates no manager. A test can thus
// prepare lists and folders first and then call Start, which is when the manager looks at them.
class VIMgr : public DashTest::DashFixture {
protected:
    void SetUp() override
    {
        DashFixture::SetUp();
        m_setting = std::make_unique<CGlobalSetting>((m_core->m_dir + "setting.db").c_str());
        // Settings and controller are both reached through the core's tool box, so they are
        // registered there before any manager is started.
        m_core->m_tb.SetGlobalSetting(m_setting.get());
        ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
        m_core->m_tb.SetVIUnitCtrl(&m_ctrl);
        m_vehicle.Data1 = 0xCA5;
        m_vtb.SetCoreTools(&m_core->m_tb);
        m_vtb.SetUuid(&m_vehicle);
    }
    void TearDown() override
    {
        // The teardown runs against the order of set-up: the manager goes while controller and
        // settings still exist, and the tool box drops its settings pointer before the object is
        // freed.
        m_mgr.reset();
        m_ctrl.Uninit();
        m_core->m_tb.SetGlobalSetting(nullptr);
        m_setting.reset();
        DashFixture::TearDown();
    }
    // A listed board with meters of the given items.
    _taguuid_t Board(std::initializer_list<int> items)
    {
        IUnitBase* base = nullptr;
        EXPECT_EQ(m_ctrl.CreateUnit(1, &base), 0);
        IVIUnit* board = dynamic_cast<IVIUnit*>(base);
        for (int item : items) {
            IVIMeter* m = nullptr;
            EXPECT_EQ(m_ctrl.CreateMeter(item, &m, 0.0f), 0);
            // Index 99 lies past the few meters a board gets here, so one call serves for each of
            // them.
            board->InsertMeter(99, m);
            // Gives up this function's own reference after the insertion.
            m->Release();
        }
        // Each new board goes to the front of the controller's list. That does not yet attach it
        // to a vehicle; the tests do so with AddVehicleUnit.
        EXPECT_EQ(m_ctrl.AddUnit(0, base), 0);
        _taguuid_t id{};
        base->GetUuid(&id);
        base->Release();
        return id;
    }
    // Can be called again for a restart: the old manager is destroyed by the assignment, before
    // the new one is initialised. A failed ASSERT leaves only this helper, not the calling test.
    void Start()
    {
        m_mgr = std::make_unique<CVehicleVIMgr>();
        ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
    }
    std::string VehicleDir() const { return m_vtb.GetVehicleDir(); }
    std::string UnitDir(const _taguuid_t& u) const { return VehicleDir() + "vi/" + DashTest::UuidText(u) + "/"; }
    // Returns null when the index is refused. Otherwise the caller has to release the unit.
    IVehicleVIUnit* Unit(int idx)
    {
        IVehicleVIUnit* u = nullptr;
        m_mgr->GetUnitByIdx(idx, &u);
        return u;
    }
    // Takes and releases the reference itself, so it can be used inside an expectation. A missing
    // unit gives an all-zero uuid.
    _taguuid_t UnitId(int idx)
    {
        _taguuid_t id{};
        IVehicleVIUnit* u = Unit(idx);
        if (u != nullptr) {
            u->GetUuid(&id);
            u->Release();
        }
        return id;
    }

    std::unique_ptr<CGlobalSetting> m_setting;
    CVIUnitCtrl m_ctrl;
    CVehicleToolBox m_vtb;
    _taguuid_t m_vehicle{};
    std::unique_ptr<CVehicleVIMgr> m_mgr;
};

bool Same(const _taguuid_t& a, const _taguuid_t& b) { return std::memcmp(&a, &b, 16) == 0; }

} // namespace

TEST_F(VIMgr, EverythingButTheListenerAnswersMinusOneBeforeInit)
{
    CVehicleVIMgr mgr;
    int n = 0;
    IVehicleVIUnit* u = nullptr;
    tagPoint_t p{};
    EXPECT_EQ(mgr.GetUnitCount(&n), -1);
    EXPECT_EQ(mgr.GetUnitByIdx(0, &u), -1);
    EXPECT_EQ(mgr.GetSupportItemCount(&n), -1);
    EXPECT_EQ(mgr.IsItemSupport(1, &n), -1);
    EXPECT_EQ(mgr.GetDynaInfo(&n, &n, &n), -1);
    EXPECT_EQ(mgr.SetDynaInfo(1, 2, 3), -1);
    EXPECT_EQ(mgr.SyncDynaInfo(1, 2, 3, 4), -1);
    EXPECT_EQ(mgr.GetCurPos(&p, &n, &n), -1);
    EXPECT_EQ(mgr.Process(), -1);
    EXPECT_EQ(mgr.SetListener(nullptr), 0);
    EXPECT_EQ(mgr.ClearListener(), 0);
    _tagVSDAContentRequest_t r{};
    // The kind is set beforehand to show that the request is cleared even though the call fails.
    r.nKind = 5;
    EXPECT_EQ(mgr.GetInstantRequest(&r), -17);
    EXPECT_EQ(r.nKind, 0);
    EXPECT_EQ(mgr.OnContentUpdated(&r), 10);
}

TEST_F(VIMgr, InitAttachesTheVehiclesBoardsAndDropsDanglingEntries)
{
    _taguuid_t a = Board({1052}), b = Board({1051, 4110});
    _taguuid_t ghost{};
    ghost.Data1 = 0x6057;
    // The order a, ghost, b puts the dangling entry in the middle, so dropping it must move b up
    // to index 1.
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, a, 0), 0);
    m_ctrl.AddVehicleUnit(m_vehicle, ghost, 1);  // may be refused; then nothing dangles
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, b, 2), 0);
    Start();
    int n = 0;
    ASSERT_EQ(m_mgr->GetUnitCount(&n), 0);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(Same(UnitId(0), a));
    EXPECT_TRUE(Same(UnitId(1), b));
    // Starts at 1 so that the 0 below must have been written. The entry has to be gone from the
    // controller's list, not just hidden by the manager.
    int has = 1;
    m_ctrl.IsVehicleHasUnit(m_vehicle, ghost, &has);
    EXPECT_EQ(has, 0);
    IVehicleVIUnit* u = nullptr;
    EXPECT_EQ(m_mgr->GetUnitByIdx(2, &u), -4);
    EXPECT_EQ(u, nullptr);
    u = Unit(1);
    ASSERT_NE(u, nullptr);
    int meters = 0;
    u->GetMeterCount(&meters);
    EXPECT_EQ(meters, 2);
    tagMonitorValue_t v{};
    // Index 2 is one past the board's two meters. The marker 77 shows that a refused index does
    // not touch the output.
    v.iValue = 77;
    EXPECT_EQ(u->GetMeterStatValueByIdx(2, 1, &v), -1);
    EXPECT_EQ(v.iValue, 77);
    u->Release();
}

TEST_F(VIMgr, ListEventsFollowTheVehiclesListAndIgnoreOtherVehicles)
{
    _taguuid_t a = Board({1052}), b = Board({1051}), c = Board({4110});
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, a, 0), 0);
    Start();
    // The manager is not called here. It learns of the board through the controller's list event,
    // and the count below depends on that.
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, b, 1), 0);
    int n = 0;
    m_mgr->GetUnitCount(&n);
    ASSERT_EQ(n, 2);
    // Another vehicle's events change nothing.
    _taguuid_t other{};
    other.Data1 = 0x07E4;
    ASSERT_EQ(m_ctrl.AddVehicleUnit(other, c, 0), 0);
    // These two handlers are called directly with a board and positions that do exist in this
    // vehicle's list. Without a check of the vehicle id, a would be removed or swapped with b.
    m_mgr->OnRemoved(other, a);
    m_mgr->OnExchangeUnit(other, 0, 1);
    m_mgr->GetUnitCount(&n);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(Same(UnitId(0), a));
    ASSERT_EQ(m_ctrl.ExchangeVehicleUnit(m_vehicle, 0, 1), 0);
    EXPECT_TRUE(Same(UnitId(0), b));
    // The watched board goes: the watch is cleared and its folder deleted.
    CRecordingUnitListen listen;
    ASSERT_EQ(m_mgr->SetWatchUnit(a, &listen), 0);
    m_mgr->ForceSaveToFileSys();
    // A subfolder makes the board's folder non-empty, so deleting it must be recursive.
    fs::create_directories(UnitDir(a) + "x");
    ASSERT_EQ(m_ctrl.RemoveVehicleUnit(m_vehicle, a), 0);
    m_mgr->GetUnitCount(&n);
    EXPECT_EQ(n, 1);
    EXPECT_FALSE(Exists(UnitDir(a)));
    _tagVSDAContentRequest_t fast{}, slow{};
    m_mgr->GetPollRequest(&fast, &slow);  // no crash on a stale watch; nothing watched
    m_mgr->Process();
    EXPECT_EQ(listen.calls, 0);
    // A full resynchronisation with a changed list.
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, c, 0), 0);
    // The list is now c, b. The manager already followed the addition by event, so the
    // resynchronisation must neither attach c twice nor change the order.
    m_mgr->OnUpdatedAll();
    m_mgr->GetUnitCount(&n);
    ASSERT_EQ(n, 2);
    EXPECT_TRUE(Same(UnitId(0), c));
    EXPECT_TRUE(Same(UnitId(1), b));
}

TEST_F(VIMgr, InitRemovesOnlyStaleBoardFolders)
{
    _taguuid_t a = Board({1052});
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, a, 0), 0);
    _taguuid_t stale{};
    stale.Data1 = 0x57A1E;
    // These entries must exist before Start, since the clean-up happens while the manager
    // initialises. They cover a listed board's folder, an unlisted one, a folder whose name is no
    // uuid and a plain file.
    fs::create_directories(UnitDir(a) + "keep");
    fs::create_directories(UnitDir(stale) + "sub");
    fs::create_directories(VehicleDir() + "vi/not-a-uuid");
    DashTest::WriteBytes(VehicleDir() + "vi/" + DashTest::UuidText(stale) + ".db", {1, 2, 3});
    Start();
    EXPECT_TRUE(Exists(UnitDir(a) + "keep"));
    EXPECT_FALSE(Exists(UnitDir(stale)));
    EXPECT_TRUE(Exists(VehicleDir() + "vi/not-a-uuid"));
    EXPECT_TRUE(Exists(VehicleDir() + "vi/" + DashTest::UuidText(stale) + ".db")) << "files stay";
}

// A damaged board list or board file (bytes 4-15 flipped, both copies, a
// folder in its place) never costs the vehicle its board folder with the
// statistics; the list comes back from its backup where it has one, else it
// is rebuilt from the board folders, and the vehicle's board folders list its
// boards again. An entry whose board file cannot be read stays in the
// vehicle's list. A board added to a rebuilt list survives the next start.
TEST_F(VIMgr, DamagedBoardFilesKeepTheBoardAndItsStatistics)
{
    const _taguuid_t a = Board({1052});
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, a, 0), 0);
    Start();
    fs::create_directories(UnitDir(a) + "keep");
    // The manager goes first, then the controller saves and shuts down, so the files copied below
    // are complete and nobody writes to them any more.
    m_mgr.reset();
    ASSERT_EQ(m_ctrl.ForceSaveToFileSys(), 0);
    m_ctrl.Uninit();
    const std::string units = m_core->m_dir + "vi_units/";
    std::string boardFile;
    for (const auto& e : fs::recursive_directory_iterator(units)) {
        // The board file is searched by name, so the test does not depend on the folder it is kept
        // in. The ASSERT below catches a layout where it is not found.
        if (e.path().filename() == DashTest::UuidText(a) + ".db") boardFile = e.path().string();
    }
    ASSERT_FALSE(boardFile.empty());
    // Every round starts from this undamaged copy, otherwise the damage of one round would carry
    // over into the next.
    const std::string pristine = m_core->m_dir + "pristine_units/";
    fs::copy(units, pristine, fs::copy_options::recursive);
    // The board list and the board's own file are damaged separately, because they recover
    // differently: the list can be rebuilt from folders, the board's content cannot.
    const struct {
        const char* name;
        std::string file;
    } targets[] = {{"board list", units + "mgr.db"}, {"board file", boardFile}};
    for (const auto& target : targets) {
        for (kvtest::Damage d : kvtest::AllDamage()) {
            SCOPED_TRACE(std::string(target.name) + ": " + kvtest::DamageName(d));
            // Only the controller's folder is put back. The vehicle's folder with the statistics
            // lives on through all rounds, and that is what the test is about.
            fs::remove_all(units);
            fs::copy(pristine, units, fs::copy_options::recursive);
            kvtest::DamageFile(target.file, d);
            _taguuid_t added{};
            // The first start meets the damage and adds a board. The second checks that what the
            // first one saved holds that board too.
            for (int start = 0; start < 2; ++start) {
                SCOPED_TRACE(start);
                ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
                Start();
                EXPECT_TRUE(Exists(UnitDir(a) + "keep"));
                int listed = 0;
                m_ctrl.IsVehicleHasUnit(m_vehicle, a, &listed);
                EXPECT_EQ(listed, 1);
                int n = 0;
                m_mgr->GetUnitCount(&n);
                // A board file with a damaged head, or a folder in its place, is
                // read from its good backup; with both copies damaged, or no
                // backup, the board stays listed but is not shown.
                const int shown =
                    target.file != boardFile || d == kvtest::Damage::Folder || d == kvtest::Damage::HeadFlip ? 1 : 0;
                // The second start also shows the added board. With both copies of the board file
                // damaged that makes 0 and then 1, with a readable backup 1 and then 2.
                EXPECT_EQ(n, shown + start) << "boards shown";
                if (start == 0) {
                    added = Board({1051});
                    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, added, 1), 0);
                } else {
                    m_ctrl.IsVehicleHasUnit(m_vehicle, added, &listed);
                    EXPECT_EQ(listed, 1) << "a board added after the damage";
                    // The vehicle's folder is not restored between rounds, so the added board must
                    // leave the vehicle here. Its folder would otherwise bring it back when a
                    // later round rebuilds the list from the folders.
                    m_ctrl.RemoveVehicleUnit(m_vehicle, added);
                    m_ctrl.RemoveUnit(added);
                }
                m_mgr.reset();
                m_ctrl.ForceSaveToFileSys();
                m_ctrl.Uninit();
            }
        }
    }
    // Each round ends with the controller shut down, but TearDown expects it initialised as SetUp
    // left it.
    ASSERT_EQ(m_ctrl.Init(&m_core->m_tb), 0);
}

TEST_F(VIMgr, PollRequestsWhileNotConnected)
{
    Start();
    _tagVSDAContentRequest_t fast, slow;
    // The pattern fills both requests with set bits, so the counts below hold only if the call
    // clears them before it sets its own.
    std::memset(&fast, 0xEE, sizeof(fast));
    std::memset(&slow, 0xEE, sizeof(slow));
    ASSERT_EQ(m_mgr->GetPollRequest(&fast, &slow), 0);
    EXPECT_EQ(fast.nKind, 1);
    EXPECT_EQ(CountPidSupportBits(fast.ucPids, 264), 2);
    // In OBD-II, PID 0x0C is engine speed and 0x0D is vehicle speed. These two are asked for even
    // without any board.
    EXPECT_EQ(IsPidSupportBit(fast.ucPids, 0x0C), 1);
    EXPECT_EQ(IsPidSupportBit(fast.ucPids, 0x0D), 1);
    EXPECT_EQ(slow.nKind, 0);
    EXPECT_EQ(CountPidSupportBits(slow.ucPids, 264), 0);
    // With a board but no connection the boards add nothing.
    _taguuid_t a = Board({1039});
    ASSERT_EQ(m_ctrl.AddVehicleUnit(m_vehicle, a, 0), 0);
    m_mgr->GetPollRequest(&fast, &slow);
    // A board turns the slow request on, but its PID set stays empty until there is a connection.
    EXPECT_EQ(slow.nKind, 1);
    EXPECT_EQ(CountPidSupportBits(slow.ucPids, 264), 0);
}

TEST_F(VIMgr, SupportedItemsFromThePhoneChannels)
{
    CFakePS ps;
    CFakeOS os;
    Start();
    int n = 0;
    int item = 0;
    ASSERT_EQ(m_mgr->GetSupportItemCount(&n), 0);
    // With neither channel set, item 1 is all that is left.
    EXPECT_EQ(n, 1);
    EXPECT_EQ(m_mgr->GetSupportItemByIdx(0, &item), 0);
    EXPECT_EQ(item, 1);
    EXPECT_EQ(m_mgr->GetSupportItemByIdx(1, &item), -1);
    m_vtb.m_pPSChunnel = &ps;
    m_vtb.m_pOSChunnel = &os;
    // From here the fakes answer. The manager is not started again, so it has to ask the channels
    // at each call and not keep the list from its start.
    ps.fixKind = 2;
    ps.caps = 0x05;  // types 1 and 3
    os.caps = 0x02;  // type 2
    std::vector<int> items;
    m_mgr->GetSupportItemCount(&n);
    for (int i = 0; i < n; ++i) {
        m_mgr->GetSupportItemByIdx(i, &item);
        items.push_back(item);
    }
    // The comparison also fixes the order, which is ascending.
    EXPECT_EQ(items, (std::vector<int>{1, 2, 257, 4111, 4112}));
    struct Case {
        int item, expect;
    } cases[] = {{1, 1}, {2, 0}, {3, 1}, {256, 0}, {257, 1}, {1052, 0}, {4096, 1}, {4109, 1}, {4110, 1},
                 {4100, 0}, {4111, 1}, {4112, 1}, {9999, 0}, {0, 0}};
    for (const Case& c : cases) {
        // Starts at -1, so an item for which no answer is written fails the comparison instead of
        // passing as 0.
        int on = -1;
        ASSERT_EQ(m_mgr->IsItemSupport(c.item, &on), 0);
        EXPECT_EQ(on, c.expect) << c.item;
    }
    ps.fixKind = 1;
    m_mgr->GetSupportItemCount(&n);
    EXPECT_EQ(n, 4) << "1, 2, 3 and the phone item";
    // The fakes end with this test body while the manager lives on until TearDown, so the tool box
    // must not keep pointing at them.
    m_vtb.m_pPSChunnel = nullptr;
    m_vtb.m_pOSChunnel = nullptr;
}

TEST_F(VIMgr, CurrentPositionTakesTheFixTimeOnlyForKindTwo)
{
    CFakePS ps;
    Start();
    tagPoint_t p{};
    // The -1 values show that a failed call leaves its outputs alone.
    int kind = -1, time = -1;
    EXPECT_EQ(m_mgr->GetCurPos(&p, &kind, &time), -17) << "no channel";
    m_vtb.m_pPSChunnel = &ps;
    EXPECT_EQ(m_mgr->GetCurPos(&p, &kind, &time), -17) << "no record";
    EXPECT_EQ(kind, -1);
    ps.has = true;
    // The record carries two times in different units: the sample time in milliseconds and the fix
    // time in seconds. They lie more than 100 s apart, so the result tells which one was used.
    ps.rec.u64Time = 1700000123456ull;
    ps.rec.iFixTime = 1699999999;
    ps.rec.iFixKind = 1;
    ps.rec.ptPos = {11640000, 3990000};
    ASSERT_EQ(m_mgr->GetCurPos(&p, &kind, &time), 0);
    EXPECT_EQ(p.x, 11640000);
    EXPECT_EQ(kind, 1);
    // Kind 1 takes the sample time: 1700000123456 / 1000 is 1700000123, with the rest cut off.
    EXPECT_EQ(time, 1700000123);
    ps.rec.iFixKind = 2;
    m_mgr->GetCurPos(&p, &kind, &time);
    EXPECT_EQ(time, 1699999999);
    m_vtb.m_pPSChunnel = nullptr;
}

TEST_F(VIMgr, MileageFromAnImportedTourAndTheDynaInfoOperations)
{
    Start();
    // One distance goes into both the total and the drive counter, and the change is marked as not
    // yet synchronised.
    m_mgr->AddMileageAndTime(1000, 60);
    int total = 0, drive = 0, time = 0, changed = 0, ver = -1;
    ASSERT_EQ(m_mgr->GetDynaInfo(&total, &drive, &time), 0);
    EXPECT_EQ(total, 1000);
    EXPECT_EQ(drive, 1000);
    EXPECT_EQ(time, 60);
    m_mgr->GetDynaInfoChanged(&changed);
    EXPECT_EQ(changed, 1);
    // Synchronising replaces the counters instead of adding to them, stores the version and clears
    // the changed flag.
    ASSERT_EQ(m_mgr->SyncDynaInfo(5000, 4000, 300, 7), 0);
    m_mgr->GetDynaInfoSyncVer(&ver);
    m_mgr->GetDynaInfoChanged(&changed);
    EXPECT_EQ(ver, 7);
    EXPECT_EQ(changed, 0);
    // Adds to the synchronised values, not to the earlier ones: 5000 + 10, 4000 + 10 and 300 + 1.
    m_mgr->AddMileageAndTime(10, 1);
    m_mgr->GetDynaInfo(&total, &drive, &time);
    EXPECT_EQ(total, 5010);
    EXPECT_EQ(drive, 4010);
    EXPECT_EQ(time, 301);
    // Uninit writes the counters; a new manager reads them back.
    m_mgr->Uninit();
    Start();
    m_mgr->GetDynaInfo(&total, &drive, &time);
    EXPECT_EQ(total, 5010);
    m_mgr->GetDynaInfoSyncVer(&ver);
    EXPECT_EQ(ver, 7);
}

namespace {
// Counts the two events separately, so a test can tell a mileage change from a change of driving
// time alone.
class CRecordingMgrListen : public IVehicleVIMgrListen {
public:
    void OnVehicleMileageUpdate() override { ++mileage; }
    void OnVehicleDriveInfoUpdate() override { ++driveInfo; }
    int mileage = 0;
    int driveInfo = 0;
};
} // namespace

TEST_F(VIMgr, AnImportedTourTellsTheListenerWhatChanged)
{
    Start();
    CRecordingMgrListen listen;
    ASSERT_EQ(m_mgr->SetListener(&listen), 0);
    // A distance raises both events, once each, although two distance counters and the time
    // change.
    m_mgr->AddMileageAndTime(1000, 60);
    EXPECT_EQ(listen.mileage, 1);
    EXPECT_EQ(listen.driveInfo, 1);
    m_mgr->AddMileageAndTime(0, 0);
    EXPECT_EQ(listen.mileage, 1) << "nothing changed";
    EXPECT_EQ(listen.driveInfo, 1);
    m_mgr->AddMileageAndTime(0, 5);
    EXPECT_EQ(listen.mileage, 1) << "time alone is no mileage";
    EXPECT_EQ(listen.driveInfo, 2);
    // Not connected: Process moves no counter.
    EXPECT_EQ(m_mgr->Process(), 0);
    EXPECT_EQ(listen.mileage, 1);
    EXPECT_EQ(listen.driveInfo, 2);
    // The listener is a local object and the manager outlives it until TearDown, so it is taken
    // off here. The call after it shows that no event arrives any more.
    ASSERT_EQ(m_mgr->ClearListener(), 0);
    m_mgr->AddMileageAndTime(10, 1);
    EXPECT_EQ(listen.mileage, 1);
    EXPECT_EQ(listen.driveInfo, 2);
}

// ----- the dynamic-info record on its own

class DynaInfo : public DashTest::DashFixture {
protected:
    // Needs neither controller nor manager, because the record is given the vehicle's tool box
    // directly. The tool box must have its uuid before the path is built from the vehicle's
    // folder.
    void SetUp() override
    {
        DashFixture::SetUp();
        m_vehicle.Data1 = 0xD1;
        m_vtb.SetCoreTools(&m_core->m_tb);
        m_vtb.SetUuid(&m_vehicle);
        m_path = std::string(m_vtb.GetVehicleDir()) + "vi/dyna_info.db";
    }
    std::vector<uint8_t> File() { return DashTest::ReadBytes(m_path); }
    CVehicleToolBox m_vtb;
    _taguuid_t m_vehicle{};
    std::string m_path;
};

TEST_F(DynaInfo, WritesLazilyEvery100001MsAndAtOnceWhenForced)
{
    // Sets the tick by hand, since the write delay is measured on it. A new record counts from
    // tick 0.
    SysTestClockSetTick(50000);
    auto d = std::make_unique<CVehicleDynaInfo>(&m_vtb);
    d->SetDriveDist(500);
    EXPECT_FALSE(Exists(m_path)) << "the tick has not reached 100,001 since 0";
    SysTestClockSetTick(100001);
    d->SetDriveDist(500);
    EXPECT_FALSE(Exists(m_path)) << "an unchanged value writes nothing";
    // A real change with the delay over writes the whole record, including the distance of 500
    // held back since tick 50000.
    d->SetDriveTime(9);
    ASSERT_TRUE(Exists(m_path));
    std::vector<uint8_t> b = File();
    // A 16-byte head and five 32-bit fields: sync version at 16, total distance at 20, drive
    // distance at 24, drive time at 28 and the changed flag at 32.
    ASSERT_EQ(b.size(), 36u);
    EXPECT_EQ(DashTest::U32(b, 0), 1u);
    EXPECT_EQ(DashTest::U32(b, 12), 20u);
    EXPECT_EQ(DashTest::U32(b, 24), 500u);
    EXPECT_EQ(DashTest::U32(b, 28), 9u);
    EXPECT_EQ(DashTest::U32(b, 32), 1u) << "changed";
    SysTestClockAdvance(50000);
    d->SetTotalDist(7);
    // The last write was at tick 100001, so this reaches 200001, exactly 100,000 ms later, which
    // is still too early. One more millisecond lets the next change through.
    SysTestClockAdvance(50000);
    d->SetTotalDist(8);
    EXPECT_EQ(DashTest::U32(File(), 20), 0u) << "two changes within 100,000 ms of the write wait";
    SysTestClockAdvance(1);
    d->SetTotalDist(9);
    EXPECT_EQ(DashTest::U32(File(), 20), 9u);
    // The tick has not moved since the last write, so this change alone stays in memory and the
    // forced save has to bring it to the file.
    d->SetTotalDist(10);
    d->Save(1);
    EXPECT_EQ(DashTest::U32(File(), 20), 10u);
    // Sync with unchanged counters still writes version and flag.
    d->Sync(10, 500, 9, 3);
    b = File();
    EXPECT_EQ(DashTest::U32(b, 16), 3u);
    EXPECT_EQ(DashTest::U32(b, 32), 0u);
    // Any change after a synchronisation sets the flag again.
    d->SetDriveTime(10);
    EXPECT_EQ(d->GetChanged(), 1);
}

TEST_F(DynaInfo, DamagedOrForeignFilesLeaveZeroCounters)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        int total;
    };
    // Builds a file from a head of version, 1, head size 16 and body size, followed by the fields.
    // The stated size is passed separately so that it can disagree with the bytes that follow.
    auto rec = [](uint32_t v1, uint32_t size, std::vector<int32_t> fields) {
        std::vector<uint8_t> b(16 + 4 * fields.size());
        uint32_t head[4] = {v1, 1, 16, size};
        std::memcpy(b.data(), head, 16);
        std::memcpy(b.data() + 16, fields.data(), 4 * fields.size());
        return b;
    };
    std::vector<Case> cases = {
        {"good", rec(1, 20, {1, 2, 3, 4, 0}), 2},
        {"newer version", rec(2, 20, {1, 2, 3, 4, 0}), 0},
        {"short block", rec(1, 8, {1, 77}), 77},
        {"size past the end", rec(1, 400, {1, 2, 3, 4, 0}), 0},
        {"truncated head", std::vector<uint8_t>{1, 0, 0}, 0},
        {"negative total distance", rec(1, 20, {1, -2, 3, 4, 0}), 0},
        {"negative drive distance", rec(1, 20, {1, 2, -3, 4, 0}), 0},
        {"negative drive time", rec(1, 20, {1, 2, 3, -1, 0}), 0},
        {"changed flag 2", rec(1, 20, {1, 2, 3, 4, 2}), 0},
        {"negative sync version", rec(1, 20, {-1, 2, 3, 4, 1}), 2},
    };
    for (const Case& c : cases) {
        // Check value and backup of the previous case are removed, or its good counters could be
        // read in place of this case's bytes. The commit then makes the check value fit, so the
        // record's own checks decide.
        fs::remove(m_path + ".crc");
        fs::remove(m_path + ".sto");
        DashTest::WriteBytes(m_path, c.bytes);
        SysSafeFileCommit(m_path.c_str());
        CVehicleDynaInfo d(&m_vtb);
        EXPECT_EQ(d.GetTotalDist(), c.total) << c.what;
        // A stated size of 8 covers the sync version and the total distance, so 77 is read while
        // the second distance is not.
        if (c.total == 77) {
            EXPECT_EQ(d.GetDriveDist(), 0) << "fields the block does not cover stay 0";
        }
    }
}

// A record the check value passes but whose values are out of range (bytes
// flipped inside the body) is refused like a damaged file: the backup's
// counters are read and restored over it.
TEST_F(DynaInfo, OutOfRangeValuesFallBackToTheBackup)
{
    {
        // The inner scope ends the object before the file is read, and the synchronisation writes
        // at once, so the file and its backup hold these counters.
        CVehicleDynaInfo d(&m_vtb);
        d.Sync(5000, 4000, 300, 7);
    }
    const std::vector<uint8_t> good = File();
    ASSERT_EQ(good.size(), 36u);
    // These are the two distances, the drive time and the changed flag. The sync version at offset
    // 16 is left out because a negative one is accepted.
    for (int at : {20, 24, 28, 32}) {
        SCOPED_TRACE(at);
        std::vector<uint8_t> bad = good;
        // The fields are little-endian, so byte at + 3 holds the sign: 5000 is 0x00001388 and
        // becomes 0x80001388.
        bad[at + 3] = 0x80;  // the field turns negative
        DashTest::WriteBytes(m_path, bad);
        // The commit below would also replace the backup with the damaged bytes, so the good
        // backup is read before it and put back after it.
        const std::vector<uint8_t> sto = DashTest::ReadBytes(m_path + ".sto");
        SysSafeFileCommit(m_path.c_str());  // the check value now matches the damage
        DashTest::WriteBytes(m_path + ".sto", sto);
        CVehicleDynaInfo d(&m_vtb);
        EXPECT_EQ(d.GetTotalDist(), 5000);
        EXPECT_EQ(d.GetDriveDist(), 4000);
        EXPECT_EQ(d.GetDriveTime(), 300);
        EXPECT_EQ(d.GetSyncVer(), 7);
        EXPECT_EQ(File(), good) << "the backup is restored over the damaged file";
    }
}

// ----- pruning old tours when a board wrapper goes

TEST_F(VIMgr, ToursOlderThanTheKeepDaysArePrunedWithTheirSeriesFiles)
{
    _taguuid_t a = Board({1052});
    IUnitBase* base = nullptr;
    // The board comes with a reference that is held over all the wrappers below and released at
    // the end.
    ASSERT_EQ(m_ctrl.GetUnitByUuid(a, &base), 0);
    IVIUnit* board = dynamic_cast<IVIUnit*>(base);
    const int now = SysGetTime();
    // The wrapper prunes and writes its record files when it is destroyed, so each reset below is
    // the step under test.
    auto info = std::make_unique<CVehicleVIUnitInfo>(&m_vtb, board);
    CVehicleVIUnitMeterInfo* m = info->GetMeterByIdx(0);
    ASSERT_NE(m, nullptr);
    tagTourSample_t oldTour{}, edgeTour{};
    oldTour.uuid.Data1 = 1;
    // Nothing has set the keep days yet, so the default of 240 applies, which is 20,736,000 s. A
    // tour exactly that old stays and one a second older goes.
    oldTour.nBeginTime = now - 240 * 86400 - 1;
    edgeTour.uuid.Data1 = 2;
    edgeTour.nBeginTime = now - 240 * 86400;
    m->GetData()->BeginTourRecord(&oldTour);
    m->GetData()->BeginTourRecord(&edgeTour);
    char folder[SYS_MAX_PATH];
    m->GetFolder(folder);
    const std::string series1 = std::string(folder) + DashTest::UuidText(oldTour.uuid) + ".db";
    const std::string series2 = std::string(folder) + DashTest::UuidText(edgeTour.uuid) + ".db";
    DashTest::WriteBytes(series1, {1});
    // The commit puts a check value and a backup beside the old series, so the pruning has to
    // remove three files and not one.
    SysSafeFileCommit(series1.c_str());
    DashTest::WriteBytes(series2, {2});
    // A stale meter folder beside the real one goes too.
    const std::string stale = UnitDir(a) + "0000000000000000000000000000ABCD/";
    fs::create_directories(stale);
    // The uuid is copied because the meter object dies with its wrapper on the next line.
    const _taguuid_t meterId = m->GetMeterUuid();
    info.reset();
    EXPECT_FALSE(Exists(series1));
    EXPECT_FALSE(Exists(series1 + ".crc"));
    EXPECT_FALSE(Exists(series1 + ".sto"));
    EXPECT_TRUE(Exists(series2));
    EXPECT_FALSE(Exists(stale));
    info = std::make_unique<CVehicleVIUnitInfo>(&m_vtb, board);
    m = info->GetMeterById(meterId);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->GetData()->GetTourRecordCount(), 1) << "the record file was written after the pruning";
    EXPECT_EQ(m->GetData()->GetTourRecordByIdx(0)->m_nBeginTime, edgeTour.nBeginTime);
    // Shorter keep days take the other one at the next destruction.
    m_setting->SetKeepDays(10);
    info.reset();
    info = std::make_unique<CVehicleVIUnitInfo>(&m_vtb, board);
    EXPECT_EQ(info->GetMeterByIdx(0)->GetData()->GetTourRecordCount(), 0);
    // The wrapper was built on the board, so it is destroyed before the board's reference is given
    // back.
    info.reset();
    base->Release();
}
