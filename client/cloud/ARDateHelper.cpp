/*
 * Converts between millisecond instants and fixed-width date texts without using the C library's
 * time zone or locale. A parser first checks the length and separators, then reads the fields with
 * Digits; Compose checks their ranges and joins them through DaysFromCivil. Formatting goes the
 * other way, splitting the instant into days and a rest for CivilFromDays. A text that fails a
 * check gives nullopt, and no state is kept between calls.
 */
#include "client/cloud/ARDateHelper.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/http/CHttpResponse.h"

namespace {
// The caller must have checked that pos + count lies within the text. Signs and spaces are
// refused, and *out is written only on success.
bool Digits(const std::string& text, size_t pos, size_t count, int* out) {
  int v = 0;
  for (size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *out = v;
  return true;
}

bool IsLeap(int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// m indexes the table, so it must be 1 to 12; Compose tests the month before it calls this.
int DaysInMonth(int64_t y, int m) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

std::optional<ARDate> Compose(int y, int mo, int d, int h, int mi, int s, int ms) {
  // Hours, minutes and seconds need only an upper limit, since Digits cannot yield a negative
  // number. A leap second, written as 60, is refused.
  if (mo < 1 || mo > 12 || d < 1 || d > DaysInMonth(y, mo) || h > 23 || mi > 59 || s > 59) return std::nullopt;
  const int64_t days = ARDateHelper::DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  return ARDate{((days * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms};
}

const char* const kWeekDays[] = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};  // 1970-01-01 was a Thursday
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
}  // namespace

int64_t ARDateHelper::DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  // Years are counted from March, so that a leap day falls at the end. January and February belong
  // to the year before: 1970-01-01 becomes year 1969 with era 4, yoe 369, doy 306 and doe 135080,
  // and 4 * 146097 + 135080 - 719468 = 0.
  y -= m <= 2;
  // Subtracting 399 makes the division round down for negative years, which keeps yoe within 0 to
  // 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void ARDateHelper::CivilFromDays(int64_t z, int64_t* y, unsigned* m, unsigned* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365. For day 0, doe is 135080, and (135080 - 92 + 3
  // - 0) / 365 gives 369.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  *d = doy - (153 * mp + 2) / 5 + 1;
  *m = mp < 10 ? mp + 3 : mp - 9;
  *y = static_cast<int64_t>(yoe) + era * 400 + (*m <= 2);
}

std::optional<ARDate> ARDateHelper::DateWithISODateInMsecString(const std::string& text) {
  // yyyy-MM-ddTHH:mm:ss.SSSZ
  if (text.size() != 24) return std::nullopt;
  if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':' || text[19] != '.' ||
      text[23] != 'Z') {
    return std::nullopt;
  }
  int y, mo, d, h, mi, s, ms;
  if (!Digits(text, 0, 4, &y) || !Digits(text, 5, 2, &mo) || !Digits(text, 8, 2, &d) || !Digits(text, 11, 2, &h) ||
      !Digits(text, 14, 2, &mi) || !Digits(text, 17, 2, &s) || !Digits(text, 20, 3, &ms)) {
    return std::nullopt;
  }
  return Compose(y, mo, d, h, mi, s, ms);
}

std::string ARDateHelper::ISODateInMsecStringWithDate(const ARDate& date) {
  int64_t days = date.ms / 86400000;
  int64_t rest = date.ms % 86400000;
  // Division truncates toward zero, so an instant before 1970 has to be moved to the day before.
  // For -1 ms the rest becomes 86399999 and days -1, which prints 1969-12-31T23:59:59.999Z.
  if (rest < 0) {
    rest += 86400000;
    --days;
  }
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, &y, &m, &d);
  char buf[64];
  snprintf(buf, sizeof(buf), "%04" PRId64 "-%02u-%02uT%02d:%02d:%02d.%03dZ", y, m, d, static_cast<int>(rest / 3600000),
           static_cast<int>(rest / 60000 % 60), static_cast<int>(rest / 1000 % 60), static_cast<int>(rest % 1000));
  return buf;
}

std::optional<ARDate> ARDateHelper::DateWithHTTPDateString(const std::string& text) {
  // "EEE, dd MMM yyyy HH:mm:ss zzz" with the zone GMT or UTC.
  if (text.size() != 29 || text[3] != ',' || text[4] != ' ' || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
      text[19] != ':' || text[22] != ':' || text[25] != ' ') {
    return std::nullopt;
  }
  const std::string zone = text.substr(26);
  if (zone != "GMT" && zone != "UTC") return std::nullopt;
  // Stays 0 when no name matches; the comparison is case-sensitive.
  int mo = 0;
  for (int i = 0; i < 12; ++i) {
    if (text.compare(8, 3, kMonths[i]) == 0) mo = i + 1;
  }
  int d, y, h, mi, s;
  if (mo == 0 || !Digits(text, 5, 2, &d) || !Digits(text, 12, 4, &y) || !Digits(text, 17, 2, &h) ||
      !Digits(text, 20, 2, &mi) || !Digits(text, 23, 2, &s)) {
    return std::nullopt;
  }
  std::optional<ARDate> date = Compose(y, mo, d, h, mi, s, 0);
  if (!date) return std::nullopt;
  int64_t days = date->ms / 86400000;
  // The weekday must fit the date. 01 Mar 2015 is day 16495, and 16495 % 7 = 3 selects "Sun", so
  // the same date with "Mon" is refused.
  if (text.compare(0, 3, kWeekDays[((days % 7) + 7) % 7]) != 0) return std::nullopt;
  return date;
}

std::optional<ARDate> ARDateHelper::DateFromHTTPURLResponse(const CHttpResponse* response) {
  if (response == nullptr) return std::nullopt;
  const std::string* value = response->ValueForHeader("Date");
  if (value == nullptr || value->empty()) return std::nullopt;
  return DateWithHTTPDateString(*value);
}
