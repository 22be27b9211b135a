#include "core/samples/ItemTextTools.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "systemlib/system/systemapi.h"

namespace Obd2Core {

void ItemTextReset(tagMonitorItemValue_t* out, const tagMonitorValue_t* value)
{
    std::memset(out, 0, sizeof(*out));
    if (value != nullptr)
        out->stValue = *value;
}

void ItemTextSetNarrow(tagMonitorItemValue_t* out, const char* text)
{
    constexpr int32_t units = static_cast<int32_t>(sizeof(out->szText) / sizeof(out->szText[0]));
    std::memset(out->szText, 0, sizeof(out->szText));
    SysMbToWc(out->szText, text, units);
    out->szText[units - 1] = 0;
}

void ItemTextSetWide(tagMonitorItemValue_t* out, const char16_t* text)
{
    std::memset(out->szText, 0, sizeof(out->szText));
    for (size_t i = 0; i < 128 && text[i] != 0; ++i)
        out->szText[i] = text[i];
}

void ItemFormatIntText(char* buf, size_t size, int32_t value)
{
    std::snprintf(buf, size, "%d", value);
}

void ItemFormatRealText(char* buf, size_t size, double value, int decimals)
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 9)
        decimals = 9;
    double scale = 1.0;
    for (int i = 0; i < decimals; ++i)
        scale *= 10.0;
    // Rounded half away from zero the way the report's number texts round
    // (half a last digit added to the magnitude, then cut), so a live item
    // and a report line of one reading show the same digits.
    double magnitude = std::fabs(value);
    // A value beyond the integer range (or not a number) must not reach the
    // integer conversion: clamp it so a garbled sample still gives a text.
    int32_t whole = 0;
    int32_t digits = 0;
    if (std::isnan(magnitude)) {
        magnitude = 0.0;
    } else if (magnitude + 0.5 / scale >= 2147483647.0) {
        whole = std::numeric_limits<int32_t>::max();
    } else if (magnitude != 0.0) {
        const double m = magnitude + 0.5 / scale;
        whole = static_cast<int32_t>(m);
        digits = static_cast<int32_t>(m * scale - static_cast<double>(whole) * scale);
        if (digits < 0)
            digits = 0;
    }
    // A value that rounds to zero reads as zero, without a sign.
    const bool negative = value < 0.0 && (whole != 0 || digits != 0);
    std::snprintf(buf, size, "%s%d.%0*d", negative ? "-" : "", whole, decimals, digits);
}

void ItemFormatPointText(char* buf, size_t size, const tagPoint_t& point)
{
    std::snprintf(buf, size, "%9.5lf,%9.5lf", point.x / 100000.0, point.y / 100000.0);
}

void ItemFormatTimeText(char* buf, size_t size, int32_t seconds)
{
    _tagSysDateTime_t dt;
    std::memset(&dt, 0, sizeof(dt));
    SysTimeToDateTime(seconds, &dt);
    std::snprintf(buf, size, "%4d-%2d-%2d %2d:%2d", dt.year, dt.month, dt.day, dt.hour, dt.minute);
}

int ItemFormatValueText(char* buf, size_t size, const tagMonitorValue_t& value, int decimals)
{
    switch (value.iKind) {
    case MONITOR_VALUE_INT:
        ItemFormatIntText(buf, size, value.iValue);
        return 0;
    case MONITOR_VALUE_TIME:
        ItemFormatTimeText(buf, size, value.iValue);
        return 0;
    case MONITOR_VALUE_REAL:
        ItemFormatRealText(buf, size, value.dValue, decimals);
        return 0;
    case MONITOR_VALUE_POINT:
        ItemFormatPointText(buf, size, value.ptValue);
        return 0;
    default:
        return -1;
    }
}

int ItemTestTypeBit(const uint8_t* bitmap, size_t bytes, int type)
{
    if (bitmap == nullptr || type < 1 || static_cast<size_t>(type - 1) / 8 >= bytes)
        return 0;
    const int bit = type - 1;
    return (bitmap[bit / 8] & (0x80 >> (bit % 8))) != 0 ? 1 : 0;
}

} // namespace Obd2Core
