/*
 * Turns the query of a paged resource into a checked period and window, then applies them to JSON
 * items. FromQuery must succeed first; handlers then keep the items that Covers accepts, sort
 * them, and let Cut take the window out of what is left. Dates are compared as milliseconds since
 * 1970 in UTC, and the calendar arithmetic is done here, without the C library's time zone
 * functions.
 */
#include "tools/cloud_sim/CCloudSimPaging.h"

#include <cstdio>

#include "tools/cloud_sim/CCloudSimReply.h"

namespace {
// Counts days from 1970-01-01 with years that start in March, so that a leap day comes last, in
// 400-year eras of 146097 days. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe
// 135080; 584388 + 135080 - 719468 gives 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

std::optional<int64_t> IntParam(const httplib::Request& req, const char* name) {
  if (!req.has_param(name)) return std::nullopt;
  const std::string text = req.get_param_value(name);
  // Eleven characters at most keep the number far inside int64_t, so offset + limit in Cut cannot
  // overflow.
  if (text.empty() || text.size() > 11) return std::nullopt;
  size_t used = 0;
  try {
    const long long v = std::stoll(text, &used);
    // stoll stops at the first odd character, so "12x" would otherwise pass as 12.
    if (used != text.size()) return std::nullopt;
    return v;
  } catch (...) {
    return std::nullopt;
  }
}
}  // namespace

std::optional<int64_t> CCloudSimPage::ParseDate(const std::string& text) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
  char tail = 0;
  if (text.size() != 24 || text[10] != 'T' || text[23] != 'Z') return std::nullopt;
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d%c", &y, &mo, &d, &h, &mi, &s, &ms, &tail) != 8)
    return std::nullopt;
  if (mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || ms < 0) return std::nullopt;
  const int64_t days = DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
  // "1970-01-02T01:00:00.500Z" has days 1 and h 1: 25 hours, or 90000000, plus 500 gives 90000500.
  return ((days * 24 + h) * 60 + mi) * 60000 + s * 1000 + ms;
}

std::string CCloudSimPage::FormatDate(int64_t ms) {
  // Rounds down for times before 1970 too, so that rest is never negative: -1 gives day -1 and
  // rest 86399999, printed as 1969-12-31T23:59:59.999Z.
  int64_t days = ms >= 0 ? ms / 86400000 : -((-ms + 86399999) / 86400000);
  int64_t rest = ms - days * 86400000;
  // civil from days
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  const unsigned d = doy - (153 * mp + 2) / 5 + 1;
  // mp counts months from March, so 10 and 11 are January and February, which belong to the next
  // calendar year; the next line adds that year.
  const unsigned m = mp < 10 ? mp + 3 : mp - 9;
  const int64_t y = static_cast<int64_t>(yoe) + era * 400 + (m <= 2);
  char buf[96];
  std::snprintf(buf, sizeof(buf), "%04lld-%02u-%02uT%02lld:%02lld:%02lld.%03lldZ", static_cast<long long>(y), m, d,
                static_cast<long long>(rest / 3600000), static_cast<long long>(rest / 60000 % 60),
                static_cast<long long>(rest / 1000 % 60), static_cast<long long>(rest % 1000));
  return buf;
}

std::optional<CCloudSimPage> CCloudSimPage::FromQuery(const httplib::Request& req, CCloudSimReply& reply) {
  CCloudSimPage page;
  const auto offset = IntParam(req, "offset");
  const auto limit = IntParam(req, "limit");
  const auto start = req.has_param("start") ? ParseDate(req.get_param_value("start")) : std::nullopt;
  const auto end = req.has_param("end") ? ParseDate(req.get_param_value("end")) : std::nullopt;
  if (!offset || !limit || !start || !end || *offset < 0 || *limit < 0) {
    reply.Fail(400, "参数错误");
    return std::nullopt;
  }
  page.offset = *offset;
  page.limit = *limit;
  page.startMs = *start;
  page.endMs = *end;
  return page;
}

bool CCloudSimPage::Covers(const nlohmann::json& doc, const std::string& key) const {
  if (!doc.is_object() || !doc.contains(key) || !doc[key].is_string()) return false;
  const auto ms = ParseDate(doc[key].get<std::string>());
  // Both ends of the period are included.
  return ms && *ms >= startMs && *ms <= endMs;
}

nlohmann::json CCloudSimPage::Cut(const std::vector<nlohmann::json>& items) const {
  nlohmann::json page = {{"c", items.size()}, {"i", nlohmann::json::array()}};
  // "c" counts all items, not just those on the page: 5 items with offset 4 and limit 10 give c 5
  // and one entry in "i". An offset past the end gives an empty page with the same total.
  for (int64_t k = offset; k < static_cast<int64_t>(items.size()) && k < offset + limit; ++k) {
    page["i"].push_back(items[static_cast<size_t>(k)]);
  }
  return page;
}
