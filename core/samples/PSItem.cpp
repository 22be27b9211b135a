/*
 * Describes the position items and turns a position sample into values and display texts. Kind,
 * unit and condense value come from one constant table, while ranges, values and texts are chosen
 * by a switch on the type. Data passes from the sample through PSItemGetValue into a tagged value,
 * which PSItemGetValueText then formats. Nothing is kept between calls, and presence has to be
 * asked separately through PSItemIsInSample, because reading a value does not check it.
 */
#include "core/samples/PSItem.h"

#include <cstdio>
#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "core/samples/ItemTextTools.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// Rows are found by position, type - 1, so their order must follow the type numbers.
struct PSRow {
    int kind;
    int unit;
    int condense;
};

// Rows of types 1 to 7.
constexpr PSRow kRows[7] = {
    {MONITOR_VALUE_ENUM, 0, 3},   // 1 fix kind
    {MONITOR_VALUE_INT, 15, 3},   // 2 accuracy, m
    {MONITOR_VALUE_POINT, 19, 3}, // 3 position
    {MONITOR_VALUE_INT, 15, 3},   // 4 altitude, m
    {MONITOR_VALUE_INT, 19, 3},   // 5 course, degrees
    {MONITOR_VALUE_TIME, 0, 0},   // 6 fix time
    {MONITOR_VALUE_INT, 6, 3},    // 7 speed, km/h
};

// Null for a type outside 1 to 7; callers answer that with their own fallback, -1 for the kind and
// 0 for unit and condense.
const PSRow* Row(int type)
{
    return (type >= 1 && type <= 7) ? &kRows[type - 1] : nullptr;
}

void SetInt(tagMonitorValue_t* v, int kind, int32_t value)
{
    v->iKind = kind;
    v->iValue = value;
}

// The zeroed record leaves the time of day at 00:00:00, so the result stands for the start of 1
// January.
int32_t LocalTimeOf(int year)
{
    _tagSysDateTime_t dt;
    std::memset(&dt, 0, sizeof(dt));
    dt.year = year;
    dt.month = 1;
    dt.day = 1;
    return SysDateTimeToTime(&dt);
}

} // namespace

int PSItemGetValueKind(int type, int /*sub*/)
{
    const PSRow* row = Row(type);
    // An unknown type has no kind: answer the item table's "unknown" rather
    // than echoing the type back as if it were a kind.
    return row != nullptr ? row->kind : -1;
}

int PSItemGetUnitType(int type, int /*sub*/)
{
    const PSRow* row = Row(type);
    return row != nullptr ? row->unit : 0;
}

// An unknown type leaves both records untouched, so the caller should preset them if it may ask
// for one.
void PSItemGetValueRange(int type, int /*sub*/, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    if (min == nullptr || max == nullptr)
        return;
    switch (type) {
    case PS_TYPE_FIX_KIND:
        SetInt(min, MONITOR_VALUE_ENUM, 1);
        SetInt(max, MONITOR_VALUE_ENUM, 2);
        break;
    case PS_TYPE_ACCURACY:
        SetInt(min, MONITOR_VALUE_INT, 0);
        SetInt(max, MONITOR_VALUE_INT, 10000);
        break;
    case PS_TYPE_POINT:
        min->iKind = MONITOR_VALUE_POINT;
        min->ptValue = {0, 0};
        max->iKind = MONITOR_VALUE_POINT;
        max->ptValue = {2147483647, 2147483647};
        break;
    case PS_TYPE_ALTITUDE:
        SetInt(min, MONITOR_VALUE_INT, -400);
        SetInt(max, MONITOR_VALUE_INT, 10000);
        break;
    case PS_TYPE_COURSE:
        SetInt(min, MONITOR_VALUE_INT, 0);
        SetInt(max, MONITOR_VALUE_INT, 360);
        break;
    case PS_TYPE_FIX_TIME:
        SetInt(min, MONITOR_VALUE_TIME, LocalTimeOf(1980));
        SetInt(max, MONITOR_VALUE_TIME, LocalTimeOf(2030));
        break;
    case PS_TYPE_SPEED:
        SetInt(min, MONITOR_VALUE_INT, 0);
        SetInt(max, MONITOR_VALUE_INT, 300);
        break;
    default:
        break;
    }
}

int PSItemGetEnumCount(int type, int /*sub*/)
{
    return type == PS_TYPE_FIX_KIND ? 2 : 0;
}

// Maps a position in the list to the enum value: 0 gives 1 and any other n gives 2, the same two
// values the range reports.
int PSItemGetEnumIndex(int type, int /*sub*/, int n)
{
    if (type != PS_TYPE_FIX_KIND)
        return 0;
    return n == 0 ? 1 : 2;
}

int PSItemGetSampleValueKind(int type, int /*sub*/)
{
    const PSRow* row = Row(type);
    return row != nullptr ? row->condense : 0;
}

int PSItemGetDecimals(int /*type*/, int /*sub*/)
{
    return 0;
}

// Does not look at the support bitmap, so a field the sample lacks is copied as it stands; an
// unknown type leaves out unchanged.
void PSItemGetValue(int type, int /*sub*/, const tagPSSample_t* sample, tagMonitorValue_t* out)
{
    if (sample == nullptr || out == nullptr)
        return;
    switch (type) {
    case PS_TYPE_FIX_KIND: SetInt(out, MONITOR_VALUE_ENUM, sample->iFixKind); break;
    case PS_TYPE_ACCURACY: SetInt(out, MONITOR_VALUE_INT, sample->iAccuracy); break;
    case PS_TYPE_POINT:
        out->iKind = MONITOR_VALUE_POINT;
        out->ptValue = sample->ptPos;
        break;
    case PS_TYPE_ALTITUDE: SetInt(out, MONITOR_VALUE_INT, sample->iAltitude); break;
    case PS_TYPE_COURSE: SetInt(out, MONITOR_VALUE_INT, sample->iCourse); break;
    case PS_TYPE_FIX_TIME: SetInt(out, MONITOR_VALUE_TIME, sample->iFixTime); break;
    case PS_TYPE_SPEED: SetInt(out, MONITOR_VALUE_INT, sample->iSpeed); break;
    default: break;
    }
}

// The record is reset first, so each early return still leaves the value with an empty text. The
// type, not the value's kind, picks the member that is formatted; both must belong together.
void PSItemGetValueText(CConfigCtrl* config, int type, int /*sub*/, const tagMonitorValue_t* value,
                        tagMonitorItemValue_t* out)
{
    if (out == nullptr)
        return;
    ItemTextReset(out, value);
    if (value == nullptr)
        return;
    char text[ITEM_TEXT_NARROW] = {};
    switch (type) {
    case PS_TYPE_FIX_KIND: {
        if (config == nullptr)
            return;
        // 128 units is also the most that ItemTextSetWide reads, so it stays inside this buffer
        // even without a terminator.
        char16_t wide[128] = {};
        if (config->GetPosText(value->iValue, wide) == 0)
            ItemTextSetWide(out, wide);
        return;
    }
    case PS_TYPE_ACCURACY:
    case PS_TYPE_ALTITUDE:
    case PS_TYPE_COURSE:
    case PS_TYPE_SPEED:
        ItemFormatIntText(text, sizeof(text), value->iValue);
        break;
    case PS_TYPE_POINT:
        ItemFormatPointText(text, sizeof(text), value->ptValue);
        break;
    case PS_TYPE_FIX_TIME: {
        _tagSysDateTime_t dt;
        std::memset(&dt, 0, sizeof(dt));
        SysTimeToDateTime(value->iValue, &dt);
        // The year is cut to two digits and seconds are shown, unlike ItemFormatTimeText: 5 March
        // 2024, 7:08:09 reads "24-03-05 07:08:09".
        std::snprintf(text, sizeof(text), "%02d-%02d-%02d %02d:%02d:%02d", dt.year % 100, dt.month,
                      dt.day, dt.hour, dt.minute, dt.second);
        break;
    }
    default:
        return;
    }
    ItemTextSetNarrow(out, text);
}

// Type 3 tests bit 0x20 of byte 0. The table is not consulted, so types 8 to 256 are answered from
// the bitmap too.
int PSItemIsInSample(int type, int /*sub*/, const tagPSSample_t* sample)
{
    if (sample == nullptr)
        return 0;
    return ItemTestTypeBit(sample->ucSupport, sizeof(sample->ucSupport), type);
}

} // namespace Obd2Core
