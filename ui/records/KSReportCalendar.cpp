/*
 * Turns times in seconds since 1970 into chart columns, period comparisons and date labels, and
 * turns figures into truncated decimal text. Dates are split by parts or LocalParts, and
 * columnDate goes back to seconds through mktime, so columns follow the local calendar and not
 * fixed lengths of time. Figures pass through truncatedFigure, which splits a value into sign,
 * whole part and fraction, before decimals prints them. The functions keep no state between calls.
 */
#include "ui/records/KSReportCalendar.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/ui/StringFormat.h"
#include "ui/shell/StaticTools.h"

namespace {

struct tm LocalParts(double date) {
    // floor takes -0.5 to -1, the second it lies in; a bare cast would round it up to 0.
    const time_t t = static_cast<time_t>(std::floor(date));
    struct tm parts = {};
    localtime_r(&t, &parts);
    return parts;
}

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
long long DaysFromCivil(long long y, long long m, long long d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2 ? 1 : 0;
    // Division truncates toward zero, so the 399 is taken off to round negative years down to
    // their era of 400 years.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const long long yoe = y - era * 400;
    const long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year is 1969, era 4, year of era 369 and day of year 306. That makes 4 x
    // 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

long long SecondOfDay(const struct tm& t) { return t.tm_hour * 3600LL + t.tm_min * 60LL + t.tm_sec; }

// Local midnight of a day (a day past the month's end rolls over).
double LocalMidnight(long year, long month, long day = 1) {
    struct tm t = {};
    t.tm_year = static_cast<int>(year - 1900);
    t.tm_mon = static_cast<int>(month - 1);
    t.tm_mday = static_cast<int>(day);
    // -1 lets mktime find out whether summer time applies; a fixed 0 would put midnights in summer
    // an hour off.
    t.tm_isdst = -1;
    return static_cast<double>(mktime(&t));
}

}  // namespace

KSReportCalendar::Parts KSReportCalendar::parts(double date) {
    const long long d = static_cast<long long>(std::floor(date));
    return {StaticTools::getDateYear(d), StaticTools::getDateMonth(d), StaticTools::getDateDay(d)};
}

// Counts the whole spans that have passed between the two dates and adds one for the column of
// begin. Non-finite dates and an end in an earlier period give 1.
int KSReportCalendar::columnCount(double begin, double end, int span) {
    if (!std::isfinite(begin) || !std::isfinite(end)) return 1;
    const struct tm b = LocalParts(begin);
    const struct tm e = LocalParts(end);
    long long whole = 0;
    if (span == kDay) {
        whole = DaysFromCivil(e.tm_year + 1900LL, e.tm_mon + 1, e.tm_mday) -
                DaysFromCivil(b.tm_year + 1900LL, b.tm_mon + 1, b.tm_mday);
        // From 1 March 10:00 to 3 March 09:00 the dates differ by 2, but the second day is not
        // complete, so 1 is left and the answer is 2. The test for whole > 0 keeps a same-day end
        // from going below zero.
        if (whole > 0 && SecondOfDay(e) < SecondOfDay(b)) --whole;
    } else if (span == kMonth) {
        whole = (e.tm_year - b.tm_year) * 12LL + (e.tm_mon - b.tm_mon);
        if (whole > 0 && (e.tm_mday < b.tm_mday || (e.tm_mday == b.tm_mday && SecondOfDay(e) < SecondOfDay(b)))) --whole;
    } else if (span == kYear) {
        whole = e.tm_year - b.tm_year;
        // Ranks a moment within its year. 32 days a month exceeds the longest month, so a later
        // month always ranks higher: 29 February gives 61 and 1 March 65, leap year or not.
        const long long bi = (b.tm_mon * 32LL + b.tm_mday) * 86400 + SecondOfDay(b);
        const long long ei = (e.tm_mon * 32LL + e.tm_mday) * 86400 + SecondOfDay(e);
        if (whole > 0 && ei < bi) --whole;
    }
    if (whole < 0) return 1;
    // Keeps the cast to int in range; the answer is at most 1,000,001.
    if (whole > 1000000) whole = 1000000;
    return static_cast<int>(whole) + 1;
}

double KSReportCalendar::nextColumnDate(double date, int span) { return columnDate(date, 1, span); }

double KSReportCalendar::columnDate(double begin, int column, int span) {
    // Column 0 is begin itself with its time of day, while later columns start at a local
    // midnight. The span test relies on kYear being the lowest value and kDay the highest.
    if (column <= 0 || !std::isfinite(begin) || span < kYear || span > kDay) return begin;
    const Parts p = parts(begin);
    // Calendar days, not 86,400 s: a day at a clock change lasts 23 or 25
    // hours, and a fixed step would draw one day twice or skip one. mktime
    // carries days past a month's end and months past December over.
    if (span == kDay) return LocalMidnight(p.year, p.month, p.day + column);
    // The first of the month is used, since 31 January plus one month would otherwise roll into
    // March. November plus 2 gives month 13, which mktime reads as January of the next year.
    if (span == kMonth) return LocalMidnight(p.year, p.month + column);
    return LocalMidnight(p.year + column, 1);
}

// Compares from the year downward and stops at the span's own unit, so 1 and 31 January of one
// year are equal by month but not by day.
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
        // Tested before "yy", which would otherwise match twice and write 2024 as 2424. Near the
        // end of the pattern compare sees only the characters left, so it does not read past them.
        if (pattern.compare(i, 4, "yyyy") == 0) {
            std::snprintf(text, sizeof(text), "%04ld", p.year);
            i += 4;
        } else if (pattern.compare(i, 2, "yy") == 0) {
            // The remainder of a negative year is negative; adding 100 and reducing again keeps it
            // within 0 to 99.
            std::snprintf(text, sizeof(text), "%02ld", ((p.year % 100) + 100) % 100);
            i += 2;
        } else if (pattern.compare(i, 2, "MM") == 0) {
            std::snprintf(text, sizeof(text), "%02ld", p.month);
            i += 2;
        } else if (pattern.compare(i, 2, "dd") == 0) {
            std::snprintf(text, sizeof(text), "%02ld", p.day);
            i += 2;
        } else {
            // Other characters are copied one at a time, so separators and a lone "M" come out
            // unchanged.
            text[0] = pattern[i];
            text[1] = 0;
            ++i;
        }
        out += text;
    }
    return out;
}

KSReportCalendar::Figure KSReportCalendar::truncatedFigure(double v, int digits) {
    Figure f;
    f.digits = digits == 3 ? 3 : 2;
    if (!std::isfinite(v)) return f;
    // The figures are single-precision values, often summed in double. They
    // are read at single precision (the shortest decimal text that gives the
    // value back) and that text is truncated: 0.29 widened to double is
    // 0.28999999165..., which truncating the binary value would show as 0.28.
    const float single = static_cast<float>(v);
    if (!std::isfinite(single)) {
        // Beyond the float range: the largest figure shown, with its sign.
        f.negative = v < 0;
        f.whole = kMaxWhole;
        f.fraction = f.digits == 3 ? 999 : 99;
        return f;
    }
    char text[64];
    // to_chars writes no terminator, so one byte is held back for it.
    const auto r = std::to_chars(text, text + sizeof(text) - 1, single, std::chars_format::fixed);
    if (r.ec != std::errc()) return f;
    *r.ptr = 0;
    const char* p = text;
    if (*p == '-') ++p;
    long long whole = 0;
    // Once whole exceeds kMaxWhole it stops growing, but the remaining digits are still passed
    // over to reach the point.
    for (; *p >= '0' && *p <= '9'; ++p) whole = whole > kMaxWhole ? whole : whole * 10 + (*p - '0');
    long long frac = 0;
    int taken = 0;
    if (*p == '.') ++p;
    // Missing digits count as zeros, and p does not move past the terminator: "1.5" gives 50 and
    // "7" gives 00.
    for (; taken < f.digits; ++taken) {
        frac = frac * 10 + ((*p >= '0' && *p <= '9') ? *p - '0' : 0);
        if (*p >= '0' && *p <= '9') ++p;
    }
    if (whole > kMaxWhole) {
        whole = kMaxWhole;
        frac = f.digits == 3 ? 999 : 99;
    }
    // A value cut to zero loses its sign, so -0.004 shows as 0.00 and not -0.00.
    f.negative = single < 0 && (whole > 0 || frac > 0);
    f.whole = whole;
    f.fraction = frac;
    return f;
}

std::string KSReportCalendar::decimals(double v, int digits) {
    // The sign is written once, in front: the integer part and the fraction
    // of a negative value are both truncated toward zero.
    const Figure f = truncatedFigure(v, digits);
    char text[48];
    // The fraction is a plain integer and needs its leading zeros: 5 with two digits is .05.
    std::snprintf(text, sizeof(text), f.digits == 3 ? "%s%lld.%03lld" : "%s%lld.%02lld", f.negative ? "-" : "", f.whole,
                  f.fraction);
    return text;
}

std::string KSReportCalendar::kilometres(long long metres) {
    const bool negative = metres < 0;
    const long long a = negative ? -metres : metres;
    char text[48];
    // The sign is written apart, because -50 / 1000 is 0 and would lose it: -50 m gives -0.050.
    std::snprintf(text, sizeof(text), "%s%lld.%03lld", negative ? "-" : "", a / 1000, a % 1000);
    return text;
}

std::string KSReportCalendar::hours(long long seconds) {
    const bool negative = seconds < 0;
    const long long a = negative ? -seconds : seconds;
    // Seconds past the full hour become hundredths, truncated: 5400 s gives 1.50, and 3599 s gives
    // 0.99 without reaching 100.
    const int hundredths = static_cast<int>(static_cast<double>(a % 3600) / 3600.0 * 100);
    char text[48];
    std::snprintf(text, sizeof(text), "%s%lld.%02d", negative ? "-" : "", a / 3600, hundredths);
    return text;
}
