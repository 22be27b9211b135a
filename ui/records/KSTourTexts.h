#pragma once

#include <string>

#include "client/facade/DEZUVTourSample.h"

// The figure texts the tour screens share: durations, distances and the
// whole part with the hundredths of a real figure.
class KSTourTexts {
public:
    // The list's duration: hours and minutes from an hour on, else minutes
    // and seconds from a minute on, else seconds.
    static std::string listDuration(long long seconds);
    // A trip's duration in seconds: its end minus its start, to the second
    // the pages show them, so that a page's Start, End and Duration agree.
    // A record without both times (or ending before it began) gives its
    // driving and idling time.
    static long long durationSeconds(const DEZUVTourSample& t);
    // Metres as kilometres with two decimals, truncated ("%d.%02d").
    static std::string kilometres2(long long metres);
    // The text of `key` (a format with two integers: the whole part and the
    // two-digit hundredths) for the value truncated toward zero by the figure
    // pages' one rule (KSReportCalendar::truncatedFigure: read at single
    // precision). A negative value is one number, its sign written once in
    // front of the whole part ("-7.57", never "-7.-57"); a value that is not a
    // number is 0, the int range's end beyond it.
    static std::string figure(const std::string& key, double v);
    // KSReportCalendar::decimals of the value followed by the unit text.
    static std::string twoDecimals(double v, const std::string& unit = {});
};
