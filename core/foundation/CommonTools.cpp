/*
 * Turns raw vehicle values into what callers store or show: supported-PID bitmaps are set, queried
 * and merged, numbers become UTF-16 text, and speeds, air flow and coordinates become consumption
 * and distance. Nothing is kept between calls; results go to the caller's buffers or the return
 * value. The bitmap functions share one bit layout through two small helpers, and the fuel method
 * choice tests that same layout with fixed masks, so a change of layout must touch both. The
 * number texts all end in one conversion step that clears 256 units, so a shorter output buffer
 * would be overrun.
 */
#include "core/foundation/CommonTools.h"

#include <cstring>

#include "core/link/VSDAValues.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

int32_t GetByteOrderFlag(uint32_t order)
{
    if (order == 1) {
        return 0;
    }
    if (order == 0) {
        return SysIsBigEndian();
    }
    return 1;
}

// ---------------------------------------------------------------------------
// PID support bitmaps
// ---------------------------------------------------------------------------

namespace {

// PIDs count from 1 but bits from 0, hence the - 1. PID 13 (0x0D) gives byte 12 / 8 = 1 and mask
// 0x80 >> 4 = 0x08. The callers check the range first, since PID 0 would make the shift count
// negative.
inline int BitByte(int pid) { return (pid - 1) / 8; }
inline uint8_t BitMask(int pid) { return static_cast<uint8_t>(0x80u >> ((pid - 1) % 8)); }

// The table's three support words laid one after the other.
void SampleBitmap(const tagVSDAValues_t* values, uint8_t out[12])
{
    std::memcpy(out, values->ucSupport01_20, 4);
    std::memcpy(out + 4, values->ucSupport21_40, 4);
    std::memcpy(out + 8, values->ucSupport41_60, 4);
}

} // namespace

int SetPidSupportBit(uint8_t* bitmap, int pid)
{
    if (bitmap == nullptr || pid < 1 || pid > 254) {
        return -4;
    }
    bitmap[BitByte(pid)] |= BitMask(pid);
    return 0;
}

int ClearPidSupportBit(uint8_t* bitmap, int pid)
{
    if (bitmap == nullptr || pid < 1 || pid > 254) {
        return -4;
    }
    bitmap[BitByte(pid)] &= static_cast<uint8_t>(~BitMask(pid));
    return 0;
}

int IsPidSupportBit(const uint8_t* bitmap, int pid)
{
    if (bitmap == nullptr) {
        return -4;
    }
    if (pid < 1 || pid > 254) {
        return 0;
    }
    return (bitmap[BitByte(pid)] & BitMask(pid)) != 0 ? 1 : 0;
}

int CountPidSupportBits(const uint8_t* bitmap, int n)
{
    if (bitmap == nullptr) {
        return -4;
    }
    int count = 0;
    // Here bit counts from 0, so bit stands for PID bit + 1 and n = 32 covers PIDs 1-32 in four
    // bytes. An n of 0 or less gives 0.
    for (int bit = 0; bit < n; ++bit) {
        if ((bitmap[bit / 8] & (0x80u >> (bit % 8))) != 0) {
            ++count;
        }
    }
    return count;
}

int GetPidSupportBitByIdx(int k, const uint8_t* bitmap, int* pid)
{
    if (bitmap == nullptr || pid == nullptr) {
        return -4;
    }
    int seen = 0;
    // The scan reaches byte 31, so the bitmap must really be 32 bytes long. With PIDs 5 and 13
    // set, k = 1 skips 5 and yields 13; a negative k never matches and ends in -1.
    for (int p = 1; p <= 255; ++p) {
        if ((bitmap[BitByte(p)] & BitMask(p)) != 0) {
            if (seen == k) {
                *pid = p;
                return 0;
            }
            ++seen;
        }
    }
    return -1;
}

int MergePidSupportBits(const uint8_t* src, uint8_t* dst, int n)
{
    if (src == nullptr || dst == nullptr) {
        return -4;
    }
    for (int i = 0; i < n; ++i) {
        dst[i] |= src[i];
    }
    return 0;
}

int IsPidSupportInSample(const tagVSDAValues_t* values, int pid)
{
    if (values == nullptr) {
        return -4;
    }
    // 96 PIDs fill the 12 bytes exactly: PID 96 is the last bit of byte 11. A higher PID would
    // read past the local array.
    if (pid < 1 || pid > 96) {
        return 0;
    }
    uint8_t bitmap[12];
    SampleBitmap(values, bitmap);
    return (bitmap[BitByte(pid)] & BitMask(pid)) != 0 ? 1 : 0;
}

int SetPidSupportInSample(tagVSDAValues_t* values, int pid)
{
    if (values == nullptr) {
        return -4;
    }
    // A PID outside the table is ignored and still answers 0, so 0 does not prove that a bit was
    // set.
    if (pid < 1 || pid > 96) {
        return 0;
    }
    uint8_t* word = pid <= 32 ? values->ucSupport01_20 : pid <= 64 ? values->ucSupport21_40 : values->ucSupport41_60;
    // Renumbers the PID within its own 4-byte word. PID 45 goes to the second word as 13, which is
    // byte 1, mask 0x08.
    int local = (pid - 1) % 32 + 1;
    word[BitByte(local)] |= BitMask(local);
    return 0;
}

// ---------------------------------------------------------------------------
// Number texts
// ---------------------------------------------------------------------------

namespace {

int PutText(const char* text, char16_t* out)
{
    std::memset(out, 0, 256 * sizeof(char16_t));
    return SysMbToWc(out, text, 256) == 0 ? 0 : -1;
}

// i and f of a decimal text with n digits, computed in double.
int FormatDecimalDouble(double x, int digits, bool signWhenZero, char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    static const double kScale[5] = {1.0, 10.0, 100.0, 1000.0, 10000.0};
    static const char* const kForm[5] = {"", "%s%d.%d", "%s%d.%02d", "%s%d.%03d", "%s%d.%04d"};
    double scale = kScale[digits];
    // Half a unit of the last digit is added to the magnitude, so the truncations below round half
    // away from zero. 1.996 with two digits becomes 2.001, then i = 2 and f = 0, giving 2.00;
    // rounding before the split is what carries into the whole part.
    double half = 0.5 / scale;
    double m = x != 0.0 ? (x < 0 ? -x : x) + half : 0.0;
    // Values read from files may be anything: beyond the int range (or not a
    // number) the text saturates instead of converting out of range.
    if (!(m < 2147483647.0)) {
        m = 2147483647.0;
    }
    int i = static_cast<int>(m);
    int f = static_cast<int>(m * scale - static_cast<double>(i) * scale);
    // The sign is printed apart from i, because -0.5 has i = 0 and %d would lose it. Without
    // signWhenZero a value that rounds to zero, such as -0.001 with two digits, gets no minus.
    bool minus = x < 0 && (signWhenZero || i != 0 || f != 0);
    char text[64] = {};
    SysSprintf(text, kForm[digits], minus ? "-" : "", i, f);
    return PutText(text, out);
}

// The same in single precision.
int FormatDecimalFloat(float x, int digits, bool signWhenZero, char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    static const float kScale[3] = {1.0f, 10.0f, 100.0f};
    static const char* const kForm[3] = {"", "%s%d.%d", "%s%d.%02d"};
    float scale = kScale[digits];
    float half = 0.5f / scale;
    float m = x != 0.0f ? (x < 0 ? -x : x) + half : 0.0f;
    // As above; the largest float below 2^31.
    if (!(m < 2147483520.0f)) {
        m = 2147483520.0f;
    }
    int i = static_cast<int>(m);
    float whole = m * scale;
    float part = static_cast<float>(i) * scale;
    float rest = whole - part;
    int f = static_cast<int>(rest);
    bool minus = x < 0 && (signWhenZero || i != 0 || f != 0);
    char text[64] = {};
    SysSprintf(text, kForm[digits], minus ? "-" : "", i, f);
    return PutText(text, out);
}

} // namespace

int FormatIntText(int value, char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    char text[32] = {};
    SysSprintf(text, "%d", value);
    return PutText(text, out);
}

namespace {
// A whole number of a value that may lie beyond the int range: saturated
// there (not a number gives 0), truncated toward zero within it.
int WholeSaturated(double value)
{
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    // The smallest int is written as a subtraction because the literal 2147483648 does not fit an
    // int.
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(value);
}
} // namespace

// Cuts the fraction instead of rounding, unlike the variants with decimals: 2.9 gives 2 here,
// while 2.96 gives 3.0 with one decimal.
int FormatFloatText0(float value, char16_t* out) { return FormatIntText(WholeSaturated(value), out); }
int FormatFloatText1(float value, char16_t* out) { return FormatDecimalFloat(value, 1, false, out); }
// Two decimals keep the sign of every negative value (-0.001 gives -0.00).
int FormatFloatText2(float value, char16_t* out) { return FormatDecimalFloat(value, 2, true, out); }
// Widened to double before rounding.
int FormatFloatText3(float value, char16_t* out)
{
    return FormatDecimalDouble(static_cast<double>(value), 3, false, out);
}
int FormatDoubleText0(double value, char16_t* out) { return FormatIntText(WholeSaturated(value), out); }
int FormatDoubleText1(double value, char16_t* out) { return FormatDecimalDouble(value, 1, false, out); }
int FormatDoubleText2(double value, char16_t* out) { return FormatDecimalDouble(value, 2, false, out); }
int FormatDoubleText3(double value, char16_t* out) { return FormatDecimalDouble(value, 3, false, out); }
int FormatDoubleText4(double value, char16_t* out) { return FormatDecimalDouble(value, 4, false, out); }

// ---------------------------------------------------------------------------
// Fuel and distance
// ---------------------------------------------------------------------------

int GetFuelCalcMethod(const uint8_t* bitmap)
{
    if (bitmap == nullptr) {
        return 0;
    }
    uint8_t b = bitmap[1]; // PIDs 0x09-0x10
    if ((b & 0x08) == 0) { // 0x0D vehicle speed
        return 0;
    }
    // Air flow is tested first, so it wins when a vehicle supports both methods. Without vehicle
    // speed neither is chosen.
    if ((b & 0x01) != 0) { // 0x10 air flow rate
        return 1;
    }
    if ((b & 0x32) == 0x32) { // 0x0B manifold pressure, 0x0C engine speed, 0x0F intake air
        return 2;
    }
    return 0;
}

void AddFuelCalcPids(const uint8_t* support, uint8_t* request)
{
    if (support == nullptr || request == nullptr) {
        return;
    }
    int method = GetFuelCalcMethod(support);
    if (method == 1) {
        // 0x09 is speed and air flow (0x08 + 0x01); 0x3A is pressure, engine speed, vehicle speed
        // and intake air (0x20 + 0x10 + 0x08 + 0x02). These must match the masks tested in
        // GetFuelCalcMethod; bits already requested stay set.
        request[1] |= 0x09;
    } else if (method == 2) {
        request[1] |= 0x3A;
    }
}

namespace {

float FuelFromFlow(int fuelGrade, uint32_t speedKmh, float flow)
{
    // Flow in g/s times 3.6 is kg/h, so k acts as kilograms of air per litre of fuel, picked by
    // grade: up to 90, 91 to 96, above.
    float k = fuelGrade <= 90 ? 10.584f : fuelGrade <= 96 ? 10.6575f : 10.8633f;
    // Dividing by a crawling speed would inflate the result, so 1-12 km/h share the divisor 12,
    // while 0 stays 0 and selects litres per hour.
    uint32_t v = (speedKmh >= 1 && speedKmh <= 12) ? 12u : speedKmh;
    float result;
    if (v == 0) {
        result = flow * 3.6f / k;
    } else {
        // 360 is 3.6 times 100 km. A flow of 10 g/s at grade 92 gives 3600 / 10.6575 / 60, about
        // 5.63 l/100 km at 60 km/h, and about 3.38 l/h when standing.
        result = flow * 360.0f / k / static_cast<float>(v);
    }
    return result > 99.99f ? 99.99f : result;
}

} // namespace

float CalcFuelConsumptionMaf(int fuelGrade, uint32_t speedKmh, float unused, float airFlowGs)
{
    (void)unused;
    return FuelFromFlow(fuelGrade, speedKmh, airFlowGs);
}

float CalcFuelConsumptionMap(int fuelGrade, uint32_t speedKmh, int intakeAirC, uint32_t engineRpm,
                             uint32_t manifoldKPa, float displacement)
{
    // Estimates the air flow in g/s that the other method measures, then shares its formula. The
    // product of speed and pressure is taken in double, so it cannot wrap as uint32_t would.
    // Displacement 2.0, 2000 rpm, 50 kPa and 25 °C give about 15.6 g/s.
    double flow = static_cast<double>(displacement) *
                  (static_cast<double>(engineRpm) * static_cast<double>(manifoldKPa) /
                   (static_cast<double>(intakeAirC) + 273.15) * 23.176) /
                  997.68;
    return FuelFromFlow(fuelGrade, speedKmh, static_cast<float>(flow));
}

double CalcDistanceBySpeed(int speed1Kmh, int speed2Kmh, uint32_t time1Ms, uint32_t time2Ms)
{
    uint32_t t = SysTickDiff(time2Ms, time1Ms);
    if (t == 0) {
        return 0.0;
    }
    double dt = static_cast<double>(t);
    // 36 km/h is 1 cm per ms, hence the division by 36. The first term is the distance at the
    // starting speed, the second the triangle added by the change: 36 to 72 km/h in 1000 ms gives
    // 1000 + 500 = 1500 cm.
    double d = dt * speed1Kmh / 36.0 + 0.5 * dt * (speed2Kmh - speed1Kmh) / 36.0;
    // Drops the fraction toward zero, so a caller summing many short intervals loses up to 1 cm in
    // each.
    return static_cast<double>(static_cast<int64_t>(d));
}

// ---------------------------------------------------------------------------
// Geography
// ---------------------------------------------------------------------------

double CalcGeoDistance(double lon1, double lat1, double lon2, double lat2)
{
    const double rad = 3.14159265358979323846 / 180.0;
    float la1 = static_cast<float>(lat1 * rad);
    float lo1 = static_cast<float>(lon1 * rad);
    float la2 = static_cast<float>(lat2 * rad);
    float lo2 = static_cast<float>(lon2 * rad);
    // Both points become vectors on a unit sphere; the straight chord between them then gives the
    // angle as 2 * asin(chord / 2).
    float cla1 = SysCos(la1);
    float cla2 = SysCos(la2);
    float x1 = cla1 * SysCos(lo1);
    float y1 = cla1 * SysSin(lo1);
    float z1 = SysSin(la1);
    float x2 = cla2 * SysCos(lo2);
    float y2 = cla2 * SysSin(lo2);
    float z2 = SysSin(la2);
    float dx = x1 - x2;
    float dy = y1 - y2;
    float dz = z1 - z2;
    double chord = SysSqrt(static_cast<double>(dx * dx + dy * dy + dz * dz));
    // The factor is the earth's diameter in metres, which already contains the 2 of that formula.
    // Opposite points have chord 2, so asin(1) gives half the circumference, about 20015 km.
    return static_cast<double>(SysASin(static_cast<float>(chord / 2.0))) * 12742001.5798544;
}

double CalcPointDistance(const tagPoint_t& a, const tagPoint_t& b)
{
    // x is the longitude and y the latitude; an x of 12150000 means 121.5 degrees.
    return CalcGeoDistance(a.x / 1e5, a.y / 1e5, b.x / 1e5, b.y / 1e5);
}

int IsPointInRect(const tagPoint_t& point, const int32_t rect[4])
{
    if (rect == nullptr) {
        return 0;
    }
    // Latitude grows upward, so rect[3] is the lower bound and rect[1] the upper. A rect with its
    // left beyond its right, or its bottom above its top, contains no point.
    return (point.x >= rect[0] && point.x <= rect[2] && point.y >= rect[3] && point.y <= rect[1]) ? 1 : 0;
}

} // namespace Obd2Core
