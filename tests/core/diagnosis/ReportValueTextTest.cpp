// Value texts of mode reports: PID values with unit names, the run time,
// O2 sensor titles and tests, legacy and CAN on-board tests with their scaling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/diagnosis/ReportValueText.h"
#include "core/link/VSDAAnswer.h"
#include "core/samples/TextConfigFixture.h"

using namespace Obd2Core;
using itemtest::TextConfig;

namespace {

// Loads the text configuration once per test and stops the test if that failed, since the expected
// units, results and names come from it.
class ReportTextTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(m_cfg.InitResult(), 0); }
    CConfigCtrl* Config() { return m_cfg.Config(); }

    TextConfig m_cfg;
};

struct PidText {
    std::u16string value;
    std::u16string unit;
};

// One buffer carries two terminated texts, the value at the start and the unit at a fixed offset.
// Both are copied out, so the buffer can be reused.
PidText Split(const char16_t* out)
{
    return {std::u16string(out), std::u16string(out + REPORT_PID_UNIT_OFFSET)};
}

} // namespace

TEST(ReportPidValueCount, ByPid)
{
    // Both ends of each two-value block are listed together with the neighbour behind it: 0x14 and
    // 0x1B give 2 but 0x1C gives 1, and likewise at 0x2C and 0x3C. The support PIDs give 32, one
    // value per bit.
    struct Case {
        int pid;
        int count;
    } cases[] = {
        {0x00, 32}, {0x20, 32}, {0x40, 32}, {0x60, 32}, {0xE0, 32}, {0x01, 13}, {0x41, 11},
        {0x13, 8},  {0x1D, 8},  {0x03, 2},  {0x06, 2},  {0x09, 2},  {0x14, 2},  {0x1B, 2},
        {0x24, 2},  {0x2B, 2},  {0x34, 2},  {0x3B, 2},  {0x02, 1},  {0x0C, 1},  {0x1C, 1},
        {0x2C, 1},  {0x3C, 1},  {0x4E, 1},  {0xFF, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportPidValueCount(c.pid), c.count) << c.pid;
}

TEST_F(ReportTextTest, PidValueTexts)
{
    tagVSDAValues_t v{};
    // The top two bits choose the letter and the rest are the digits: 0xC100 has both set, giving
    // U, and leaves 0100.
    v.usPid02 = 0xC100;
    v.fPid04 = 42.46f;
    v.sPid05 = -40;
    // Array members count from the first PID in their name, so index 1 is PID 0x07, and fValue2 is
    // what sub 1 reads.
    v.stPid06_09[1].fValue2 = -3.21f;
    v.usPid0C = 3000;
    v.ucPid0D = 120;
    v.fPid0E = 5.7f;
    v.fPid10 = 12.346f;
    v.ucPid12 = 1;
    v.stPid14_1B[0].fValue1 = 0.455f;
    v.stPid14_1B[0].fValue2 = 99.2f;
    v.ucPid1C = 16;
    v.usPid21 = 65535;
    v.dPid22 = 1234.567;
    v.uiPid23 = 655350;
    v.stPid24_2B[7].fValue1 = 1.0f;
    v.stPid24_2B[7].fValue2 = 7.999f;
    v.ucPid30 = 7;
    v.dPid32 = -8192.0;
    // For this block the ratio is sub 0 and the current is sub 1.
    v.stPid34_3B[0].fRatio = 0.5f;
    v.stPid34_3B[0].dCurrent = -1.25;
    v.fPid3C_3F[3] = 815.7f;
    v.fPid42 = 13.8f;
    v.dPid43 = 25.06;
    v.fPid44 = 1.002f;
    v.sPid46 = 21;
    v.usPid4D = 90;

    // The number of decimals belongs to the PID and not to the value: 12.346 reads 12.35 for 0x10,
    // while 13.8 reads 13.800 for 0x42. Asking for a sub value the PID does not have still returns
    // 0, with both texts empty.
    struct Case {
        int pid;
        int sub;
        const char16_t* value;
        const char16_t* unit;
    } cases[] = {
        {0x02, 0, u"U0100", u""},
        {0x04, 0, u"42.5", u"%"},        // one decimal, rounded
        {0x05, 0, u"-40", u"degC"},
        {0x07, 1, u"-3.2", u"%"},
        {0x0C, 0, u"3000", u"rpm"},
        {0x0D, 0, u"120", u"km/h"},
        {0x0E, 0, u"5.7", u"deg"},       // half degrees need the decimal
        {0x10, 0, u"12.35", u"g/s"},
        {0x12, 0, u"Upstream", u""},
        {0x14, 0, u"0.455", u"V"},
        {0x14, 1, u"99.2", u"%"},
        {0x1C, 0, u"EOBD", u""},
        {0x21, 0, u"65535", u"kilomet"}, // unit names are cut to 7
        {0x22, 0, u"1234.57", u"kPa"},
        {0x23, 0, u"655350", u"kPa"},
        {0x2B, 0, u"1.000", u""},        // a ratio, as PID 0x44's
        {0x2B, 1, u"7.999", u"V"},
        {0x30, 0, u"7", u"count"},
        {0x32, 0, u"-8192.00", u"Pa"},
        {0x34, 0, u"0.500", u""},
        {0x34, 1, u"-1.250", u"mA"},
        {0x3F, 0, u"815.7", u"degC"},
        {0x42, 0, u"13.800", u"V"},
        {0x43, 0, u"25.1", u"%"},
        {0x44, 0, u"1.002", u""},
        {0x46, 0, u"21", u"degC"},
        {0x4D, 0, u"90", u"min"},
        {0x14, 2, u"", u""},             // a third value of a two-value PID
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PID " << c.pid << " sub " << c.sub);
        char16_t out[REPORT_PID_TEXT_UNITS];
        // Filled with non-zero units, so a text written without its terminating zero, or not
        // written at all, fails the comparison.
        std::memset(out, 0x55, sizeof(out));
        ASSERT_EQ(ReportPidValueText(Config(), &v, c.pid, c.sub, out), 0);
        const PidText t = Split(out);
        EXPECT_EQ(t.value, c.value);
        EXPECT_EQ(t.unit, c.unit);
    }
}

// Codes the car sent without a meaning of their own read "Unknown", never as
// a state; values it did not send have no text at all.
TEST_F(ReportTextTest, UnknownCodesAndValuesNotSent)
{
    tagVSDAValues_t v{};
    v.ucPid12 = 0xFF;
    v.ucPid1C = 0xFF;  // A = 0
    v.stPid06_09[0].fValue1 = 1.5f;
    // NaN marks a single value as not sent while its partner stays valid: sub 0 still reads 1.5,
    // and sub 1 has no value and an empty text. A whole PID without an answer is a different case
    // and reads "Not sent".
    v.stPid06_09[0].fValue2 = std::nanf("");
    v.stPid14_1B[1].fValue1 = 0.45f;
    v.stPid14_1B[1].fValue2 = std::nanf("");
    // A negative value above -1 has to keep its sign although its whole part is 0.
    v.fPid0E = -0.5f;
    struct Case {
        int pid;
        int sub;
        int has;
        const char16_t* value;
    } cases[] = {
        {0x12, 0, 1, u"Unknown"},
        {0x1C, 0, 1, u"Unknown"},
        {0x06, 0, 1, u"1.5"},
        {0x06, 1, 0, u""},
        {0x15, 0, 1, u"0.450"},
        {0x15, 1, 0, u""},
        {0x0E, 0, 1, u"-0.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PID " << c.pid << " sub " << c.sub);
        EXPECT_EQ(ReportPidHasValue(&v, c.pid, c.sub), c.has);
        char16_t out[REPORT_PID_TEXT_UNITS];
        ASSERT_EQ(ReportPidValueText(Config(), &v, c.pid, c.sub, out), 0);
        EXPECT_EQ(Split(out).value, c.value);
    }
    // Reserved standards (PID 1C 14-16, 22, 27, 34 on) name none either.
    for (int a : {14, 15, 16, 22, 27, 34, 250, 251, 255}) {
        // The field holds the car's byte less one, so byte 14 is stored as 13. This is also why
        // 0xFF above stands for a byte of 0.
        v.ucPid1C = static_cast<uint8_t>(a - 1);
        char16_t out[REPORT_PID_TEXT_UNITS];
        ASSERT_EQ(ReportPidValueText(Config(), &v, 0x1C, 0, out), 0);
        EXPECT_EQ(Split(out).value, u"Unknown") << a;
    }
}

TEST_F(ReportTextTest, PidsWithoutATextRule)
{
    tagVSDAValues_t v{};
    // Refused are PIDs made up of bits or several parts, one just past the last known (0x4F), and
    // numbers outside the range at both ends.
    for (int pid : {0x00, 0x01, 0x03, 0x13, 0x1D, 0x20, 0x40, 0x41, 0x4F, 0xFF, -1}) {
        SCOPED_TRACE(pid);
        char16_t out[REPORT_PID_TEXT_UNITS];
        std::memset(out, 0x55, sizeof(out));
        EXPECT_EQ(ReportPidValueText(Config(), &v, pid, 0, out), -1);
        // A refused PID clears the whole buffer, unit part included, so a caller that ignores the
        // -1 shows nothing stale.
        for (char16_t u : out)
            EXPECT_EQ(u, 0);
    }
    char16_t out[REPORT_PID_TEXT_UNITS];
    EXPECT_EQ(ReportPidValueText(Config(), nullptr, 0x0C, 0, out), -4);
    EXPECT_EQ(ReportPidValueText(Config(), &v, 0x0C, 0, nullptr), -4);
}

TEST_F(ReportTextTest, LongValueTextsAreCutTo31)
{
    tagVSDAValues_t v{};
    v.ucPid12 = 2;
    char16_t out[REPORT_PID_TEXT_UNITS];
    ASSERT_EQ(ReportPidValueText(Config(), &v, 0x12, 0, out), 0);
    // The text for this code is longer than the value part, which holds 31 units and a terminating
    // zero.
    EXPECT_EQ(std::u16string(out).size(), 31u);
    EXPECT_EQ(out[31], 0);
}

TEST_F(ReportTextTest, RunTime)
{
    // Only two parts are shown. 3725 seconds are 1 hour, 2 minutes and 5 seconds, and the seconds
    // are dropped once there is an hour; below an hour the minutes stay even when they are 0. The
    // largest 16-bit value, 65535, is 18 hours, 12 minutes and 15 seconds.
    struct Case {
        int seconds;
        const char16_t* text;
    } cases[] = {
        {3725, u"1\u5c0f\u65f62min"},  // 1 hour and 2 minutes
        {125, u"2min5s"},
        {59, u"0min59s"},
        {3600, u"1\u5c0f\u65f60min"},
        {65535, u"18\u5c0f\u65f612min"},
    };
    for (const Case& c : cases) {
        tagVSDAValues_t v{};
        v.usPid1F = static_cast<uint16_t>(c.seconds);
        char16_t out[REPORT_PID_TEXT_UNITS];
        ASSERT_EQ(ReportPidValueText(Config(), &v, 0x1F, 0, out), 0);
        EXPECT_EQ(std::u16string(out), c.text) << c.seconds;
        EXPECT_EQ(out[REPORT_PID_UNIT_OFFSET], 0);
    }
    char16_t out[32];
    // Without a configuration the words between the numbers are empty, so 2 minutes and 5 seconds
    // run together as "25".
    ASSERT_EQ(ReportRunTimeText(nullptr, 125, out), 0);
    EXPECT_EQ(std::u16string(out), u"25");
}

TEST(ReportTroubleCode, SystemIndex)
{
    // The index is not simply the top two bits: 0x4123 has 1 there and gives 2, and 0x8123 has 2
    // and gives 1. Body therefore comes before chassis, the order in which the kit numbers its
    // Title_TC keys.
    EXPECT_EQ(ReportTroubleCodeSysIndex(0x0301), 0); // P
    EXPECT_EQ(ReportTroubleCodeSysIndex(0x4123), 2); // C
    EXPECT_EQ(ReportTroubleCodeSysIndex(0x8123), 1); // B
    EXPECT_EQ(ReportTroubleCodeSysIndex(0xC100), 3); // U
}

TEST_F(ReportTextTest, O2SensorTitles)
{
    char16_t out[64];
    // The second argument chooses how sensors are spread over banks. With 1 there are four to a
    // bank, so number 5 opens bank 2; with 0 there are two to a bank, so number 5 opens bank 3.
    ASSERT_EQ(ReportO2SensorTitle(Config(), 1, 1, out), 0);
    EXPECT_EQ(std::u16string(out), u"Bank 1 sensor 1");
    ASSERT_EQ(ReportO2SensorTitle(Config(), 1, 5, out), 0);
    EXPECT_EQ(std::u16string(out), u"Bank 2 sensor 1");
    ASSERT_EQ(ReportO2SensorTitle(Config(), 0, 5, out), 0);
    EXPECT_EQ(std::u16string(out), u"Bank 3 sensor 1");
    // Sensors are numbered 1 to 8, so 0 and 9 are the nearest refused values. The refused call
    // also empties the text left by the previous one.
    EXPECT_EQ(ReportO2SensorTitle(Config(), 0, 0, out), -4);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(ReportO2SensorTitle(Config(), 0, 9, out), -4);
    EXPECT_EQ(ReportO2SensorTitle(nullptr, 0, 1, out), -1);
}

TEST_F(ReportTextTest, O2Tests)
{
    // The test id decides both unit and decimals. A value equal to the maximum passes (1.275) and
    // the next one shown above it fails (1.280). Id 0x70 has no unit and its numbers are cut, not
    // rounded: 7.9 reads 7. Names are empty for ids the configuration does not list.
    struct Case {
        int tid;
        float min;
        float max;
        float value;
        const char16_t* tidText;
        const char16_t* valueText;
        const char16_t* minText;
        const char16_t* unit;
        const char16_t* result;
        const char16_t* name;
    } cases[] = {
        {0x05, 0.04f, 0.2f, 0.123f, u"05", u"0.123", u"0.040", u"s", u"Pass", u"Rich to lean time"},
        {0x65, 0.0f, 20.0f, 12.34f, u"65", u"12.3", u"0.0", u"Hz", u"Pass", u""},
        {0x01, 0.0f, 1.275f, 1.275f, u"01", u"1.275", u"0.000", u"V", u"Pass", u"Monitor one"},
        {0x01, 0.0f, 1.275f, 1.28f, u"01", u"1.280", u"0.000", u"V", u"Fail", u"Monitor one"},
        {0x0A, 0.0f, 1.0f, 0.5f, u"0A", u"0.50", u"0.00", u"s", u"Pass", u""},
        {0x55, 0.0f, 1.0f, 0.5f, u"55", u"0.50", u"0.00", u"V", u"Pass", u""},
        {0x70, 1.0f, 9.0f, 7.9f, u"70", u"7", u"1", u"", u"Pass", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tid);
        tagReportO2TestTexts_t out;
        std::memset(&out, 0x55, sizeof(out));
        ASSERT_EQ(ReportO2TestTexts(Config(), c.tid, c.min, c.max, c.value, &out), 0);
        EXPECT_EQ(std::u16string(out.szTid), c.tidText);
        EXPECT_EQ(std::u16string(out.szValue), c.valueText);
        EXPECT_EQ(std::u16string(out.szMin), c.minText);
        EXPECT_EQ(std::u16string(out.szUnit), c.unit);
        EXPECT_EQ(std::u16string(out.szResult), c.result);
        EXPECT_EQ(std::u16string(out.szName), c.name);
    }
    EXPECT_EQ(ReportO2TestTexts(Config(), 1, 0, 0, 0, nullptr), -4);
}

TEST_F(ReportTextTest, LegacyTests)
{
    // Kind 1 makes the limit a maximum and kind 0 a minimum, and equality passes for both. Value
    // and limit both 0 mean the test was not run: the texts say so, although
    // ReportLegacyTestPassed still returns 1. Value 100 against a limit of 0 is a real failure.
    struct Case {
        uint32_t value;
        uint32_t limit;
        int32_t kind;
        int passed;
        const char16_t* valueText;
        const char16_t* limitText;
        const char16_t* result;
    } cases[] = {
        {10, 10, 1, 1, u"10", u"10", u"Pass"},   // maximum equal to the value
        {11, 10, 1, 0, u"11", u"10", u"Fail"},
        {10, 10, 0, 1, u"10", u"10", u"Pass"},   // minimum
        {9, 10, 0, 0, u"9", u"10", u"Fail"},
        {100, 0, 1, 0, u"100", u"0", u"Fail"},
        {0, 0, 1, 1, u"Not run", u"Not run", u"Not done"}, // nothing reported
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " " << c.limit << " " << c.kind);
        tagReportLegacyTest_t test{};
        test.ucCid = 0x11;
        test.ucTid = 0x05;
        test.uiValue = c.value;
        test.uiLimit = c.limit;
        test.iLimitKind = c.kind;
        EXPECT_EQ(ReportLegacyTestPassed(&test), c.passed);
        tagReportLegacyTestTexts_t out;
        std::memset(&out, 0x55, sizeof(out));
        ASSERT_EQ(ReportLegacyTestTexts(Config(), &test, &out), 0);
        EXPECT_EQ(std::u16string(out.szTid), u"05");
        EXPECT_EQ(std::u16string(out.szCid), u"11");
        EXPECT_EQ(std::u16string(out.szValue), c.valueText);
        EXPECT_EQ(std::u16string(out.szLimit), c.limitText);
        EXPECT_EQ(std::u16string(out.szResult), c.result);
        EXPECT_EQ(out.iLimitKind, c.kind);
        EXPECT_EQ(std::u16string(out.szName), u"Rich to lean time");
    }
    tagReportLegacyTestTexts_t out;
    EXPECT_EQ(ReportLegacyTestTexts(Config(), nullptr, &out), -4);
}

TEST(ReportCanScaling, ScaleUnitAndDecimalsById)
{
    // The number shown is raw * scale + offset. Decimals of -1 mean that no number is shown, which
    // is also what ids without an entry get, with scale 1 and unit 0. An id above 0x80 need not
    // match its lower counterpart: 0x16 has an offset of -40 and 0x96 has none.
    struct Case {
        int id;
        double scale;
        double offset;
        int unit;
        int decimals;
    } cases[] = {
        {0x01, 1, 0, 0, 0},          {0x02, 0.1, 0, 0, 1},     {0x04, 0.001, 0, 0, 3},
        {0x07, 0.25, 0, 5, 1},       {0x0A, 0.000122, 0, 8, 4}, {0x16, 0.1, -40, 2, 1},
        {0x1B, 10, 0, 3, 0},         {0x26, 0.0001, 0, 29, 4}, {0x30, 0.001526, 0, 1, 3},
        {0x33, 0.00024414, 0, 24, 4}, {0x34, 1, 0, 0, -1},     {0x80, 1, 0, 0, -1},
        {0x05, 0.0000305, 0, 0, 5},  {0x06, 0.000305, 0, 0, 4}, {0x1E, 0.0000305, 0, 24, 5},
        {0x29, 0.00025, 0, 31, 4},   {0x32, 0.0000305, 0, 38, 5}, {0x9D, 0.5, 0, 19, 1},
        {0xB0, 0.003052, 0, 1, 3},   {0x18, 0.0117, 0, 3, 2},  {0x19, 0.079, 0, 3, 2},
        {0x81, 1, 0, 0, 0},          {0x8A, 0.000122, 0, 8, 4}, {0x96, 0.1, 0, 2, 1},
        {0xA8, 1, 0, 30, 0},         {0xA9, 0.25, 0, 32, 2},   {0xB1, 1, 0, 0, -1},
        {0xFD, 0.001, 0, 3, 3},      {0xFE, 0.25, 0, 4, 2},    {0xFF, 1, 0, 0, -1},
        {0x00, 1, 0, 0, -1},         {0x87, 1, 0, 0, -1},      {0x90, 0.001, 0, 9, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        tagReportCanScaling_t s{};
        ReportCanScaling(c.id, &s);
        EXPECT_DOUBLE_EQ(s.dScale, c.scale);
        EXPECT_DOUBLE_EQ(s.dOffset, c.offset);
        EXPECT_EQ(s.iUnitType, c.unit);
        EXPECT_EQ(s.iDecimals, c.decimals);
    }
}

// For every unit and scaling id with a number text: a value one raw step
// beyond its limit never reads as the limit, whatever the limit.
TEST_F(ReportTextTest, AFailedCanValueNeverReadsAsItsLimit)
{
    for (int uas = 0; uas <= 0xFF; ++uas) {
        tagReportCanScaling_t scaling{};
        ReportCanScaling(uas, &scaling);
        if (scaling.iDecimals < 0) continue;
        // For the signed ids above 0x80, 65000 is -536 and the next step -535, so limits below
        // zero are covered too. 32766 is the largest positive maximum that can be raised by one
        // without turning negative there.
        for (uint16_t max : {uint16_t{1}, uint16_t{999}, uint16_t{1000}, uint16_t{7000}, uint16_t{32766},
                             uint16_t{65000}}) {
            SCOPED_TRACE(testing::Message() << "UAS " << uas << " maximum " << max);
            tagReportCanTest_t test{};
            test.ucUasId = static_cast<uint8_t>(uas);
            test.usMax = max;
            test.usValue = static_cast<uint16_t>(max + 1);
            tagReportCanTestTexts_t out;
            ASSERT_EQ(ReportCanTestTexts(Config(), &test, &out), 0);
            EXPECT_EQ(ReportCanTestPassed(&test), 0);
            EXPECT_NE(std::u16string(out.szValue), std::u16string(out.szMax));
        }
    }
}

// A PID the car did not answer reads as such, with no unit, on every line of
// it; a freeze-frame code of 0 says no frame is stored.
TEST_F(ReportTextTest, NoAnswerAndNoFreezeFrame)
{
    for (int pid = 0x01; pid <= 0x4E; ++pid) {
        // These PIDs are left out of the loop. The others include 0x01, 0x03 and 0x41, which have
        // no text rule and return -1 when answered, yet here return 0 with the "Not sent" text:
        // the missing answer is looked at before the rule.
        if (pid == 0x13 || pid == 0x1D || pid == 0x20 || pid == 0x40 || pid == 0x42) continue;
        SCOPED_TRACE(pid);
        tagVSDAValues_t v{};
        // A real value is set before the PID is marked, so for 0x0C the mark has to win over 1726.
        v.usPid0C = 1726;
        VSDASetNoAnswer(v, pid);
        EXPECT_EQ(ReportPidAnswered(&v, pid), 0);
        for (int sub = 0; sub < ReportPidValueCount(pid); ++sub) {
            EXPECT_EQ(ReportPidHasValue(&v, pid, sub), 0);
            char16_t out[REPORT_PID_TEXT_UNITS];
            ASSERT_EQ(ReportPidValueText(Config(), &v, pid, sub, out), 0);
            EXPECT_EQ(Split(out).value, u"Not sent");
            EXPECT_EQ(Split(out).unit, u"");
        }
    }
    // A zeroed record counts as answered, so the code 0 below reads "No frame" and not "Not sent".
    tagVSDAValues_t v{};
    char16_t out[REPORT_PID_TEXT_UNITS];
    ASSERT_EQ(ReportPidValueText(Config(), &v, 0x02, 0, out), 0);
    EXPECT_EQ(Split(out).value, u"No frame");
    v.usPid02 = 0x0001;  // P0001 is a code
    ASSERT_EQ(ReportPidValueText(Config(), &v, 0x02, 0, out), 0);
    EXPECT_EQ(Split(out).value, u"P0001");
}

TEST_F(ReportTextTest, CanTests)
{
    // For 0x16, raw 650 is 650 * 0.1 - 40 = 25.0. Pass or fail is decided on the raw numbers, so
    // 0x40 passes with its number texts empty. For 0x81 they are compared as signed: -100 lies
    // between -200 and 0, while the same bits unsigned, 65436, would be above the maximum. Three
    // zeros mean the test was not run, but the unit is still given. Unit names here are cut to 11
    // units.
    struct Case {
        uint8_t uas;
        uint16_t value;
        uint16_t min;
        uint16_t max;
        const char16_t* valueText;
        const char16_t* minText;
        const char16_t* maxText;
        const char16_t* unit;
        const char16_t* result;
    } cases[] = {
        {0x16, 650, 400, 1000, u"25.0", u"0.0", u"60.0", u"degC", u"Pass"},
        {0x81, static_cast<uint16_t>(-100), static_cast<uint16_t>(-200), 0, u"-100", u"-200", u"0", u"", u"Pass"},
        {0x01, 0, 0, 0, u"Not run", u"Not run", u"Not run", u"", u"Not done"},
        {0x0A, 0, 0, 0, u"Not run", u"Not run", u"Not run", u"V", u"Not done"},
        {0x07, 4000, 0, 3000, u"1000.0", u"0.0", u"750.0", u"rpm", u"Fail"},
        {0x07, 3001, 0, 3000, u"750.3", u"0.0", u"750.0", u"rpm", u"Fail"},  // 750.25
        // One step of 0.122 mV over the maximum reads over it.
        {0x0A, 7001, 0, 7000, u"0.8541", u"0.0000", u"0.8540", u"V", u"Fail"},
        {0x05, 32769, 0, 32768, u"0.99945", u"0.00000", u"0.99942", u"", u"Fail"},
        {0x0B, 1234, 1000, 2000, u"1.234", u"1.000", u"2.000", u"V", u"Pass"},
        {0x8A, static_cast<uint16_t>(-1000), static_cast<uint16_t>(-2000), 1000, u"-0.1220", u"-0.2440",
         u"0.1220", u"V", u"Pass"},
        {0x40, 5, 1, 9, u"", u"", u"", u"", u"Pass"},  // not shown as numbers
        {0x2A, 5, 1, 9, u"0.005", u"0.001", u"0.009", u"kilograms-p", u"Pass"},
        {0x02, 0xFFFF, 0, 10, u"6553.5", u"0.0", u"1.0", u"", u"Fail"}, // unsigned up to 0x80
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.uas));
        tagReportCanTest_t test{};
        test.ucMid = 0x01;
        test.ucTid = 0x05;
        test.ucUasId = c.uas;
        test.usValue = c.value;
        test.usMin = c.min;
        test.usMax = c.max;
        tagReportCanTestTexts_t out;
        // Filled with non-zero units so that the texts expected to be empty must really have been
        // written.
        std::memset(&out, 0x55, sizeof(out));
        ASSERT_EQ(ReportCanTestTexts(Config(), &test, &out), 0);
        EXPECT_EQ(std::u16string(out.szMid), u"01");
        EXPECT_EQ(std::u16string(out.szTid), u"05");
        EXPECT_EQ(std::u16string(out.szValue), c.valueText);
        EXPECT_EQ(std::u16string(out.szMin), c.minText);
        EXPECT_EQ(std::u16string(out.szMax), c.maxText);
        EXPECT_EQ(std::u16string(out.szUnit), c.unit);
        EXPECT_EQ(std::u16string(out.szResult), c.result);
        EXPECT_EQ(std::u16string(out.szTidName), u"Rich to lean time");
        EXPECT_EQ(std::u16string(out.szMidName), u"O2 sensor monitor B1S1");
    }
    tagReportCanTestTexts_t out;
    EXPECT_EQ(ReportCanTestTexts(Config(), nullptr, &out), -4);
}

// Value and limits come from the scaling alone, so they survive a null configuration, while unit
// and result are looked up and stay empty. The call still returns 0.
TEST(ReportTextsWithoutConfig, NumbersStayAndTextsAreEmpty)
{
    tagReportCanTest_t test{};
    test.ucUasId = 0x16;
    test.usValue = 650;
    test.usMax = 1000;
    tagReportCanTestTexts_t out;
    ASSERT_EQ(ReportCanTestTexts(nullptr, &test, &out), 0);
    EXPECT_EQ(std::u16string(out.szValue), u"25.0");
    EXPECT_EQ(out.szUnit[0], 0);
    EXPECT_EQ(out.szResult[0], 0);
}
