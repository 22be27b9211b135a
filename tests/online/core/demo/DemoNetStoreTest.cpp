// The demo's store files: written by the stores, read back equal; damaged,
// truncated or oversized files are refused and leave the store empty. Also
// writes the seeds of fuzz_demo_net_store (KV_WRITE_FUZZ_SEEDS=<repository>).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "online/core/demo/CDemoNetDiagReportDataMgr.h"
#include "online/core/demo/CDemoNetMyUnitDataMgr.h"
#include "online/core/demo/CDemoNetUserRecord.h"
#include "online/core/demo/CDemoNetVehicleSampleMgr.h"
#include "online/core/demo/CNetDemoSampleKestrovane.h"
#include "online/core/demo/DemoNetPassword.h"
#include "online/core/demo/TDemoNetUnitDataMgr.h"

namespace {

// Fills the whole id with one byte, so Id(1) and Id(2) differ and a test can name an id by a small
// number. The Sample functions below use such ids to fill one store apiece, and CheckCuts then
// takes a store's bytes through Parse and Serialize again.
_taguuid_t Id(uint8_t b)
{
    _taguuid_t id;
    std::memset(&id, b, sizeof(id));
    return id;
}

// The password hash is salted, so two calls give different bytes. Compare the bytes of one
// returned record, not those of two calls.
CDemoNetUserRecord SampleUser()
{
    CDemoNetUserRecord rec;
    rec.changeTime = 1700000000;
    rec.account.account[0] = u'a';
    DemoNetHashPassword(u"pw", rec.account.password);
    rec.level = 2;
    rec.score = 9;
    tagOLCBNVehicleInfo_t v {};
    v.base.vehicleId = Id(1);
    v.dyna.travelDistance = 42;
    rec.vehicles.push_back(v);
    rec.vehicles.push_back(v);
    rec.vehicles[1].base.vehicleId = Id(2);
    return rec;
}

// The arrays behind u are locals that end with this function, while mgr is returned and serialized
// later, so mgr has to hold its own copies once SetFrom returns.
CDemoNetMyUnitDataMgr SampleMyUnits()
{
    _taguuid_t ids[2] = {Id(0x20), Id(0x21)};
    int32_t states[2] = {2, 1};
    _taguuid_t vehicle = Id(0x10);
    int32_t len = 2;
    _taguuid_t* list = ids;
    tagOLCBNMyUnits_t u {};
    u.unitCount = 2;
    u.unitIds = ids;
    u.unitStates = states;
    u.vehicleCount = 1;
    u.vehicleIds = &vehicle;
    u.listLengths = &len;
    u.lists = &list;
    CDemoNetMyUnitDataMgr mgr;
    mgr.SetFrom(&u);
    mgr.SetSyncTime(77);
    return mgr;
}

// Sets nothing but unitId on a zeroed record, which lets one template serve both record types. The
// second unit is marked shared so that the two records differ in more than their ids.
template <class T>
TDemoNetUnitDataMgr<T> SampleUnits()
{
    TDemoNetUnitDataMgr<T> units;
    T rec {};
    rec.unitId = Id(0x30);
    units.AddUnit(rec);
    rec.unitId = Id(0x31);
    units.AddUnit(rec);
    units.At(1).shared = 1;
    return units;
}

CDemoNetVehicleSampleMgr SampleTours()
{
    CDemoNetVehicleSampleMgr tours;
    for (int i = 0; i < 3; ++i) {
        tagOLCBNTourInfo_t t {};
        t.tourId = Id(static_cast<uint8_t>(i + 1));
        t.startTime = 100 * (i + 1);
        tours.AddTour(t);
    }
    return tours;
}

CDemoNetDiagReportDataMgr SampleReports()
{
    CDemoNetDiagReportDataMgr reports;
    tagOLCBNDiagReport_t r {};
    r.reportId = Id(5);
    r.inspectTime = 10;
    reports.AddReport(r);
    return reports;
}

CNetDemoSampleKestrovane SampleVehicles()
{
    CNetDemoSampleKestrovane v;
    _taguuid_t a = Id(0x10);
    _taguuid_t b = Id(0x11);
    v.AddVehicle(&a);
    v.AddVehicle(&b);
    return v;
}

// Every cut of a valid file is refused and leaves an empty store; the whole
// file reads back to the same bytes.
template <class TStore>
void CheckCuts(const TStore& sample)
{
    std::vector<uint8_t> bytes = sample.Serialize();
    TStore back;
    // A fatal failure leaves just this function, so the calling test still goes on to the next
    // store.
    ASSERT_EQ(back.Parse(bytes.data(), bytes.size()), 1);
    EXPECT_EQ(back.Serialize(), bytes);
    TStore empty;
    // Cut 0 covers empty input. The loop stops short of bytes.size(), the one length that must
    // parse.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        TStore s;
        EXPECT_EQ(s.Parse(bytes.data(), cut), 0) << cut;
        // Comparing with a store that has parsed nothing catches a refusal that still keeps the
        // records read before the cut.
        EXPECT_EQ(s.Serialize(), empty.Serialize()) << cut;
    }
}

TEST(DemoNetStore, FilesReadBackAndCutFilesAreRefused)
{
    CheckCuts(SampleUser());
    CheckCuts(SampleMyUnits());
    CheckCuts(SampleUnits<tagOLCBNUnitIdxWithPic_t>());
    CheckCuts(SampleUnits<tagOLCBNUnitIdx_t>());
    CheckCuts(SampleTours());
    CheckCuts(SampleReports());
    CheckCuts(SampleVehicles());
    // The sizes are spelled out as numbers, so a layout change fails here even when Serialize and
    // Parse still agree with each other. The user record comes to 1624 bytes.
    EXPECT_EQ(SampleUser().Serialize().size(), 4u + 192 + 416 + 16 + 4 + 2 * 496);
    EXPECT_EQ(SampleUnits<tagOLCBNUnitIdxWithPic_t>().Serialize().size(), 4u + 2 * 1264);
    EXPECT_EQ(SampleUnits<tagOLCBNUnitIdx_t>().Serialize().size(), 4u + 2 * 1136);
    EXPECT_EQ(SampleMyUnits().Serialize().size(), 8u + 2 * 20 + 4 + 16 + 4 + 2 * 16);
}

TEST(DemoNetStore, HugeAndNegativeCountsAreRefused)
{
    // 0x7fffffff times a record size overflows 32 bits, and 1000 is a plain positive count whose
    // records cannot fit in 64 bytes.
    for (int32_t count : {-1, 0x7fffffff, 1000}) {
        SCOPED_TRACE(count);
        std::vector<uint8_t> bytes(64, 0);
        std::memcpy(bytes.data(), &count, 4);
        CDemoNetVehicleSampleMgr tours;
        EXPECT_EQ(tours.Parse(bytes.data(), bytes.size()), 0);
        TDemoNetUnitDataMgr<tagOLCBNUnitIdx_t> units;
        EXPECT_EQ(units.Parse(bytes.data(), bytes.size()), 0);
        CDemoNetMyUnitDataMgr mine;
        std::vector<uint8_t> my(64, 0);
        // The count goes in at byte 4 here, not at byte 0 as for the two stores above.
        std::memcpy(my.data() + 4, &count, 4);
        EXPECT_EQ(mine.Parse(my.data(), my.size()), 0);
        EXPECT_EQ(mine.GetUnitCount(), 0);
    }
}

TEST(DemoNetStore, PasswordHashesAreSaltedAndChecked)
{
    char16_t a[32];
    char16_t b[32];
    ASSERT_EQ(DemoNetHashPassword(u"secret", a), 0);
    ASSERT_EQ(DemoNetHashPassword(u"secret", b), 0);
    // 64 bytes are the full 32 characters. The password is the same, so the salt alone makes the
    // difference.
    EXPECT_NE(std::memcmp(a, b, 64), 0);
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(DemoNetCheckPassword(u"secret", a), 1);
    EXPECT_EQ(DemoNetCheckPassword(u"secret", b), 1);
    EXPECT_EQ(DemoNetCheckPassword(u"secreT", a), 0);
    EXPECT_EQ(DemoNetCheckPassword(u"", a), 0);
    // Clear text in the password field must not match even itself. It starts with a letter,
    // whereas a hash starts with a zero character.
    char16_t plain[32] = u"secret";
    EXPECT_EQ(DemoNetCheckPassword(u"secret", plain), 0);
}

// KV_WRITE_FUZZ_SEEDS=<repository> build/bin/test_online_core --gtest_filter=DemoNetStoreSeeds*
TEST(DemoNetStoreSeeds, WriteFuzzSeeds)
{
    const char* repo = std::getenv("KV_WRITE_FUZZ_SEEDS");
    if (repo == nullptr) {
        GTEST_SKIP() << "set KV_WRITE_FUZZ_SEEDS to the repository to write the seeds";
    }
    std::filesystem::path dir = std::filesystem::path(repo) / "fuzz/corpus/fuzz_demo_net_store";
    std::filesystem::create_directories(dir);
    // A seed is one selector byte followed by the file exactly as the store wrote it.
    auto write = [&](const char* name, uint8_t selector, const std::vector<uint8_t>& bytes) {
        std::ofstream f(dir / name, std::ios::binary);
        f.put(static_cast<char>(selector));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    // The selectors run from 0 to 6, one per store file. The account seed changes with each run
    // because its password is salted again.
    write("account", 0, SampleUser().Serialize());
    write("viunit_list", 1, SampleUnits<tagOLCBNUnitIdxWithPic_t>().Serialize());
    write("warnunit_list", 2, SampleUnits<tagOLCBNUnitIdx_t>().Serialize());
    write("my_unit", 3, SampleMyUnits().Serialize());
    write("tour_list", 4, SampleTours().Serialize());
    write("report_list", 5, SampleReports().Serialize());
    write("vehicle_list", 6, SampleVehicles().Serialize());
}

}  // namespace
