// The demo unit store through the request manager: own-unit uploads, shared
// searches, downloads, meter-board pictures and sync times; the shared store
// read with no account signed in.
#include "tests/online/core/demo/DemoNetKit.h"

#include <vector>

#include "online/core/demo/TDemoNetUnitDataMgr.h"
#include "online/core/net/COLCBNActionDiagnoseSearchUnit.h"
#include "online/core/net/COLCBNActionDiagnoseUploadMyUnits.h"
#include "online/core/net/COLCBNActionMBDownloadMyUnits.h"
#include "online/core/net/COLCBNActionMBDownloadSkin.h"
#include "online/core/net/COLCBNActionMBDownloadSkinPic.h"
#include "online/core/net/COLCBNActionMBDownloadUnit.h"
#include "online/core/net/COLCBNActionMBDownloadUnitPic.h"
#include "online/core/net/COLCBNActionMBGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionMBSearchSkin.h"
#include "online/core/net/COLCBNActionMBSearchUnit.h"
#include "online/core/net/COLCBNActionMBUploadMyUnitPic.h"
#include "online/core/net/COLCBNActionMBUploadMyUnits.h"
#include "online/core/net/COLCBNActionUserLogoff.h"
#include "online/core/net/COLCBNActionUserRegister.h"
#include "online/core/net/COLCBNActionWarningSearchUnit.h"
#include "online/core/net/COLCBNActionWarningUploadMyUnits.h"

namespace {

// An upload list the test owns: n units of one vehicle, unit i with id
// 0x20+i, title "U<i>" and a file holding "unit<i>".
struct CMyUnits {
    // These vectors own the memory that units points into. The pointers Make returns stay good as
    // long as this object lives and Make is not called again.
    std::vector<_taguuid_t> ids;
    std::vector<int32_t> states;
    std::vector<std::string> files;
    std::vector<char*> filePtrs;
    std::vector<tagOLCBNUnitIdx_t> idx;
    _taguuid_t vehicle = DemoId(0x10);
    // The length and the list pointer are members, not locals of Make, because units keeps their
    // addresses. For the same reason a copy of this struct would still point into the original.
    int32_t listLength = 0;
    _taguuid_t* list = nullptr;
    tagOLCBNMyUnits_t units {};

    const tagOLCBNMyUnits_t* Make(const std::vector<int32_t>& unitStates, const std::string& dir)
    {
        size_t n = unitStates.size();
        ids.resize(n);
        states = unitStates;
        // A path buffer is 512 zero characters. The path is copied in without a terminator and the
        // zeros after it end the string, so it must be shorter than 512.
        files.assign(n, std::string(512, '\0'));
        filePtrs.resize(n);
        idx.resize(n);
        for (size_t i = 0; i < n; ++i) {
            ids[i] = DemoId(static_cast<uint8_t>(0x20 + i));
            std::string path = dir + "/unit" + std::to_string(i) + ".db";
            // Opening for writing creates the file but not its folder, so dir has to exist
            // already.
            FILE* f = std::fopen(path.c_str(), "wb");
            std::string body = "unit" + std::to_string(i);
            std::fwrite(body.data(), 1, body.size(), f);
            std::fclose(f);
            std::memcpy(files[i].data(), path.c_str(), path.size());
            // The vector of buffers has its final size before the loop starts, so the pointer
            // taken here stays good.
            filePtrs[i] = files[i].data();
            std::memset(&idx[i], 0, sizeof(idx[i]));
            idx[i].unitId = ids[i];
            DemoSetText(idx[i].title, 32, ("U" + std::to_string(i)).c_str());
        }
        // One vehicle holds all n units, so its list is the id array itself and the list length
        // equals the unit count.
        listLength = static_cast<int32_t>(n);
        list = ids.data();
        units.unitCount = static_cast<int32_t>(n);
        units.unitIds = ids.data();
        units.unitStates = states.data();
        units.unitFiles = filePtrs.data();
        units.unitIdx = idx.data();
        units.vehicleCount = 1;
        units.vehicleIds = &vehicle;
        units.listLengths = &listLength;
        // The field wants an array of list pointers, one per vehicle. With a single vehicle the
        // address of the one pointer will do.
        units.lists = &list;
        return &units;
    }
};

// Fixture for a signed-in account with unit lists to upload. UploadVI sends a list built by
// CMyUnits, in which a state of 2 or 5 makes a unit shared and 1 keeps it private. SearchVI and
// Titles read the shared lists back as titles, so a whole page compares in one line.
class DemoNetUnitTest : public DemoNetTest {
protected:
    void SetUp() override
    {
        DemoNetTest::SetUp();
        // CMyUnits writes its unit files here and does not make the folder itself.
        std::filesystem::create_directories(Path("in"));
        auto* reg = new COLCBNActionUserRegister;
        tagOLCBNUserAccount_t a {};
        DemoSetText(a.account, 64, "alice");
        DemoSetText(a.password, 32, "pw");
        reg->SetParam(&a, nullptr, 0, nullptr);
        ASSERT_EQ(SendCode(reg), 0);
    }
    // Hands back the answer code without asserting it, because one test expects an upload to be
    // refused.
    int UploadVI(const std::vector<int32_t>& states, int* syncTime = nullptr)
    {
        // The upload list lives until the function ends, so the memory the request points to
        // outlasts Send.
        CMyUnits mine;
        auto* r = new COLCBNActionMBUploadMyUnits;
        r->SetParam(mine.Make(states, Path("in")));
        int code = 0;
        Send<COLCBNActionMBUploadMyUnits>(r, [&](COLCBNActionMBUploadMyUnits* q) {
            code = q->GetRet();
            if (syncTime != nullptr) {
                *syncTime = q->GetSyncTime();
            }
        });
        return code;
    }
    // Titles of the first page of 20 of a search of any kind, and the total;
    // nothing, and total -1, when the search failed.
    template <class R>
    std::vector<std::u16string> Titles(R* r, int* total)
    {
        std::vector<std::u16string> titles;
        *total = -1;
        // The arguments are offset, sort kind and page size. Sort kind 1 is newest first.
        r->SetParam(0, 1, 20);
        Send<R>(r, [&](R* q) {
            EXPECT_EQ(q->GetRet(), 0);
            // Returning here leaves total at -1, which tells a failed search from one that found
            // nothing and set it to 0.
            if (q->GetRet() != 0) {
                return;
            }
            *total = q->GetTotal();
            for (int i = 0; i < q->GetResultCount(); ++i) {
                titles.push_back(q->GetResultByIdx(i)->title);
            }
        });
        return titles;
    }
    // Titles of a meter-board search page, and the total; by default in the
    // store's own order (recommended).
    std::vector<std::u16string> SearchVI(int offset, int count, int* total, int sortKind = 3)
    {
        std::vector<std::u16string> titles;
        auto* r = new COLCBNActionMBSearchUnit;
        // SetParam takes the sort kind between offset and count, while this helper takes it last
        // so that it can have a default.
        r->SetParam(offset, sortKind, count);
        Send<COLCBNActionMBSearchUnit>(r, [&](COLCBNActionMBSearchUnit* q) {
            ASSERT_EQ(q->GetRet(), 0);
            *total = q->GetTotal();
            for (int i = 0; i < q->GetResultCount(); ++i) {
                // The title is copied into a string of its own, so it can be compared after the
                // request is done.
                titles.push_back(q->GetResultByIdx(i)->title);
            }
        });
        return titles;
    }
};

TEST_F(DemoNetUnitTest, OnlySharedUnitsAreFoundAndAReshareKeepsTheirPlace)
{
    // States 2 and 5 share a unit and 1 does not, so U0 and U2 are found and U1 is left out of the
    // total as well.
    ASSERT_EQ(UploadVI({2, 1, 5}), 0);
    int total = 0;
    EXPECT_EQ(SearchVI(0, 10, &total), (std::vector<std::u16string> {u"U0", u"U2"}));
    EXPECT_EQ(total, 2);

    // U1 is shared for the first time here, yet it comes between U0 and U2: it got its place with
    // the first upload, although no search showed it then.
    ASSERT_EQ(UploadVI({2, 2, 5}), 0);
    EXPECT_EQ(SearchVI(0, 10, &total), (std::vector<std::u16string> {u"U0", u"U1", u"U2"}));
    EXPECT_EQ(SearchVI(1, 2, &total), (std::vector<std::u16string> {u"U1", u"U2"}));
    EXPECT_EQ(total, 3);
    // An offset equal to the total gives an empty page and still the full total, not an error.
    EXPECT_TRUE(SearchVI(3, 2, &total).empty());
    EXPECT_EQ(total, 3);

    // The other kinds keep their own lists.
    auto* warn = new COLCBNActionWarningSearchUnit;
    warn->SetParam(0, 1, 10);
    Send<COLCBNActionWarningSearchUnit>(warn, [](COLCBNActionWarningSearchUnit* q) {
        EXPECT_EQ(q->GetRet(), 0);
        EXPECT_EQ(q->GetTotal(), 0);
    });
    auto* skin = new COLCBNActionMBSearchSkin;
    skin->SetParam(0, 1, 10);
    Send<COLCBNActionMBSearchSkin>(skin, [](COLCBNActionMBSearchSkin* q) { EXPECT_EQ(q->GetTotal(), 0); });
}

// Each order the store offers is its own: newest first, most downloaded
// first (equal counts in the store's order), and the store's order; a page
// is cut from the sorted list.
TEST_F(DemoNetUnitTest, SearchesSortAsAsked)
{
    // The fourth unit is private. It must appear in no order below and must not raise the total
    // above 3.
    ASSERT_EQ(UploadVI({2, 2, 2, 1}), 0);
    auto download = [&](uint8_t unit) {
        auto* r = new COLCBNActionMBDownloadUnit;
        _taguuid_t id = DemoId(unit);
        r->SetParam(&id, Path("out/u.db").c_str());
        ASSERT_EQ(SendCode(r), 0);
    };
    // The downloads leave U2 with a count of 2, U0 with 1 and U1 with 0, an order that is neither
    // the store's own nor its reverse.
    download(0x22);
    download(0x22);
    download(0x20);
    // A download that did not arrive does not count.
    for (int i = 0; i < 3; ++i) {
        auto* failed = new COLCBNActionMBDownloadUnit;
        _taguuid_t id = DemoId(0x21);
        // The destination lies beneath out/u.db, which the earlier downloads made a plain file, so
        // the copy fails. If these three attempts counted, U1 would lead the list by downloads
        // with 3.
        failed->SetParam(&id, Path("out/u.db/inside").c_str());
        ASSERT_EQ(SendCode(failed), -1);
    }

    // Sort kind 7 expects the same order as 3, so a kind with no order of its own falls back to
    // the store's order.
    const struct {
        int sortKind;
        std::vector<std::u16string> order;
    } rows[] = {
        {1, {u"U2", u"U1", u"U0"}},
        {2, {u"U2", u"U0", u"U1"}},
        {3, {u"U0", u"U1", u"U2"}},
        {7, {u"U0", u"U1", u"U2"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sortKind);
        int total = 0;
        EXPECT_EQ(SearchVI(0, 10, &total, row.sortKind), row.order);
        EXPECT_EQ(total, 3) << "the unshared unit is not counted";
        // Second place is U1 in the store's order but U0 by downloads, so the row for sort kind 2
        // would fail if the page were cut before sorting.
        EXPECT_EQ(SearchVI(1, 1, &total, row.sortKind), std::vector<std::u16string>{row.order[1]});
        EXPECT_TRUE(SearchVI(3, 5, &total, row.sortKind).empty());
    }
    // The counts are kept in the store: another search, the same order.
    int total = 0;
    // Searches of kinds 3 and 7 ran in between, so the sorting must not have changed the stored
    // list or its counts.
    EXPECT_EQ(SearchVI(0, 10, &total, 2), (std::vector<std::u16string>{u"U2", u"U0", u"U1"}));
}

// The app's stores open before anyone signs in: with no account the shared
// lists are searched and their units and pictures downloaded as with one,
// while the account's own lists still want the account.
TEST_F(DemoNetUnitTest, TheSharedStoreIsReadWithNoAccountSignedIn)
{
    // A board shared by alice, with a picture; a skin placed in the skin list.
    ASSERT_EQ(UploadVI({2}), 0);
    WriteFile(Path("in/board.png"), "BOARD");
    // The picture's name comes from the answer to the upload. The download further down needs it,
    // so it is kept outside the callback.
    std::u16string boardPic;
    auto* up = new COLCBNActionMBUploadMyUnitPic;
    const _taguuid_t board = DemoId(0x20);
    up->SetParam(&board, Path("in/board.png").c_str());
    Send<COLCBNActionMBUploadMyUnitPic>(up, [&](COLCBNActionMBUploadMyUnitPic* q) {
        ASSERT_EQ(q->GetRet(), 0);
        boardPic = q->GetPicName();
    });
    const _taguuid_t skin = DemoId(0x70);
    {
        // The skin goes straight into the store's folder: its list, its unit file and its picture
        // have to lie exactly where the download actions look for them.
        tagOLCBNUnitIdxWithPic_t rec;
        std::memset(&rec, 0, sizeof(rec));
        rec.unitId = skin;
        DemoSetText(rec.title, 32, "Night");
        DemoSetText(rec.picName, 64, "night");
        TDemoNetUnitDataMgr<tagOLCBNUnitIdxWithPic_t> skins;
        ASSERT_EQ(skins.AddUnit(rec), 1);
        // Searches show shared units alone, so the flag must be set by hand before the list is
        // saved.
        skins.At(0).shared = 1;
        std::filesystem::create_directories(Root() + "viskin");
        ASSERT_TRUE(skins.Save((Root() + "viskin/mgr.db").c_str()));
        // The folder name is the id in hex, 0x70 sixteen times over, after the store's own prefix.
        WriteFile(Root() + "viskin/unint_70707070707070707070707070707070/unit.db", "skin0");
        // The picture is found by name, so the file is the record's picName, "night", with .png
        // added.
        WriteFile(Root() + "viskin/pic/night.png", "NIGHT");
    }
    // From here on no account is signed in. Whatever needs alice must be done above this line.
    ASSERT_EQ(SendCode(new COLCBNActionUserLogoff), 0);

    int total = -1;
    EXPECT_EQ(Titles(new COLCBNActionMBSearchSkin, &total), std::vector<std::u16string>{u"Night"});
    EXPECT_EQ(total, 1);
    EXPECT_EQ(Titles(new COLCBNActionMBSearchUnit, &total), std::vector<std::u16string>{u"U0"});
    EXPECT_EQ(total, 1);
    EXPECT_TRUE(Titles(new COLCBNActionDiagnoseSearchUnit, &total).empty());
    // Nothing of this kind was uploaded. A total of 0, not -1, shows that the search itself
    // succeeded.
    EXPECT_EQ(total, 0);
    EXPECT_TRUE(Titles(new COLCBNActionWarningSearchUnit, &total).empty());
    EXPECT_EQ(total, 0);

    auto* skinFile = new COLCBNActionMBDownloadSkin;
    skinFile->SetParam(&skin, Path("out/skin.db").c_str());
    EXPECT_EQ(SendCode(skinFile), 0);
    EXPECT_EQ(ReadFile(Path("out/skin.db")), "skin0");
    auto* skinPic = new COLCBNActionMBDownloadSkinPic;
    skinPic->SetParam(u"night", Path("out/skin.png").c_str());
    EXPECT_EQ(SendCode(skinPic), 0);
    EXPECT_EQ(ReadFile(Path("out/skin.png")), "NIGHT");
    auto* boardFile = new COLCBNActionMBDownloadUnit;
    boardFile->SetParam(&board, Path("out/board.db").c_str());
    EXPECT_EQ(SendCode(boardFile), 0);
    EXPECT_EQ(ReadFile(Path("out/board.db")), "unit0");
    auto* boardPicture = new COLCBNActionMBDownloadUnitPic;
    boardPicture->SetParam(boardPic.c_str(), Path("out/board.png").c_str());
    EXPECT_EQ(SendCode(boardPicture), 0);
    EXPECT_EQ(ReadFile(Path("out/board.png")), "BOARD");

    // The account's own boards are no one's now.
    EXPECT_EQ(SendCode(new COLCBNActionMBGetMyUnitsSyncTime), -7);
    EXPECT_EQ(UploadVI({2}), -7);
}

TEST_F(DemoNetUnitTest, SyncTimeIsThatOfTheLastUploadAndTheListComesBack)
{
    SysTestClockSetTime(kDemoNow + 50);
    int first = 0;
    ASSERT_EQ(UploadVI({2}, &first), 0);
    SysTestClockSetTime(kDemoNow + 90);
    int last = 0;
    ASSERT_EQ(UploadVI({2, 1}, &last), 0);
    EXPECT_EQ(first, kDemoNow + 50);
    EXPECT_EQ(last, kDemoNow + 90);
    // The clock moves on before the question is asked, so an answer taken from the present time
    // would be kDemoNow + 200 and not the + 90 of the last upload.
    SysTestClockSetTime(kDemoNow + 200);
    auto* t = new COLCBNActionMBGetMyUnitsSyncTime;
    Send<COLCBNActionMBGetMyUnitsSyncTime>(t, [&](COLCBNActionMBGetMyUnitsSyncTime* q) {
        EXPECT_EQ(q->GetRet(), 0);
        EXPECT_EQ(q->GetSyncTime(), last);
    });
    auto* d = new COLCBNActionMBDownloadMyUnits;
    Send<COLCBNActionMBDownloadMyUnits>(d, [&](COLCBNActionMBDownloadMyUnits* q) {
        ASSERT_EQ(q->GetRet(), 0);
        // The list belongs to the answered request, so it is read inside the callback and no
        // pointer into it is kept.
        const tagOLCBNMyUnits_t* u = q->GetMyUnits();
        ASSERT_EQ(u->unitCount, 2);
        const _taguuid_t second = DemoId(0x21);
        EXPECT_EQ(std::memcmp(&u->unitIds[1], &second, 16), 0);
        EXPECT_EQ(u->unitStates[0], 2);
        // The private unit comes back too. The account's own list holds what was uploaded, shared
        // or not.
        EXPECT_EQ(u->unitStates[1], 1);
        // The path leads into the common viunit folder, not into alice's, with the id written as
        // hex digits.
        EXPECT_EQ(std::string(u->unitFiles[1]), Root() + "viunit/unint_21212121212121212121212121212121/unit.db");
        EXPECT_EQ(ReadFile(u->unitFiles[1]), "unit1");
        ASSERT_EQ(u->vehicleCount, 1);
        EXPECT_EQ(u->listLengths[0], 2);
        ASSERT_NE(u->unitIdx, nullptr);
        EXPECT_EQ(std::u16string(u->unitIdx[1].title), u"U1");
    });
}

TEST_F(DemoNetUnitTest, DownloadsAnswerMissingAndFailedCopies)
{
    ASSERT_EQ(UploadVI({2}), 0);
    // The first row must come first: it makes out/u.db a plain file, and the last row then fails
    // because its destination lies beneath it. Id 0x55 was not uploaded and answers -17.
    struct {
        uint8_t id;
        std::string dst;
        int code;
    } rows[] = {
        {0x20, Path("out/u.db"), 0},
        {0x55, Path("out/v.db"), -17},
        {0x20, Path("out/u.db/inside"), -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.dst);
        auto* r = new COLCBNActionMBDownloadUnit;
        _taguuid_t id = DemoId(row.id);
        r->SetParam(&id, row.dst.c_str());
        EXPECT_EQ(SendCode(r), row.code);
    }
    // Read after the last row, this also shows that the failed copy left the earlier file whole.
    EXPECT_EQ(ReadFile(Path("out/u.db")), "unit0");
    auto* pic = new COLCBNActionMBDownloadUnitPic;
    // A picture name with path parts in it answers -17, as a missing picture does, and no file is
    // written.
    pic->SetParam(u"../../alice/userinfo/mgr", Path("out/p.png").c_str());
    EXPECT_EQ(SendCode(pic), -17);
    EXPECT_FALSE(Exists(Path("out/p.png")));
}

TEST_F(DemoNetUnitTest, MeterBoardPictureReplacesTheOldOneAndSurvivesAReupload)
{
    ASSERT_EQ(UploadVI({2}), 0);
    WriteFile(Path("in/a.png"), "AAA");
    WriteFile(Path("in/b.png"), "BBB");
    auto upload = [&](uint8_t unit, const std::string& file, std::u16string* name) {
        auto* r = new COLCBNActionMBUploadMyUnitPic;
        _taguuid_t id = DemoId(unit);
        r->SetParam(&id, file.c_str());
        int code = 0;
        Send<COLCBNActionMBUploadMyUnitPic>(r, [&](COLCBNActionMBUploadMyUnitPic* q) {
            code = q->GetRet();
            *name = q->GetPicName();
        });
        return code;
    };
    std::u16string first;
    std::u16string second;
    // Unit 0x66 is not in the list. The refusal comes before the picture folder is made, as the
    // next check shows.
    EXPECT_EQ(upload(0x66, Path("in/a.png"), &first), -17);
    EXPECT_FALSE(Exists(Root() + "viunit/pic"));
    ASSERT_EQ(upload(0x20, Path("in/a.png"), &first), 0);
    ASSERT_EQ(first.size(), 32u);
    // The name is narrowed character by character, which keeps it intact as long as it is plain
    // ASCII.
    const std::string firstFile = Root() + "viunit/pic/" + std::string(first.begin(), first.end()) + ".png";
    EXPECT_EQ(ReadFile(firstFile), "AAA");

    // The list built for this upload carries no picture name, so the name found by the search
    // below must have been kept by the store.
    ASSERT_EQ(UploadVI({2}), 0);
    int total = 0;
    auto* s = new COLCBNActionMBSearchUnit;
    s->SetParam(0, 1, 10);
    Send<COLCBNActionMBSearchUnit>(s, [&](COLCBNActionMBSearchUnit* q) {
        ASSERT_EQ(q->GetResultCount(), 1);
        EXPECT_EQ(std::u16string(q->GetResultByIdx(0)->picName), first);
        total = q->GetTotal();
    });
    EXPECT_EQ(total, 1);

    ASSERT_EQ(upload(0x20, Path("in/b.png"), &second), 0);
    // A replaced picture gets a new name, and the file under the old name is removed. A name
    // remembered from before the change no longer leads to a picture.
    EXPECT_NE(first, second);
    EXPECT_FALSE(Exists(firstFile));
    auto* d = new COLCBNActionMBDownloadUnitPic;
    d->SetParam(second.c_str(), Path("out/b.png").c_str());
    EXPECT_EQ(SendCode(d), 0);
    EXPECT_EQ(ReadFile(Path("out/b.png")), "BBB");
}

TEST_F(DemoNetUnitTest, UploadWithAMissingUnitFileFailsAndStoresNothing)
{
    CMyUnits mine;
    const tagOLCBNMyUnits_t* units = mine.Make({2, 2}, Path("in"));
    // The file goes after Make has written it and put its path in the list. Unit 0 is still
    // complete, so the upload has one good unit and one missing, and must store neither.
    std::filesystem::remove(Path("in/unit1.db"));
    auto* r = new COLCBNActionDiagnoseUploadMyUnits;
    r->SetParam(units);
    EXPECT_EQ(SendCode(r), -1);
    // Neither the shared list nor the account's own list may exist afterwards, so a failed upload
    // leaves no trace in either.
    EXPECT_FALSE(Exists(Root() + "diagunit/mgr.db"));
    EXPECT_FALSE(Exists(Root() + "alice/diagunit/my_unit.db"));
    auto* search = new COLCBNActionDiagnoseSearchUnit;
    search->SetParam(0, 1, 10);
    Send<COLCBNActionDiagnoseSearchUnit>(search, [](COLCBNActionDiagnoseSearchUnit* q) {
        // Searching a kind whose list file does not exist succeeds with a total of 0.
        EXPECT_EQ(q->GetRet(), 0);
        EXPECT_EQ(q->GetTotal(), 0);
    });
    // Warning units upload on their own list.
    CMyUnits warn;
    auto* w = new COLCBNActionWarningUploadMyUnits;
    // Make writes unit0.db afresh, so the failed upload before it has no bearing on this one.
    // State 5 shares the unit, which the search then finds.
    w->SetParam(warn.Make({5}, Path("in")));
    EXPECT_EQ(SendCode(w), 0);
    auto* ws = new COLCBNActionWarningSearchUnit;
    ws->SetParam(0, 1, 10);
    Send<COLCBNActionWarningSearchUnit>(ws, [](COLCBNActionWarningSearchUnit* q) {
        ASSERT_EQ(q->GetResultCount(), 1);
        EXPECT_EQ(std::u16string(q->GetResultByIdx(0)->title), u"U0");
    });
}

}  // namespace
