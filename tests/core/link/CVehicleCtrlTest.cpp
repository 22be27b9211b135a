// The vehicle list: adding, removing and syncing vehicles, the layout of
// "vehicle_ctrl.db", and which vehicle folders Init sweeps away - never the
// folders of a list it could not read.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "VehicleTestSupport.h"
#include "core/link/CVehicleCtrl.h"
#include "core/link/CVehicleSubMgrSeam.h"

using namespace vehicle_test;
using Obd2Core::CVehicleCtrl;
using Obd2Core::IKestrovane;

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened comes back as an empty vector, not as an error, so a caller that
// goes on to index the result needs the file to exist.
std::vector<uint8_t> ReadAll(const fs::path& p)
{
    std::ifstream f(p, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Truncation matters here: the spoiled lists are often shorter than the file they replace, and an
// old tail must not survive behind them.
void WriteAll(const fs::path& p, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies the four bytes out, so the offset need not be aligned, and reads them in the host's byte
// order. Nothing is bounds-checked: at + 4 must not exceed the size of the buffer.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Holds the pointers the hook was handed, not copies of the uuids, so the tests only count the
// entries and never read through them.
std::vector<const _taguuid_t*> g_removedUnits;
void RecordRemovedUnits(Obd2Core::CToolBox*, const _taguuid_t* vehicle) { g_removedUnits.push_back(vehicle); }

// Runs each test on a real folder of its own. Open and Close stand for one program run each, so a
// Close followed by an Open shows what survives on disk. Order asks the list in memory while
// Stored decodes the file by itself, and comparing the two catches a change that was made but not
// written.
class VehicleCtrl : public ::testing::Test {
protected:
    void SetUp() override
    {
        SysTestClockInstall(1000000, 1700000000);
        tools.SetDataDir(dir.Dir().c_str());
        g_removedUnits.clear();
    }
    void TearDown() override
    {
        // The list goes first, while the clock it ran under is still installed. The hook is
        // static, so one left set would still be called in later tests.
        list.reset();
        CVehicleCtrl::SetRemoveVehicleUnits(nullptr);
        SysTestClockRemove();
    }
    void Open()
    {
        list = std::make_unique<CVehicleCtrl>();
        // A fatal assertion in a helper leaves only the helper. The test itself carries on, with a
        // list that failed to initialise.
        ASSERT_EQ(0, list->Init(&tools));
    }
    void Close()
    {
        list->Uninit();
        list.reset();
    }
    fs::path ListFile() const { return dir.path / "vehicle_ctrl.db"; }
    fs::path Folder(const _taguuid_t& u) const
    {
        // 32 characters of uuid text and the terminator.
        char text[33];
        return dir.path / ("vehicle_" + std::string(SysUuidToStr(&u, text)));
    }
    _taguuid_t UuidOf(IKestrovane* v)
    {
        _taguuid_t u{};
        v->GetUuid(&u);
        return u;
    }
    std::vector<_taguuid_t> Order()
    {
        std::vector<_taguuid_t> out;
        int n = 0;
        list->GetCount(&n);
        for (int i = 0; i < n; ++i) {
            IKestrovane* v = nullptr;
            // The pointer is used unchecked in the next step, so every index below the reported
            // count has to yield a vehicle.
            list->GetByIndex(i, &v);
            out.push_back(UuidOf(v));
        }
        return out;
    }
    // Needs a list file with its full 32-byte head, which an empty list also has, with a count of
    // 0. Without the file the first U32 would read past an empty buffer.
    std::vector<_taguuid_t> Stored()
    {
        const std::vector<uint8_t> b = ReadAll(ListFile());
        std::vector<_taguuid_t> out;
        for (uint32_t i = 0; i < U32(b, 20); ++i) {
            _taguuid_t u;
            // The entry offset at byte 24 counts from byte 16, and the entry size at byte 28 is
            // the stride. With 16 in both, entry 2 starts at 16 + 16 + 2 * 16 = 64.
            std::memcpy(&u, b.data() + 16 + U32(b, 24) + i * U32(b, 28), 16);
            out.push_back(u);
        }
        return out;
    }
    // Adds a vehicle and gives it its folder (its setting written).
    _taguuid_t AddWithFolder(int position)
    {
        IKestrovane* v = nullptr;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(0, list->Add(position, &v));
        v->SaveSetting();
        return UuidOf(v);
    }
    static bool Same(const std::vector<_taguuid_t>& a, const std::vector<_taguuid_t>& b)
    {
        // The size is compared first so that memcmp never runs past the shorter vector, and the
        // empty case is split off because data() may then be null.
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * 16) == 0);
    }

    // Members are destroyed in reverse order, so the list goes before the toolbox whose address
    // Init received, and the folder goes last.
    CTempDir dir;
    Obd2Core::CToolBox tools;
    std::unique_ptr<CVehicleCtrl> list;
};

TEST_F(VehicleCtrl, AddPlacesVehiclesAndWritesTheListLayout)
{
    Open();
    const _taguuid_t a = AddWithFolder(0);
    const _taguuid_t b = AddWithFolder(5);   // beyond the count: appended
    const _taguuid_t c = AddWithFolder(-3);  // negative: first
    const _taguuid_t d = AddWithFolder(1);
    // The order grows as a, then a b, then c a b, and position 1 puts d between c and a.
    EXPECT_TRUE(Same({c, d, a, b}, Order()));
    const std::vector<uint8_t> bytes = ReadAll(ListFile());
    // A 32-byte head and four 16-byte uuids make 96 bytes.
    ASSERT_EQ(32u + 4 * 16, bytes.size());
    EXPECT_EQ(1u, U32(bytes, 0));
    EXPECT_EQ(1u, U32(bytes, 4));
    EXPECT_EQ(16u, U32(bytes, 8));
    // 16 + 64 = 80, which is the file's 96 bytes less the first 16.
    EXPECT_EQ(16u + 4 * 16, U32(bytes, 12));
    EXPECT_EQ(0u, U32(bytes, 16));
    EXPECT_EQ(4u, U32(bytes, 20));
    // Counted from byte 16, so the first uuid lies at byte 32.
    EXPECT_EQ(16u, U32(bytes, 24));
    EXPECT_EQ(16u, U32(bytes, 28));
    EXPECT_TRUE(Same({c, d, a, b}, Stored()));
    EXPECT_TRUE(fs::exists(dir.path / "vehicle_ctrl.db.crc"));
    EXPECT_TRUE(fs::exists(dir.path / "vehicle_ctrl.db.sto"));

    // Starts from a non-null value that is never dereferenced, so the null check below proves that
    // the failing call cleared the output itself.
    IKestrovane* v = reinterpret_cast<IKestrovane*>(1);
    // With four vehicles the valid indexes are 0 to 3, so 4 is the first one refused. A bad index
    // gives -4, an unknown uuid -17.
    EXPECT_EQ(-4, list->GetByIndex(4, &v));
    EXPECT_EQ(nullptr, v);
    v = reinterpret_cast<IKestrovane*>(1);
    EXPECT_EQ(-4, list->GetByIndex(-1, &v));
    EXPECT_EQ(nullptr, v);
    _taguuid_t unknown;
    SysUuidGenerate(&unknown);
    v = reinterpret_cast<IKestrovane*>(1);
    EXPECT_EQ(-17, list->GetByUuid(&unknown, &v));
    EXPECT_EQ(nullptr, v);
    ASSERT_EQ(0, list->GetByUuid(&a, &v));
    const _taguuid_t got = UuidOf(v);
    EXPECT_EQ(0, std::memcmp(&a, &got, 16));

    // The list comes back in order with its vehicles' settings.
    Close();
    Open();
    EXPECT_TRUE(Same({c, d, a, b}, Order()));
    for (const _taguuid_t& u : {a, b, c, d}) EXPECT_TRUE(fs::exists(Folder(u))) << "not stray";
}

TEST_F(VehicleCtrl, RemoveDeletesTheVehicleItsUnitsAndItsFolder)
{
    CVehicleCtrl::SetRemoveVehicleUnits(&RecordRemovedUnits);
    Open();
    const _taguuid_t a = AddWithFolder(0);
    const _taguuid_t b = AddWithFolder(1);
    ASSERT_TRUE(fs::exists(Folder(a)));
    _taguuid_t unknown;
    SysUuidGenerate(&unknown);
    // An unknown uuid has to fail before the hook is reached, which the empty record below
    // confirms.
    EXPECT_EQ(-17, list->Remove(&unknown));
    EXPECT_TRUE(g_removedUnits.empty());
    ASSERT_EQ(0, list->Remove(&a));
    EXPECT_FALSE(fs::exists(Folder(a)));
    EXPECT_TRUE(fs::exists(Folder(b)));
    EXPECT_EQ(1u, g_removedUnits.size());
    EXPECT_TRUE(Same({b}, Order()));
    // The file must already lack the vehicle at this point, with no Close or explicit save in
    // between.
    EXPECT_TRUE(Same({b}, Stored()));
}

TEST_F(VehicleCtrl, SyncListRemovesAddsAndReordersWritingOnlyOnChange)
{
    Open();
    const _taguuid_t a = AddWithFolder(0);
    const _taguuid_t b = AddWithFolder(1);
    const _taguuid_t c = AddWithFolder(2);

    // The same list in the same order: nothing written.
    fs::remove(ListFile());
    std::vector<_taguuid_t> same = {a, b, c};
    ASSERT_EQ(0, list->SyncList(3, same.data()));
    // The file was deleted beforehand, so any write would have brought it back.
    EXPECT_FALSE(fs::exists(ListFile()));

    // Same uuids, another order: reordered and written.
    std::vector<_taguuid_t> order = {c, a, b};
    ASSERT_EQ(0, list->SyncList(3, order.data()));
    EXPECT_TRUE(Same(order, Order()));
    EXPECT_TRUE(Same(order, Stored()));

    // One gone, one new.
    _taguuid_t n;
    SysUuidGenerate(&n);
    // Against the current c, a, b this drops a, puts a new uuid first and swaps b and c, so
    // removal, insertion and reordering all happen in one call.
    std::vector<_taguuid_t> next = {n, b, c};
    ASSERT_EQ(0, list->SyncList(3, next.data()));
    EXPECT_TRUE(Same(next, Order()));
    EXPECT_TRUE(Same(next, Stored()));
    EXPECT_FALSE(fs::exists(Folder(a)));

    // Empty: every vehicle and its folder goes.
    ASSERT_EQ(0, list->SyncList(0, nullptr));
    EXPECT_TRUE(Order().empty());
    // The emptied list is still written, as a head with a count of 0.
    EXPECT_TRUE(Stored().empty());
    EXPECT_FALSE(fs::exists(Folder(b)));
    EXPECT_FALSE(fs::exists(Folder(c)));
    // A null array is accepted only together with a count of 0.
    EXPECT_EQ(-4, list->SyncList(2, nullptr));
}

TEST_F(VehicleCtrl, InitSweepsOnlyStrayVehicleFoldersOfAReadableList)
{
    Open();
    const _taguuid_t kept = AddWithFolder(0);
    Close();
    _taguuid_t strayUuid;
    SysUuidGenerate(&strayUuid);
    // The folder gets a subfolder with a file in it, so the sweep has to delete recursively.
    fs::create_directories(Folder(strayUuid) / "vi");
    std::ofstream(Folder(strayUuid) / "vi" / "dyna_info.db") << "x";
    const fs::path notUuid = dir.path / "vehicle_notes";
    // A full uuid name with one character more: 33 after the prefix. A sweep that looked only at
    // the start of the name would delete it.
    const fs::path longer = Folder(strayUuid).string() + "x";
    fs::create_directories(notUuid);
    fs::create_directories(longer);
    std::ofstream(dir.path / ("vehicle_" + std::string(32, 'A'))) << "a file, not a folder";

    Open();
    EXPECT_FALSE(fs::exists(Folder(strayUuid)));
    EXPECT_TRUE(fs::exists(Folder(kept)));
    EXPECT_TRUE(fs::exists(notUuid));
    EXPECT_TRUE(fs::exists(longer));
    EXPECT_TRUE(fs::exists(dir.path / ("vehicle_" + std::string(32, 'A'))));
    EXPECT_EQ(0, list->IsListDamaged());

    // No list at all (nor its backup): no vehicles, so every folder is stray.
    Close();
    fs::remove(ListFile());
    // The backup has to go as well, since a list can be restored from it and would then still hold
    // the vehicle.
    fs::remove(dir.path / "vehicle_ctrl.db.sto");
    fs::remove(dir.path / "vehicle_ctrl.db.crc");
    Open();
    EXPECT_TRUE(Order().empty());
    // A list that is absent counts as empty, unlike one that is present but unreadable, so here
    // the folder is swept.
    EXPECT_FALSE(fs::exists(Folder(kept)));
}

TEST_F(VehicleCtrl, UnreadableListKeepsEveryVehicleAndItsFolder)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> spoil;
        // True means the checksum is renewed after the spoiling, so the file must be refused for
        // its content and not for a checksum mismatch.
        bool checksumAgrees;
    };
    // With two vehicles the file has 64 bytes. Cutting it to 40 leaves half of the first uuid, a
    // count of 200 would need 3,200 bytes of entries, and a stride of 8 cannot hold a 16-byte
    // uuid.
    const std::vector<Case> cases = {
        {"newer version", [](std::vector<uint8_t>& b) { b[0] = 2; }, true},
        {"truncated, no backup", [](std::vector<uint8_t>& b) { b.resize(40); }, false},
        {"count past the end", [](std::vector<uint8_t>& b) { b[20] = 200; }, true},
        {"entries smaller than a uuid", [](std::vector<uint8_t>& b) { b[28] = 8; }, true},
    };
    for (const Case& c : cases) {
        Open();
        const _taguuid_t a = AddWithFolder(0);
        const _taguuid_t b = AddWithFolder(1);
        Close();
        std::vector<uint8_t> bytes = ReadAll(ListFile());
        c.spoil(bytes);
        WriteAll(ListFile(), bytes);
        if (c.checksumAgrees) {
            ASSERT_EQ(1, SysSafeFileCommit(ListFile().c_str()));
        }
        // A remaining backup could be restored in place of the spoiled file, and the case would
        // never reach the fallback to the folders.
        fs::remove(dir.path / "vehicle_ctrl.db.sto");
        const std::vector<uint8_t> spoiled = ReadAll(ListFile());

        // The folders are taken back as the list, in uuid text order, and
        // the unreadable file is left as it is until the list changes.
        Open();
        EXPECT_EQ(1, list->IsListDamaged()) << c.what;
        char ta[33], tb[33];
        // The uuids are generated anew for each case, so which of the two sorts first has to be
        // worked out here.
        const bool aFirst = std::strcmp(SysUuidToStr(&a, ta), SysUuidToStr(&b, tb)) < 0;
        EXPECT_TRUE(Same(aFirst ? std::vector<_taguuid_t>{a, b} : std::vector<_taguuid_t>{b, a}, Order())) << c.what;
        EXPECT_TRUE(fs::exists(Folder(a))) << c.what;
        EXPECT_TRUE(fs::exists(Folder(b))) << c.what;
        EXPECT_EQ(spoiled, ReadAll(ListFile())) << c.what;

        // A change writes a readable list that holds them, so the next Init
        // sweeps nothing of theirs.
        const _taguuid_t n = AddWithFolder(9);
        Close();
        Open();
        EXPECT_EQ(0, list->IsListDamaged()) << c.what;
        EXPECT_EQ(3u, Order().size()) << c.what;
        for (const _taguuid_t& u : {a, b, n}) EXPECT_TRUE(fs::exists(Folder(u))) << c.what;
        // The cases share one folder. Emptying the list removes the vehicle folders and the
        // deletions below remove its files, so the next case starts from nothing.
        ASSERT_EQ(0, list->SyncList(0, nullptr));
        Close();
        fs::remove(ListFile());
        fs::remove(dir.path / "vehicle_ctrl.db.crc");
        fs::remove(dir.path / "vehicle_ctrl.db.sto");
    }
}

TEST_F(VehicleCtrl, DamagedListIsRestoredFromItsBackup)
{
    Open();
    const _taguuid_t a = AddWithFolder(0);
    Close();
    std::vector<uint8_t> bytes = ReadAll(ListFile());
    // Of the 48 bytes only 20 remain, so the file ends just before its count. The backup from the
    // earlier write is left in place.
    bytes.resize(20);
    WriteAll(ListFile(), bytes);
    Open();
    EXPECT_TRUE(Same({a}, Order()));
    EXPECT_TRUE(fs::exists(Folder(a)));
}

TEST_F(VehicleCtrl, LongerEntriesAreRead)
{
    _taguuid_t a, b;
    SysUuidGenerate(&a);
    SysUuidGenerate(&b);
    std::vector<uint8_t> bytes(32 + 2 * 20, 0);
    // Entries of 20 bytes start at 32 and 52, and the size word is 16 + 2 * 20 = 56. The four
    // extra bytes behind each uuid stay zero and must be skipped.
    const uint32_t head[8] = {1, 1, 16, 16 + 2 * 20, 0, 2, 16, 20};
    std::memcpy(bytes.data(), head, sizeof(head));
    std::memcpy(bytes.data() + 32, &a, 16);
    std::memcpy(bytes.data() + 52, &b, 16);
    WriteAll(ListFile(), bytes);
    // The file was built by hand, so its checksum has to be made to agree before Init reads it.
    ASSERT_EQ(1, SysSafeFileCommit(ListFile().c_str()));
    Open();
    EXPECT_TRUE(Same({a, b}, Order()));
}

TEST_F(VehicleCtrl, SaveSettingsWritesTheListAndEveryVehicleSetting)
{
    Open();
    const _taguuid_t a = AddWithFolder(0);
    // Both are deleted behind the list's back, so what exists after the call was written by it,
    // although nothing in the list had changed.
    fs::remove_all(Folder(a));
    fs::remove(ListFile());
    ASSERT_EQ(0, list->SaveSettings());
    EXPECT_TRUE(fs::exists(ListFile()));
    EXPECT_TRUE(fs::exists(Folder(a) / "setting.db"));
    EXPECT_EQ(0, list->PauseAll());
    EXPECT_EQ(0, list->ResumeAll());
    EXPECT_EQ(0, list->SaveAll());
}

} // namespace
