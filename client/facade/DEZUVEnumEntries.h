#pragma once
// The entries of an enumerated monitor item, read the same way by every
// manager that offers its catalogue (meter boards, diagnosis, warnings, drive
// records, fuel). The online logic writes one record per value from the
// item's minimum to its maximum into a buffer the caller sizes from the same
// two values; it is not told the size. Those values come from data packs and
// units, so the count is taken in 64 bits and bounded before anything is
// allocated.
#include <cstdint>
#include <optional>
#include <vector>

#include "online/core/OLIFMonitorRecords.h"

// More entries than this is not an enumeration a screen can list: nil.
inline constexpr int64_t kDEZUVEnumEntriesMax = 65536;

// Maximum minus minimum plus one, from the integer values of the two records,
// without overflow (any pair of ints fits in 64 bits).
int64_t DEZUVEnumEntryCount(const tagOLMonitorValue_t& min, const tagOLMonitorValue_t& max);

// readMinMax(tagOLMonitorValue_t* min, tagOLMonitorValue_t* max) and
// readEntries(tagOLMonitorItemValue_t* buffer) are the manager's two flat
// calls for one item, each answering 0 on success. The answer:
// - nullopt (nil) when the range cannot be read, holds more than
//   kDEZUVEnumEntriesMax entries, or the entries cannot be read;
// - an empty list, without asking for the entries, when the maximum lies below
//   the minimum;
// - else the records in the order the online logic wrote them.
template <class ReadMinMax, class ReadEntries>
std::optional<std::vector<tagOLMonitorItemValue_t>> DEZUVReadEnumEntries(ReadMinMax&& readMinMax,
                                                                         ReadEntries&& readEntries)
{
  tagOLMonitorValue_t min{};
  tagOLMonitorValue_t max{};
  if (readMinMax(&min, &max) != 0) {
    return std::nullopt;
  }
  const int64_t count = DEZUVEnumEntryCount(min, max);
  if (count <= 0) {
    return std::vector<tagOLMonitorItemValue_t>{};
  }
  if (count > kDEZUVEnumEntriesMax) {
    return std::nullopt;
  }
  std::vector<tagOLMonitorItemValue_t> entries(static_cast<size_t>(count));  // zero-filled
  if (readEntries(entries.data()) != 0) {
    return std::nullopt;
  }
  return entries;
}
