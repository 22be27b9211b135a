// Display texts of data-item values: the truncating real text, point and time
// texts, enumeration texts from the configuration, and the record handling.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

#include "core/samples/ApplyItem.h"
#include "core/samples/ESItem.h"
#include "core/samples/ItemTextTools.h"
#include "core/samples/PSItem.h"
#include "core/samples/VSItem.h"
#include "core/samples/TextConfigFixture.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;
using itemtest::TextConfig;

namespace {

// Holds no state; it exists so that the time zone is settled before any of the text tests runs.
class ItemTextTest : public testing::Test {
protected:
    // Runs once, ahead of the suite's first test. The 1 makes setenv replace an inherited TZ, and
    // tzset makes the C library take up the new zone. Without both, the time texts would depend on
    // the machine's zone.
    static void SetUpTestSuite()
    {
        setenv("TZ", "UTC", 1);
        tzset();
    }
};

// The empty braces clear the fields not set here. The kind is left to the caller because the same
// number field serves integers, enumeration states and times.
tagMonitorValue_t IntValue(int kind, int32_t v)
{
    tagMonitorValue_t value{};
    value.iKind = kind;
    value.iValue = v;
    return value;
}

tagMonitorValue_t RealValue(double v)
{
    tagMonitorValue_t value{};
    value.iKind = MONITOR_VALUE_REAL;
    value.dValue = v;
    return value;
}

// Coordinates are whole hundred-thousandths of a degree: 11639743 is shown as 116.39743.
tagMonitorValue_t PointValue(int32_t x, int32_t y)
{
    tagMonitorValue_t value{};
    value.iKind = MONITOR_VALUE_POINT;
    value.ptValue = {x, y};
    return value;
}

// Reads the fields as local time, the reverse of what the time texts do, so an expected text shows
// the same fields as passed here.
int32_t LocalSeconds(int year, int month, int day, int hour, int minute, int second)
{
    _tagSysDateTime_t dt{};
    dt.year = year;
    dt.month = month;
    dt.day = day;
    dt.hour = hour;
    dt.minute = minute;
    dt.second = second;
    return SysDateTimeToTime(&dt);
}

// Copies only up to the first zero unit, so leftovers behind the terminator do not show. A check
// on those has to look at szText itself.
std::u16string Text(const tagMonitorItemValue_t& out)
{
    return std::u16string(out.szText);
}

} // namespace

// A live text rounds as the report's number texts do, so that a meter and a
// report line of one reading agree.
TEST_F(ItemTextTest, RealTextsRoundTheirFractionAsTheReportDoes)
{
    // The rows sit where a small slip changes a digit. 0.125 is exact in binary and so a true
    // half, 5.7 without decimals goes to 6 before the fixed ".0" follows, and the widened floats
    // bring along the error of the shorter type.
    struct Case {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.29, 2, "0.29"},        // 28.999... rounds up
        {-0.5, 1, "-0.5"},
        {5.7, 0, "6.0"},          // no decimals still ends in ".0"
        {5.4, 0, "5.0"},
        {-0.001, 2, "0.00"},      // rounds to zero: no sign
        {-0.78125, 1, "-0.8"},    // a fuel trim of (127 - 128) * 100 / 128
        {12.3456, 3, "12.346"},
        {12.3454, 3, "12.345"},
        {0.125, 2, "0.13"},       // a half goes away from zero
        {-0.125, 2, "-0.13"},
        {9.96, 1, "10.0"},        // the carry reaches the whole part
        {100.0, 1, "100.0"},
        {0.0, 3, "0.000"},
        {static_cast<double>(0.29f), 2, "0.29"}, // a float widened to double
        {static_cast<double>(128 * 100 / 255.0f), 1, "50.2"},
        {static_cast<double>(static_cast<float>(0x3A * 0.005)), 3, "0.290"},
    };
    for (const Case& c : cases) {
        char buf[64] = {};
        ItemFormatRealText(buf, sizeof(buf), c.value, c.decimals);
        EXPECT_STREQ(buf, c.text) << c.value << " with " << c.decimals;
    }
}

TEST_F(ItemTextTest, RealTextsOfGarbledValuesStayBounded)
{
    // A magnitude beyond 2147483647 is held at that number, with a zero fraction and its sign
    // kept. The negative end is therefore -2147483647 and not -2147483648. Infinity is held in the
    // same way.
    char buf[64] = {};
    ItemFormatRealText(buf, sizeof(buf), 1e300, 2);
    EXPECT_STREQ(buf, "2147483647.00");
    ItemFormatRealText(buf, sizeof(buf), -1e300, 1);
    EXPECT_STREQ(buf, "-2147483647.0");
    // Comparisons with a NaN are false, so a limit check by comparison does not catch it. The
    // expected text is that of zero.
    ItemFormatRealText(buf, sizeof(buf), std::numeric_limits<double>::quiet_NaN(), 1);
    EXPECT_STREQ(buf, "0.0");
    ItemFormatRealText(buf, sizeof(buf), std::numeric_limits<double>::infinity(), 1);
    EXPECT_STREQ(buf, "2147483647.0");
}

TEST_F(ItemTextTest, VehicleStateTextsByKind)
{
    TextConfig cfg;
    // The enumeration texts come from this configuration, so a failed set-up ends the test here
    // instead of showing up as a series of wrong texts.
    ASSERT_EQ(cfg.InitResult(), 0);
    // The PID and sub-item pick the item, while the kind inside the value picks how the text is
    // made. PID 0x0C gives "3000" as an integer, a coordinate pair as a point, and nothing as a
    // raw value.
    struct Case {
        int pid;
        int sub;
        tagMonitorValue_t value;
        const char16_t* text;
    } cases[] = {
        {0x10, 0, RealValue(0.29), u"0.29"},
        {0x0E, 0, RealValue(5.7), u"5.7"},    // timing advance, in half degrees
        {0x0E, 0, RealValue(-0.5), u"-0.5"},
        {0x06, 0, RealValue(-0.5), u"-0.5"},
        {0x14, 0, RealValue(0.4555), u"0.456"},  // rounded as the report rounds
        {0x0C, 0, IntValue(MONITOR_VALUE_INT, 3000), u"3000"},
        {0x05, 0, IntValue(MONITOR_VALUE_INT, -40), u"-40"},
        {0x03, 0, IntValue(MONITOR_VALUE_ENUM, 2), u"FS2"},
        {0x01, 1, IntValue(MONITOR_VALUE_ENUM, 1), u"Lamp on"},
        {0x01, 4, IntValue(MONITOR_VALUE_ENUM, 0), u"Not done"},
        {0x41, 7, IntValue(MONITOR_VALUE_ENUM, 1), u"Done"},
        {0x00, 3, IntValue(MONITOR_VALUE_ENUM, 1), u"Yes"},
        {0x20, 3, IntValue(MONITOR_VALUE_ENUM, 0), u"No"},
        {0x13, 2, IntValue(MONITOR_VALUE_ENUM, 1), u"Present"},
        {0x1D, 2, IntValue(MONITOR_VALUE_ENUM, 0), u"Absent"},
        {0x12, 0, IntValue(MONITOR_VALUE_ENUM, 1), u"Upstream"},
        {0x1C, 0, IntValue(MONITOR_VALUE_ENUM, 16), u"EOBD"},
        {0x1E, 0, IntValue(MONITOR_VALUE_ENUM, 1), u"PTO on"},
        {0x0C, 0, IntValue(MONITOR_VALUE_ENUM, 1), u""},  // no enumeration texts
        {0x03, 0, IntValue(MONITOR_VALUE_ENUM, 9), u"Unknown"},    // no state of its own
        {0x03, 0, IntValue(MONITOR_VALUE_ENUM, 0xFF), u"Unknown"},
        {0x12, 0, IntValue(MONITOR_VALUE_ENUM, 0xFF), u"Unknown"},
        {0x1C, 0, IntValue(MONITOR_VALUE_ENUM, 13), u"Unknown"},   // reserved (A = 14)
        {0x0C, 0, PointValue(11639743, -3990881), u"116.39743,-39.90881"},
        {0x0C, 0, IntValue(MONITOR_VALUE_RAW, 1), u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "PID " << c.pid << " sub " << c.sub);
        tagMonitorItemValue_t out;
        // The 0x77 bytes play the part of an old text. If the call left the text unterminated or
        // its last unit untouched, the checks below would see them, whereas a zeroed record would
        // hide it.
        std::memset(&out, 0x77, sizeof(out));
        VSItemGetValueText(cfg.Config(), c.pid, c.sub, &c.value, &out);
        EXPECT_EQ(Text(out), c.text);
        // The value must be copied unchanged in the rows with an empty text too, so the number
        // stays available where there is nothing to display.
        EXPECT_EQ(std::memcmp(&out.stValue, &c.value, sizeof(c.value)), 0);
        // The rest of the text field is cleared.
        EXPECT_EQ(out.szText[511], 0);
    }
}

TEST_F(ItemTextTest, TimeTextsUseLocalTime)
{
    // Month, day, hour and minute have one digit so that the padding shows: blanks in the
    // vehicle-state and derived texts, zeros in the position text.
    const int32_t t = LocalSeconds(2014, 3, 5, 8, 9, 10);
    tagMonitorValue_t value = IntValue(MONITOR_VALUE_TIME, t);
    tagMonitorItemValue_t out{};
    // A time text needs no configuration, so null is passed. This form ends at the minute; the 10
    // seconds appear only in the position text.
    VSItemGetValueText(nullptr, 0x0C, 0, &value, &out);
    EXPECT_EQ(Text(out), u"2014- 3- 5  8: 9");
    ApplyItemGetValueText(nullptr, 1, 0, &value, &out);
    EXPECT_EQ(Text(out), u"2014- 3- 5  8: 9");
    // The position family shows its fix time with a two-digit year.
    PSItemGetValueText(nullptr, 6, 0, &value, &out);
    EXPECT_EQ(Text(out), u"14-03-05 08:09:10");
}

TEST_F(ItemTextTest, PositionTexts)
{
    TextConfig cfg;
    ASSERT_EQ(cfg.InitResult(), 0);
    tagMonitorItemValue_t out{};
    tagMonitorValue_t kind = IntValue(MONITOR_VALUE_ENUM, 2);
    PSItemGetValueText(cfg.Config(), 1, 0, &kind, &out);
    EXPECT_EQ(Text(out), u"GPS");
    // Each coordinate fills nine characters: 116.39743 has nine already, and 39.90881 has eight,
    // so a blank comes before it.
    tagMonitorValue_t point = PointValue(11639743, 3990881);
    PSItemGetValueText(cfg.Config(), 3, 0, &point, &out);
    EXPECT_EQ(Text(out), u"116.39743, 39.90881");
    tagMonitorValue_t metres = IntValue(MONITOR_VALUE_INT, -12);
    PSItemGetValueText(cfg.Config(), 4, 0, &metres, &out);
    EXPECT_EQ(Text(out), u"-12");
    // Type 8 copies the value and writes no text.
    std::memset(&out, 0x77, sizeof(out));
    PSItemGetValueText(cfg.Config(), 8, 0, &metres, &out);
    EXPECT_EQ(out.szText[0], 0);
    EXPECT_EQ(out.stValue.iValue, -12);
    // Without a string file the enumeration text stays empty.
    PSItemGetValueText(nullptr, 1, 0, &kind, &out);
    EXPECT_EQ(out.szText[0], 0);
    // A missing text does not hold back the value: the state number is still copied.
    EXPECT_EQ(out.stValue.iValue, 2);
}

TEST_F(ItemTextTest, PhoneSensorAndDerivedTexts)
{
    tagMonitorItemValue_t out{};
    tagMonitorValue_t angle = IntValue(MONITOR_VALUE_INT, -170);
    ESItemGetValueText(nullptr, 1, 0, &angle, &out);
    EXPECT_EQ(Text(out), u"-170");
    // The integer field is shown whatever the kind says.
    angle.iKind = MONITOR_VALUE_ENUM;
    ESItemGetValueText(nullptr, 2, 0, &angle, &out);
    EXPECT_EQ(Text(out), u"-170");

    // The type settles the number of decimals. 1.23456 of type 5 shows three, and 99.999 of type
    // 11 shows two, which carries it to 100.00. With no configuration passed, the enumeration row
    // expects an empty text. In the point row, 1.00000 gets two blanks to fill nine characters.
    struct Case {
        int type;
        tagMonitorValue_t value;
        const char16_t* text;
    } cases[] = {
        {1, IntValue(MONITOR_VALUE_INT, 3600), u"3600"},
        {5, RealValue(1.23456), u"1.235"},
        {11, RealValue(99.999), u"100.00"},
        {14, RealValue(-2.5), u"-2.50"},
        {15, RealValue(7.9), u"8.0"},     // a type without decimals
        {3, IntValue(MONITOR_VALUE_ENUM, 1), u""},
        {17, PointValue(100000, 200000), u"  1.00000,  2.00000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ApplyItemGetValueText(nullptr, c.type, 0, &c.value, &out);
        EXPECT_EQ(Text(out), c.text);
        EXPECT_EQ(std::memcmp(&out.stValue, &c.value, sizeof(c.value)), 0);
    }
}

TEST_F(ItemTextTest, NullArgumentsDoNothing)
{
    tagMonitorValue_t value = RealValue(1.0);
    // There is no record to inspect here, so the check is simply that the call returns.
    VSItemGetValueText(nullptr, 4, 0, &value, nullptr);
    tagMonitorItemValue_t out;
    std::memset(&out, 0x77, sizeof(out));
    VSItemGetValueText(nullptr, 4, 0, nullptr, &out);
    // Given a record but no value, the call still empties the text: the first unit no longer holds
    // the 0x77 pattern.
    EXPECT_EQ(out.szText[0], 0);
    tagMonitorValue_t v{};
    VSItemGetValue(4, 0, nullptr, &v);
    // The target started out zeroed, so any other kind would mean that something was written
    // without a source.
    EXPECT_EQ(v.iKind, 0);
}
