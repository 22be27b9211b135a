#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/facade/DEZUVTypes.h"

// The calendar of the statistics reports and their graphs: periods of one
// year (span 0), one month (1) or one day (2) in the local time zone, the
// columns a range is cut into, the sample of a period and the texts of dates
// and figures the report pages and graphs show.
class KSReportCalendar {
public:
    KSReportCalendar() = delete;

    enum Span { kYear = 0, kMonth = 1, kDay = 2 };

    struct Parts {
        long year = 0, month = 0, day = 0;
    };
    // Year, month and day of a date by the shell's date tools.
    static Parts parts(double date);

    // The number of columns from begin to end: the whole days, months or years
    // between them, plus one. Never below one: an end before the begin (or
    // another span) still gives one column, which every division by the
    // column count relies on.
    static int columnCount(double begin, double end, int span);
    // The date of column i of a range that begins at begin: the begin itself
    // for column 0, else local midnight of the i-th calendar day after it, or
    // of the first day of the i-th month or year after it.
    static double columnDate(double begin, int column, int span);
    // The date of the next column: columnDate(date, 1, span).
    static double nextColumnDate(double date, int span);
    // a before, in or after b's period at the span's precision: -1, 0, 1.
    static int comparePeriod(const Parts& a, const Parts& b, int span);

    // The first sample whose begin lies in the date's period; the walk stops
    // at the first sample of a later period (samples come in ascending order)
    // and finds nothing for another span or a sample without a begin.
    template <class S>
    static std::shared_ptr<S> findSample(const std::vector<std::shared_ptr<S>>& samples, double date, int span) {
        if (span < kYear || span > kDay) return nullptr;
        const Parts want = parts(date);
        for (const auto& s : samples) {
            if (!s || !s->beginTime) continue;
            const int c = comparePeriod(parts(*s->beginTime), want, span);
            if (c == 0) return s;
            if (c > 0) return nullptr;
        }
        return nullptr;
    }

    // "%04d" year, "%02d" month or "%02d-%02d" month and day; "" for another span.
    static std::string dateLabel(double date, int span);
    // The string-table key of the period word ("Year", "Month", "Day"); "" else.
    static std::string periodWordKey(int span);
    // The text of a graph's description key used as a format with the text of
    // the period word as its one argument; a text without a place for it is
    // shown as it is.
    static std::string periodText(const std::string& formatKey, const std::string& periodWordKey);
    // A date by a pattern of "yyyy", "yy", "MM" and "dd" (other characters kept).
    static std::string formatDate(double date, const std::string& pattern);

    // A figure cut into sign, whole part and truncated decimals (2 or 3).
    struct Figure {
        bool negative = false;
        long long whole = 0;
        long long fraction = 0;
        int digits = 2;
    };
    static constexpr long long kMaxWhole = 2147483647;
    // The one rule of every figure page: the value read at single precision
    // (the figures are floats) and truncated toward zero to the decimals.
    static Figure truncatedFigure(double v, int digits = 2);
    // v by that rule ("%d.%02d", "%d.%03d"), the sign in front.
    static std::string decimals(double v, int digits = 2);
    // Metres as kilometres with three decimals ("%d.%03d").
    static std::string kilometres(long long metres);
    // Seconds as hours with two decimals, the hundredths truncated.
    static std::string hours(long long seconds);
};
