#pragma once

#include <string>

// The figure texts the tour screens share: durations, distances and the
// whole part with the hundredths of a real figure.
class KSTourTexts {
public:
    // The list's duration: hours and minutes from an hour on, else minutes
    // and seconds from a minute on, else seconds.
    static std::string listDuration(long long seconds);
    // Metres as kilometres with two decimals, truncated ("%d.%02d").
    static std::string kilometres2(long long metres);
    // The value truncated toward zero and its truncated hundredths, each with
    // the value's sign, by the figure pages' one rule (KSReportCalendar::
    // truncatedFigure: read at single precision); 0 for a value that is not a
    // number, the int range's end beyond it.
    static int whole(double v);
    static int hundredths(double v);
    // KSReportCalendar::decimals of the value followed by the unit text.
    static std::string twoDecimals(double v, const std::string& unit = {});
};
