#pragma once
// The value of a warning or trace condition typed by a person, checked
// against what its item can read: the item's lowest and highest value when
// the logic knows them, else what the stored value can hold (a whole-number
// item's 32 bits). Every text refused (no number, a number too large for any
// figure, a number outside the range) gets the one message that names the
// range; only an empty field is told to enter a value. A value is never
// clamped.
#include <functional>
#include <optional>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVMonitorValue.h"
#include "client/facade/DEZUVWarnLeafCond.h"

class KSWarnValueInput {
public:
    // The lowest and highest value the item can read.
    struct Range {
        double lo = 0;
        double hi = 0;
    };
    // The logic's lowest or highest value of an item by its id.
    using Bound = std::function<bool(DEZUVMonitorValue*, uint32_t)>;
    // A warning item's range (the warning logic's bounds).
    static Range rangeOf(const DEZUVMonitorItem& item);
    // An item's range by the bounds given, within what its value can hold.
    static Range rangeOf(const DEZUVMonitorItem& item, const Bound& lowest, const Bound& highest);
    // Null when the text is a value of the item (then in *out, for a whole-
    // number item (kind 0) or a real one (kind 3)); else the localised message.
    static std::optional<std::string> take(const DEZUVMonitorItem& item, const std::optional<std::string>& text,
                                           _DEZUVWarnSatisfyValue_t* out);
    static std::optional<std::string> take(const DEZUVMonitorItem& item, const Range& range,
                                           const std::optional<std::string>& text, _DEZUVWarnSatisfyValue_t* out);
};
