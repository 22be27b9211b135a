// ARDate.h - an instant as milliseconds since 1970-01-01 00:00:00 UTC.
#pragma once

#include <cstdint>

struct ARDate {
  int64_t ms = 0;
  bool operator==(const ARDate&) const = default;
};
