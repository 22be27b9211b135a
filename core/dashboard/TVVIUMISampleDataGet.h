/*
 * Presents the tours of a meter as one run of indices. GetIdxRangeInTime turns a time range into a
 * first index and a count, and GetValue turns an index back into a tour and a position inside it.
 * Both go through LoadSamples, which keeps the series of a single tour in m_pSeries, so jumping
 * between tours reloads it each time.
 */
#pragma once
// A meter's recorded history as one value series for the statistic
// functions: the values of all its tours in order (or, for items without
// statistics, one value per tour). Keeps one tour's value series loaded at a
// time, so a walk in index order reads each series file once. Made on the
// stack for one statistic call under the board's unit mutex.
#include <cstring>

#include "core/dashboard/CVehicleVIUnitMeterInfo.h"
#include "core/dashboard/DataItemOps.h"
#include "core/dashboard/TVVIMTourSamples.h"
#include "core/dashboard/VIMStatValueTypes.h"
#include "core/dashboard/VIPath.h"
#include "core/samples/IAssistDataGet.h"

namespace Obd2Core {

template <class T>
class TVVIUMISampleDataGet : public IAssistDataGet {
public:
    using V = typename T::SampleValue;
    using Series = TVVIMTourSamples<V>;

    explicit TVVIUMISampleDataGet(CVehicleVIUnitMeterInfo* meter) : m_pMeter(meter), m_nLoaded(-1), m_pSeries(nullptr) {}
    virtual ~TVVIUMISampleDataGet() { delete m_pSeries; }
    // Copying is ruled out because the destructor deletes m_pSeries, and a copy would delete it a
    // second time.
    TVVIUMISampleDataGet(const TVVIUMISampleDataGet&) = delete;
    TVVIUMISampleDataGet& operator=(const TVVIUMISampleDataGet&) = delete;

    // For items with statistics this is the overall count, while GetValue adds up the counts of
    // the tours. Callers therefore have to accept -4 from GetValue for an index below this count.
    int GetCount() override
    {
        CVVIMDataBase* d = Data();
        if (d == nullptr) return 0;
        return IsItemWithoutStatistics(m_pMeter->GetItemId()) != 0 ? d->GetTourRecordCount() : d->GetValueCount();
    }

    int GetIdxRangeInTime(int begin, int end, int* first, int* count) override
    {
        *first = 0;
        *count = 0;
        CVVIMDataBase* d = Data();
        if (d == nullptr) return 0;
        if (IsItemWithoutStatistics(m_pMeter->GetItemId()) != 0) {
            *count = d->GetTourRecordRange(begin, end, first);
            return 0;
        }
        int f = 0;
        const int r = d->GetTourRecordRange(begin, end, &f);
        if (r == 0) return 0;
        // Values of the tours before the range come first in the numbering, so their counts form
        // the start index.
        for (int i = 0; i < f; ++i) *first += d->GetTourRecordByIdx(i)->GetValueCount();
        for (int k = f; k < f + r; ++k) {
            const CVVIMTourRecordBase* rec = d->GetTourRecordByIdx(k);
            const bool single = r == 1;
            const bool isFirst = k == f;
            const bool isLast = k == f + r - 1;
            // Only the first and last tour can reach beyond the range; tours in between count in
            // full from their records, without opening a file. Say the tours hold 5, 4 and 6
            // values and the range starts inside the second: first begins at 5, and if one sample
            // is skipped and 3 remain, first becomes 6 and the count 3 + 6 = 9.
            const bool cutFront = (single || isFirst) && rec->m_nBeginTime < begin;
            const bool cutBack = (single || isLast) && rec->m_nUpdateTime > end;
            if ((single && (cutFront || cutBack)) || (!single && isFirst && cutFront) ||
                (!single && isLast && cutBack)) {
                LoadSamples(k);
                int p = 0;
                *count += m_pSeries->GetSamplePos(rec->m_nBeginTime, begin, end, p);
                // Only samples skipped at the front move the start index; a cut in a later last
                // tour just shortens the count.
                if (single || isFirst) *first += p;
            } else {
                *count += rec->GetValueCount();
            }
        }
        return 0;
    }

    int GetValue(int idx, int, int, tagMonitorValueSample_t* out) override
    {
        CVVIMDataBase* d = Data();
        if (d == nullptr || idx < 0) return -4;
        const int item = m_pMeter->GetItemId();
        if (IsItemWithoutStatistics(item) != 0) {
            if (idx >= d->GetTourRecordCount()) return -4;
            const CVVIMTourRecordBase* rec = d->GetTourRecordByIdx(idx);
            // Records keep seconds and samples report milliseconds. Such an item covers its whole
            // tour, so begin and end differ here.
            out->i64Begin = static_cast<int64_t>(rec->m_nBeginTime) * 1000;
            out->i64End = static_cast<int64_t>(rec->m_nUpdateTime) * 1000;
            switch (GetItemSampleValueKind(item)) {
            case 0:
                rec->GetLastValue(&out->stValue);
                break;
            case 1:
                rec->GetMinValue(&out->stValue);
                break;
            case 2:
                rec->GetMaxValue(&out->stValue);
                break;
            case 3:
                rec->GetAvgValue(&out->stValue);
                break;
            default:
                break;
            }
            // Set after the getter, which writes the kind of its own value class into iKind.
            out->stValue.iKind = m_pMeter->m_nValueType;
            return 0;
        }
        int k = 0;
        int j = idx;
        const int records = d->GetTourRecordCount();
        // Walks down the tours until the index falls inside one. With counts 5, 4 and 6, index 7
        // leaves 2 after the first tour and stops at sample 2 of the second. Tours without values
        // are stepped over, since j is never negative.
        while (k < records && j >= d->GetTourRecordByIdx(k)->GetValueCount()) {
            j -= d->GetTourRecordByIdx(k)->GetValueCount();
            ++k;
        }
        if (k >= records) return -4;  // idx past the values: outside the series
        LoadSamples(k);
        const CVVIMTourRecordBase* rec = d->GetTourRecordByIdx(k);
        const int64_t base = static_cast<int64_t>(rec->m_nBeginTime) * 1000;
        std::memset(&out->stValue, 0, sizeof(out->stValue));
        const typename Series::Sample* s = m_pSeries->GetSample(j);
        if (s != nullptr) {
            out->i64Begin = out->i64End = base + s->nOffset;
            SetValue(s->value, &out->stValue);
        } else {
            // The record can count more values than the loaded series holds, for instance when its
            // file is missing. The value is then zero, placed at the tour's begin time.
            out->i64Begin = out->i64End = base;
        }
        out->stValue.iKind = m_pMeter->m_nValueType;
        return 0;
    }

    int IsSupportItem(int, int) override { return 1; }
    int GetValueKind(int, int) override { return GetItemSampleValueKind(m_pMeter->GetItemId()); }

    // Makes the series of tour record k the loaded one (empty when its file
    // is missing or refused).
    void LoadSamples(int k)
    {
        // A tour that loaded as empty counts as loaded too, so its file is not tried again while k
        // stays the same.
        if (k == m_nLoaded && m_pSeries != nullptr) return;
        delete m_pSeries;
        m_pSeries = new Series();
        // Set before the early returns below. By now m_pSeries is a fresh object, so callers can
        // use it without a null test on each path out of here.
        m_nLoaded = k;
        CVVIMDataBase* d = Data();
        if (d == nullptr || k < 0 || k >= d->GetTourRecordCount()) return;
        const _taguuid_t& tour = d->GetTourRecordByIdx(k)->m_uuid;
        // The tour being recorded: its values so far, saved or not.
        const auto* live = dynamic_cast<const Series*>(m_pMeter->GetLiveSeries(tour));
        // Copied because m_pSeries is deleted by this object, while the live series belongs
        // elsewhere. A live series of another value class fails the cast and leads to the file
        // instead.
        if (live != nullptr) {
            m_pSeries->CopyFrom(*live);
            return;
        }
        char path[SYS_MAX_PATH];
        m_pMeter->GetSeriesPath(tour, path);
        if (path[0] != 0 && m_pSeries->ReadFile(path) != 0) {
            // Starts over with an empty series, so nothing that a failed read may have stored is
            // used.
            delete m_pSeries;
            m_pSeries = new Series();
        }
    }

private:
    // Null for a missing meter as well; GetCount, GetIdxRangeInTime, GetValue and LoadSamples test
    // the result before they touch m_pMeter.
    CVVIMDataBase* Data() const { return m_pMeter != nullptr ? m_pMeter->GetData() : nullptr; }
    // The overload follows the sample type and fills only the value; GetValue sets iKind
    // afterwards.
    static void SetValue(int v, tagMonitorValue_t* out) { out->iValue = v; }
    static void SetValue(double v, tagMonitorValue_t* out) { out->dValue = v; }
    static void SetValue(const tagPoint_t& v, tagMonitorValue_t* out) { out->ptValue = v; }

    CVehicleVIUnitMeterInfo* m_pMeter;
    int m_nLoaded;
    Series* m_pSeries;
};

class CVVIUMIIntSampleDataGet : public TVVIUMISampleDataGet<CVVIMTypeInt> {
public:
    using TVVIUMISampleDataGet::TVVIUMISampleDataGet;
};
class CVVIUMIDoubleSampleDataGet : public TVVIUMISampleDataGet<CVVIMTypeDouble> {
public:
    using TVVIUMISampleDataGet::TVVIUMISampleDataGet;
};
class CVVIUMIPosSampleDataGet : public TVVIUMISampleDataGet<CVVIMTypePos> {
public:
    using TVVIUMISampleDataGet::TVVIUMISampleDataGet;
};

} // namespace Obd2Core
