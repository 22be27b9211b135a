/*
 * Checks the helpers that copy, convert, free and wipe records whose heads point to separately
 * allocated arrays, and the bounded text functions they are used with. Most tests build a zeroed
 * source on the stack, copy it, compare contents and addresses, then free the copy and look at
 * what is left in the head. Text arrays are often filled to the last character, because such text
 * has no terminator and may only be read with a bound. Several frees are repeated on the same
 * record to show that an emptied head can be freed again.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "online/core/OLIFSPRecords.h"
#include "online/core/OLTextTools.h"
#include "online/core/net/OLCBNRecordHelpers.h"

namespace {

// Looks at the raw bytes, so padding and pointer members count too. Given an array member, T is
// the array type and the whole array is checked, not just its first element.
template <class T>
bool AllZero(const T& record)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&record);
    for (size_t i = 0; i < sizeof(T); ++i) {
        if (p[i] != 0) {
            return false;
        }
    }
    return true;
}

// Writes no terminator. A count below the array size gives readable text only if the rest was
// zeroed before.
void Fill(char16_t* dst, int count, char16_t c)
{
    for (int i = 0; i < count; ++i) {
        dst[i] = c;
    }
}

// A copy is released with the free function and a converted record with the clear function; both
// must leave an all-zero head.
TEST(ScoreStatusTest, CopyIsDeepAndFreeZeroesTheHead)
{
    tagOLUserScoreEncourageRecord_t records[2];
    std::memset(records, 0, sizeof(records));
    // The same 64 characters come out differently below: the copy keeps all 64, the conversion
    // keeps 63 and adds a terminator.
    Fill(records[0].title, 64, u'r');  // fills its array
    records[0].score = 3;
    records[1].score = 5;
    tagOLUserEncourageStatusInfo_t src{1, 4, 120, 3000, 7200, 2, records};

    tagOLUserEncourageStatusInfo_t copy;
    std::memset(&copy, 0, sizeof(copy));
    ASSERT_EQ(OLCopyUserEncourageStatusInfo(&src, &copy), 0);
    EXPECT_NE(copy.records, records);
    EXPECT_EQ(copy.recordCount, 2);
    EXPECT_EQ(copy.score, 120);
    EXPECT_EQ(copy.records[1].score, 5);
    EXPECT_EQ(OLWcsLenBounded(copy.records[0].title, 64), 64);  // byte for byte

    tagOLUserEncourageStatusInfo_t converted;
    // The target starts as garbage, so the conversion must overwrite it and not follow or free the
    // pointer it finds there.
    std::memset(&converted, 0xEE, sizeof(converted));
    ASSERT_EQ(OLConvertUserEncourageStatusInfo(&src, &converted), 0);
    EXPECT_EQ(std::u16string(converted.records[0].title), std::u16string(63, u'r'));  // terminated

    OLFreeUserEncourageStatusInfo(&copy);
    EXPECT_TRUE(AllZero(copy));
    OLClearUserEncourageStatusInfo(&converted);
    EXPECT_TRUE(AllZero(converted));
    OLFreeUserEncourageStatusInfo(&copy);  // all zero: nothing to free

    // A count the array does not back copies as no records.
    tagOLUserEncourageStatusInfo_t odd{0, 1, 2, 3, 4, 5, nullptr};
    // First a count of 5 with no array, then a count of -4 with a valid array. Both succeed with a
    // count of 0, while a null source is the error.
    ASSERT_EQ(OLCopyUserEncourageStatusInfo(&odd, &copy), 0);
    EXPECT_EQ(copy.recordCount, 0);
    EXPECT_EQ(copy.records, nullptr);
    odd.recordCount = -4;
    odd.records = records;
    ASSERT_EQ(OLCopyUserEncourageStatusInfo(&odd, &copy), 0);
    EXPECT_EQ(copy.recordCount, 0);
    EXPECT_EQ(OLCopyUserEncourageStatusInfo(nullptr, &copy), -4);
}

// Both arrays must be new allocations with equal bytes, and a second free of the same group must
// do nothing.
TEST(SPGroupRecordTest, GroupCopyOwnsBothArrays)
{
    tagOLCBNSPHotline_t hotlines[1];
    std::memset(hotlines, 0, sizeof(hotlines));
    Fill(hotlines[0].phone, 11, u'1');
    tagOLCBNSPMember_t members[2];
    std::memset(members, 0, sizeof(members));
    Fill(members[1].name, 3, u'm');
    tagOLCBNSPGroup_t src;
    std::memset(&src, 0, sizeof(src));
    src.providerId = 77;
    Fill(src.name, 64, u'g');
    src.hotlineCount = 1;
    src.hotlines = hotlines;
    src.memberCount = 2;
    src.members = members;

    // Left uninitialised, so the copy has to set the whole head without reading what was there.
    tagOLCBNSPGroup_t copy;
    ASSERT_EQ(OLCopyCBNSPGroup(&src, &copy), 0);
    EXPECT_EQ(copy.providerId, 77);
    EXPECT_NE(copy.members, members);
    EXPECT_EQ(std::memcmp(copy.members, members, sizeof(members)), 0);
    EXPECT_EQ(std::memcmp(copy.hotlines, hotlines, sizeof(hotlines)), 0);
    // Compared as bytes, since the filled name has no terminator to stop a string comparison.
    EXPECT_EQ(std::memcmp(copy.name, src.name, sizeof(src.name)), 0);
    OLFreeCBNSPGroup(&copy);
    EXPECT_TRUE(AllZero(copy));
    OLFreeCBNSPGroup(&copy);
}

TEST(SPGroupRecordTest, BulletinCopyGivesEveryPictureNameItsOwnBuffer)
{
    char16_t first[64];
    Fill(first, 64, u'p');  // fills its array: cut to 63 and terminated
    // The missing name still gets a buffer with empty text, so readers of the copy meet no null
    // entry.
    char16_t* pictures[2] = {first, nullptr};
    tagOLCBNSPBulletin_t src;
    std::memset(&src, 0, sizeof(src));
    src.publishTime = 1700000000;
    Fill(src.title, 32, u't');
    src.pictureCount = 2;
    src.pictures = pictures;

    tagOLCBNSPBulletin_t copy;
    std::memset(&copy, 0, sizeof(copy));
    ASSERT_EQ(OLCopyCBNBulletin(&src, &copy), 0);
    EXPECT_EQ(copy.publishTime, 1700000000);
    // The title keeps all 32 characters without a terminator, unlike the picture names, which are
    // always terminated.
    EXPECT_EQ(OLWcsLenBounded(copy.title, 32), 32);
    ASSERT_EQ(copy.pictureCount, 2);
    EXPECT_EQ(std::u16string(copy.pictures[0]), std::u16string(63, u'p'));
    EXPECT_EQ(std::u16string(copy.pictures[1]), u"");
    // This free drops only the picture list and its names. The other fields stay, as the publish
    // time below shows, whereas freeing a group clears its whole head.
    OLFreeCBNBulletin(&copy);
    EXPECT_EQ(copy.pictures, nullptr);
    EXPECT_EQ(copy.pictureCount, 0);  // no count left over a missing list
    EXPECT_EQ(copy.publishTime, 1700000000);
    OLFreeCBNBulletin(&copy);
}

TEST(SPGroupRecordTest, InterfaceGroupAndBulletinFreeToZero)
{
    tagOLSPGroup_t group;
    std::memset(&group, 0, sizeof(group));
    group.hotlineCount = 2;
    // The free function takes over these arrays, so they come from new[] and the test does not
    // delete them itself.
    group.hotlines = new tagOLSPHotline_t[2]();
    group.memberCount = 1;
    group.members = new tagOLSPMember_t[1]();
    OLFreeSPGroup(&group);
    EXPECT_TRUE(AllZero(group));

    tagOLSPBulletin_t bulletin;
    std::memset(&bulletin, 0, sizeof(bulletin));
    bulletin.pictureCount = 2;
    // There are three allocations here, the list and two path buffers, and the count tells the
    // free function how many buffers to release.
    bulletin.picturePaths = new char*[2]{new char[512](), new char[512]()};
    OLFreeSPBulletin(&bulletin);
    EXPECT_TRUE(AllZero(bulletin));
    OLFreeSPBulletin(nullptr);
    OLFreeSPGroup(nullptr);
}

TEST(CBNRecordTextTest, APlateNumberOf32CharactersHasNoTerminatorAndReadersStopAtTheArray)
{
    tagOLCBNVehicleInfo_t vehicle;
    std::memset(&vehicle, 0, sizeof(vehicle));
    const std::u16string plate(40, u'P');
    // Of the 40 characters offered, 31 fit into the 32 places beside the terminator.
    OLWcsCopyBounded(vehicle.base.plateNumber, 32, plate.c_str(), 40);
    EXPECT_EQ(OLWcsLenBounded(vehicle.base.plateNumber, 32), 31);  // a copy leaves room for the terminator

    Fill(vehicle.base.plateNumber, 32, u'P');  // as the cloud may send it
    Fill(vehicle.base.engineNumber, 32, u'E');  // the next array holds no zero either
    EXPECT_EQ(OLWcsLenBounded(vehicle.base.plateNumber, 32), 32);
    char16_t wide[64];
    // The source bound of 32 ends the read at the array's edge. The wider target has room for all
    // 32 characters and a terminator.
    OLWcsCopyBounded(wide, 64, vehicle.base.plateNumber, 32);
    EXPECT_EQ(std::u16string(wide), std::u16string(32, u'P'));

    // A vehicle without an adapter: kind 0 and an all-zero payload.
    EXPECT_EQ(vehicle.device.kind, 0);
    EXPECT_TRUE(AllZero(vehicle.device.payload));
}

TEST(CBNUserAccountTest, PasswordNeverLeavesInACopyForStorageAndIsWipedAfterUse)
{
    tagOLCBNUserAccount_t account;
    std::memset(&account, 0, sizeof(account));
    OLWcsCopyBounded(account.account, 64, u"driver", 64);
    OLWcsCopyBounded(account.password, 32, u"s3cret", 32);

    tagOLCBNUserAccount_t stored;
    // The pattern makes the password check meaningful: the zeros must have been written by the
    // helper, over the full array and not just its first character.
    std::memset(&stored, 0xAA, sizeof(stored));
    OLCBNUserAccountWithoutPassword(&account, &stored);
    EXPECT_EQ(std::u16string(stored.account), u"driver");
    EXPECT_TRUE(AllZero(stored.password));

    // Wiping clears the whole record, account name included, not only the password.
    OLWipeCBNUserAccount(&account);
    EXPECT_TRUE(AllZero(account));
}

} // namespace
