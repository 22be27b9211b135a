#include "ui/records/KSReportCalendar.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/ui/StringFormat.h"
#include "ui/shell/StaticTools.h"

namespace {

struct tm LocalParts(double date) {
    const time_t t = static_cast<time_t>(std::floor(date));
    struct tm parts = {};
    localtime_r(&t, &parts);
    return parts;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, long long m, long long d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

long long SecondOfDay(const struct tm& t) { return t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec; }

double LocalMidnight(long year, long month) {
    struct tm t = {};
    t.tm_year = static_cast<int>(year - 1900);
    t.tm_mon = static_cast<int>(month - 1);
    t.tm_mday = 1;
    t.tm_isdst = -1;
    return static_cast<double>(mktime(&t));
}

}  // namespace

KSReportCalendar::Parts KSReportCalendar::parts(double date) {
    const long long d = static_cast<long long>(std::floor(date));
    return {StaticTools::getDateYear(d), StaticTools::getDateMonth(d), StaticTools::getDateDay(d)};
}

int KSReportCalendar::columnCount(double begin, double end, int span) {
    if (!std::isfinite(begin) || !std::isfinite(end)) return 1;
    const struct tm b = LocalParts(begin);
    const struct tm e = LocalParts(end);
    long long whole = 0;
    if (span == kDay) {
        whole = DaysFromCivil(e.tm_year + 1900LL, e.tm_mon + 1, e.tm_mday) -
                DaysFromCivil(b.tm_year + 1900LL, b.tm_mon + 1, b.tm_mday);
        if (whole > 0 && SecondOfDay(e) < SecondOfDay(b)) --whole;
    } else if (span == kMonth) {
        whole = (e.tm_year - b.tm_year) * 12LL + (e.tm_mon - b.tm_mon);
        if (whole > 0 && (e.tm_mday < b.tm_mday || (e.tm_mday == b.tm_mday && SecondOfDay(e) < SecondOfDay(b)))) --whole;
    } else if (span == kYear) {
        whole = e.tm_year - b.tm_year;
        const long long bi = (b.tm_mon * 32LL + b.tm_mday) * 86400 + SecondOfDay(b);
        const long long ei = (e.tm_mon * 32LL + e.tm_mday) * 86400 + SecondOfDay(e);
        if (whole > 0 && ei < bi) --whole;
    }
    if (whole < 0) return 1;
    if (whole > 1000000) whole = 1000000;
    return static_cast<int>(whole) + 1;
}

double KSReportCalendar::nextColumnDate(double date, int span) {
    if (span == kDay) return date + 86400;
    const Parts p = parts(date);
    if (span == kMonth) return p.month >= 12 ? LocalMidnight(p.year + 1, 1) : LocalMidnight(p.year, p.month + 1);
    if (span == kYear) return LocalMidnight(p.year + 1, 1);
    return date;
}

int KSReportCalendar::comparePeriod(const Parts& a, const Parts& b, int span) {
    if (a.year != b.year) return a.year < b.year ? -1 : 1;
    if (span == kYear) return 0;
    if (a.month != b.month) return a.month < b.month ? -1 : 1;
    if (span == kMonth) return 0;
    if (a.day != b.day) return a.day < b.day ? -1 : 1;
    return 0;
}

std::string KSReportCalendar::dateLabel(double date, int span) {
    const Parts p = parts(date);
    char text[32];
    switch (span) {
        case kYear: std::snprintf(text, sizeof(text), "%04ld", p.year); break;
        case kMonth: std::snprintf(text, sizeof(text), "%02ld", p.month); break;
        case kDay: std::snprintf(text, sizeof(text), "%02ld-%02ld", p.month, p.day); break;
        default: return {};
    }
    return text;
}

std::string KSReportCalendar::periodWordKey(int span) {
    switch (span) {
        case kYear: return "Year";
        case kMonth: return "Month";
        case kDay: return "Day";
        default: return {};
    }
}

std::string KSReportCalendar::periodText(const std::string& formatKey, const std::string& periodWordKey) {
    const std::string format = StaticTools::getUILocalString(formatKey);
    if (format.find("%@") == std::string::npos) return format;
    return ui::StringFormat::render(format, {StaticTools::getUILocalString(periodWordKey)}, format);
}

std::string KSReportCalendar::formatDate(double date, const std::string& pattern) {
    const Parts p = parts(date);
    std::string out;
    char text[16];
    for (size_t i = 0; i < pattern.size();) {
        if (pattern.compare(i, 4, "yyyy") == 0) {
            std::snprintf(text, sizeof(text), "%04ld", p.year);
            i += 4;
        } else if (pattern.compare(i, 2, "yy") == 0) {
            std::snprintf(text, sizeof(text), "%02ld", ((p.year % 100) + 100) % 100);
            i += 2;
        } else if (pattern.compare(i, 2, "MM") == 0) {
            std::snprintf(text, sizeof(text), "%02ld", p.month);
            i += 2;
        } else if (pattern.compare(i, 2, "dd") == 0) {
            std::snprintf(text, sizeof(text), "%02ld", p.day);
            i += 2;
        } else {
            text[0] = pattern[i];
            text[1] = 0;
            ++i;
        }
        out += text;
    }
    return out;
}

std::string KSReportCalendar::decimals(double v, int digits) {
    if (!std::isfinite(v)) return "0." + std::string(static_cast<size_t>(digits), '0');
    // The sign is written once, in front: the integer part and the fraction
    // of a negative value are both truncated toward zero.
    const bool negative = v < 0;
    const double a = std::fabs(v);
    const double whole = std::trunc(a) > 2147483647.0 ? 2147483647.0 : std::trunc(a);
    const long long scale = digits == 3 ? 1000 : 100;
    long long frac = static_cast<long long>((a - whole) * static_cast<double>(scale));
    if (frac >= scale) frac = scale - 1;
    char text[48];
    std::snprintf(text, sizeof(text), digits == 3 ? "%s%lld.%03lld" : "%s%lld.%02lld",
                  negative && (whole > 0 || frac > 0) ? "-" : "", static_cast<long long>(whole), frac);
    return text;
}

std::string KSReportCalendar::kilometres(long long metres) {
    const bool negative = metres < 0;
    const long long a = negative ? -metres : metres;
    char text[48];
    std::snprintf(text, sizeof(text), "%s%lld.%03lld", negative ? "-" : "", a / 1000, a % 1000);
    return text;
}

std::string KSReportCalendar::hours(long long seconds) {
    const bool negative = seconds < 0;
    const long long a = negative ? -seconds : seconds;
    const int hundredths = static_cast<int>(static_cast<double>(a % 3600) / 3600.0 * 100);
    char text[48];
    std::snprintf(text, sizeof(text), "%s%lld.%02d", negative ? "-" : "", a / 3600, hundredths);
    return text;
}
