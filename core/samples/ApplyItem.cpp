/*
 * Answers questions about the derived drive items from one constant table: value kind, unit,
 * range, sampling kind and decimals, and reads an item's current figure out of a sample by its
 * byte offset. Every table lookup goes through Row, which turns the type into a table index and
 * gives null for a type outside 1 to 17; the plain getters then answer 0. Nothing here changes
 * between calls, so the functions can be called in any order.
 */
#include "core/samples/ApplyItem.h"

#include <cstddef>
#include <cstring>

#include "core/samples/ItemTextTools.h"

namespace Obd2Core {

namespace {

struct ApplyRow {
    int kind;
    int unit;
    double min;
    double max;
    int condense;
    int decimals;
    // Must point at a float when kind is MONITOR_VALUE_REAL and at an int32_t otherwise.
    // ApplyItemGetValue trusts the kind, so a mismatched row still compiles but yields the wrong
    // number.
    size_t offset; // field of the sample
};

#define APPLY_FIELD(f) offsetof(tagApplySample_t, f)

// Rows of types 1 to 17.
const ApplyRow kRows[17] = {
    {MONITOR_VALUE_INT, 9, 0, 21600, 0, 0, APPLY_FIELD(iDriveTime)},
    {MONITOR_VALUE_INT, 9, 0, 7200, 0, 0, APPLY_FIELD(iIdleTime)},
    {MONITOR_VALUE_INT, 9, 0, 28800, 0, 0, APPLY_FIELD(iTotalTime)},
    {MONITOR_VALUE_INT, 9, 0, 3600, 0, 0, APPLY_FIELD(iHeartTime)},
    {MONITOR_VALUE_REAL, 39, 0.0, 40.0, 3, 3, APPLY_FIELD(fIdleFuelRate)},
    {MONITOR_VALUE_REAL, 40, 0.0, 40.0, 3, 3, APPLY_FIELD(fDriveFuelRate)},
    {MONITOR_VALUE_REAL, 40, 0.0, 40.0, 3, 3, APPLY_FIELD(fAvgFuelRate)},
    {MONITOR_VALUE_REAL, 37, 0.0, 800.0, 0, 3, APPLY_FIELD(fIdleFuel)},
    {MONITOR_VALUE_REAL, 37, 0.0, 800.0, 0, 3, APPLY_FIELD(fDriveFuel)},
    {MONITOR_VALUE_REAL, 37, 0.0, 1600.0, 0, 3, APPLY_FIELD(fTotalFuel)},
    {MONITOR_VALUE_REAL, 20, 0.0, 10000.0, 0, 2, APPLY_FIELD(fIdleCost)},
    {MONITOR_VALUE_REAL, 20, 0.0, 10000.0, 0, 2, APPLY_FIELD(fDriveCost)},
    {MONITOR_VALUE_REAL, 20, 0.0, 10000.0, 0, 2, APPLY_FIELD(fTotalCost)},
    {MONITOR_VALUE_REAL, 41, -50.0, 50.0, 3, 2, APPLY_FIELD(fVSAccSpeed)},
    {MONITOR_VALUE_INT, 15, 0, 2000000, 0, 0, APPLY_FIELD(iVSDistance)},
    {MONITOR_VALUE_REAL, 41, -50.0, 50.0, 3, 2, APPLY_FIELD(fPSAccSpeed)},
    {MONITOR_VALUE_INT, 15, 0, 2000000, 0, 0, APPLY_FIELD(iPSDistance)},
};

#undef APPLY_FIELD

const ApplyRow* Row(int type)
{
    // The position in the table is the type: type 1 is kRows[0] and type 17 is kRows[16]. Rows
    // must therefore keep the order of ApplyTypeEnum, and a new type needs its row and a higher
    // limit here.
    return (type >= 1 && type <= 17) ? &kRows[type - 1] : nullptr;
}

void SetBound(tagMonitorValue_t* v, const ApplyRow& row, double bound)
{
    v->iKind = row.kind;
    // Only the member that belongs to the kind is written; the other keeps what the caller had in
    // it.
    if (row.kind == MONITOR_VALUE_REAL)
        v->dValue = bound;
    else
        v->iValue = static_cast<int32_t>(bound);
}

} // namespace

int ApplyItemGetValueKind(int type, int /*sub*/)
{
    const ApplyRow* row = Row(type);
    return row != nullptr ? row->kind : 0;
}

int ApplyItemGetUnitType(int type, int /*sub*/)
{
    const ApplyRow* row = Row(type);
    return row != nullptr ? row->unit : 0;
}

void ApplyItemGetValueRange(int type, int /*sub*/, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    const ApplyRow* row = Row(type);
    // In these cases neither bound is touched, so a caller must not read them without presetting
    // them.
    if (row == nullptr || min == nullptr || max == nullptr)
        return;
    SetBound(min, *row, row->min);
    SetBound(max, *row, row->max);
}

int ApplyItemGetEnumCount(int /*type*/, int /*sub*/)
{
    return 0;
}

int ApplyItemGetEnumIndex(int /*type*/, int /*sub*/, int /*n*/)
{
    return 0;
}

int ApplyItemGetSampleValueKind(int type, int /*sub*/)
{
    const ApplyRow* row = Row(type);
    return row != nullptr ? row->condense : 0;
}

int ApplyItemGetDecimals(int type, int /*sub*/)
{
    const ApplyRow* row = Row(type);
    return row != nullptr ? row->decimals : 0;
}

void ApplyItemGetValue(int type, int /*sub*/, const tagApplySample_t* sample, tagMonitorValue_t* out)
{
    if (out == nullptr)
        return;
    *out = tagMonitorValue_t{};
    // The output is already cleared here, so an unknown type or a null sample leaves a zeroed
    // value, not the caller's old one.
    const ApplyRow* row = Row(type);
    if (row == nullptr || sample == nullptr)
        return;
    // Type 5, for example, uses kRows[4], whose field fIdleFuelRate lies 56 bytes into the sample
    // and is copied as a float.
    const unsigned char* field = reinterpret_cast<const unsigned char*>(sample) + row->offset;
    out->iKind = row->kind;
    if (row->kind == MONITOR_VALUE_REAL) {
        float f;
        std::memcpy(&f, field, sizeof(f));
        out->dValue = f;
    } else {
        int32_t i;
        std::memcpy(&i, field, sizeof(i));
        out->iValue = i;
    }
}

void ApplyItemGetValueText(CConfigCtrl* /*config*/, int type, int /*sub*/,
                           const tagMonitorValue_t* value, tagMonitorItemValue_t* out)
{
    if (out == nullptr)
        return;
    ItemTextReset(out, value);
    if (value == nullptr)
        return;
    // The text is handed over only when the formatter returns 0; otherwise the output stays as
    // ItemTextReset left it.
    char text[ITEM_TEXT_NARROW] = {};
    // Enumerations have no texts in this family.
    if (ItemFormatValueText(text, sizeof(text), *value, ApplyItemGetDecimals(type, 0)) == 0)
        ItemTextSetNarrow(out, text);
}

} // namespace Obd2Core
