#pragma once
// The content of a trace report and its stored form. The file form (host
// byte order) and the buffer form (little-endian) share one layout:
//   head, 20 bytes: u32 version 1, u32 1, u32 base-info offset 20,
//     u32 base-info size, u32 report kind 2
//   base info: three uuids (report, unit, vehicle), i32 begin time, i32 spent
//     milliseconds, i32 flags, u16 title length L, L UTF-16 units, i32 item
//     count n, n i32 block offsets (from the base info's start), the blocks
//   block: u32 item id, u32 header length (8), at the header length u32
//     sample count m, then m samples: i32 offset, value (i32, double, or two
//     i32 for a point; the kind follows the item id).
// Every count, size and offset read is checked against the bytes at hand;
// blocks must follow each other without overlapping, so the memory a record
// takes stays proportional to its bytes.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/diagnosis/CVDTRTraceItemInfoBase.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVDTReportInfo {
public:
    static constexpr int kHeadSize = 20;
    static constexpr int kBaseFixed = 66;     // base info without title, offsets and blocks
    static constexpr int kForm_File = 0;      // host order
    static constexpr int kForm_Buffer = 1;    // little-endian
    // A recording keeps at most this many values over all its series (about
    // 12 MB); later values are dropped and the run goes on.
    static constexpr int kMaxSamples = 1 << 20;

    CVDTReportInfo();
    CVDTReportInfo(const CVDTReportInfo&) = delete;
    CVDTReportInfo& operator=(const CVDTReportInfo&) = delete;

    _taguuid_t m_reportUuid;
    _taguuid_t m_unitUuid;
    _taguuid_t m_vehicleUuid;
    int32_t m_iFlags;            // bit 0: PID 0x13 supported at the begin
    char16_t m_szTitle[64];
    int32_t m_iBeginTime;
    int32_t m_iSpendMs;

    int GetSeriesCount() const { return static_cast<int>(m_series.size()); }
    CVDTRTraceItemInfoBase* GetSeries(int idx) const;
    // The first series of the item, or null.
    CVDTRTraceItemInfoBase* FindSeries(int32_t itemId) const;
    // A series for the item unless one exists: 0 added, 9 present, -1 a kind
    // without series.
    int AddSeries(int32_t itemId);
    int GetSampleTotal() const { return m_nSamples; }
    // 0, -17 no series for the item, -19 the report is full.
    int AddSample(int32_t itemId, const tagMonitorValue_t& value, int32_t offset);
    void Clear();

    // Head and base info in the form.
    int64_t GetSize() const;
    // Writes GetSize() bytes into buf (zeroed here).
    void Write(uint8_t* buf, int form) const;
    // Replaces the content by the record in len bytes: 0; -20 a version of 2
    // or more; -1 bytes that do not hold a trace record (content unchanged).
    int Read(const uint8_t* buf, int64_t len, int form);

private:
    int TitleLen() const;

    std::vector<std::unique_ptr<CVDTRTraceItemInfoBase>> m_series;
    int m_nSamples;
};

} // namespace Obd2Core
