// The seeds of the account-storage fuzz targets, made by the product's own
// writers. Every seed must be accepted by its reader; with KV_WRITE_FUZZ_SEEDS
// set to the repository root the seeds are also written under fuzz/corpus/.
#include <filesystem>
#include <fstream>

#include "StoTestKit.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "online/storage/COLMgrSto.h"
#include "online/storage/CStoCtrlDiag.h"
#include "online/storage/CStoCtrlDriveRecord.h"
#include "online/storage/CStoCtrlVI.h"
#include "online/storage/CStoCtrlWarn.h"
#include "platform/keystore/CKeyStore.h"

using namespace StoTest;

namespace {

// Lets the storage controllers and the account manager write their files in a fresh work folder,
// reads those files back, checks that the matching parser returns 0 and hands the bytes to Save.
// Search caches go through CacheSeed, which puts a selector byte in front of the saved copy;
// account and key store files are saved as read. Save returns early when the environment variable
// is unset or empty, so an ordinary run does the checks without touching the corpus. Files are
// captured between controller calls, so the order of calls decides what a seed contains.
void Save(const std::string& target, const std::string& name, const std::string& bytes)
{
    const char* root = std::getenv("KV_WRITE_FUZZ_SEEDS");
    if (root == nullptr || root[0] == 0) {
        return;
    }
    std::string dir = std::string(root) + "/fuzz/corpus/" + target;
    std::filesystem::create_directories(dir);
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Param and Item must be the pair the file was written with, because they choose the Parse that
// judges it. A failed ASSERT leaves just this helper: the rejected file is not saved, and the
// calling test goes on with its next seed.
template <class Param, class Item>
void CacheSeed(uint8_t selector, const std::string& name, const std::string& file)
{
    std::string bytes = ReadFile(file);
    // ReadFile gives an empty string for a file it cannot open, so this also catches a wrong path.
    ASSERT_FALSE(bytes.empty()) << file;
    typename TStoSearchCache<Param, Item>::Info info;
    ASSERT_EQ((TStoSearchCache<Param, Item>::Parse(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                    static_cast<int>(bytes.size()), info)),
              0);
    // The selector is added after parsing, so a file of N bytes becomes a seed of N + 1 bytes
    // whose cache data starts at offset 1.
    Save("fuzz_sto_search_cache", name, std::string(1, static_cast<char>(selector)) + bytes);
}

class StoFuzzSeedTest : public StoFixture {};

} // namespace

TEST_F(StoFuzzSeedTest, SearchCacheSeeds)
{
    const std::string user = UserPath();
    std::string src = Source("x.unit", "x");
    {
        CStoCtrlVI vi(user.c_str());
        // A result with no units still has to leave a file behind, since CacheSeed refuses an
        // empty read.
        vi.SetSearchUnitRet(1, 0, 0, nullptr, nullptr, nullptr);
        CacheSeed<tagStoSearchUnitParam_t, tagStoSearchUnitItem_t>(0, "unit_empty", user + "vi/unit_search/search.db");
        tagOLCBNUnitIdxWithPic_t units[2];
        std::memset(units, 0, sizeof(units));
        units[0].unitId = Id(1);
        units[1].unitId = Id(2);
        // The first unit comes with a source file and the second with a null path, so one seed
        // covers both cases.
        const char* files[2] = {src.c_str(), nullptr};
        vi.SetSearchUnitRet(2, 1700000000, 2, units, files, files);
        // This is the same path as unit_empty, so that seed must be read before the second
        // SetSearchUnitRet call.
        CacheSeed<tagStoSearchUnitParam_t, tagStoSearchUnitItem_t>(0, "unit_two", user + "vi/unit_search/search.db");
    }
    {
        CStoCtrlWarn warn(user.c_str());
        tagOLCBNUnitIdx_t units[1];
        std::memset(units, 0, sizeof(units));
        units[0].unitId = Id(3);
        warn.SetSearchUnitRet(0, 5, 1, units, nullptr);
        // The parameter type is the one used for vi, but the item type differs; selector 1 keeps
        // the two layouts apart within one fuzz target.
        CacheSeed<tagStoSearchUnitParam_t, tagStoSearchWarnUnitItem_t>(1, "warn_one",
                                                                      user + "warn/unit_search/search.db");
    }
    {
        CStoCtrlDiag diag(user.c_str());
        tagOLCBNDiagReport_t reports[2];
        std::memset(reports, 0, sizeof(reports));
        reports[0].reportId = Id(4);
        // Both reports carry the same id, and the parser must still accept the file.
        reports[1].reportId = Id(4);
        _taguuid_t v = Id(5), u = Id(6);
        diag.SetSearchReportRet(&v, &u, 1, 2, 3, 2, reports, nullptr);
        CacheSeed<tagStoSearchReportParam_t, tagStoSearchReportItem_t>(2, "report_two",
                                                                       user + "diag/report_search/search.db");
    }
    {
        CStoCtrlDriveRecord dr(user.c_str());
        tagOLCBNTourInfo_t tours[1];
        std::memset(tours, 0, sizeof(tours));
        tours[0].tourId = Id(7);
        _taguuid_t v = Id(8);
        dr.SetSearchTourRet(&v, 1, 2, 3, 1, tours, nullptr);
        // The tour cache sits directly in the account folder, not below dr/ like the sample file
        // that follows.
        CacheSeed<tagStoSearchTourParam_t, tagStoSearchTourItem_t>(3, "tour_one", user + "search.db");
        dr.SetSearchSampleRet(&v, 1, 2, 1, 4, src.c_str());
        CacheSeed<tagStoSearchSampleParam_t, tagStoSearchSampleItem_t>(4, "sample", user + "dr/dwonload/sample.mgr");
    }
}

TEST_F(StoFuzzSeedTest, AccountFileAndKeyStoreSeeds)
{
    {
        // The manager is destroyed at the end of this block, before its files are read back.
        COLMgrSto sto;
        ASSERT_EQ(sto.Start(), 0);
        tagOLCBNUserAccount_t def;
        std::memset(&def, 0, sizeof(def));
        // 13 characters of two bytes make 26; the terminator is not copied but comes from the
        // memset.
        std::memcpy(def.account, u"TessavroneDef", 26);
        ASSERT_EQ(sto.AddUser(&def), 0);
        tagOLCBNUserAccount_t a = def;
        // The record is a copy of def, so the old name has to go first: writing five characters
        // over "TessavroneDef" would leave "alicevroneDef".
        std::memset(a.account, 0, sizeof(a.account));
        std::memcpy(a.account, u"alice", 10);
        std::memcpy(a.password, u"short", 10);
        ASSERT_EQ(sto.AddUser(&a), 0);
        tagOLCBNUserAccount_t b = def;
        std::memset(b.account, 0, sizeof(b.account));
        std::memcpy(b.account, u"bob", 6);
        std::memcpy(b.password, u"a-password-of-twenty-one", 48);
        ASSERT_EQ(sto.AddUser(&b), 0);
        ASSERT_EQ(sto.SetLastStartupUser(u"alice"), 0);
        ASSERT_EQ(sto.SetDeviceSoftware(u"1.2", nullptr), 0);
    }
    std::string users = ReadFile(work + "logic_sto/mgr.db");
    COLMgrSto::CUsersInfo info;
    ASSERT_EQ(COLMgrSto::ParseUsersFile(reinterpret_cast<const uint8_t*>(users.data()), static_cast<int>(users.size()),
                                        info),
              0);
    EXPECT_EQ(info.m_users.GetCount(), 3);
    Save("fuzz_sto_users", "three_accounts", users);

    // A file of an older version, passwords in clear.
    using Head = Obd2Core::TBDSComHead<COLMgrSto::CUsersInfo, 1, 1, 1>;
    using Tool = Obd2Core::TBDSComDataTool<Head, COLMgrSto::CUsersInfoBDBaseInfo, COLMgrSto::CUsersInfo, 1>;
    COLMgrSto::CUsersInfo legacy;
    COLMgrSto::CUsersInfo::tagUserRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    std::memcpy(rec.account, u"kate", 8);
    std::memcpy(rec.password, u"plain", 10);
    legacy.m_users.InsertItem(0, rec);
    // Write receives a bare pointer without a capacity, so the buffer must have its full size
    // beforehand.
    std::string bytes(static_cast<size_t>(Tool::GetSize(legacy)), '\0');
    ASSERT_EQ(Tool::Write(nullptr, reinterpret_cast<uint8_t*>(&bytes[0]), legacy), 0);
    ASSERT_EQ(COLMgrSto::ParseUsersFile(reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()),
                                        info),
              0);
    Save("fuzz_sto_users", "legacy_plain", bytes);

    // The account calls in the first block produced this file as well; the test does not write to
    // the key store itself.
    std::string keys = ReadFile(work + "keystore/keystore.db");
    uint8_t key[CKeyStore::kKeySize];
    std::vector<CKeyStore::Entry> entries;
    ASSERT_EQ(CKeyStore::ParseFile(reinterpret_cast<const uint8_t*>(keys.data()), static_cast<int>(keys.size()), key,
                                   &entries),
              0);
    EXPECT_EQ(entries.size(), 1u);  // bob's password did not fit its field
    Save("fuzz_keystore", "one_secret", keys);
}
