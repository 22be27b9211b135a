// The field helpers every request class builds on: bounded texts and paths, owned
// lists with bounded getters, deep copies that survive the caller's own free.
#include <gtest/gtest.h>

#include <string>

#include "online/core/OLRecordConverters.h"
#include "online/core/net/OLCBNActionFields.h"
#include "online/core/net/OLCBNRecordHelpers.h"
#include "online/core/net/OLCBNRecords.h"

namespace {

// Texts and paths treat excess length differently: a text of 64 characters is cut to 31 in a
// 32-unit buffer, while a path that does not fit becomes empty, since a shortened path would name
// another file.
TEST(CBNActionFields, TextsAndPathsAreBounded)
{
    char16_t text[32];
    std::u16string longText(64, u'a');
    OLCBNSetText(text, longText.c_str());
    EXPECT_EQ(std::u16string(text).size(), 31u);
    OLCBNSetText(text, u"ok");
    EXPECT_EQ(std::u16string(text), u"ok");
    EXPECT_EQ(text[5], 0);  // cleared before the copy
    OLCBNSetText(text, nullptr);
    EXPECT_EQ(text[0], 0);

    char path[kOLCBNPathSize];
    // The lengths sit around the limit: 511 characters plus terminator just fill the buffer and
    // are kept, 512 and 600 give an empty path.
    for (size_t len : {0u, 1u, 511u, 512u, 600u}) {
        std::string p(len, 'd');
        // Filled beforehand, so that an empty result proves the setter wrote to the buffer instead
        // of leaving it alone.
        OLCBNSetPath(path, "previous");
        OLCBNSetPath(path, p.c_str());
        EXPECT_EQ(std::string(path).size(), len < 512 ? len : 0u) << len;
    }
    OLCBNSetPath(path, nullptr);
    EXPECT_EQ(path[0], 0);
}

TEST(CBNActionFields, ListGettersAreBounded)
{
    tagOLCBNDiagReport_t reports[2] = {};
    reports[1].passed = 1;
    TOLCBNList<tagOLCBNDiagReport_t> list;
    // A count of 0 or below is a valid empty list and not an error: Assign returns 0 and the array
    // is null even though a source array was given.
    for (int count : {-1, 0}) {
        EXPECT_EQ(list.Assign(count, reports), 0);
        EXPECT_EQ(list.GetCount(), 0);
        EXPECT_EQ(list.GetArray(), nullptr);
        EXPECT_EQ(list.At(0), nullptr);
    }
    EXPECT_EQ(list.Assign(2, nullptr), 0);
    EXPECT_EQ(list.GetCount(), 0);
    ASSERT_EQ(list.Assign(2, reports), 0);
    EXPECT_NE(list.GetArray(), reports);
    EXPECT_EQ(list.At(-1), nullptr);
    EXPECT_EQ(list.At(2), nullptr);
    ASSERT_NE(list.At(1), nullptr);
    EXPECT_EQ(list.At(1)->passed, 1);
}

TEST(CBNActionFields, DeepCopiesOutliveTheCallersRecords)
{
    // Bulletins: one with two pictures, one without.
    auto* pictures = new char16_t*[2];
    pictures[0] = new char16_t[64]{u'a'};
    pictures[1] = new char16_t[64]{u'b'};
    auto* given = new tagOLCBNSPBulletin_t[2]();
    given[0].pictureCount = 2;
    given[0].pictures = pictures;
    TOLCBNDeepList<tagOLCBNSPBulletin_t, OLCopyCBNBulletin, OLFreeCBNBulletin> bulletins;
    ASSERT_EQ(bulletins.Assign(2, given), 0);
    // Frees the picture list inside the first record, and the next line frees the records
    // themselves. The checks below can pass only on memory the list owns.
    OLFreeCBNBulletin(&given[0]);
    delete[] given;
    ASSERT_EQ(bulletins.GetCount(), 2);
    EXPECT_EQ(bulletins.At(0)->pictures[1][0], u'b');
    EXPECT_EQ(bulletins.At(1)->pictureCount, 0);
    EXPECT_EQ(bulletins.At(1)->pictures, nullptr);
    EXPECT_EQ(bulletins.At(2), nullptr);

    // A my-units list, deep-copied and then emptied by a null source.
    _taguuid_t ids[1] = {};
    ids[0].Data1 = 7;
    int32_t states[1] = {3};
    char file[512] = "/tmp/u.unit";
    char* files[1] = {file};
    tagOLCBNUnitIdx_t idx[1] = {};
    tagOLCBNMyUnits_t units = {};
    units.unitCount = 1;
    units.unitIds = ids;
    units.unitStates = states;
    units.unitFiles = files;
    units.unitIdx = idx;
    TOLCBNDeepRecord<tagOLCBNMyUnits_t, OLCopyCBNMyUnits, OLFreeCBNMyUnits> copy;
    ASSERT_EQ(copy.Assign(&units), 0);
    // Changing the source after the copy shows that file names and ids were duplicated down to
    // their contents, not just the outer arrays.
    file[0] = 0;
    ids[0].Data1 = 0;
    EXPECT_EQ(copy.Get()->unitCount, 1);
    EXPECT_EQ(copy.Get()->unitIds[0].Data1, 7);
    EXPECT_EQ(std::string(copy.Get()->unitFiles[0]), "/tmp/u.unit");
    EXPECT_EQ(copy.Assign(nullptr), 0);
    EXPECT_EQ(copy.Get()->unitCount, 0);
    EXPECT_EQ(copy.Get()->unitIds, nullptr);
}

}  // namespace
