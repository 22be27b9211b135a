// The vehicle-type catalogue: lookups by index and id, names, picture keys and
// picture files, and catalogues that are cut short or inconsistent.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "online/core/device/COLVTCtrlInfo.h"
#include "tests/online/core/device/PackTestKit.h"

namespace PackTest {
namespace {

// Reads the name array up to its first zero unit, so the record must hold a terminated name. The
// tests call it after a lookup has returned 0, since a refused lookup leaves the record unwritten.
std::u16string Name(const tagOLVehicleTypeInfo_t& info)
{
    return std::u16string(info.name);
}

class VTCatalogueTest : public PackFixture {
protected:
    // The base set-up comes first because m_pics is built from m_pack. The trailing slash matters:
    // the tests append file names straight to m_pics.
    void SetUp() override
    {
        PackFixture::SetUp();
        m_pics = m_pack + "vehicle_type/";
    }

    // Fills the fixture's own catalogue, so a later TakeLanguage works on what was read here. 0
    // means accepted; damaged bytes give -20.
    int Load(const std::vector<uint8_t>& bytes)
    {
        return m_catalogue.ReadBuffer(m_pics.c_str(), bytes.data(), static_cast<int>(bytes.size()));
    }

    // Language 0 of the small catalogue, taken out of the loaded catalogue.
    std::unique_ptr<COLVTInfoMgr> LoadSmall()
    {
        // EXPECT rather than ASSERT, because gtest's fatal macros need a function that returns
        // void. After a failed load the function goes on, and the callers' ASSERT_NE on the result
        // stops the test.
        EXPECT_EQ(Load(SmallCatalogue()), 0);
        // TakeLanguage hands over ownership, so the manager is deleted by the test and stays
        // usable apart from the catalogue.
        return std::unique_ptr<COLVTInfoMgr>(m_catalogue.TakeLanguage(0));
    }

    std::string m_pics;
    COLVTCtrlInfo m_catalogue;
};

TEST_F(VTCatalogueTest, BrandGroupAndTypeFieldsFindTheirEntries)
{
    const auto mgr = LoadSmall();
    ASSERT_NE(mgr, nullptr);
    // Ids are packed fields: the brand starts at bit 20, the group at bit 12 and the type sits
    // below. Here brand is 0x01200000, group 0x01203000 and type 0x01203005; a group's id is
    // therefore also the base to which its types are added.
    const uint32_t brand = 18u << 20;
    const uint32_t group = brand + (3u << 12);
    const uint32_t type = group + 5;
    tagOLVehicleTypeInfo_t rec;

    ASSERT_EQ(mgr->GetTypeById(type, &rec), 0);
    EXPECT_EQ(static_cast<uint32_t>(rec.id), type);
    EXPECT_EQ(Name(rec), u"K3 manual");
    ASSERT_EQ(mgr->GetGroupById(group, &rec), 0);
    EXPECT_EQ(Name(rec), u"K3");
    EXPECT_EQ(mgr->GetTypeCntByGroupId(group), 2);
    ASSERT_EQ(mgr->GetBrandById(brand, &rec), 0);
    EXPECT_EQ(Name(rec), u"Kestrel");
    EXPECT_EQ(mgr->GetBrandCnt(), 2);
    EXPECT_EQ(mgr->GetGroupCntByBrandId(brand), 2);
    // Indexes start at 0 within the parent, so index 1 is the second of the two groups counted
    // above.
    ASSERT_EQ(mgr->GetGroupAtIdx(brand, 1, &rec), 0);
    EXPECT_EQ(Name(rec), u"K5");
    ASSERT_EQ(mgr->GetTypeAtIdx(group, 1, &rec), 0);
    EXPECT_EQ(Name(rec), u"K3 automatic");
    ASSERT_EQ(mgr->GetBrandAtIdx(1, &rec), 0);
    EXPECT_EQ(Name(rec), u"Vane");
}

TEST_F(VTCatalogueTest, MissesAnswerTheirCodesAndLeaveTheRecordAlone)
{
    const auto mgr = LoadSmall();
    ASSERT_NE(mgr, nullptr);
    const uint32_t brand = 18u << 20;
    const uint32_t group = brand + (3u << 12);
    const uint32_t otherGroup = brand + (9u << 12);
    const uint32_t unknownBrand = 77u << 20;

    struct Case {
        const char* what;
        int (*call)(const COLVTInfoMgr&, tagOLVehicleTypeInfo_t*);
        int result;
    };
    // The lambdas in the table must convert to plain function pointers, which rules out captures.
    // The ids reach them through these statics, set here before the table is walked.
    static uint32_t b, g, og, ub;
    b = brand, g = group, og = otherGroup, ub = unknownBrand;
    // The codes tell the misses apart. An unknown brand gives -17, as does an id whose last field
    // finds nothing; a type looked up under a known brand but an unknown group gives -1; an index
    // outside 0 to count - 1 gives -4. Index 2 of two groups is the first one past the end.
    const Case cases[] = {
        {"group of a wrong group field", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetGroupById(og, r); }, -17},
        {"group of an unknown brand", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetGroupById(ub, r); }, -17},
        {"type in an unknown group", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetTypeById(og + 5, r); }, -1},
        {"unknown type in a known group", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetTypeById(g + 7, r); }, -17},
        {"type of an unknown brand", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetTypeById(ub + 5, r); }, -17},
        {"brand by a group's id", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetBrandById(g, r); }, -17},
        {"group index equal to the count", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetGroupAtIdx(b, 2, r); }, -4},
        {"group index -1", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetGroupAtIdx(b, -1, r); }, -4},
        {"group index of an unknown brand", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetGroupAtIdx(ub, 0, r); }, -17},
        {"brand index equal to the count", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetBrandAtIdx(2, r); }, -4},
        {"type index equal to the count", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetTypeAtIdx(g, 2, r); }, -4},
        {"type index in an unknown group", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetTypeAtIdx(og, 0, r); }, -1},
        {"type index of an unknown brand", [](const COLVTInfoMgr& m, tagOLVehicleTypeInfo_t* r) { return m.GetTypeAtIdx(ub, 0, r); }, -17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tagOLVehicleTypeInfo_t rec;
        // A known fill makes a write by a failing lookup visible: the record must still equal its
        // copy after the call.
        std::memset(&rec, 0x5A, sizeof(rec));
        tagOLVehicleTypeInfo_t before = rec;
        EXPECT_EQ(c.call(*mgr, &rec), c.result);
        EXPECT_EQ(std::memcmp(&rec, &before, sizeof(rec)), 0);
        // A null record gives -4 in each row, also where the id alone would give -17 or -1, so the
        // null answer takes precedence over the lookup's.
        EXPECT_EQ(c.call(*mgr, nullptr), -4);
    }
    // Counts have no error code: an unknown parent simply counts 0, so a loop over the count does
    // nothing.
    EXPECT_EQ(mgr->GetTypeCntByGroupId(otherGroup), 0);
    EXPECT_EQ(mgr->GetTypeCntByGroupId(unknownBrand), 0);
    EXPECT_EQ(mgr->GetGroupCntByBrandId(unknownBrand), 0);
    EXPECT_EQ(mgr->GetGroupCntByBrandId((19u << 20)), 0);
}

TEST_F(VTCatalogueTest, NameOfSixtyFourUnitsComesBackAsItsFirstSixtyThree)
{
    kv_pack::CVTCatalogueWriter w;
    const std::u16string full(64, u'x');
    std::u16string name = full;
    // The last two units differ from the rest, so the cut can be placed exactly: the y at index 62
    // has to survive and the z at index 63 has to give way to the terminator.
    name[62] = u'y';
    name[63] = u'z';
    const int l = w.AddLanguage(0);
    w.AddBrand(l, {OLVTMakeId(1, 0, 0), name, 0});
    ASSERT_EQ(Load(w.Build()), 0);
    tagOLVehicleTypeInfo_t rec;
    // The language is borrowed from the catalogue here, not taken, so nothing is freed and
    // m_catalogue must stay alive during the call.
    ASSERT_EQ(m_catalogue.GetLanguageAtIdx(0)->GetBrandAtIdx(0, &rec), 0);
    EXPECT_EQ(Name(rec), name.substr(0, 63));
    EXPECT_EQ(rec.name[63], 0);
}

TEST_F(VTCatalogueTest, PictureKeysFollowTheEntriesAndNodesGetThePathOfTheirKey)
{
    uint32_t k1 = 0, k2 = 0;
    const auto bytes = SmallCatalogue(&k1, &k2, 40, 25);
    // A key is the entry's byte offset in the picture section. The first entry starts at 8; it has
    // a 4-byte size, a 256-byte name and then its 40 bytes of data, so the next one starts at 8 +
    // 4 + 256 + 40 = 308.
    EXPECT_EQ(k1, 8u);
    EXPECT_EQ(k2, 268u + 40u);
    ASSERT_EQ(Load(bytes), 0);
    std::unique_ptr<COLVTInfoMgr> mgr(m_catalogue.TakeLanguage(0));
    tagOLVehicleTypeInfo_t rec;
    ASSERT_EQ(mgr->GetBrandById(18u << 20, &rec), 0);
    EXPECT_EQ(std::string(rec.picPath), m_pics + "brand18.png");
    ASSERT_EQ(mgr->GetGroupById((18u << 20) + (3u << 12), &rec), 0);
    EXPECT_EQ(std::string(rec.picPath), m_pics + "sub/group3.png");
    // Key 0 and a key that names no entry give no picture.
    ASSERT_EQ(mgr->GetTypeById((18u << 20) + (3u << 12) + 5, &rec), 0);
    EXPECT_EQ(rec.picPath[0], 0);
    ASSERT_EQ(mgr->GetTypeById((18u << 20) + (3u << 12) + 6, &rec), 0);
    EXPECT_EQ(rec.picPath[0], 0);
    // Loading itself writes the picture files; no lookup is needed for that.
    EXPECT_EQ(ReadAll(m_pics + "brand18.png"), Pattern(40, 1));
    EXPECT_EQ(ReadAll(m_pics + "sub/group3.png"), Pattern(25, 2));
}

TEST_F(VTCatalogueTest, ExistingPictureOfAnotherSizeIsRewrittenOneOfTheSameSizeIsLeft)
{
    // Both files must exist before Load. A file is judged by its size alone: 39 bytes against the
    // catalogue's 40 gets replaced, while 25 against 25 keeps its old content although the bytes
    // differ.
    kv_pack::WriteWholeFile(m_pics + "brand18.png", Pattern(39, 7));    // other size
    kv_pack::WriteWholeFile(m_pics + "sub/group3.png", Pattern(25, 7)); // same size, other bytes
    ASSERT_EQ(Load(SmallCatalogue()), 0);
    EXPECT_EQ(ReadAll(m_pics + "brand18.png"), Pattern(40, 1));
    EXPECT_EQ(ReadAll(m_pics + "sub/group3.png"), Pattern(25, 7));
}

TEST_F(VTCatalogueTest, TakingALanguageLeavesTheOthersToTheCatalogue)
{
    ASSERT_EQ(Load(SmallCatalogue()), 0);
    ASSERT_EQ(m_catalogue.GetLanguageCnt(), 2);
    std::unique_ptr<COLVTInfoMgr> en(m_catalogue.TakeLanguage(1));
    ASSERT_NE(en, nullptr);
    EXPECT_EQ(m_catalogue.GetLanguageCnt(), 1);
    tagOLVehicleTypeInfo_t rec;
    ASSERT_EQ(en->GetBrandAtIdx(0, &rec), 0);
    EXPECT_EQ(Name(rec), u"Kestrel EN");
    // Taking index 1 of two leaves index 0 alone, so the same index is now out of range and gives
    // null, just like 5.
    EXPECT_EQ(m_catalogue.TakeLanguage(1), nullptr);
    EXPECT_EQ(m_catalogue.TakeLanguage(5), nullptr);
}

TEST_F(VTCatalogueTest, CutOrInconsistentCataloguesAreRefusedAndWriteNothing)
{
    const std::vector<uint8_t> whole = SmallCatalogue();
    // Gives a copy of the good catalogue with four bytes replaced at the given offset. Each case
    // thus has one wrong field and is refused for that field.
    auto patched = [&](size_t at, uint32_t value) {
        std::vector<uint8_t> b = whole;
        std::memcpy(b.data() + at, &value, 4);
        return b;
    };
    // Keeps the first n bytes. With fixHead the length at offset 12 of the head is set to n - 16,
    // so the head agrees with the buffer and the refusal has to come from a check further in. The
    // n > 16 condition keeps that write inside the shortened buffer.
    auto cut = [&](size_t n, bool fixHead) {
        std::vector<uint8_t> b(whole.begin(), whole.begin() + static_cast<long>(n));
        if (fixHead && n > 16) {
            const uint32_t len = static_cast<uint32_t>(n - 16);
            std::memcpy(b.data() + 12, &len, 4);
        }
        return b;
    };
    const size_t base = 16;  // the base info follows the head
    uint32_t langOff, picOff, bPlusOne;
    std::memcpy(&bPlusOne, whole.data() + base + 4, 4);
    // The unpatched value is accepted and one more is refused, which pins the limit to the exact
    // byte.
    ++bPlusOne;
    std::memcpy(&langOff, whole.data() + base + 8, 4);
    std::memcpy(&picOff, whole.data() + base + 12, 4);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> head2 = whole;
    head2[0] = 2;
    std::vector<uint8_t> escaping = whole;
    // The name field lies 4 bytes into the first entry, which itself starts 8 bytes into the
    // picture section. Nine bytes are copied: eight characters and the terminator.
    std::memcpy(escaping.data() + base + picOff + 8 + 4, "../x.png", 9);
    std::vector<uint8_t> unterminated = whole;
    // Fills all 256 bytes of the name field, so no zero is left inside it and a plain string read
    // would run on into the picture data.
    std::memset(unterminated.data() + base + picOff + 8 + 4, 'p', 256);
    // The huge values aim at arithmetic as well as at limits: 0xFFFFFFFF is -1 as a signed count
    // and wraps when multiplied in 32 bits, and a sum with 0xFFFFFF00 wraps for an addend of 0x100
    // or more.
    const Case cases[] = {
        {"head version 2", head2},
        {"cut in the head", cut(10, false)},
        {"cut with the head's length kept", cut(whole.size() - 1, false)},
        {"cut in the fixed part", cut(base + 12, true)},
        {"cut in the last picture", cut(whole.size() - 5, true)},
        {"cut in the language section", cut(base + langOff + 300, true)},
        {"a + b beyond the base info", patched(base + 4, 0xFFFFFF00u)},
        {"a + b one beyond the base info", patched(base + 4, bPlusOne)},
        {"language offset beyond", patched(base + 8, 0x7FFFFFFFu)},
        {"picture offset beyond", patched(base + 12, 0xFFFFFFF0u)},
        {"language count all ones", patched(base + langOff, 0xFFFFFFFFu)},
        {"brand count too large", patched(base + langOff + 8, 1000u)},
        {"picture count all ones", patched(base + picOff, 0xFFFFFFFFu)},
        {"picture size beyond", patched(base + picOff + 8, 0x7FFFFFFFu)},
        {"picture name climbing out", escaping},
        {"picture name without end", unterminated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh catalogue for each case, so a language count of 0 says something about this load
        // and not an earlier one.
        COLVTCtrlInfo catalogue;
        EXPECT_EQ(catalogue.ReadBuffer(m_pics.c_str(), c.bytes.data(), static_cast<int>(c.bytes.size())), -20);
        EXPECT_EQ(catalogue.GetLanguageCnt(), 0);
        // No file may be left behind even when the damage comes late, as in the cut in the last
        // picture, where the picture before it is still whole.
        EXPECT_TRUE(Tree(m_root).empty());
    }
}

TEST_F(VTCatalogueTest, CatalogueFileThatCannotBeOpenedGivesMinusNine)
{
    // -9 stands for a file that cannot be opened, apart from the -20 for content that was read and
    // refused.
    EXPECT_EQ(m_catalogue.ReadFile(m_pics.c_str(), (m_root + "none.db").c_str()), -9);
    const auto bytes = SmallCatalogue();
    kv_pack::WriteWholeFile(m_root + "vt.db", bytes);
    EXPECT_EQ(m_catalogue.ReadFile(m_pics.c_str(), (m_root + "vt.db").c_str()), 0);
    EXPECT_EQ(m_catalogue.GetLanguageCnt(), 2);
}

} // namespace
} // namespace PackTest
