#include "ui/records/KSTourTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/records/KSReportGraphStyle.h"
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

int KSTourTexts::whole(double v) { return ks_report_graph::TruncInt(v); }

int KSTourTexts::hundredths(double v) {
    if (!std::isfinite(v)) return 0;
    const int h = ks_report_graph::TruncInt((v - std::trunc(v)) * 100);
    return h;
}

std::string KSTourTexts::twoDecimals(double v, const std::string& unit) {
    char text[48];
    std::snprintf(text, sizeof(text), "%d.%02d", whole(v), std::abs(hundredths(v)));
    return text + unit;
}
