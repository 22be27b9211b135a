/*
 * Turns typed text into the stored value of a condition, or into the message that explains the
 * refusal. The range is worked out first, from the limits of the storage type narrowed by the
 * item's own bounds, and the text is then parsed and compared with it. The output is written only
 * once the value has passed.
 */
#include "ui/diagnosis/KSWarnValueInput.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/ui/StringFormat.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/shell/KSFigureInput.h"
#include "ui/shell/StaticTools.h"

namespace {

// False when there is no getter, when it refuses or when its value is not finite; the caller then
// ignores both bounds.
bool bound(const KSWarnValueInput::Bound& get, uint32_t item, int kind, double* out) {
    DEZUVMonitorValue v;
    if (!get || !get(&v, item)) return false;
    *out = kind == 3 ? v.dValue : static_cast<double>(v.nValue);
    return std::isfinite(*out);
}

}  // namespace

KSWarnValueInput::Range KSWarnValueInput::rangeOf(const DEZUVMonitorItem& item) {
    auto& s = KSDiagServices::shared();
    return rangeOf(item, s.getWarnItemMinValue, s.getWarnItemMaxValue);
}

KSWarnValueInput::Range KSWarnValueInput::rangeOf(const DEZUVMonitorItem& item, const Bound& lowest,
                                                  const Bound& highest) {
    Range r;
    r.lo = item.valueMVK == 3 ? -static_cast<double>(FLT_MAX) : static_cast<double>(INT_MIN);
    r.hi = item.valueMVK == 3 ? static_cast<double>(FLT_MAX) : static_cast<double>(INT_MAX);
    double lo = 0, hi = 0;
    // The bounds count only as a pair in the right order: a lowest of 10 with a highest of 5
    // leaves the full storage range in place.
    if (bound(lowest, item.itemId, item.valueMVK, &lo) && bound(highest, item.itemId, item.valueMVK, &hi) &&
        lo <= hi) {
        r.lo = std::max(r.lo, lo);
        r.hi = std::min(r.hi, hi);
    }
    return r;
}

std::optional<std::string> KSWarnValueInput::take(const DEZUVMonitorItem& item, const std::optional<std::string>& text,
                                                  _DEZUVWarnSatisfyValue_t* out) {
    return take(item, rangeOf(item), text, out);
}

std::optional<std::string> KSWarnValueInput::take(const DEZUVMonitorItem& item, const Range& r,
                                                  const std::optional<std::string>& text,
                                                  _DEZUVWarnSatisfyValue_t* out) {
    if (!text || text->empty()) return StaticTools::getUILocalString("ItemValueInputError_Null");
    // For a whole-number item "12.9" becomes 12 and so passes a highest value of 12. Text without
    // a number becomes NAN, for which both comparisons fail, so the negated test refuses it.
    const auto v = KSFigureInput::decimal(text);
    // A whole-number item reads the whole part, as the value is stored.
    const double value = !v ? NAN : item.valueMVK == 3 ? *v : std::trunc(*v);
    // Not a number, one beyond any figure ("1e309" or a long row of digits)
    // and one the item cannot read are all told the same: what it takes.
    if (!(value >= r.lo && value <= r.hi))
        return ui::format("ItemValueInputError_Range", KSFigureInput::limitText(r.lo), KSFigureInput::limitText(r.hi));
    *out = _DEZUVWarnSatisfyValue_t{};
    // The cast below is defined only within 32 bits; rangeOf keeps to that, and a caller that
    // builds its own Range must too.
    if (item.valueMVK == 3) out->dValue = value;
    else out->nValue = static_cast<int32_t>(value);
    return std::nullopt;
}
