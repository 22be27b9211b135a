/*
 * Describes the phone-sensor angles with fixed integer kind, unit and ranges, and reads them from
 * a sample. ESItemGetValue does not look at the support bits, so ESItemIsInSample has to tell a
 * present angle from an absent one. ESItemGetValueText formats the value read.
 */
#include "core/samples/ESItem.h"

#include "core/samples/ItemTextTools.h"

namespace Obd2Core {

namespace {

bool Known(int type)
{
    return type >= ES_TYPE_ANGLE1 && type <= ES_TYPE_ANGLE3;
}

} // namespace

int ESItemGetValueKind(int /*type*/, int /*sub*/)
{
    return MONITOR_VALUE_INT;
}

int ESItemGetUnitType(int /*type*/, int /*sub*/)
{
    return 19; // "Angle"
}

void ESItemGetValueRange(int type, int /*sub*/, tagMonitorValue_t* min, tagMonitorValue_t* max)
{
    // An unknown type leaves both outputs as the caller had them.
    if (min == nullptr || max == nullptr || !Known(type))
        return;
    min->iKind = MONITOR_VALUE_INT;
    max->iKind = MONITOR_VALUE_INT;
    if (type == ES_TYPE_ANGLE3) {
        min->iValue = 0;
        max->iValue = 360;
    } else {
        min->iValue = -180;
        max->iValue = 180;
    }
}

int ESItemGetEnumCount(int /*type*/, int /*sub*/)
{
    return 0;
}

int ESItemGetEnumIndex(int /*type*/, int /*sub*/, int /*n*/)
{
    return 0;
}

int ESItemGetSampleValueKind(int type, int /*sub*/)
{
    return Known(type) ? 3 : 0;
}

int ESItemGetDecimals(int /*type*/, int /*sub*/)
{
    return 0;
}

void ESItemGetValue(int type, int /*sub*/, const tagESSample_t* sample, tagMonitorValue_t* out)
{
    if (sample == nullptr || out == nullptr || !Known(type))
        return;
    out->iKind = MONITOR_VALUE_INT;
    // Types start at 1 and the array at 0, so type 3 reads sValue[2]; the Known test keeps the
    // index in bounds.
    out->iValue = sample->sValue[type - 1];
}

void ESItemGetValueText(CConfigCtrl* /*config*/, int /*type*/, int /*sub*/,
                        const tagMonitorValue_t* value, tagMonitorItemValue_t* out)
{
    if (out == nullptr)
        return;
    // Runs before the null test, so out is reset even when there is no value to format.
    ItemTextReset(out, value);
    if (value == nullptr)
        return;
    char text[ITEM_TEXT_NARROW] = {};
    ItemFormatIntText(text, sizeof(text), value->iValue);
    ItemTextSetNarrow(out, text);
}

int ESItemIsInSample(int type, int /*sub*/, const tagESSample_t* sample)
{
    if (sample == nullptr)
        return 0;
    // In the sample's layout type 3 is bit 0x80 >> 2 = 0x20 of byte 0.
    return ItemTestTypeBit(sample->ucSupport, sizeof(sample->ucSupport), type);
}

} // namespace Obd2Core
