/*
 * Computes statistics over a time window of a sampled series: percentages per value range, folded
 * values per calendar span, and track stretches or points by value range. Each calculation first
 * turns the window into an index range with RangeOf, then reads samples one by one and skips those
 * without a value. The track functions chain three steps: CalcPartitionRuns cuts the window into
 * runs, DropRunsWithoutTrack removes runs without positions, and the rest are mapped onto the
 * track's indexes. Windows are in seconds while samples carry milliseconds. No state is kept
 * between calls; result arrays are allocated here and handed to the caller.
 */
#include "core/samples/SeriesStat.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/samples/PSSample.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// These three kinds share iValue, so they are compared, folded and stored as int32 alike.
bool IsIntKind(int kind) { return kind == MONITOR_VALUE_INT || kind == MONITOR_VALUE_ENUM || kind == MONITOR_VALUE_TIME; }

// The range search of a series, with a count that stays inside the series
// (a damaged adapter must not send a walk past the end).
void RangeOf(IAssistDataGet* get, int begin, int end, int* first, int* count)
{
    *first = 0;
    *count = 0;
    get->GetIdxRangeInTime(begin, end, first, count);
    // Both outputs become 0 here, so a caller's loop from first to first + count simply does not
    // run.
    if (*first < 0 || *count <= 0) {
        *first = 0;
        *count = 0;
        return;
    }
    // With 10 samples, a first of 8 and a count of 5, the count is cut to 2.
    const int total = get->GetCount();
    if (*first >= total) {
        *count = 0;
    } else if (*count > total - *first) {
        *count = total - *first;
    }
}

// False marks a gap. The record is zeroed beforehand so nothing from an earlier sample can show
// through.
bool ReadValue(IAssistDataGet* get, int idx, int type, int sub, tagMonitorValueSample_t* s)
{
    std::memset(s, 0, sizeof(*s));
    return get->GetValue(idx, type, sub, s) == 0;
}

// The first matching range wins when ranges overlap, so the order of parts matters; -1 means no
// range holds the value.
int RangeIndex(const tagMonitorValue_t* v, int n, const tagMonitorPartitionParam_t* parts)
{
    for (int j = 0; j < n; ++j) {
        if (IsValueInPartition(v, &parts[j]) != 0) return j;
    }
    return -1;
}

int32_t Seconds(int64_t ms) { return static_cast<int32_t>(ms / 1000); }

// The span key of a sample: its local date, broken down once per sample.
struct SpanKey {
    // Spans of kind 5 compare ms, kinds 0 to 4 compare the date fields.
    int64_t ms;
    _tagSysDateTime_t dt;
};

SpanKey KeyOf(unsigned timeSpan, int64_t ms)
{
    SpanKey k;
    std::memset(&k, 0, sizeof(k));
    k.ms = ms;
    if (timeSpan < 5) SysTimeToDateTime(Seconds(ms), &k.dt);
    return k;
}

// 1 when the sample of key b starts a new span after the sample of key a.
bool NewSpan(unsigned timeSpan, const SpanKey& a, const SpanKey& b)
{
    // The callers pass neighbouring samples, so this measures the pause between them, not the
    // length of the span: begins at 0, 900 and 1800 ms stay together, and one at 2900 ms starts a
    // new span.
    if (timeSpan == 5) return b.ms - a.ms >= 1000;
    // Any larger kind never splits, which folds the whole window into one span.
    if (timeSpan > 5) return false;
    // Kinds 0 to 4 split by year, month, day, hour and minute. Coarser fields are compared as
    // well, so by day 5 March and 5 April are still two spans although the day number is equal.
    if (a.dt.year != b.dt.year) return true;
    if (timeSpan >= 1 && a.dt.month != b.dt.month) return true;
    if (timeSpan >= 2 && a.dt.day != b.dt.day) return true;
    if (timeSpan >= 3 && a.dt.hour != b.dt.hour) return true;
    if (timeSpan >= 4 && a.dt.minute != b.dt.minute) return true;
    return false;
}

} // namespace

// With an open lower bound of 10 and a closed upper bound of 20, 10 fails while 11 and 20 pass.
int IsIntInPartition(int32_t v, const tagMonitorPartitionParam_t* p)
{
    if (p == nullptr) return 0;
    if (p->uHasLower != 0) {
        const int32_t lo = p->stLower.iValue;
        if (p->uLowerOpen != 0 ? !(v > lo) : !(v >= lo)) return 0;
    }
    if (p->uHasUpper != 0) {
        const int32_t hi = p->stUpper.iValue;
        if (p->uUpperOpen != 0 ? !(v < hi) : !(v <= hi)) return 0;
    }
    return 1;
}

int IsRealInPartition(double v, const tagMonitorPartitionParam_t* p)
{
    if (p == nullptr) return 0;
    if (p->uHasLower != 0) {
        const double lo = p->stLower.dValue;
        // A closed bound tolerates rounding: 49.9999995 still passes a lower bound of 50. An open
        // bound compares strictly. NaN fails both tests, so it is outside any range that has a
        // bound.
        const bool pass = lo < v || (p->uLowerOpen == 0 && std::fabs(lo - v) < 1e-6);
        if (!pass) return 0;
    }
    if (p->uHasUpper != 0) {
        const double hi = p->stUpper.dValue;
        const bool pass = v < hi || (p->uUpperOpen == 0 && std::fabs(v - hi) < 1e-6);
        if (!pass) return 0;
    }
    return 1;
}

// Both coordinates must pass, so the bounds describe a rectangle: with an open lower bound of (10,
// 10), the point (10, 15) is outside.
int IsPointInPartition(const tagPoint_t& v, const tagMonitorPartitionParam_t* p)
{
    if (p == nullptr) return 0;
    if (p->uHasLower != 0) {
        const tagPoint_t& lo = p->stLower.ptValue;
        const bool pass = p->uLowerOpen != 0 ? (v.x > lo.x && v.y > lo.y) : (v.x >= lo.x && v.y >= lo.y);
        if (!pass) return 0;
    }
    if (p->uHasUpper != 0) {
        const tagPoint_t& hi = p->stUpper.ptValue;
        const bool pass = p->uUpperOpen != 0 ? (v.x < hi.x && v.y < hi.y) : (v.x <= hi.x && v.y <= hi.y);
        if (!pass) return 0;
    }
    return 1;
}

// The value's kind selects the comparison and thereby the member read from the bounds, so the
// bounds must be filled in the same kind. A value of an unknown kind is in no range, not even one
// without bounds.
int IsValueInPartition(const tagMonitorValue_t* v, const tagMonitorPartitionParam_t* p)
{
    if (v == nullptr || p == nullptr) return 0;
    if (IsIntKind(v->iKind)) return IsIntInPartition(v->iValue, p);
    if (v->iKind == MONITOR_VALUE_REAL) return IsRealInPartition(v->dValue, p);
    if (v->iKind == MONITOR_VALUE_POINT) return IsPointInPartition(v->ptValue, p);
    return 0;
}

int CalcProportionStat(IAssistDataGet* get, int type, int sub, int begin, int end, int n,
                       const tagMonitorPartitionParam_t* parts, int* ratios)
{
    if (get == nullptr || parts == nullptr || ratios == nullptr || n <= 0) return -4;
    int first = 0;
    int count = 0;
    RangeOf(get, begin, end, &first, &count);
    std::vector<int64_t> counts(static_cast<size_t>(n), 0);
    for (int i = first; i < first + count; ++i) {
        tagMonitorValueSample_t s;
        if (!ReadValue(get, i, type, sub, &s)) continue;
        // There is no break: a value in two overlapping ranges counts for both. The percentages
        // therefore relate to range hits, and samples outside all ranges do not lower them.
        for (int j = 0; j < n; ++j) {
            if (IsValueInPartition(&s.stValue, &parts[j]) != 0) ++counts[static_cast<size_t>(j)];
        }
    }
    int64_t sum = 0;
    for (int64_t c : counts) sum += c;
    for (int j = 0; j < n; ++j) ratios[j] = 0;
    // Without a single hit the ratios stay 0 and do not add up to 100; this also avoids dividing
    // by zero.
    if (sum == 0) return 0;
    int given = 0;
    for (int j = 0; j < n; ++j) {
        if (given >= 100) {
            ratios[j] = 0;
            continue;
        }
        // Rounds half up, then caps the share so the running total cannot pass 100: counts 1, 1
        // and 6 round to 13, 13 and 75, and the last is cut to 74.
        int d = static_cast<int>(static_cast<double>(counts[static_cast<size_t>(j)]) * 100.0 / static_cast<double>(sum) + 0.5);
        if (d > 100) d = 100;
        if (given + d > 100) d = 100 - given;
        ratios[j] = d;
        given += d;
    }
    // Rounding can also fall short: three equal counts give 33 each, and the missing 1 goes to the
    // first range, making 34, 33, 33.
    if (given < 100) ratios[0] += 100 - given;
    return 0;
}

// Gathers last, minimum, maximum and sum in one pass and picks the one asked for at the end.
// Without any readable sample, out stays zero-filled.
void FoldSeriesValues(IAssistDataGet* get, int type, int sub, int first, int count, int foldKind,
                      tagMonitorValue_t* out)
{
    std::memset(out, 0, sizeof(*out));
    if (get == nullptr || count <= 0) return;
    int kind = -1;
    // Sums run in 64 bits so that adding many 32-bit values does not overflow on the way to the
    // average.
    int64_t iSum = 0, iMin = 0, iMax = 0, iLast = 0;
    double dSum = 0, dMin = 0, dMax = 0, dLast = 0;
    int64_t xSum = 0, ySum = 0;
    tagPoint_t pMin{}, pMax{}, pLast{};
    // A sample without the item's value (a PID the car did not answer) is a
    // gap: it takes no part in the minimum, the maximum or the mean.
    int n = 0;
    for (int i = 0; i < count; ++i) {
        tagMonitorValueSample_t s;
        if (!ReadValue(get, first + i, type, sub, &s)) continue;
        const bool firstOne = n == 0;
        // The first readable sample fixes the kind for the whole fold; the series is expected to
        // keep it.
        if (firstOne) kind = s.stValue.iKind;
        ++n;
        if (IsIntKind(kind)) {
            const int64_t v = s.stValue.iValue;
            // The firstOne test is needed because the minimum starts at 0: values 5 and 7 would
            // otherwise give 0.
            iMin = firstOne || v < iMin ? v : iMin;
            iMax = firstOne || v > iMax ? v : iMax;
            iSum += v;
            iLast = v;
        } else if (kind == MONITOR_VALUE_REAL) {
            const double v = s.stValue.dValue;
            dMin = firstOne || v < dMin ? v : dMin;
            dMax = firstOne || v > dMax ? v : dMax;
            dSum += v;
            dLast = v;
        } else if (kind == MONITOR_VALUE_POINT) {
            const tagPoint_t v = s.stValue.ptValue;
            if (firstOne) {
                pMin = pMax = v;
            } else {
                // Each coordinate is folded on its own: (1, 9) and (4, 2) give the minimum (1, 2),
                // a corner of the bounding box rather than a sampled point.
                pMin.x = v.x < pMin.x ? v.x : pMin.x;
                pMin.y = v.y < pMin.y ? v.y : pMin.y;
                pMax.x = v.x > pMax.x ? v.x : pMax.x;
                pMax.y = v.y > pMax.y ? v.y : pMax.y;
            }
            xSum += v.x;
            ySum += v.y;
            pLast = v;
        }
    }
    if (n == 0) return;
    out->iKind = kind;
    if (IsIntKind(kind)) {
        int64_t v = 0;
        switch (foldKind) {
        case ASSIST_FOLD_LAST: v = iLast; break;
        case ASSIST_FOLD_MIN: v = iMin; break;
        case ASSIST_FOLD_MAX: v = iMax; break;
        // Divides by the readable samples only and truncates toward zero, so 3 and 4 average to 3.
        case ASSIST_FOLD_AVG: v = iSum / n; break;
        case ASSIST_FOLD_SUM: v = iSum; break;
        default: break;
        }
        out->iValue = static_cast<int32_t>(v);
    } else if (kind == MONITOR_VALUE_REAL) {
        switch (foldKind) {
        case ASSIST_FOLD_LAST: out->dValue = dLast; break;
        case ASSIST_FOLD_MIN: out->dValue = dMin; break;
        case ASSIST_FOLD_MAX: out->dValue = dMax; break;
        case ASSIST_FOLD_AVG: out->dValue = dSum / n; break;
        case ASSIST_FOLD_SUM: out->dValue = dSum; break;
        default: break;
        }
    } else if (kind == MONITOR_VALUE_POINT) {
        switch (foldKind) {
        case ASSIST_FOLD_LAST: out->ptValue = pLast; break;
        case ASSIST_FOLD_MIN: out->ptValue = pMin; break;
        case ASSIST_FOLD_MAX: out->ptValue = pMax; break;
        case ASSIST_FOLD_AVG:
            out->ptValue.x = static_cast<int32_t>(xSum / n);
            out->ptValue.y = static_cast<int32_t>(ySum / n);
            break;
        case ASSIST_FOLD_SUM:
            out->ptValue.x = static_cast<int32_t>(xSum);
            out->ptValue.y = static_cast<int32_t>(ySum);
            break;
        default: break;
        }
    }
}

void FreeMonitorValueSamples(tagMonitorValueSamples_t* s)
{
    if (s == nullptr) return;
    delete[] s->pBegins;
    delete[] s->pEnds;
    // The kind decides the type for delete[], so uKind must still be what it was when the arrays
    // were made. The final zero-fill makes a second call free nothing.
    if (IsIntKind(static_cast<int>(s->uKind))) {
        delete[] static_cast<int32_t*>(s->pValues);
    } else if (s->uKind == MONITOR_VALUE_REAL) {
        delete[] static_cast<double*>(s->pValues);
    } else if (s->uKind == MONITOR_VALUE_POINT) {
        delete[] static_cast<tagPoint_t*>(s->pValues);
    }
    std::memset(s, 0, sizeof(*s));
}

// Works in two passes, first finding the spans and then folding each. The record is cleared
// without freeing, so an earlier result must be released with FreeMonitorValueSamples before it is
// reused.
int CalcContinuousStat(IAssistDataGet* get, int type, int sub, unsigned timeSpan, int begin, int end,
                       tagMonitorValueSamples_t* out)
{
    if (get == nullptr || out == nullptr) return -4;
    std::memset(out, 0, sizeof(*out));
    int first = 0;
    int count = 0;
    RangeOf(get, begin, end, &first, &count);
    if (count == 0) return 0;
    // Spans as (first index, length), each from a sample with a value to
    // one with a value: a gap inside a span is left to the fold, and a span
    // never begins or ends at a gap (it has no time of its own).
    std::vector<std::pair<int, int>> spans;
    SpanKey prev{};
    for (int i = first; i < first + count; ++i) {
        tagMonitorValueSample_t s;
        if (!ReadValue(get, i, type, sub, &s)) continue;
        const SpanKey key = KeyOf(timeSpan, s.i64Begin);
        if (spans.empty()) {
            out->uKind = static_cast<uint32_t>(s.stValue.iKind);
            out->nBeginTime = Seconds(s.i64Begin);
            spans.emplace_back(i, 1);
        } else if (NewSpan(timeSpan, prev, key)) {
            spans.emplace_back(i, 1);
        } else {
            // The length reaches to this sample and takes in gaps before it: values at 4 and 6
            // with a gap at 5 give the length 3.
            spans.back().second = i - spans.back().first + 1;
        }
        // Gaps do not get here, so the next sample is compared with the last one that had a value.
        prev = key;
    }
    if (spans.empty()) return 0;
    const int n = static_cast<int>(spans.size());
    out->nCount = n;
    out->pBegins = new int64_t[static_cast<size_t>(n)];
    out->pEnds = new int64_t[static_cast<size_t>(n)];
    const int kind = static_cast<int>(out->uKind);
    if (IsIntKind(kind)) {
        // Elements start at zero. For a kind outside these three, pValues stays null and only the
        // times are filled.
        out->pValues = new int32_t[static_cast<size_t>(n)]();
    } else if (kind == MONITOR_VALUE_REAL) {
        out->pValues = new double[static_cast<size_t>(n)]();
    } else if (kind == MONITOR_VALUE_POINT) {
        out->pValues = new tagPoint_t[static_cast<size_t>(n)]();
    }
    // The answer serves as the fold kind here; the kind of the values themselves was taken from
    // the first sample.
    const int fold = get->GetValueKind(type, sub);
    for (int k = 0; k < n; ++k) {
        const int l = spans[static_cast<size_t>(k)].first;
        const int m = spans[static_cast<size_t>(k)].second;
        tagMonitorValueSample_t s;
        // The result goes unchecked because spans begin and end at samples the first pass could
        // read.
        ReadValue(get, l, type, sub, &s);
        out->pBegins[k] = s.i64Begin;
        ReadValue(get, l + m - 1, type, sub, &s);
        out->pEnds[k] = s.i64End;
        tagMonitorValue_t v;
        FoldSeriesValues(get, type, sub, l, m, fold, &v);
        if (IsIntKind(kind)) {
            static_cast<int32_t*>(out->pValues)[k] = v.iKind == kind ? v.iValue : 0;
        } else if (kind == MONITOR_VALUE_REAL) {
            static_cast<double*>(out->pValues)[k] = v.iKind == kind ? v.dValue : 0.0;
        } else if (kind == MONITOR_VALUE_POINT) {
            static_cast<tagPoint_t*>(out->pValues)[k] = v.iKind == kind ? v.ptValue : tagPoint_t{};
        }
    }
    return 0;
}

// Produces runs in time order that cover begin to end without holes, with range -1 for stretches
// that lie in no range, including the time before the first and after the last sample.
int CalcPartitionRuns(IAssistDataGet* get, int type, int sub, int begin, int end, int n,
                      const tagMonitorPartitionParam_t* parts, std::vector<tagPartitionRun_t>* runs)
{
    if (get == nullptr || parts == nullptr || runs == nullptr) return -4;
    runs->clear();
    int first = 0;
    int count = 0;
    RangeOf(get, begin, end, &first, &count);
    if (count == 0) {
        runs->push_back({-1, begin, end});
        return 0;
    }
    int prevRange = 0;
    int64_t lastEnd = 0;
    for (int i = first; i < first + count; ++i) {
        tagMonitorValueSample_t s;
        // A gap in the series lies in no range and breaks no run.
        if (!ReadValue(get, i, type, sub, &s)) continue;
        const int range = RangeIndex(&s.stValue, n, parts);
        const int32_t at = Seconds(s.i64Begin);
        if (runs->empty()) {
            runs->push_back({range, at, at});
        } else if (range != prevRange) {
            // A run lasts until the first sample of the next one, so neighbours meet: samples at
            // 10 and 12 in range 0 and at 15 in range 1 give a run from 10 to 15.
            runs->back().nEnd = at;
            runs->push_back({range, at, at});
        }
        prevRange = range;
        lastEnd = s.i64End;
    }
    if (runs->empty()) {
        runs->push_back({-1, begin, end});
        return 0;
    }
    const int32_t lastSecond = Seconds(lastEnd);
    // The last run ends with its last sample, but not after the window.
    runs->back().nEnd = end < lastSecond ? end : lastSecond;
    // A first run that already has range -1 is stretched back to begin; otherwise one is put in
    // front. The tail below is treated the same way, and an added run may have no length.
    if (runs->front().nRange != -1) {
        const int32_t firstBegin = runs->front().nBegin;
        runs->insert(runs->begin(), tagPartitionRun_t{-1, begin, firstBegin});
    } else {
        runs->front().nBegin = begin;
    }
    if (runs->back().nRange == -1) {
        runs->back().nEnd = end;
    } else {
        const int32_t lastRunEnd = runs->back().nEnd;
        runs->push_back({-1, lastRunEnd, end});
    }
    return 0;
}

// The time of a dropped run passes to the run before it; a dropped first run has none, so its time
// is lost. Neighbours left with the same range are not merged.
void DropRunsWithoutTrack(IAssistDataGet* track, std::vector<tagPartitionRun_t>* runs)
{
    if (track == nullptr || runs == nullptr) return;
    size_t i = 0;
    while (i < runs->size()) {
        int first = 0;
        int count = 0;
        RangeOf(track, (*runs)[i].nBegin, (*runs)[i].nEnd, &first, &count);
        if (count > 0) {
            ++i;
            continue;
        }
        if (i > 0) (*runs)[i - 1].nEnd = (*runs)[i].nEnd;
        // The index stays put, since the next run has moved into this place.
        runs->erase(runs->begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Stretches with range -1 are included. The array is made with new[] and belongs to the caller;
// without any run it is null and the count is 0.
int CalcTrackWeightSections(IAssistDataGet* track, IAssistDataGet* get, int type, int sub, int begin, int end, int n,
                            const tagMonitorPartitionParam_t* parts, int* count, tagGeoWeightSection_t** sections)
{
    if (track == nullptr || get == nullptr || parts == nullptr || count == nullptr || sections == nullptr) return -4;
    *count = 0;
    *sections = nullptr;
    std::vector<tagPartitionRun_t> runs;
    CalcPartitionRuns(get, type, sub, begin, end, n, parts, &runs);
    DropRunsWithoutTrack(track, &runs);
    if (runs.empty()) return 0;
    auto* out = new tagGeoWeightSection_t[runs.size()]();
    for (size_t i = 0; i < runs.size(); ++i) {
        int first = 0;
        int cnt = 0;
        RangeOf(track, runs[i].nBegin, runs[i].nEnd, &first, &cnt);
        // The record's 16-bit fields cannot address a long tour's later
        // positions: clamp to the last addressable one instead of wrapping
        // back to the start of the track.
        const int start = std::clamp(first, 0, 0xFFFF);
        out[i].startIdx = static_cast<uint16_t>(start);
        // Keeps start plus count within 65535: a start of 65000 with 1000 positions is cut to 535.
        out[i].cnt = static_cast<uint16_t>(std::clamp(cnt, 0, 0xFFFF - start));
        out[i].weightIdx = static_cast<int16_t>(std::clamp(runs[i].nRange, -1, 0x7FFF));
    }
    *count = static_cast<int>(runs.size());
    *sections = out;
    return 0;
}

int CalcTrackWeightImportPois(IAssistDataGet* track, IAssistDataGet* get, int type, int sub, int begin, int end, int n,
                              const tagMonitorPartitionParam_t* parts, int* count, tagGeoImportantPoi_t** pois)
{
    if (track == nullptr || get == nullptr || parts == nullptr || count == nullptr || pois == nullptr) return -4;
    *count = 0;
    *pois = nullptr;
    std::vector<tagPartitionRun_t> runs;
    CalcPartitionRuns(get, type, sub, begin, end, n, parts, &runs);
    DropRunsWithoutTrack(track, &runs);
    if (runs.empty()) return 0;
    // Sized for all runs although those with range -1 are skipped below, so count may be smaller
    // than the array, even 0 with a non-null array that the caller still has to free.
    auto* out = new tagGeoImportantPoi_t[runs.size()]();
    const int fold = get->GetValueKind(type, sub);
    int filled = 0;
    for (const tagPartitionRun_t& run : runs) {
        if (run.nRange == -1) continue;
        int first = 0;
        int cnt = 0;
        RangeOf(track, run.nBegin, run.nEnd, &first, &cnt);
        tagMonitorValueSample_t pos;
        // Takes the middle by index, not by time: first 100 with 5 positions reads index 102.
        ReadValue(track, first + cnt / 2, PS_TYPE_POINT, 0, &pos);
        out[filled].stPos = pos.stValue.ptValue;
        int first2 = 0;
        int cnt2 = 0;
        // The item series has its own indexes, so the run is looked up again by time instead of
        // reusing the track's range.
        RangeOf(get, run.nBegin, run.nEnd, &first2, &cnt2);
        FoldSeriesValues(get, type, sub, first2, cnt2, fold, &out[filled].stValue);
        ++filled;
    }
    *count = filled;
    *pois = out;
    return 0;
}

} // namespace Obd2Core
