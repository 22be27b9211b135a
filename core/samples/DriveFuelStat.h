#pragma once
// Tours folded into per-year, per-month or per-day drive and fuel periods,
// and the little-endian buffer form in which the periods travel inside data
// packs (head 1, 1, 16, 8 + R x n; then R, n and the records).
#include <cstdint>

#include "core/foundation/DataPack.h"
#include "core/samples/DriveFuelRecords.h"
#include "core/samples/TourSample.h"

namespace Obd2Core {

// Period kinds: 0 year, 1 month, 2 day (local date); 3-5 are refused; any
// other value puts every tour into one period.
int IsRefusedTimeSpan(int timeSpan);
// 1 when the tour's start opens a new period after the one opened at opener.
int OpensNewPeriod(int32_t openerStart, int32_t start, int timeSpan);

void AddTourToVDRSample(tagVDRSampleItem_t* period, const tagTourSample_t* tour);
void AddTourToVFuelSample(tagVFuelSampleItem_t* period, const tagTourSample_t* tour);

// Sorts tours by start time and folds them into a new array (delete[]).
// 0; -4 for null tours, begin >= end, count <= 0 or a refused time span.
int CalcVDRSamples(int begin, int end, int timeSpan, tagTourSample_t* tours, int count, tagVDRSampleItem_t** out,
                   int* outCount);
int CalcVFuelSamples(int begin, int end, int timeSpan, tagTourSample_t* tours, int count,
                     tagVFuelSampleItem_t** out, int* outCount);

// The buffer form of count periods as a data pack; PackDataPack's result.
int PackVDRSamples(const tagVDRSampleItem_t* items, int count, tagDataPack_t* pack);
int PackVFuelSamples(const tagVFuelSampleItem_t* items, int count, tagDataPack_t* pack);
// Bytes of the buffer form: 24 + 64 x count / 24 + 36 x count.
int VDRSamplesBufferSize(int count);
int VFuelSamplesBufferSize(int count);
// Writes the buffer form into buf of VDRSamplesBufferSize(count) bytes. 0, -4.
int WriteVDRSamples(const tagVDRSampleItem_t* items, int count, uint8_t* buf, int len);
int WriteVFuelSamples(const tagVFuelSampleItem_t* items, int count, uint8_t* buf, int len);

// Reads len bytes of the buffer form: 0 with *count and a new array
// (delete[]; null for count 0); -20 version 2 or more; -1 a short buffer, a
// record size below the kind's or a count the bytes do not hold; -4 bad
// arguments. Nothing is allocated on failure.
int ReadVDRSamples(const uint8_t* buf, int len, int* count, tagVDRSampleItem_t** items);
int ReadVFuelSamples(const uint8_t* buf, int len, int* count, tagVFuelSampleItem_t** items);

} // namespace Obd2Core
