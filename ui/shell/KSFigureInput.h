#pragma once
// Figures a person types into a form: what a field can hold is checked before
// anything is stored, so a value out of range is refused (never clamped) and
// the field's message can say the range.
#include <optional>
#include <string>

class KSFigureInput {
public:
    // The text as a number when it is one by StaticTools::isNumber; a decimal
    // comma stands for the point ("2,5" is 2.5). Spaces around it are left
    // out (" 8.5 " is 8.5), in every figure below too. Null otherwise.
    static std::optional<double> decimal(const std::optional<std::string>& text);
    // A decimal above 0 and at most max (a price, an engine size).
    static std::optional<double> positive(const std::optional<std::string>& text, double max);
    // A whole number from lo to hi. A fraction is refused, never cut: the
    // field's message says it takes whole numbers, and 7.9 stored as 7 would
    // change the value without a word ("7.0" is whole and taken). A comma is
    // refused as well: in a whole figure "2,500" could be a thousands mark as
    // well as a decimal one.
    static std::optional<long long> whole(const std::optional<std::string>& text, long long lo, long long hi);
    // A limit as the messages write it: no trailing zeros ("0.5", "2147483").
    static std::string limitText(double v);
};
