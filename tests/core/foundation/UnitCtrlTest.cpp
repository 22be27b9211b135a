// The unit controller over the test kind: listing, vehicle lists and notifications,
// the stray-folder sweep, export and import with the cloud, data packs.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tests/core/foundation/UnitTestKind.h"
#include "tests/systemlib/system/SafeFileDamage.h"

namespace UnitsTest {
namespace {

// Drives a unit controller against real folders and checks its answers, the files it leaves and
// the events its listeners receive. SetUp opens m_ctrl on core/ under the test's folder, and
// TearDown closes it before the base fixture is torn down. Tests list units through AddUnit,
// attach them to the vehicles V1 and V2, and often call Uninit, change files on disk and call Init
// again to see what a restart makes of them. Tests of import and data packs open a second
// controller on core2/, so the two share no files.
class UnitCtrlTest : public UnitsFixture {
protected:
    void SetUp() override
    {
        UnitsFixture::SetUp();
        OpenCtrl(m_ctrl, m_box, m_dir + "core/");
    }
    void TearDown() override
    {
        m_ctrl.Uninit();
        UnitsFixture::TearDown();
    }
    static void OpenCtrl(CTestUnitCtrl& ctrl, CToolBox& box, const std::string& dataDir)
    {
        box.SetDataDir(dataDir.c_str());
        ASSERT_EQ(ctrl.Init(&box), 0);
    }
    std::string Kind() const { return m_dir + "core/test_units/"; }

    // A new listed unit with a title and a value; returns its uuid.
    _taguuid_t AddUnit(CTestUnitCtrl& ctrl, const char16_t* title, uint32_t value, int index = 999)
    {
        IUnitBase* unit = nullptr;
        EXPECT_EQ(ctrl.CreateUnit(1, &unit), 0);
        unit->SetTitle(title);
        static_cast<CTestUnit*>(unit)->SetValue(value);
        EXPECT_EQ(ctrl.AddUnit(index, unit), 0);
        _taguuid_t uuid;
        unit->GetUuid(&uuid);
        // Drops the reference CreateUnit handed out. The unit lives on because the controller
        // holds its own after AddUnit.
        unit->Release();
        return uuid;
    }

    // The folder is named after the unit's local uuid, not the uuid other code knows it by, so the
    // unit object is needed to find it. A unit that is unknown or does not load gives an empty
    // string. Tests call this before Uninit or RemoveUnit and keep the result.
    std::string LocalFolder(CTestUnitCtrl& ctrl, const _taguuid_t& uuid)
    {
        IUnitBase* unit = nullptr;
        if (ctrl.GetUnitByUuid(uuid, &unit) != 0) {
            return "";
        }
        std::string folder = Kind() + UuidText(*CTestUnitCtrlInfo::ToUnitProtocol(unit)->GetLocalUuid()) + "/";
        unit->Release();
        return folder;
    }

    static std::u16string Title(IUnitBase* unit)
    {
        char16_t title[64];
        unit->GetTitle(title);
        return title;
    }

    CToolBox m_box;
    CTestUnitCtrl m_ctrl;
    const _taguuid_t V1 = MakeUuid(0x501);
    const _taguuid_t V2 = MakeUuid(0x502);
};

// fresh never gets an Init; the controller opened by SetUp plays no part. Look-ups, list changes,
// export and save must all answer -1 here, which differs from the -17 an open controller gives for
// an unknown uuid.
TEST_F(UnitCtrlTest, EveryOperationAnswersMinusOneBeforeInit)
{
    CTestUnitCtrl fresh;
    int n = 0;
    IUnitBase* unit = nullptr;
    _taguuid_t uuid = MakeUuid(1);
    tagUnitMgrSyncInfo_t info;
    int tick = 0;
    EXPECT_EQ(fresh.GetUnitCount(&n), -1);
    EXPECT_EQ(fresh.GetUnitByUuid(uuid, &unit), -1);
    EXPECT_EQ(fresh.CreateUnit(1, &unit), -1);
    EXPECT_EQ(fresh.AddVehicleUnit(V1, uuid, 0), -1);
    EXPECT_EQ(fresh.GetSyncData(&info, &tick), -1);
    EXPECT_EQ(fresh.RemoveVehicle(V1), -1);
    EXPECT_EQ(fresh.ForceSaveToFileSys(), -1);
}

TEST_F(UnitCtrlTest, CreatedUnitsAreTemporaryUntilAdded)
{
    IUnitBase* unit = nullptr;
    // Kind 5 is not known to the test controller: the call fails and the out pointer is null.
    EXPECT_EQ(m_ctrl.CreateUnit(5, &unit), -1);
    EXPECT_EQ(unit, nullptr);
    ASSERT_EQ(m_ctrl.CreateUnit(1, &unit), 0);
    unit->SetTitle(u"temp");
    const std::string folder = Kind() + UuidText(*CTestUnitCtrlInfo::ToUnitProtocol(unit)->GetLocalUuid()) + "/";
    EXPECT_TRUE(Exists(folder));
    // This is the last reference. The unit was never listed, so its folder goes with it.
    unit->Release();
    EXPECT_FALSE(Exists(folder));

    const _taguuid_t a = AddUnit(m_ctrl, u"A", 1);
    // Index 0 puts B in front of A, so the order is B, A and index 2 is the first one out of
    // range.
    const _taguuid_t b = AddUnit(m_ctrl, u"B", 2, 0);
    int count = 0;
    m_ctrl.GetUnitCount(&count);
    EXPECT_EQ(count, 2);
    _taguuid_t first;
    ASSERT_EQ(m_ctrl.GetUnitUuidByIdx(0, &first), 0);
    EXPECT_TRUE(SameUuid(first, b));
    EXPECT_EQ(m_ctrl.GetUnitUuidByIdx(2, &first), -4);
    ASSERT_EQ(m_ctrl.GetUnitByIdx(1, &unit), 0);
    EXPECT_EQ(Title(unit), u"A");
    // One reference belongs to the controller and one to this test, so each successful look-up
    // needs its own Release.
    EXPECT_EQ(unit->GetRefCount(), 2);
    unit->Release();
    EXPECT_EQ(m_ctrl.GetUnitByUuid(MakeUuid(3), &unit), -17);
    int has = 0;
    m_ctrl.IsHasUnit(a, &has);
    EXPECT_EQ(has, 1);

    // Adding the same unit again would list it twice.
    ASSERT_EQ(m_ctrl.GetUnitByUuid(a, &unit), 0);
    EXPECT_EQ(m_ctrl.AddUnit(0, unit), -1);
    unit->Release();
}

TEST_F(UnitCtrlTest, ListedUnitsSurviveAReopenAndStrayFoldersGo)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"kept", 10);
    const std::string keptFolder = LocalFolder(m_ctrl, a);
    // Closes the controller first, so the folders below are planted between two runs and met by
    // the next Init.
    m_ctrl.Uninit();

    const std::string stray = Kind() + UuidText(MakeUuid(0xDEAD)) + "/";
    WriteBytes(stray.substr(0, stray.size() - 1) + ".txt", {1});  // a file, not a folder
    // The stray folder has a uuid for a name but no record in the list. It holds a subfolder and a
    // file, so the sweep has to remove a whole tree.
    std::string cmd = "mkdir -p '" + stray + "sub' && touch '" + stray + "sub/x'";
    ASSERT_EQ(system(cmd.c_str()), 0);
    const std::string other = Kind() + "not_a_unit/";
    ASSERT_EQ(system(("mkdir -p '" + other + "'").c_str()), 0);

    ASSERT_EQ(m_ctrl.Init(&m_box), 0);
    EXPECT_FALSE(Exists(stray));
    EXPECT_TRUE(Exists(keptFolder));
    // A folder whose name is not a uuid is not taken for a unit folder and stays.
    EXPECT_TRUE(Exists(other));
    EXPECT_TRUE(Exists(Kind() + "mgr.db"));
    IUnitBase* unit = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByUuid(a, &unit), 0);
    EXPECT_EQ(Title(unit), u"kept");
    uint32_t value = 0;
    static_cast<CTestUnit*>(unit)->GetValue(&value);
    EXPECT_EQ(value, 10u);
    unit->Release();
}

// A list written by a newer program is left to it: nothing is listed, saved
// over or swept.
TEST_F(UnitCtrlTest, UnitFoldersStayWhenTheListFileIsNewer)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"one", 1);
    const std::string fa = LocalFolder(m_ctrl, a);
    m_ctrl.Uninit();
    const std::string mgr = Kind() + "mgr.db";
    const std::vector<uint8_t> good = ReadBytes(mgr);
    std::vector<uint8_t> bad = good;
    // Byte 0 is the low byte of the version word, so the file now claims version 2.
    bad[0] = 2;
    WriteBytes(mgr, bad);
    // Brings the companion files in line with the changed bytes. Otherwise the file would count as
    // damaged and could be replaced from its backup, and the version would not be what is tested.
    SysSafeFileCommit(mgr.c_str());
    ASSERT_EQ(m_ctrl.Init(&m_box), 0);
    int count = -1;
    m_ctrl.GetUnitCount(&count);
    EXPECT_EQ(count, 0);
    // A newer list is not a damaged one: it shows as empty but is not rebuilt from the folders.
    EXPECT_EQ(m_ctrl.IsUnitListRebuilt(), 0);
    EXPECT_TRUE(Exists(fa));
    AddUnit(m_ctrl, u"meanwhile", 2);
    m_ctrl.Uninit();
    // Neither the added unit nor the closing of the controller may write to the newer file, so it
    // must match byte for byte.
    EXPECT_EQ(ReadBytes(mgr), bad);

    WriteBytes(mgr, good);
    SysSafeFileCommit(mgr.c_str());
    ASSERT_EQ(m_ctrl.Init(&m_box), 0);
    m_ctrl.GetUnitCount(&count);
    // With the old list back, only the first unit is listed; the one added meanwhile was never
    // recorded in it.
    EXPECT_EQ(count, 1);
}

// A damaged list (bytes 4-15 flipped, both copies, a folder in its place) is
// taken from its backup, or rebuilt from the unit folders: every unit with a
// unit file is listed again (one that does not load too), nothing is swept
// or sent to the cloud in that run, a vehicle's list comes back from what the
// vehicle names, and a unit added meanwhile survives the next start, when
// the rebuilt list is trusted again.
TEST_F(UnitCtrlTest, ADamagedListIsRebuiltFromTheUnitFolders)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"one", 1);
    const _taguuid_t b = AddUnit(m_ctrl, u"two", 2);
    const _taguuid_t c = AddUnit(m_ctrl, u"broken", 3);
    m_ctrl.AddVehicleUnit(V1, b, 0);
    m_ctrl.AddVehicleUnit(V1, a, 1);
    const std::string fa = LocalFolder(m_ctrl, a);
    const std::string fb = LocalFolder(m_ctrl, b);
    const std::string fc = LocalFolder(m_ctrl, c);
    m_ctrl.Uninit();
    const std::string cFile = fc + UuidText(c) + ".db";
    WriteBytes(cFile, {9, 9, 9});
    // Removes the backup copy as well, so the broken unit file cannot be restored and the unit
    // stays unreadable in every round.
    std::remove((cFile + ".sto").c_str());
    // A folder with a uuid for a name but no unit file in it. Whether it survives tells a trusted
    // list, which sweeps, from a rebuilt one, which does not.
    const std::string noUnit = Kind() + UuidText(MakeUuid(0xE3)) + "/";
    ASSERT_EQ(system(("mkdir -p '" + noUnit + "' && touch '" + noUnit + "x'").c_str()), 0);
    // Taken while the controller is closed. Each round starts again from this copy, so one kind of
    // damage does not carry over into the next.
    const std::string pristine = m_dir + "pristine/";
    ASSERT_EQ(system(("cp -a '" + Kind() + "' '" + pristine + "'").c_str()), 0);
    const std::string mgr = Kind() + "mgr.db";

    for (kvtest::Damage d : kvtest::AllDamage()) {
        SCOPED_TRACE(kvtest::DamageName(d));
        ASSERT_EQ(system(("rm -rf '" + Kind() + "' && cp -a '" + pristine + "' '" + Kind() + "'").c_str()), 0);
        kvtest::DamageFile(mgr, d);
        // These two kinds of damage leave a usable backup, so the list returns complete. The
        // others force a rebuild from the unit folders, which knows the units but not the
        // vehicles' lists.
        const bool fromBackup = d == kvtest::Damage::HeadFlip || d == kvtest::Damage::Folder;
        ASSERT_EQ(m_ctrl.Init(&m_box), 0);
        EXPECT_EQ(m_ctrl.IsUnitListRebuilt(), fromBackup ? 0 : 1);
        int count = 0;
        m_ctrl.GetUnitCount(&count);
        EXPECT_EQ(count, 3);
        for (const _taguuid_t& u : {a, b, c}) {
            EXPECT_EQ(m_ctrl.IsUnitListed(u), 1);
        }
        IUnitBase* unit = nullptr;
        ASSERT_EQ(m_ctrl.GetUnitByUuid(a, &unit), 0);
        EXPECT_EQ(Title(unit), u"one");
        unit->Release();
        // The unreadable unit is listed, but there is no object to hand out. Listing it keeps its
        // folder from being taken for a stray one.
        EXPECT_EQ(m_ctrl.GetUnitByUuid(c, &unit), -17);
        for (const std::string& folder : {fa, fb, fc}) {
            EXPECT_TRUE(Exists(folder)) << folder;
        }
        // A trusted list (its backup) sweeps the folder without a unit file.
        EXPECT_EQ(Exists(noUnit), !fromBackup);
        int n = 0;
        m_ctrl.GetVehicleUnitCount(V1, &n);
        if (fromBackup) {
            EXPECT_EQ(n, 2);
        } else {
            EXPECT_EQ(n, 0);
            EXPECT_EQ(m_ctrl.IsUnitListTrusted(), 0);
            // What the vehicle's own folders name; an unknown unit is not taken.
            EXPECT_EQ(m_ctrl.RestoreVehicleUnits(V1, {b, MakeUuid(0x77), a}), 2);
            EXPECT_EQ(m_ctrl.RestoreVehicleUnits(V1, {c}), 0) << "only while the vehicle has no list";
            m_ctrl.GetVehicleUnitCount(V1, &n);
            EXPECT_EQ(n, 2);
            tagUnitMgrSyncInfo_t info;
            int tick = 0;
            // Changes the list on purpose, so the 10 that follows comes from the rebuilt state and
            // not from a lack of changes.
            m_ctrl.AddVehicleUnit(V2, a, 0);
            EXPECT_EQ(m_ctrl.GetSyncData(&info, &tick), 10) << "a rebuilt list is not sent up";
        }
        const _taguuid_t added = AddUnit(m_ctrl, u"meanwhile", 4);
        m_ctrl.Uninit();
        EXPECT_EQ(Exists(noUnit), !fromBackup) << "no sweep under a rebuilt list";

        // The second start reads the list written during the rebuilt run. It is an ordinary list
        // again: 3 units plus the one added gives 4, and V1 has its two entries in both branches.
        ASSERT_EQ(m_ctrl.Init(&m_box), 0);
        EXPECT_EQ(m_ctrl.IsUnitListRebuilt(), 0);
        EXPECT_EQ(m_ctrl.IsUnitListTrusted(), 1);
        m_ctrl.GetUnitCount(&count);
        EXPECT_EQ(count, 4);
        EXPECT_EQ(m_ctrl.IsUnitListed(added), 1);
        EXPECT_EQ(m_ctrl.IsUnitListed(c), 1);
        m_ctrl.GetVehicleUnitCount(V1, &n);
        EXPECT_EQ(n, 2);
        for (const std::string& folder : {fa, fb, fc}) {
            EXPECT_TRUE(Exists(folder)) << folder;
        }
        if (d == kvtest::Damage::Folder || d == kvtest::Damage::FolderNoBackup) {
            EXPECT_TRUE(Exists(mgr + ".damaged/inside")) << "the folder in the list's way is kept aside";
        }
        // The next round deletes and replaces the whole folder, so the controller must be closed
        // by then.
        m_ctrl.Uninit();
    }
    ASSERT_EQ(m_ctrl.Init(&m_box), 0);
}

TEST_F(UnitCtrlTest, VehicleListChangesReachTheListeners)
{
    CRecordingListen listen;
    m_ctrl.RegUnitsListener(&listen);
    m_ctrl.RegUnitsListener(&listen);  // registered once
    const _taguuid_t a = AddUnit(m_ctrl, u"A", 1);
    const _taguuid_t b = AddUnit(m_ctrl, u"B", 2);

    EXPECT_EQ(m_ctrl.AddVehicleUnit(V1, a, 0), 0);
    // A vehicle may hold the same unit twice, and an index past the end is cut to the end: 50
    // becomes 1 here. Inserting b at 1 then gives a, b, a.
    EXPECT_EQ(m_ctrl.AddVehicleUnit(V1, a, 50), 0);
    EXPECT_EQ(m_ctrl.AddVehicleUnit(V1, b, 1), 0);
    EXPECT_EQ(listen.events, (std::vector<std::string>{"added 0", "added 1", "added 1"}));
    int count = 0;
    m_ctrl.GetVehicleUnitCount(V1, &count);
    EXPECT_EQ(count, 3);
    listen.events.clear();

    // Calls that change nothing are told apart by their answers: 10 when both positions are the
    // same, -4 for a position or unit the list does not have, -1 for a vehicle without a list.
    // None of them may reach the listener.
    EXPECT_EQ(m_ctrl.ExchangeVehicleUnit(V1, 1, 1), 10);
    EXPECT_EQ(m_ctrl.ExchangeVehicleUnit(V1, 0, 3), -4);
    EXPECT_EQ(m_ctrl.ExchangeVehicleUnit(V2, 0, 1), -1);
    EXPECT_EQ(m_ctrl.ReplaceVehicleUnit(V1, 2, 2), 10);
    EXPECT_EQ(m_ctrl.RemoveVehicleUnit(V1, MakeUuid(9)), -4);
    EXPECT_EQ(m_ctrl.RemoveVehicleUnit(V2, a), -1);
    EXPECT_TRUE(listen.events.empty());

    // Both ends hold a, so the order looks the same afterwards, but the exchange counts as done
    // and is reported.
    EXPECT_EQ(m_ctrl.ExchangeVehicleUnit(V1, 0, 2), 0);
    EXPECT_EQ(m_ctrl.ReplaceVehicleUnit(V1, 2, 0), 0);
    // Takes b out of the three entries and leaves a twice, which is why ClearVehicleUnits reports
    // two removals further down.
    EXPECT_EQ(m_ctrl.RemoveVehicleUnit(V1, b), 0);
    EXPECT_EQ(listen.events, (std::vector<std::string>{"exchange 0 2", "replace 2 0", "removed"}));
    listen.events.clear();

    // Editing a unit reaches every vehicle that uses it (V1 holds a twice: one list).
    m_ctrl.AddVehicleUnit(V2, a, 0);
    listen.events.clear();
    IUnitBase* unit = nullptr;
    m_ctrl.GetUnitByUuid(a, &unit);
    unit->SetTitle(u"A2");
    unit->Release();
    // One report for each vehicle, not for each entry: V1 and V2 give 2, although a stands in
    // three places.
    EXPECT_EQ(listen.Count("updated"), 2);
    int modified = 0;
    m_ctrl.IsModified(&modified);
    EXPECT_EQ(modified, 1);

    listen.events.clear();
    EXPECT_EQ(m_ctrl.ClearVehicleUnits(V1), 0);
    EXPECT_EQ(listen.events, (std::vector<std::string>{"removed", "removed"}));
    m_ctrl.GetVehicleUnitCount(V1, &count);
    EXPECT_EQ(count, 0);

    m_ctrl.UnregUnitsListener(&listen);
    m_ctrl.AddVehicleUnit(V1, b, 0);
    // The two events are those of the clearing above; the addition after unregistering adds none.
    EXPECT_EQ(listen.events.size(), 2u);
}

TEST_F(UnitCtrlTest, RemovingAUnitUsedByTwoVehicles)
{
    CRecordingListen listen;
    m_ctrl.RegUnitsListener(&listen);
    const _taguuid_t a = AddUnit(m_ctrl, u"A", 1);
    const _taguuid_t b = AddUnit(m_ctrl, u"B", 1);
    m_ctrl.AddVehicleUnit(V1, a, 0);
    m_ctrl.AddVehicleUnit(V2, a, 0);
    int vehicles = 0;
    m_ctrl.GetUnitVehicleCount(a, &vehicles);
    EXPECT_EQ(vehicles, 2);
    const std::string folder = LocalFolder(m_ctrl, a);
    IUnitBase* held = nullptr;
    m_ctrl.GetUnitByUuid(a, &held);  // a vehicle manager still shows it
    listen.events.clear();

    EXPECT_EQ(m_ctrl.RemoveUnit(a), 0);
    // One removal for each vehicle that listed the unit.
    EXPECT_EQ(listen.Count("removed"), 2);
    EXPECT_FALSE(Exists(folder));
    // The unit is already gone, so a second removal is an error.
    EXPECT_EQ(m_ctrl.RemoveUnit(a), -1);
    // Opens the list file on its own, beside the running controller, to show that the removal has
    // already reached the disk and only b is left.
    CUnitMgrDataAccess mgr((Kind() + "mgr.db").c_str());
    EXPECT_EQ(mgr.IsHasUnit(a), 0);
    EXPECT_EQ(mgr.GetUnitCount(), 1);

    // The held unit no longer reports here and does not bring its folder back.
    listen.events.clear();
    // The test still owns a reference, so the object is alive after its removal. Editing and
    // releasing it must work without a report and without writing its folder again.
    held->SetTitle(u"orphan");
    held->Release();
    EXPECT_TRUE(listen.events.empty());
    EXPECT_FALSE(Exists(folder));
    (void)b;
}

TEST_F(UnitCtrlTest, UpdateUnitRefreshesACopyFromItsParent)
{
    CRecordingListen listen;
    m_ctrl.RegUnitsListener(&listen);
    const _taguuid_t parentUuid = AddUnit(m_ctrl, u"parent", 1);
    IUnitBase* parent = nullptr;
    m_ctrl.GetUnitByUuid(parentUuid, &parent);
    IUnitBase* copy = nullptr;
    ASSERT_EQ(m_ctrl.AddCopyUnit(0, parent, &copy), 0);
    _taguuid_t copyUuid;
    copy->GetUuid(&copyUuid);
    // The copy is listed at once, and the caller gets a reference of its own next to the
    // controller's.
    EXPECT_EQ(copy->GetRefCount(), 2);
    m_ctrl.AddVehicleUnit(V1, copyUuid, 0);

    parent->SetTitle(u"parent v2");
    static_cast<CTestUnit*>(parent)->SetValue(99);
    uint32_t parentVersion = 0;
    parent->GetVersion(&parentVersion);
    EXPECT_EQ(parentVersion, 5u);  // created 1, titled, valued, then two more edits
    copy->SetDesc(u"local edit");  // version 2, attribute 4
    listen.events.clear();

    // The unit passed in must be the parent of the one named. Here the roles are swapped, so the
    // call is refused with the same -17 as an unknown uuid.
    EXPECT_EQ(m_ctrl.UpdateUnit(parentUuid, copy), -17);  // not the parent's parent
    EXPECT_EQ(m_ctrl.UpdateUnit(MakeUuid(4), parent), -17);
    ASSERT_EQ(m_ctrl.UpdateUnit(copyUuid, parent), 0);
    uint32_t v = 0;
    copy->GetVersion(&v);
    // The update takes the parent's title and value and drops the local edit: version goes from 2
    // back to 1 and the attribute from 4 to 3. The parent version becomes 5, which records the
    // state that was copied.
    EXPECT_EQ(v, 1u);
    copy->GetAttr(&v);
    EXPECT_EQ(v, 3u);
    copy->GetParentVersion(&v);
    EXPECT_EQ(v, parentVersion);
    static_cast<CTestUnit*>(copy)->GetValue(&v);
    EXPECT_EQ(v, 99u);
    EXPECT_EQ(Title(copy), u"parent v2");
    _taguuid_t stillCopy;
    copy->GetUuid(&stillCopy);
    // Only the content is replaced. The copy keeps its uuid, so the entry in V1's list still
    // points to it.
    EXPECT_TRUE(SameUuid(stillCopy, copyUuid));
    EXPECT_EQ(listen.Count("updated"), 2);  // the unit's own report and the update's
    copy->Release();
    parent->Release();
}

TEST_F(UnitCtrlTest, ExportIsTenWhenNothingChanged)
{
    tagUnitMgrSyncInfo_t info;
    int tick = 0;
    // An empty, untouched list has nothing to send. In that case info is not filled, and the test
    // does not free it.
    EXPECT_EQ(m_ctrl.GetSyncData(&info, &tick), 10);
    AddUnit(m_ctrl, u"only", 1);
    ASSERT_EQ(m_ctrl.GetSyncData(&info, &tick), 0);
    EXPECT_EQ(info.unitCount, 1);
    EXPECT_EQ(info.attrs[0], 1);
    // The exported unit travels in memory, not as a file.
    EXPECT_EQ(info.packs[0].isFile, 0);
    EXPECT_GT(info.packs[0].mem.size, 0);
    EXPECT_EQ(U16(info.idxItems[0].title), u"only");
    EXPECT_EQ(info.idxItems[0].version, 3u);  // created, titled, valued
    // The export belongs to the caller and is freed here. EndSync needs only the tick, so the data
    // can go before the outcome of the upload is known.
    FreeUnitMgrSyncInfo(&info);
    EXPECT_EQ(m_ctrl.EndSync(tick, -1, 3), 0);  // a failed upload changes nothing
    int modified = 0;
    m_ctrl.IsModified(&modified);
    EXPECT_EQ(modified, 1);
    // Only a result of 0 clears the modified mark and stores the cloud's version, here 3.
    EXPECT_EQ(m_ctrl.EndSync(tick, 0, 3), 0);
    m_ctrl.IsModified(&modified);
    EXPECT_EQ(modified, 0);
    int version = 0;
    m_ctrl.GetSyncVersion(&version);
    EXPECT_EQ(version, 3);
}

TEST_F(UnitCtrlTest, AnExportImportsIntoASecondFolderAsEqualUnits)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"alpha", 100);
    const _taguuid_t b = AddUnit(m_ctrl, u"beta", 200);
    IUnitBase* unit = nullptr;
    m_ctrl.GetUnitByUuid(b, &unit);
    unit->SetDesc(u"second");
    unit->SetShared(1);
    unit->Release();
    // V1 gets b before a, against the order in which the units were added, so the check after the
    // import shows that a vehicle's own order is carried over.
    m_ctrl.AddVehicleUnit(V1, b, 0);
    m_ctrl.AddVehicleUnit(V1, a, 1);
    m_ctrl.AddVehicleUnit(V2, a, 0);

    tagUnitMgrSyncInfo_t info;
    int tick = 0;
    ASSERT_EQ(m_ctrl.GetSyncData(&info, &tick), 0);
    ASSERT_EQ(info.unitCount, 2);

    CToolBox box2;
    CTestUnitCtrl second;
    OpenCtrl(second, box2, m_dir + "core2/");
    CRecordingListen listen;
    second.RegUnitsListener(&listen);
    ASSERT_EQ(second.SetSyncData(&info, 8), 0);
    // An import is announced once as a whole, not unit by unit.
    EXPECT_EQ(listen.events, (std::vector<std::string>{"all"}));
    FreeUnitMgrSyncInfo(&info);

    int count = 0;
    second.GetUnitCount(&count);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i) {
        IUnitBase* x = nullptr;
        IUnitBase* y = nullptr;
        ASSERT_EQ(m_ctrl.GetUnitByIdx(i, &x), 0);
        ASSERT_EQ(second.GetUnitByIdx(i, &y), 0);
        _taguuid_t ux, uy;
        x->GetUuid(&ux);
        y->GetUuid(&uy);
        EXPECT_TRUE(SameUuid(ux, uy));
        EXPECT_EQ(Title(x), Title(y));
        char16_t dx[512], dy[512];
        x->GetDesc(dx);
        y->GetDesc(dy);
        EXPECT_EQ(U16(dx), U16(dy));
        uint32_t vx, vy;
        x->GetVersion(&vx);
        y->GetVersion(&vy);
        EXPECT_EQ(vx, vy);
        x->GetAttr(&vx);
        y->GetAttr(&vy);
        EXPECT_EQ(vx, vy);
        static_cast<CTestUnit*>(x)->GetValue(&vx);
        static_cast<CTestUnit*>(y)->GetValue(&vy);
        EXPECT_EQ(vx, vy);
        // Uuid, texts, version, attribute and value match, but each controller gives the unit a
        // local uuid of its own, and with it a folder name of its own.
        EXPECT_FALSE(SameUuid(*CTestUnitCtrlInfo::ToUnitProtocol(x)->GetLocalUuid(),
                              *CTestUnitCtrlInfo::ToUnitProtocol(y)->GetLocalUuid()));
        x->Release();
        y->Release();
    }
    second.GetVehicleUnitCount(V1, &count);
    EXPECT_EQ(count, 2);
    _taguuid_t first;
    second.GetVehicleUnitByIdx(V1, 0, &first);
    EXPECT_TRUE(SameUuid(first, b));
    int version = 0, modified = 1;
    second.GetSyncVersion(&version);
    second.IsModified(&modified);
    EXPECT_EQ(version, 8);
    // The imported state is the cloud's state, so version 8 is stored and nothing is left to send.
    EXPECT_EQ(modified, 0);

    // Imported units report their edits like any other listed unit, and persist.
    IUnitBase* imported = nullptr;
    second.GetUnitByUuid(a, &imported);
    imported->SetTitle(u"alpha edited");
    imported->Release();
    second.IsModified(&modified);
    EXPECT_EQ(modified, 1);
    second.Uninit();
    // Reopens the second folder to show that the edit was stored on disk and not only held in the
    // object.
    ASSERT_EQ(second.Init(&box2), 0);
    second.GetUnitByUuid(a, &imported);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(Title(imported), u"alpha edited");
    imported->Release();
    second.Uninit();
}

// An older list from the cloud is refused before any unit takes its content.
TEST_F(UnitCtrlTest, ImportOfAnOlderVersionTouchesNothing)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"cloud copy", 1);
    tagUnitMgrSyncInfo_t info;
    int tick = 0;
    ASSERT_EQ(m_ctrl.GetSyncData(&info, &tick), 0);
    // Marks the export as stored in the cloud under version 5. info keeps the content from before
    // the local edit.
    m_ctrl.EndSync(tick, 0, 5);

    IUnitBase* unit = nullptr;
    m_ctrl.GetUnitByUuid(a, &unit);
    unit->SetTitle(u"local newer");
    CRecordingListen listen;
    m_ctrl.RegUnitsListener(&listen);

    // 4 is below the stored 5. The held unit keeps its title, no event is sent and the version
    // stays.
    EXPECT_EQ(m_ctrl.SetSyncData(&info, 4), -1);
    EXPECT_EQ(Title(unit), u"local newer");
    EXPECT_TRUE(listen.events.empty());
    int version = 0;
    m_ctrl.GetSyncVersion(&version);
    EXPECT_EQ(version, 5);

    // An equal version is accepted and overwrites the local edit. The content goes into the
    // existing object: the pointer fetched before the import shows the new title.
    EXPECT_EQ(m_ctrl.SetSyncData(&info, 5), 0);
    EXPECT_EQ(Title(unit), u"cloud copy");
    unit->Release();
    FreeUnitMgrSyncInfo(&info);
}

// A listed unit whose file cannot be read keeps its record and folder without an
// object: look-ups answer -17, the export leaves it out, nothing calls through null.
TEST_F(UnitCtrlTest, AnUnreadableUnitStaysListedWithoutAnObject)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"good", 1);
    const _taguuid_t b = AddUnit(m_ctrl, u"broken", 2);
    m_ctrl.AddVehicleUnit(V1, b, 0);
    m_ctrl.AddVehicleUnit(V1, a, 1);
    const std::string folder = LocalFolder(m_ctrl, b);
    const std::string file = folder + UuidText(b) + ".db";
    m_ctrl.Uninit();
    WriteBytes(file, {9, 9, 9});
    // With the backup gone as well, the three bytes written above cannot be replaced by a good
    // copy.
    std::remove((file + ".sto").c_str());

    ASSERT_EQ(m_ctrl.Init(&m_box), 0);
    EXPECT_TRUE(Exists(folder));
    int count = 0;
    m_ctrl.GetUnitCount(&count);
    EXPECT_EQ(count, 2);
    IUnitBase* unit = nullptr;
    EXPECT_EQ(m_ctrl.GetUnitByUuid(b, &unit), -17);
    // b was added second, so it still holds index 1: an unreadable unit keeps its position in the
    // list.
    EXPECT_EQ(m_ctrl.GetUnitByIdx(1, &unit), -17);
    EXPECT_EQ(unit, nullptr);
    int has = 0;
    m_ctrl.IsHasUnit(b, &has);
    EXPECT_EQ(has, 1);
    // Saving has to pass over the entry that has no object and still succeed.
    EXPECT_EQ(m_ctrl.ForceSaveToFileSys(), 0);

    m_ctrl.AddVehicleUnit(V2, a, 0);  // makes the list modified
    tagUnitMgrSyncInfo_t info;
    int tick = 0;
    ASSERT_EQ(m_ctrl.GetSyncData(&info, &tick), 0);
    ASSERT_EQ(info.unitCount, 1);
    EXPECT_TRUE(SameUuid(info.unitUuids[0], a));
    ASSERT_EQ(info.vehicleCount, 2);
    // V1 lists b and then a. The export drops b here too, so the vehicle does not name a unit that
    // is not sent along.
    ASSERT_EQ(info.vehicleUnitCounts[0], 1);
    EXPECT_TRUE(SameUuid(info.vehicleUnits[0][0], a));
    FreeUnitMgrSyncInfo(&info);

    // Removing it takes the record and the folder.
    EXPECT_EQ(m_ctrl.RemoveUnit(b), 0);
    EXPECT_FALSE(Exists(folder));
    m_ctrl.GetUnitCount(&count);
    EXPECT_EQ(count, 1);
}

// Entries the import cannot take (a pack that does not unpack, an unknown kind) are
// skipped; the rest is imported and the answer is -1.
TEST_F(UnitCtrlTest, ImportSkipsEntriesItCannotTake)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"a", 1);
    const _taguuid_t b = AddUnit(m_ctrl, u"b", 2);
    const _taguuid_t c = AddUnit(m_ctrl, u"c", 3);
    m_ctrl.AddVehicleUnit(V1, a, 0);
    m_ctrl.AddVehicleUnit(V1, b, 1);
    m_ctrl.AddVehicleUnit(V1, c, 2);
    tagUnitMgrSyncInfo_t info;
    int tick = 0;
    ASSERT_EQ(m_ctrl.GetSyncData(&info, &tick), 0);
    ASSERT_EQ(info.unitCount, 3);

    // Entry 0: an unknown kind (kind word of the unit record inside the pack).
    uint8_t* blob = nullptr;
    int size = 0;
    ASSERT_EQ(UnpackDataPack(&info.packs[0], &blob, &size), 0);
    blob[8] = 7;
    // The pack's old content is freed before PackDataPack fills the same structure again. The new
    // pack unpacks without trouble, so the entry is refused for its kind alone.
    FreeDataPack(&info.packs[0]);
    ASSERT_EQ(PackDataPack(blob, size, &info.packs[0]), 0);
    delete[] blob;
    // Entry 2: a pack that does not unpack.
    info.packs[2].mem.size = 10;

    CToolBox box2;
    CTestUnitCtrl second;
    OpenCtrl(second, box2, m_dir + "core2/");
    EXPECT_EQ(second.SetSyncData(&info, 1), -1);
    int count = 0;
    second.GetUnitCount(&count);
    // Only b, the entry in the middle, can be taken. This shows that a bad entry before or after
    // it does not stop the import.
    EXPECT_EQ(count, 1);
    IUnitBase* unit = nullptr;
    ASSERT_EQ(second.GetUnitByUuid(b, &unit), 0);
    unit->Release();
    EXPECT_EQ(second.GetUnitByUuid(a, &unit), -17);
    second.GetVehicleUnitCount(V1, &count);
    // V1 listed all three units; the two that were not imported are dropped from its list.
    EXPECT_EQ(count, 1);

    // The same into the first controller: the units there keep their content.
    EXPECT_EQ(m_ctrl.SetSyncData(&info, 1), -1);
    m_ctrl.GetUnitCount(&count);
    EXPECT_EQ(count, 3);
    ASSERT_EQ(m_ctrl.GetUnitByUuid(c, &unit), 0);
    EXPECT_EQ(Title(unit), u"c");
    unit->Release();
    FreeUnitMgrSyncInfo(&info);
    second.Uninit();
}

TEST_F(UnitCtrlTest, UnitsTravelAsDataPacks)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"packed", 4242);
    IUnitBase* unit = nullptr;
    m_ctrl.GetUnitByUuid(a, &unit);
    // A missing pack or a missing unit is refused with -1.
    EXPECT_EQ(m_ctrl.PackUnit(nullptr, unit), -1);
    tagDataPack_t pack;
    // Only isFile and path are set by hand, so everything else in the structure has to start at
    // zero.
    std::memset(&pack, 0, sizeof(pack));
    pack.isFile = 1;
    std::snprintf(pack.path, sizeof(pack.path), "%sout/unit.pack", m_dir.c_str());
    ASSERT_EQ(m_ctrl.PackUnit(&pack, unit), 0);
    EXPECT_EQ(m_ctrl.PackUnit(&pack, nullptr), -1);
    unit->Release();

    IUnitBase* fromPack = nullptr;
    // Reads the file written above, which also shows that the refused call with a null unit left
    // it intact.
    ASSERT_EQ(m_ctrl.CreateUnitFromPack(&pack, &fromPack), 0);
    EXPECT_EQ(Title(fromPack), u"packed");
    uint32_t value = 0;
    static_cast<CTestUnit*>(fromPack)->GetValue(&value);
    EXPECT_EQ(value, 4242u);
    // A unit made from a pack is not listed yet and counts as unused until AddUnit takes it.
    EXPECT_EQ(CTestUnitCtrlInfo::ToUnitProtocol(fromPack)->IsUsed(), 0);
    fromPack->Release();

    // A unit made from a pack and then listed is written at once and loads again.
    CToolBox box2;
    CTestUnitCtrl second;
    OpenCtrl(second, box2, m_dir + "core2/");
    ASSERT_EQ(second.CreateUnitFromPack(&pack, &fromPack), 0);
    ASSERT_EQ(second.AddUnit(0, fromPack), 0);
    fromPack->Release();
    second.Uninit();
    ASSERT_EQ(second.Init(&box2), 0);
    // The uuid comes from the pack, so the second controller finds the unit under the one it had
    // in the first.
    ASSERT_EQ(second.GetUnitByUuid(a, &fromPack), 0);
    static_cast<CTestUnit*>(fromPack)->GetValue(&value);
    EXPECT_EQ(value, 4242u);
    fromPack->Release();
    second.Uninit();

    tagDataPack_t missing;
    std::memset(&missing, 0, sizeof(missing));
    missing.isFile = 1;
    std::snprintf(missing.path, sizeof(missing.path), "%snone.pack", m_dir.c_str());
    // A pack file that does not exist answers -9 and sets the out pointer to null, although it
    // still held the earlier unit.
    EXPECT_EQ(m_ctrl.CreateUnitFromPack(&missing, &fromPack), -9);
    EXPECT_EQ(fromPack, nullptr);
}

TEST_F(UnitCtrlTest, RemoveVehicleDropsItsListWithoutNotification)
{
    CRecordingListen listen;
    const _taguuid_t a = AddUnit(m_ctrl, u"a", 1);
    m_ctrl.AddVehicleUnit(V1, a, 0);
    // Registered after the unit was attached, so the list of events starts empty and has to stay
    // that way.
    m_ctrl.RegUnitsListener(&listen);
    EXPECT_EQ(m_ctrl.RemoveVehicle(V1), 0);
    EXPECT_TRUE(listen.events.empty());
    int count = 1;
    m_ctrl.GetVehicleUnitCount(V1, &count);
    EXPECT_EQ(count, 0);
    // Removing a vehicle takes only its list; the unit itself remains listed.
    EXPECT_EQ(m_ctrl.IsHasUnit(a), 1);
}

} // namespace
} // namespace UnitsTest

namespace UnitsTest {
namespace {

TEST_F(UnitCtrlTest, AUnitHeldPastUninitNoLongerReports)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"held", 1);
    tagUnitMgrSyncInfo_t info;
    int tick = 0;
    ASSERT_EQ(m_ctrl.GetSyncData(&info, &tick), 0);
    FreeUnitMgrSyncInfo(&info);
    m_ctrl.EndSync(tick, 0, 1);
    IUnitBase* held = nullptr;
    // Holds a reference across Uninit, so the object outlives the controller's own hold on it.
    ASSERT_EQ(m_ctrl.GetUnitByUuid(a, &held), 0);
    m_ctrl.Uninit();
    held->SetTitle(u"edited while closed");  // saved by the unit itself
    // Released before the next Init, so the unit read below comes from the file and is not the
    // object edited here.
    held->Release();
    ASSERT_EQ(m_ctrl.Init(&m_box), 0);
    IUnitBase* unit = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByUuid(a, &unit), 0);
    EXPECT_EQ(Title(unit), u"edited while closed");
    unit->Release();
}

} // namespace
} // namespace UnitsTest

#include <atomic>
#include <thread>

namespace UnitsTest {
namespace {

// A listener that reads back from the controller, as the per-vehicle managers do.
class CCallbackListen : public CRecordingListen {
public:
    explicit CCallbackListen(CTestUnitCtrl& ctrl) : m_ctrl(ctrl) {}
    // Fetches the unit from inside the notification. The controller therefore has to accept a call
    // from the thread it is notifying; if it blocked there, the test would hang. This override
    // counts instead of recording, so the two threads do not write to the event list of the base
    // class.
    void OnUpdated(const _taguuid_t&, const _taguuid_t& unit) override
    {
        IUnitBase* u = nullptr;
        if (m_ctrl.GetUnitByUuid(unit, &u) == 0) {
            u->Release();
        }
        ++updated;
    }
    void OnAdded(const _taguuid_t& vehicle, const _taguuid_t&, int) override
    {
        int count = 0;
        m_ctrl.GetVehicleUnitCount(vehicle, &count);
        ++added;
    }
    void OnRemoved(const _taguuid_t&, const _taguuid_t&) override { ++removed; }
    // The counters are atomic because reports arrive on both the editing and the list-changing
    // thread.
    std::atomic<int> updated{0};
    std::atomic<int> added{0};
    std::atomic<int> removed{0};

private:
    CTestUnitCtrl& m_ctrl;
};

TEST_F(UnitCtrlTest, EditsAndListChangesFromTwoThreads)
{
    const _taguuid_t a = AddUnit(m_ctrl, u"a", 1);
    const _taguuid_t b = AddUnit(m_ctrl, u"b", 1);
    // a is attached to V1 only, and the other thread works on V2 with b. Each edit therefore gives
    // exactly one report, whatever the timing.
    m_ctrl.AddVehicleUnit(V1, a, 0);
    CCallbackListen listen(m_ctrl);
    m_ctrl.RegUnitsListener(&listen);
    IUnitBase* unit = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByUuid(a, &unit), 0);

    constexpr int kRounds = 40;
    std::thread editor([&] {
        for (int i = 0; i < kRounds; ++i) {
            // The values run from 2 to 41 and the unit starts at 1, so every round is a real
            // change.
            static_cast<CTestUnit*>(unit)->SetValue(static_cast<uint32_t>(i + 2));
        }
    });
    std::thread lists([&] {
        for (int i = 0; i < kRounds; ++i) {
            m_ctrl.AddVehicleUnit(V2, b, 0);
            m_ctrl.RemoveVehicleUnit(V2, b);
        }
    });
    editor.join();
    lists.join();
    // The editor thread uses this pointer without a reference of its own, so the release has to
    // wait until both threads have been joined.
    unit->Release();

    // Each of the 40 rounds makes one edit, one addition and one removal. The exact totals show
    // that no report was lost or sent twice while the threads overlapped.
    EXPECT_EQ(listen.updated.load(), kRounds);
    EXPECT_EQ(listen.added.load(), kRounds);
    EXPECT_EQ(listen.removed.load(), kRounds);
    int count = -1;
    m_ctrl.GetVehicleUnitCount(V2, &count);
    // Every addition was followed by its removal on the same thread, so V2 ends up empty.
    EXPECT_EQ(count, 0);
    m_ctrl.UnregUnitsListener(&listen);
}

} // namespace
} // namespace UnitsTest
