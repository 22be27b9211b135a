// Notifications in sections of 128: section growth, deletes, read flags,
// pictures, the section cache, failed writes and damaged files.
#include <memory>
#include <vector>

#include "StoUserTestKit.h"
#include "online/storage/CStoCtrlUserNotify.h"

using namespace StoTest;

namespace {

// The fixture works on one store: "notify.db" is the index, and each section has a numbered folder
// with its own "mgr.db" and pictures. A test drops a store and opens another on the same folder to
// see what was really saved.
class UserNotifyTest : public StoFixture {
protected:
    void SetUp() override
    {
        StoFixture::SetUp();
        user = UserPath();
        dir = user + "user/notify/";
    }
    std::unique_ptr<CStoCtrlUserNotify> Open() { return std::make_unique<CStoCtrlUserNotify>(user.c_str()); }

    // Notifications id first..first+n-1 at the given time, titled "t<id>".
    static std::vector<tagOLNotify_t> Make(uint32_t first, int n, uint32_t time = 1700000000)
    {
        std::vector<tagOLNotify_t> out(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            tagOLNotify_t& o = out[static_cast<size_t>(i)];
            // Zeroing leaves the records unread and without pictures; tests that need either set
            // it afterwards.
            std::memset(&o, 0, sizeof(o));
            o.id = first + static_cast<uint32_t>(i);
            o.time = time;
            SetName(o.title, 32, ("t" + std::to_string(o.id)).c_str());
        }
        return out;
    }
    static std::u16string Title(const tagOLNotify_t& o) { return std::u16string(o.title); }

    std::string user;
    std::string dir;
};

} // namespace

// Notification 129 opens section 2 because section 1 is full. Deleting number 5 makes room in
// section 1, but the next notification still goes to section 2, which keeps the order of arrival
// across sections.
TEST_F(UserNotifyTest, SectionsOf128AreNeverRefilled)
{
    auto st = Open();
    auto first = Make(1, 128);
    ASSERT_EQ(st->AddNotifies(128, first.data()), 0);
    EXPECT_TRUE(Exists(dir + "section1/mgr.db"));
    EXPECT_FALSE(Exists(dir + "section2"));
    auto one = Make(129, 1);
    st->AddNotifies(1, one.data());
    EXPECT_TRUE(Exists(dir + "section2/mgr.db"));
    EXPECT_EQ(st->GetNotifyCnt(), 129);

    EXPECT_EQ(st->DelNotify(5), 1);
    // The second delete finds nothing and returns -1, where the first returned the 1 it removed.
    EXPECT_EQ(st->DelNotify(5), -1);
    auto more = Make(200, 1);
    st->AddNotifies(1, more.data());
    st.reset();
    st = Open();
    EXPECT_EQ(st->GetNotifyCnt(), 129);
    std::vector<tagOLNotify_t> out(129);
    // This one read spans both sections: indices 0 to 126 come from section 1, 127 and 128 from
    // section 2.
    ASSERT_EQ(st->GetNotifyByStartIdx(0, 129, out.data()), 0);
    // With number 5 gone, index 4 holds the notification that followed it.
    EXPECT_EQ(out[4].id, 6u);
    EXPECT_EQ(out[127].id, 129u);
    EXPECT_EQ(out[128].id, 200u) << "went to section 2";
    EXPECT_EQ(Title(out[128]), u"t200");
    for (auto& o : out) {
        // The caller owns the picture arrays of the records it reads and has to free them.
        OLFreeNotifyPictures(&o);
    }
    // A range that runs past the end is refused as a whole with -4, not cut short: 0 + 130 is more
    // than the 129 stored.
    EXPECT_EQ(st->GetNotifyByStartIdx(0, 130, out.data()), -4);
    EXPECT_EQ(st->GetNotifyByStartIdx(129, 1, out.data()), -4);
    EXPECT_EQ(st->GetNotifyByStartIdx(-1, 1, out.data()), -4);
    EXPECT_EQ(st->GetNotifyByStartIdx(0, 0, out.data()), -4);
    EXPECT_EQ(st->GetNotifyByStartIdx(0, 1, nullptr), -4);
    EXPECT_EQ(st->AddNotifies(0, out.data()), -4);
    EXPECT_EQ(st->AddNotifies(1, nullptr), -4);
}

// Storing a known id again adds no record and keeps the old title, but a read flag in the new copy
// is taken over.
TEST_F(UserNotifyTest, StoredTwiceKeepsTheFirstCopyAndReadFlags)
{
    auto st = Open();
    auto a = Make(1, 3);
    a[1].readed = 1;
    st->AddNotifies(3, a.data());
    // Number 2 arrived as read, so 1 and 3 are left.
    EXPECT_EQ(st->GetUnreadedNotifyCnt(), 2);
    auto again = Make(1, 1);
    SetName(again[0].title, 32, "changed");
    again[0].readed = 1;
    st->AddNotifies(1, again.data());
    EXPECT_EQ(st->GetNotifyCnt(), 3);
    // The second copy of number 1 was marked read, which leaves only number 3.
    EXPECT_EQ(st->GetUnreadedNotifyCnt(), 1);
    st->SetNotifyReaded(3);
    // An id that is not stored is ignored.
    st->SetNotifyReaded(77);
    EXPECT_EQ(st->GetUnreadedNotifyCnt(), 0);
    st.reset();
    st = Open();
    tagOLNotify_t out;
    ASSERT_EQ(st->GetNotifyByStartIdx(0, 1, &out), 0);
    EXPECT_EQ(Title(out), u"t1");
    EXPECT_EQ(out.readed, 1);
    // The value is compared with the clock and not with the time field of the records, and it has
    // to survive the reopening.
    EXPECT_EQ(st->GetLastNotifyTime(), static_cast<uint32_t>(SysGetTime()));
}

TEST_F(UserNotifyTest, DeleteAllRemovesIndexSectionsAndPictures)
{
    auto st = Open();
    // 130 notifications need two sections, so the deletion has more than one folder to remove.
    auto a = Make(1, 130);
    char16_t names[1][64] = {};
    SetName(names[0], 64, "pic");
    a[0].picCount = 1;
    // The record only points to the names, so the array has to live until AddNotifies returns.
    a[0].pictures = names;
    st->AddNotifies(130, a.data());
    std::string src = Source("p.png", "P");
    ASSERT_EQ(st->SetNotifyPic(1, u"pic", src.c_str()), 0);
    ASSERT_TRUE(Exists(dir + "section1/pic.png"));
    st->DelAllNotify();
    // The notify folder is emptied but stays itself, as the next check shows.
    EXPECT_EQ(CountEntries(dir), 0);
    EXPECT_TRUE(Exists(dir));
    EXPECT_EQ(st->GetNotifyCnt(), 0);
    EXPECT_EQ(st->GetLastNotifyTime(), 0u);
    auto b = Make(500, 1);
    st->AddNotifies(1, b.data());
    // Numbering starts again at section 1, although section 2 was the last one in use.
    EXPECT_TRUE(Exists(dir + "section1/mgr.db"));
    EXPECT_TRUE(Exists(dir + "notify.db"));
}

// Pictures are found by notification id and name, and a stored one lies in the folder of its
// section. The walk looks for the next listed name that has no file yet, starting from the oldest
// record.
TEST_F(UserNotifyTest, PicturesByNameAndTheMissingPictureWalk)
{
    auto st = Open();
    char16_t pics[2][64] = {};
    SetName(pics[0], 64, "one");
    SetName(pics[1], 64, "two");
    uint32_t now = static_cast<uint32_t>(SysGetTime());
    auto a = Make(1, 3, now);
    a[0].time = now - 100;  // old: ends the walk
    a[1].picCount = 2;
    a[1].pictures = pics;
    st->AddNotifies(3, a.data());
    uint32_t id = 0;
    char16_t name[64];
    // Number 1 is 100 seconds old, which already counts as too old for a limit of 100, so the walk
    // ends before it reaches number 2. With 101 it passes number 1 and finds "one".
    EXPECT_EQ(st->GetMissingNotifyPic(100, &id, name), 0) << "the walk stops at the first old record";
    EXPECT_EQ(st->GetMissingNotifyPic(101, &id, name), 1);
    EXPECT_EQ(id, 2u);
    EXPECT_EQ(std::u16string(name), u"one");
    // Without a place for the id the call reports nothing found.
    EXPECT_EQ(st->GetMissingNotifyPic(101, nullptr, name), 0);

    std::string src = Source("d.png", "D");
    EXPECT_EQ(st->SetNotifyPic(2, u"one", src.c_str()), 0);
    // A name the notification does not list still gives 0; an id that is not stored gives -1.
    EXPECT_EQ(st->SetNotifyPic(2, u"none", src.c_str()), 0);
    EXPECT_EQ(st->SetNotifyPic(99, u"one", src.c_str()), -1);
    EXPECT_EQ(std::string(st->GetNotifyPic(2, u"one")), dir + "section1/one.png");
    EXPECT_EQ(ReadFile(dir + "section1/one.png"), "D");
    EXPECT_EQ(st->HasNotifyPic(2, u"one"), 1);
    EXPECT_EQ(st->HasNotifyPic(2, u"two"), 0);
    EXPECT_EQ(st->GetNotifyPic(2, u"two"), nullptr);
    EXPECT_EQ(st->GetNotifyPic(9, u"one"), nullptr);
    // "one" now has its file, so the walk goes on to "two".
    EXPECT_EQ(st->GetMissingNotifyPic(101, &id, name), 1);
    EXPECT_EQ(std::u16string(name), u"two");

    // Reloaded: the path comes back in the section folder; deleting removes the file.
    st.reset();
    st = Open();
    EXPECT_EQ(std::string(st->GetNotifyPic(2, u"one")), dir + "section1/one.png");
    tagOLNotify_t out;
    ASSERT_EQ(st->GetNotifyByStartIdx(1, 1, &out), 0);
    ASSERT_EQ(out.picCount, 2);
    EXPECT_EQ(std::u16string(out.pictures[1]), u"two");
    OLFreeNotifyPictures(&out);
    // Deleting the notification also removes the picture files stored for it, so its name must be
    // known again after the reload.
    EXPECT_EQ(st->DelNotify(2), 1);
    EXPECT_FALSE(Exists(dir + "section1/one.png"));
}

TEST_F(UserNotifyTest, UnsafePictureNamesCountAsAbsent)
{
    auto st = Open();
    const char* bad[] = {"../up", "a/b", "a\\b", "..", "x\x01y"};
    char16_t pics[6][64] = {};
    for (int i = 0; i < 5; ++i) {
        SetName(pics[i], 64, bad[i]);
    }
    SetName(pics[5], 64, "good");
    // The current time keeps the record young enough for the walk at the end of the test.
    auto a = Make(1, 1, static_cast<uint32_t>(SysGetTime()));
    a[0].picCount = 6;
    a[0].pictures = pics;
    st->AddNotifies(1, a.data());
    std::string src = Source("d.png", "D");
    for (int i = 0; i < 5; ++i) {
        // These names are listed in the record and still give -1, unlike an unlisted name, which
        // gives 0.
        EXPECT_EQ(st->SetNotifyPic(1, pics[i], src.c_str()), -1) << bad[i];
        EXPECT_EQ(st->HasNotifyPic(1, pics[i]), 0) << bad[i];
    }
    // "../up" taken from the section folder would end up here, beside the index.
    EXPECT_FALSE(Exists(dir + "up.png"));
    EXPECT_FALSE(Exists(dir + "section1/a"));
    uint32_t id = 0;
    char16_t name[64];
    // The usable name is the last of six, so the walk has to pass over the five others without
    // stopping.
    ASSERT_EQ(st->GetMissingNotifyPic(1000, &id, name), 1);
    EXPECT_EQ(std::u16string(name), u"good") << "a name that cannot become a file is not asked for";
}

// Tick unloads a section that has been unused for more than 180,000 ms; the limit itself is not
// enough. Asking IsSectionLoaded does not count as use, or the step of 1 ms after it would not
// lead to an unload.
TEST_F(UserNotifyTest, SectionsLeaveMemoryAfter180000Ms)
{
    auto st = Open();
    auto a = Make(1, 2);
    st->AddNotifies(2, a.data());
    EXPECT_EQ(st->IsSectionLoaded(1), 1);
    SysTestClockAdvance(180000);
    st->Tick();
    EXPECT_EQ(st->IsSectionLoaded(1), 1);
    SysTestClockAdvance(1);
    st->Tick();
    EXPECT_EQ(st->IsSectionLoaded(1), 0);
    tagOLNotify_t out;
    // The section is no longer in memory, so this read has to load it from its file again.
    ASSERT_EQ(st->GetNotifyByStartIdx(1, 1, &out), 0);
    EXPECT_EQ(out.id, 2u);
    EXPECT_EQ(st->IsSectionLoaded(1), 1);
}

// With both files blocked the new notification and the read flag exist only in memory. The section
// may not be unloaded until they are written, however long it has been idle.
TEST_F(UserNotifyTest, FailedWritesAreRetriedAndNothingIsLost)
{
    auto st = Open();
    auto a = Make(1, 1);
    st->AddNotifies(1, a.data());
    BlockFile(dir + "section1/mgr.db");
    BlockFile(dir + "notify.db");
    auto b = Make(2, 1);
    st->AddNotifies(1, b.data());
    st->SetNotifyReaded(1);
    EXPECT_EQ(st->Save(), -1);
    SysTestClockAdvance(180001);
    st->Tick();
    EXPECT_EQ(st->IsSectionLoaded(1), 1) << "an unsaved section stays in memory";
    UnblockFile(dir + "section1/mgr.db");
    UnblockFile(dir + "notify.db");
    // One Tick does both: it writes what was waiting, and the idle section can then leave memory.
    st->Tick();
    EXPECT_EQ(st->IsSectionLoaded(1), 0);
    st.reset();
    st = Open();
    EXPECT_EQ(st->GetNotifyCnt(), 2);
    // Number 1 was marked read during the block, so only number 2 counts as unread.
    EXPECT_EQ(st->GetUnreadedNotifyCnt(), 1);
    tagOLNotify_t out[2];
    ASSERT_EQ(st->GetNotifyByStartIdx(0, 2, out), 0);
    EXPECT_EQ(out[1].id, 2u);
}

TEST_F(UserNotifyTest, DamagedIndexAndSectionsAreRefused)
{
    using Sections = CStoCtrlUserNotify::Store::SectionsMgr;
    using Section = CStoCtrlUserNotify::Store::SectionInfo;
    {
        auto st = Open();
        char16_t pics[1][64] = {};
        SetName(pics[0], 64, "p");
        auto a = Make(1, 2);
        a[0].picCount = 1;
        a[0].pictures = pics;
        st->AddNotifies(2, a.data());
    }
    std::vector<uint8_t> index;
    ASSERT_EQ(StoReadBlobFile((dir + "notify.db").c_str(), index), 0);
    // The index is a 4-byte entry count and one entry of 1036 bytes.
    ASSERT_EQ(index.size(), 4u + 1036u);
    std::vector<uint8_t> section;
    ASSERT_EQ(StoReadBlobFile((dir + "section1/mgr.db").c_str(), section), 0);
    // The section holds a 4-byte count, the first record of 1100 bytes, its one picture of 640
    // bytes and then the second record, 2844 bytes in all.
    ASSERT_EQ(section.size(), 4u + 1100u + 640u + 1100u);

    // The bytes are taken by value, so each case damages its own copy and the good ones stay as
    // they are.
    auto put = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Offset 0 is the entry count and offset 8 the key count of the first entry, which may not
    // exceed 128. The huge count matters for the size check: 0x80000000 times 1036 wraps to 0 in
    // 32 bits and would then seem to fit.
    for (const Case& c : std::vector<Case>{{"entries past the end", put(index, 0, 2)},
                                           {"huge entry count", put(index, 0, 0x80000000u)},
                                           {"129 keys", put(index, 8, 129)},
                                           {"negative keys", put(index, 8, 0xFFFFFFFFu)},
                                           {"truncated", std::vector<uint8_t>(index.begin(), index.begin() + 500)}}) {
        Sections::Entries entries;
        EXPECT_EQ(Sections::Decode(c.bytes.data(), c.bytes.size(), entries), -20) << c.what;
        EXPECT_EQ(entries.GetCount(), 0) << c.what;
    }
    // The picture count lies at offset 1096 of a record, so at 1100 here. A count of 2 would need
    // 3484 bytes instead of 2844.
    for (const Case& c : std::vector<Case>{{"129 records", put(section, 0, 129)},
                                           {"records past the end", put(section, 0, 3)},
                                           {"pictures past the end", put(section, 4 + 1096, 2)},
                                           {"huge picture count", put(section, 4 + 1096, 0x7FFFFFFFu)},
                                           {"negative picture count", put(section, 4 + 1096, 0xFFFFFFFFu)},
                                           {"truncated", std::vector<uint8_t>(section.begin(), section.end() - 1)}}) {
        Section s(1);
        EXPECT_EQ(s.Decode(c.bytes.data(), c.bytes.size()), -20) << c.what;
        // Even where the first records could be read, as with a count of 3, none of them is kept.
        EXPECT_EQ(s.m_records.GetCount(), 0) << c.what;
    }
    // Through the files: a refused index is an empty store, a refused section an empty section.
    ASSERT_EQ(StoWriteBlobFile((dir + "section1/mgr.db").c_str(), put(section, 0, 3)), 0);
    auto st = Open();
    // The number comes from the index, which is still good, so it stays 2 although the section was
    // refused.
    EXPECT_EQ(st->GetNotifyCnt(), 2);
    tagOLNotify_t out[2];
    ASSERT_EQ(st->GetNotifyByStartIdx(0, 2, out), 0);
    // The read succeeds with zeroed records in place of the missing ones.
    EXPECT_EQ(out[0].id, 0u);
    EXPECT_EQ(st->DelNotify(1), -1);
    // The store is closed before the index is overwritten, so that it cannot write its own index
    // over the damaged one.
    st.reset();
    ASSERT_EQ(StoWriteBlobFile((dir + "notify.db").c_str(), put(index, 8, 129)), 0);
    st = Open();
    EXPECT_EQ(st->GetNotifyCnt(), 0);
}
