// OBDQueryPath.h - the query of a paged search over a period, shared by the
// services that page: "?offset=%d&limit=%d&start=<date>&end=<date>", each
// date an ISO text with milliseconds, percent-escaped.
#pragma once

#include <cstdint>
#include <string>

#include "client/cloud/ARDate.h"

class OBDQueryPath {
 public:
  OBDQueryPath() = delete;
  static std::string PageQuery(int32_t offset, int32_t limit, const ARDate& start, const ARDate& end);
};
