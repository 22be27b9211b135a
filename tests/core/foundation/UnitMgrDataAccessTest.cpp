// The unit list file "mgr.db": layout, list operations, sync state, peek and damage.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/CUnitMgrDataAccess.h"
#include "tests/core/foundation/UnitTestKind.h"

namespace UnitsTest {
namespace {

// Reads four bytes as a little-endian number, lowest byte first, so 98 00 00 00 (hex) gives 152.
// The top byte is widened before its shift because 0x80 or more moved up 24 bits does not fit a
// signed int. There is no range check: at + 3 must lie inside the vector.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

class UnitMgrDataAccessTest : public UnitsFixture {
protected:
    // Nothing in the fixture creates the "kind/" folder, so these tests also depend on the manager
    // making it when it first saves.
    std::string Path() const { return m_dir + "kind/mgr.db"; }
    const _taguuid_t U1 = MakeUuid(0x11);
    const _taguuid_t L1 = MakeUuid(0x91);
    const _taguuid_t U2 = MakeUuid(0x12);
    const _taguuid_t L2 = MakeUuid(0x92);
    const _taguuid_t V1 = MakeUuid(0x501);
    const _taguuid_t V2 = MakeUuid(0x502);
};

TEST_F(UnitMgrDataAccessTest, FirstInsertWritesTheFileWithItsCompanions)
{
    CUnitMgrDataAccess mgr(Path().c_str());
    // A file that does not exist gives -9 and still counts as trusted, because no stored unit can
    // have been lost. A file that exists but cannot be read is treated differently further down.
    EXPECT_EQ(mgr.GetReadResult(), -9);
    EXPECT_EQ(mgr.IsListTrusted(), 1);
    EXPECT_EQ(mgr.GetUnitCount(), 0);
    EXPECT_FALSE(Exists(Path()));
    EXPECT_EQ(mgr.InsertUnit(0, U1, L1), 0);
    EXPECT_TRUE(Exists(Path()));
    EXPECT_TRUE(Exists(Path() + ".crc"));
    EXPECT_TRUE(Exists(Path() + ".sto"));
    EXPECT_EQ(mgr.IsModified(), 1);
}

TEST_F(UnitMgrDataAccessTest, TwoUnitsAndOneVehicleListHaveTheGivenLayout)
{
    {
        CUnitMgrDataAccess mgr(Path().c_str());
        mgr.InsertUnit(0, U1, L1);
        mgr.InsertUnit(1, U2, L2);
        // V1 gets U2 before U1, the reverse of the unit list, so a mix-up of the two orders would
        // show in the bytes.
        mgr.InsertVehicleUnit(V1, U2, 0);
        mgr.InsertVehicleUnit(V1, U1, 1);
    }
    const std::vector<uint8_t> file = ReadBytes(Path());
    // 152 bytes of file head, then 140 bytes of lists: a 16-byte section table, 68 bytes of units
    // (a count of 4 and two entries of 32) and 56 bytes of vehicles.
    ASSERT_EQ(file.size(), 152u + 140u);
    EXPECT_EQ(U32(file, 0), 1u);
    EXPECT_EQ(U32(file, 4), 1u);
    EXPECT_EQ(U32(file, 8), 152u);
    EXPECT_EQ(U32(file, 12), 140u);
    EXPECT_EQ(U32(file, 16), 1u);  // modified
    EXPECT_EQ(U32(file, 20), 0u);  // sync version
    for (size_t i = 24; i < 152; ++i) {
        ASSERT_EQ(file[i], 0) << i;
    }
    // The table holds offset and length of the unit section, then of the vehicle section, counted
    // from byte 152. Each section starts where the one before ends: 16 + 68 = 84, and 84 + 56 =
    // 140.
    EXPECT_EQ(U32(file, 152 + 0), 16u);
    EXPECT_EQ(U32(file, 152 + 4), 68u);
    EXPECT_EQ(U32(file, 152 + 8), 84u);
    EXPECT_EQ(U32(file, 152 + 12), 4u + 20u + 32u);
    EXPECT_EQ(U32(file, 152 + 16), 2u);
    // A unit entry stores the local uuid first and the uuid 16 bytes after it, the opposite of the
    // argument order of InsertUnit.
    EXPECT_EQ(std::memcmp(&file[152 + 20], &L1, 16), 0);
    EXPECT_EQ(std::memcmp(&file[152 + 36], &U1, 16), 0);
    EXPECT_EQ(U32(file, 152 + 84), 1u);
    EXPECT_EQ(std::memcmp(&file[152 + 88], &V1, 16), 0);
    EXPECT_EQ(U32(file, 152 + 104), 2u);
    EXPECT_EQ(std::memcmp(&file[152 + 108], &U2, 16), 0);

    CUnitMgrDataAccess again(Path().c_str());
    EXPECT_EQ(again.GetReadResult(), 0);
    ASSERT_EQ(again.GetUnitCount(), 2);
    EXPECT_TRUE(SameUuid(again.GetUnitLocalUuidByIdx(1), L2));
    EXPECT_TRUE(SameUuid(again.GetVehicleUnitByIdx(V1, 0), U2));
    EXPECT_TRUE(SameUuid(again.GetVehicleUnitByIdx(V1, 1), U1));
    // An index past the end gives the zero uuid, so a caller has to compare the result or check
    // the count first.
    EXPECT_TRUE(SameUuid(again.GetUnitUuidByIdx(5), MakeUuid(0)));
    EXPECT_EQ(again.IsModified(), 1);
}

TEST_F(UnitMgrDataAccessTest, RemovingAUnitTakesItOutOfEveryVehicleList)
{
    CUnitMgrDataAccess mgr(Path().c_str());
    mgr.InsertUnit(0, U1, L1);
    mgr.InsertUnit(1, U2, L2);
    mgr.InsertVehicleUnit(V1, U1, 0);
    mgr.InsertVehicleUnit(V2, U1, 0);
    mgr.InsertVehicleUnit(V2, U2, 5);
    EXPECT_EQ(mgr.GetUnitVehicleCount(U1), 2);
    int count = 0;
    _taguuid_t* vehicles = nullptr;
    ASSERT_EQ(mgr.GetUnitVehicles(U1, &count, &vehicles), 0);
    ASSERT_EQ(count, 2);
    EXPECT_TRUE(SameUuid(vehicles[0], V1));
    EXPECT_TRUE(SameUuid(vehicles[1], V2));
    // The array was allocated by GetUnitVehicles and belongs to the caller.
    delete[] vehicles;

    EXPECT_EQ(mgr.RemoveUnit(U1), 0);
    EXPECT_EQ(mgr.GetVehicleUnitCount(V1), 0);
    EXPECT_EQ(mgr.GetVehicleUnitCount(V2), 1);
    // The vehicle lists hold U2, not L2, so removal by local uuid has to find the unit's own uuid
    // before V2 can be emptied.
    EXPECT_EQ(mgr.RemoveUnit(L2), 0);  // by local uuid
    EXPECT_EQ(mgr.GetUnitCount(), 0);
    EXPECT_EQ(mgr.GetVehicleUnitCount(V2), 0);
    EXPECT_EQ(mgr.RemoveUnit(U1), -1);
}

TEST_F(UnitMgrDataAccessTest, VehicleListOperationsGiveTheContainerResults)
{
    CUnitMgrDataAccess mgr(Path().c_str());
    mgr.InsertVehicleUnit(V1, U1, 0);
    // An index past the end appends: U2 lands at 1, and after the next call the list is U1, U2,
    // U1.
    mgr.InsertVehicleUnit(V1, U2, 9);
    mgr.InsertVehicleUnit(V1, U1, 9);  // a unit already there is inserted again
    EXPECT_EQ(mgr.GetVehicleUnitCount(V1), 3);
    EXPECT_EQ(mgr.GetVehicleUnitIdx(V1, U2), 1);
    EXPECT_EQ(mgr.GetVehicleUnitIdx(V2, U2), -1);
    // The results differ by cause: -1 when the vehicle has no list, 10 when both positions are the
    // same, -4 when a position is out of range (three entries, so 3 is too far).
    EXPECT_EQ(mgr.ExchangeVehicleUnit(V2, 0, 1), -1);
    EXPECT_EQ(mgr.ExchangeVehicleUnit(V1, 1, 1), 10);
    EXPECT_EQ(mgr.ExchangeVehicleUnit(V1, 0, 3), -4);
    // Moves the entry and does not swap it: U1, U2, U1 becomes U2, U1, U1. A swap of 0 and 2 would
    // leave U1 in front and fail the next check.
    EXPECT_EQ(mgr.ReplaceVehicleUnit(V1, 0, 2), 0);
    EXPECT_TRUE(SameUuid(mgr.GetVehicleUnitByIdx(V1, 0), U2));
    EXPECT_EQ(mgr.RemoveVehicleUnit(V1, MakeUuid(77)), -4);
    EXPECT_EQ(mgr.RemoveVehicleUnit(V2, U1), -1);
    EXPECT_EQ(mgr.ClearVehicleUnits(V1), 0);
    // Clearing keeps the vehicle with an empty list; it takes RemoveVehicle to drop the vehicle
    // itself.
    EXPECT_EQ(mgr.GetVehicleCount(), 1);
    EXPECT_EQ(mgr.GetVehicleUnitCount(V1), 0);
    {
        // The cleared list reached the file.
        CUnitMgrDataAccess again(Path().c_str());
        EXPECT_EQ(again.GetVehicleUnitCount(V1), 0);
    }
    EXPECT_EQ(mgr.RemoveVehicle(V1), 0);
    EXPECT_EQ(mgr.GetVehicleCount(), 0);
}

TEST_F(UnitMgrDataAccessTest, EndSyncKeepsTheFlagWhenTheListChangedAfterTheExport)
{
    CUnitMgrDataAccess mgr(Path().c_str());
    tagUnitMgrSyncInfo_t info;
    int tick = 0;
    EXPECT_EQ(mgr.GetSyncData(&info, &tick), -1);  // not modified
    mgr.InsertUnit(0, U1, L1);
    mgr.InsertVehicleUnit(V1, U1, 0);
    ASSERT_EQ(mgr.GetSyncData(&info, &tick), 0);
    EXPECT_EQ(info.unitCount, 1);
    EXPECT_EQ(info.vehicleCount, 1);
    EXPECT_EQ(info.vehicleUnitCounts[0], 1);
    FreeUnitMgrSyncInfo(&info);

    // A change in the very same millisecond as the export still counts.
    mgr.InsertUnit(1, U2, L2);
    // The test clock has not moved, so the insert has the same tick as the export. Version 4 is
    // accepted but the flag stays, or U2 would never be exported.
    EXPECT_EQ(mgr.EndSync(tick, 4), 0);
    EXPECT_EQ(mgr.IsModified(), 1);
    EXPECT_EQ(mgr.GetSyncVersion(), 4);

    // Puts the next export strictly later than the last change, which lets EndSync clear the flag.
    SysTestClockAdvance(5);
    ASSERT_EQ(mgr.GetSyncData(&info, &tick), 0);
    FreeUnitMgrSyncInfo(&info);
    EXPECT_EQ(mgr.EndSync(tick, 5), 0);
    EXPECT_EQ(mgr.IsModified(), 0);
    CUnitMgrDataAccess again(Path().c_str());
    EXPECT_EQ(again.IsModified(), 0);
    EXPECT_EQ(again.GetSyncVersion(), 5);
}

TEST_F(UnitMgrDataAccessTest, SetSyncDataRefusesAnOlderVersion)
{
    CUnitMgrDataAccess mgr(Path().c_str());
    mgr.InsertUnit(0, U1, L1);
    mgr.EndSync(mgr.GetChangeTick(), 6);

    _taguuid_t units[] = {U2, U1};
    // A zero local uuid marks a unit that is to be left out. U1 is therefore dropped from the
    // units and also from V1's list, which shrinks from U1, U2 to U2.
    _taguuid_t locals[] = {L2, MakeUuid(0)};  // the second entry was not taken
    _taguuid_t vehicles[] = {V1};
    int counts[] = {2};
    _taguuid_t list[] = {U1, U2};
    _taguuid_t* lists[] = {list};
    tagUnitMgrSyncInfo_t info;
    std::memset(&info, 0, sizeof(info));
    info.unitCount = 2;
    info.unitUuids = units;
    info.vehicleCount = 1;
    info.vehicleUuids = vehicles;
    info.vehicleUnitCounts = counts;
    info.vehicleUnits = lists;

    // The list stands at version 6, so 5 is refused and changes nothing, while an equal version is
    // accepted below and replaces the whole list.
    EXPECT_EQ(mgr.SetSyncData(&info, locals, 5), -1);
    ASSERT_EQ(mgr.GetUnitCount(), 1);
    EXPECT_TRUE(SameUuid(mgr.GetUnitUuidByIdx(0), U1));
    EXPECT_EQ(mgr.GetSyncVersion(), 6);

    EXPECT_EQ(mgr.SetSyncData(&info, locals, 6), 0);
    ASSERT_EQ(mgr.GetUnitCount(), 1);
    EXPECT_TRUE(SameUuid(mgr.GetUnitUuidByIdx(0), U2));
    EXPECT_TRUE(SameUuid(mgr.GetUnitLocalUuidByIdx(0), L2));
    ASSERT_EQ(mgr.GetVehicleUnitCount(V1), 1);
    EXPECT_TRUE(SameUuid(mgr.GetVehicleUnitByIdx(V1, 0), U2));
    EXPECT_EQ(mgr.IsModified(), 0);
}

TEST_F(UnitMgrDataAccessTest, PeekReadsTheSyncVersionWithoutOpeningTheLists)
{
    {
        CUnitMgrDataAccess mgr((m_dir + "acct/vi_units/mgr.db").c_str());
        mgr.InsertUnit(0, U1, L1);
        mgr.EndSync(0, 42);
    }
    const std::string folder = m_dir + "acct";  // no trailing '/'
    EXPECT_EQ(PeekVIUnitsSyncVersion(folder.c_str()), 42);
    EXPECT_EQ(PeekVIUnitsSyncVersion((folder + "/").c_str()), 42);
    // A folder without a list file peeks as version 0, with no separate error value.
    EXPECT_EQ(PeekDiagUnitsSyncVersion(folder.c_str()), 0);
    EXPECT_EQ(PeekWarnUnitsSyncVersion(folder.c_str()), 0);
}

// A list that cannot be read must not be taken for an empty one.
TEST_F(UnitMgrDataAccessTest, AnUnreadableListIsNotTrusted)
{
    {
        CUnitMgrDataAccess mgr(Path().c_str());
        mgr.InsertUnit(0, U1, L1);
    }
    std::vector<uint8_t> good = ReadBytes(Path());

    // Each row patches one byte and, if keep is not 0, cuts the file to that length. With one unit
    // the vehicle section starts at 16 + 4 + 32 = 52. Its count's top byte set to 0x10 claims
    // 268435456 vehicles, and 0x7F in the offset's second byte turns 16 into 32528. The last row
    // writes the 1 that is already there, so the cut to 160 bytes is its sole damage.
    struct Case {
        const char* what;
        size_t at;
        uint8_t value;
        size_t keep;
        int result;
    } cases[] = {
        {"newer version", 0, 2, 0, -20},
        {"unit count past the end", 152 + 16, 0xFF, 0, -1},
        {"unit section offset past the end", 152 + 1, 0x7F, 0, -1},
        {"vehicle count past the end", 152 + 52 + 3, 0x10, 0, -1},
        {"cut short", 0, 1, 160, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        if (c.keep != 0) {
            bad.resize(c.keep);
        }
        WriteBytes(Path(), bad);
        // Without this call the checksum would catch the damage first, and the range checks meant
        // here would not be reached.
        SysSafeFileCommit(Path().c_str());  // damaged, but with a matching checksum
        CUnitMgrDataAccess mgr(Path().c_str());
        EXPECT_EQ(mgr.GetReadResult(), c.result);
        EXPECT_EQ(mgr.IsListTrusted(), 0);
        EXPECT_EQ(mgr.GetUnitCount(), 0);
    }

    // Damaged with no backup: the checksum fails and nothing can be restored.
    WriteBytes(Path(), std::vector<uint8_t>(good.begin(), good.begin() + 100));
    std::remove((Path() + ".sto").c_str());
    std::remove((Path() + ".crc").c_str());
    // Taken before the manager opens the file, so the comparison at the end covers the opening,
    // the insert and the forced save.
    const std::vector<uint8_t> damaged = ReadBytes(Path());
    {
        CUnitMgrDataAccess mgr(Path().c_str());
        EXPECT_NE(mgr.GetReadResult(), 0);
        EXPECT_EQ(mgr.IsListTrusted(), 0);
        // A change is kept in memory but never saved over the damaged file:
        // the next start would trust a list that lost the unit.
        EXPECT_EQ(mgr.InsertUnit(0, U2, L2), 0);
        EXPECT_EQ(mgr.Save(1), -1);
        EXPECT_EQ(mgr.IsListTrusted(), 0);
    }
    EXPECT_EQ(ReadBytes(Path()), damaged);
}

TEST_F(UnitMgrDataAccessTest, ADamagedListIsRestoredFromItsBackup)
{
    {
        CUnitMgrDataAccess mgr(Path().c_str());
        mgr.InsertUnit(0, U1, L1);
    }
    std::vector<uint8_t> bad = ReadBytes(Path());
    bad[0] = 'X';  // the checksum no longer matches
    WriteBytes(Path(), bad);
    // The backup beside the file is still there this time, so the read succeeds and the unit is
    // back.
    CUnitMgrDataAccess mgr(Path().c_str());
    EXPECT_EQ(mgr.GetReadResult(), 0);
    EXPECT_EQ(mgr.GetUnitCount(), 1);
}

} // namespace
} // namespace UnitsTest
