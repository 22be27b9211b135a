// The pack installer as the controller sees it: the adapter answers from its
// worker, reads "nothing installed" as null and a missing catalogue as -1.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "online/core/COLCtrlFactory.h"
#include "online/core/OLLanguageKind.h"
#include "online/core/device/COLInitPackDataAdapter.h"
#include "tests/online/core/device/PackTestKit.h"

namespace PackTest {
namespace {

using Obd2Core::tagDataPack_t;

// The tests run COLInitPackDataAdapter on a small shipped pack and hold its answers against those
// of its own worker. One table of paired lookups serves both catalogue tests: the first runs each
// pair against the adapter's catalogue interface and the worker's COLVTInfoMgr, the second runs
// only the adapter half where no catalogue is loaded. The order matters: the pack is shipped, the
// adapter is built on its path, and files and catalogue are expected only after Run. The last test
// gets the adapter from the factory and uses it through IOLInitPackData.
class InitPackDataAdapterTest : public PackFixture {};

const int kBrand18 = static_cast<int>(OLVTMakeId(18, 0, 0));
const int kGroup3 = static_cast<int>(OLVTMakeId(18, 3, 0));
// The table steps these ids by plain arithmetic: kGroup3 + (6 << 12) stands for group 3 + 6 = 9
// and kType5 + 2 for type 7. That holds only while OLVTMakeId keeps the group number from bit 12
// up and the type number in the lowest bits.
const int kType5 = static_cast<int>(OLVTMakeId(18, 3, 5));

// One lookup through the controller's catalogue interface and the same one on
// the worker's catalogue; each fills its own record.
struct tagLookup {
    const char* name;
    // The record is passed even to count lookups, whose lambdas ignore it, so one loop can check
    // the return value and the record of every row alike.
    std::function<int(IOLVehicleTypeCatalogue*, tagOLVehicleTypeInfo_t*)> viaAdapter;
    std::function<int(const COLVTInfoMgr*, tagOLVehicleTypeInfo_t*)> direct;
};

// Each row must make the same call with the same arguments on both sides, since the comparison is
// only between the two. Found and missed ids are mixed on purpose: group 18/3 exists, while 18/9
// does not.
std::vector<tagLookup> Lookups()
{
    return {
        {"brand count", [](auto* c, auto*) { return c->GetBrandCnt(); }, [](auto* m, auto*) { return m->GetBrandCnt(); }},
        {"brand at 1", [](auto* c, auto* r) { return c->GetBrandAtIdx(1, r); },
         [](auto* m, auto* r) { return m->GetBrandAtIdx(1, r); }},
        {"brand at 2", [](auto* c, auto* r) { return c->GetBrandAtIdx(2, r); },
         [](auto* m, auto* r) { return m->GetBrandAtIdx(2, r); }},
        {"brand 18", [](auto* c, auto* r) { return c->GetBrandById(kBrand18, r); },
         [](auto* m, auto* r) { return m->GetBrandById(kBrand18, r); }},
        {"groups of 18", [](auto* c, auto*) { return c->GetGroupCntByBrandId(kBrand18); },
         [](auto* m, auto*) { return m->GetGroupCntByBrandId(kBrand18); }},
        {"group at 1 of 18", [](auto* c, auto* r) { return c->GetGroupAtIdx(kBrand18, 1, r); },
         [](auto* m, auto* r) { return m->GetGroupAtIdx(kBrand18, 1, r); }},
        {"group 18/3", [](auto* c, auto* r) { return c->GetGroupById(kGroup3, r); },
         [](auto* m, auto* r) { return m->GetGroupById(kGroup3, r); }},
        {"group 18/9", [](auto* c, auto* r) { return c->GetGroupById(kGroup3 + (6 << 12), r); },
         [](auto* m, auto* r) { return m->GetGroupById(kGroup3 + (6 << 12), r); }},
        {"types of 18/3", [](auto* c, auto*) { return c->GetTypeCntByGroupId(kGroup3); },
         [](auto* m, auto*) { return m->GetTypeCntByGroupId(kGroup3); }},
        {"type at 1 of 18/3", [](auto* c, auto* r) { return c->GetTypeAtIdx(kGroup3, 1, r); },
         [](auto* m, auto* r) { return m->GetTypeAtIdx(kGroup3, 1, r); }},
        {"type 18/3/5", [](auto* c, auto* r) { return c->GetTypeById(kType5, r); },
         [](auto* m, auto* r) { return m->GetTypeById(kType5, r); }},
        {"type 18/3/7", [](auto* c, auto* r) { return c->GetTypeById(kType5 + 2, r); },
         [](auto* m, auto* r) { return m->GetTypeById(kType5 + 2, r); }},
    };
}

TEST_F(InitPackDataAdapterTest, CatalogueLookupsForwardToTheWorkersCatalogue)
{
    Ship(SmallPack(3));
    COLInitPackDataAdapter adapter(m_src.c_str(), OL_LANGUAGE_KIND_CN);
    ASSERT_EQ(adapter.Run(), 0);
    IOLVehicleTypeCatalogue* catalogue = adapter.GetVTInfo();
    ASSERT_NE(catalogue, nullptr);
    const COLVTInfoMgr* direct = adapter.Worker().GetVTInfoMgr();
    ASSERT_NE(direct, nullptr);
    for (const tagLookup& lookup : Lookups()) {
        tagOLVehicleTypeInfo_t a;
        tagOLVehicleTypeInfo_t b;
        // Both records start from the same non-zero bytes. Fields and padding that a lookup leaves
        // alone then compare equal, and a write made on one side only shows up in the memcmp.
        std::memset(&a, 0x5A, sizeof(a));
        std::memset(&b, 0x5A, sizeof(b));
        EXPECT_EQ(lookup.viaAdapter(catalogue, &a), lookup.direct(direct, &b)) << lookup.name;
        EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0) << lookup.name;
    }
    // The answers are the catalogue's, found and missed alike.
    tagOLVehicleTypeInfo_t rec;
    EXPECT_EQ(catalogue->GetTypeById(kType5, &rec), 0);
    EXPECT_EQ(std::u16string(rec.name), u"K3 manual");
    // A missed id gives the catalogue's own code, -17, which stays distinct from the -1 the
    // adapter answers when it has no catalogue at all.
    EXPECT_EQ(catalogue->GetGroupById(kGroup3 + (6 << 12), &rec), -17);
    EXPECT_EQ(catalogue->GetTypeCntByGroupId(kGroup3), 2);

    // The installed files and unit packs are the worker's.
    EXPECT_EQ(std::string(adapter.GetConfigFile()), m_pack + "config/core.ini");
    EXPECT_EQ(std::string(adapter.GetDefUserFile()), m_pack + "def_user.db");
    EXPECT_EQ(adapter.GetVIUnitPackCnt(), 2);
    EXPECT_EQ(adapter.GetSkinPackCnt(), 1);
    EXPECT_EQ(adapter.GetDiagUnitPackCnt(), 0);
    EXPECT_EQ(adapter.GetWarnUnitPackCnt(), 0);
    tagDataPack_t pack;
    ASSERT_EQ(adapter.GetVIUnitPackAt(1, &pack), 0);
    EXPECT_EQ(pack.isFile, 1);
    EXPECT_EQ(std::string(pack.path), m_pack + "units/board2.pack");
    // With two unit packs the valid indexes are 0 and 1, so 2 is the first one refused. The warn
    // list is empty, so there even index 0 gives -4.
    EXPECT_EQ(adapter.GetVIUnitPackAt(2, &pack), -4);
    EXPECT_EQ(adapter.GetWarnUnitPackAt(0, &pack), -4);
}

TEST_F(InitPackDataAdapterTest, WithoutACatalogueEveryLookupAnswersMinus1AndEmptyPathsReadAsNull)
{
    Ship(SmallPack(3));
    // Before the run nothing is installed: no files, no catalogue.
    COLInitPackDataAdapter before(m_src.c_str(), OL_LANGUAGE_KIND_CN);
    // A missing path is a null pointer, not an empty string, so a caller has to test it before
    // building a std::string from it.
    EXPECT_EQ(before.GetConfigFile(), nullptr);
    EXPECT_EQ(before.GetDefUserFile(), nullptr);
    EXPECT_EQ(before.GetVTInfo(), nullptr);
    EXPECT_EQ(before.GetVIUnitPackCnt(), 0);

    // A language the catalogue lacks: the pack installs, the catalogue stays away.
    COLInitPackDataAdapter adapter(m_src.c_str(), 7);
    // Result 0 speaks for the installation only. Whether there is a catalogue has to be asked
    // separately through GetVTInfo.
    ASSERT_EQ(adapter.Run(), 0);
    EXPECT_NE(adapter.GetConfigFile(), nullptr);
    EXPECT_EQ(adapter.GetVTInfo(), nullptr);

    // An adapter that never ran and one that ran without finding its language must behave the same
    // towards the caller.
    for (COLInitPackDataAdapter* a : {&before, &adapter}) {
        // The adapter itself is the catalogue interface; asked directly it
        // answers -1 and leaves the record alone.
        IOLVehicleTypeCatalogue* catalogue = a;
        for (const tagLookup& lookup : Lookups()) {
            tagOLVehicleTypeInfo_t rec;
            std::memset(&rec, 0x5A, sizeof(rec));
            tagOLVehicleTypeInfo_t untouched = rec;
            // Count lookups answer -1 here too, not 0, so a caller must not take the value for a
            // number of entries without checking its sign.
            EXPECT_EQ(lookup.viaAdapter(catalogue, &rec), -1) << lookup.name;
            EXPECT_EQ(std::memcmp(&rec, &untouched, sizeof(rec)), 0) << lookup.name;
        }
    }
}

TEST_F(InitPackDataAdapterTest, TheBuiltInFactoryMakesTheAdapter)
{
    Ship(SmallPack(3));
    COLCtrlFactory factory;
    IOLInitPackData* pack = factory.CreateInitPackData(m_src.c_str(), OL_LANGUAGE_KIND_CN);
    // The cast gives null both for a null result and for another implementation of the interface,
    // so this one check covers both before pack is used.
    ASSERT_NE(dynamic_cast<COLInitPackDataAdapter*>(pack), nullptr);
    EXPECT_EQ(pack->Run(), 0);
    EXPECT_NE(pack->GetVTInfo(), nullptr);
    // The caller owns what the factory returns. It is deleted through the interface pointer, which
    // requires IOLInitPackData to have a virtual destructor.
    delete pack;
}

} // namespace
} // namespace PackTest
