// A vehicle's service-provider group: pictures kept by name, logo changes,
// bulletins and their reload, the memory drop and bounded file readers.
#include <memory>
#include <vector>

#include "StoUserTestKit.h"
#include "online/storage/CStoCtrlUserGroup.h"
#include "online/storage/StoBlobFile.h"

using namespace StoTest;

namespace {

class UserGroupTest : public StoFixture {
protected:
    void SetUp() override
    {
        StoFixture::SetUp();
        user = UserPath();
        vehicle = Id(3);
        dir = user + "user/vehicle_group_" + IdText(vehicle) + "/";
    }
    // Each call makes a new object over the same folder, so a second call after the first object
    // is gone reads back what was written to disk.
    std::unique_ptr<CStoCtrlUserGroup> Open()
    {
        return std::make_unique<CStoCtrlUserGroup>(user.c_str(), &vehicle, 5);
    }

    // A group with the given logo and member picture names (borrowed arrays).
    tagOLCBNSPGroup_t Group(const char* logo, std::vector<const char*> members)
    {
        // The record points into the fixture's vectors, which the next call refills. An earlier
        // record must therefore not be used once Group has been called again.
        tagOLCBNSPGroup_t g;
        std::memset(&g, 0, sizeof(g));
        g.providerId = 5;
        SetName(g.name, 64, "dealer");
        SetName(g.logoName, 64, logo);
        memberStore.assign(members.size(), tagOLCBNSPMember_t{});
        for (size_t i = 0; i < members.size(); ++i) {
            SetName(memberStore[i].portraitName, 64, members[i]);
            SetName(memberStore[i].name, 64, members[i]);
        }
        hotlineStore.assign(2, tagOLCBNSPHotline_t{});
        // The first hotline stays empty and the second has a number, so mixed-up entries would be
        // noticed.
        SetName(hotlineStore[1].phone, 32, "110");
        g.hotlineCount = 2;
        g.hotlines = hotlineStore.data();
        g.memberCount = static_cast<int32_t>(members.size());
        g.members = memberStore.data();
        return g;
    }

    std::string user;
    std::string dir;
    _taguuid_t vehicle;
    std::vector<tagOLCBNSPMember_t> memberStore;
    std::vector<tagOLCBNSPHotline_t> hotlineStore;
};

} // namespace

TEST_F(UserGroupTest, NoGroupAnswersFromAnEmptyRecord)
{
    auto g = Open();
    const tagOLCBNSPGroup_t* rec = g->GetGroup();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->providerId, 0);
    EXPECT_EQ(rec->memberCount, 0);
    EXPECT_EQ(g->HasGroupPicFile(), 0);
    EXPECT_EQ(g->GetMemberPic(0), nullptr);
    EXPECT_EQ(g->HasMemberPicFile(0), 0);
    EXPECT_EQ(g->GetBulletinCnt(), 0);
    EXPECT_EQ(g->HasBulletinSearchRet(), 0);
    // Reading alone must not create the group folder.
    EXPECT_FALSE(Exists(dir));
}

TEST_F(UserGroupTest, MembersKeepPicturesByNameAndANewLogoDropsTheOld)
{
    std::string src = Source("p.png", "P");
    {
        auto g = Open();
        tagOLCBNSPGroup_t rec = Group("logo", {"ann", "bob", "cy"});
        // The group has to be set before its pictures, because the file names come from the names
        // in the record.
        g->SetGroup(&rec);
        EXPECT_EQ(g->SetGroupPic(src.c_str()), 0);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(g->SetMemberPic(i, src.c_str()), 0);
        }
        // A bad index is ignored with 0, whereas an unsafe picture name is refused with -1.
        EXPECT_EQ(g->SetMemberPic(3, src.c_str()), 0) << "bad index changes nothing";
        EXPECT_EQ(g->HasGroupPic(u"logo"), 1);
        EXPECT_EQ(g->HasGroupPic(u"other"), 0);
        EXPECT_EQ(g->HasMemberPic(1, u"bob"), 1);
        // Index and name must both fit: "ann" has a picture, but at index 0.
        EXPECT_EQ(g->HasMemberPic(1, u"ann"), 0);
        EXPECT_EQ(g->HasMemberPic(7, u"bob"), 0);
    }
    // The file puts 16 bytes in front of the encoded record. The 8 are the two table counts,
    // followed by 128 per hotline and 1856 per member: 6908 bytes for two hotlines and three
    // members.
    ASSERT_EQ(FileSize(dir + "mgr.db"), 16 + 1060 + 8 + 128 * 2 + 1856 * 3);
    auto g = Open();  // reopened: the paths are rebuilt in the group folder
    EXPECT_EQ(std::string(g->GetGroupPic()), dir + "logo.png");
    EXPECT_EQ(std::string(g->GetMemberPic(2)), dir + "cy.png");

    // Reordered staff, one gone, one new; the logo name unchanged.
    tagOLCBNSPGroup_t rec = Group("logo", {"cy", "dee", "ann"});
    // Pictures follow the name, not the position: cy moves from index 2 to 0 and ann from 0 to 2.
    // Dee is new and has an empty path, and bob is no longer listed, so his file is deleted.
    g->SetGroup(&rec);
    EXPECT_EQ(std::string(g->GetMemberPic(0)), dir + "cy.png");
    EXPECT_EQ(g->GetMemberPic(1)[0], 0);
    EXPECT_EQ(std::string(g->GetMemberPic(2)), dir + "ann.png");
    EXPECT_FALSE(Exists(dir + "bob.png"));
    EXPECT_TRUE(Exists(dir + "cy.png"));
    EXPECT_TRUE(Exists(dir + "logo.png"));
    EXPECT_EQ(g->GetGroup()->hotlines[1].phone[1], u'1');

    // A new logo name deletes the old file and leaves the path empty until the new picture comes.
    rec = Group("logo2", {"cy", "dee", "ann"});
    g->SetGroup(&rec);
    EXPECT_FALSE(Exists(dir + "logo.png"));
    EXPECT_EQ(g->HasGroupPicFile(), 0);
    EXPECT_EQ(g->SetGroupPic(src.c_str()), 0);
    EXPECT_EQ(std::string(g->GetGroupPic()), dir + "logo2.png");
}

TEST_F(UserGroupTest, UnsafePictureNamesHaveNoFile)
{
    std::string src = Source("p.png", "P");
    auto g = Open();
    tagOLCBNSPGroup_t rec = Group("../logo", {"a/b", "..", "ok"});
    SetName(rec.members[2].portraitName, 64, "x");
    // Replaces the only character of the name with a control character, which is refused like the
    // path parts in the other names.
    rec.members[2].portraitName[0] = 0x1F;
    g->SetGroup(&rec);
    EXPECT_EQ(g->SetGroupPic(src.c_str()), -1);
    EXPECT_EQ(g->HasGroupPicFile(), 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g->SetMemberPic(i, src.c_str()), -1) << i;
        EXPECT_EQ(g->HasMemberPicFile(i), 0) << i;
    }
    // This is where "../logo" would have ended up, one level above the group folder.
    EXPECT_FALSE(Exists(user + "user/logo.png"));
    EXPECT_EQ(CountEntries(dir), 3) << "only mgr.db and its companions";
}

TEST_F(UserGroupTest, BulletinsReloadWithUpdateTimeZero)
{
    std::string src = Source("b.png", "B");
    tagOLCBNSPBulletin_t b[2];
    std::memset(b, 0, sizeof(b));
    char16_t n0[64] = u"shot";
    char16_t n1[64] = u"late";
    char16_t* names[2] = {n0, n1};
    b[0].publishTime = 11;
    SetName(b[0].title, 32, "first");
    b[0].pictureCount = 2;
    b[0].pictures = names;
    b[1].publishTime = 12;
    // The second picture is named but has no source file yet, and the second bulletin has no path
    // array at all. Both nulls must be accepted.
    const char* paths0[2] = {src.c_str(), nullptr};
    const char* const* paths[2] = {paths0, nullptr};
    {
        auto g = Open();
        g->SetBulletinSearchRet(100, 200, 300, 2, b, paths);
        EXPECT_EQ(g->HasBulletinSearchRet(), 1);
        EXPECT_EQ(g->GetBulletinSearchUpdateTime(), 300);
        EXPECT_EQ(g->HasBulletinPic(0, 0), 1);
        EXPECT_EQ(g->HasBulletinPic(0, 1), 0);
        EXPECT_EQ(ReadFile(dir + "bulletins/shot.png"), "B");
    }
    // A 16-byte file head, a 12-byte search head, two bulletins and two picture entries make 3500
    // bytes. The picture without a file takes up an entry too.
    EXPECT_EQ(FileSize(dir + "bulletins/bulletins.db"), 16 + 12 + 1096 * 2 + 640 * 2);
    auto g = Open();
    EXPECT_EQ(g->GetBulletinSearchBeginTime(), 100);
    EXPECT_EQ(g->GetBulletinSearchEndTime(), 200);
    // The update time is not kept across a reload. With it at zero the group reports no search
    // result, although the old bulletins can still be listed.
    EXPECT_EQ(g->GetBulletinSearchUpdateTime(), 0);
    EXPECT_EQ(g->HasBulletinSearchRet(), 0);
    ASSERT_EQ(g->GetBulletinCnt(), 2);
    EXPECT_EQ(g->GetBulletinAt(0)->publishTime, 11);
    EXPECT_EQ(std::u16string(g->GetBulletinAt(0)->pictures[1]), u"late");
    EXPECT_EQ(std::string(g->GetBulletinPic(0, 0)), dir + "bulletins/shot.png");
    EXPECT_EQ(g->HasBulletinPic(0, 1), 0);
    EXPECT_EQ(g->GetBulletinPic(0, 1), nullptr);
    EXPECT_EQ(g->GetBulletinPic(5, 0), nullptr);

    // The same after the memory drop; a new search deletes every old picture.
    SysTestClockAdvance(120001);
    g->Tick();
    // Checked before any getter, because the count below loads the bulletins from the file again.
    EXPECT_EQ(g->IsBulletinsLoaded(), 0);
    EXPECT_EQ(g->GetBulletinCnt(), 2);
    // An empty result is still a new search, so it replaces the list and removes the old picture
    // files.
    g->SetBulletinSearchRet(1, 2, 3, 0, nullptr, nullptr);
    EXPECT_FALSE(Exists(dir + "bulletins/shot.png"));
    EXPECT_EQ(g->GetBulletinCnt(), 0);
}

TEST_F(UserGroupTest, RecordLeavesMemoryAfter120000Ms)
{
    auto g = Open();
    tagOLCBNSPGroup_t rec = Group("logo", {"ann"});
    g->SetGroup(&rec);
    SysTestClockAdvance(120000);
    g->Tick();
    // At exactly 120000 ms the record stays. It is dropped only once that age is exceeded, one
    // millisecond later.
    EXPECT_EQ(g->IsGroupLoaded(), 1);
    SysTestClockAdvance(1);
    g->Tick();
    EXPECT_EQ(g->IsGroupLoaded(), 0);
    // The getter reads the dropped record back from the file, so callers do not notice the drop.
    EXPECT_EQ(g->GetGroup()->memberCount, 1);
    EXPECT_EQ(std::u16string(g->GetGroup()->members[0].portraitName), u"ann");
}

TEST_F(UserGroupTest, GroupFileIsReadWithinBounds)
{
    CStoCtrlUserGroup::CGroupInfo info;
    std::memset(&info, 0, sizeof(info));
    tagOLCBNSPGroup_t rec = Group("logo", {"ann", "bob"});
    // A shallow copy: the arrays still belong to the fixture, so info must not be passed to
    // FreeGroup, unlike the decoded records below.
    info.group = rec;
    std::vector<uint8_t> good;
    CStoCtrlUserGroup::EncodeGroup(info, good);
    ASSERT_EQ(good.size(), 1060u + 8u + 128u * 2u + 1856u * 2u);

    // Takes the bytes by value, so each case damages its own copy and the good record stays intact
    // for the next.
    auto put = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Positions in the 1060-byte fixed part: the two stored record sizes, then the offsets of the
    // two tables.
    const size_t hot = 1044, mem = 1048, hotOff = 1052, memOff = 1056;
    // Each case breaks one value. A record size one below 128 or 1856 is too short, and a table
    // offset equal to the total size leaves no room even for the count. The hotline count is at
    // 1060, right after the fixed part, and the member count follows two hotlines at 1060 + 4 +
    // 256 = 1320.
    for (const Case& c : std::vector<Case>{
             {"short hotline records", put(good, hot, 127)},
             {"short member records", put(good, mem, 1855)},
             {"hotline table past the end", put(good, hotOff, 0xFFFFFFF0u)},
             {"member table past the end", put(good, memOff, static_cast<uint32_t>(good.size()))},
             {"hotline count past the end", put(good, 1060, 1000)},
             {"huge member count", put(good, 1060 + 4 + 256, 0x7FFFFFFFu)},
             {"huge record size", put(good, mem, 0xFFFFFFFFu)},
             {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
             {"fixed part only", std::vector<uint8_t>(good.begin(), good.begin() + 1000)}}) {
        CStoCtrlUserGroup::CGroupInfo out;
        std::memset(&out, 0, sizeof(out));
        EXPECT_EQ(CStoCtrlUserGroup::DecodeGroup(c.bytes.data(), c.bytes.size(), out), -20) << c.what;
        // A refused record must leave both counts at zero, so nobody walks a half-read table and
        // FreeGroup can still be called on it.
        EXPECT_EQ(out.group.memberCount, 0) << c.what;
        EXPECT_EQ(out.group.hotlineCount, 0) << c.what;
        CStoCtrlUserGroup::FreeGroup(out);
    }

    // Longer records and tables further back are read through the stored sizes and offsets.
    std::vector<uint8_t> wide(good.begin(), good.begin() + 1060);
    auto u32 = [&](uint32_t v) { StoPutU32(wide, v); };
    std::memcpy(wide.data() + hot, "\xC8\0\0\0", 4);  // 200
    std::memcpy(wide.data() + mem, "\xD0\x07\0\0", 4);  // 2000
    // The 40 spare bytes move the hotline table from 1060 to 1100, so a reader that assumes a
    // fixed position would fail.
    StoPutZero(wide, 40);
    uint32_t h = static_cast<uint32_t>(wide.size());
    std::memcpy(wide.data() + hotOff, &h, 4);
    u32(2);
    for (int i = 0; i < 2; ++i) {
        // 128 bytes of data and 72 of padding fill the stored record size of 200.
        StoPut(wide, &rec.hotlines[i], 128);
        StoPutZero(wide, 72);
    }
    // The hotline table takes 4 + 2 * 200 bytes from 1100 on, so the member table starts at 1504.
    uint32_t m = static_cast<uint32_t>(wide.size());
    std::memcpy(wide.data() + memOff, &m, 4);
    u32(2);
    for (int i = 0; i < 2; ++i) {
        // 1344 + 512 + 144 gives the stored size of 2000. The first 1856 bytes are the known
        // record and the last 144 are the extra part a reader has to skip.
        StoPut(wide, &rec.members[i], 1344);
        StoPutZero(wide, 512 + 144);
    }
    CStoCtrlUserGroup::CGroupInfo out;
    std::memset(&out, 0, sizeof(out));
    ASSERT_EQ(CStoCtrlUserGroup::DecodeGroup(wide.data(), wide.size(), out), 0);
    ASSERT_EQ(out.group.memberCount, 2);
    // The second entries are checked because they depend on the step: moving on by 1856 or 128
    // instead of the stored size would land in the padding.
    EXPECT_EQ(std::u16string(out.group.members[1].portraitName), u"bob");
    EXPECT_EQ(std::u16string(out.group.hotlines[1].phone), u"110");
    CStoCtrlUserGroup::FreeGroup(out);

    // Through the file: a refused file is an empty record.
    ASSERT_EQ(StoWriteBlobFile((dir + "mgr.db").c_str(), put(good, hot, 127)), 0);
    // The caller still gets a usable record with zero members, not a null pointer.
    EXPECT_EQ(Open()->GetGroup()->memberCount, 0);
}

TEST_F(UserGroupTest, BulletinFileIsReadWithinBounds)
{
    CStoCtrlUserGroup::tagBulletins_t b;
    std::memset(&b.param, 0, sizeof(b.param));
    b.updateTime = 0;
    CStoCtrlUserGroup::tagSearchBulletinItem_t it;
    std::memset(&it, 0, sizeof(it));
    char16_t n0[64] = u"p";
    char16_t* names[1] = {n0};
    it.bulletin.pictureCount = 1;
    it.bulletin.pictures = names;
    b.items.InsertItem(0, it);
    std::vector<uint8_t> good;
    CStoCtrlUserGroup::EncodeBulletins(b, good);
    // Drops the item without FreeBulletins, because its picture names are local arrays and not
    // allocated memory.
    b.items.Clear();
    ASSERT_EQ(good.size(), 12u + 1096u + 640u);
    // As in the group test, the bytes are copied, so the good encoding is left unchanged.
    auto put = [](std::vector<uint8_t> v, size_t at, uint32_t x) {
        std::memcpy(v.data() + at, &x, 4);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The bulletin count is at offset 8 and the picture count in the last four bytes of the first
    // bulletin, at 12 + 1092 = 1104. Two pictures would need 1280 bytes where only 640 are left,
    // and 0x80000000 is negative when read as a signed count.
    for (const Case& c : std::vector<Case>{{"count past the end", put(good, 8, 2)},
                                           {"huge count", put(good, 8, 0xFFFFFFFFu)},
                                           {"pictures past the end", put(good, 12 + 1092, 2)},
                                           {"negative pictures", put(good, 12 + 1092, 0x80000000u)},
                                           {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
                                           {"head only", std::vector<uint8_t>(good.begin(), good.begin() + 8)}}) {
        CStoCtrlUserGroup::tagBulletins_t out;
        EXPECT_EQ(CStoCtrlUserGroup::DecodeBulletins(c.bytes.data(), c.bytes.size(), out, nullptr), -20) << c.what;
        // No bulletins may remain in the list after a refusal, not even those read before the bad
        // value was met.
        EXPECT_EQ(out.items.GetCount(), 0) << c.what;
        CStoCtrlUserGroup::FreeBulletins(out);
    }
}
