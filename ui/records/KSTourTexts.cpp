#include "ui/records/KSTourTexts.h"

#include <cstdio>

#include "ui/records/KSReportCalendar.h"
#include "ui/shell/StaticTools.h"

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

std::string KSTourTexts::kilometres2(long long metres) {
    const bool negative = metres < 0;
    const long long a = negative ? -metres : metres;
    char text[48];
    std::snprintf(text, sizeof(text), "%s%lld.%02lld", negative ? "-" : "", a / 1000, (a % 1000) / 10);
    return text;
}

// Whole part and hundredths by the figure pages' one rule (read at single
// precision, truncated), each with the value's sign.
int KSTourTexts::whole(double v) {
    const KSReportCalendar::Figure f = KSReportCalendar::truncatedFigure(v);
    return static_cast<int>(f.negative ? -f.whole : f.whole);
}

int KSTourTexts::hundredths(double v) {
    const KSReportCalendar::Figure f = KSReportCalendar::truncatedFigure(v);
    return static_cast<int>(f.negative ? -f.fraction : f.fraction);
}

std::string KSTourTexts::twoDecimals(double v, const std::string& unit) { return KSReportCalendar::decimals(v) + unit; }
