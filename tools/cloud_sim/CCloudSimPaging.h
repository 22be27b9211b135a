// CCloudSimPaging.h - what the paged resources of the simulated service
// share: reading offset, limit, start and end from a query and cutting one
// page, with the total, out of the items of that period.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

class CCloudSimReply;

struct CCloudSimPage {
  int64_t offset = 0;
  int64_t limit = 0;
  int64_t startMs = 0;
  int64_t endMs = 0;

  // None (and a 400 failure answer) when a value is missing or malformed.
  static std::optional<CCloudSimPage> FromQuery(const httplib::Request& req, CCloudSimReply& reply);
  // Milliseconds since 1970 of "yyyy-MM-ddTHH:mm:ss.SSSZ"; none otherwise.
  static std::optional<int64_t> ParseDate(const std::string& text);
  static std::string FormatDate(int64_t ms);
  // Whether the document's date under key lies in the period (a missing
  // date never does).
  bool Covers(const nlohmann::json& doc, const std::string& key) const;
  // {"c": total, "i": the page} of the items, ordered by the caller.
  nlohmann::json Cut(const std::vector<nlohmann::json>& items) const;
};
