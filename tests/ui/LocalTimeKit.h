// LocalTimeKit.h - a local date and time as the screens' tests write it.
#pragma once

#include <ctime>

// Seconds since 1970 of a local date and time (month 1-12); mktime decides
// whether daylight saving applies and carries days past a month's end over.
inline double LocalTime(int year, int month, int day, int hour = 0, int minute = 0) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_isdst = -1;
    return static_cast<double>(std::mktime(&t));
}
