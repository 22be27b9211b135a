/*
 * Derives what a meter shows from its item id: default ranges and scale, flags and position,
 * permitted graphic types and statistics, and the texts. InitMeterInfo builds a whole record by
 * clearing it, storing the item, filling the base info from the defaults table, then adding the
 * layout, which reads the item back from the record. The item's value kind decides how numbers are
 * stored, which graphics are offered and how a value is printed. Title, description and unit
 * prefer the meter's own text and turn to the configuration when it is empty. Nothing is kept
 * between calls; results go into the caller's buffers.
 */
#include "core/dashboard/VIMeterRules.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/dashboard/DataItemOps.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CVIRel.h"

namespace Obd2Core {

namespace {

using Row = tagMeterDefaultRow_t;

// Rows of the meter defaults table; the dynamic graph's time axis has 10
// divisions unless a row says otherwise.
constexpr Row R(double mn, double mx, double nmn, double nmx, double init, int scale, int mult, int dec, int dynSec,
                int dynScale = 10)
{
    // The five range numbers are raw, before division by mult. Item 4 has maximum 8000, mult 1000
    // and 3 decimals, so its maximum prints as 8.000.
    return Row{mn, mx, nmn, nmx, init, scale, mult, dec, dynSec, dynScale};
}

// Some id ranges interleave two quantities, and parity picks the row: 1058 gets 0 to 1.2 while its
// neighbour 1059 gets -100 to 100.
bool Even(int v) { return (v % 2) == 0; }

// Returns at the first match and leaves row untouched when there is none. No id matches two rows
// at present, so their order is free; keep it so when adding a range, or the earlier line hides
// the later one.
bool FindRow(int item, Row* row)
{
    // Short alias that keeps the one-line rows below readable.
    const int i = item;
    if (i == 1) { *row = R(1, 2, 1, 2, 2, 1, 1, 0, 300); return true; }
    if (i == 2) { *row = R(0, 1000, 0, 100, 1000, 10, 100, 2, 300); return true; }
    if (i == 4) { *row = R(-2000, 8000, -2000, 8000, 0, 10, 1000, 3, 300); return true; }
    if (i == 5 || i == 258) { *row = R(0, 360, 0, 360, 0, 36, 10, 1, 10); return true; }
    if (i == 7 || i == 1052) { *row = R(0, 200, 0, 120, 0, 10, 10, 1, 10); return true; }
    if (i == 256 || i == 257) { *row = R(-180, 180, -40, 40, 0, 36, 10, 1, 10); return true; }
    if (i == 1024) { *row = R(0, 100, 0, 0, 0, 10, 10, 1, 300); return true; }
    if (i == 1025) { *row = R(0, 1, 0, 1, 0, 1, 1, 0, 30); return true; }
    if ((i >= 1026 && i <= 1036) || i == 1075) { *row = R(0, 1, 0, 1, 0, 1, 1, 0, 300); return true; }
    if (i == 1037 || i == 1038) { *row = R(0, 5, 0, 5, 0, 5, 1, 0, 300); return true; }
    if (i == 1039 || i == 1056 || i == 1096) { *row = R(0, 100, 0, 100, 0, 10, 10, 2, 20); return true; }
    if (i == 1040) { *row = R(0, 200, 80, 120, 0, 10, 10, 1, 30); return true; }
    if ((i >= 1041 && i <= 1048) || (i >= 1059 && i <= 1073 && !Even(i)) || i == 1097) {
        *row = R(-100, 100, -100, 100, 0, 10, 10, 2, 20);
        return true;
    }
    if (i == 1049) { *row = R(0, 600, 0, 600, 0, 12, 10, 1, 10); return true; }
    if (i == 1050 || i == 1103) { *row = R(0, 200, 0, 200, 0, 10, 10, 1, 10); return true; }
    if (i == 1051) { *row = R(0, 10000, 0, 4000, 0, 10, 1000, 3, 10); return true; }
    if (i == 1053) { *row = R(-60, 60, -60, 60, 0, 12, 10, 1, 20); return true; }
    if (i == 1054) { *row = R(-40, 160, -40, 160, 0, 10, 10, 1, 30); return true; }
    if (i == 1055) { *row = R(0, 600, 0, 600, 0, 12, 10, 3, 20); return true; }
    if (i == 1057) { *row = R(0, 2, 0, 2, 0, 2, 1, 0, 30); return true; }
    // Twelve divisions over 1.2 put a mark at each 0.1. The fraction survives only for real items,
    // since SetValue cuts integers.
    if (i >= 1058 && i <= 1072 && Even(i)) { *row = R(0, 1.2, 0, 1.2, 0, 12, 1, 3, 20); return true; }
    if (i == 1074) { *row = R(0, 16, 0, 16, 5, 16, 1, 0, 300); return true; }
    // The raw maximum of 36000 divided by 3600 is shown as 10.00.
    if (i == 1076) { *row = R(0, 36000, 0, 10800, 0, 10, 3600, 2, 300); return true; }
    if (i == 1077) { *row = R(0, 1000, 0, 100, 0, 10, 100, 2, 300); return true; }
    // The one row that sets its own time axis: 20 divisions over 20 seconds, one per second.
    if (i == 1078) { *row = R(0, 6000, 0, 6000, 0, 12, 100, 5, 20, 20); return true; }
    if (i == 1079) { *row = R(0, 600000, 0, 600000, 0, 12, 10000, 4, 20); return true; }
    if (i >= 1080 && i <= 1094 && Even(i)) { *row = R(0, 2, 0, 2, 0, 10, 1, 3, 20); return true; }
    if (i >= 1081 && i <= 1095 && !Even(i)) { *row = R(0, 8, 0, 8, 0, 8, 1, 3, 20); return true; }
    if (i == 1098 || i == 1138) { *row = R(0, 100, 0, 100, 0, 10, 10, 2, 10); return true; }
    if (i == 1099) { *row = R(0, 100, 20, 100, 0, 10, 10, 1, 300); return true; }
    if (i == 1100) { *row = R(0, 200, 0, 200, 0, 10, 10, 1, 300); return true; }
    if (i == 1101) { *row = R(0, 60000, 0, 60000, 0, 10, 1000, 3, 300); return true; }
    if (i == 1102) { *row = R(-8000, 8000, -8000, 8000, 0, 10, 100, 4, 10); return true; }
    if ((i >= 1104 && i <= 1118 && Even(i)) || i == 1137) { *row = R(0, 2, 0, 2, 0, 10, 1, 3, 10); return true; }
    if (i >= 1105 && i <= 1119 && !Even(i)) { *row = R(-100, 100, -100, 100, 0, 10, 10, 4, 10); return true; }
    if (i >= 1120 && i <= 1123) { *row = R(0, 6000, 0, 6000, 0, 12, 100, 3, 10); return true; }
    if (i >= 1124 && i <= 1134) { *row = R(0, 1, 0, 1, 0, 1, 1, 0, 10); return true; }
    if (i == 1135) { *row = R(0, 20, 8, 16, 0, 10, 1, 3, 10); return true; }
    if (i == 1136) { *row = R(0, 30000, 0, 30000, 0, 10, 1000, 4, 10); return true; }
    if (i == 1139) { *row = R(-40, 60, -10, 30, 0, 10, 10, 1, 300); return true; }
    if (i >= 1140 && i <= 1145) { *row = R(0, 100, 0, 100, 0, 10, 1, 1, 10); return true; }
    if (i == 1146 || i == 1147) { *row = R(0, 60000, 0, 60000, 0, 10, 60, 1, 600); return true; }
    if (i >= 4096 && i <= 4098) { *row = R(0, 864000, 0, 864000, 0, 12, 3600, 1, 600); return true; }
    if (i == 4099) { *row = R(0, 600, 10, 300, 0, 12, 10, 0, 30); return true; }
    if (i >= 4100 && i <= 4102) { *row = R(0, 30, 0, 16, 0, 10, 1, 2, 30); return true; }
    if (i >= 4103 && i <= 4105) { *row = R(0, 300, 0, 300, 0, 10, 10, 2, 10); return true; }
    if (i >= 4106 && i <= 4108) { *row = R(0, 2000, 0, 2000, 0, 10, 100, 2, 600); return true; }
    if (i == 4109 || i == 4111) { *row = R(-10, 10, -5, 5, 0, 10, 1, 2, 10); return true; }
    if (i == 4110 || i == 4112) { *row = R(0, 500000, 0, 500000, 0, 10, 1000, 1, 600); return true; }
    return false;
}

// Stores a table number in the form the item's kind calls for. Kinds other than real, int and enum
// keep just the kind, with the number left at zero.
void SetValue(tagMonitorValue_t* v, int kind, double number)
{
    // Values are compared byte-wise as part of the meter record, so bytes the chosen kind does not
    // use must be zero too.
    std::memset(v, 0, sizeof(*v));
    v->iKind = kind;
    if (kind == MONITOR_VALUE_REAL) {
        v->dValue = number;
    } else if (kind == MONITOR_VALUE_INT || kind == MONITOR_VALUE_ENUM) {
        // The cast cuts toward zero: 1.2 becomes 1.
        v->iValue = static_cast<int32_t>(number);
    }
}

// Enums are left out although SetValue stores them as integers: they are shown as text, not on a
// scale.
bool IsNumericKind(int kind) { return kind == MONITOR_VALUE_INT || kind == MONITOR_VALUE_REAL; }

// The item's "VIRel" title into a 128-unit buffer (empty without a
// configuration).
void ItemTitle(CConfigCtrl* config, int item, char16_t out[128])
{
    std::memset(out, 0, 128 * sizeof(char16_t));
    if (config != nullptr && config->GetVIRel() != nullptr) {
        config->GetVIRel()->GetTitle(item, out);
    }
}

// Decimals kept for a display text: a board from elsewhere may carry any
// number, the text holds at most a few.
int ClampDecimals(int d)
{
    // A negative precision would make snprintf fall back to six decimals, so -3 becomes 0; at the
    // other end 40 becomes 15.
    if (d < 0) {
        return 0;
    }
    return d > 15 ? 15 : d;
}

} // namespace

void GetItemMeterDefaults(int item, tagMeterDefaultRow_t* row)
{
    if (row == nullptr) {
        return;
    }
    // The result of FindRow is ignored, so this clearing is what gives an item without a row its
    // zeros.
    std::memset(row, 0, sizeof(*row));
    FindRow(item, row);
}

void GetMeterDefaultBaseInfo(int item, tagVIMeterBaseInfo_t* base)
{
    if (base == nullptr) {
        return;
    }
    // Also leaves title, desc and unit empty, which is how the text functions know to ask the
    // configuration.
    std::memset(base, 0, sizeof(*base));
    const int kind = GetItemValueKind(item);
    // Needs no initial value, because GetItemMeterDefaults clears it before the look-up.
    Row row;
    GetItemMeterDefaults(item, &row);
    SetValue(&base->minValue, kind, row.minValue);
    SetValue(&base->maxValue, kind, row.maxValue);
    SetValue(&base->normalMinValue, kind, row.normalMinValue);
    SetValue(&base->normalMaxValue, kind, row.normalMaxValue);
    SetValue(&base->myInitValue, kind, row.myInitValue);
    base->scaleCnt = row.scaleCnt;
    base->unitMultipeBit = row.unitMultipeBit;
    base->holdDecimalBitCnt = row.holdDecimalBitCnt;
    base->dynaXAxisSecond = row.dynaXAxisSecond;
    base->dynaXAxisScaleCnt = row.dynaXAxisScaleCnt;
}

// Needs info->itemId to be set already. Flags, version and position are overwritten; uuid and base
// info stay as they are.
void SetMeterDefaultLayout(tagVIUnitMeterInfo_t* info, float aspect)
{
    if (info == nullptr) {
        return;
    }
    info->flags = VI_METER_FLAG_SHOWED;
    info->version = 1;
    info->pos.leftVertexRatio = 0.0f;
    info->pos.topVertexRatio = 0.0f;
    // Zero would give the meter no height in the last branch, and NaN would spread into the
    // ratios, so both get a plain half by half.
    if (aspect == 0.0f || std::isnan(aspect)) {
        info->pos.rightVertexRatio = 0.5f;
        info->pos.bottomVertexRatio = 0.5f;
    } else if (aspect > 1.0f) {
        // Shrinking the longer side keeps the meter square if aspect is width over height: a 2000
        // by 1000 board has aspect 2, so the ratios are 0.25 and 0.5, or 500 units each way.
        info->pos.rightVertexRatio = 0.5f / aspect;
        info->pos.bottomVertexRatio = 0.5f;
    } else {
        info->pos.rightVertexRatio = 0.5f;
        info->pos.bottomVertexRatio = 0.5f * aspect;
    }
    const int item = info->itemId;
    const int kind = GetItemValueKind(item);
    // These kinds have no scale to draw on, so they start as text. A kind in neither branch leaves
    // the graphic bits at zero.
    if (kind == MONITOR_VALUE_ENUM || kind == MONITOR_VALUE_TIME || kind == MONITOR_VALUE_POINT) {
        info->flags |= static_cast<uint32_t>(VI_METER_GRAPHIC_TEXT) << VI_METER_GRAPHIC_SHIFT;
    } else if (IsNumericKind(kind)) {
        info->flags |= static_cast<uint32_t>(VI_METER_GRAPHIC_CIR) << VI_METER_GRAPHIC_SHIFT;
    }
    info->flags |= VI_METER_FLAG_STAT1;
    // Kind -1 gets statistics and unit as well, though no graphic type. A numeric item with every
    // statistic ends with flags 0x17F; an enum ends with 0x523.
    if (IsNumericKind(kind) || kind == -1) {
        // The argument is a statistic code, not a flag bit: code 2 maps to VI_METER_FLAG_STAT2,
        // which is 0x04.
        if (IsItemSupportStatValue(item, 2) != 0) {
            info->flags |= VI_METER_FLAG_STAT2;
        }
        if (IsItemSupportStatValue(item, 4) != 0) {
            info->flags |= VI_METER_FLAG_STAT3;
        }
        if (IsItemSupportStatValue(item, 16) != 0) {
            info->flags |= VI_METER_FLAG_STAT4;
        }
        info->flags |= VI_METER_FLAG_UNIT;
    }
    info->flags |= VI_METER_FLAG_TITLE;
}

void InitMeterInfo(int item, const _taguuid_t& uuid, tagVIUnitMeterInfo_t* info, float aspect)
{
    if (info == nullptr) {
        return;
    }
    // Clears padding and unused text too, as records are compared byte-wise.
    std::memset(info, 0, sizeof(*info));
    // Must come before SetMeterDefaultLayout, which takes the item from the record to choose the
    // graphic and statistics.
    info->itemId = item;
    info->uuid = uuid;
    GetMeterDefaultBaseInfo(item, &info->baseInfo);
    SetMeterDefaultLayout(info, aspect);
}

// Upper bound for the idx of GetMeterSupportGraphicTypeByIdx; change the two together.
int GetMeterSupportGraphicTypeCnt(int item) { return IsNumericKind(GetItemValueKind(item)) ? 5 : 1; }

int GetMeterSupportGraphicTypeByIdx(int item, int idx)
{
    if (IsNumericKind(GetItemValueKind(item)) && idx >= 0 && idx <= 4) {
        // Works because the graphic types are numbered 1 to 5 without gaps: idx 0 is the circle,
        // idx 4 the text. An index out of range also gives text.
        return idx + 1;
    }
    return VI_METER_GRAPHIC_TEXT;
}

// Text suits every item. For a numeric item the type itself is not examined, so the answer is 1
// whatever number is passed.
int IsItemSupportGraphicType(int item, int type)
{
    return (IsNumericKind(GetItemValueKind(item)) || type == VI_METER_GRAPHIC_TEXT) ? 1 : 0;
}

// Takes one code at a time: a sum such as 6, for minimum and maximum together, falls to the
// default and gives 0.
int IsItemSupportStatValue(int item, int statistic)
{
    switch (statistic) {
    case 1:
        return 1;
    case 2:
    case 4:
        return (item == 3 || item == 6 || item == 4102) ? 0 : 1;
    case 8:
        return item == 4102 ? 0 : 1;
    case 16:
        // Items 1077, 1100 and 1101 have a minimum and maximum but no average.
        return (item == 3 || item == 6 || item == 4102 || item == 1077 || item == 1100 || item == 1101) ? 0 : 1;
    default:
        return 0;
    }
}

void GetMeterTitleText(CConfigCtrl* config, int item, const char16_t* ownTitle, char16_t out[64])
{
    if (out == nullptr) {
        return;
    }
    // ownTitle is handed on directly, so it must be zero-terminated. A null or empty one selects
    // the configuration's title.
    if (ownTitle != nullptr && ownTitle[0] != 0) {
        SysWcsCpy(out, 64, ownTitle);
        return;
    }
    char16_t title[128];
    ItemTitle(config, item, title);
    SysWcsCpy(out, 64, title);
}

void GetMeterDescText(CConfigCtrl* config, int item, const tagVIMeterBaseInfo_t* base, char16_t out[512])
{
    if (out == nullptr) {
        return;
    }
    if (base != nullptr && base->desc[0] != 0) {
        // A stored description may fill all 512 units without a terminator, so it is copied and
        // cut at 511 before being used as a string.
        char16_t desc[512];
        std::memcpy(desc, base->desc, sizeof(desc));
        desc[511] = 0;
        SysWcsCpy(out, 512, desc);
        return;
    }
    char16_t title[128];
    ItemTitle(config, item, title);
    SysWcsCpy(out, 512, title);
}

void GetMeterUnitText(CConfigCtrl* config, int item, const tagVIMeterBaseInfo_t* base, char16_t out[16])
{
    if (out == nullptr) {
        return;
    }
    std::memset(out, 0, 16 * sizeof(char16_t));
    // The meter's own unit is used as it stands, with no multiple appended.
    if (base != nullptr && base->unit[0] != 0) {
        char16_t unit[16];
        std::memcpy(unit, base->unit, sizeof(unit));
        unit[15] = 0;
        SysWcsCpy(out, 16, unit);
        return;
    }
    char16_t name[128];
    std::memset(name, 0, sizeof(name));
    if (config != nullptr) {
        config->GetUnitName(GetItemUnitType(item), name);
    }
    // Without base info nothing is divided, so the plain unit name is right.
    const int multiple = base != nullptr ? base->unitMultipeBit : 1;
    if (multiple == 1) {
        SysWcsCpy(out, 16, name);
        return;
    }
    // The suffix is formatted with snprintf, hence the trip through narrow text and back.
    char narrow[300];
    std::memset(narrow, 0, sizeof(narrow));
    SysWcToMb(narrow, name, 256);
    char text[320];
    // Tells the reader what to multiply the shown number by: a unit named "km" with multiple 100
    // becomes "km(*100)".
    std::snprintf(text, sizeof(text), "%s(*%d)", narrow, multiple);
    char16_t wide[320];
    std::memset(wide, 0, sizeof(wide));
    SysMbToWc(wide, text, 320);
    SysWcsCpy(out, 16, wide);
}

void MeterValueToItemValue(CConfigCtrl* config, int item, const tagVIMeterBaseInfo_t* base,
                           const tagMonitorValue_t* value, tagMonitorItemValue_t* out)
{
    // On a null argument out is left untouched, not cleared.
    if (out == nullptr || value == nullptr || base == nullptr) {
        return;
    }
    std::memset(out, 0, sizeof(*out));
    // The stored value stays raw; only the text is divided by the multiple.
    out->stValue = *value;
    // A board from another user may carry a multiple of 0: show the value as is.
    const int multiple = base->unitMultipeBit != 0 ? base->unitMultipeBit : 1;
    const int decimals = ClampDecimals(base->holdDecimalBitCnt);
    char text[512];
    std::memset(text, 0, sizeof(text));
    switch (value->iKind) {
    case MONITOR_VALUE_INT:
        // With 2 decimals and multiple 100, 1234 prints as 12.34. Without decimals the integer
        // division cuts instead of rounding: 1299 gives 12.
        if (decimals != 0) {
            std::snprintf(text, sizeof(text), "%.*f", decimals,
                          static_cast<double>(value->iValue) / static_cast<double>(multiple));
        } else {
            // In 64 bits: INT_MIN / -1 does not fit an int.
            std::snprintf(text, sizeof(text), "%lld",
                          static_cast<long long>(value->iValue) / static_cast<long long>(multiple));
        }
        break;
    case MONITOR_VALUE_ENUM:
        GetItemValueText(config, item, value, out);
        // GetItemValueText is given the whole output record, so the raw value is set again
        // afterwards.
        out->stValue = *value;
        return;
    case MONITOR_VALUE_TIME: {
        _tagSysDateTime_t dt;
        std::memset(&dt, 0, sizeof(dt));
        // Time 0 skips the conversion, and the cleared fields print as 00-00-00 00:00:00.
        if (value->iValue != 0) {
            SysTimeToDateTime(value->iValue, &dt);
        }
        std::snprintf(text, sizeof(text), "%02d-%02d-%02d %02d:%02d:%02d", dt.year % 100, dt.month, dt.day, dt.hour,
                      dt.minute, dt.second);
        break;
    }
    case MONITOR_VALUE_REAL:
        // The largest double has 309 digits before the point; with sign, point and 15 decimals
        // that is 326 characters, which the buffer holds.
        std::snprintf(text, sizeof(text), "%.*f", decimals, value->dValue / static_cast<double>(multiple));
        break;
    default:
        // Other kinds return the raw value with an empty text.
        return;
    }
    SysMbToWc(out->szText, text, 512);
}

} // namespace Obd2Core
