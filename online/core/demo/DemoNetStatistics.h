#pragma once
// Folds a vehicle's stored tours into per-period drive or fuel statistics and
// writes them as a data pack into the requester's file.
#include <vector>

#include "online/core/net/OLCBNRecords.h"

// 0 when the statistics were computed and written; -1 when the computation
// refuses (no tours, begin >= end, a refused time span) or the file cannot be
// written. The tours are sorted in place.
int DemoNetWriteTourStatistics(
    int begin, int end, int timeSpan, std::vector<tagOLCBNTourInfo_t>& tours, const char* dstFile, bool fuel);
