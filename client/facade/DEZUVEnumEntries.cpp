/*
 * Sizes an inclusive value range: 3 to 7 counts 5, 7 to 6 counts 0.
 */
#include "client/facade/DEZUVEnumEntries.h"

int64_t DEZUVEnumEntryCount(const tagOLMonitorValue_t& min, const tagOLMonitorValue_t& max)
{
  return static_cast<int64_t>(max.iValue) - static_cast<int64_t>(min.iValue) + 1;
}
