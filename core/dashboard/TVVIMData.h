/*
 * Collects the statistics of one value class T twice over: overall in m_fig and per tour in
 * m_tours. BeginTourRecord appends a record, and AddValue then folds each value into the last
 * record and into the overall figures. WriteStat and ReadStat turn both into a packed buffer and
 * back, with GetStatSize giving the bytes needed.
 */
#pragma once
// The statistics of one value class (see VIMStatValueTypes.h).
#include <cstring>

#include "core/dashboard/CVVIMDataBase.h"
#include "core/dashboard/TVVIMTourRecord.h"
#include "core/foundation/TObjectContainer.h"

namespace Obd2Core {

// Lets the container find a record by its tour uuid, compared byte by byte; a null item never
// matches.
class TVVIMTCompare {
public:
    static bool IsMatch(CVVIMTourRecordBase* item, const _taguuid_t& key)
    {
        return item != nullptr && std::memcmp(&item->m_uuid, &key, sizeof(key)) == 0;
    }
};

template <class T>
class TVVIMData : public CVVIMDataBase {
public:
    using Record = TVVIMTourRecord<T>;

    TVVIMData() { m_nDataType = T::kCode; }

    void GetMinValue(tagMonitorValue_t* out) const override { T::To(m_fig.min, out); }
    void GetMaxValue(tagMonitorValue_t* out) const override { T::To(m_fig.max, out); }
    void GetLastValue(tagMonitorValue_t* out) const override { T::To(m_fig.last, out); }
    void GetAvgValue(tagMonitorValue_t* out) const override { T::To(T::Avg(m_fig.total, m_fig.count), out); }
    int GetTourRecordCount() const override { return m_tours.GetCount(); }
    CVVIMTourRecordBase* GetTourRecordByIdx(int idx) const override
    {
        Record* r = nullptr;
        m_tours.GetItemByIdx(idx, r);
        return r;
    }
    // Takes over the record in any case: one of another class, a null pointer or a failed insert
    // ends in the delete, so the caller must not use the pointer afterwards.
    void AppendTourRecord(CVVIMTourRecordBase* record) override
    {
        // Only records of this class belong here.
        Record* r = dynamic_cast<Record*>(record);
        if (r == nullptr || m_tours.InsertItem(m_tours.GetCount(), r) != 0) {
            delete record;
        }
    }
    // Leaves m_fig as it is, so the overall figures go on counting the values of the removed tour.
    int RemoveTourRecord(const _taguuid_t& tour) override { return m_tours.RemoveItemByKey(tour, 0); }
    void BeginTourRecord(const tagTourSample_t* tour) override
    {
        Record* r = new Record();
        r->m_uuid = tour->uuid;
        r->m_nBeginTime = tour->nBeginTime;
        r->m_nUpdateTime = tour->nEndTime;
        if (m_tours.InsertItem(m_tours.GetCount(), r) != 0) {
            delete r;
        }
    }
    // The last record is taken as the running tour. With no tour begun, the value counts only in
    // the overall figures.
    void AddValue(const tagMonitorValue_t* value) override
    {
        const typename T::Value v = T::From(*value);
        const int n = m_tours.GetCount();
        if (n > 0) {
            Record* r = nullptr;
            m_tours.GetItemByIdx(n - 1, r);
            r->m_nUpdateTime = SysGetTime();
            r->m_fig.Fold(v);
        }
        m_fig.Fold(v);
        m_nUpdateTime = SysGetTime();
    }
    void ResetStat() override
    {
        m_nBeginTime = m_nUpdateTime = SysGetTime();
        m_fig = TVVIMFigures<T>();
        m_tours.Clear(0);
    }
    int GetValueCount() const override { return m_fig.count; }

    // Figures, a 4-byte record count, then the records: an integer meter with two tours takes 24 +
    // 4 + 2 x 48 = 124 bytes.
    int GetStatSize() const override { return TVVIMFigures<T>::kSize + 4 + Record::kSize * m_tours.GetCount(); }
    void WriteStat(uint8_t* buf) const override
    {
        m_fig.Write(buf);
        const int32_t n = m_tours.GetCount();
        std::memcpy(buf + TVVIMFigures<T>::kSize, &n, 4);
        uint8_t* p = buf + TVVIMFigures<T>::kSize + 4;
        for (int i = 0; i < n; ++i, p += Record::kSize) {
            Record* r = nullptr;
            m_tours.GetItemByIdx(i, r);
            r->Write(p);
        }
    }
    int ReadStat(const uint8_t* buf, int len) override
    {
        const int head = TVVIMFigures<T>::kSize + 4;
        if (buf == nullptr || len < head) {
            return -1;
        }
        int32_t n = 0;
        std::memcpy(&n, buf + TVVIMFigures<T>::kSize, 4);
        // Dividing the remaining bytes avoids the overflow that multiplying an unchecked n could
        // cause. For integers and len 124, (124 - 28) / 48 allows at most 2 records. Up to here a
        // failure leaves the earlier statistics untouched.
        if (n < 0 || n > (len - head) / Record::kSize) {
            return -1;
        }
        m_fig.Read(buf);
        m_tours.Clear(0);
        const uint8_t* p = buf + head;
        for (int i = 0; i < n; ++i, p += Record::kSize) {
            Record* r = new Record();
            r->Read(p);
            if (m_tours.InsertItem(m_tours.GetCount(), r) != 0) {
                delete r;
                return -1;
            }
        }
        // Bytes used, which may be fewer than len.
        return head + n * Record::kSize;
    }

    const TVVIMFigures<T>& Figures() const { return m_fig; }

private:
    TVVIMFigures<T> m_fig;
    // Insertion order is tour order; AddValue relies on the newest record being last.
    TObjectContainer<Record, _taguuid_t, TVVIMTCompare> m_tours;
};

} // namespace Obd2Core
