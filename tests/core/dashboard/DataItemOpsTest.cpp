// Item operations dispatched by class to the descriptor families, and the
// dashboard's item additions.
#include <gtest/gtest.h>

#include <cstring>

#include "core/dashboard/DataItemOps.h"

using namespace Obd2Core;

// Checks the free functions that take an item id and answer for the family that the id's range
// belongs to. Ids in no family must give neutral results and leave output records alone, known ids
// must reach their own family, and a value may come only from a sample of the item's class. The
// tests share no state and need no core or folder.
TEST(DataItemOps, UnknownIdsGiveNeutralResults)
{
    // Several of these border a known range: 255 and 259 enclose 256 to 258, 1023 and 1148 enclose
    // 1024 to 1147, and 4095 and 4113 enclose 4096 to 4112.
    for (int id : {0, 8, 255, 259, 1023, 1148, 4095, 4113}) {
        EXPECT_EQ(GetItemValueKind(id), -1) << id;
        EXPECT_EQ(GetItemUnitType(id), 0) << id;
        EXPECT_EQ(GetItemEnumCount(id), 0) << id;
        EXPECT_EQ(GetItemEnumIndex(id, 1), 0) << id;
        EXPECT_EQ(GetItemDecimals(id), 0) << id;
        EXPECT_EQ(GetItemSampleValueKind(id), 0) << id;
        tagMonitorValue_t min, max;
        // The fill pattern shows whether a call writes: an int that still reads 0x5A5A5A5A was not
        // touched.
        std::memset(&min, 0x5A, sizeof(min));
        std::memset(&max, 0x5A, sizeof(max));
        GetItemValueRange(id, &min, &max);
        EXPECT_EQ(min.iKind, 0x5A5A5A5A);
        EXPECT_EQ(max.iKind, 0x5A5A5A5A);
        tagMonitorItemValue_t out;
        std::memset(&out, 0x11, sizeof(out));
        tagMonitorValue_t v = {};
        GetItemValueText(nullptr, id, &v, &out);
        EXPECT_EQ(out.szText[0], 0x1111);
    }
}

TEST(DataItemOps, DispatchesToTheFamilies)
{
    // Phone-sensor items: angles, no decimals.
    EXPECT_EQ(GetItemValueKind(256), 0);
    EXPECT_EQ(GetItemUnitType(257), 19);
    tagMonitorValue_t min = {}, max = {};
    GetItemValueRange(256, &min, &max);
    EXPECT_EQ(min.iValue, -180);
    EXPECT_EQ(max.iValue, 180);
    GetItemValueRange(258, &min, &max);
    EXPECT_EQ(min.iValue, 0);
    EXPECT_EQ(max.iValue, 360);
    // Position fix kind is an enumeration with two texts.
    EXPECT_EQ(GetItemValueKind(1), 1);
    EXPECT_EQ(GetItemEnumCount(1), 2);
    EXPECT_EQ(GetItemDecimals(1), 0);
    // Engine speed is a number; derived items 4096 and 4097 are types 1 and 2.
    EXPECT_EQ(GetItemValueKind(1051), 0);
    tagMonitorValue_t a = {}, b = {};
    GetItemValueRange(4096, &min, &max);
    GetItemValueRange(4097, &a, &b);
    EXPECT_EQ(max.iValue, 21600);
    EXPECT_EQ(b.iValue, 7200);
}

TEST(DataItemOps, ValueFromTheSampleOfTheItemsClassOnly)
{
    tagESSample_t es;
    std::memset(&es, 0, sizeof(es));
    tagMonitorValue_t out;
    std::memset(&out, 0x77, sizeof(out));
    GetItemValue(1051, &es, &out); // a VS id with a phone-sensor sample
    EXPECT_EQ(out.iKind, 0x77777777);
}

TEST(DataItemOps, ItemsWithoutStatistics)
{
    for (int id : {1024, 1025, 1074, 1076, 1077, 1100, 1101, 1146, 1147, 4096, 4099, 4102, 4108, 4110, 4112}) {
        EXPECT_EQ(IsItemWithoutStatistics(id), 1) << id;
    }
    // 4100 and 4101 lie between the listed 4099 and 4102, so a plain range check would fail here.
    for (int id : {1051, 1052, 4100, 4101, 4109, 4111, 256, 1}) {
        EXPECT_EQ(IsItemWithoutStatistics(id), 0) << id;
    }
}
