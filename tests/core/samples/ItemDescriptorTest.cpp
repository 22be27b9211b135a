// Tables of the four data-item descriptor families: kind, unit, range, condense
// mode, decimals and enumerations of every row, then reading values out of
// samples and the is-in-sample rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/samples/ApplyItem.h"
#include "core/samples/ESItem.h"
#include "core/samples/PSItem.h"
#include "core/samples/VSItem.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

namespace {

// Every byte gets 0x5A, padding included, so a getter that should leave its output alone can be
// checked as a whole, and a getter that forgets to set a member leaves an odd value instead of a
// plausible zero.
tagMonitorValue_t Untouched()
{
    tagMonitorValue_t v;
    std::memset(&v, 0x5A, sizeof(v));
    return v;
}

// Compares the whole object, so a getter that sets only iKind and leaves the value alone counts as
// having written.
bool IsUntouched(const tagMonitorValue_t& v)
{
    const tagMonitorValue_t ref = Untouched();
    return std::memcmp(&v, &ref, sizeof(v)) == 0;
}

// The tables keep every bound as a double and the kind picks the member to compare. A real bound
// such as 99.22 is checked in dValue with gtest's small rounding allowance; for other kinds the
// bound is cast, so 215 is checked in iValue.
void ExpectBound(const tagMonitorValue_t& v, int kind, double bound, const char* what)
{
    EXPECT_EQ(v.iKind, kind) << what;
    if (kind == MONITOR_VALUE_REAL)
        EXPECT_DOUBLE_EQ(v.dValue, bound) << what;
    else
        EXPECT_EQ(v.iValue, static_cast<int32_t>(bound)) << what;
}

// Types count from 1 and the highest bit comes first: type 1 is 0x80 of byte 0, type 3 is 0x20 of
// byte 0, type 9 is 0x80 of byte 1. The type must be at least 1, since 0 would give a negative
// shift.
void SetBit(uint8_t* bitmap, int type)
{
    bitmap[(type - 1) / 8] |= static_cast<uint8_t>(0x80 >> ((type - 1) % 8));
}

// Flags a PID (1 to 96) in the three support words of a vehicle sample.
void SupportPid(tagVSSample_t& s, int pid)
{
    // Each word covers 32 PIDs, so 0x20 is the last of the first word and 0x21 the first of the
    // second.
    uint8_t* word = pid <= 0x20 ? s.stValues.ucSupport01_20
                                : (pid <= 0x40 ? s.stValues.ucSupport21_40 : s.stValues.ucSupport41_60);
    // Position inside the word, highest bit first. PID 0x4E is 78: (78 - 1) % 32 = 13, which is
    // byte 1, mask 0x80 >> 5 = 0x04 of the third word.
    const int bit = (pid - 1) % 32;
    word[bit / 8] |= static_cast<uint8_t>(0x80 >> (bit % 8));
}

} // namespace

// ---------------------------------------------------------------------------
// Vehicle-state family
// ---------------------------------------------------------------------------

struct VSRowCase {
    // A row holds for each PID from pidFirst to pidLast, both included, combined with each entry
    // of subs.
    int pidFirst;
    int pidLast;
    // Sub-indexes to try. A row may list just a few of those that share its values, such as the
    // first, one in the middle and the last.
    std::vector<int> subs;
    int kind;
    int unit;
    // Bounds are doubles for all kinds; ExpectBound turns them into integers where the kind is not
    // real.
    double min;
    double max;
    int condense;
    int decimals;
    // Zero for rows that are not enumerations.
    int enumCount;
};

// Walks the PIDs 0 to 78 and asks each getter about the same PID and sub-index, so kind, unit,
// condense mode, decimals, enumeration count and range are held together. A change to one getter
// alone shows up here as a mismatch in its column.
TEST(VSItemTable, EveryRowOfTheTable)
{
    // For PIDs that are checked at sub-index 0 only.
    const std::vector<int> any = {0};
    // PIDs are decimal here but hexadecimal in the value tests below: 52 to 59 are 0x34 to 0x3B.
    // In the enumeration rows (kind 1) the range runs from 0 to the count less one, for example 0
    // to 16 with 17 entries for PID 28. A new enumeration value therefore changes both max and
    // enumCount.
    const VSRowCase rows[] = {
        {0, 0, {0, 5, 31}, 1, 0, 0, 1, 0, 0, 2},
        {1, 1, {0}, 0, 16, 0, 120, 2, 0, 0},
        {1, 1, {1}, 1, 0, 0, 1, 2, 0, 2},
        {1, 1, {2, 3, 4}, 1, 0, 0, 1, 2, 0, 2},
        {1, 1, {5, 8, 12}, 1, 0, 0, 1, 2, 0, 2},
        {2, 2, any, 0, 0, 0, 65536, 0, 0, 0},
        {3, 3, {0, 1}, 1, 0, 0, 5, 3, 0, 6},
        {4, 4, any, 3, 1, 0, 100, 3, 1, 0},
        {5, 5, any, 0, 2, -40, 215, 3, 0, 0},
        {6, 9, {0, 1}, 3, 1, -100, 99.22, 3, 1, 0},
        {10, 10, any, 0, 3, 0, 765, 3, 0, 0},
        {11, 11, any, 0, 3, 0, 255, 3, 0, 0},
        {12, 12, any, 0, 5, 0, 16383, 3, 0, 0},
        {13, 13, any, 0, 6, 0, 255, 3, 0, 0},
        {14, 14, any, 3, 19, -64, 63.5, 3, 1, 0},  // half degrees: one decimal
        {15, 15, any, 0, 2, -40, 215, 3, 0, 0},
        {16, 16, any, 3, 7, 0, 655.35, 3, 2, 0},
        {17, 17, any, 3, 1, 0, 100, 3, 1, 0},
        {18, 18, any, 1, 0, 0, 3, 0, 0, 4},  // 3: pump on for diagnostics
        {19, 19, {0, 7}, 1, 0, 0, 1, 0, 0, 2},
        {20, 27, {0}, 3, 8, 0, 1.275, 3, 3, 0},
        {20, 27, {1}, 3, 1, -100, 99.22, 3, 1, 0},
        {28, 28, any, 1, 0, 0, 16, 0, 0, 17},
        {29, 29, {0, 7}, 1, 0, 0, 1, 0, 0, 2},
        {30, 30, any, 1, 0, 0, 1, 0, 0, 2},
        {31, 31, any, 0, 9, 0, 65535, 0, 0, 0},
        {32, 32, {0, 31}, 1, 0, 0, 1, 0, 0, 2},
        {33, 33, any, 0, 14, 0, 65535, 0, 0, 0},
        {34, 34, any, 3, 3, 0, 5177.27, 3, 3, 0},
        {35, 35, any, 0, 3, 0, 655350, 3, 0, 0},
        {36, 43, {0}, 3, 0, 0, 1.999, 3, 3, 0},
        {36, 43, {1}, 3, 8, 0, 7.999, 3, 3, 0},
        {44, 44, any, 3, 1, 0, 100, 3, 1, 0},
        {46, 46, any, 3, 1, 0, 100, 3, 1, 0},
        {45, 45, any, 3, 1, -100, 99.22, 3, 1, 0},
        {47, 47, any, 3, 1, 0, 100, 0, 1, 0},
        {48, 48, any, 0, 16, 0, 255, 0, 0, 0},
        {49, 49, any, 0, 14, 0, 65535, 0, 0, 0},
        {50, 50, any, 3, 4, -8192, 8191, 3, 2, 0},
        {51, 51, any, 0, 3, 0, 255, 3, 0, 0},
        {52, 59, {0}, 3, 0, 0, 1.999, 3, 3, 0},
        {52, 59, {1}, 3, 17, -128, 127.996, 3, 3, 0},
        {60, 63, any, 3, 2, -40, 6513.5, 3, 1, 0},
        {64, 64, {0, 31}, 1, 0, 0, 1, 0, 0, 2},
        {65, 65, {0, 1, 2}, 1, 0, 0, 1, 2, 0, 2},
        {65, 65, {3, 10}, 1, 0, 0, 1, 2, 0, 2},
        {66, 66, any, 3, 8, 0, 65.535, 3, 3, 0},
        {67, 67, any, 3, 1, 0, 25700, 3, 1, 0},
        {68, 68, any, 3, 0, 0, 1.999, 3, 3, 0},
        {69, 69, any, 3, 1, 0, 100, 3, 1, 0},
        {70, 70, any, 0, 2, -40, 215, 3, 0, 0},
        {71, 76, any, 3, 1, 0, 100, 3, 1, 0},
        {77, 78, any, 0, 10, 0, 65535, 0, 0, 0},
    };
    for (const VSRowCase& row : rows) {
        for (int pid = row.pidFirst; pid <= row.pidLast; ++pid) {
            for (int sub : row.subs) {
                SCOPED_TRACE(testing::Message() << "PID " << pid << " sub " << sub);
                EXPECT_EQ(VSItemGetValueKind(pid, sub), row.kind);
                EXPECT_EQ(VSItemGetUnitType(pid, sub), row.unit);
                EXPECT_EQ(VSItemGetSampleValueKind(pid, sub), row.condense);
                EXPECT_EQ(VSItemGetDecimals(pid, sub), row.decimals);
                EXPECT_EQ(VSItemGetEnumCount(pid, sub), row.enumCount);
                // Starting from the fill pattern matters for rows with kind 0 and bound 0: a
                // zeroed struct would pass even if the getter wrote nothing.
                tagMonitorValue_t min = Untouched();
                tagMonitorValue_t max = Untouched();
                VSItemGetValueRange(pid, sub, &min, &max);
                // The bounds must carry the same kind as the item itself, because the kind decides
                // which member holds the bound.
                ExpectBound(min, row.kind, row.min, "min");
                ExpectBound(max, row.kind, row.max, "max");
            }
        }
    }
}

TEST(VSItemTable, PidsOutsideTheTable)
{
    // 79 is the first PID after the table's last row; -1 checks that a negative number takes the
    // same fallback.
    for (int pid : {79, 100, 255, -1}) {
        SCOPED_TRACE(pid);
        // The fallback kind is the enumeration kind although the count is 0, so a caller that
        // lists entries has to go by the count and not by the kind.
        EXPECT_EQ(VSItemGetValueKind(pid, 0), 1);
        EXPECT_EQ(VSItemGetUnitType(pid, 0), 0);
        EXPECT_EQ(VSItemGetDecimals(pid, 0), 0);
        EXPECT_EQ(VSItemGetEnumCount(pid, 0), 0);
        EXPECT_EQ(VSItemGetEnumIndex(pid, 0, 1), 0);
        // No condense rule of its own: the last value.
        EXPECT_EQ(VSItemGetSampleValueKind(pid, 0), 0);
        tagMonitorValue_t min = Untouched();
        tagMonitorValue_t max = Untouched();
        VSItemGetValueRange(pid, 0, &min, &max);
        // No range exists for these PIDs, so the caller's structs keep what they held before the
        // call.
        EXPECT_TRUE(IsUntouched(min));
        EXPECT_TRUE(IsUntouched(max));
    }
}

TEST(VSItemTable, EnumerationValuesByPosition)
{
    // For the enumerations here the value equals its position n. The last two cases are PIDs with
    // plain numbers, which give 0 whatever the position: PID 1 sub 0 at position 1, and PID 12 at
    // position 3.
    struct Case {
        int pid;
        int sub;
        int n;
        int value;
    } cases[] = {
        {3, 0, 0, 0}, {3, 1, 5, 5}, {18, 0, 2, 2}, {18, 0, 3, 3}, {28, 0, 16, 16}, {30, 0, 1, 1},
        {0, 3, 0, 0}, {0, 3, 1, 1}, {19, 2, 1, 1}, {29, 0, 0, 0}, {32, 0, 1, 1},
        {64, 0, 1, 1}, {65, 4, 1, 1}, {65, 4, 0, 0}, {1, 1, 0, 0}, {1, 1, 1, 1},
        {1, 12, 1, 1}, {1, 0, 1, 0}, {12, 0, 3, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VSItemGetEnumIndex(c.pid, c.sub, c.n), c.value) << c.pid << "/" << c.sub << "/" << c.n;
}

// Fills one sample with a distinct value per field and reads it back by PID and sub-index. Most of
// these PIDs are not flagged in the support words, PID 4 for one, and still read back:
// VSItemGetValue does not look at the flags, so callers that care must ask VSItemIsInSample.
TEST(VSItemValue, DecodesEachStoredForm)
{
    tagVSSample_t s{};
    tagVSDAValues_t& v = s.stValues;
    // The top bit is read as sub 1 and the low seven bits as sub 0, so 0x83 gives lamp 1 and count
    // 3.
    v.ucPid01[0] = 0x80 | 3;       // lamp on, 3 codes
    // The "not complete" bits are inverted when read: bit 4 belongs to sub 2 and bit 5 to sub 3,
    // so 0x20 makes sub 3 read 0 while sub 2 reads 1.
    v.ucPid01[1] = 0x20;           // fuel-system test (bit 5) not complete
    // Further monitors start at sub 5, so bit 0 is sub 5 and reads 0, while sub 6 has a clear bit
    // and reads 1.
    v.ucPid01[3] = 0x01;           // first further monitor not complete
    v.usPid02 = 0x0301;
    v.ucPid03[0] = 2;
    v.ucPid03[1] = 4;
    // The values put in float fields are exact in binary, so widening them to double loses nothing
    // and they can be compared as doubles.
    v.fPid04 = 42.5f;
    v.sPid05 = -40;
    // The array starts at PID 6, so index 2 is PID 8; the two members are its sub 0 and sub 1.
    v.stPid06_09[2].fValue1 = 1.5f;
    v.stPid06_09[2].fValue2 = -2.5f;
    v.usPid0C = 3000;
    v.ucPid0D = 88;
    v.ucPid13 = 0x05;
    // Index 1 of the group that starts at 0x14, hence PID 0x15.
    v.stPid14_1B[1].fValue1 = 0.75f;
    v.stPid14_1B[1].fValue2 = 3.0f;
    v.uiPid23 = 655350;
    v.dPid22 = 123.456;
    // Index 7 is the last of its group, PID 0x3B; the ratio is sub 0 and the current sub 1.
    v.stPid34_3B[7].fRatio = 1.25f;
    v.stPid34_3B[7].dCurrent = -12.5;
    // PID 0x41 has no count or lamp, so its sub-indexes lie two below those of PID 1: bit 4 here
    // is sub 0.
    v.ucPid41[1] = 0x10;           // first drive-cycle test not complete
    // Bit 7 of the last byte is sub 3 + 7 = 10, the highest sub-index of this PID.
    v.ucPid41[3] = 0x80;           // last further monitor not complete
    v.dPid43 = 99.5;
    v.usPid4E = 65535;
    // One flag in each support word. PIDs 0x00, 0x20 and 0x40 show them bit by bit, where sub n
    // stands for the PID n + 1 further on: 0x40 with sub 0x0D is 0x4E.
    SupportPid(s, 0x0C);
    SupportPid(s, 0x21);
    SupportPid(s, 0x4E);

    struct Case {
        int pid;
        int sub;
        int kind;
        double value;
    } cases[] = {
        {0x00, 0x0B, 1, 1},   // PID 0x0C flagged
        {0x00, 0x0C, 1, 0},   // PID 0x0D not flagged
        {0x20, 0, 1, 1},      // PID 0x21
        {0x40, 0x0D, 1, 1},   // PID 0x4E
        {0x01, 0, 0, 3},
        {0x01, 1, 1, 1},
        {0x01, 2, 1, 1},      // misfire test complete
        {0x01, 3, 1, 0},      // fuel-system test not complete
        {0x01, 5, 1, 0},
        {0x01, 6, 1, 1},
        {0x02, 0, 0, 0x0301},
        {0x03, 1, 1, 4},
        {0x04, 0, 3, 42.5},
        {0x05, 0, 0, -40},
        {0x08, 0, 3, 1.5},
        {0x08, 1, 3, -2.5},
        {0x0C, 0, 0, 3000},
        {0x0D, 0, 0, 88},
        {0x13, 2, 1, 1},
        {0x13, 1, 1, 0},
        {0x15, 0, 3, 0.75},
        {0x15, 1, 3, 3.0},
        {0x22, 0, 3, 123.456},
        {0x23, 0, 0, 655350},
        {0x3B, 0, 3, 1.25},
        {0x3B, 1, 3, -12.5},
        {0x41, 0, 1, 0},
        {0x41, 1, 1, 1},
        {0x41, 10, 1, 0},
        {0x43, 0, 3, 99.5},
        {0x4E, 0, 0, 65535},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PID " << c.pid << " sub " << c.sub);
        tagMonitorValue_t out{};
        VSItemGetValue(c.pid, c.sub, &s, &out);
        EXPECT_EQ(out.iKind, c.kind);
        if (c.kind == MONITOR_VALUE_REAL)
            EXPECT_DOUBLE_EQ(out.dValue, c.value);
        else
            EXPECT_EQ(out.iValue, static_cast<int32_t>(c.value));
    }
}

// Two kinds of miss behave differently: a known PID with a sub-index it lacks still gets its kind
// set, while PID 1 beyond sub 12 and unknown PIDs leave the output as it was. A caller cannot take
// a set kind as proof that a value was written.
TEST(VSItemValue, SubIndexesAPidDoesNotHave)
{
    const tagVSSample_t s{};
    // A missing sub-index sets the kind and leaves the value alone.
    tagMonitorValue_t out = Untouched();
    VSItemGetValue(6, 2, &s, &out);
    EXPECT_EQ(out.iKind, MONITOR_VALUE_REAL);
    tagMonitorValue_t ref = Untouched();
    // Bytes are compared because the question is whether the member was written, not what number
    // the pattern stands for.
    EXPECT_EQ(std::memcmp(&out.dValue, &ref.dValue, sizeof(double)), 0);

    out = Untouched();
    VSItemGetValue(0x41, 11, &s, &out);
    EXPECT_EQ(out.iKind, MONITOR_VALUE_ENUM);
    EXPECT_EQ(out.iValue, ref.iValue);

    // PID 1 with a sub above 12, and PIDs beyond the table, write nothing.
    out = Untouched();
    VSItemGetValue(1, 13, &s, &out);
    EXPECT_TRUE(IsUntouched(out));
    VSItemGetValue(79, 0, &s, &out);
    EXPECT_TRUE(IsUntouched(out));
}

// Builds up one sample step by step, so the order matters: later checks depend on flags and bytes
// set earlier.
TEST(VSItemInSample, SupportWordsMonitorBitsAndOxygenSensors)
{
    tagVSSample_t s{};
    EXPECT_EQ(VSItemIsInSample(0x0C, 0, &s), 0);
    SupportPid(s, 0x0C);
    EXPECT_EQ(VSItemIsInSample(0x0C, 0, &s), 1);

    // Monitor tests are available by bits of byte B, then byte C.
    SupportPid(s, 0x01);
    // Bit 1 of byte B is sub 3, as bit 0 is sub 2. Bit 0 stays clear, so sub 2 is absent below
    // although PID 1 is flagged.
    s.stValues.ucPid01[1] = 0x02; // fuel-system monitoring available
    // Bits of byte C start at sub 5, so bit 7 is sub 12.
    s.stValues.ucPid01[2] = 0x80; // eighth further monitor available
    // The count and the lamp need only the PID's own flag, no monitor bit.
    EXPECT_EQ(VSItemIsInSample(1, 0, &s), 1);
    EXPECT_EQ(VSItemIsInSample(1, 1, &s), 1);
    EXPECT_EQ(VSItemIsInSample(1, 2, &s), 0);
    EXPECT_EQ(VSItemIsInSample(1, 3, &s), 1);
    EXPECT_EQ(VSItemIsInSample(1, 5, &s), 0);
    EXPECT_EQ(VSItemIsInSample(1, 12, &s), 1);

    SupportPid(s, 0x41);
    // With the lower numbering of PID 0x41, bit 2 of B is sub 2 and bit 0 of C is sub 3.
    s.stValues.ucPid41[1] = 0x04;
    s.stValues.ucPid41[2] = 0x01;
    EXPECT_EQ(VSItemIsInSample(0x41, 2, &s), 1);
    EXPECT_EQ(VSItemIsInSample(0x41, 1, &s), 0);
    EXPECT_EQ(VSItemIsInSample(0x41, 3, &s), 1);
    EXPECT_EQ(VSItemIsInSample(0x41, 4, &s), 0);

    // A compression-ignition engine (B bit 3 of PID 01): the monitors of C
    // under spark-ignition titles are not in the sample, whatever C says, in
    // PID 41 too; EGR means the same on both engines, B's monitors as well.
    s.stValues.ucPid01[1] = 0x0A;
    s.stValues.ucPid01[2] = 0xFF;
    // Byte B of PID 0x41 is still 0x04, with bit 3 clear, so the engine type used for this PID
    // must come from PID 01.
    s.stValues.ucPid41[2] = 0xFF;
    for (int sub = 5; sub <= 11; ++sub) EXPECT_EQ(VSItemIsInSample(1, sub, &s), 0) << "sub " << sub;
    // Sub 12 is bit 7 of C, the EGR monitor; in PID 0x41 the same bit is sub 10.
    EXPECT_EQ(VSItemIsInSample(1, 12, &s), 1);
    EXPECT_EQ(VSItemIsInSample(1, 3, &s), 1);
    for (int sub = 3; sub <= 9; ++sub) EXPECT_EQ(VSItemIsInSample(0x41, sub, &s), 0) << "sub " << sub;
    EXPECT_EQ(VSItemIsInSample(0x41, 10, &s), 1);
    EXPECT_EQ(VSItemIsInSample(0x41, 2, &s), 1);

    // O2 sensor PIDs follow the sensors-present byte of PID 0x13 when the
    // sample flags 0x13, else that of PID 0x1D.
    SupportPid(s, 0x16);
    // 0x16, 0x26 and 0x36 are each third in their group of eight, so all three depend on bit 2,
    // mask 0x04, of the sensors-present byte.
    SupportPid(s, 0x26);
    SupportPid(s, 0x36);
    // PID 0x13 is not flagged yet, so its zero must be ignored and the byte of 0x1D decides.
    s.stValues.ucPid13 = 0x00;
    s.stValues.ucPid1D = 0x04; // sensor 3
    EXPECT_EQ(VSItemIsInSample(0x16, 0, &s), 1);
    EXPECT_EQ(VSItemIsInSample(0x26, 1, &s), 1);
    EXPECT_EQ(VSItemIsInSample(0x36, 0, &s), 1);
    SupportPid(s, 0x13);
    // Once 0x13 is flagged its zero wins, although 0x1D still lists sensor 3.
    EXPECT_EQ(VSItemIsInSample(0x16, 0, &s), 0);
    s.stValues.ucPid13 = 0x04;
    EXPECT_EQ(VSItemIsInSample(0x16, 0, &s), 1);
    EXPECT_EQ(VSItemIsInSample(0x15, 0, &s), 0); // not flagged in the support words

    EXPECT_EQ(VSItemIsInSample(0x0C, 0, nullptr), 0);
}

// A value the car did not send (a NaN in the record) is not in the sample,
// though its PID is: the trim of bank 3 from a one-byte answer, the trim of an
// oxygen sensor that takes no part in it.
TEST(VSItemInSample, ValuesTheCarDidNotSend)
{
    tagVSSample_t s{};
    SupportPid(s, 0x06);
    SupportPid(s, 0x14);
    SupportPid(s, 0x13);
    // Sensor 1 is marked present, so for PID 0x14 only the NaN can make sub 1 absent.
    s.stValues.ucPid13 = 0x01;
    s.stValues.stPid06_09[0].fValue1 = 2.5f;
    s.stValues.stPid06_09[0].fValue2 = std::nanf("");
    s.stValues.stPid14_1B[0].fValue1 = 0.5f;
    s.stValues.stPid14_1B[0].fValue2 = std::nanf("");
    EXPECT_EQ(VSItemIsInSample(0x06, 0, &s), 1);
    EXPECT_EQ(VSItemHasValue(0x06, 0, &s), 1);
    EXPECT_EQ(VSItemIsInSample(0x06, 1, &s), 0);
    EXPECT_EQ(VSItemHasValue(0x06, 1, &s), 0);
    EXPECT_EQ(VSItemIsInSample(0x14, 0, &s), 1);
    EXPECT_EQ(VSItemIsInSample(0x14, 1, &s), 0);
    // -100 is the lower end of the trim range and a real reading; it must not be taken for a
    // missing one.
    s.stValues.stPid06_09[0].fValue2 = -100.0f;  // sent, and lean to the limit
    EXPECT_EQ(VSItemIsInSample(0x06, 1, &s), 1);
    // PID 0x0C is not flagged in this sample, yet the answer is 1: VSItemHasValue tests the stored
    // value and not the support words.
    EXPECT_EQ(VSItemHasValue(0x0C, 0, &s), 1);   // integer values always have one
    EXPECT_EQ(VSItemHasValue(0x06, 1, nullptr), 0);
}

// One decimal is needed because the item moves in half degrees. The -0.5 case guards the sign,
// which is lost if the whole part, 0, is printed on its own; 5.0 checks that the decimal stays
// when it is zero.
TEST(VSItemText, TimingAdvanceShowsItsHalfDegrees)
{
    struct Case {
        double degrees;
        const char* text;
    } cases[] = {{0.5, "0.5"}, {-0.5, "-0.5"}, {-64.0, "-64.0"}, {63.5, "63.5"}, {5.0, "5.0"}};
    for (const Case& c : cases) {
        tagMonitorValue_t v{};
        v.iKind = MONITOR_VALUE_REAL;
        v.dValue = c.degrees;
        tagMonitorItemValue_t out;
        VSItemGetValueText(nullptr, 0x0E, 0, &v, &out);
        std::string text;
        // Copied one character at a time up to the terminator, so the comparison works on a plain
        // std::string; this is enough because the expected texts are ASCII.
        for (int i = 0; out.szText[i] != 0; ++i)
            text += static_cast<char>(out.szText[i]);
        EXPECT_EQ(text, c.text) << c.degrees;
    }
}

// ---------------------------------------------------------------------------
// Position family
// ---------------------------------------------------------------------------

TEST(PSItemTable, EveryType)
{
    // Type 3 is the only point (kind 4) and type 6 the only time (kind 2); these two have no
    // single integer bounds, so the range test below treats them apart.
    struct Case {
        int type;
        int kind;
        int unit;
        int condense;
        int enumCount;
    } cases[] = {
        {1, 1, 0, 3, 2}, {2, 0, 15, 3, 0}, {3, 4, 19, 3, 0}, {4, 0, 15, 3, 0},
        {5, 0, 19, 3, 0}, {6, 2, 0, 0, 0}, {7, 0, 6, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(PSItemGetValueKind(c.type, 0), c.kind);
        EXPECT_EQ(PSItemGetUnitType(c.type, 0), c.unit);
        EXPECT_EQ(PSItemGetSampleValueKind(c.type, 0), c.condense);
        EXPECT_EQ(PSItemGetEnumCount(c.type, 0), c.enumCount);
        EXPECT_EQ(PSItemGetDecimals(c.type, 0), 0);
    }
    // An unknown type has no kind rather than its own number as a kind.
    EXPECT_EQ(PSItemGetValueKind(8, 0), -1);
    // Only the kind has a "none" answer of -1; the unit and the enumeration count fall back to 0.
    EXPECT_EQ(PSItemGetUnitType(8, 0), 0);
    EXPECT_EQ(PSItemGetEnumCount(8, 0), 0);

    // Unlike the vehicle enumerations, values here start at 1: position 0 gives 1 and position 1
    // gives 2. Position 7, past the two entries, gives 2 as well, and type 2, a plain number,
    // gives 0.
    EXPECT_EQ(PSItemGetEnumIndex(1, 0, 0), 1);
    EXPECT_EQ(PSItemGetEnumIndex(1, 0, 1), 2);
    EXPECT_EQ(PSItemGetEnumIndex(1, 0, 7), 2);
    EXPECT_EQ(PSItemGetEnumIndex(2, 0, 1), 0);
}

TEST(PSItemTable, Ranges)
{
    struct Case {
        int type;
        int kind;
        int min;
        int max;
    } cases[] = {
        {1, 1, 1, 2}, {2, 0, 0, 10000}, {4, 0, -400, 10000}, {5, 0, 0, 360}, {7, 0, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        tagMonitorValue_t min{}, max{};
        PSItemGetValueRange(c.type, 0, &min, &max);
        EXPECT_EQ(min.iKind, c.kind);
        EXPECT_EQ(max.iKind, c.kind);
        EXPECT_EQ(min.iValue, c.min);
        EXPECT_EQ(max.iValue, c.max);
    }
    tagMonitorValue_t min{}, max{};
    PSItemGetValueRange(3, 0, &min, &max);
    EXPECT_EQ(min.iKind, MONITOR_VALUE_POINT);
    EXPECT_EQ(min.ptValue.x, 0);
    EXPECT_EQ(min.ptValue.y, 0);
    EXPECT_EQ(max.ptValue.x, 2147483647);
    EXPECT_EQ(max.ptValue.y, 2147483647);

    // The fix time runs from 1980 to 2030, both in local time.
    _tagSysDateTime_t from{};
    from.year = 1980;
    from.month = 1;
    from.day = 1;
    // Copying keeps 1 January and the zero time of day, so the two ends differ only in the year.
    _tagSysDateTime_t to = from;
    to.year = 2030;
    PSItemGetValueRange(6, 0, &min, &max);
    EXPECT_EQ(min.iKind, MONITOR_VALUE_TIME);
    EXPECT_EQ(max.iKind, MONITOR_VALUE_TIME);
    // The expected ends go through the same local-time conversion, so the test does not depend on
    // the time zone of the machine.
    EXPECT_EQ(min.iValue, SysDateTimeToTime(&from));
    EXPECT_EQ(max.iValue, SysDateTimeToTime(&to));
    // Equality alone would also hold if both conversions gave the same failure value. The start of
    // 2030 is about 1,893,456,000 seconds after 1970, which still fits a signed 32-bit integer.
    EXPECT_LT(min.iValue, max.iValue);

    min = Untouched();
    max = Untouched();
    PSItemGetValueRange(0, 0, &min, &max);
    EXPECT_TRUE(IsUntouched(min));
    EXPECT_TRUE(IsUntouched(max));
}

TEST(PSItemValue, ReadsEachFieldAndTestsTheBitmap)
{
    tagPSSample_t s{};
    s.iFixKind = 2;
    s.iAccuracy = 15;
    s.iAltitude = -12;
    s.iCourse = 270;
    s.iSpeed = 63;
    s.iFixTime = 1394006950;
    s.ptPos = {11639743, 3990881};
    // Only types 1, 3 and 7 are flagged, which makes the first bitmap byte 0x80 | 0x20 | 0x02 =
    // 0xA2.
    SetBit(s.ucSupport, 1);
    SetBit(s.ucSupport, 3);
    SetBit(s.ucSupport, 7);

    // Indexed by type - 1. The 0 in third place is a filler, since type 3 is a point and is
    // checked through its x and y.
    const int expected[] = {2, 15, 0, -12, 270, 1394006950, 63};
    const int kinds[] = {1, 0, 4, 0, 0, 2, 0};
    for (int type = 1; type <= 7; ++type) {
        SCOPED_TRACE(type);
        tagMonitorValue_t out{};
        // All seven types read back although three are flagged; the bitmap matters only to
        // PSItemIsInSample.
        PSItemGetValue(type, 0, &s, &out);
        EXPECT_EQ(out.iKind, kinds[type - 1]);
        if (type == 3) {
            EXPECT_EQ(out.ptValue.x, 11639743);
            EXPECT_EQ(out.ptValue.y, 3990881);
        } else {
            EXPECT_EQ(out.iValue, expected[type - 1]);
        }
        EXPECT_EQ(PSItemIsInSample(type, 0, &s), (type == 1 || type == 3 || type == 7) ? 1 : 0);
    }
    tagMonitorValue_t out = Untouched();
    PSItemGetValue(8, 0, &s, &out);
    EXPECT_TRUE(IsUntouched(out));
    EXPECT_EQ(PSItemIsInSample(0, 0, &s), 0);
    // The low byte of 257 is 1 and type 1 is flagged, so cutting the type down to eight bits would
    // wrongly give 1 here.
    EXPECT_EQ(PSItemIsInSample(257, 0, &s), 0);
}

// ---------------------------------------------------------------------------
// Phone-sensor family
// ---------------------------------------------------------------------------

TEST(ESItemTable, AnglesOfThreeTypes)
{
    for (int type = 1; type <= 3; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ESItemGetValueKind(type, 0), 0);
        EXPECT_EQ(ESItemGetUnitType(type, 0), 19);
        EXPECT_EQ(ESItemGetSampleValueKind(type, 0), 3);
        EXPECT_EQ(ESItemGetEnumCount(type, 0), 0);
        EXPECT_EQ(ESItemGetEnumIndex(type, 0, 1), 0);
        EXPECT_EQ(ESItemGetDecimals(type, 0), 0);
        tagMonitorValue_t min{}, max{};
        ESItemGetValueRange(type, 0, &min, &max);
        EXPECT_EQ(min.iKind, MONITOR_VALUE_INT);
        // The first two angles are signed, -180 to 180, while the third is a full circle from 0 to
        // 360.
        EXPECT_EQ(min.iValue, type == 3 ? 0 : -180);
        EXPECT_EQ(max.iValue, type == 3 ? 360 : 180);
    }
    EXPECT_EQ(ESItemGetSampleValueKind(4, 0), 0);
    tagMonitorValue_t min = Untouched(), max = Untouched();
    ESItemGetValueRange(4, 0, &min, &max);
    EXPECT_TRUE(IsUntouched(min));
}

TEST(ESItemValue, ItemTwoReadsTheSecondAngle)
{
    tagESSample_t s{};
    s.sValue[0] = -170;
    s.sValue[1] = 45;
    s.sValue[2] = 359;
    SetBit(s.ucSupport, 2);
    // Item 257 reaches the family as type 2.
    tagMonitorValue_t out{};
    // The offset of 255 between item number and type is taken off by the caller; the family itself
    // sees only 1 to 3.
    ESItemGetValue(257 - 255, 0, &s, &out);
    EXPECT_EQ(out.iKind, MONITOR_VALUE_INT);
    EXPECT_EQ(out.iValue, 45);
    // Type 1 is not flagged and still reads back, as in the other families; ESItemIsInSample gives
    // the 0 for it below.
    ESItemGetValue(1, 0, &s, &out);
    EXPECT_EQ(out.iValue, -170);
    ESItemGetValue(3, 0, &s, &out);
    EXPECT_EQ(out.iValue, 359);
    EXPECT_EQ(ESItemIsInSample(2, 0, &s), 1);
    EXPECT_EQ(ESItemIsInSample(1, 0, &s), 0);
    out = Untouched();
    ESItemGetValue(4, 0, &s, &out);
    EXPECT_TRUE(IsUntouched(out));
}

// ---------------------------------------------------------------------------
// Derived family
// ---------------------------------------------------------------------------

TEST(ApplyItemTable, EveryType)
{
    // Indexed by type - 1, so the order of the rows is the numbering of the types, and a row put
    // in the middle would shift the ones after it.
    struct Case {
        int kind;
        int unit;
        double min;
        double max;
        int condense;
        int decimals;
    } cases[17] = {
        {0, 9, 0, 21600, 0, 0},   {0, 9, 0, 7200, 0, 0},        {0, 9, 0, 28800, 0, 0},
        {0, 9, 0, 3600, 0, 0},    {3, 39, 0, 40, 3, 3},         {3, 40, 0, 40, 3, 3},
        {3, 40, 0, 40, 3, 3},     {3, 37, 0, 800, 0, 3},        {3, 37, 0, 800, 0, 3},
        {3, 37, 0, 1600, 0, 3},   {3, 20, 0, 10000, 0, 2},      {3, 20, 0, 10000, 0, 2},
        {3, 20, 0, 10000, 0, 2},  {3, 41, -50, 50, 3, 2},       {0, 15, 0, 2000000, 0, 0},
        {3, 41, -50, 50, 3, 2},   {0, 15, 0, 2000000, 0, 0},
    };
    for (int type = 1; type <= 17; ++type) {
        const Case& c = cases[type - 1];
        SCOPED_TRACE(type);
        EXPECT_EQ(ApplyItemGetValueKind(type, 0), c.kind);
        EXPECT_EQ(ApplyItemGetUnitType(type, 0), c.unit);
        EXPECT_EQ(ApplyItemGetSampleValueKind(type, 0), c.condense);
        EXPECT_EQ(ApplyItemGetDecimals(type, 0), c.decimals);
        EXPECT_EQ(ApplyItemGetEnumCount(type, 0), 0);
        EXPECT_EQ(ApplyItemGetEnumIndex(type, 0, 0), 0);
        tagMonitorValue_t min = Untouched(), max = Untouched();
        ApplyItemGetValueRange(type, 0, &min, &max);
        ExpectBound(min, c.kind, c.min, "min");
        ExpectBound(max, c.kind, c.max, "max");
    }
    // The numbers just outside 1 to 17. The fallback kind is 0 here, whereas the position family
    // answers -1 and the vehicle family 1.
    for (int type : {0, 18}) {
        EXPECT_EQ(ApplyItemGetValueKind(type, 0), 0);
        EXPECT_EQ(ApplyItemGetUnitType(type, 0), 0);
        EXPECT_EQ(ApplyItemGetSampleValueKind(type, 0), 0);
        EXPECT_EQ(ApplyItemGetDecimals(type, 0), 0);
        tagMonitorValue_t min = Untouched(), max = Untouched();
        ApplyItemGetValueRange(type, 0, &min, &max);
        EXPECT_TRUE(IsUntouched(min));
        EXPECT_TRUE(IsUntouched(max));
    }
}

// Checks a spread of types against named fields, so a field moved or inserted in the sample
// without a matching change in the type numbering shows up. The float values are exact in binary
// and compare as doubles without loss.
TEST(ApplyItemValue, ReadsFieldsInTypeOrder)
{
    tagApplySample_t s{};
    s.iDriveTime = 100;
    s.iTotalTime = 250;
    s.fIdleFuelRate = 0.5f;
    s.fTotalCost = 12.25f;
    s.iVSDistance = 12345;
    s.fPSAccSpeed = -1.5f;
    s.iPSDistance = 999;

    struct Case {
        int type;
        int kind;
        double value;
    } cases[] = {
        {1, 0, 100}, {3, 0, 250}, {5, 3, 0.5}, {13, 3, 12.25}, {15, 0, 12345}, {16, 3, -1.5}, {17, 0, 999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The fill pattern shows that ApplyItemGetValue clears the whole output before it writes:
        // iReserved would otherwise still hold 0x5A bytes.
        tagMonitorValue_t out = Untouched();
        ApplyItemGetValue(c.type, 0, &s, &out);
        EXPECT_EQ(out.iKind, c.kind);
        EXPECT_EQ(out.iReserved, 0);
        if (c.kind == MONITOR_VALUE_REAL) {
            EXPECT_DOUBLE_EQ(out.dValue, c.value);
        } else {
            EXPECT_EQ(out.iValue, static_cast<int32_t>(c.value));
            EXPECT_EQ(out.ptValue.y, 0); // the rest of the value was cleared
        }
    }
    // An unknown type leaves a cleared value.
    tagMonitorValue_t out = Untouched();
    // This differs from the other three families, which leave the output untouched for an unknown
    // type; here the caller's earlier contents are lost.
    ApplyItemGetValue(18, 0, &s, &out);
    const tagMonitorValue_t zero{};
    EXPECT_EQ(std::memcmp(&out, &zero, sizeof(out)), 0);
}
