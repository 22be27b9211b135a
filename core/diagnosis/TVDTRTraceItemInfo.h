/*
 * Holds the offset-stamped samples of one trace item in a vector of the item's own value type, so
 * the base class interface can be used without knowing that type. Samples come in one at a time
 * through AddSample or all at once through ReadSamples, and go out singly through GetSample or as
 * packed bytes through WriteSamples. The private helpers choose the matching field or byte layout
 * at compile time, so the write and read sides have to change together.
 */
#pragma once
// The series of one value type: i32 for the integer, enumeration and time
// kinds, double for reals, a point for positions. Samples are kept in one
// growing array and written from it in place.

#include <type_traits>
#include <vector>

#include "core/diagnosis/CVDTRTraceItemInfoBase.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

template <class T>
class TVDTRTraceItemInfo final : public CVDTRTraceItemInfoBase {
public:
    using CVDTRTraceItemInfoBase::CVDTRTraceItemInfoBase;

    int GetCount() const override { return static_cast<int>(m_samples.size()); }

    // Either output may be null when the caller wants only the other; an index outside the series
    // gives -4 and leaves both untouched.
    int GetSample(int idx, tagMonitorValue_t* value, int32_t* offset) const override
    {
        if (idx < 0 || idx >= GetCount()) return -4;
        const CVDTReportSample<T>& s = m_samples[static_cast<size_t>(idx)];
        if (value != nullptr) {
            *value = tagMonitorValue_t{};
            value->iKind = GetKind();
            Put(value, s.value);
        }
        if (offset != nullptr) *offset = s.iOffset;
        return 0;
    }

    void AddSample(const tagMonitorValue_t& value, int32_t offset) override
    {
        m_samples.push_back({offset, Take(value)});
    }

    // Bytes per stored sample, offset first: 4 + 4 = 8 for an integer, 4 + 8 = 12 for a real or a
    // point.
    int SampleSize() const override { return 4 + static_cast<int>(kValueSize); }

    // dst must have room for GetCount() * SampleSize() bytes; three real samples take 36.
    void WriteSamples(uint8_t* dst, int32_t flag) const override
    {
        for (const CVDTReportSample<T>& s : m_samples) {
            SysBufWriteI32(flag, s.iOffset, dst);
            WriteValue(flag, s.value, dst + 4);
            dst += 4 + kValueSize;
        }
    }

    // Replaces the present series. src must hold m * SampleSize() bytes, since no length is passed
    // in to check against.
    void ReadSamples(const uint8_t* src, uint32_t m, int32_t flag) override
    {
        m_samples.clear();
        m_samples.reserve(m);
        for (uint32_t i = 0; i < m; ++i) {
            m_samples.push_back({SysBufReadI32(src, flag), ReadValue(src + 4, flag)});
            src += 4 + kValueSize;
        }
    }

    const std::vector<CVDTReportSample<T>>& Samples() const { return m_samples; }

private:
    // A point is two 32-bit coordinates, so it shares the 8-byte size with double.
    static constexpr size_t kValueSize = sizeof(T) == 4 ? 4 : 8;

    static T Take(const tagMonitorValue_t& v)
    {
        if constexpr (std::is_same_v<T, double>) return v.dValue;
        else if constexpr (std::is_same_v<T, tagPoint_t>) return v.ptValue;
        else return v.iValue;
    }
    static void Put(tagMonitorValue_t* v, const T& x)
    {
        if constexpr (std::is_same_v<T, double>) v->dValue = x;
        else if constexpr (std::is_same_v<T, tagPoint_t>) v->ptValue = x;
        else v->iValue = x;
    }
    static void WriteValue(int32_t flag, const T& x, uint8_t* dst)
    {
        if constexpr (std::is_same_v<T, double>) {
            SysBufWriteDouble(flag, x, dst);
        } else if constexpr (std::is_same_v<T, tagPoint_t>) {
            SysBufWriteI32(flag, x.x, dst);
            SysBufWriteI32(flag, x.y, dst + 4);
        } else {
            SysBufWriteI32(flag, x, dst);
        }
    }
    static T ReadValue(const uint8_t* src, int32_t flag)
    {
        if constexpr (std::is_same_v<T, double>) {
            return SysBufReadDouble(src, flag);
        } else if constexpr (std::is_same_v<T, tagPoint_t>) {
            tagPoint_t p;
            p.x = SysBufReadI32(src, flag);
            p.y = SysBufReadI32(src + 4, flag);
            return p;
        } else {
            return SysBufReadI32(src, flag);
        }
    }

    std::vector<CVDTReportSample<T>> m_samples;
};

} // namespace Obd2Core
