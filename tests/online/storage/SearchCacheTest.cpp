// The search caches of an open account: file sizes, item files, the drop after
// 120,000 ms without use and the reload, and what a damaged file gives.
#include <cstdint>

#include "StoTestKit.h"
#include "online/storage/CStoCtrlDiag.h"
#include "online/storage/CStoCtrlDriveRecord.h"
#include "online/storage/CStoCtrlFuel.h"
#include "online/storage/CStoCtrlVI.h"
#include "online/storage/CStoCtrlVISkin.h"
#include "online/storage/CStoCtrlWarn.h"

using namespace StoTest;

namespace {

// Builds a unit that can be told apart by id and title. Clearing the whole struct first ends the
// title after its one letter and leaves the remaining fields at 0; Unit(1) gets the title "B",
// since 1 % 26 is added to 'A'.
tagOLCBNUnitIdxWithPic_t Unit(uint32_t n, int version = 1)
{
    tagOLCBNUnitIdxWithPic_t u;
    std::memset(&u, 0, sizeof(u));
    u.unitId = Id(n);
    u.version = version;
    u.title[0] = u'A' + static_cast<char16_t>(n % 26);
    return u;
}

class SearchCacheTest : public StoFixture {};

// The unit search caches of meter boards, skins and diagnosis units share one
// shape: each is checked through its own interface.
struct UnitCacheCase {
    const char* name;
    // Relative to the account folder and ending in a slash, because file names are appended to it
    // directly.
    const char* folder;
    // Has to agree with the folder: the kind picks the controller that is called, the folder says
    // where its files are looked for.
    int kind;  // 0 VI, 1 VISkin, 2 Diag
};

// Lets one test body run against three controllers. The helpers below switch on the kind of the
// case and call the operation of the same name on the matching controller; a kind other than 0 or
// 1 goes to the diagnosis controller.
class UnitCacheTest : public StoFixture, public ::testing::WithParamInterface<UnitCacheCase> {
protected:
    void Store(int sortKind, int time, int n, const tagOLCBNUnitIdxWithPic_t* units, const char* const* pics,
               const char* const* files)
    {
        switch (GetParam().kind) {
        case 0: vi->SetSearchUnitRet(sortKind, time, n, units, pics, files); break;
        case 1: skin->SetSearchUnitRet(sortKind, time, n, units, pics, files); break;
        default: diag->SetSearchUnitRet(sortKind, time, n, units, pics, files); break;
        }
    }
    int Count()
    {
        switch (GetParam().kind) {
        case 0: return vi->GetSearchUnitCnt();
        case 1: return skin->GetSearchUnitCnt();
        default: return diag->GetSearchUnitCnt();
        }
    }
    int Has()
    {
        switch (GetParam().kind) {
        case 0: return vi->HasSearchUnitRet();
        case 1: return skin->HasSearchUnitRet();
        default: return diag->HasSearchUnitRet();
        }
    }
    const char* PicAt(int i)
    {
        switch (GetParam().kind) {
        case 0: return vi->GetSearchUnitPicAt(i);
        case 1: return skin->GetSearchUnitPicAt(i);
        default: return diag->GetSearchUnitPicAt(i);
        }
    }
    const char* FileById(const _taguuid_t* id)
    {
        switch (GetParam().kind) {
        case 0: return vi->GetSearchUnitFileById(id);
        case 1: return skin->GetSearchUnitFileById(id);
        default: return diag->GetSearchUnitFileById(id);
        }
    }
    int HasFileAt(int i)
    {
        switch (GetParam().kind) {
        case 0: return vi->HasSearchUnitFileAt(i);
        case 1: return skin->HasSearchUnitFileAt(i);
        default: return diag->HasSearchUnitFileAt(i);
        }
    }
    int HasFileById(const _taguuid_t* id)
    {
        switch (GetParam().kind) {
        case 0: return vi->HasSearchUnitFileById(id);
        case 1: return skin->HasSearchUnitFileById(id);
        default: return diag->HasSearchUnitFileById(id);
        }
    }
    void Tick()
    {
        switch (GetParam().kind) {
        case 0: vi->Tick(); break;
        case 1: skin->Tick(); break;
        default: diag->Tick(); break;
        }
    }
    std::string Folder() { return UserPath() + GetParam().folder; }

    // All three controllers are created for each case, although the helpers use just one of them.
    // The fixture's own set-up goes first, so that the account folder is asked for after it.
    void SetUp() override
    {
        StoFixture::SetUp();
        vi = new CStoCtrlVI(UserPath().c_str());
        skin = new CStoCtrlVISkin(UserPath().c_str());
        diag = new CStoCtrlDiag(UserPath().c_str());
    }
    // Runs in the reverse order: the controllers go before the fixture takes down what they were
    // built on. Deleting one that is still null does nothing.
    void TearDown() override
    {
        delete vi;
        delete skin;
        delete diag;
        StoFixture::TearDown();
    }

    CStoCtrlVI* vi = nullptr;
    CStoCtrlVISkin* skin = nullptr;
    CStoCtrlDiag* diag = nullptr;
};

} // namespace

// The file is a fixed block of 28 bytes followed by the items, so three items give 28 + 6852 =
// 6880 bytes.
TEST_P(UnitCacheTest, FileIs28Plus2284PerItemWithChecksumAndBackup)
{
    const std::string file = Folder() + "search.db";
    // A search without hits is stored as well and may come with null arrays. Has answers 1 for it,
    // since it tells whether there was a search and not whether something was found.
    Store(3, 1700000000, 0, nullptr, nullptr, nullptr);
    EXPECT_EQ(FileSize(file), 28);
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(Has(), 1);

    tagOLCBNUnitIdxWithPic_t units[3] = {Unit(1), Unit(2), Unit(3)};
    Store(3, 1700000000, 3, units, nullptr, nullptr);
    EXPECT_EQ(FileSize(file), 28 + 3 * 2284);
    EXPECT_TRUE(Exists(file + ".crc"));
    EXPECT_TRUE(Exists(file + ".sto"));
}

// The three arrays run in parallel: entry i of the pictures and of the files belongs to unit i. A
// null entry and an empty string both mean that there is no source.
TEST_P(UnitCacheTest, ItemFilesFollowTheirSourcesAndASecondStoreRemovesTheFirst)
{
    tagOLCBNUnitIdxWithPic_t units[3] = {Unit(1), Unit(2), Unit(3)};
    std::string pic = Source("p1.png", "picture-1");
    std::string unit2 = Source("u2.unit", "unit-2");
    // Names a file that is not created, so the copy for the third unit must fail while the other
    // two units are stored as usual.
    std::string missing = work + "logic_net/absent.unit";
    const char* pics[3] = {pic.c_str(), nullptr, ""};
    const char* files[3] = {nullptr, unit2.c_str(), missing.c_str()};
    Store(1, 1700000000, 3, units, pics, files);

    // A picture without a unit file: the picture's copy, no unit file.
    EXPECT_EQ(std::string(PicAt(0)), Folder() + IdText(units[0].unitId) + ".png");
    EXPECT_EQ(ReadFile(PicAt(0)), "picture-1");
    EXPECT_EQ(HasFileAt(0), 0);
    EXPECT_EQ(HasFileAt(1), 1);
    EXPECT_EQ(ReadFile(FileById(&units[1].unitId)), "unit-2");
    // A source that cannot be copied leaves the path empty: no file is claimed.
    EXPECT_EQ(HasFileAt(2), 0);
    EXPECT_EQ(HasFileById(&units[2].unitId), 0);
    // An id that is not among the results.
    _taguuid_t other = Id(99);
    // An unknown id gives null, while a known unit without a file gives an empty string. Callers
    // need both checks, or the Has operation, which answers 0 in either case.
    EXPECT_EQ(FileById(&other), nullptr);
    EXPECT_EQ(HasFileById(&other), 0);

    // The second store keeps id 2 but gives it no unit file this time: the
    // first store's files all go, id 2 keeps none.
    tagOLCBNUnitIdxWithPic_t second[1] = {Unit(2)};
    Store(1, 1700000001, 1, second, nullptr, nullptr);
    EXPECT_FALSE(Exists(Folder() + IdText(units[0].unitId) + ".png"));
    EXPECT_FALSE(Exists(Folder() + IdText(units[1].unitId) + ".unit"));
    EXPECT_EQ(HasFileAt(0), 0);
    // Also shows that the second store left no stray copies behind.
    EXPECT_EQ(CountEntries(Folder()), 3);  // search.db with .crc and .sto
}

// The limit counts from the last use and not from the store. The drop itself cannot be seen
// through these reads, because a read brings the data back; what is checked is that the values
// from the file equal those held before.
TEST_P(UnitCacheTest, DroppedAfterMoreThan120000MsAndReloadedEqual)
{
    tagOLCBNUnitIdxWithPic_t units[2] = {Unit(5), Unit(6)};
    std::string unit = Source("u.unit", "u");
    const char* files[2] = {unit.c_str(), nullptr};
    Store(4, 1700000123, 2, units, nullptr, files);
    // Kept as a copy of the text, so that the comparison below does not depend on the returned
    // pointer outliving the drop.
    std::string before = FileById(&units[0].unitId);

    // Exactly 120000 ms is not yet more than the limit. The count read after this tick starts the
    // time anew, which is why the next advance has to be a full 120001 and not 1.
    SysTestClockAdvance(120000);
    Tick();
    EXPECT_EQ(Count(), 2);  // kept; this read is a new use
    SysTestClockAdvance(120001);
    Tick();
    // Dropped from memory; the next read loads the same values from the file.
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Has(), 1);
    EXPECT_EQ(std::string(FileById(&units[0].unitId)), before);
    // The unit stored without a file still has none after the reload.
    EXPECT_EQ(HasFileAt(1), 0);
}

// The name of each case becomes the end of the test's name, so it must be unique and made of
// characters that Google Test accepts there.
INSTANTIATE_TEST_SUITE_P(Kinds, UnitCacheTest,
                         ::testing::Values(UnitCacheCase{"VI", "vi/unit_search/", 0},
                                           UnitCacheCase{"VISkin", "viskin/unit_search/", 1},
                                           UnitCacheCase{"Diag", "diag/unit_search/", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// Pins the limit to the millisecond. Asking whether the search is loaded must not count as a use:
// the first question comes at 120000 ms, and one more millisecond is enough for the drop. Had the
// question renewed the use, the cache would still be loaded.
TEST_F(SearchCacheTest, TickAtExactly120000KeepsTheCacheAnd120001DropsIt)
{
    CStoCtrlDriveRecord dr(UserPath().c_str());
    _taguuid_t vehicle = Id(7);
    dr.SetSearchTourRet(&vehicle, 10, 20, 30, 0, nullptr, nullptr);
    EXPECT_EQ(dr.IsTourSearchLoaded(), 1);
    SysTestClockAdvance(120000);
    dr.Tick();
    EXPECT_EQ(dr.IsTourSearchLoaded(), 1);
    SysTestClockAdvance(1);
    dr.Tick();
    EXPECT_EQ(dr.IsTourSearchLoaded(), 0);
    // This read finds nothing in memory and loads the search from its file again, so the three
    // values also prove that they were written.
    EXPECT_EQ(dr.GetSearchTourBeginTime(), 10);
    EXPECT_EQ(dr.GetSearchTourEndTime(), 20);
    EXPECT_EQ(dr.GetSearchTourTime(), 30);
}

TEST_F(SearchCacheTest, TheDropCountsAcrossTheTickWrapAround)
{
    // The start lies 256 ms before the 32-bit tick returns to 0. After 119000 ms the tick reads
    // 118744, less than at the store, yet the unsigned difference is still 119000. Comparing the
    // ticks themselves instead of their difference would go wrong here.
    SysTestClockSetTick(0xFFFFFF00u);
    CStoCtrlDriveRecord dr(UserPath().c_str());
    dr.SetSearchSampleRet(nullptr, 1, 2, 0, 3, nullptr);
    SysTestClockAdvance(119000);  // the tick wraps past zero
    dr.Tick();
    EXPECT_EQ(dr.IsSampleLoaded(), 1);
    // Brings the time since the store to 119000 + 1001 = 120001 ms, the first value past the
    // limit.
    SysTestClockAdvance(1001);
    dr.Tick();
    EXPECT_EQ(dr.IsSampleLoaded(), 0);
    CStoCtrlFuel fuel(UserPath().c_str());
    // The fuel cache takes a null vehicle and a null source too, and its file has the same 564
    // bytes as that of the drive record sample.
    EXPECT_EQ(fuel.SetSearchSampleRet(nullptr, 1, 2, 0, 3, nullptr), 0);
    EXPECT_EQ(FileSize(UserPath() + "fuel/download/sample.mgr"), 564);
}

// One controller holds two caches, for reports and for units, and each keeps its own time of last
// use. A shared time would let a read of one keep the other in memory.
TEST_F(SearchCacheTest, DiagnosisCachesAreUsedAndDroppedEachOnItsOwn)
{
    CStoCtrlDiag diag(UserPath().c_str());
    _taguuid_t vehicle = Id(1), unit = Id(2);
    tagOLCBNDiagReport_t reports[2];
    std::memset(reports, 0, sizeof(reports));
    reports[0].reportId = Id(10);
    reports[1].reportId = Id(11);
    std::string src = Source("r.report", "report-10");
    const char* paths[2] = {src.c_str(), nullptr};
    diag.SetSearchReportRet(&vehicle, &unit, 0, 0, 1700000000, 2, reports, paths);
    const std::string folder = UserPath() + "diag/report_search/";
    // Here the fixed block takes 64 bytes, so two reports give 64 + 1240 = 1304.
    EXPECT_EQ(FileSize(folder + "search.db"), 64 + 2 * 620);
    EXPECT_EQ(ReadFile(folder + IdText(reports[0].reportId) + ".report"), "report-10");
    // Begin and end may both be 0 without the search counting as absent.
    EXPECT_EQ(diag.HasSearchReportRet(), 1);
    EXPECT_EQ(diag.GetSearchReportBeginTime(), 0);
    EXPECT_EQ(diag.GetSearchReportEndTime(), 0);
    _taguuid_t absent = Id(12);
    EXPECT_EQ(diag.HasSearchReportFileById(&absent), 0);
    EXPECT_EQ(diag.GetSearchReportFileById(&absent), nullptr);

    tagOLCBNUnitIdxWithPic_t units[1] = {Unit(3)};
    diag.SetSearchUnitRet(0, 5, 1, units, nullptr, nullptr);
    // A unit store leaves the report search and its files alone.
    EXPECT_TRUE(Exists(folder + IdText(reports[0].reportId) + ".report"));
    EXPECT_EQ(FileSize(folder + "search.db"), 64 + 2 * 620);

    // The unit count is read at 60000 ms and the tick comes at 120001 ms. By then the reports have
    // been idle for 120001 ms and are dropped, while the units have been idle for 60001 ms and
    // stay.
    SysTestClockAdvance(60000);
    EXPECT_EQ(diag.GetSearchUnitCnt(), 1);
    SysTestClockAdvance(60001);
    diag.Tick();
    EXPECT_EQ(diag.IsReportSearchLoaded(), 0);
    EXPECT_EQ(diag.IsUnitSearchLoaded(), 1);
    // The count reloads the report search; the two ids compared next come from the file and must
    // not have changed places.
    EXPECT_EQ(diag.GetSearchReportCnt(), 2);
    EXPECT_EQ(std::memcmp(diag.GetSearchReportVehicle(), &vehicle, 16), 0);
    EXPECT_EQ(std::memcmp(diag.GetSearchReportUnit(), &unit, 16), 0);
}

// A null array of paths is allowed and means that no unit has a file. Ids are not required to be
// unique, and the order of the store is kept.
TEST_F(SearchCacheTest, WarningUnitsWithoutPathsAndDuplicateIds)
{
    CStoCtrlWarn warn(UserPath().c_str());
    tagOLCBNUnitIdx_t units[3];
    std::memset(units, 0, sizeof(units));
    units[0].unitId = Id(1);
    units[1].unitId = Id(2);
    units[1].version = 1;
    units[2].unitId = Id(2);
    units[2].version = 2;
    warn.SetSearchUnitRet(2, 0, 3, units, nullptr);
    EXPECT_EQ(FileSize(UserPath() + "warn/unit_search/search.db"), 28 + 3 * 1644);
    // Search time 0: has answers 0, the items are still there.
    EXPECT_EQ(warn.HasSearchUnitRet(), 0);
    EXPECT_EQ(warn.GetSearchUnitCnt(), 3);
    EXPECT_EQ(warn.HasSearchUnitFileAt(0), 0);
    // Both items with id 2 are kept; a lookup finds the first.
    _taguuid_t id2 = Id(2);
    // This compares the pointers and not the texts. Both units have an empty path, so equal texts
    // would not tell which of the two the lookup found.
    EXPECT_EQ(warn.GetSearchUnitFileById(&id2), warn.GetSearchUnitFileAt(1));
    EXPECT_EQ(warn.GetSearchUnitAt(1)->unit.version, 1);
    // An index equal to the count is already outside and gives null.
    EXPECT_EQ(warn.GetSearchUnitAt(3), nullptr);
    EXPECT_EQ(warn.GetSearchUnitSortKind(), 2);
}

// The copy has a fixed name, not one made from an id, so a new download takes the place of the one
// before.
TEST_F(SearchCacheTest, DriveStatisticsKeepOnlyTheLastDownload)
{
    CStoCtrlDriveRecord dr(UserPath().c_str());
    // Without any download the path is null and not an empty string, unlike the path of a unit
    // that has no file.
    EXPECT_EQ(dr.GetSearchSampleFile(), nullptr);
    EXPECT_EQ(dr.HasSearchSampleRet(), 0);

    _taguuid_t v1 = Id(1), v2 = Id(2);
    std::string s1 = Source("dr1.sample", "first");
    std::string s2 = Source("dr2.sample", "second");
    dr.SetSearchSampleRet(&v1, 1, 2, 0, 100, s1.c_str());
    const std::string folder = UserPath() + "dr/dwonload/";
    EXPECT_EQ(FileSize(folder + "sample.mgr"), 564);
    dr.SetSearchSampleRet(&v2, 3, 4, 2, 200, s2.c_str());
    EXPECT_EQ(CountEntries(folder), 4);  // sample.db, sample.mgr and its .crc and .sto
    EXPECT_EQ(ReadFile(dr.GetSearchSampleFile()), "second");
    EXPECT_EQ(std::string(dr.GetSearchSampleFile()), folder + "sample.db");

    // The five values that follow are read after the drop, so they come from the file and belong
    // to the second download.
    SysTestClockAdvance(120001);
    dr.Tick();
    EXPECT_EQ(dr.IsSampleLoaded(), 0);
    EXPECT_EQ(std::memcmp(dr.GetSearchSampleVehicle(), &v2, 16), 0);
    EXPECT_EQ(dr.GetSearchSampleBeginTime(), 3);
    EXPECT_EQ(dr.GetSearchSampleEndTime(), 4);
    EXPECT_EQ(dr.GetSearchSampleTimeSpan(), 2);
    EXPECT_EQ(dr.GetSearchSampleTime(), 200);

    // A source that cannot be copied holds no file.
    dr.SetSearchSampleRet(&v2, 3, 4, 2, 300, (work + "absent").c_str());
    EXPECT_EQ(dr.GetSearchSampleFile(), nullptr);
    EXPECT_EQ(dr.HasSearchSampleRet(), 1);
}

// The search file lies directly in the account folder, while the copies of the tours go to a
// folder of their own. Two tours give 48 + 1232 = 1280 bytes.
TEST_F(SearchCacheTest, ToursKeepTheirSearchFileInTheAccountFolder)
{
    CStoCtrlDriveRecord dr(UserPath().c_str());
    tagOLCBNTourInfo_t tours[2];
    std::memset(tours, 0, sizeof(tours));
    tours[0].tourId = Id(1);
    tours[0].travelDistance = 1234;
    tours[1].tourId = Id(2);
    std::string t1 = Source("t1.tour", "tour-1");
    const char* paths[2] = {t1.c_str(), ""};
    _taguuid_t vehicle = Id(9);
    dr.SetSearchTourRet(&vehicle, 5, 6, 7, 2, tours, paths);
    EXPECT_EQ(FileSize(UserPath() + "search.db"), 48 + 2 * 616);
    EXPECT_EQ(ReadFile(UserPath() + "dr/tour_search/" + IdText(tours[0].tourId) + ".tour"), "tour-1");
    // The empty source text counts as no file, just like a null entry.
    EXPECT_EQ(dr.HasSearchTourFileAt(1), 0);
    EXPECT_EQ(dr.HasSearchTourFileById(&tours[0].tourId), 1);
    _taguuid_t absent = Id(3);
    EXPECT_EQ(dr.GetSearchTourFileById(&absent), nullptr);
    EXPECT_EQ(dr.HasSearchTourFileById(&absent), 0);
    EXPECT_EQ(dr.GetSearchTourAt(0)->travelDistance, 1234);
    EXPECT_EQ(dr.GetSearchTourCnt(), 2);
}

// Damaged cache files: each gives an empty cache and nothing is read past the file.
struct DamageCase {
    const char* name;
    uint32_t version;
    int32_t sizeDelta;   // added to the head's base-info size
    // Since -1 stands for no change, the negative count is tested with another value.
    int32_t count;       // item count written into the block (-1: keep)
    long cut;            // bytes cut from the end of the file
    int expected;
};

class CacheDamageTest : public StoFixture, public ::testing::WithParamInterface<DamageCase> {};

// Stores a good file, changes it as the case says and loads it twice: directly, to see the result
// code, and through a new controller, to see what callers get.
TEST_P(CacheDamageTest, ARefusedFileGivesAnEmptyCache)
{
    using Cache = TStoSearchCache<tagStoSearchUnitParam_t, tagStoSearchWarnUnitItem_t>;
    const DamageCase& c = GetParam();
    {
        CStoCtrlWarn warn(UserPath().c_str());
        tagOLCBNUnitIdx_t units[2];
        std::memset(units, 0, sizeof(units));
        units[0].unitId = Id(1);
        units[1].unitId = Id(2);
        warn.SetSearchUnitRet(1, 99, 2, units, nullptr);
    }
    const std::string file = UserPath() + "warn/unit_search/search.db";
    std::string bytes = ReadFile(file);
    ASSERT_EQ(bytes.size(), 28u + 2 * 1644);
    // The version lies at byte 0, the size at byte 12 and the item count at byte 24, the last four
    // bytes before the first item at 28.
    std::memcpy(&bytes[0], &c.version, 4);
    uint32_t size = 0;
    std::memcpy(&size, &bytes[12], 4);
    size += static_cast<uint32_t>(c.sizeDelta);
    std::memcpy(&bytes[12], &size, 4);
    if (c.count != -1) {
        std::memcpy(&bytes[24], &c.count, 4);
    }
    // The cut comes last: with just 16 bytes left, the count could no longer be written at byte
    // 24.
    bytes.resize(bytes.size() - static_cast<size_t>(c.cut));
    WriteFile(file, bytes);
    // Gives the changed bytes a valid checksum. Otherwise the file could be turned down for its
    // checksum and the checks of version, size and count would not be tested.
    ASSERT_EQ(SysSafeFileCommit(file.c_str()), 1);

    Cache::Info info;
    EXPECT_EQ(Cache::LoadFile(file.c_str(), info), c.expected);
    if (c.expected == 0) {
        EXPECT_EQ(info.m_pItems->GetCount(), 2);
        return;
    }
    // A refused file leaves an item list that is empty but not null, so its count can still be
    // asked for.
    EXPECT_EQ(info.m_pItems->GetCount(), 0);
    EXPECT_EQ(info.m_nSearchTime, 0);
    // For a caller a refused file looks the same as no search at all.
    CStoCtrlWarn warn(UserPath().c_str());
    EXPECT_EQ(warn.HasSearchUnitRet(), 0);
    EXPECT_EQ(warn.GetSearchUnitCnt(), 0);
}

// The intact file has 28 + 2 * 1644 = 3316 bytes, and version 0 is accepted like version 1. A
// count of 3 needs 1644 bytes more than there are. The two extreme counts test the arithmetic:
// 0x80000000 * 1644 is 0 in 32 bits, so a check on a product of that width would let it pass. The
// last case leaves 16 bytes, enough for the size field but not for the count.
INSTANTIATE_TEST_SUITE_P(Files, CacheDamageTest,
                         ::testing::Values(DamageCase{"Intact", 1, 0, -1, 0, 0},
                                           DamageCase{"VersionZero", 0, 0, -1, 0, 0},
                                           DamageCase{"VersionTwo", 2, 0, -1, 0, -20},
                                           DamageCase{"SizePastTheEnd", 1, 1, -1, 0, -20},
                                           DamageCase{"CountPastTheEnd", 1, 0, 3, 0, -20},
                                           DamageCase{"HugeCount", 1, 0, 0x7FFFFFFF, 0, -20},
                                           DamageCase{"NegativeCount", 1, 0, static_cast<int32_t>(0x80000000), 0, -20},
                                           DamageCase{"Truncated", 1, 0, -1, 100, -20},
                                           DamageCase{"OnlyAHead", 1, 0, -1, 28 + 2 * 1644 - 16, -20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SearchCacheTest, ABuilderThatFailsEmptiesAndWritesNothing)
{
    // An account folder so long that the cache folder's path cannot be built:
    // nothing below it may be emptied, nothing written in a shorter place.
    std::string user = work;
    // Each round adds 27 bytes, so a shorter start ends between 460 and 486 and leaves room for
    // the padding. The subtraction below relies on the length not being over 495.
    while (user.size() < 460) {
        user += "abcdefghijklmnopqrstuvwxyz/";
    }
    user += std::string(495 - user.size(), 'x') + "/";  // 496 bytes: "keep.txt" fits, the cache folder does not
    // With its 8 bytes this path has 504, while "viskin/unit_search/" adds 19 and would need 515,
    // more than the 512 bytes of a path field.
    std::string keep = user + "keep.txt";
    WriteFile(keep, "kept");
    CStoCtrlVISkin skin(user.c_str());
    tagOLCBNUnitIdxWithPic_t units[1] = {Unit(1)};
    std::string pic = Source("p.png", "p");
    const char* pics[1] = {pic.c_str()};
    skin.SetSearchUnitRet(1, 2, 1, units, pics, nullptr);
    EXPECT_EQ(ReadFile(keep), "kept");
    // The kept file is the sole entry, so no folder was made either.
    EXPECT_EQ(CountEntries(user), 1);
    // The search is still answered from memory, without a file.
    EXPECT_EQ(skin.GetSearchUnitCnt(), 1);
    // The path is an empty string and not null: without a folder the picture was not copied, and
    // its source path is not passed on.
    EXPECT_EQ(skin.GetSearchUnitPicAt(0)[0], 0);
}

namespace {

// Rewrites every 512-byte path field of a cache file that holds `from` so
// that it holds `to`, and commits the file again: a cache file changed by
// somebody else, with a valid checksum.
void RewritePaths(const std::string& file, const std::string& from, const std::string& to)
{
    std::string bytes = ReadFile(file);
    std::string field(512, '\0');
    std::memcpy(&field[0], from.data(), from.size());
    std::string hostile(512, '\0');
    std::memcpy(&hostile[0], to.data(), to.size());
    size_t at = bytes.find(field);
    // Stops when the path is not there; without this the caller would go on with an unchanged file
    // and prove nothing.
    ASSERT_NE(at, std::string::npos) << from;
    for (; at != std::string::npos; at = bytes.find(field, at + 512)) {
        // Old and new field have the same length, so the sizes and offsets in the rest of the file
        // stay right.
        bytes.replace(at, 512, hostile);
    }
    WriteFile(file, bytes);
    ASSERT_EQ(SysSafeFileCommit(file.c_str()), 1);
}

} // namespace

// A path stored in a cache file is never handed out as it stands: the caches
// answer the path inside their own folder for the file name they gave the
// copy, and no path at all for a field naming anything else.
TEST_F(SearchCacheTest, StoredPathsAreRebuiltFromTheCacheFolder)
{
    const std::string outside = Source("secret.unit", "another account's data");
    const std::string unitFolder = UserPath() + "vi/unit_search/";
    tagOLCBNUnitIdxWithPic_t units[2] = {Unit(1), Unit(2)};
    const std::string src = Source("u.unit", "unit");
    {
        CStoCtrlVI vi(UserPath().c_str());
        const char* files[2] = {src.c_str(), src.c_str()};
        // The copy is named after the unit and ends in .png, whatever the name of its source.
        const char* pics[2] = {src.c_str(), nullptr};
        vi.SetSearchUnitRet(1, 100, 2, units, pics, files);
    }
    const std::string unit1 = unitFolder + IdText(units[0].unitId) + ".unit";
    const std::string unit2 = unitFolder + IdText(units[1].unitId) + ".unit";
    const std::string pic1 = unitFolder + IdText(units[0].unitId) + ".png";
    // Same file name in another folder; another file altogether; a name that climbs.
    RewritePaths(unitFolder + "search.db", unit1, work + "logic_net/" + IdText(units[0].unitId) + ".unit");
    RewritePaths(unitFolder + "search.db", unit2, outside);
    RewritePaths(unitFolder + "search.db", pic1, unitFolder + "..\\..\\..\\x.png");
    {
        CStoCtrlVI vi(UserPath().c_str());
        // A strange path does not make the whole file invalid: both units are still there, and
        // just the path is lost.
        ASSERT_EQ(vi.GetSearchUnitCnt(), 2);
        EXPECT_EQ(std::string(vi.GetSearchUnitFileAt(0)), unit1);
        EXPECT_EQ(vi.HasSearchUnitFileAt(1), 0);
        EXPECT_STREQ(vi.GetSearchUnitFileById(&units[1].unitId), "");
        EXPECT_STREQ(vi.GetSearchUnitPicAt(0), "");
    }

    tagOLCBNUnitIdx_t warnUnits[1];
    std::memset(warnUnits, 0, sizeof(warnUnits));
    warnUnits[0].unitId = Id(3);
    {
        CStoCtrlWarn warn(UserPath().c_str());
        const char* files[1] = {src.c_str()};
        warn.SetSearchUnitRet(1, 100, 1, warnUnits, files);
    }
    const std::string warnFolder = UserPath() + "warn/unit_search/";
    // The warning cache is held to the same rule, with a path that names another file.
    RewritePaths(warnFolder + "search.db", warnFolder + IdText(warnUnits[0].unitId) + ".unit", outside);
    {
        CStoCtrlWarn warn(UserPath().c_str());
        EXPECT_EQ(warn.HasSearchUnitFileAt(0), 0);
        EXPECT_STREQ(warn.GetSearchUnitFileAt(0), "");
    }

    tagOLCBNTourInfo_t tours[1];
    std::memset(tours, 0, sizeof(tours));
    tours[0].tourId = Id(4);
    _taguuid_t vehicle = Id(9);
    {
        CStoCtrlDriveRecord dr(UserPath().c_str());
        const char* paths[1] = {src.c_str()};
        dr.SetSearchTourRet(&vehicle, 1, 2, 3, 1, tours, paths);
        // Tours and the sample are kept in separate files, so each is changed on its own below.
        dr.SetSearchSampleRet(&vehicle, 1, 2, 0, 100, src.c_str());
    }
    const std::string tour = UserPath() + "dr/tour_search/" + IdText(tours[0].tourId) + ".tour";
    RewritePaths(UserPath() + "search.db", tour, outside);
    // Another folder but the expected name, so the answer is the path in the cache's own folder.
    RewritePaths(UserPath() + "dr/dwonload/sample.mgr", UserPath() + "dr/dwonload/sample.db",
                 work + "logic_net/sample.db");
    {
        CStoCtrlDriveRecord dr(UserPath().c_str());
        EXPECT_EQ(dr.HasSearchTourFileAt(0), 0);
        EXPECT_STREQ(dr.GetSearchTourFileById(&tours[0].tourId), "");
        EXPECT_EQ(std::string(dr.GetSearchSampleFile()), UserPath() + "dr/dwonload/sample.db");
    }
    // Looks for the path written by the change before, which shows that loading corrected the
    // answer but left the file as it was.
    RewritePaths(UserPath() + "dr/dwonload/sample.mgr", work + "logic_net/sample.db", outside);
    {
        CStoCtrlDriveRecord dr(UserPath().c_str());
        // The sample answers null for a refused path, where the units, tours and reports answer an
        // empty string.
        EXPECT_EQ(dr.GetSearchSampleFile(), nullptr);
    }

    tagOLCBNDiagReport_t reports[1];
    std::memset(reports, 0, sizeof(reports));
    reports[0].reportId = Id(5);
    {
        CStoCtrlDiag diag(UserPath().c_str());
        const char* paths[1] = {src.c_str()};
        // The same id serves as vehicle and unit, because just the path of the report matters
        // here.
        diag.SetSearchReportRet(&vehicle, &vehicle, 1, 2, 3, 1, reports, paths);
    }
    const std::string reportFolder = UserPath() + "diag/report_search/";
    RewritePaths(reportFolder + "search.db", reportFolder + IdText(reports[0].reportId) + ".report", outside);
    {
        CStoCtrlDiag diag(UserPath().c_str());
        EXPECT_STREQ(diag.GetSearchReportFileAt(0), "");
    }
}
