/*
 * Turns trip durations, distances and figures into display text, cutting surplus digits instead of
 * rounding them in its own integer arithmetic, and taking unit words and formats from the
 * localised strings.
 */
#include "ui/records/KSTourTexts.h"

#include <cmath>
#include <cstdio>

#include "platform/ui/StringFormat.h"
#include "platform/ui/Strings.h"
#include "ui/records/KSReportCalendar.h"
#include "ui/shell/StaticTools.h"

// Shows at most two units and drops the rest: 3725 gives 1 hour 2 minutes, without the 5 seconds,
// and 125 gives 2 minutes 5 seconds.
std::string KSTourTexts::listDuration(long long t) {
    const std::string hour = StaticTools::getUILocalString("Hour");
    const std::string minute = StaticTools::getUILocalString("Minite");
    const std::string second = StaticTools::getUILocalString("Second");
    char text[160];
    if (t >= 3600)
        std::snprintf(text, sizeof(text), "%lld%s %lld%s", t / 3600, hour.c_str(), (t % 3600) / 60, minute.c_str());
    else if (t % 3600 >= 60)
        std::snprintf(text, sizeof(text), "%lld%s %lld%s", (t % 3600) / 60, minute.c_str(), t % 60, second.c_str());
    else
        std::snprintf(text, sizeof(text), "%lld%s", t % 60, second.c_str());
    return text;
}

long long KSTourTexts::durationSeconds(const DEZUVTourSample& t) {
    // Widened before adding, so that the sum cannot overflow an int.
    const long long counted = static_cast<long long>(t.driveTime) + t.idlingTime;
    if (!t.beginTime || !t.endTime || !std::isfinite(*t.beginTime) || !std::isfinite(*t.endTime)) return counted;
    // Whole seconds as the times are written (cut, not rounded).
    const double begin = std::floor(*t.beginTime), end = std::floor(*t.endTime);
    // The upper bound keeps the difference within what a double holds exactly and a long long can
    // take.
    if (end < begin || end - begin > 9.0e15) return counted;
    return static_cast<long long>(end - begin);
}

std::string KSTourTexts::kilometres2(long long metres) {
    // The sign is kept apart because -50 / 1000 is 0 and would lose it: -50 gives "-0.05", and
    // 12345 gives "12.34".
    const bool negative = metres < 0;
    const long long a = negative ? -metres : metres;
    char text[48];
    std::snprintf(text, sizeof(text), "%s%lld.%02lld", negative ? "-" : "", a / 1000, (a % 1000) / 10);
    return text;
}

std::string KSTourTexts::figure(const std::string& key, double v) {
    const KSReportCalendar::Figure f = KSReportCalendar::truncatedFigure(v);
    std::string fmt = ui::Strings::shared().text(key);
    // The sign goes in front of the first whole-number conversion; the two
    // numbers themselves are the magnitude's.
    const size_t at = fmt.find("%d");
    // A value that truncates to zero gets no sign, so -0.001 does not read as minus zero. For
    // -7.57 the format "%d.%02d" becomes "-%d.%02d" and is filled with 7 and 57.
    if (f.negative && (f.whole != 0 || f.fraction != 0) && at != std::string::npos) {
        fmt.insert(fmt.begin() + static_cast<std::ptrdiff_t>(at), '-');
    }
    return ui::StringFormat::render(fmt, {f.whole, f.fraction}, key);
}

std::string KSTourTexts::twoDecimals(double v, const std::string& unit) { return KSReportCalendar::decimals(v) + unit; }
