#include "online/core/demo/DemoNetStatistics.h"

// STATISTICS SEAM: the drive and fuel period records and their pack writers
// belong to core/samples and are not in this tree yet; until they are, every
// statistics request answers -1 (as for a refused computation).
int DemoNetWriteTourStatistics(
    int /*begin*/, int /*end*/, int /*timeSpan*/, std::vector<tagOLCBNTourInfo_t>& /*tours*/, const char* /*dstFile*/,
    bool /*fuel*/)
{
    return -1;
}
