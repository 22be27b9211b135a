#include "core/samples/CVSSampleInfo.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/CommonTools.h"
#include "core/link/VSDAAnswer.h"
#include "core/samples/VSItem.h"
#include "core/samples/VSPidLayout.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// The support words' places in the value table and in the 32-byte head.
constexpr size_t kSupportAt[3] = {offsetof(tagVSDAValues_t, ucSupport01_20), offsetof(tagVSDAValues_t, ucSupport21_40),
                                  offsetof(tagVSDAValues_t, ucSupport41_60)};

void CopyValue(int pid, const tagVSDAValues_t& from, tagVSSampleInfoPid_t* to)
{
    const tagVSPidPlace_t& p = VSPidPlace(pid);
    std::memset(to, 0, sizeof(*to));
    to->ucPid = static_cast<uint8_t>(pid);
    const uint8_t* src = reinterpret_cast<const uint8_t*>(&from);
    if (p.nKind == VS_PID_F32F64) {
        std::memcpy(to->ucValue, src + p.nOffset, 4);
        std::memcpy(to->ucValue2, src + p.nOffset2, 8);
    } else if (p.nKind != VS_PID_NONE) {
        std::memcpy(to->ucValue, src + p.nOffset, static_cast<size_t>(p.nBytes));
    }
}

// A whole-number PID the car did not answer keeps its zero field in the row
// and is followed, at the end of the row, by a mark entry: a PID byte
// 0x4F + i (i its place in kVSDANoAnswerFlagged, so 0x4F-0x60, the same
// numbers whose support bits mark it in the value table) with no value
// bytes. Those PID numbers hold no row value (VSPidPlace gives them no
// width), so the stored form keeps its record sizes: a reader that does not
// know the mark skips it and plays the zero, as tours stored before the mark
// play, and such tours, having no mark, read as they always did.
constexpr int kNoAnswerMarkFirst = 0x4F;

int NoAnswerMarkedPid(int entryPid)
{
    const int i = entryPid - kNoAnswerMarkFirst;
    return i >= 0 && i < kVSDANoAnswerFlagCount ? kVSDANoAnswerFlagged[i] : 0;
}

} // namespace

CVSSampleInfo::CVSSampleInfo(CVehicleToolBox* box) : m_pBox(box)
{
    Clear();
}

void CVSSampleInfo::Clear()
{
    m_bTables = false;
    m_u64Begin = m_u64End = 0;
    std::memset(m_support, 0, sizeof(m_support));
    m_ucO2Location = m_ucObdStandard = 0;
    m_rows.clear();
    m_values.clear();
    std::memset(&m_last, 0, sizeof(m_last));
    m_uLastFullTick = 0;
    m_nCacheIdx = -1;
    std::memset(&m_cache, 0, sizeof(m_cache));
    m_fullRows.clear();
    m_nIndexedRows = 0;
}

int CVSSampleInfo::AddSample(const tagVSSample_t& sample)
{
    if (!m_bTables) {
        m_bTables = true;
        m_u64Begin = m_u64End = sample.u64Time;
        const uint8_t* v = reinterpret_cast<const uint8_t*>(&sample.stValues);
        std::memset(m_support, 0, sizeof(m_support));
        for (int i = 0; i < 3; ++i) {
            std::memcpy(m_support + 4 * i, v + kSupportAt[i], 4);
        }
        // The head stands for every row of the tour: a PID the car did not
        // answer in the first sample is no mark for the others.
        uint8_t flags[4];
        VSDANoAnswerFlagMask(flags);
        for (int i = 0; i < 4; ++i) {
            m_support[8 + i] = static_cast<uint8_t>(m_support[8 + i] & ~flags[i]);
        }
        m_ucO2Location = IsPidSupportInSample(&sample.stValues, 0x13) == 1 ? sample.stValues.ucPid13
                                                                             : sample.stValues.ucPid1D;
        m_ucObdStandard = sample.stValues.ucPid1C;
    }
    return AddSample(sample, 0);
}

int CVSSampleInfo::AddSample(const tagVSSample_t& sample, int full)
{
    const uint32_t now = SysGetTickCount();
    if (full == 0 && (m_rows.empty() || now - m_uLastFullTick >= kFullRowSpanMs)) {
        full = 1;
    }
    uint8_t set[32];
    VSSampleRowPidSet(sample.stValues, set);
    const int first = static_cast<int>(m_values.size());
    uint8_t marks[kVSDANoAnswerFlagCount];
    int markCount = 0;
    for (int pid = 1; pid <= 0x60; ++pid) {
        if (IsPidSupportBit(set, pid) == 0) {
            continue;
        }
        const int answered = VSDAHasAnswer(sample.stValues, pid);
        if (full != 0 || VSPidValueChanged(pid, sample.stValues, m_last.stValues) != 0 ||
            answered != VSDAHasAnswer(m_last.stValues, pid)) {
            tagVSSampleInfoPid_t value;
            CopyValue(pid, sample.stValues, &value);
            m_values.push_back(value);
            const int flag = VSDANoAnswerFlagIndex(pid);
            if (answered == 0 && flag >= 0) {
                marks[markCount++] = static_cast<uint8_t>(kNoAnswerMarkFirst + flag);
            }
        }
    }
    for (int k = 0; k < markCount; ++k) {
        tagVSSampleInfoPid_t mark;
        std::memset(&mark, 0, sizeof(mark));
        mark.ucPid = marks[k];
        m_values.push_back(mark);
    }
    const int count = static_cast<int>(m_values.size()) - first;
    if (count > 0) {
        // A sample before the begin time or before the previous row takes
        // the previous row's offset: rows stay in time order, which the
        // range search relies on.
        uint64_t offset = sample.u64Time > m_u64Begin ? sample.u64Time - m_u64Begin : 0;
        offset = std::min<uint64_t>(offset, UINT32_MAX);
        if (!m_rows.empty()) {
            offset = std::max<uint64_t>(offset, m_rows.back().uOffset);
        }
        m_rows.push_back({static_cast<uint32_t>(offset), count, first});
    }
    m_u64End = sample.u64Time;
    if (full != 0) {
        m_uLastFullTick = now;
    }
    m_last = sample;
    return 0;
}

int CVSSampleInfo::OnTourFinish()
{
    if (m_bTables) {
        AddSample(m_last, 1);
    }
    return 0;
}

void CVSSampleInfo::KeySet(uint8_t set[32]) const
{
    tagVSSample_t s;
    BaseSample(&s);
    VSSampleRowPidSet(s.stValues, set);
}

bool CVSSampleInfo::IsFullRow(int row, const uint8_t key[32]) const
{
    const tagVSSampleInfoPidMgr_t& r = m_rows[static_cast<size_t>(row)];
    uint8_t set[32];
    std::memset(set, 0, sizeof(set));
    for (int k = 0; k < r.nCount; ++k) {
        const int pid = m_values[static_cast<size_t>(r.nFirst + k)].ucPid;
        if (VSPidPlace(pid).nKind != VS_PID_NONE) { // no-answer marks say nothing of the row's PIDs
            set[(pid - 1) / 8] |= static_cast<uint8_t>(0x80 >> ((pid - 1) % 8));
        }
    }
    return std::memcmp(set, key, sizeof(set)) == 0;
}

void CVSSampleInfo::BaseSample(tagVSSample_t* out) const
{
    std::memset(out, 0, sizeof(*out));
    uint8_t* v = reinterpret_cast<uint8_t*>(&out->stValues);
    for (int i = 0; i < 3; ++i) {
        std::memcpy(v + kSupportAt[i], m_support + 4 * i, 4);
    }
    out->stValues.ucPid1C = m_ucObdStandard;
    if (IsPidSupportInSample(&out->stValues, 0x13) == 1) {
        out->stValues.ucPid13 = m_ucO2Location;
    } else if (IsPidSupportInSample(&out->stValues, 0x1D) == 1) {
        out->stValues.ucPid1D = m_ucO2Location;
    }
}

void CVSSampleInfo::ApplyRow(int row, tagVSSample_t* out) const
{
    const tagVSSampleInfoPidMgr_t& r = m_rows[static_cast<size_t>(row)];
    out->u64Time = m_u64Begin + r.uOffset;
    uint8_t* v = reinterpret_cast<uint8_t*>(&out->stValues);
    for (int k = 0; k < r.nCount; ++k) {
        const tagVSSampleInfoPid_t& value = m_values[static_cast<size_t>(r.nFirst + k)];
        const tagVSPidPlace_t& p = VSPidPlace(value.ucPid);
        if (p.nKind == VS_PID_F32F64) {
            std::memcpy(v + p.nOffset, value.ucValue, 4);
            std::memcpy(v + p.nOffset2, value.ucValue2, 8);
        } else if (p.nKind != VS_PID_NONE) {
            std::memcpy(v + p.nOffset, value.ucValue, static_cast<size_t>(p.nBytes));
            // A value that came ends the mark of an earlier row; a mark of
            // this row follows its values and sets it again.
            VSDAClearNoAnswerFlag(out->stValues, value.ucPid);
        } else if (const int pid = NoAnswerMarkedPid(value.ucPid); pid != 0) {
            VSDASetNoAnswer(out->stValues, pid);
        }
    }
}

int CVSSampleInfo::StartRow(int index)
{
    const int count = GetCount();
    if (m_nIndexedRows > count) { // the tables were replaced
        m_fullRows.clear();
        m_nIndexedRows = 0;
    }
    if (m_nIndexedRows < count) {
        uint8_t key[32];
        KeySet(key);
        for (int row = m_nIndexedRows; row < count; ++row) {
            if (IsFullRow(row, key)) {
                m_fullRows.push_back(row);
            }
        }
        m_nIndexedRows = count;
    }
    const auto after = std::upper_bound(m_fullRows.begin(), m_fullRows.end(), index);
    return after == m_fullRows.begin() ? 0 : *(after - 1);
}

int CVSSampleInfo::GetSample(int index, tagVSSample_t* out)
{
    if (out == nullptr || index < 0 || index >= GetCount()) {
        return -1;
    }
    const int start = StartRow(index);
    tagVSSample_t s;
    int from = start;
    if (m_nCacheIdx >= start && m_nCacheIdx <= index) {
        s = m_cache;
        from = m_nCacheIdx + 1;
    } else {
        BaseSample(&s);
    }
    for (int row = from; row <= index; ++row) {
        ApplyRow(row, &s);
    }
    m_cache = s;
    m_nCacheIdx = index;
    *out = s;
    return 0;
}

int CVSSampleInfo::GetIdxRangeInTime(int begin, int end, int* first) const
{
    if (!m_bTables) {
        return 0;
    }
    const auto seconds = [this](const tagVSSampleInfoPidMgr_t& r) {
        return static_cast<int64_t>((m_u64Begin + r.uOffset) / 1000);
    };
    const auto lo = std::partition_point(m_rows.begin(), m_rows.end(),
                                         [&](const tagVSSampleInfoPidMgr_t& r) { return seconds(r) < begin; });
    if (lo == m_rows.end()) {
        if (first != nullptr) {
            *first = 0;
        }
        return 0;
    }
    if (first != nullptr) {
        *first = static_cast<int>(lo - m_rows.begin());
    }
    const auto hi =
        std::partition_point(lo, m_rows.end(), [&](const tagVSSampleInfoPidMgr_t& r) { return seconds(r) <= end; });
    return static_cast<int>(hi - lo);
}

int CVSSampleInfo::IsSupportItem(int pid, int sub, int* out)
{
    if (out == nullptr) {
        return -4;
    }
    *out = 0;
    // The head's support words stand for the whole tour: a PID the car does
    // not list is in no sample.
    tagVSSample_t s;
    BaseSample(&s);
    if (IsPidSupportInSample(&s.stValues, pid) != 1) {
        return 0;
    }
    // The tour carries the item when one of its samples holds the item's
    // value. The first sample alone would lose a whole tour's speeds to a
    // first read the car did not answer, as while its bus wakes. Reading
    // forward replays one row per sample, and the walk stops at the first
    // sample with the value, which is nearly always the first or second.
    const int n = GetCount();
    for (int i = 0; i < n; ++i) {
        if (GetSample(i, &s) == 0 && VSItemIsInSample(pid, sub, &s) != 0) {
            *out = 1;
            break;
        }
    }
    return 0;
}

int CVSSampleInfo::IsSupportKind(int pid, int* out) const
{
    if (out == nullptr) {
        return -4;
    }
    if (pid == 0) {
        *out = 1;
        return 0;
    }
    tagVSSample_t s;
    BaseSample(&s);
    *out = IsPidSupportInSample(&s.stValues, pid) == 1 ? 1 : 0;
    return 0;
}

void CVSSampleInfo::SetHead(uint64_t begin, uint64_t end, const uint8_t support[32], uint8_t o2, uint8_t obd)
{
    m_u64Begin = begin;
    m_u64End = end;
    std::memcpy(m_support, support, sizeof(m_support));
    // The key set of a full row follows the support words.
    m_fullRows.clear();
    m_nIndexedRows = 0;
    m_nCacheIdx = -1;
    m_ucO2Location = o2;
    m_ucObdStandard = obd;
}

void CVSSampleInfo::SetTables(std::vector<tagVSSampleInfoPidMgr_t>&& rows, std::vector<tagVSSampleInfoPid_t>&& values)
{
    m_rows = std::move(rows);
    m_values = std::move(values);
    m_bTables = true;
    m_nCacheIdx = -1;
    m_fullRows.clear();
    m_nIndexedRows = 0;
}

} // namespace Obd2Core
