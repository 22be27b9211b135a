/*
 * Keeps the samples of one series in m_samples and saves or loads them through TBDSComDataTool.
 * The nested TVVIMTourSamplesBD is the adapter between the two: on saving it borrows the series
 * and copies from it, on loading it gathers samples in m_bytes and hands them over in ToItem.
 * Append adds at the end without sorting, and GetSamplePos relies on the time order that the
 * caller keeps.
 */
#pragma once
// The recorded values of one meter in one tour: each an offset in
// milliseconds from the tour's begin time and the value, in time order.
// Stored as "vi/<board>/<meter>/<tour>.db": the 16-byte record head, then
// i32 n and n samples of 8 (integer), 16 (real) or 12 (point) bytes with
// natural alignment; host byte order; safe file.
#include <cstdint>
#include <cstring>

#include "core/dashboard/CVVIMTourSamplesBase.h"
#include "core/foundation/MonitorValue.h"
#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "core/foundation/TStructContainer.h"

namespace Obd2Core {

template <class V>
struct TVVIMTourSample {
    int32_t nOffset;
    V value;
};
// Samples are copied to and from the buffer as whole structs, so these layouts are the stored
// format. A real sample has 4 unused bytes between offset and value.
static_assert(sizeof(TVVIMTourSample<int>) == 8);
static_assert(sizeof(TVVIMTourSample<double>) == 16 && offsetof(TVVIMTourSample<double>, value) == 8);
static_assert(sizeof(TVVIMTourSample<tagPoint_t>) == 12);

template <class V>
class TVVIMTourSamples : public CVVIMTourSamplesBase {
public:
    using Sample = TVVIMTourSample<V>;

    // Base info of the series file.
    class TVVIMTourSamplesBD {
    public:
        void Clear() { m_pItems = nullptr, m_nCount = 0, m_bytes.Clear(); }
        int Size() const { return 4 + m_nCount * static_cast<int>(sizeof(Sample)); }
        // Reads from the series given to FromItem, using the count noted then, so that series must
        // stay alive and unchanged until this is done.
        int Write(const char*, uint8_t* buf)
        {
            std::memcpy(buf, &m_nCount, 4);
            for (int i = 0; i < m_nCount; ++i) {
                std::memcpy(buf + 4 + i * sizeof(Sample), m_pItems->m_samples.GetItemPtrByIdx(i), sizeof(Sample));
            }
            return Size();
        }
        int Read(const char*, const uint8_t* buf, int len)
        {
            Clear();
            if (buf == nullptr || len < 4) return -1;
            int32_t n = 0;
            std::memcpy(&n, buf, 4);
            // Division keeps a huge n from overflowing: 8-byte samples and len 20 give (20 - 4) /
            // 8 = 2 as the largest count accepted.
            if (n < 0 || n > (len - 4) / static_cast<int>(sizeof(Sample))) return -1;
            for (int i = 0; i < n; ++i) {
                Sample s;
                std::memcpy(&s, buf + 4 + i * sizeof(Sample), sizeof(Sample));
                if (m_bytes.InsertItem(m_bytes.GetCount(), s) != 0) return -1;
            }
            m_nCount = n;
            return 4 + n * static_cast<int>(sizeof(Sample));
        }
        int ToItem(const char*, TVVIMTourSamples& item)
        {
            item.m_samples.Clear();
            for (int i = 0; i < m_bytes.GetCount(); ++i) {
                item.m_samples.InsertItem(item.m_samples.GetCount(), *m_bytes.GetItemPtrByIdx(i));
            }
            return 0;
        }
        // Stores only a pointer and the count; no sample is copied here.
        int FromItem(const char*, const TVVIMTourSamples& item)
        {
            m_pItems = &item;
            m_nCount = item.m_samples.GetCount();
            return 0;
        }

    private:
        const TVVIMTourSamples* m_pItems = nullptr;
        int32_t m_nCount = 0;
        TStructNoKeyContainer<Sample> m_bytes;
    };

    using Head = TBDSComHead<TVVIMTourSamples, 1u, 1u, 0u>;
    using Tool = TBDSComDataTool<Head, TVVIMTourSamplesBD, TVVIMTourSamples, 1>;

    int GetCount() const { return m_samples.GetCount(); }
    const Sample* GetSample(int idx) const { return m_samples.GetItemPtrByIdx(idx); }
    // The memset clears the padding of a real sample as well, which would otherwise carry
    // indeterminate bytes into the file.
    void Append(int32_t offset, const V& value)
    {
        Sample s;
        std::memset(&s, 0, sizeof(s));
        s.nOffset = offset;
        s.value = value;
        m_samples.InsertItem(m_samples.GetCount(), s);
    }
    int ReadFile(const char* path) { return Tool::Read("", path, *this, 1); }
    int WriteFile(const char* path) const { return Tool::Write("", path, *this, 1); }
    // Copies the samples of another series of the same class.
    void CopyFrom(const TVVIMTourSamples& other)
    {
        m_samples.Clear();
        for (int i = 0; i < other.GetCount(); ++i) m_samples.InsertItem(m_samples.GetCount(), *other.GetSample(i));
    }

    void AppendValue(int32_t offset, const tagMonitorValue_t& value) override { Append(offset, FromMonitor(value)); }
    int GetSampleCount() const override { return GetCount(); }
    int WriteSeriesFile(const char* path) const override { return WriteFile(path); }

    // A sample's time in seconds: (b0 x 1000 + offset + 500) / 1000.
    static int64_t SampleSecond(int tourBegin, int32_t offset)
    {
        // Adding 500 rounds to the nearest second: with begin 100, offset 1499 gives 101 and 1500
        // gives 102. The 64-bit product is needed because a begin time in seconds times 1000 does
        // not fit an int.
        return (static_cast<int64_t>(tourBegin) * 1000 + offset + 500) / 1000;
    }

    // Number of samples from the first at or after begin up to the one
    // before the first after end; *first the first index.
    int GetSamplePos(int tourBegin, int begin, int end, int& first) const
    {
        const int count = m_samples.GetCount();
        first = -1;
        if (count == 0) {
            first = 0;
            return 0;
        }
        int f = -1;
        int l = -1;
        bool found = false;
        // One pass looks for both ends and stops once the two are known. This works only because
        // the offsets never decrease.
        for (int i = 0; i < count && (f == -1 || !found); ++i) {
            const int64_t t = SampleSecond(tourBegin, m_samples.GetItemPtrByIdx(i)->nOffset);
            if (f == -1 && t >= begin) {
                f = i;
                first = i;
            }
            if (t > end && !found) {
                // May fall before f when no sample lies inside the range. With samples at seconds
                // 101, 105 and 110 and a range of 102 to 104, f is 1 and l is 0, so the count
                // comes out as 0 while first stays 1.
                l = i - 1;
                found = true;
            }
        }
        // Also the result when the samples all lie before begin.
        if (f == -1) {
            first = 0;
            return 0;
        }
        const int last = found ? l : count - 1;
        return last >= f ? last - f + 1 : 0;
    }

private:
    // The unused pointer parameter only selects the overload for V, since overloads cannot differ
    // by return type alone. A real value loses its fraction here: 2.9 becomes 2.
    static int FromMonitor(const tagMonitorValue_t& m, int*)
    {
        return m.iKind == MONITOR_VALUE_REAL ? static_cast<int>(m.dValue) : m.iValue;
    }
    static double FromMonitor(const tagMonitorValue_t& m, double*)
    {
        return m.iKind == MONITOR_VALUE_REAL ? m.dValue : static_cast<double>(m.iValue);
    }
    // Takes the point without looking at iKind, so the caller has to pass a point value.
    static tagPoint_t FromMonitor(const tagMonitorValue_t& m, tagPoint_t*) { return m.ptValue; }
    static V FromMonitor(const tagMonitorValue_t& m) { return FromMonitor(m, static_cast<V*>(nullptr)); }

    TStructNoKeyContainer<Sample> m_samples;
};

} // namespace Obd2Core
