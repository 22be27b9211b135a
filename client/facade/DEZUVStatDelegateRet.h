// DEZUVStatDelegateRet.h - the results of the two period statistics of a
// meter on their way from the online logic's thread to the main thread.
//
// The online logic frees its buffers as soon as its callback returns, so
// everything the main thread reads is copied on the logic's thread, inside
// the callback. The boxed record owns its copies: they are freed when the
// last holder lets go, whether the result was delivered or dropped (an ended
// request, a manager or main loop that went away).
#pragma once

#include <cstdint>
#include <memory>

#include "online/core/OLIFMonitorRecords.h"

// Proportion: request id, result, count, the ratios (count ints, or none).
struct _DEZUVProportionStatDelegateRet_t {
  int64_t requestId;
  int32_t result;
  int32_t count;
  int32_t* ratios;
};

// Continuous: request id, result, the time span used, the series. Only the
// begin times, end times and the value array of the series' kind are set,
// and only with result 0; every other array pointer is null.
struct _DEZUVContinuousStatDelegateRet_t {
  int64_t requestId;
  int32_t result;
  int32_t timeSpan;
  tagOLMonitorValueSamples_t samples;
};

using DEZUVProportionStatBox = std::shared_ptr<const _DEZUVProportionStatDelegateRet_t>;
using DEZUVContinuousStatBox = std::shared_ptr<const _DEZUVContinuousStatDelegateRet_t>;

// On the logic's thread, inside its callback. With result 0 the ratios are
// copied (count of them; none for a count of 0 or less); with any other
// result the record carries no ratios and a count of 0.
DEZUVProportionStatBox DEZUVBoxProportionStat(int64_t requestId, int result, int count, const int* ratios);

// On the logic's thread, inside its callback. The series record is copied
// with every array pointer cleared; with result 0 and a positive count the
// begin times, the end times and the value array of the series' kind are
// copied into arrays of the record's own (a missing source array gives
// zeros). A non-zero result carries no arrays and a count of 0, so nothing
// of the logic's is ever kept or freed here.
DEZUVContinuousStatBox DEZUVBoxContinuousStat(int64_t requestId, int result, int timeSpan,
                                              const tagOLMonitorValueSamples_t* series);
