/*
 * Describes each vehicle-state item, a PID with a sub-index, and reads its value out of a sample.
 * One table of rows, reached through Row, gives kind, unit, range, decimals and enumeration rules;
 * VSItemGetValue picks the matching field of the sample. VSItemGetValueText turns such a value
 * into text, with the table's decimals or a text from the configuration. VSItemHasValue and
 * VSItemIsInSample decide whether the value means anything for this car. The table and
 * VSItemGetValue must agree on the kind of each item.
 */
#include "core/samples/VSItem.h"

#include <cmath>
#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "core/link/VSDAAnswer.h"
#include "core/link/VSDAMonitors.h"
#include "core/samples/ItemTextTools.h"

namespace Obd2Core {

namespace {

// Which "ValueRel" text names the values of an enumeration.
enum EnumText {
    // A row with this entry has no text source: GetEnumText returns -1 for it and the item's text
    // stays as the reset left it.
    TEXT_NONE,
    TEXT_SUPPORT,  // "Support_%d"
    TEXT_MIL,      // "Mil_%d"
    TEXT_FINISH,   // "Finish_%d"
    TEXT_FUELSYS,  // "FuelSysStatus_%d"
    TEXT_CSAS,     // "CSAS_%d"
    TEXT_EXIST,    // "Exist_%d"
    TEXT_OBDSUP,   // "OBDSUP_%d"
    TEXT_AIS,      // "AIS_%d"
};

// How GetEnumIndex maps a position to a value.
enum EnumIndexRule {
    INDEX_ZERO,   // always 0
    INDEX_SELF,   // the position itself
    INDEX_BINARY, // 0 for position 0, else 1
};

// One line of the item table. The range is held in double for both number types, and
// VSItemGetValueRange converts it to whole numbers for the kinds that are not real. enumCount is 0
// for rows that are no enumeration.
struct VSRow {
    int kind;
    int unit;
    double min;
    double max;
    int condense;
    int decimals;
    int enumCount;
    EnumText text;
    EnumIndexRule index;
};

constexpr int I = MONITOR_VALUE_INT;
constexpr int E = MONITOR_VALUE_ENUM;
constexpr int R = MONITOR_VALUE_REAL;

// Rows shared by several PIDs.
constexpr VSRow kSupport = {E, 0, 0, 1, 0, 0, 2, TEXT_SUPPORT, INDEX_BINARY};
// Differs from kSupport in its text source alone; it serves the two sensors-present PIDs, 0x13 and
// 0x1D.
constexpr VSRow kExist = {E, 0, 0, 1, 0, 0, 2, TEXT_EXIST, INDEX_BINARY};
constexpr VSRow kCodeCount = {I, 16, 0, 120, 2, 0, 0, TEXT_NONE, INDEX_ZERO};
constexpr VSRow kMil = {E, 0, 0, 1, 2, 0, 2, TEXT_MIL, INDEX_BINARY};
constexpr VSRow kFinish = {E, 0, 0, 1, 2, 0, 2, TEXT_FINISH, INDEX_BINARY};
constexpr VSRow kPercent = {R, 1, 0, 100, 3, 1, 0, TEXT_NONE, INDEX_ZERO};
// Serves both values of PIDs 0x06 to 0x09, the second value of 0x14 to 0x1B, and 0x2D, so a change
// here reaches all of them.
constexpr VSRow kTrim = {R, 1, -100, 99.22, 3, 1, 0, TEXT_NONE, INDEX_ZERO};
constexpr VSRow kTemp = {I, 2, -40, 215, 3, 0, 0, TEXT_NONE, INDEX_ZERO};
constexpr VSRow kO2Volt = {R, 8, 0, 1.275, 3, 3, 0, TEXT_NONE, INDEX_ZERO};
constexpr VSRow kRatio = {R, 0, 0, 1.999, 3, 3, 0, TEXT_NONE, INDEX_ZERO};
// Same unit and decimals as kO2Volt but a wider range: PIDs 0x24 to 0x2B use this one, PIDs 0x14
// to 0x1B the narrow one.
constexpr VSRow kWideVolt = {R, 8, 0, 7.999, 3, 3, 0, TEXT_NONE, INDEX_ZERO};
constexpr VSRow kCurrent = {R, 17, -128, 127.996, 3, 3, 0, TEXT_NONE, INDEX_ZERO};
constexpr VSRow kCatTemp = {R, 2, -40, 6513.5, 3, 1, 0, TEXT_NONE, INDEX_ZERO};
constexpr VSRow kMinutes = {I, 10, 0, 65535, 0, 0, 0, TEXT_NONE, INDEX_ZERO};
constexpr VSRow kKm = {I, 14, 0, 65535, 0, 0, 0, TEXT_NONE, INDEX_ZERO};

// The row of a PID (1 to 78 and 0) and sub-index.
const VSRow* Row(int pid, int sub)
{
    // The rows are static, so the pointer Row returns stays valid for the whole run and callers
    // need not copy the row.
    static constexpr VSRow kPid02 = {I, 0, 0, 65536, 0, 0, 0, TEXT_NONE, INDEX_ZERO};
    // Six values, 0 to 5, and INDEX_SELF: position 4 in a list is value 4. Count, range and index
    // rule must be changed together.
    static constexpr VSRow kPid03 = {E, 0, 0, 5, 3, 0, 6, TEXT_FUELSYS, INDEX_SELF};
    static constexpr VSRow kPid0A = {I, 3, 0, 765, 3, 0, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid0B = {I, 3, 0, 255, 3, 0, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid0C = {I, 5, 0, 16383, 3, 0, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid0D = {I, 6, 0, 255, 3, 0, 0, TEXT_NONE, INDEX_ZERO};
    // Timing advance comes in half degrees: one decimal shows them.
    static constexpr VSRow kPid0E = {R, 19, -64, 63.5, 3, 1, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid10 = {R, 7, 0, 655.35, 3, 2, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid12 = {E, 0, 0, 3, 0, 0, 4, TEXT_CSAS, INDEX_SELF};
    // The pickers list the first 17 codes (values 1-17 of the car; every
    // layer sizes an enumeration's list by its range, at most 17); the texts
    // name every standard, whatever its code.
    static constexpr VSRow kPid1C = {E, 0, 0, 16, 0, 0, 17, TEXT_OBDSUP, INDEX_SELF};
    static constexpr VSRow kPid1E = {E, 0, 0, 1, 0, 0, 2, TEXT_AIS, INDEX_SELF};
    static constexpr VSRow kPid1F = {I, 9, 0, 65535, 0, 0, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid22 = {R, 3, 0, 5177.27, 3, 3, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid23 = {I, 3, 0, 655350, 3, 0, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid2F = {R, 1, 0, 100, 0, 1, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid30 = {I, 16, 0, 255, 0, 0, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid32 = {R, 4, -8192, 8191, 3, 2, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid33 = {I, 3, 0, 255, 3, 0, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid42 = {R, 8, 0, 65.535, 3, 3, 0, TEXT_NONE, INDEX_ZERO};
    static constexpr VSRow kPid43 = {R, 1, 0, 25700, 3, 1, 0, TEXT_NONE, INDEX_ZERO};

    if (pid == 0x00 || pid == 0x20 || pid == 0x40)
        return &kSupport;
    // Sub 0 is the code count, sub 1 the lamp state, and every other sub gets the monitor row,
    // even a sub above 12, for which VSItemGetValue has no value.
    if (pid == 0x01)
        return sub == 0 ? &kCodeCount : (sub == 1 ? &kMil : &kFinish);
    // This PID has neither count nor lamp item, so its monitors start at sub 0, where those of PID
    // 0x01 start at sub 2.
    if (pid == 0x41)
        return &kFinish;
    if (pid >= 0x06 && pid <= 0x09)
        return &kTrim;
    // For the sensor PIDs with two values, sub 0 is the first and any other sub falls to the
    // second row; no sub yields null.
    if (pid >= 0x14 && pid <= 0x1B)
        return sub == 0 ? &kO2Volt : &kTrim;
    if (pid >= 0x24 && pid <= 0x2B)
        return sub == 0 ? &kRatio : &kWideVolt;
    if (pid >= 0x34 && pid <= 0x3B)
        return sub == 0 ? &kRatio : &kCurrent;
    if (pid >= 0x3C && pid <= 0x3F)
        return &kCatTemp;
    if (pid >= 0x47 && pid <= 0x4C)
        return &kPercent;
    // Together with the ranges above, these cases give each PID from 1 to 78 a row. The functions
    // below that test just for 1 to 78 use the pointer without a null test, so removing a case
    // would make them fail.
    switch (pid) {
    case 0x02: return &kPid02;
    case 0x03: return &kPid03;
    case 0x04: return &kPercent;
    case 0x05: return &kTemp;
    case 0x0A: return &kPid0A;
    case 0x0B: return &kPid0B;
    case 0x0C: return &kPid0C;
    case 0x0D: return &kPid0D;
    case 0x0E: return &kPid0E;
    case 0x0F: return &kTemp;
    case 0x10: return &kPid10;
    case 0x11: return &kPercent;
    case 0x12: return &kPid12;
    case 0x13: return &kExist;
    case 0x1C: return &kPid1C;
    case 0x1D: return &kExist;
    case 0x1E: return &kPid1E;
    case 0x1F: return &kPid1F;
    case 0x21: return &kKm;
    case 0x22: return &kPid22;
    case 0x23: return &kPid23;
    case 0x2C: return &kPercent;
    case 0x2D: return &kTrim;
    case 0x2E: return &kPercent;
    case 0x2F: return &kPid2F;
    case 0x30: return &kPid30;
    case 0x31: return &kKm;
    case 0x32: return &kPid32;
    case 0x33: return &kPid33;
    case 0x42: return &kPid42;
    case 0x43: return &kPid43;
    case 0x44: return &kRatio;
    case 0x45: return &kPercent;
    case 0x46: return &kTemp;
    case 0x4D: return &kMinutes;
    case 0x4E: return &kMinutes;
    default: return nullptr;
    }
}

// Support test over the sample's three support words (PIDs 1 to 96, most
// significant bit of each answer byte first).
int PidInSample(const tagVSDAValues_t& v, int pid)
{
    // PID 0 and anything above 96 has no bit and counts as not supported. PID 0x13 is 19: bit 18
    // lies in byte 2 under mask 0x20. PID 0x21 starts the second word at byte 0, mask 0x80.
    if (pid < 1 || pid > 96)
        return 0;
    const uint8_t* word = pid <= 0x20 ? v.ucSupport01_20 : (pid <= 0x40 ? v.ucSupport21_40 : v.ucSupport41_60);
    const int bit = (pid - 1) % 32;
    return (word[bit / 8] & (0x80 >> (bit % 8))) != 0 ? 1 : 0;
}

// Serves whole numbers and enumerations alike, as both keep their value in iValue; the kind passed
// in tells them apart.
void SetInt(tagMonitorValue_t* out, int kind, int32_t value)
{
    out->iKind = kind;
    out->iValue = value;
}

void SetReal(tagMonitorValue_t* out, double value)
{
    out->iKind = MONITOR_VALUE_REAL;
    out->dValue = value;
}

// The enumeration value of a pair of status bytes (PIDs 0x01 and 0x41): subs
// `first`.. are the monitors of byte B, the next eight those of bytes C and D.
bool MonitorComplete(const uint8_t raw[4], int sub, int first, int32_t* value)
{
    // Three monitors of byte B and eight of bytes C and D make 11 subs: 2 to 12 for PID 0x01 with
    // first 2, and 0 to 10 for PID 0x41 with first 0. Outside them *value stays untouched. The
    // result is turned round: the status bit says "not complete", the item's value 1 says
    // complete.
    if (sub < first || sub >= first + 11)
        return false;
    *value = VSDAMonitorNotComplete(raw, sub - first) == 0 ? 1 : 0;
    return true;
}

// Availability of a monitor test (PIDs 0x01 and 0x41); 1 for the subs that
// are no monitor.
int MonitorAvailable(const uint8_t raw[4], int sub, int first)
{
    // Uses the same 11 subs as MonitorComplete; the two must keep the same bounds.
    if (sub < first || sub >= first + 11)
        return 1;
    return VSDAMonitorSupported(raw, sub - first);
}

int GetEnumText(CConfigCtrl* config, int pid, int sub, int32_t value, char16_t* out)
{
    const VSRow* row = Row(pid, sub);
    EnumText text = row != nullptr ? row->text : TEXT_NONE;
    // Every sub-index of the status PIDs names its values as monitor states,
    // whatever kind the caller hands in.
    if (pid == 0x01)
        text = sub == 1 ? TEXT_MIL : TEXT_FINISH;
    // The result of the configuration call is passed on as it is. VSItemGetValueText uses the text
    // when it is 0 and ignores it otherwise.
    switch (text) {
    case TEXT_SUPPORT: return config->GetSupportText(value, out);
    case TEXT_MIL: return config->GetMilText(value, out);
    case TEXT_FINISH: return config->GetFinishText(value, out);
    case TEXT_FUELSYS: return config->GetFuelSysStatusText(value, out);
    case TEXT_CSAS: return config->GetCSASText(value, out);
    case TEXT_EXIST: return config->GetExistText(value, out);
    case TEXT_OBDSUP: return config->GetOBDSUPText(value, out);
    case TEXT_AIS: return config->GetAISText(value, out);
    default: return -1;
    }
}

} // namespace

int VSItemGetValueKind(int pid, int sub)
{
    // PIDs without a row count as enumerations, and so does PID 0, whose row has that kind too.
    if (pid < 1 || pid > 78)
        return MONITOR_VALUE_ENUM;
    return Row(pid, sub)->kind;
}

int VSItemGetUnitType(int pid, int sub)
{
    // Unit 0 is also what the table gives items such as ratios and enumerations, so callers cannot
    // tell an unknown PID by it.
    if (pid < 1 || pid > 78)
        return 0;
    return Row(pid, sub)->unit;
}

void VSItemGetValueRange(int pid, int sub, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    const VSRow* row = Row(pid, sub);
    // On refusal both outputs stay as they were. Unlike the kind and unit queries, this one reads
    // the row of PID 0, which gives the range 0 to 1.
    if (row == nullptr || pid < 0 || pid > 78 || min == nullptr || max == nullptr)
        return;
    min->iKind = row->kind;
    max->iKind = row->kind;
    if (row->kind == MONITOR_VALUE_REAL) {
        min->dValue = row->min;
        max->dValue = row->max;
    } else {
        min->iValue = static_cast<int32_t>(row->min);
        max->iValue = static_cast<int32_t>(row->max);
    }
}

int VSItemGetEnumCount(int pid, int sub)
{
    // Gives 0 for number items and for PIDs without a row, so a caller that loops over the
    // positions does nothing for them.
    const VSRow* row = Row(pid, sub);
    return row != nullptr ? row->enumCount : 0;
}

int VSItemGetEnumIndex(int pid, int sub, int n)
{
    const VSRow* row = Row(pid, sub);
    if (row == nullptr)
        return 0;
    // INDEX_SELF does not limit n: the caller keeps it within 0 to count - 1. With INDEX_BINARY,
    // position 1 of a lamp item gives 1, and so would any other nonzero n.
    switch (row->index) {
    case INDEX_SELF: return n;
    case INDEX_BINARY: return n != 0 ? 1 : 0;
    default: return 0;
    }
}

int VSItemGetSampleValueKind(int pid, int sub)
{
    // PIDs outside the table have no condense rule of their own: they fold to
    // the last value.
    if (pid < 1 || pid > 78)
        return 0;
    // For example 3 for PID 0x0C and 0 for PID 0x2F, where 0 is the last-value rule that unknown
    // PIDs get as well.
    return Row(pid, sub)->condense;
}

int VSItemGetDecimals(int pid, int sub)
{
    // VSItemGetValueText passes this on for every value that is no enumeration, so an unknown PID
    // is formatted with no decimals.
    if (pid < 1 || pid > 78)
        return 0;
    return Row(pid, sub)->decimals;
}

void VSItemGetValue(int pid, int sub, const tagVSSample_t* sample, tagMonitorValue_t* out)
{
    // A refused call leaves *out alone. So does a sub without a value, at least in the value
    // field, and for some PIDs the kind is set even then. Callers should zero *out first, as
    // VSItemHasValue does.
    if (sample == nullptr || out == nullptr || pid < 0 || pid > 78)
        return;
    const tagVSDAValues_t& v = sample->stValues;
    // Guards the PIDs that hold two values, whose sub selects an array element or a struct field.
    // PIDs with a single value ignore sub.
    const bool pair = sub == 0 || sub == 1;
    int32_t flag = 0;
    switch (pid) {
    case 0x00:
        // Sub counts from 0 while PIDs count from 1: sub 0 stands for PID 1 and sub 31 for PID
        // 0x20. The cases for 0x20 and 0x40 continue in the same way from 0x21 and 0x41.
        SetInt(out, MONITOR_VALUE_ENUM, PidInSample(v, sub + 1));
        return;
    case 0x20:
        SetInt(out, MONITOR_VALUE_ENUM, PidInSample(v, sub + 0x21));
        return;
    case 0x40:
        SetInt(out, MONITOR_VALUE_ENUM, PidInSample(v, sub + 0x41));
        return;
    case 0x01:
        // Byte A holds two items: 0x83 gives count 3 from the low seven bits and lamp state 1 from
        // the top bit.
        if (sub == 0)
            SetInt(out, MONITOR_VALUE_INT, v.ucPid01[0] & 0x7F);
        else if (sub == 1)
            SetInt(out, MONITOR_VALUE_ENUM, (v.ucPid01[0] >> 7) & 1);
        else if (MonitorComplete(v.ucPid01, sub, 2, &flag))
            SetInt(out, MONITOR_VALUE_ENUM, flag);
        return; // a sub above 12 names no value at all
    case 0x41:
        // The kind is set before the sub is tested, so a sub outside 0 to 10 still yields an
        // enumeration, with iValue left as the caller had it.
        out->iKind = MONITOR_VALUE_ENUM;
        if (MonitorComplete(v.ucPid41, sub, 0, &flag))
            out->iValue = flag;
        return;
    case 0x02: SetInt(out, MONITOR_VALUE_INT, v.usPid02); return;
    case 0x03:
        out->iKind = MONITOR_VALUE_ENUM;
        if (pair)
            out->iValue = v.ucPid03[sub];
        return;
    case 0x04: SetReal(out, v.fPid04); return;
    case 0x05: SetInt(out, MONITOR_VALUE_INT, v.sPid05); return;
    case 0x06: case 0x07: case 0x08: case 0x09:
        out->iKind = MONITOR_VALUE_REAL;
        if (pair)
            out->dValue = sub == 0 ? v.stPid06_09[pid - 0x06].fValue1 : v.stPid06_09[pid - 0x06].fValue2;
        return;
    case 0x0A: SetInt(out, MONITOR_VALUE_INT, v.usPid0A); return;
    case 0x0B: SetInt(out, MONITOR_VALUE_INT, v.ucPid0B); return;
    case 0x0C: SetInt(out, MONITOR_VALUE_INT, v.usPid0C); return;
    case 0x0D: SetInt(out, MONITOR_VALUE_INT, v.ucPid0D); return;
    case 0x0E: SetReal(out, v.fPid0E); return;
    case 0x0F: SetInt(out, MONITOR_VALUE_INT, v.sPid0F); return;
    case 0x10: SetReal(out, v.fPid10); return;
    case 0x11: SetReal(out, v.fPid11); return;
    case 0x12: SetInt(out, MONITOR_VALUE_ENUM, v.ucPid12); return;
    case 0x13:
    case 0x1D:
        // One bit per sensor, lowest bit first: with 0x33, subs 0, 1, 4 and 5 read 1 and the
        // others 0. VSItemIsInSample reads the same bits in the same order.
        out->iKind = MONITOR_VALUE_ENUM;
        if (sub >= 0 && sub < 8)
            out->iValue = ((pid == 0x13 ? v.ucPid13 : v.ucPid1D) >> sub) & 1;
        return;
    case 0x1C: SetInt(out, MONITOR_VALUE_ENUM, v.ucPid1C); return;
    case 0x1E: SetInt(out, MONITOR_VALUE_ENUM, v.ucPid1E); return;
    case 0x1F: SetInt(out, MONITOR_VALUE_INT, v.usPid1F); return;
    case 0x21: SetInt(out, MONITOR_VALUE_INT, v.usPid21); return;
    case 0x22: SetReal(out, v.dPid22); return;
    case 0x23: SetInt(out, MONITOR_VALUE_INT, static_cast<int32_t>(v.uiPid23)); return;
    case 0x30: SetInt(out, MONITOR_VALUE_INT, v.ucPid30); return;
    case 0x31: SetInt(out, MONITOR_VALUE_INT, v.usPid31); return;
    case 0x32: SetReal(out, v.dPid32); return;
    case 0x33: SetInt(out, MONITOR_VALUE_INT, v.ucPid33); return;
    case 0x42: SetReal(out, v.fPid42); return;
    case 0x43: SetReal(out, v.dPid43); return;
    case 0x44: SetReal(out, v.fPid44); return;
    case 0x45: SetReal(out, v.fPid45); return;
    case 0x46: SetInt(out, MONITOR_VALUE_INT, v.sPid46); return;
    case 0x4D: SetInt(out, MONITOR_VALUE_INT, v.usPid4D); return;
    case 0x4E: SetInt(out, MONITOR_VALUE_INT, v.usPid4E); return;
    // The PIDs kept in arrays have no case and go on to the range tests below.
    default: break;
    }
    // Each range indexes its array by the PID's distance from the first one, so PID 0x16 reads
    // element 2. The bounds must match those in Row, or kind and value would come from different
    // items.
    if (pid >= 0x14 && pid <= 0x1B) {
        out->iKind = MONITOR_VALUE_REAL;
        if (pair)
            out->dValue = sub == 0 ? v.stPid14_1B[pid - 0x14].fValue1 : v.stPid14_1B[pid - 0x14].fValue2;
    } else if (pid >= 0x24 && pid <= 0x2B) {
        out->iKind = MONITOR_VALUE_REAL;
        if (pair)
            out->dValue = sub == 0 ? v.stPid24_2B[pid - 0x24].fValue1 : v.stPid24_2B[pid - 0x24].fValue2;
    } else if (pid >= 0x2C && pid <= 0x2F) {
        // One array holds all four, though the table gives PID 0x2D the signed trim range and the
        // others 0 to 100.
        SetReal(out, v.fPid2C_2F[pid - 0x2C]);
    } else if (pid >= 0x34 && pid <= 0x3B) {
        out->iKind = MONITOR_VALUE_REAL;
        if (pair)
            out->dValue = sub == 0 ? static_cast<double>(v.stPid34_3B[pid - 0x34].fRatio)
                                   : v.stPid34_3B[pid - 0x34].dCurrent;
    } else if (pid >= 0x3C && pid <= 0x3F) {
        SetReal(out, v.fPid3C_3F[pid - 0x3C]);
    } else if (pid >= 0x47 && pid <= 0x4C) {
        SetReal(out, v.fPid47_4C[pid - 0x47]);
    }
}

void VSItemGetValueText(CConfigCtrl* config, int pid, int sub, const tagMonitorValue_t* value,
                        tagMonitorItemValue_t* out)
{
    if (out == nullptr)
        return;
    // Done before anything can fail, so each early return below leaves a reset text instead of
    // whatever out held before.
    ItemTextReset(out, value);
    if (value == nullptr)
        return;
    // Enumerations are named by the configuration alone: without it, or when it has no text for
    // the value, no number is shown in its place.
    if (value->iKind == MONITOR_VALUE_ENUM) {
        if (config == nullptr)
            return;
        char16_t wide[128] = {};
        if (GetEnumText(config, pid, sub, value->iValue, wide) == 0)
            ItemTextSetWide(out, wide);
        return;
    }
    // Whole numbers and reals share this path; the table's decimals decide the digits, such as one
    // for PID 0x0E and three for PID 0x42.
    char text[ITEM_TEXT_NARROW] = {};
    if (ItemFormatValueText(text, sizeof(text), *value, VSItemGetDecimals(pid, sub)) == 0)
        ItemTextSetNarrow(out, text);
}

int VSItemHasValue(int pid, int sub, const tagVSSample_t* sample)
{
    // The tests run from the general to the particular: engine type, answer, monitor, and last the
    // value itself. Each can only rule the item out, so a result of 1 means that none of them
    // objected.
    if (sample == nullptr)
        return 0;
    // The monitor items of bytes C and D carry spark-ignition titles: on a
    // compression-ignition engine most of those bits stand for another
    // monitor, and a value under the wrong name would mislead, so such an
    // item has none there.
    const int bit = pid == 0x01 ? sub - 5 : (pid == 0x41 ? sub - 3 : -1);
    // Subs 5 to 12 of PID 0x01 and 3 to 10 of PID 0x41 both map to bits 0 to 7. Byte B's monitors
    // come out negative and skip this test, as do all other PIDs.
    if (bit >= 0 && bit <= 7 && VSDAIsSameOnBothEngines(bit) == 0 &&
        VSDAIsCompressionIgnition(sample->stValues) != 0)
        return 0;
    // A PID the car did not answer has no value at all.
    if (VSDAHasAnswer(sample->stValues, pid) == 0)
        return 0;
    // A monitor the car does not have (PID 0x01), or that does not run this
    // drive cycle (PID 0x41), runs no test: it is neither complete nor not.
    if (pid == 0x01 && sub >= 2 && MonitorAvailable(sample->stValues.ucPid01, sub, 2) == 0)
        return 0;
    // There is no lower limit on sub here as there is for PID 0x01, because all items of this PID
    // are monitors.
    if (pid == 0x41 && MonitorAvailable(sample->stValues.ucPid41, sub, 0) == 0)
        return 0;
    // Zeroed first because VSItemGetValue may leave fields unset, and the test below must not read
    // stray bytes. A NaN is how a real item says that it has no value; whole numbers have no such
    // mark.
    tagMonitorValue_t value;
    std::memset(&value, 0, sizeof(value));
    VSItemGetValue(pid, sub, sample, &value);
    return value.iKind == MONITOR_VALUE_REAL && std::isnan(value.dValue) ? 0 : 1;
}

// Stricter than VSItemHasValue: the car must also announce the PID in its support words and, for a
// sensor PID, have that sensor fitted. PID 0 fails here, since PidInSample starts at 1.
int VSItemIsInSample(int pid, int sub, const tagVSSample_t* sample)
{
    if (sample == nullptr)
        return 0;
    const tagVSDAValues_t& v = sample->stValues;
    // VSItemHasValue already leaves out a monitor the car lacks.
    if (PidInSample(v, pid) == 0 || VSItemHasValue(pid, sub, sample) == 0)
        return 0;
    if (pid == 0x01 || pid == 0x41)
        return 1;
    int sensor = -1;
    if (pid >= 0x14 && pid <= 0x1B)
        sensor = pid - 0x14;
    else if (pid >= 0x24 && pid <= 0x2B)
        sensor = pid - 0x24;
    else if (pid >= 0x34 && pid <= 0x3B)
        sensor = pid - 0x34;
    // Sensor 0 to 7 is the bit number in the sensors-present byte. PID 0x26 is sensor 2: a byte of
    // 0x33 has bit 2 clear, so the item is left out, while PID 0x28, sensor 4, stays.
    if (sensor >= 0) {
        // The sensors-present byte comes from PID 0x13 when the vehicle
        // announces it, else from PID 0x1D.
        const uint8_t present = PidInSample(v, 0x13) != 0 ? v.ucPid13 : v.ucPid1D;
        return (present >> sensor) & 1;
    }
    // The remaining PIDs belong to no single sensor, so support and a value are enough.
    return 1;
}

} // namespace Obd2Core
