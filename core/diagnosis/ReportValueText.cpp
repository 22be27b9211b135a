/*
 * Turns raw diagnosis answers into the display texts of a report: PID values, run times, oxygen
 * sensor tests, and the older and the CAN form of the on-board tests. The text functions clear
 * their output, then join number helpers with names looked up through CConfigCtrl; without a
 * configuration the names stay empty, and only the oxygen sensor title treats that as an error.
 * For CAN tests ReportCanScaling gives factor, offset, unit and decimals, and ReportCanScaledValue
 * applies them for both the verdict and the printed numbers. Nothing is kept between calls, and
 * the tables are constant.
 */
#include "core/diagnosis/ReportValueText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CommonTools.h"
#include "core/link/VSDAAnswer.h"
#include "core/samples/ItemTextTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// Unit types of the "UnitRel" names used here.
enum {
    // These values go to GetUnitName as they are, so they have to agree with the numbering of the
    // configuration's unit names and cannot be renumbered here alone.
    UNIT_NONE = 0,
    UNIT_PERCENT = 1,
    UNIT_TEMPERATURE = 2,
    UNIT_PRESSURE_KPA = 3,
    UNIT_PRESSURE_PA = 4,
    UNIT_RPM = 5,
    UNIT_SPEED_KMH = 6,
    UNIT_AIRFLOW_GS = 7,
    UNIT_VOLTAGE_V = 8,
    UNIT_TIME_SECOND = 9,
    UNIT_TIME_MIN = 10,
    UNIT_TIME_HOUR = 11,
    UNIT_DISTANCE_KM = 14,
    UNIT_COUNT = 16,
    UNIT_CURRENT_MA = 17,
    UNIT_CURRENT_A = 18,
    UNIT_ANGLE = 19,
    UNIT_RESISTANCE_OHM = 21,
    UNIT_RESISTANCE_KOHM = 23,
    UNIT_LAMBDA = 24,
    UNIT_AIR_FUEL_RATIO = 25,
    UNIT_FREQUENCY_HZ = 26,
    UNIT_FREQUENCY_MHZ = 28,
    UNIT_VOLTAGE_PER_TIME = 29,
    UNIT_WEIGHT_PER_TIME_GS = 30,
    UNIT_PRESSURE_PER_TIME_KPAS = 31,
    UNIT_PRESSURE_PER_TIME_PAS = 32,
    UNIT_WEIGHT_PER_TIME_KGH = 33,
    UNIT_SWITCHES = 34,
    UNIT_MASS_PER_CYLINDER = 35,
    UNIT_WEIGHT_PER_STROKE = 36,
    UNIT_LITRE = 37,
    UNIT_INCH = 38,
};

// The number formatters are given no length, so they write into a scratch array of this size, and
// CopyCut then trims the text to the caller's field.
constexpr int kNumberUnits = 256;

// Copies a zero-terminated text into a field of `units` units, cut to fit.
void CopyCut(char16_t* field, int units, const char16_t* text)
{
    // Clearing the whole field ends the text and removes leftovers behind it. The loop stops one
    // unit early for the terminator: a field of 16 units takes at most 15 characters.
    std::memset(field, 0, static_cast<size_t>(units) * sizeof(char16_t));
    for (int i = 0; i + 1 < units && text[i] != 0; ++i)
        field[i] = text[i];
}

// Widens through unsigned char, so a byte from 0x80 up does not turn into a sign-extended unit. It
// maps one byte to one unit, which fits the digits and letters built here but would not decode
// multibyte text.
void CopyNarrow(char16_t* field, int units, const char* text)
{
    std::memset(field, 0, static_cast<size_t>(units) * sizeof(char16_t));
    for (int i = 0; i + 1 < units && text[i] != 0; ++i)
        field[i] = static_cast<unsigned char>(text[i]);
}

// Number texts: an f32 with 0 to 3 or an f64 with 0 to 4 decimals, in the
// fixed-precision forms of the common tools.
void FloatText(float value, int decimals, char16_t* out, int units)
{
    char16_t text[kNumberUnits] = {};
    switch (decimals) {
    case 0: FormatFloatText0(value, text); break;
    case 1: FormatFloatText1(value, text); break;
    case 2: FormatFloatText2(value, text); break;
    // Any count other than 0, 1 or 2 ends in the three-decimal form, so callers must not ask for
    // more than 3.
    default: FormatFloatText3(value, text); break;
    }
    CopyCut(out, units, text);
}

// Five or six decimals (the finest on-board test resolutions), rounded half
// away from zero as the shorter forms are.
void FineDoubleText(double value, int decimals, char16_t* out, int units)
{
    char text[64] = {};
    // DoubleText sends only requests of 5 and up here; more than 6 is held at 6, the same ceiling
    // as in ResolutionDecimals.
    ItemFormatRealText(text, sizeof(text), value, decimals >= 6 ? 6 : 5);
    CopyNarrow(out, units, text);
}

void DoubleText(double value, int decimals, char16_t* out, int units)
{
    // The fixed forms end at four decimals. Finer requests have to leave here, or the default case
    // below would show them with four and hide small steps.
    if (decimals >= 5) {
        FineDoubleText(value, decimals, out, units);
        return;
    }
    char16_t text[kNumberUnits] = {};
    switch (decimals) {
    case 0: FormatDoubleText0(value, text); break;
    case 1: FormatDoubleText1(value, text); break;
    case 2: FormatDoubleText2(value, text); break;
    case 3: FormatDoubleText3(value, text); break;
    default: FormatDoubleText4(value, text); break;
    }
    CopyCut(out, units, text);
}

// The fewest decimals that show one step of a resolution as a change of the
// text: 10^-d no larger than the step. Two raw values a step apart then never
// read alike, so a failed value never reads as its limit.
int ResolutionDecimals(double step)
{
    int decimals = 0;
    double unit = 1.0;
    // For a step of 0.000122 the unit falls from 1 to 0.0001 in four divisions, so the answer is
    // 4; for 0.25 it is 1, and for a step of 1 or more it is 0. The small tolerance absorbs the
    // rounding error of the repeated division, which could otherwise add a decimal at a step such
    // as 0.001. The limit of 6 also ends the loop for a step of 0.
    while (decimals < 6 && unit > step * (1.0 + 1e-9)) {
        unit /= 10.0;
        ++decimals;
    }
    return decimals;
}

void IntText(int32_t value, char16_t* out, int units)
{
    char16_t text[kNumberUnits] = {};
    FormatIntText(value, text);
    CopyCut(out, units, text);
}

void UnitName(CConfigCtrl* config, int unitType, char16_t* out, int units)
{
    std::memset(out, 0, static_cast<size_t>(units) * sizeof(char16_t));
    // The field is already clear, so UNIT_NONE, a null configuration and a failed lookup all give
    // an empty unit name.
    if (config == nullptr || unitType == UNIT_NONE)
        return;
    char16_t text[128] = {};
    if (config->GetUnitName(unitType, text) == 0)
        CopyCut(out, units, text);
}

// The field must have at least four units, because that many are cleared. Only the low byte is
// shown, with a leading zero: 5 gives 05.
void HexByte(int value, char16_t* out)
{
    char text[4] = {};
    std::snprintf(text, sizeof(text), "%02X", value & 0xFF);
    CopyNarrow(out, 4, text);
}

// Any nonzero passed is reduced to 1 before the lookup. A failed lookup leaves the field empty,
// which a reader of the report cannot take for a verdict.
void TestRetText(CConfigCtrl* config, int passed, char16_t* out, int units)
{
    std::memset(out, 0, static_cast<size_t>(units) * sizeof(char16_t));
    char16_t text[128] = {};
    if (config != nullptr && config->GetTestRetText(passed ? 1 : 0, text) == 0)
        CopyCut(out, units, text);
}

void FinishText(CConfigCtrl* config, int value, char16_t* out, int units)
{
    std::memset(out, 0, static_cast<size_t>(units) * sizeof(char16_t));
    char16_t text[128] = {};
    if (config != nullptr && config->GetFinishText(value, text) == 0)
        CopyCut(out, units, text);
}

void NotRunText(CConfigCtrl* config, char16_t* out, int units)
{
    std::memset(out, 0, static_cast<size_t>(units) * sizeof(char16_t));
    char16_t text[128] = {};
    if (config != nullptr && config->GetNotRunText(text) == 0)
        CopyCut(out, units, text);
}

CDiagnoseRel* DiagnoseTexts(CConfigCtrl* config)
{
    return config != nullptr ? config->GetDiagnoseRel() : nullptr;
}

void TidTitle(CConfigCtrl* config, int tid, char16_t* out, int units)
{
    std::memset(out, 0, static_cast<size_t>(units) * sizeof(char16_t));
    CDiagnoseRel* texts = DiagnoseTexts(config);
    char16_t text[128] = {};
    if (texts != nullptr && texts->GetTIDTitle(tid, text) == 0)
        CopyCut(out, units, text);
}

void MidTitle(CConfigCtrl* config, int mid, char16_t* out, int units)
{
    std::memset(out, 0, static_cast<size_t>(units) * sizeof(char16_t));
    CDiagnoseRel* texts = DiagnoseTexts(config);
    char16_t text[128] = {};
    if (texts != nullptr && texts->GetMIDTitle(mid, text) == 0)
        CopyCut(out, units, text);
}

// The five-character text of a trouble code: letter, digit, three hex digits.
void TroubleCodeText(uint16_t code, char16_t* out, int units)
{
    // The letters stand in the order of the two top bits, which differs from the index order of
    // ReportTroubleCodeSysIndex. Code 0x0301 gives P0301; 0xC123 has top bits 11 and next bits 00
    // and gives U0123.
    static const char kLetters[4] = {'P', 'C', 'B', 'U'};
    char text[8] = {};
    std::snprintf(text, sizeof(text), "%c%d%03X", kLetters[(code >> 14) & 3], (code >> 12) & 3, code & 0xFFF);
    CopyNarrow(out, units, text);
}

enum ValueForm { FORM_INT, FORM_FLOAT, FORM_DOUBLE };

// How one PID value is shown: its stored form, decimals and unit.
struct PidRule {
    ValueForm form;
    int decimals;
    int unit;
};

bool InRange(int v, int lo, int hi)
{
    // Both ends belong to the range: 0x06 to 0x09 covers four PIDs.
    return v >= lo && v <= hi;
}

} // namespace

// Tells how many values a PID breaks down into. The multiples of 0x20 are the supported-PID
// bitmaps with 32 flags each. A PID without a rule counts as one value, also when it is unknown,
// so the answer does not show that ReportPidValueText can format it.
int ReportPidValueCount(int pid)
{
    if (pid >= 0 && pid <= 0xE0 && pid % 0x20 == 0)
        return 32;
    if (pid == 0x01)
        return 13;
    if (pid == 0x41)
        return 11;
    if (pid == 0x13 || pid == 0x1D)
        return 8;
    if (pid == 0x03 || InRange(pid, 0x06, 0x09) || InRange(pid, 0x14, 0x1B) || InRange(pid, 0x24, 0x2B) ||
        InRange(pid, 0x34, 0x3B))
        return 2;
    return 1;
}

int ReportRunTimeText(CConfigCtrl* config, int seconds, char16_t* out)
{
    if (out == nullptr)
        return -4;
    // The caller's field must have room for 32 units.
    std::memset(out, 0, 32 * sizeof(char16_t));
    if (seconds < 0)
        seconds = 0;
    int first = 0;
    int second = 0;
    int firstUnit = UNIT_TIME_MIN;
    int secondUnit = UNIT_TIME_SECOND;
    // Only the two largest units are shown. 3725 seconds give 1 hour and 2 minutes with the
    // remaining 5 seconds dropped, 125 give 2 minutes and 5 seconds, and 45 give 0 minutes and 45
    // seconds. Hours are not wrapped at a day.
    if (seconds >= 3600) {
        first = seconds / 3600;
        second = (seconds / 60) % 60;
        firstUnit = UNIT_TIME_HOUR;
        secondUnit = UNIT_TIME_MIN;
    } else {
        first = seconds < 60 ? 0 : (seconds / 60) % 60;
        second = seconds % 60;
    }
    // The names pass through multibyte text so that one snprintf can join them with the numbers.
    // The wide buffer can serve twice because UnitName clears it on each call.
    char16_t wide[128] = {};
    char firstName[32] = {};
    char secondName[32] = {};
    UnitName(config, firstUnit, wide, 128);
    SysWcToMb(firstName, wide, sizeof(firstName));
    UnitName(config, secondUnit, wide, 128);
    SysWcToMb(secondName, wide, sizeof(secondName));
    char text[128] = {};
    std::snprintf(text, sizeof(text), "%d%s%d%s", first, firstName, second, secondName);
    SysMbToWc(out, text, 32);
    // Ends the text even when the conversion filled the last unit.
    out[31] = 0;
    return 0;
}

// Goes one step beyond ReportPidAnswered: the fuel trims 0x06-0x09 and the sensors 0x14-0x1B can
// be answered without their second value, which is then NaN. Any other sub of an answered PID
// counts as present, so the range of sub is left to the caller.
int ReportPidHasValue(const tagVSDAValues_t* values, int pid, int sub)
{
    if (values == nullptr)
        return 0;
    if (ReportPidAnswered(values, pid) == 0)
        return 0;
    if (sub == 1 && InRange(pid, 0x06, 0x09))
        return std::isnan(values->stPid06_09[pid - 0x06].fValue2) ? 0 : 1;
    if (sub == 1 && InRange(pid, 0x14, 0x1B))
        return std::isnan(values->stPid14_1B[pid - 0x14].fValue2) ? 0 : 1;
    return 1;
}

int ReportPidAnswered(const tagVSDAValues_t* values, int pid)
{
    // Null values count as not answered, so callers can ask without a check of their own.
    return values != nullptr ? VSDAHasAnswer(*values, pid) : 0;
}

// Fills one field with two texts: the value from the start and the unit name from
// REPORT_PID_UNIT_OFFSET on, so out needs REPORT_PID_TEXT_UNITS units. It answers -4 for a null
// pointer and -1 for an answered PID that has no single text. An answer of 0 can still leave the
// value empty, for instance when a second value is missing.
int ReportPidValueText(CConfigCtrl* config, const tagVSDAValues_t* values, int pid, int sub, char16_t* out)
{
    if (values == nullptr || out == nullptr)
        return -4;
    std::memset(out, 0, REPORT_PID_TEXT_UNITS * sizeof(char16_t));
    // Never a number the car did not send: a PID it did not answer says so.
    if (ReportPidAnswered(values, pid) == 0) {
        char16_t wide[128] = {};
        if (config != nullptr && config->GetNoAnswerText(wide) == 0)
            CopyCut(out, REPORT_PID_UNIT_OFFSET, wide);
        return 0;
    }
    // This comes after the no-answer text, so a PID that was answered without its second value
    // stays blank instead of being reported as unanswered.
    if (ReportPidHasValue(values, pid, sub) == 0)
        return 0;
    const tagVSDAValues_t& v = *values;
    char16_t* text = out;
    char16_t* unitField = out + REPORT_PID_UNIT_OFFSET;
    constexpr int kTextUnits = REPORT_PID_UNIT_OFFSET;
    constexpr int kUnitUnits = REPORT_PID_TEXT_UNITS - REPORT_PID_UNIT_OFFSET;
    char16_t wide[128] = {};

    // PID 0x03 counts two values as well but has no number form here; leaving it out lets it reach
    // the -1 of the default branch for any sub. For the other pairs a sub beyond 1 gives an empty
    // text and 0, while single-value PIDs ignore sub.
    const bool twoValues = ReportPidValueCount(pid) == 2 && pid != 0x03;
    if (twoValues && sub != 0 && sub != 1)
        return 0;

    // Cases that break go on to UnitName below with the unit set here. Cases that return give
    // words, or a run time that already carries its units, and leave the unit part empty.
    int unit = UNIT_NONE;
    switch (pid) {
    case 0x02:
        // Code 0 names no fault: no freeze frame is stored.
        if (v.usPid02 == 0) {
            if (config != nullptr && config->GetNoFreezeFrameText(wide) == 0)
                CopyCut(text, kTextUnits, wide);
            return 0;
        }
        TroubleCodeText(v.usPid02, text, kTextUnits);
        return 0;
    case 0x12:
        if (config != nullptr && config->GetCSASText(v.ucPid12, wide) == 0)
            CopyCut(text, kTextUnits, wide);
        return 0;
    case 0x1C:
        if (config != nullptr && config->GetOBDSUPText(v.ucPid1C, wide) == 0)
            CopyCut(text, kTextUnits, wide);
        return 0;
    case 0x1E:
        if (config != nullptr && config->GetAISText(v.ucPid1E, wide) == 0)
            CopyCut(text, kTextUnits, wide);
        return 0;
    case 0x1F:
        return ReportRunTimeText(config, v.usPid1F, text);
    // A percentage sent in one byte moves in steps of 100/255, about 0.39, so one decimal keeps
    // neighbouring values apart.
    case 0x04: FloatText(v.fPid04, 1, text, kTextUnits); unit = UNIT_PERCENT; break;
    case 0x05: IntText(v.sPid05, text, kTextUnits); unit = UNIT_TEMPERATURE; break;
    case 0x0A: IntText(v.usPid0A, text, kTextUnits); unit = UNIT_PRESSURE_KPA; break;
    case 0x0B: IntText(v.ucPid0B, text, kTextUnits); unit = UNIT_PRESSURE_KPA; break;
    case 0x0C: IntText(v.usPid0C, text, kTextUnits); unit = UNIT_RPM; break;
    case 0x0D: IntText(v.ucPid0D, text, kTextUnits); unit = UNIT_SPEED_KMH; break;
    // Half degrees: one decimal.
    case 0x0E: FloatText(v.fPid0E, 1, text, kTextUnits); unit = UNIT_ANGLE; break;
    case 0x0F: IntText(v.sPid0F, text, kTextUnits); unit = UNIT_TEMPERATURE; break;
    case 0x10: FloatText(v.fPid10, 2, text, kTextUnits); unit = UNIT_AIRFLOW_GS; break;
    case 0x11: FloatText(v.fPid11, 1, text, kTextUnits); unit = UNIT_PERCENT; break;
    case 0x21: IntText(v.usPid21, text, kTextUnits); unit = UNIT_DISTANCE_KM; break;
    case 0x22: DoubleText(v.dPid22, 2, text, kTextUnits); unit = UNIT_PRESSURE_KPA; break;
    case 0x23: IntText(static_cast<int32_t>(v.uiPid23), text, kTextUnits); unit = UNIT_PRESSURE_KPA; break;
    case 0x30: IntText(v.ucPid30, text, kTextUnits); unit = UNIT_COUNT; break;
    case 0x31: IntText(v.usPid31, text, kTextUnits); unit = UNIT_DISTANCE_KM; break;
    case 0x32: DoubleText(v.dPid32, 2, text, kTextUnits); unit = UNIT_PRESSURE_PA; break;
    case 0x33: IntText(v.ucPid33, text, kTextUnits); unit = UNIT_PRESSURE_KPA; break;
    case 0x42: FloatText(v.fPid42, 3, text, kTextUnits); unit = UNIT_VOLTAGE_V; break;
    case 0x43: DoubleText(v.dPid43, 1, text, kTextUnits); unit = UNIT_PERCENT; break;
    case 0x44: FloatText(v.fPid44, 3, text, kTextUnits); unit = UNIT_NONE; break;
    case 0x45: FloatText(v.fPid45, 1, text, kTextUnits); unit = UNIT_PERCENT; break;
    case 0x46: IntText(v.sPid46, text, kTextUnits); unit = UNIT_TEMPERATURE; break;
    case 0x4D: IntText(v.usPid4D, text, kTextUnits); unit = UNIT_TIME_MIN; break;
    case 0x4E: IntText(v.usPid4E, text, kTextUnits); unit = UNIT_TIME_MIN; break;
    default:
        if (InRange(pid, 0x06, 0x09)) {
            const tagVSDAPair_t& p = v.stPid06_09[pid - 0x06];
            FloatText(sub == 0 ? p.fValue1 : p.fValue2, 1, text, kTextUnits);
            unit = UNIT_PERCENT;
        } else if (InRange(pid, 0x14, 0x1B)) {
            // The index is the distance from the block's first PID: 0x16 reads element 2. Sub 0 is
            // the sensor voltage and sub 1 the percentage that may be missing.
            const tagVSDAPair_t& p = v.stPid14_1B[pid - 0x14];
            if (sub == 0) {
                FloatText(p.fValue1, 3, text, kTextUnits);
                unit = UNIT_VOLTAGE_V;
            } else {
                FloatText(p.fValue2, 1, text, kTextUnits);
                unit = UNIT_PERCENT;
            }
        } else if (InRange(pid, 0x24, 0x2B)) {
            // The order is the reverse of 0x14-0x1B: here sub 0 is the ratio and sub 1 the
            // voltage, so code that labels the two values cannot treat both blocks alike.
            const tagVSDAPair_t& p = v.stPid24_2B[pid - 0x24];
            FloatText(sub == 0 ? p.fValue1 : p.fValue2, 3, text, kTextUnits);
            // The equivalence ratio (lambda) is a plain ratio, as PID 0x44's.
            unit = sub == 0 ? UNIT_NONE : UNIT_VOLTAGE_V;
        } else if (InRange(pid, 0x2C, 0x2F)) {
            FloatText(v.fPid2C_2F[pid - 0x2C], 1, text, kTextUnits);
            unit = UNIT_PERCENT;
        } else if (InRange(pid, 0x34, 0x3B)) {
            // The current is a double next to a float ratio, hence the separate record type and
            // the DoubleText call. Its steps of 1/256 mA, about 0.0039, need three decimals to
            // stay distinct.
            const tagVSDARatioCurrent_t& p = v.stPid34_3B[pid - 0x34];
            if (sub == 0) {
                FloatText(p.fRatio, 3, text, kTextUnits);
                unit = UNIT_NONE;
            } else {
                DoubleText(p.dCurrent, 3, text, kTextUnits);
                unit = UNIT_CURRENT_MA;
            }
        } else if (InRange(pid, 0x3C, 0x3F)) {
            FloatText(v.fPid3C_3F[pid - 0x3C], 1, text, kTextUnits);
            unit = UNIT_TEMPERATURE;
        } else if (InRange(pid, 0x47, 0x4C)) {
            FloatText(v.fPid47_4C[pid - 0x47], 1, text, kTextUnits);
            unit = UNIT_PERCENT;
        } else {
            // 0x00, 0x01, 0x03, 0x13, 0x1D, 0x20, 0x40, 0x41 and anything
            // above 0x4E: shown line by line elsewhere, or unknown.
            return -1;
        }
        break;
    }
    // The single place that writes the unit part; with UNIT_NONE it stays empty, as for the
    // ratios.
    UnitName(config, unit, unitField, kUnitUnits);
    return 0;
}

int ReportTroubleCodeSysIndex(uint16_t code)
{
    // Bits 15-14: 00 P, 01 C, 10 B, 11 U; the index counts P, B, C, U.
    static const int kIndex[4] = {0, 2, 1, 3};
    // Code 0x4123 has top bits 01 and gives 2 for C; 0x8123 has 10 and gives 1 for B.
    return kIndex[(code >> 14) & 3];
}

int ReportO2SensorTitle(CConfigCtrl* config, int fourPerBank, int sensorNo, char16_t* out)
{
    if (out == nullptr)
        return -4;
    std::memset(out, 0, 64 * sizeof(char16_t));
    if (sensorNo < 1 || sensorNo > 8)
        return -4;
    CDiagnoseRel* texts = DiagnoseTexts(config);
    // Without texts the title is empty and the answer is -1, whereas the other text functions
    // still answer 0 and leave the names blank.
    if (texts == nullptr)
        return -1;
    char16_t text[128] = {};
    // Any nonzero fourPerBank is passed as 1; the same sensor number can then be named by either
    // of the two bank layouts.
    texts->GetO2SensorTitle(sensorNo, fourPerBank != 0 ? 1 : 0, text);
    CopyCut(out, 64, text);
    return 0;
}

int ReportO2TestTexts(CConfigCtrl* config, int tid, float min, float max, float value,
                      tagReportO2TestTexts_t* out)
{
    if (out == nullptr)
        return -4;
    std::memset(out, 0, sizeof(*out));
    HexByte(tid, out->szTid);

    // The test id alone decides the decimals, as the values arrive already scaled. Ids outside
    // these ranges, such as 0x20 or 0x60, are shown as whole numbers.
    int decimals = 0;
    if (InRange(tid, 0x01, 0x08) || InRange(tid, 0x21, 0x2F) || InRange(tid, 0x41, 0x4F))
        decimals = 3;
    else if (tid == 0x09 || tid == 0x0A || InRange(tid, 0x30, 0x3F) || InRange(tid, 0x50, 0x5F))
        decimals = 2;
    else if (InRange(tid, 0x61, 0x6F))
        decimals = 1;
    FloatText(value, decimals, out->szValue, 16);
    FloatText(min, decimals, out->szMin, 16);
    FloatText(max, decimals, out->szMax, 16);

    // The unit ranges do not match the decimal ranges: 0x41-0x5F are all volts, yet 0x41-0x4F take
    // three decimals and 0x50-0x5F two. A change to one chain of conditions needs a look at the
    // other.
    int unit = UNIT_NONE;
    if (InRange(tid, 0x01, 0x04) || tid == 0x07 || tid == 0x08 || InRange(tid, 0x41, 0x5F))
        unit = UNIT_VOLTAGE_V;
    else if (tid == 0x05 || tid == 0x06 || tid == 0x09 || tid == 0x0A || InRange(tid, 0x21, 0x3F))
        unit = UNIT_TIME_SECOND;
    else if (InRange(tid, 0x61, 0x6F))
        unit = UNIT_FREQUENCY_HZ;
    UnitName(config, unit, out->szUnit, 16);

    // The verdict is taken from the floats, not from the rounded texts. Both limits count as
    // passed, and a NaN in any of the three numbers fails the test.
    TestRetText(config, min <= value && value <= max, out->szResult, 8);
    TidTitle(config, tid, out->szName, 64);
    return 0;
}

// Value and limit both zero mean that nothing was reported. A value of 0 against a limit of 50 has
// run, and a null test has not.
int ReportLegacyTestRan(const tagReportLegacyTest_t* test)
{
    return test != nullptr && (test->uiValue != 0 || test->uiLimit != 0) ? 1 : 0;
}

int ReportLegacyTestPassed(const tagReportLegacyTest_t* test)
{
    if (test == nullptr)
        return 0;
    // A nonzero kind makes the limit a maximum, zero makes it a minimum: 40 against 50 passes as
    // the first and fails as the second, and equal numbers pass both ways. A test of zeros would
    // pass too, so ReportLegacyTestRan has to be asked first.
    if (test->iLimitKind != 0)
        return test->uiValue <= test->uiLimit ? 1 : 0;
    return test->uiValue >= test->uiLimit ? 1 : 0;
}

int ReportLegacyTestTexts(CConfigCtrl* config, const tagReportLegacyTest_t* test,
                          tagReportLegacyTestTexts_t* out)
{
    if (test == nullptr || out == nullptr)
        return -4;
    std::memset(out, 0, sizeof(*out));
    HexByte(test->ucTid, out->szTid);
    HexByte(test->ucCid, out->szCid);
    if (ReportLegacyTestRan(test) != 0) {
        // The record holds no scaling, so the raw counts are shown without a unit.
        IntText(static_cast<int32_t>(test->uiValue), out->szValue, 12);
        IntText(static_cast<int32_t>(test->uiLimit), out->szLimit, 12);
        TestRetText(config, ReportLegacyTestPassed(test), out->szResult, 16);
    } else {
        // A test that reported nothing has not run: no number to show.
        NotRunText(config, out->szValue, 12);
        NotRunText(config, out->szLimit, 12);
        FinishText(config, 0, out->szResult, 16);
    }
    // Set for a test that has not run as well, so the caller can label the limit as a maximum or a
    // minimum in either case.
    out->iLimitKind = test->iLimitKind;
    TidTitle(config, test->ucTid, out->szName, 32);
    return 0;
}

// Describes how a raw 16-bit test number becomes a physical one: raw times scale plus offset, with
// a unit type and the decimals to print. Every id gets a full record; a negative decimal count
// marks an id whose numbers should not be printed.
void ReportCanScaling(int uasId, tagReportCanScaling_t* out)
{
    if (out == nullptr)
        return;
    struct Scale {
        int id;
        double scale;
        // Added after the multiplication. Only id 0x16 has one: raw 650 gives 650 x 0.1 - 40 = 25
        // degrees.
        double offset;
        int unit;
    };
    // Searched from the start for an equal id, so the order of the rows does not matter, but a
    // second row for an id would never be reached.
    static const Scale kScales[] = {
        {0x01, 1, 0, UNIT_NONE}, {0x02, 0.1, 0, UNIT_NONE}, {0x03, 0.01, 0, UNIT_NONE},
        {0x04, 0.001, 0, UNIT_NONE}, {0x05, 0.0000305, 0, UNIT_NONE}, {0x06, 0.000305, 0, UNIT_NONE},
        {0x07, 0.25, 0, UNIT_RPM}, {0x08, 0.01, 0, UNIT_SPEED_KMH}, {0x09, 1, 0, UNIT_SPEED_KMH},
        {0x0A, 0.000122, 0, UNIT_VOLTAGE_V}, {0x0B, 0.001, 0, UNIT_VOLTAGE_V}, {0x0C, 0.01, 0, UNIT_VOLTAGE_V},
        {0x0D, 0.00390625, 0, UNIT_CURRENT_MA}, {0x0E, 0.001, 0, UNIT_CURRENT_A}, {0x0F, 0.01, 0, UNIT_CURRENT_A},
        {0x10, 0.001, 0, UNIT_TIME_SECOND}, {0x11, 0.1, 0, UNIT_TIME_SECOND}, {0x12, 1, 0, UNIT_TIME_SECOND},
        {0x13, 0.001, 0, UNIT_RESISTANCE_OHM}, {0x14, 0.001, 0, UNIT_RESISTANCE_KOHM},
        {0x15, 1, 0, UNIT_RESISTANCE_KOHM}, {0x16, 0.1, -40, UNIT_TEMPERATURE},
        {0x17, 0.01, 0, UNIT_PRESSURE_KPA}, {0x18, 0.0117, 0, UNIT_PRESSURE_KPA},
        {0x19, 0.079, 0, UNIT_PRESSURE_KPA}, {0x1A, 1, 0, UNIT_PRESSURE_KPA}, {0x1B, 10, 0, UNIT_PRESSURE_KPA},
        {0x1C, 0.01, 0, UNIT_ANGLE}, {0x1D, 0.5, 0, UNIT_ANGLE}, {0x1E, 0.0000305, 0, UNIT_LAMBDA},
        {0x1F, 0.05, 0, UNIT_AIR_FUEL_RATIO}, {0x20, 0.0039062, 0, UNIT_NONE},
        {0x21, 0.001, 0, UNIT_FREQUENCY_HZ}, {0x22, 1, 0, UNIT_FREQUENCY_HZ}, {0x23, 0.001, 0, UNIT_FREQUENCY_MHZ},
        {0x24, 1, 0, UNIT_COUNT}, {0x25, 1, 0, UNIT_DISTANCE_KM}, {0x26, 0.0001, 0, UNIT_VOLTAGE_PER_TIME},
        {0x27, 0.01, 0, UNIT_WEIGHT_PER_TIME_GS}, {0x28, 1, 0, UNIT_WEIGHT_PER_TIME_GS},
        {0x29, 0.00025, 0, UNIT_PRESSURE_PER_TIME_KPAS}, {0x2A, 0.001, 0, UNIT_WEIGHT_PER_TIME_KGH},
        {0x2B, 1, 0, UNIT_SWITCHES}, {0x2C, 0.01, 0, UNIT_MASS_PER_CYLINDER},
        {0x2D, 0.01, 0, UNIT_WEIGHT_PER_STROKE}, {0x2E, 1, 0, UNIT_NONE}, {0x2F, 0.01, 0, UNIT_PERCENT},
        {0x30, 0.001526, 0, UNIT_PERCENT}, {0x31, 0.001, 0, UNIT_LITRE}, {0x32, 0.0000305, 0, UNIT_INCH},
        {0x33, 0.00024414, 0, UNIT_LAMBDA}, {0x82, 0.1, 0, UNIT_NONE}, {0x83, 0.01, 0, UNIT_NONE},
        {0x84, 0.001, 0, UNIT_NONE}, {0x85, 0.0000305, 0, UNIT_NONE}, {0x86, 0.000305, 0, UNIT_NONE},
        {0x8A, 0.000122, 0, UNIT_VOLTAGE_V}, {0x8B, 0.001, 0, UNIT_VOLTAGE_V}, {0x8C, 0.01, 0, UNIT_VOLTAGE_V},
        {0x8D, 0.00390625, 0, UNIT_CURRENT_MA}, {0x8E, 0.001, 0, UNIT_CURRENT_A},
        {0x90, 0.001, 0, UNIT_TIME_SECOND}, {0x96, 0.1, 0, UNIT_TEMPERATURE}, {0x9C, 0.01, 0, UNIT_ANGLE},
        {0x9D, 0.5, 0, UNIT_ANGLE}, {0xA8, 1, 0, UNIT_WEIGHT_PER_TIME_GS},
        {0xA9, 0.25, 0, UNIT_PRESSURE_PER_TIME_PAS}, {0xAF, 0.01, 0, UNIT_PERCENT},
        {0xB0, 0.003052, 0, UNIT_PERCENT}, {0xFD, 0.001, 0, UNIT_PRESSURE_KPA}, {0xFE, 0.25, 0, UNIT_PRESSURE_PA},
    };
    // Ids without a row keep these values. 0x81 is such an id: its number passes unscaled and
    // without a unit, and the list below still gives it zero decimals.
    out->dScale = 1.0;
    out->dOffset = 0.0;
    out->iUnitType = UNIT_NONE;
    for (const Scale& s : kScales) {
        if (s.id == uasId) {
            out->dScale = s.scale;
            out->dOffset = s.offset;
            out->iUnitType = s.unit;
            break;
        }
    }

    static const int kZero[] = {0x01, 0x07, 0x09, 0x12, 0x15, 0x1A, 0x1B, 0x22, 0x24,
                                0x25, 0x28, 0x2B, 0x2E, 0x30, 0x81, 0x9D, 0xA8};
    static const int kOne[] = {0x02, 0x11, 0x16, 0x1D, 0x82, 0x96};
    static const int kTwo[] = {0x03, 0x08, 0x0A, 0x0C, 0x0F, 0x17, 0x18, 0x19, 0x1C, 0x1F, 0x27,
                               0x2C, 0x2D, 0x2F, 0x33, 0x83, 0x8C, 0x9C, 0xA9, 0xAF, 0xB0, 0xFE};
    static const int kFour[] = {0x26, 0x8A};
    auto listed = [uasId](const int* ids, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (ids[i] == uasId)
                return true;
        return false;
    };
    // The lists give a starting count by id. The ranges tested after them have no row in the scale
    // table and get -1, on which ReportCanTestTexts prints no numbers; the ids then left get 3.
    if (listed(kZero, sizeof(kZero) / sizeof(kZero[0])))
        out->iDecimals = 0;
    else if (listed(kOne, sizeof(kOne) / sizeof(kOne[0])))
        out->iDecimals = 1;
    else if (listed(kTwo, sizeof(kTwo) / sizeof(kTwo[0])))
        out->iDecimals = 2;
    else if (listed(kFour, sizeof(kFour) / sizeof(kFour[0])))
        out->iDecimals = 4;
    else if (uasId == 0x00 || InRange(uasId, 0x34, 0x80) || InRange(uasId, 0x87, 0x89) || uasId == 0x8F ||
             InRange(uasId, 0x91, 0x95) || InRange(uasId, 0x97, 0x9B) || InRange(uasId, 0x9E, 0xA7) ||
             InRange(uasId, 0xAA, 0xAE) || InRange(uasId, 0xB1, 0xFC) || uasId == 0xFF || uasId < 0 ||
             uasId > 0xFF)
        out->iDecimals = -1;
    else
        out->iDecimals = 3;
    // A coarser text than one raw step would show a failed value equal to its
    // limit (0.122 mV steps in hundredths of a volt: 7001 and 7000 both read
    // 0.85 V), so the resolution sets the least number of decimals.
    if (out->iDecimals >= 0) {
        // The count is only ever raised. Id 0x0A starts at 2, but its step of 0.000122 needs 4, so
        // raw 7001 reads 0.8541 and 7000 reads 0.8540. An id marked -1 skips this and stays
        // marked.
        const int needed = ResolutionDecimals(out->dScale);
        if (needed > out->iDecimals)
            out->iDecimals = needed;
    }
}

double ReportCanScaledValue(int uasId, uint16_t raw)
{
    tagReportCanScaling_t scaling;
    ReportCanScaling(uasId, &scaling);
    // Ids above 0x80 carry signed numbers, so the raw bits are read as two's complement: 0xFFFF is
    // -0.001 V under 0x8B but 65.535 V under 0x0B. Id 0x80 itself is still unsigned.
    const double number = uasId > 0x80 ? static_cast<double>(static_cast<int16_t>(raw)) : static_cast<double>(raw);
    return number * scaling.dScale + scaling.dOffset;
}

int ReportCanTestRan(const tagReportCanTest_t* test)
{
    // Looks at the raw numbers, because a scaled zero need not be zero: under id 0x16 it is -40.
    // One nonzero limit is enough for the test to count as run.
    return test != nullptr && (test->usValue != 0 || test->usMin != 0 || test->usMax != 0) ? 1 : 0;
}

int ReportCanTestPassed(const tagReportCanTest_t* test)
{
    if (test == nullptr)
        return 0;
    // The comparison needs scaled numbers because of the signed ids. With raw limits 0xFFF6 and
    // 0x000A, a value of 0 lies between -10 and 10, while an unsigned comparison would put it
    // below the minimum. Equal raw numbers scale to equal doubles, so a value on a limit passes.
    // Three zeros pass as well, which is why ReportCanTestTexts checks ReportCanTestRan first.
    const double value = ReportCanScaledValue(test->ucUasId, test->usValue);
    const double min = ReportCanScaledValue(test->ucUasId, test->usMin);
    const double max = ReportCanScaledValue(test->ucUasId, test->usMax);
    return min <= value && value <= max ? 1 : 0;
}

int ReportCanTestTexts(CConfigCtrl* config, const tagReportCanTest_t* test, tagReportCanTestTexts_t* out)
{
    if (test == nullptr || out == nullptr)
        return -4;
    std::memset(out, 0, sizeof(*out));
    HexByte(test->ucMid, out->szMid);
    HexByte(test->ucTid, out->szTid);
    tagReportCanScaling_t scaling;
    ReportCanScaling(test->ucUasId, &scaling);
    UnitName(config, scaling.iUnitType, out->szUnit, 12);

    if (ReportCanTestRan(test) == 0) {
        // A test that reported nothing has not run: no number, and no unit
        // behind the words (ReportCanTestRan tells the line).
        NotRunText(config, out->szValue, 32);
        NotRunText(config, out->szMin, 32);
        NotRunText(config, out->szMax, 32);
        FinishText(config, 0, out->szResult, 16);
    } else {
        // With -1 decimals the three number fields stay empty from the clearing above, but the
        // verdict below is still given, on the unscaled numbers.
        if (scaling.iDecimals >= 0) {
            DoubleText(ReportCanScaledValue(test->ucUasId, test->usValue), scaling.iDecimals, out->szValue, 32);
            DoubleText(ReportCanScaledValue(test->ucUasId, test->usMin), scaling.iDecimals, out->szMin, 32);
            DoubleText(ReportCanScaledValue(test->ucUasId, test->usMax), scaling.iDecimals, out->szMax, 32);
        }
        TestRetText(config, ReportCanTestPassed(test), out->szResult, 16);
    }
    // Both names are looked up whether or not the test ran, so its line can be identified; each is
    // cut to 31 characters.
    TidTitle(config, test->ucTid, out->szTidName, 32);
    MidTitle(config, test->ucMid, out->szMidName, 32);
    return 0;
}

} // namespace Obd2Core
