/*
 * Copies the tours into the core's record type, lets the core compute fuel or drive samples from
 * them, and packs those samples into the destination file. Both branches share one pack descriptor
 * and differ only in the sample type and the pair of core calls.
 */
#include "online/core/demo/DemoNetStatistics.h"

#include <cstring>

#include "core/samples/DriveFuelStat.h"
#include "systemlib/system/systemapi.h"

using namespace Obd2Core;

// The tour index record of the cloud and the core's tour record are one
// 104-byte record under two names.
static_assert(sizeof(tagTourSample_t) == sizeof(tagOLCBNTourInfo_t));

int DemoNetWriteTourStatistics(
    int begin, int end, int timeSpan, std::vector<tagOLCBNTourInfo_t>& tours, const char* dstFile, bool fuel)
{
    if (tours.empty() || dstFile == nullptr || dstFile[0] == 0 || std::strlen(dstFile) >= 512) {
        return -1;
    }
    std::vector<tagTourSample_t> recs(tours.size());
    // A plain byte copy stands in for a conversion; it holds only while both record types keep the
    // same layout.
    std::memcpy(recs.data(), tours.data(), tours.size() * sizeof(tagTourSample_t));
    tagDataPack_t pack;
    std::memset(&pack, 0, sizeof(pack));
    pack.isFile = 1;
    // The terminator is not copied; the zeros from the memset supply it.
    std::memcpy(pack.path, dstFile, std::strlen(dstFile));
    int count = 0;
    int packed = -1;
    if (fuel) {
        tagVFuelSampleItem_t* items = nullptr;
        if (CalcVFuelSamples(begin, end, timeSpan, recs.data(), static_cast<int>(recs.size()), &items, &count) != 0) {
            return -1;
        }
        packed = PackVFuelSamples(items, count, &pack);
        // The sample array belongs to this function once computed, so it is freed whether or not
        // packing succeeded.
        delete[] items;
    } else {
        tagVDRSampleItem_t* items = nullptr;
        if (CalcVDRSamples(begin, end, timeSpan, recs.data(), static_cast<int>(recs.size()), &items, &count) != 0) {
            return -1;
        }
        packed = PackVDRSamples(items, count, &pack);
        delete[] items;
    }
    return packed == 0 ? 0 : -1;
}
