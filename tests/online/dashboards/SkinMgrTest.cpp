// The account's skins and the vehicles' skin lists on a real core, with the
// demo back end's skin store: paged searches with pictures and the stored
// search, downloads and UseSkin, the full description with both pointer
// forms, removal with the id check, and a closed manager.
#include "tests/online/dashboards/SkinTestKit.h"

using namespace SkinTest;

namespace {

// Adds nothing to the kit's fixture; it only gives these tests their own suite name.
class SkinMgrTest : public SkinFixture {};

// Five skins at page size 2 come as pages of 2, 2 and 1. The sink hears 0 for a page with more to
// follow and 5 for the last one, hence {0, 0, 5}.
TEST_F(SkinMgrTest, APagedSearchReportsZeroThenFiveWithItsPicturesAndEndStoresItUnderTheSkinCache)
{
    SeedDemoSkins({"A", "B", "C", "D", "E"}, {true, false, true, true, true});
    DemoRegister("alice");
    OpenSkins();
    CSinkLog sink;
    SearchAll(&sink, 1, 2);
    EXPECT_EQ(sink.Finished(), (std::vector<int>{0, 0, 5}));
    // With the last page in, asking for another answers 5, the same code the sink got with that
    // page.
    EXPECT_EQ(m_skins->NextSearchSkins(), 5);
    CSinkLog second;
    // A complete search still occupies the manager until EndSearchSkins, so this begin is refused
    // and its sink must stay empty to the end.
    EXPECT_EQ(m_skins->BeginSearchSkins(1, 2, &second), -1) << "one search at a time";
    // Pictures arrive in turns after the pages. The second value of a report becomes 1 with the
    // last picture, and the empty check keeps back() off an empty vector.
    ASSERT_TRUE(SkinTurnUntil([&] {
        auto p = sink.Pics();
        return !p.empty() && p.back().second == 1;
    }));
    EXPECT_EQ(sink.Pics().size(), 4u) << "B has no picture";
    // The seeding wrote "png-" plus the title into each picture, so skin "A" must show "png-A".
    // This ties every picture to its own skin, whatever order the store lists them in.
    for (auto [index, whole] : sink.Pics()) {
        tagOLVISkinIdxInfo_t info{};
        ASSERT_EQ(m_skins->GetSearchSkinIdxInfoAtIdx(index, &info), 0);
        EXPECT_EQ(ReadBytes(info.samplePicFilePath), "png-" + std::string(info.title, info.title + 1));
    }
    EXPECT_TRUE(second.Finished().empty());

    // From here the same getters read the stored search: the count stays 5, but the picture paths
    // now lie in the account's cache folder.
    ASSERT_EQ(m_skins->EndSearchSkins(), 0);
    const std::string cache = m_root + "logic_sto/alice/viskin/unit_search/";
    EXPECT_TRUE(std::filesystem::exists(cache + "search.db"));
    int count = 0;
    ASSERT_EQ(m_skins->GetSearchSkinsCnt(&count), 0);
    EXPECT_EQ(count, 5);
    for (int i = 0; i < count; ++i) {
        tagOLVISkinIdxInfo_t info{};
        ASSERT_EQ(m_skins->GetSearchSkinIdxInfoAtIdx(i, &info), 0);
        if (std::u16string(info.title) == u"B") {
            EXPECT_EQ(info.samplePicFilePath[0], 0);
        } else {
            // rfind with position 0 can match only at the start, so 0 means that the path begins
            // with the cache folder.
            EXPECT_EQ(std::string(info.samplePicFilePath).rfind(cache, 0), 0u) << info.samplePicFilePath;
        }
    }
    tagOLVISkinIdxInfo_t info{};
    // Five results have the indexes 0 to 4, so 5 is the first one out of range.
    EXPECT_EQ(m_skins->GetSearchSkinIdxInfoAtIdx(5, &info), -4);
    EXPECT_EQ(m_skins->GetSearchSkinIdxInfoAtIdx(0, nullptr), -4);
}

// A search that succeeds with no results is still a result: ending it overwrites the two stored
// skins. The unit tests show the contrast, where a search whose first page fails leaves the stored
// one alone.
TEST_F(SkinMgrTest, ASearchThatFoundNothingReplacesTheStoredOneWithAnEmptyOneOfItsSortKindAndTime)
{
    SeedDemoSkins({"A", "B"}, {false, false});
    DemoRegister("alice");
    OpenSkins();
    CSinkLog first;
    SearchAll(&first, 1, 10);
    ASSERT_EQ(m_skins->EndSearchSkins(), 0);
    int count = 0;
    ASSERT_EQ(m_skins->GetSearchSkinsCnt(&count), 0);
    ASSERT_EQ(count, 2);

    UnshareDemoSkins();
    // Moves the clock between the searches, so that a time left over from the first could not pass
    // for the second's.
    SysTestClockAdvance(5000);
    CSinkLog empty;
    SearchAll(&empty, 3, 10);
    // With nothing found the first page is also the last, so the sink gets a single 5 and no 0.
    EXPECT_EQ(empty.Finished(), (std::vector<int>{5}));
    // Read before the end, while the getter answers for the running search; the stored time must
    // equal it afterwards.
    int running = 0;
    ASSERT_EQ(m_skins->GetSearchSkinsLastTime(&running), 0);
    ASSERT_EQ(m_skins->EndSearchSkins(), 0);
    ASSERT_EQ(m_skins->GetSearchSkinsCnt(&count), 0);
    EXPECT_EQ(count, 0);
    int sort = 0, time = 0;
    ASSERT_EQ(m_skins->GetSearchSkinsLastSortKind(&sort), 0);
    ASSERT_EQ(m_skins->GetSearchSkinsLastTime(&time), 0);
    EXPECT_EQ(sort, 3);
    EXPECT_EQ(time, running);
    // Without this, two zeros would satisfy the comparison above.
    EXPECT_NE(time, 0);
}

// UseSkin tries its sources in order: a skin the account already lists answers 0 without a copy,
// then the finished download with that id, then the file kept in the stored search. If none
// serves, the answer is -1.
TEST_F(SkinMgrTest, UseSkinTakesTheDownloadThenTheStoredSearchAndOtherwiseAnswersMinus1)
{
    const std::vector<_taguuid_t> ids = SeedDemoSkins({"Red", "Blue"}, {false, false});
    DemoRegister("alice");
    OpenSkins();
    const _taguuid_t own = AddSkin(SkinCtrl(m_alice), u"Own");
    // Taken after the account's own skin was added, so the later counts measure only the copies.
    const int base = Count();
    // A skin the account lists: nothing read, nothing listed.
    EXPECT_EQ(m_skins->UseSkin(&own), 0);
    EXPECT_EQ(Count(), base);
    // Red is in the demo's store, but UseSkin does not fetch it; a download has to come first.
    EXPECT_EQ(m_skins->UseSkin(&ids[0]), -1) << "neither a download nor a stored file";
    EXPECT_EQ(m_skins->UseSkin(nullptr), -4);

    // Download leaves the finished download open, and it can be installed from until
    // EndDownloadSkin.
    ASSERT_EQ(Download(ids[0]), 0);
    ASSERT_EQ(m_skins->UseSkin(&ids[0]), 0);
    ASSERT_EQ(m_skins->UseSkin(&ids[0]), 0);
    EXPECT_EQ(Count(), base + 2) << "twice: two copies";
    // New copies go to the front, so the two Reds are at 0 and 1, ahead of the account's own skin.
    // Each has a fresh id and names the store's skin as its parent.
    for (int i = 0; i < 2; ++i) {
        tagOLVISkinIdxInfo_t info{};
        ASSERT_EQ(m_skins->GetSkinIdxInfoAtIdx(i, &info), 0);
        EXPECT_TRUE(Same(info.parentUuid, ids[0])) << i;
        EXPECT_FALSE(Same(info.uuid, ids[0])) << i;
        EXPECT_EQ(std::u16string(info.title), u"Red");
    }
    EXPECT_EQ(m_skins->UseSkin(&ids[1]), -1) << "the finished download is another skin's";
    ASSERT_EQ(m_skins->EndDownloadSkin(), 0);

    // A search during which Blue is downloaded keeps Blue's file.
    CSinkLog search;
    // The order matters: Blue is downloaded after the search began and before it ends, which is
    // how its file gets into the stored search.
    SearchAll(&search, 1, 10);
    ASSERT_EQ(Download(ids[1]), 0);
    ASSERT_EQ(m_skins->EndDownloadSkin(), 0);
    ASSERT_EQ(m_skins->EndSearchSkins(), 0);
    // Another skin's download finished, then a failed download of Blue: the
    // stored search's file serves both times.
    ASSERT_EQ(Download(ids[0]), 0);
    // The open download is Red's and does not match Blue's id, so the stored search has to serve.
    ASSERT_EQ(m_skins->UseSkin(&ids[1]), 0);
    ASSERT_EQ(m_skins->EndDownloadSkin(), 0);
    char blueFile[512] = {};
    m_demo->GetUnitFile(0, &ids[1], blueFile);
    // With its file gone from the demo's store, the next download of Blue fails. That failed
    // download is left open, so UseSkin must pass over it although the id matches.
    std::filesystem::remove(blueFile);
    EXPECT_NE(Download(ids[1]), 0);
    ASSERT_EQ(m_skins->UseSkin(&ids[1]), 0);
    // Two copies of Red and two of Blue.
    EXPECT_EQ(Count(), base + 4);
    tagOLVISkinIdxInfo_t first{};
    ASSERT_EQ(m_skins->GetSkinIdxInfoAtIdx(0, &first), 0);
    EXPECT_TRUE(Same(first.parentUuid, ids[1]));
}

// One skin gets a picture pointer in its round block and a drawn pointer in its half-round block,
// so both forms are read back from a single record.
TEST_F(SkinMgrTest, TheFullDescriptionCutsTheTitleAndFillsOnlyThePointerPartItsKindNames)
{
    OpenSkins();
    Obd2Core::IVISkinCtrl* ctrl = SkinCtrl(m_alice);
    // Longer than the record's title can hold: the 40 characters come back as 31.
    const _taguuid_t id = AddSkin(ctrl, std::u16string(40, u'S'));
    Obd2Core::IUnitBase* base = nullptr;
    ASSERT_EQ(ctrl->GetUnitByUuid(id, &base), 0);
    // The control hands out the general unit interface, while the setters below belong to the skin
    // interface of the same object. The one Release further down therefore ends the use of both
    // pointers.
    auto* skin = dynamic_cast<Obd2Core::IVISkin*>(base);
    ASSERT_NE(skin, nullptr);
    tabVISkinCir_t cir{};
    std::strcpy(cir.bkFilePath, "cir.png");
    cir.minStartScaleAngle = -120;
    // The floats are compared exactly. That works because each is only stored and copied, never
    // calculated with.
    cir.ratioOtherValueArcW = 0.25f;
    cir.clrAvgValueArc = 0x123456;
    cir.pointer.kind = VI_POINTER_PIC_RENDER;
    std::strcpy(cir.pointer.pic.picFilePath, "needle.png");
    cir.pointer.pic.centerX = 7;
    cir.pointer.pic.widthRatio = 0.5f;
    ASSERT_EQ(skin->SetCir(&cir), 0);
    tabVISkinHalfCir_t half{};
    half.ratioValueRangeMaxY = 0.75f;
    half.clrValueTitle = 0xABCDEF;
    half.pointer.kind = VI_POINTER_SELF_RENDER;
    half.pointer.self.ratioPointerLineL = 0.9f;
    half.pointer.self.clrPointerHead = 0x00FF00;
    ASSERT_EQ(skin->SetHalfCir(&half), 0);
    tabVISkinDyna_t dyna{};
    dyna.ratioStrokeDynaValue = 0.125f;
    dyna.clrAvgValue = 42;
    ASSERT_EQ(skin->SetDyna(&dyna), 0);
    base->Release();

    tagOLVISkinInfo_t info;
    // Filled with a pattern so that bytes the call leaves alone show up: an unused pointer part
    // that was not cleared would still read 0x5A and fail the comparison with zeros.
    std::memset(&info, 0x5A, sizeof(info));
    ASSERT_EQ(m_skins->GetSkinInfo(&id, &info), 0);
    EXPECT_EQ(std::u16string(info.idxInfo.title), std::u16string(31, u'S'));
    EXPECT_STREQ(info.cirInfo.bkFilePath, "cir.png");
    EXPECT_EQ(info.cirInfo.minStartScaleAngle, -120);
    EXPECT_EQ(info.cirInfo.ratioOtherValueArcW, 0.25f);
    EXPECT_EQ(info.cirInfo.clrAvgValueArc, 0x123456);
    // The picture form is reported as kind 1 and the drawn form, in the half-round block, as kind
    // 0.
    EXPECT_EQ(info.cirInfo.pointer.kind, 1);
    EXPECT_STREQ(info.cirInfo.pointer.picRenderValue.picFilePath, "needle.png");
    EXPECT_EQ(info.cirInfo.pointer.picRenderValue.centerX, 7);
    EXPECT_EQ(info.cirInfo.pointer.picRenderValue.widthRatio, 0.5f);
    const tagOLVIMeterSelfRenderPointer_t zeroSelf{};
    EXPECT_EQ(std::memcmp(&info.cirInfo.pointer.selfRenderValue, &zeroSelf, sizeof(zeroSelf)), 0)
        << "a picture pointer leaves the drawn part zero";
    EXPECT_EQ(info.halfCirInfo.ratioValueRangeMaxY, 0.75f);
    EXPECT_EQ(info.halfCirInfo.clrValueTitle, 0xABCDEF);
    EXPECT_EQ(info.halfCirInfo.pointer.kind, 0);
    EXPECT_EQ(info.halfCirInfo.pointer.selfRenderValue.ratioPointerLineL, 0.9f);
    EXPECT_EQ(info.halfCirInfo.pointer.selfRenderValue.clrPointerHead, 0x00FF00);
    const tagOLVIMeterPicRenderPointer_t zeroPic{};
    EXPECT_EQ(std::memcmp(&info.halfCirInfo.pointer.picRenderValue, &zeroPic, sizeof(zeroPic)), 0)
        << "a drawn pointer leaves the picture part zero";
    // Compares raw bytes over the core's own structure, so the record's dynamic block must keep
    // the same layout, field by field.
    EXPECT_EQ(std::memcmp(&info.dynaInfo, &dyna, sizeof(dyna)), 0) << "the dynamic block as the core holds it";

    tagOLVISkinInfo_t atIdx;
    // This record starts as zeros and the other started as 0x5A, yet both must end up byte for
    // byte equal. A byte the call failed to write would differ between them.
    std::memset(&atIdx, 0, sizeof(atIdx));
    ASSERT_EQ(m_skins->GetSkinInfoAtIdx(0, &atIdx), 0);
    EXPECT_EQ(std::memcmp(&atIdx, &info, sizeof(info)), 0);

    // A failed fetch leaves the record as it was.
    const _taguuid_t unknown{0x99, 9, 9, {9, 9, 9, 9, 9, 9, 9, 9}};
    tagOLVISkinIdxInfo_t idx;
    std::memset(&idx, 0x33, sizeof(idx));
    EXPECT_EQ(m_skins->GetSkinIdxInfo(&unknown, &idx), -17);
    // One byte inside the record serves as the sample; it must still hold the fill pattern.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(&idx)[100], 0x33);
    EXPECT_EQ(m_skins->GetSkinInfoAtIdx(7, &atIdx), -4);
}

// Checks the order of one vehicle's list after each change, then that removing a skin from the
// account also removes it from that list.
TEST_F(SkinMgrTest, RemovingASkinTakesItOutOfTheVehiclesListsAndAnUnlistedIdAnswersMinus17)
{
    OpenSkins();
    Obd2Core::IVISkinCtrl* ctrl = SkinCtrl(m_alice);
    const _taguuid_t a = AddSkin(ctrl, u"A");
    const _taguuid_t b = AddSkin(ctrl, u"B");
    // A made-up vehicle id. The test registers no vehicle for it; the first insert is what creates
    // its list.
    const _taguuid_t v{0x7E, 1, 1, {1, 1, 1, 1, 1, 1, 1, 1}};
    EXPECT_EQ(m_lists->ExchangeSkinInVehicle(&v, 0, 1), -1) << "no list yet";
    ASSERT_EQ(m_lists->InsertSkinToVehicle(&v, &a, 0), 0);
    ASSERT_EQ(m_lists->InsertSkinToVehicle(&v, &b, 1), 0);
    // The list goes from A, B to B, A.
    ASSERT_EQ(m_lists->ExchangeSkinInVehicle(&v, 0, 1), 0);
    _taguuid_t at{};
    ASSERT_EQ(m_lists->GetSkinIdxInfoInVehicle(&v, 0, &at), 0);
    EXPECT_TRUE(Same(at, b));
    // The list is B, A before this call and has A in front again after it.
    ASSERT_EQ(m_lists->ReplaceSkinInVehicle(&v, 0, 1), 0);
    ASSERT_EQ(m_lists->GetSkinIdxInfoInVehicle(&v, 0, &at), 0);
    EXPECT_TRUE(Same(at, a));
    // Exchanging a position with itself answers 10 instead of 0. With two entries the valid
    // positions are 0 and 1, so 2 on the next line is out of range.
    EXPECT_EQ(m_lists->ExchangeSkinInVehicle(&v, 0, 0), 10);
    EXPECT_EQ(m_lists->ReplaceSkinInVehicle(&v, 0, 2), -4);
    EXPECT_EQ(m_lists->ExchangeSkinInVehicle(nullptr, 0, 1), -4);

    const _taguuid_t unknown{0x55, 5, 5, {5, 5, 5, 5, 5, 5, 5, 5}};
    const int before = Count();
    EXPECT_EQ(m_skins->RemoveSkin(&unknown), -17);
    EXPECT_EQ(Count(), before);
    ASSERT_EQ(m_skins->RemoveSkin(&a), 0);
    EXPECT_EQ(Count(), before - 1);
    // Starts at 1, so the check for 0 below passes only if the call really writes its answer.
    int n = 0, has = 1;
    ASSERT_EQ(m_lists->GetSkinCntInVehicle(&v, &n), 0);
    EXPECT_EQ(n, 1);
    ASSERT_EQ(m_lists->HasSkinInVehicle(&v, &a, &has), 0);
    EXPECT_EQ(has, 0);
    // The first removal took the id out of the account's list, so a second one meets an unlisted
    // id.
    EXPECT_EQ(m_skins->RemoveSkin(&a), -17);
}

// Null arguments are checked before the open state: a closed manager answers -4 to a null pointer
// and -1 to a call with valid arguments.
TEST_F(SkinMgrTest, AClosedManagerAnswersMinus1AfterItsNullChecks)
{
    OpenSkins();
    const _taguuid_t a = AddSkin(SkinCtrl(m_alice), u"A");
    m_logic.Run([&] {
        EXPECT_EQ(m_skins->Open(1, nullptr), -1) << "already open";
        EXPECT_EQ(m_skins->Close(), 0);
        // Closing twice is allowed and answers 0 both times.
        EXPECT_EQ(m_skins->Close(), 0);
        EXPECT_EQ(m_skins->SetOnline(nullptr), -1);
        EXPECT_EQ(m_lists->Close(), 0);
    });
    int n = 0;
    tagOLVISkinIdxInfo_t idx{};
    tagOLVISkinInfo_t info{};
    CSinkLog sink;
    // Every pointer passed here is valid, so only the closed state can produce the -1. The calls
    // run in the order written, and a failure names the position counted from 0: slot 5 is
    // BeginSearchSkins.
    const int skins[] = {
        m_skins->GetSkinCnt(&n),
        m_skins->GetSkinIdxInfoAtIdx(0, &idx),
        m_skins->GetSkinIdxInfo(&a, &idx),
        m_skins->GetSkinInfoAtIdx(0, &info),
        m_skins->GetSkinInfo(&a, &info),
        m_skins->BeginSearchSkins(1, 10, &sink),
        m_skins->NextSearchSkins(),
        m_skins->EndSearchSkins(),
        m_skins->UseSkin(&a),
        m_skins->RemoveSkin(&a),
        m_skins->GetSearchSkinsCnt(&n),
        m_skins->GetSearchSkinIdxInfoAtIdx(0, &idx),
        m_skins->GetSearchSkinsLastTime(&n),
        m_skins->GetSearchSkinsLastSortKind(&n),
        m_skins->BeginDownloadSkin(&a, &sink),
        m_skins->EndDownloadSkin(),
    };
    for (size_t i = 0; i < std::size(skins); ++i) EXPECT_EQ(skins[i], -1) << "slot " << i;
    EXPECT_EQ(m_skins->GetSkinCnt(nullptr), -4);
    EXPECT_EQ(m_skins->GetSkinInfo(nullptr, &info), -4);
    _taguuid_t out{};
    // The skin's id also serves as the vehicle id; the closed lists answer before it could matter.
    const int lists[] = {
        m_lists->GetSkinCntInVehicle(&a, &n),
        m_lists->GetSkinIdxInfoInVehicle(&a, 0, &out),
        m_lists->HasSkinInVehicle(&a, &a, &n),
        m_lists->InsertSkinToVehicle(&a, &a, 0),
        m_lists->RemoveSkinInVehicle(&a, &a),
        m_lists->ExchangeSkinInVehicle(&a, 0, 1),
        m_lists->ReplaceSkinInVehicle(&a, 0, 1),
    };
    for (size_t i = 0; i < std::size(lists); ++i) EXPECT_EQ(lists[i], -1) << "slot " << i;
    EXPECT_EQ(m_lists->GetSkinIdxInfoInVehicle(&a, 0, nullptr), -4);
}

}  // namespace
