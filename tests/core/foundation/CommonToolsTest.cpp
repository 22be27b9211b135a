// Common tools: PID bitmaps, number texts, fuel method and formulas, distances.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/foundation/CommonTools.h"
#include "core/link/VSDAValues.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

// PID p sits in byte (p - 1) / 8 under the mask 0x80 >> ((p - 1) % 8). PID 13 gives byte 1 and
// 0x80 >> 4 = 0x08; PID 254 gives byte 31 and 0x80 >> 5 = 0x04.
TEST(PidSupportBits, LayoutAndRange)
{
    uint8_t bm[32] = {};
    EXPECT_EQ(SetPidSupportBit(bm, 1), 0);
    EXPECT_EQ(bm[0], 0x80);
    EXPECT_EQ(SetPidSupportBit(bm, 13), 0);
    EXPECT_EQ(bm[1], 0x08);
    EXPECT_EQ(SetPidSupportBit(bm, 254), 0);
    EXPECT_EQ(bm[31], 0x04);
    // The copy proves that the refused PIDs 0 and 255 change no bit, besides answering -4.
    uint8_t before[32];
    std::memcpy(before, bm, 32);
    EXPECT_EQ(SetPidSupportBit(bm, 255), -4);
    EXPECT_EQ(SetPidSupportBit(bm, 0), -4);
    EXPECT_EQ(ClearPidSupportBit(bm, 255), -4);
    EXPECT_EQ(std::memcmp(before, bm, 32), 0);
    EXPECT_EQ(IsPidSupportBit(bm, 13), 1);
    EXPECT_EQ(IsPidSupportBit(bm, 14), 0);
    EXPECT_EQ(CountPidSupportBits(bm, 256), 3);
    // The limit is inclusive: up to 13 counts PIDs 1 and 13, up to 12 just PID 1.
    EXPECT_EQ(CountPidSupportBits(bm, 13), 2);
    EXPECT_EQ(CountPidSupportBits(bm, 12), 1);
    EXPECT_EQ(ClearPidSupportBit(bm, 13), 0);
    EXPECT_EQ(bm[1], 0);
    EXPECT_EQ(SetPidSupportBit(nullptr, 1), -4);
    EXPECT_EQ(IsPidSupportBit(nullptr, 1), -4);
    EXPECT_EQ(CountPidSupportBits(nullptr, 8), -4);
}

TEST(PidSupportBits, ByIndexScansUpTo255)
{
    uint8_t bm[32] = {};
    bm[31] = 0x02; // PID 255 only
    // -7 is no possible PID, so it shows whether the call wrote to its output.
    int pid = -7;
    EXPECT_EQ(GetPidSupportBitByIdx(0, bm, &pid), 0);
    EXPECT_EQ(pid, 255);
    // The scan by index reaches PID 255, but the single-bit test ends at 254 and answers 0 even
    // though the bit is set.
    EXPECT_EQ(IsPidSupportBit(bm, 255), 0);

    uint8_t two[32] = {};
    SetPidSupportBit(two, 5);
    SetPidSupportBit(two, 40);
    pid = -7;
    // The index counts set bits from 0 in rising PID order, so index 1 is the second one, PID 40.
    // With no such bit the answer is -1 and the output is left alone.
    EXPECT_EQ(GetPidSupportBitByIdx(1, two, &pid), 0);
    EXPECT_EQ(pid, 40);
    pid = -7;
    EXPECT_EQ(GetPidSupportBitByIdx(2, two, &pid), -1);
    EXPECT_EQ(pid, -7);
    EXPECT_EQ(GetPidSupportBitByIdx(0, two, nullptr), -4);

    uint8_t dst[4] = {0x01, 0, 0, 0xF0};
    const uint8_t src[4] = {0x80, 0x02, 0, 0x0F};
    // Merging ORs the source into the target: 0x01 with 0x80 gives 0x81. The fourth byte lies
    // beyond the count of 3 and would become 0xFF if it were merged.
    MergePidSupportBits(src, dst, 3);
    EXPECT_EQ(dst[0], 0x81);
    EXPECT_EQ(dst[1], 0x02);
    EXPECT_EQ(dst[3], 0xF0); // only n bytes
    MergePidSupportBits(src, dst, 0);
    EXPECT_EQ(dst[3], 0xF0);
}

TEST(PidSupportBits, SampleSupportWords)
{
    tagVSDAValues_t v;
    // Zeroing the whole struct first means that a support bit found later was set by this test.
    std::memset(&v, 0, sizeof(v));
    v.ucSupport01_20[1] = 0x08; // PID 0x0D
    v.ucSupport21_40[0] = 0x80; // PID 0x21
    EXPECT_EQ(IsPidSupportInSample(&v, 0x0D), 1);
    EXPECT_EQ(IsPidSupportInSample(&v, 0x0C), 0);
    EXPECT_EQ(IsPidSupportInSample(&v, 0x21), 1);
    // The three support words end at PID 0x60, which is 96, so 100 is answered as not supported.
    EXPECT_EQ(IsPidSupportInSample(&v, 100), 0);
    // Each word starts anew at its own first PID: 0x42 is the second of 0x41 to 0x60, hence mask
    // 0x40, and 0x40 is the last of its word, hence byte 3 with 0x01.
    EXPECT_EQ(SetPidSupportInSample(&v, 0x42), 0);
    EXPECT_EQ(v.ucSupport41_60[0], 0x40);
    EXPECT_EQ(SetPidSupportInSample(&v, 0x40), 0);
    EXPECT_EQ(v.ucSupport21_40[3], 0x01);
    tagVSDAValues_t copy = v;
    // A PID behind the last word is answered with 0, like a success, yet changes nothing; callers
    // cannot learn from the result that it was dropped.
    EXPECT_EQ(SetPidSupportInSample(&v, 97), 0);
    EXPECT_EQ(std::memcmp(&copy, &v, sizeof(v)), 0);
}

namespace {

// Keeps the low byte of each unit, which is enough for digits, sign and point. The text must end
// in a zero unit.
std::string Narrow(const char16_t* s)
{
    std::string out;
    for (; *s != 0; ++s) {
        out += static_cast<char>(*s);
    }
    return out;
}

} // namespace

TEST(NumberTexts, Table)
{
    // The rows fix the rounding rules. Without decimals the value is cut toward zero, so -2.7
    // gives -2; with decimals it is rounded, so 2.96 gives 3.0. A negative value that rounds to
    // zero loses its sign here.
    struct Case {
        int (*fn)(double, char16_t*);
        double value;
        const char* text;
    } doubles[] = {
        {FormatDoubleText0, -2.7, "-2"},   {FormatDoubleText0, 2.7, "2"},
        {FormatDoubleText1, -3.0, "-3.0"}, {FormatDoubleText1, -0.5, "-0.5"},
        {FormatDoubleText1, -0.01, "0.0"}, {FormatDoubleText1, 2.96, "3.0"},
        {FormatDoubleText1, 0.0, "0.0"},   {FormatDoubleText2, 12.345, "12.35"},
        {FormatDoubleText2, -0.004, "0.00"}, {FormatDoubleText3, 2.0006, "2.001"},
        {FormatDoubleText4, 0.00004, "0.0000"}, {FormatDoubleText4, -1.23456, "-1.2346"},
        // Beyond the int range (values read from files) the text saturates.
        {FormatDoubleText2, 1e300, "2147483647.00"}, {FormatDoubleText1, -1e20, "-2147483647.0"},
        {FormatDoubleText2, std::nan(""), "2147483647.00"}, {FormatDoubleText0, -1e20, "-2147483648"},
    };
    char16_t out[256];
    for (const Case& c : doubles) {
        // With no zero unit left in the buffer, the text can end only where the formatter put its
        // own terminator.
        std::memset(out, 0xFF, sizeof(out));
        ASSERT_EQ(c.fn(c.value, out), 0);
        EXPECT_EQ(Narrow(out), c.text) << c.value;
    }
    // The float forms differ from the double forms in places: two decimals keep the sign of a
    // rounded zero, and one decimal saturates at 2147483520, the largest float below 2^31.
    struct FCase {
        int (*fn)(float, char16_t*);
        float value;
        const char* text;
    } floats[] = {
        {FormatFloatText0, -2.7f, "-2"},     {FormatFloatText1, 1.25f, "1.3"},
        {FormatFloatText1, -0.001f, "0.0"},  {FormatFloatText2, -0.001f, "-0.00"},
        {FormatFloatText2, 3.14159f, "3.14"}, {FormatFloatText3, -0.0004f, "0.000"},
        {FormatFloatText3, 2.5f, "2.500"},  {FormatFloatText1, 6.6e35f, "2147483520.0"},
        {FormatFloatText0, 1.5e20f, "2147483647"},
    };
    for (const FCase& c : floats) {
        ASSERT_EQ(c.fn(c.value, out), 0);
        EXPECT_EQ(Narrow(out), c.text) << c.value;
    }
    ASSERT_EQ(FormatIntText(-42, out), 0);
    EXPECT_EQ(Narrow(out), "-42");
    EXPECT_EQ(FormatIntText(1, nullptr), -4);
}

TEST(FuelTools, MethodFromSupportedPids)
{
    // Builds a 32-byte PID bitmap, held in a string so that the table rows can own and copy it.
    auto bitmap = [](std::initializer_list<int> pids) {
        std::string b(32, '\0');
        for (int p : pids) {
            SetPidSupportBit(reinterpret_cast<uint8_t*>(b.data()), p);
        }
        return b;
    };
    // Method 1 needs PIDs 0x0D and 0x10 and wins when both sets are present. Method 2 needs 0x0D,
    // 0x0B, 0x0C and 0x0F. Without 0x0D the answer is 0, whatever else is supported.
    struct Case {
        std::string bm;
        int method;
    } cases[] = {
        {bitmap({0x0D, 0x10}), 1},
        {bitmap({0x0D, 0x10, 0x0B, 0x0C, 0x0F}), 1},
        {bitmap({0x0D, 0x0B, 0x0C, 0x0F}), 2},
        {bitmap({0x0D, 0x0B, 0x0C}), 0},
        {bitmap({0x10, 0x0B, 0x0C, 0x0F}), 0},
        {bitmap({}), 0},
    };
    for (const Case& c : cases) {
        const uint8_t* bm = reinterpret_cast<const uint8_t*>(c.bm.data());
        EXPECT_EQ(GetFuelCalcMethod(bm), c.method);
        uint8_t req[32] = {};
        AddFuelCalcPids(bm, req);
        // Byte 1 covers PIDs 0x09 to 0x10. Method 1 requests 0x08 | 0x01 = 0x09, method 2 requests
        // 0x20 | 0x10 | 0x08 | 0x02 = 0x3A.
        EXPECT_EQ(req[1], c.method == 1 ? 0x09 : c.method == 2 ? 0x3A : 0x00);
    }
    EXPECT_EQ(GetFuelCalcMethod(nullptr), 0);
}

TEST(FuelTools, Formulas)
{
    // At speed 0 there is no distance to divide by, so the factor is 3.6 and the speed drops out
    // of the formula.
    EXPECT_NEAR(CalcFuelConsumptionMaf(93, 0, 0.0f, 10.0f), 10.0 * 3.6 / 10.6575, 1e-4);
    // Moving speeds below 12 are counted as 12: speeds 5 and 12 both give about 28.15.
    EXPECT_NEAR(CalcFuelConsumptionMaf(93, 5, 0.0f, 10.0f), 10.0 * 360 / 10.6575 / 12, 1e-3);
    EXPECT_NEAR(CalcFuelConsumptionMaf(93, 12, 0.0f, 10.0f), 10.0 * 360 / 10.6575 / 12, 1e-3);
    EXPECT_NEAR(CalcFuelConsumptionMaf(90, 60, 0.0f, 10.0f), 10.0 * 360 / 10.584 / 60, 1e-3);
    EXPECT_NEAR(CalcFuelConsumptionMaf(97, 60, 0.0f, 10.0f), 10.0 * 360 / 10.8633 / 60, 1e-3);
    // The plain formula would give about 1407 here; the result is capped at 99.99.
    EXPECT_FLOAT_EQ(CalcFuelConsumptionMaf(93, 1, 0.0f, 500.0f), 99.99f);
    // The air flow is worked out from engine size, revolutions, pressure and temperature in
    // kelvin, about 12.26, and then goes through the same formula as a measured flow.
    double flow = 2.0 * (2000.0 * 40.0 / (30 + 273.15) * 23.176) / 997.68;
    EXPECT_NEAR(CalcFuelConsumptionMap(93, 50, 30, 2000, 40, 2.0f), flow * 360 / 10.6575 / 50, 1e-3);

    // The mean of both speeds times the time, in whole centimetres: 60 km/h for 1000 ms is 16.66
    // m, so 1666.
    EXPECT_EQ(CalcDistanceBySpeed(60, 60, 0, 1000), 1666.0);
    EXPECT_EQ(CalcDistanceBySpeed(0, 72, 0, 1000), 1000.0);
    EXPECT_EQ(CalcDistanceBySpeed(50, 90, 500, 500), 0.0);
    // Across the wrap of the 32-bit tick.
    EXPECT_EQ(CalcDistanceBySpeed(60, 60, 0xFFFFFE0Cu, 500), 1666.0);
}

TEST(GeoTools, DistancesAndRectangles)
{
    EXPECT_EQ(CalcGeoDistance(116.4, 39.9, 116.4, 39.9), 0.0);
    EXPECT_NEAR(CalcGeoDistance(116.0, 39.0, 116.0, 40.0), 111195.0, 150.0);
    // Points hold degrees times 100000, so these two are the same one-degree step along a meridian
    // as above.
    tagPoint_t a{11600000, 3900000};
    tagPoint_t b{11600000, 4000000};
    EXPECT_NEAR(CalcPointDistance(a, b), 111195.0, 150.0);

    // Top is larger than bottom, as y grows upward. The edges belong to the rectangle, and the
    // last four rows lie one unit outside each side.
    const int32_t rect[4] = {100, 500, 300, 200}; // left, top, right, bottom
    struct Case {
        int32_t x, y;
        int in;
    } cases[] = {{200, 300, 1}, {100, 500, 1}, {300, 200, 1}, {100, 300, 1}, {99, 300, 0},
                 {301, 300, 0}, {200, 501, 0}, {200, 199, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsPointInRect(tagPoint_t{c.x, c.y}, rect), c.in) << c.x << "," << c.y;
    }
}
