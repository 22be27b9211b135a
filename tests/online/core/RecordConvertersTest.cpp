/*
 * Checks the functions that turn core monitor, statistics and unit records into their interface
 * and cloud forms and, for some of them, back again. The tests mostly build a zeroed source
 * record, convert it, then compare fields or raw bytes, so stray bytes left in an output show up
 * as failures. Records that carry arrays are also checked for ownership: a converted or copied
 * record has its own arrays and is released by its own free function, which leaves it all zero.
 * The unit list tests share one fixture whose cloud list goes to core form, is altered there, and
 * returns as files on disk. Refused input must give a negative code and a zeroed output.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/foundation/FoundationTestDir.h"
#include "online/core/OLRecordConverters.h"
#include "online/core/OLTextTools.h"

namespace {

// Where the screens and the cloud client read the fields.
static_assert(offsetof(tagOLMonitorValue_t, dValue) == 8);
static_assert(offsetof(tagOLMonitorValue_t, ptValue) == 16);
// The name runs from 8 to 72, which is 64 bytes or 32 char16_t, so 31 characters fit beside the
// terminator.
static_assert(offsetof(tagOLMonitorItem_t, name) == 8);
static_assert(offsetof(tagOLMonitorItem_t, unit) == 72);
static_assert(offsetof(tagOLCBNUnitIdx_t, desc) == 80);
static_assert(offsetof(tagOLCBNUnitIdx_t, vehicleModel) == 1104);
static_assert(offsetof(tagOLCBNUnitIdx_t, parentId) == 1112);
static_assert(offsetof(tagOLCBNUnitIdx_t, parentVersion) == 1128);
static_assert(offsetof(tagOLMonitorItemPartitionParam_t, upper) == 32);
static_assert(offsetof(tagOLMonitorItemPartitionParam_t, upperOpen) == 60);

// Looks at the raw bytes, padding included, so a converter passes only if it clears the whole
// record and not just its named fields.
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

// Writes no terminator, so a test can fill an array to its last element; the rest of a zeroed
// array ends the text otherwise.
void Fill(char16_t* dst, int count, char16_t c)
{
    for (int i = 0; i < count; ++i) {
        dst[i] = c;
    }
}

// All 16 bytes are the same, so the id reads the same in any byte order: Id(0x11) written as hex
// is 32 ones.
_taguuid_t Id(uint8_t seed)
{
    _taguuid_t id;
    std::memset(&id, seed, sizeof(id));
    return id;
}

TEST(MonitorValueConvertTest, RealValueTakesItsOwnPlaceAndComesBackAsTheSame16Bytes)
{
    tagMonitorValue_t core;
    std::memset(&core, 0, sizeof(core));
    core.iKind = MONITOR_VALUE_REAL;
    core.dValue = 12.625;
    tagOLMonitorValue_t ifv;
    // The 0xAB fill makes any byte the converter leaves unwritten visible in the checks below.
    std::memset(&ifv, 0xAB, sizeof(ifv));
    OLMonitorValueToIF(&core, &ifv);

    uint8_t bytes[24];
    std::memcpy(bytes, &ifv, sizeof(bytes));
    double d = 0;
    std::memcpy(&d, bytes + 8, 8);
    EXPECT_EQ(ifv.kind, 3);
    EXPECT_EQ(d, 12.625);
    // A real value sits in bytes 8 to 15 only. The bytes before it and the point's place at 16 to
    // 23 must be cleared, not left at 0xAB.
    for (int i : {4, 5, 6, 7}) {
        EXPECT_EQ(bytes[i], 0) << i;
    }
    for (int i = 16; i < 24; ++i) {
        EXPECT_EQ(bytes[i], 0) << i;
    }

    tagMonitorValue_t back;
    std::memset(&back, 0xCD, sizeof(back));
    OLMonitorValueFromIF(&ifv, &back);
    // Comparing all bytes works because core was zeroed first; the way back must clear the unused
    // parts of its output too.
    EXPECT_EQ(std::memcmp(&back, &core, sizeof(core)), 0);
}

TEST(MonitorValueConvertTest, EachKnownKindRoundTripsAndOthersBecomeAnEmptyKindZero)
{
    for (int kind = 0; kind <= 4; ++kind) {
        tagMonitorValue_t core;
        std::memset(&core, 0, sizeof(core));
        core.iKind = kind;
        if (kind == MONITOR_VALUE_REAL) {
            core.dValue = -3.5;
        } else if (kind == MONITOR_VALUE_POINT) {
            core.ptValue = {11345678, 2234567};
        } else {
            // The number differs per kind (70, 71, 72), so a value taken from the wrong record or
            // place would not match.
            core.iValue = 70 + kind;
        }
        tagOLMonitorValue_t ifv;
        OLMonitorValueToIF(&core, &ifv);
        EXPECT_EQ(ifv.kind, kind);
        tagMonitorValue_t back;
        OLMonitorValueFromIF(&ifv, &back);
        EXPECT_EQ(std::memcmp(&back, &core, sizeof(core)), 0) << kind;
    }
    // Kinds outside 0 to 4 lose their value as well as their kind: the 99 must not come through as
    // an integer of kind 0.
    for (int kind : {5, 7, -1}) {
        tagMonitorValue_t core;
        std::memset(&core, 0, sizeof(core));
        core.iKind = kind;
        core.iValue = 99;
        tagOLMonitorValue_t ifv;
        OLMonitorValueToIF(&core, &ifv);
        EXPECT_TRUE(AllZero(ifv)) << kind;
        EXPECT_EQ(OLValueKindToIF(kind), 0);
    }
}

TEST(MonitorItemConvertTest, NamesAreCutToTheInterfaceArrays)
{
    tagMonitorItem_t item;
    std::memset(&item, 0, sizeof(item));
    item.iItemId = 1037;
    // 7 is not a known value kind, so the interface item must report 0.
    item.iKind = 7;
    Fill(item.szTitle, 40, u'n');
    Fill(item.szUnit, 16, u'u');  // fills its array: no terminator
    tagOLMonitorItem_t ifItem;
    OLMonitorItemToIF(&item, &ifItem);
    EXPECT_EQ(ifItem.itemId, 1037);
    EXPECT_EQ(ifItem.kind, 0);
    EXPECT_EQ(std::u16string(ifItem.name), std::u16string(31, u'n'));
    EXPECT_EQ(std::u16string(ifItem.unit), std::u16string(15, u'u'));

    tagMonitorItemValue_t value;
    std::memset(&value, 0, sizeof(value));
    Fill(value.szText, 512, u't');
    value.stValue.iKind = MONITOR_VALUE_INT;
    value.stValue.iValue = 42;
    tagOLMonitorItemValue_t ifValue;
    OLMonitorItemValueToIF(&value, &ifValue);
    // All 512 characters are carried and no terminator is left within them, so this text needs a
    // bounded length and cannot be read as a plain string.
    EXPECT_EQ(OLWcsLenBounded(ifValue.text, 512), 512);
    EXPECT_EQ(ifValue.value.kind, 0);
    EXPECT_EQ(ifValue.value.iValue, 42);

    tagOLMonitorItem_t copy;
    OLCopyMonitorItem104(&ifItem, &copy);
    EXPECT_EQ(std::memcmp(&copy, &ifItem, sizeof(copy)), 0);
}

TEST(ValueSamplesConvertTest, SeriesArraysAreCopiedIntoTheKindsPlaceAndFreed)
{
    // One kind for each of the three value arrays, and 9 as an unknown kind. That one arrives as
    // kind 0 with its times and count but no value array, so kind 0 alone does not promise that
    // iValues is set.
    for (uint32_t kind : {0u, 3u, 4u, 9u}) {
        tagMonitorValueSamples_t core;
        std::memset(&core, 0, sizeof(core));
        core.uKind = kind;
        core.nBeginTime = 1700000000;
        core.nCount = 3;
        core.pBegins = new int64_t[3]{1, 2, 3};
        core.pEnds = new int64_t[3]{4, 5, 6};
        if (kind == 0) {
            // The element type of pValues depends on uKind, so the two must agree for the copy and
            // the later free to be right.
            core.pValues = new int32_t[3]{7, 8, 9};
        } else if (kind == 3) {
            core.pValues = new double[3]{0.5, 1.5, 2.5};
        } else if (kind == 4) {
            core.pValues = new tagPoint_t[3]{{1, 2}, {3, 4}, {5, 6}};
        }
        tagOLMonitorValueSamples_t ifs;
        ASSERT_EQ(OLMonitorValueSamplesToIF(&core, &ifs), 0);
        EXPECT_EQ(ifs.kind, kind > 4 ? 0 : static_cast<int>(kind));
        EXPECT_EQ(ifs.beginTime, 1700000000);
        EXPECT_EQ(ifs.count, 3);
        // The arrays must be separate, since core and ifs are each freed below and a shared one
        // would be freed twice.
        ASSERT_NE(ifs.beginTimes, core.pBegins);
        EXPECT_EQ(ifs.endTimes[2], 6);
        EXPECT_EQ(ifs.iValues != nullptr, kind == 0);
        EXPECT_EQ(ifs.dValues != nullptr, kind == 3);
        EXPECT_EQ(ifs.ptValues != nullptr, kind == 4);
        if (kind == 3) {
            EXPECT_EQ(ifs.dValues[1], 1.5);
        }
        if (kind == 4) {
            EXPECT_EQ(ifs.ptValues[2].y, 6);
        }
        OLFreeCoreValueSamples(&core);
        EXPECT_TRUE(AllZero(core));
        OLFreeMonitorValueSamples(&ifs);
        EXPECT_TRUE(AllZero(ifs));
    }
    tagMonitorValueSamples_t bad;
    std::memset(&bad, 0, sizeof(bad));
    // A negative count is refused with -4. The output starts uninitialised here, so the zero check
    // proves it is cleared on failure and holds no stray pointers.
    bad.nCount = -1;
    tagOLMonitorValueSamples_t ifs;
    EXPECT_EQ(OLMonitorValueSamplesToIF(&bad, &ifs), -4);
    EXPECT_TRUE(AllZero(ifs));
}

TEST(StatRecordConvertTest, PartitionAndTrackPointCarryTheirValues)
{
    tagOLMonitorItemPartitionParam_t part;
    std::memset(&part, 0, sizeof(part));
    part.hasLower = 1;
    part.hasUpper = 1;
    part.lower.kind = 3;
    part.lower.dValue = 20.0;
    part.upper.kind = 3;
    part.upper.dValue = 60.0;
    // Only the upper end is open, giving 20 up to but not including 60; differing flags show that
    // the two are not swapped.
    part.upperOpen = 1;
    tagMonitorPartitionParam_t core;
    OLStatPartitionFromIF(&part, &core);
    EXPECT_EQ(core.uHasLower, 1u);
    EXPECT_EQ(core.stLower.iKind, 3);
    EXPECT_EQ(core.stLower.dValue, 20.0);
    EXPECT_EQ(core.stUpper.dValue, 60.0);
    EXPECT_EQ(core.uLowerOpen, 0u);
    EXPECT_EQ(core.uUpperOpen, 1u);

    tagGeoImportantPoi_t poi;
    std::memset(&poi, 0, sizeof(poi));
    poi.stPos = {11600000, 3990000};
    poi.stValue.iKind = 0;
    poi.stValue.iValue = 88;
    tagOLGeoImportantPoi_t ifPoi;
    OLMeterStatValueToIF(&poi, &ifPoi);
    EXPECT_EQ(ifPoi.pos.x, 11600000);
    EXPECT_EQ(ifPoi.pos.y, 3990000);
    EXPECT_EQ(ifPoi.value.kind, 0);
    EXPECT_EQ(ifPoi.value.iValue, 88);
}

TEST(UnitIdxConvertTest, TitlesAreCutGoingToTheCloudAndNumbersCarried)
{
    Obd2Core::tagUnitSyncIdx_t core;
    std::memset(&core, 0, sizeof(core));
    core.uuid = Id(1);
    Fill(core.title, 50, u'T');
    Fill(core.desc, 512, u'd');
    // The type has another name on the cloud side: vehicleType goes out as vehicleModel and comes
    // back as vehicleType.
    core.vehicleType = 7;
    core.version = 12;
    core.parentUuid = Id(2);
    core.parentVersion = 11;
    tagOLCBNUnitIdx_t cbn;
    OLCBNUnitIdxFromCore(&core, &cbn);
    EXPECT_EQ(std::u16string(cbn.title), std::u16string(31, u'T'));
    EXPECT_EQ(OLWcsLenBounded(cbn.desc, 512), 512);
    EXPECT_EQ(cbn.vehicleModel, 7);
    EXPECT_EQ(cbn.version, 12);
    EXPECT_EQ(cbn.parentVersion, 11);
    EXPECT_EQ(std::memcmp(&cbn.parentId, &core.parentUuid, 16), 0);

    Fill(cbn.title, 32, u'C');  // a cloud title that fills its array
    Obd2Core::tagUnitSyncIdx_t back;
    // The core title is the longer array, so all 32 characters arrive with a terminator after
    // them. The cloud title has none here, and an unbounded read would run on into desc.
    OLCoreUnitIdxFromCBN(&cbn, &back);
    EXPECT_EQ(std::u16string(back.title), std::u16string(32, u'C'));
    EXPECT_EQ(back.vehicleType, 7u);
    EXPECT_EQ(std::memcmp(&back.uuid, &core.uuid, 16), 0);
}

// A cloud list of two units and two vehicles, built by the test.
class MyUnitsTest : public ::testing::Test {
protected:
    // Every array comes from new[] because OLFreeCBNMyUnits releases them in TearDown, including
    // each file name and each vehicle's list.
    void SetUp() override
    {
        std::memset(&cloud, 0, sizeof(cloud));
        cloud.unitCount = 2;
        cloud.unitIds = new _taguuid_t[2]{Id(0x11), Id(0x22)};
        cloud.unitStates = new int32_t[2]{1, 3};
        cloud.unitFiles = new char*[2];
        cloud.unitIdx = new tagOLCBNUnitIdx_t[2]();
        for (int i = 0; i < 2; ++i) {
            cloud.unitFiles[i] = new char[512]();
            std::snprintf(cloud.unitFiles[i], 512, "%su%d.bin", dir.Path().c_str(), i);
            cloud.unitIdx[i].unitId = cloud.unitIds[i];
            cloud.unitIdx[i].version = 5 + i;
        }
        cloud.vehicleCount = 2;
        cloud.vehicleIds = new _taguuid_t[2]{Id(0xA1), Id(0xA2)};
        cloud.listLengths = new int32_t[2]{2, 0};
        // The first vehicle names the units in the reverse of their order above, so a lost list
        // order would show. The second has length 0 and a null list, which is valid.
        cloud.lists = new _taguuid_t*[2]{new _taguuid_t[2]{Id(0x22), Id(0x11)}, nullptr};
    }
    void TearDown() override { OLFreeCBNMyUnits(&cloud); }

    CFoundationTestDir dir;
    tagOLCBNMyUnits_t cloud;
};

TEST_F(MyUnitsTest, DeepCopyOwnsItsArraysAndFreesToZero)
{
    tagOLCBNMyUnits_t copy;
    ASSERT_EQ(OLCopyCBNMyUnits(&cloud, &copy), 0);
    EXPECT_NE(copy.unitFiles[1], cloud.unitFiles[1]);
    EXPECT_STREQ(copy.unitFiles[1], cloud.unitFiles[1]);
    EXPECT_EQ(copy.unitStates[1], 3);
    EXPECT_EQ(copy.listLengths[0], 2);
    EXPECT_NE(copy.lists[0], cloud.lists[0]);
    // 32 bytes are the two 16-byte ids of the first vehicle's list.
    EXPECT_EQ(std::memcmp(&copy.lists[0][0], &cloud.lists[0][0], 32), 0);
    EXPECT_EQ(copy.lists[1], nullptr);
    OLFreeCBNMyUnits(&copy);
    EXPECT_TRUE(AllZero(copy));
}

TEST_F(MyUnitsTest, CloudToCoreAndBackKeepsUnitsStatesAndVehicleLists)
{
    // The step to core form only records the paths; the contents are needed when the list is
    // converted back and the first unit's file is copied.
    WriteBytes(cloud.unitFiles[0], {1, 2, 3});
    WriteBytes(cloud.unitFiles[1], {4, 5});
    Obd2Core::tagUnitMgrSyncInfo_t core;
    ASSERT_EQ(OLCoreMyUnitsFromCBN(&cloud, &core), 0);
    ASSERT_EQ(core.unitCount, 2);
    EXPECT_EQ(core.packs[0].isFile, 1);
    EXPECT_STREQ(core.packs[0].path, cloud.unitFiles[0]);
    EXPECT_EQ(core.attrs[1], 3);
    EXPECT_EQ(core.idxItems[1].version, 6u);
    EXPECT_EQ(core.vehicleUnitCounts[0], 2);
    EXPECT_EQ(std::memcmp(&core.vehicleUnits[0][1], &cloud.lists[0][1], 16), 0);

    // The second unit comes back from memory, the first from its file.
    uint8_t* mem = new uint8_t[5]{9, 8, 7, 6, 5};
    // The path and the memory block share storage, so isFile, size and data must change together,
    // or path bytes would be taken for a size and a pointer. The block now belongs to core and is
    // released with it.
    core.packs[1].isFile = 0;
    core.packs[1].mem.size = 5;
    core.packs[1].mem.data = mem;

    // The test does not create this folder; the conversion has to make it before writing.
    std::string out = dir.Path() + "up/";
    tagOLCBNMyUnits_t back;
    ASSERT_EQ(OLCBNMyUnitsFromCore(out.c_str(), "%s.unit", &core, &back), 0);
    // The name is the unit's id as 32 hex digits put into the pattern, so Id(0x11) gives 32 ones
    // and then ".unit".
    EXPECT_EQ(std::string(back.unitFiles[0]), out + "11111111111111111111111111111111.unit");
    EXPECT_EQ(ReadBytes(back.unitFiles[0]), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ReadBytes(back.unitFiles[1]), (std::vector<uint8_t>{9, 8, 7, 6, 5}));  // exactly its size
    EXPECT_EQ(back.unitStates[0], 1);
    EXPECT_EQ(back.unitIdx[1].version, 6);
    EXPECT_EQ(back.vehicleCount, 2);
    EXPECT_EQ(back.listLengths[1], 0);
    OLFreeCBNMyUnits(&back);
    OLFreeCoreMyUnits(&core);
    EXPECT_TRUE(AllZero(core));
}

TEST_F(MyUnitsTest, AFolderTooLongForTheFileNameWritesNothing)
{
    Obd2Core::tagUnitMgrSyncInfo_t core;
    // Succeeds although the unit files were never written, as this direction does not open them.
    ASSERT_EQ(OLCoreMyUnitsFromCBN(&cloud, &core), 0);
    core.packs[0].isFile = 0;
    core.packs[0].mem.size = 1;
    core.packs[0].mem.data = new uint8_t[1]{1};
    core.packs[1].isFile = 0;  // the path union member becomes mem: give it a real buffer
    core.packs[1].mem.size = 0;
    core.packs[1].mem.data = nullptr;

    std::string folder = dir.Path();
    while (folder.size() < 400) {
        // Each folder name stays short, so it is the length of the whole path that fails and not
        // one overlong part.
        folder += std::string(99, 'f') + "/";
    }
    // A file name adds 32 hex digits and the 5 characters of ".unit", so the path would be 490 +
    // 37 = 527 bytes, more than the 512 of a unit file buffer.
    folder += std::string(489 - folder.size(), 'g') + "/";  // 490 bytes: no room for 37 more
    tagOLCBNMyUnits_t back;
    EXPECT_EQ(OLCBNMyUnitsFromCore(folder.c_str(), "%s.unit", &core, &back), -1);
    EXPECT_TRUE(AllZero(back));
    // Nothing at all was written: not in the folder, not under a shorter name.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    OLFreeCoreMyUnits(&core);
}

TEST(MyUnitsEmptyTest, EmptyListsConvertToEmptyArraysAndFreeCleanly)
{
    tagOLCBNMyUnits_t cloud;
    std::memset(&cloud, 0, sizeof(cloud));
    Obd2Core::tagUnitMgrSyncInfo_t core;
    ASSERT_EQ(OLCoreMyUnitsFromCBN(&cloud, &core), 0);
    EXPECT_TRUE(AllZero(core));
    tagOLCBNMyUnits_t back;
    // With no units nothing is written, so a folder that does not exist is no error.
    ASSERT_EQ(OLCBNMyUnitsFromCore("/nonexistent/", "%s.unit", &core, &back), 0);
    EXPECT_TRUE(AllZero(back));
    tagOLCBNMyUnits_t copy;
    ASSERT_EQ(OLCopyCBNMyUnits(&cloud, &copy), 0);
    OLFreeCBNMyUnits(&copy);
    OLFreeCBNMyUnits(&back);
    OLFreeCoreMyUnits(&core);
    EXPECT_TRUE(AllZero(copy));
    EXPECT_TRUE(AllZero(back));
    // A null record is accepted and ignored.
    OLFreeCBNMyUnits(nullptr);
}

TEST(MyUnitsEmptyTest, ListsWhoseCountsAndArraysDisagreeAreRefused)
{
    int32_t states[1] = {0};
    int32_t badLength[1] = {-2};
    _taguuid_t ids[1] = {};
    struct Case {
        int32_t n;
        _taguuid_t* ids;
        int32_t m;
        int32_t* lengths;
    };
    // In order: a negative unit count, a unit without ids, a negative vehicle count, a vehicle
    // without list lengths, and a list length of -2.
    const Case cases[] = {{-1, nullptr, 0, nullptr}, {1, nullptr, 0, nullptr}, {0, nullptr, -3, nullptr},
                          {0, nullptr, 1, nullptr}, {0, nullptr, 1, badLength}};
    for (const Case& c : cases) {
        tagOLCBNMyUnits_t cloud;
        std::memset(&cloud, 0, sizeof(cloud));
        cloud.unitCount = c.n;
        cloud.unitIds = c.ids;
        // These arrays live on the stack, so this record must never be given to OLFreeCBNMyUnits.
        cloud.unitStates = states;
        cloud.vehicleCount = c.m;
        cloud.vehicleIds = ids;
        cloud.listLengths = c.lengths;
        _taguuid_t* lists[1] = {nullptr};
        cloud.lists = lists;
        Obd2Core::tagUnitMgrSyncInfo_t core;
        EXPECT_EQ(OLCoreMyUnitsFromCBN(&cloud, &core), -4);
        EXPECT_TRUE(AllZero(core));
        tagOLCBNMyUnits_t copy;
        EXPECT_EQ(OLCopyCBNMyUnits(&cloud, &copy), -4);
        EXPECT_TRUE(AllZero(copy));
    }
}

TEST(PlainCopyTest, FixedRecordsAndIdentityMappings)
{
    uint8_t src[72];
    for (int i = 0; i < 72; ++i) {
        // Byte i holds i + 1, so after a copy of n bytes the last one reads n and the next is
        // still 0, which shows both a short copy and an overrun.
        src[i] = static_cast<uint8_t>(i + 1);
    }
    uint8_t dst[80];
    std::memset(dst, 0, sizeof(dst));
    // The copies must run from smallest to largest (6, 48, 72), because dst is not cleared between
    // them and a longer copy would fill the byte that has to stay 0.
    OLCopyDate6(src, dst);
    EXPECT_EQ(dst[5], 6);
    EXPECT_EQ(dst[6], 0);
    OLCopyPhoneData48(src, dst);
    EXPECT_EQ(dst[47], 48);
    EXPECT_EQ(dst[48], 0);
    OLCopyPosInfo(src, dst);
    EXPECT_EQ(dst[71], 72);
    EXPECT_EQ(dst[72], 0);
    // These mappings return the number unchanged, negative codes included.
    EXPECT_EQ(OLRetToIF(-21), -21);
    EXPECT_EQ(OLTimeSpanKindFromIF(2), 2);
    EXPECT_EQ(OLStatKindFromIF(16), 16);
    EXPECT_EQ(OLPosCapabilityFromIF(0x41), 0x41);
}

} // namespace
