#pragma once
// The value of a warning condition typed by a person, checked against what
// its item can read: the item's lowest and highest value when the logic
// knows them, else what the stored value can hold (a whole-number item's 32
// bits). A value outside is refused with a message that names the range; it
// is never clamped.
#include <optional>
#include <string>

#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVWarnLeafCond.h"

class KSWarnValueInput {
public:
    // The lowest and highest value the item can read.
    struct Range {
        double lo = 0;
        double hi = 0;
    };
    static Range rangeOf(const DEZUVMonitorItem& item);
    // Null when the text is a value of the item (then in *out, for a whole-
    // number item (kind 0) or a real one (kind 3)); else the localised message.
    static std::optional<std::string> take(const DEZUVMonitorItem& item, const std::optional<std::string>& text,
                                           _DEZUVWarnSatisfyValue_t* out);
};
