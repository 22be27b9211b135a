/*
 * Holds a trace recording as one typed series per item and turns it into bytes and back. A sample
 * is taken only for an item whose series was added before. GetSize, Write and Read depend on one
 * layout: the first two derive positions from the same title length and series sizes, and Read
 * walks the same positions, so a change in one has to be made in all three. Read parses into local
 * variables and touches the members only after the last check, which keeps the old content when a
 * record is refused.
 */
#include "core/diagnosis/CVDTReportInfo.h"

#include <cstring>

#include "core/dashboard/DataItemOps.h"
#include "core/diagnosis/TVDTRTraceItemInfo.h"
#include "core/foundation/CommonTools.h"

namespace Obd2Core {

namespace {

// A form other than kForm_Buffer is handled as the file form, by the writer and the reader alike.
int32_t FormFlag(int form)
{
    return GetByteOrderFlag(form == CVDTReportInfo::kForm_Buffer ? 1u : 0u);
}

// Distance from a block's start to its sample count: the item id and this length field, 4 bytes
// each. Read takes the length from the block itself and so also accepts a longer head.
constexpr uint32_t kBlockHead = 8;

} // namespace

// The caller owns the new series. The three integer kinds share one sample type but keep their own
// kind number.
CVDTRTraceItemInfoBase* CVDTRTraceItemInfoBase::Create(int32_t itemId, int32_t kind)
{
    switch (kind) {
    case MONITOR_VALUE_INT:
    case MONITOR_VALUE_ENUM:
    case MONITOR_VALUE_TIME: return new TVDTRTraceItemInfo<int32_t>(itemId, kind);
    case MONITOR_VALUE_REAL: return new TVDTRTraceItemInfo<double>(itemId, kind);
    case MONITOR_VALUE_POINT: return new TVDTRTraceItemInfo<tagPoint_t>(itemId, kind);
    default: return nullptr;
    }
}

// Must agree with SampleSize() of the series Create makes for the kind, because Read sizes stored
// samples with this before a series exists. An integer sample is 4 bytes of offset and 4 of value,
// 8 in all; a double or a point takes 4 + 8 = 12.
int CVDTRTraceItemInfoBase::SampleSizeOfKind(int32_t kind)
{
    if (kind >= MONITOR_VALUE_INT && kind <= MONITOR_VALUE_TIME) return 8;
    if (kind == MONITOR_VALUE_REAL || kind == MONITOR_VALUE_POINT) return 12;
    return 0;
}

CVDTReportInfo::CVDTReportInfo() : m_nSamples(0)
{
    Clear();
}

void CVDTReportInfo::Clear()
{
    std::memset(&m_reportUuid, 0, sizeof(m_reportUuid));
    std::memset(&m_unitUuid, 0, sizeof(m_unitUuid));
    std::memset(&m_vehicleUuid, 0, sizeof(m_vehicleUuid));
    m_iFlags = 0;
    std::memset(m_szTitle, 0, sizeof(m_szTitle));
    m_iBeginTime = 0;
    m_iSpendMs = 0;
    m_series.clear();
    m_nSamples = 0;
}

CVDTRTraceItemInfoBase* CVDTReportInfo::GetSeries(int idx) const
{
    if (idx < 0 || idx >= GetSeriesCount()) return nullptr;
    return m_series[static_cast<size_t>(idx)].get();
}

CVDTRTraceItemInfoBase* CVDTReportInfo::FindSeries(int32_t itemId) const
{
    for (const auto& s : m_series) {
        if (s->GetItemId() == itemId) return s.get();
    }
    return nullptr;
}

int CVDTReportInfo::AddSeries(int32_t itemId)
{
    if (FindSeries(itemId) != nullptr) return 9;
    CVDTRTraceItemInfoBase* s = CVDTRTraceItemInfoBase::Create(itemId, GetItemValueKind(itemId));
    if (s == nullptr) return -1;
    m_series.emplace_back(s);
    return 0;
}

int CVDTReportInfo::AddSample(int32_t itemId, const tagMonitorValue_t& value, int32_t offset)
{
    CVDTRTraceItemInfoBase* s = FindSeries(itemId);
    if (s == nullptr) return -17;
    // The limit counts the samples of all series together. An unknown item is reported first, even
    // when the report is full.
    if (m_nSamples >= kMaxSamples) return -19;
    s->AddSample(value, offset);
    ++m_nSamples;
    return 0;
}

int CVDTReportInfo::TitleLen() const
{
    int n = 0;
    while (n < 63 && m_szTitle[n] != 0) ++n;
    return n;
}

// Example: a title of 5 units and one integer series of 3 samples give 20 + 66 + 10 + 4 for head,
// fixed part, title and offset table, then 12 + 3 * 8 for the block, 136 bytes in all.
int64_t CVDTReportInfo::GetSize() const
{
    int64_t size = kHeadSize + kBaseFixed + 2 * TitleLen() + 4 * GetSeriesCount();
    for (const auto& s : m_series) {
        size += 12 + static_cast<int64_t>(s->GetCount()) * s->SampleSize();
    }
    return size;
}

void CVDTReportInfo::Write(uint8_t* buf, int form) const
{
    const int64_t total = GetSize();
    std::memset(buf, 0, static_cast<size_t>(total));
    const int32_t f = FormFlag(form);
    const int n = TitleLen();
    const int c = GetSeriesCount();
    SysBufWriteU32(f, 1u, buf);
    SysBufWriteU32(f, 1u, buf + 4);
    SysBufWriteU32(f, kHeadSize, buf + 8);
    SysBufWriteU32(f, static_cast<uint32_t>(total - kHeadSize), buf + 12);
    SysBufWriteU32(f, 2u, buf + 16);
    uint8_t* base = buf + kHeadSize;
    SysBufWriteUuid(f, &m_reportUuid, base);
    SysBufWriteUuid(f, &m_unitUuid, base + 16);
    SysBufWriteUuid(f, &m_vehicleUuid, base + 32);
    SysBufWriteI32(f, m_iBeginTime, base + 48);
    SysBufWriteI32(f, m_iSpendMs, base + 52);
    SysBufWriteI32(f, m_iFlags, base + 56);
    SysBufWriteU16(f, static_cast<uint16_t>(n), base + 60);
    SysBufWriteU16Array(f, m_szTitle, n, base + 62);
    uint8_t* table = base + 62 + 2 * n;
    SysBufWriteI32(f, c, table);
    // The first block follows the offset table. The count's own 4 bytes are already part of
    // kBaseFixed, so with a title of 5 units and one series the table starts at 72 and the block
    // at 66 + 10 + 4 = 80.
    int64_t at = kBaseFixed + 2 * n + 4 * c;
    for (int i = 0; i < c; ++i) {
        const CVDTRTraceItemInfoBase* s = m_series[static_cast<size_t>(i)].get();
        SysBufWriteI32(f, static_cast<int32_t>(at), table + 4 + 4 * i);
        uint8_t* block = base + at;
        SysBufWriteU32(f, static_cast<uint32_t>(s->GetItemId()), block);
        SysBufWriteU32(f, kBlockHead, block + 4);
        SysBufWriteU32(f, static_cast<uint32_t>(s->GetCount()), block + 8);
        s->WriteSamples(block + 12, f);
        at += 12 + static_cast<int64_t>(s->GetCount()) * s->SampleSize();
    }
}

int CVDTReportInfo::Read(const uint8_t* buf, int64_t len, int form)
{
    if (buf == nullptr || len < kHeadSize) return -1;
    const int32_t f = FormFlag(form);
    if (SysBufReadU32(buf, f) >= 2) return -20;
    // Both fields are widened to 64 bits, so that their sum in the range check cannot wrap around.
    const uint64_t baseAt = SysBufReadU32(buf + 8, f);
    const uint64_t baseSize = SysBufReadU32(buf + 12, f);
    if (baseAt < kHeadSize || baseSize < kBaseFixed || baseAt + baseSize > static_cast<uint64_t>(len)) return -1;
    const uint8_t* base = buf + baseAt;
    const uint64_t titleLen = SysBufReadU16(base + 60, f);
    const uint64_t tableAt = 62 + 2 * titleLen;
    // The check on kBaseFixed covers the title length field only. A long title moves the item
    // count further back, so its position is tested again before it is read.
    if (tableAt + 4 > baseSize) return -1;
    const int32_t count = SysBufReadI32(base + tableAt, f);
    // Dividing the remaining bytes avoids an overflowing product, and the check before it keeps
    // the subtraction from going below zero.
    if (count < 0 || static_cast<uint64_t>(count) > (baseSize - tableAt - 4) / 4) return -1;
    // Blocks lie after the offset table, in table order, without overlap.
    uint64_t next = tableAt + 4 + 4 * static_cast<uint64_t>(count);
    std::vector<std::unique_ptr<CVDTRTraceItemInfoBase>> series;
    int64_t samples = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint64_t at = SysBufReadU32(base + tableAt + 4 + 4 * static_cast<uint64_t>(i), f);
        // The order of the tests matters: at must be known to lie within the base info before it
        // is subtracted from an unsigned size. The 12 bytes are the smallest block, one without
        // samples.
        if (at < next || at > baseSize || baseSize - at < 12) return -1;
        const int32_t id = static_cast<int32_t>(SysBufReadU32(base + at, f));
        const uint64_t head = SysBufReadU32(base + at + 4, f);
        if (head < kBlockHead || head > baseSize - at - 4) return -1;
        const uint64_t m = SysBufReadU32(base + at + head, f);
        const int32_t kind = GetItemValueKind(id);
        const int size = CVDTRTraceItemInfoBase::SampleSizeOfKind(kind);
        if (size == 0) {
            // An item without a known value kind: its samples cannot be
            // sized, so the block is passed over and the next must follow
            // its head.
            next = at + head + 4;
            continue;
        }
        const uint64_t room = baseSize - at - head - 4;
        // Bounds the memory ReadSamples may need: 20 bytes of room hold at most 2 samples of 8
        // bytes, so a count of 3 is refused.
        if (m > room / static_cast<uint64_t>(size)) return -1;
        std::unique_ptr<CVDTRTraceItemInfoBase> s(CVDTRTraceItemInfoBase::Create(id, kind));
        s->ReadSamples(base + at + head + 4, static_cast<uint32_t>(m), f);
        samples += static_cast<int64_t>(m);
        series.push_back(std::move(s));
        next = at + head + 4 + m * static_cast<uint64_t>(size);
    }
    // Nothing can be refused from here on, so the members are replaced together.
    m_reportUuid = SysBufReadUuid(base, f);
    m_unitUuid = SysBufReadUuid(base + 16, f);
    m_vehicleUuid = SysBufReadUuid(base + 32, f);
    m_iBeginTime = SysBufReadI32(base + 48, f);
    m_iSpendMs = SysBufReadI32(base + 52, f);
    m_iFlags = SysBufReadI32(base + 56, f);
    std::memset(m_szTitle, 0, sizeof(m_szTitle));
    // A longer title is cut to 63 units and the cleared last unit ends it. The table position
    // above was computed from the full stored length.
    SysBufReadU16Array(base + 62, m_szTitle, static_cast<int32_t>(titleLen > 63 ? 63 : titleLen), f);
    m_series = std::move(series);
    m_nSamples = static_cast<int>(samples);
    return 0;
}

} // namespace Obd2Core
