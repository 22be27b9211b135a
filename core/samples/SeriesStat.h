#pragma once
// Series statistics over any IAssistDataGet: how an item's values spread
// over value ranges (proportions), how they develop folded into calendar
// spans (continuous statistic), which stretches of a tour's track lie in
// which range (weight sections) and the value at the middle of each such
// stretch (important points). The routines keep no state and take no lock;
// each reads the series' index range once at its start, so a series that
// grows meanwhile (a running tour) is read as it was then.
//
// The track is the tour's position series read through IAssistDataGet: its
// range search gives the position samples of a time span and its point value
// (position type 3) the place of each.
#include <cstdint>
#include <vector>

#include "core/samples/IAssistDataGet.h"
#include "core/samples/MonitorSeries.h"

namespace Obd2Core {

// The largest signed 32-bit time: with begin 0 it spans a whole tour.
constexpr int kSeriesWholeEnd = 2147483647;

// Range tests for a value v and a range p; both parts must pass.
int IsIntInPartition(int32_t v, const tagMonitorPartitionParam_t* p);
int IsRealInPartition(double v, const tagMonitorPartitionParam_t* p);
int IsPointInPartition(const tagPoint_t& v, const tagMonitorPartitionParam_t* p);
// By the value's kind; kinds other than 0-4 pass no range.
int IsValueInPartition(const tagMonitorValue_t* v, const tagMonitorPartitionParam_t* p);

// ratios (n ints) get the percentage of the samples of [begin, end] in each
// range, summing to 100 (or all 0 when no value lies in any range). 0, or -4
// when get, parts or ratios is null or n <= 0.
int CalcProportionStat(IAssistDataGet* get, int type, int sub, int begin, int end, int n,
                       const tagMonitorPartitionParam_t* parts, int* ratios);

// Spans by timeSpan: 0 year, 1 month, 2 day, 3 hour, 4 minute (local dates),
// 5 a new span for a sample beginning 1,000 ms or more after the previous
// one, above 5 one span. out is zeroed first and stays zeroed when [begin,
// end] has no samples; its arrays then belong to the caller. 0, or -4 when
// get or out is null.
int CalcContinuousStat(IAssistDataGet* get, int type, int sub, unsigned timeSpan, int begin, int end,
                       tagMonitorValueSamples_t* out);
// Frees the arrays of a continuous statistic and zeroes it.
void FreeMonitorValueSamples(tagMonitorValueSamples_t* s);

// One run of a series: the range index of its values (-1 none) and its time
// span in seconds.
struct tagPartitionRun_t {
    int32_t nRange;
    int32_t nBegin;
    int32_t nEnd;
};

// The runs of consecutive values in the same range, from begin to end
// (leading and trailing runs of range -1 fill up to the bounds). 0, or -4
// for a null get, parts or runs.
int CalcPartitionRuns(IAssistDataGet* get, int type, int sub, int begin, int end, int n,
                      const tagMonitorPartitionParam_t* parts, std::vector<tagPartitionRun_t>* runs);
// Removes the runs without a position sample; the run before each takes
// over its end time.
void DropRunsWithoutTrack(IAssistDataGet* track, std::vector<tagPartitionRun_t>* runs);

// *sections: a new array of *count records (delete[] by the caller). 0, or
// -4 when track, get, parts or an output is null.
int CalcTrackWeightSections(IAssistDataGet* track, IAssistDataGet* get, int type, int sub, int begin, int end, int n,
                            const tagMonitorPartitionParam_t* parts, int* count, tagGeoWeightSection_t** sections);
// *pois: a new array (delete[] by the caller) with one point per run that
// lies in a range; *count of them filled. 0, or -4 as above.
int CalcTrackWeightImportPois(IAssistDataGet* track, IAssistDataGet* get, int type, int sub, int begin, int end, int n,
                              const tagMonitorPartitionParam_t* parts, int* count, tagGeoImportantPoi_t** pois);

// The values first .. first + count - 1 folded by foldKind (AssistFoldKindEnum)
// in the kind of the first value; zero for no values or another fold kind.
void FoldSeriesValues(IAssistDataGet* get, int type, int sub, int first, int count, int foldKind,
                      tagMonitorValue_t* out);

} // namespace Obd2Core
