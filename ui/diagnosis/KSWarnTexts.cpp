/*
 * Turns the numeric codes and raw values of warning conditions into display text. The key
 * functions map a code to a localisation key, or nullptr, and text() resolves it. shownValue()
 * chooses by the item's value kind between numberText(), which asks the facade, and
 * positionText(), which formats an area; words() joins the pieces into one line.
 */
#include "ui/diagnosis/KSWarnTexts.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "client/facade/DEZUVMonitorItemValue.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/StaticTools.h"

const char* KSWarnTexts::kindKey(int kind) {
    switch (kind) {
    case 1: return "DEZUV_WATSK_WARNING0";
    case 2: return "DEZUV_WATSK_WARNING1";
    case 16: return "DEZUV_WATSK_TIXING0";
    case 17: return "DEZUV_WATSK_TIXING1";
    default: return nullptr;
    }
}

const char* KSWarnTexts::condRelKey(int rel) {
    return rel == 1 ? "CondRelAnd" : rel == 2 ? "CondRelOr" : nullptr;
}

const char* KSWarnTexts::leafRelKey(int rel) {
    switch (rel) {
    case 1: return "DEZUV_WCIR_Greater";
    case 2: return "DEZUV_WCIR_Less";
    case 3: return "DEZUV_WCIR_GreaterEqual";
    case 4: return "DEZUV_WCIR_LessEqual";
    case 5: return "DEZUV_WCIR_Equal";
    case 17: return "DEZUV_WCIR_RectIncluded";
    case 18: return "DEZUV_WCIR_RectUnIncluded";
    case 19: return "DEZUV_WCIR_CirIncluded";
    case 20: return "DEZUV_WCIR_CirUnIncluded";
    default: return nullptr;
    }
}

// Accepts nullptr, so the result of a key function can be passed straight in and an unknown code
// shows as an empty text.
std::string KSWarnTexts::text(const char* key) { return key ? StaticTools::getUILocalString(key) : std::string(); }

DEZUVMonitorItem KSWarnTexts::itemOf(uint32_t itemId) {
    DEZUVMonitorItem item;
    auto& s = KSDiagServices::shared();
    // A failed lookup may have left the item partly filled, so it is cleared. With the service
    // unset the item simply stays as constructed.
    if (s.getWarnRawMonitorItemById && !s.getWarnRawMonitorItemById(&item, itemId)) item.clear();
    return item;
}

std::string KSWarnTexts::valueCaption(const DEZUVMonitorItem& item) {
    if (item.unit && !item.unit->empty()) return ui::format("ItemValueHasUnit_TitleFormat", *item.unit);
    return StaticTools::getUILocalString("ItemValueNoUnit_Title");
}

std::string KSWarnTexts::numberText(const DEZUVMonitorItem& item, const _DEZUVWarnSatisfyValue_t& value) {
    DEZUVMonitorValue v;
    v.mvk = item.valueMVK;
    // The value is a union and the item's kind tells which member counts: kind 3 reads the double,
    // any other the int. Reading the wrong one would give a meaningless number.
    if (item.valueMVK == 3) v.dValue = value.dValue;
    else v.nValue = value.nValue;
    DEZUVMonitorItemValue out;
    auto& s = KSDiagServices::shared();
    if (!s.warnMonitorValueToItemValue || !s.warnMonitorValueToItemValue(&v, &out, item.itemId)) return std::string();
    return out.stringValue.value_or(std::string());
}

std::string KSWarnTexts::positionText(int rel, const _DEZUVWarnSatisfyValue_t& value) {
    if (!isPositionRel(rel)) return std::string();
    // Only 17 to 20 get this far, so up to 18 means a rectangle and the rest a circle.
    const char* key = rel <= 18 ? "PosRectValueFormat" : "PosCirValueFormat";
    int32_t w[4];
    static_assert(sizeof(w) == sizeof(value));
    // Copying the bytes reads the union as four ints whichever member was set; the assertion above
    // stops the build if its size ever changes.
    std::memcpy(w, &value, sizeof(w));
    return ui::format(key, w[0], w[1], w[2], w[3]);
}

std::string KSWarnTexts::shownValue(const DEZUVMonitorItem& item, const DEZUVWarnLeafCond& leaf) {
    if (item.valueMVK == 4) return positionText(leaf.rel, leaf.satisfyValue);
    if (item.valueMVK >= 0 && item.valueMVK <= 3) return numberText(item, leaf.satisfyValue);
    return std::string();
}

std::string KSWarnTexts::thousandths(double value) {
    // NaN and infinity show as 0.000, since they cannot be converted to an integer.
    if (!std::isfinite(value)) value = 0;
    // Rounded, not cut, so that a stored 2.3 shows (and is taken back) as
    // 2.300 rather than 2.299; the whole part stays within an int.
    double scaled = std::round(std::fabs(value) * 1000.0);
    // The largest result is 2147483647.999. Without the cap a huge value such as 1e300 would
    // overflow the conversion to long long.
    const double cap = 2147483647.0 * 1000.0 + 999.0;
    if (scaled > cap) scaled = cap;
    const long long total = static_cast<long long>(scaled);
    char buf[48];
    // The sign comes from `value` because the whole part can lose it: -0.5 gives total 500, split
    // into 0 and 500, and prints as "-0.500".
    std::snprintf(buf, sizeof(buf), "%s%lld.%03lld", value < 0 ? "-" : "", total / 1000, total % 1000);
    return buf;
}

std::string KSWarnTexts::words(std::initializer_list<std::string> parts) {
    std::string out;
    for (const std::string& p : parts) {
        if (p.empty()) continue;
        // The space goes in only before a later word, so "Greater than", "", "C" gives "Greater
        // than C" with single spaces.
        if (!out.empty()) out += ' ';
        out += p;
    }
    return out;
}
