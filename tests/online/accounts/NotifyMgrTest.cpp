// The account's notifications over the real user storage: counts, ranges with
// the paths of stored pictures, read flags, deletion, the closed account, and
// a worker that never asks the cloud.
#include "tests/online/accounts/GroupTestKit.h"

#include "online/accounts/COLMgrNotify.h"
#include "online/accounts/OLUserNotifyApi.h"

namespace {

using namespace GroupTest;

// Seeds the user storage directly and then reads, marks and deletes notifications through the
// manager's interface. Seeding works before Open because the storage belongs to the fixture and
// not to the manager; the same split lets a test look at the data after Close. The helpers wrap
// the count getters and the range call, and Range also checks that a refused call leaves the
// output alone. Records filled by a successful range call own their picture paths and go back
// through OLFreeNotify.
class NotifyMgrTest : public Fixture {
protected:
    // Five notifications with ids 101-105; id 102 has two pictures, the
    // first of which is stored.
    void SeedFive()
    {
        char16_t pictures[2][64] = {u"pic-a", u"pic-b"};
        tagOLNotify_t records[5]{};
        for (int i = 0; i < 5; ++i) {
            records[i].id = 101 + static_cast<uint32_t>(i);
            records[i].time = 1700000000 + static_cast<uint32_t>(i);
            OLCopyName(records[i].title, 32, u"title");
            // Overwrites the terminator after "title" with a digit, giving "title0" to "title4".
            // Id 103 therefore carries "title2".
            records[i].title[5] = static_cast<char16_t>(u'0' + i);
        }
        records[1].picCount = 2;
        records[1].pictures = pictures;
        // Id 104 is the one stored as read, which makes the unread count 4 out of 5.
        records[3].readed = 1;
        ASSERT_EQ(m_user->AddNotifies(5, records), 0);
        // Stage writes a small file first, and its path is handed over for pic-a. Nothing is given
        // for pic-b, so that id 102 has one picture with a file and one without.
        ASSERT_EQ(m_user->SetNotifyPic(102, u"pic-a", Stage(u"pic-a").c_str()), 0);
    }
    int Cnt()
    {
        // Starts at -1 so that a call which returns 0 without filling the count is noticed.
        int32_t n = -1;
        EXPECT_EQ(NotifyIF()->GetNotifyCnt(&n), 0);
        return n;
    }
    int Unread()
    {
        int32_t n = -1;
        EXPECT_EQ(NotifyIF()->GetUnreadedNotifyCnt(&n), 0);
        return n;
    }
    // The range's ids, or {} when refused; checks that a refusal fills nothing.
    std::vector<uint32_t> Range(int start, int count, int* ret = nullptr)
    {
        // At least one element even for a count of 0 or -1, so that the call gets a valid pointer
        // and a refusal is due to the range.
        std::vector<tagOLIFNotify_t> out(static_cast<size_t>(count > 0 ? count : 1));
        for (auto& n : out) {
            // The fill pattern makes an untouched record recognisable: its id reads 0xEEEEEEEE.
            // The path pointer is set back to null so that it does not hold a garbage address.
            SysMemSet(&n, 0xEE, sizeof(n));
            n.picturePaths = nullptr;
        }
        int rc = NotifyIF()->GetNotifyByStartIdx(start, count, out.data());
        if (ret != nullptr) {
            *ret = rc;
        }
        std::vector<uint32_t> ids;
        for (auto& n : out) {
            if (rc == 0) {
                ids.push_back(n.id);
                OLFreeNotify(&n);
            } else {
                EXPECT_EQ(n.id, 0xEEEEEEEEu) << "a refused range filled a record";
            }
        }
        return ids;
    }
};

TEST_F(NotifyMgrTest, WithNoneStoredCountsAreZeroAndEveryRangeIsRefused)
{
    Open(0);
    EXPECT_EQ(Cnt(), 0);
    EXPECT_EQ(Unread(), 0);
    for (auto [start, count] : {std::pair{0, 1}, {0, 5}, {1, 1}}) {
        int rc = 0;
        Range(start, count, &rc);
        EXPECT_EQ(rc, -4) << start << "," << count;
    }
    // Deleting everything from an empty list is a success, unlike deleting one unknown id, which
    // answers -1.
    EXPECT_EQ(NotifyIF()->DelAllNotify(), 0);
}

TEST_F(NotifyMgrTest, FiveStoredGiveTheRangesInsideTheListOnly)
{
    SeedFive();
    Open(0);
    EXPECT_EQ(Cnt(), 5);
    EXPECT_EQ(Unread(), 4);
    EXPECT_EQ(Range(0, 5), (std::vector<uint32_t>{101, 102, 103, 104, 105}));
    EXPECT_EQ(Range(4, 1), (std::vector<uint32_t>{105}));
    struct Case {
        int start, count;
    };
    // Start plus count must stay within the 5 stored: {0, 6} and {4, 2} both reach 6. In {2,
    // 0x7fffffff} the sum does not fit a 32-bit int, so a plain addition could wrap to a negative
    // number and pass the check.
    for (Case c : {Case{0, 6}, Case{5, 1}, Case{-1, 1}, Case{0, 0}, Case{4, 2}, Case{2, 0x7fffffff}}) {
        int rc = 0;
        // The huge count is cut to 8 for the helper, which would otherwise allocate that many
        // records. Start 2 with 8 is out of range too, and the real count is tried just below.
        Range(c.start, c.count > 8 ? 8 : c.count, &rc);
        if (c.count > 8) {
            // A huge count must be refused before anything is sized by it.
            tagOLIFNotify_t one{};
            rc = NotifyIF()->GetNotifyByStartIdx(c.start, c.count, &one);
        }
        EXPECT_EQ(rc, -4) << c.start << "," << c.count;
    }
    EXPECT_EQ(NotifyIF()->GetNotifyByStartIdx(0, 1, nullptr), -4);
    int32_t* none = nullptr;
    EXPECT_EQ(NotifyIF()->GetNotifyCnt(none), -4);
}

TEST_F(NotifyMgrTest, ARangeCarriesReadFlagsAndThePathsOfStoredPicturesOnly)
{
    SeedFive();
    Open(0);
    tagOLIFNotify_t out[3]{};
    // Start 1 and count 3 give ids 102, 103 and 104: the one with pictures, an ordinary one and
    // the read one.
    ASSERT_EQ(NotifyIF()->GetNotifyByStartIdx(1, 3, out), 0);
    EXPECT_EQ(out[0].id, 102u);
    ASSERT_EQ(out[0].picCount, 2);
    ASSERT_NE(out[0].picturePaths, nullptr);
    std::string stored = out[0].picturePaths[0];
    EXPECT_NE(stored, "");
    EXPECT_TRUE(std::filesystem::exists(stored)) << stored;
    EXPECT_STREQ(out[0].picturePaths[1], "") << "a picture without a file has an empty path";
    EXPECT_EQ(out[0].readed, 0);
    EXPECT_NE(out[2].readed, 0) << "id 104 was stored read";
    EXPECT_EQ(std::u16string(out[1].title), u"title2");
    for (auto& n : out) {
        OLFreeNotify(&n);
    }
}

TEST_F(NotifyMgrTest, MarkingReadLowersTheUnreadCountOnceAndDeletionAnswersZero)
{
    SeedFive();
    Open(1);
    EXPECT_EQ(NotifyIF()->SetNotifyReaded(101), 0);
    EXPECT_EQ(Unread(), 3);
    EXPECT_EQ(NotifyIF()->SetNotifyReaded(101), 0);
    EXPECT_EQ(Unread(), 3) << "a notification already read is not counted twice";
    // Marking and deleting differ on an unknown id: marking answers 0, deletion answers -1 below.
    EXPECT_EQ(NotifyIF()->SetNotifyReaded(999), 0) << "an unknown id is no error";
    tagOLIFNotify_t first{};
    ASSERT_EQ(NotifyIF()->GetNotifyByStartIdx(0, 1, &first), 0);
    EXPECT_NE(first.readed, 0);
    OLFreeNotify(&first);

    EXPECT_EQ(NotifyIF()->DelNotify(999), -1);
    EXPECT_EQ(NotifyIF()->DelNotify(103), 0) << "a deletion that removed one is done: 0";
    EXPECT_EQ(Cnt(), 4);
    EXPECT_EQ(NotifyIF()->DelNotify(103), -1);
    // The ids after the deleted 103 move up one place, so a start index is a position in the
    // current list and not a lasting handle.
    EXPECT_EQ(Range(0, 4), (std::vector<uint32_t>{101, 102, 104, 105}));
    EXPECT_EQ(NotifyIF()->DelAllNotify(), 0);
    EXPECT_EQ(Cnt(), 0);
}

TEST_F(NotifyMgrTest, AfterLogoutEveryOperationAnswersMinusOne)
{
    SeedFive();
    Open(1);
    Close();
    int32_t n = 0;
    tagOLIFNotify_t one{};
    EXPECT_EQ(NotifyIF()->GetNotifyCnt(&n), -1);
    EXPECT_EQ(NotifyIF()->GetUnreadedNotifyCnt(&n), -1);
    EXPECT_EQ(NotifyIF()->GetNotifyByStartIdx(0, 1, &one), -1);
    EXPECT_EQ(NotifyIF()->DelNotify(101), -1);
    EXPECT_EQ(NotifyIF()->DelAllNotify(), -1);
    EXPECT_EQ(NotifyIF()->SetNotifyReaded(101), -1);
    // Asked of the storage itself, since the closed manager would answer -1. The user's storage
    // stays open until the fixture is torn down.
    EXPECT_EQ(m_user->GetNotifyCnt(), 5) << "nothing was deleted";
}

TEST_F(NotifyMgrTest, TheWorkerNeverAsksTheCloudSoEvents8And9NeverCome)
{
    SeedFive();
    Open(0);
    GoOnline();
    COLMgrNotify* notify = m_mgrUser->GetNotify();
    ASSERT_NE(notify->GetWorker(), nullptr);
    EXPECT_EQ(notify->GetWorker()->IsOnline(), 1) << "going online makes a new, online worker";
    for (int i = 0; i < 20; ++i) {
        SysTestClockAdvance(60000);
        // Steps the notification manager alone instead of using Turn, so the other managers cannot
        // add calls. Twenty steps a minute apart give a timed request plenty of chances to appear,
        // and each must return 10.
        m_logic.Run([&] { EXPECT_EQ(notify->Run(), 10); });
    }
    EXPECT_EQ(notify->GetWorker()->GetState(), COLWorkerUserNotifySearch::kIdle);
    for (const tagFakeNetCall_t& call : m_fake.Calls()) {
        // Entries below 4 are let through, so the check is about higher entries and not about an
        // empty call list.
        EXPECT_LT(call.entry, 4) << "a notification step sent entry " << call.entry;
    }
}

// Covers a count, a range and a deletion. All three answer -7 before the manager's own codes, such
// as -1 for a closed account, come into play.
TEST_F(NotifyMgrTest, FlatFunctionsWithoutALogicAnswerMinusSeven)
{
    int32_t n = 0;
    tagOLIFNotify_t one{};
    EXPECT_EQ(OLUserNotifyGetNotifyCnt(&n), -7);
    EXPECT_EQ(OLUserNotifyGetNotifyByStartIdx(0, 1, &one), -7);
    EXPECT_EQ(OLUserNotifyDelNotify(1), -7);
}

}  // namespace
