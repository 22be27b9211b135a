#pragma once
// One value series of a trace report: the item it records, the item's value
// kind and its samples, each an offset in milliseconds since the recording
// began and a value of the series' kind.

#include <cstdint>

#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

// One sample: the time offset, then the value (i32, double or point).
template <class T>
struct CVDTReportSample {
    int32_t iOffset;
    T value;
};

class CVDTRTraceItemInfoBase {
public:
    CVDTRTraceItemInfoBase(int32_t itemId, int32_t kind) : m_iItemId(itemId), m_iKind(kind) {}
    virtual ~CVDTRTraceItemInfoBase() = default;
    CVDTRTraceItemInfoBase(const CVDTRTraceItemInfoBase&) = delete;
    CVDTRTraceItemInfoBase& operator=(const CVDTRTraceItemInfoBase&) = delete;

    int32_t GetItemId() const { return m_iItemId; }
    int32_t GetKind() const { return m_iKind; }

    virtual int GetCount() const = 0;
    // The value in the series' kind and its offset: 0, -4 outside the series.
    virtual int GetSample(int idx, tagMonitorValue_t* value, int32_t* offset) const = 0;
    // The value's bytes are taken as the series' kind.
    virtual void AddSample(const tagMonitorValue_t& value, int32_t offset) = 0;
    // Bytes of one stored sample.
    virtual int SampleSize() const = 0;
    // Writes the samples (offset, then value) in the byte-order flag.
    virtual void WriteSamples(uint8_t* dst, int32_t flag) const = 0;
    // Replaces the samples by m stored ones (the caller checked the bytes).
    virtual void ReadSamples(const uint8_t* src, uint32_t m, int32_t flag) = 0;

    // The series of an item kind (0-4), or null for another kind.
    static CVDTRTraceItemInfoBase* Create(int32_t itemId, int32_t kind);
    // Stored sample size of a value kind; 0 for a kind without series.
    static int SampleSizeOfKind(int32_t kind);

private:
    int32_t m_iItemId;
    int32_t m_iKind;
};

} // namespace Obd2Core
