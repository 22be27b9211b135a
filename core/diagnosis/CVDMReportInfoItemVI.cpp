/*
 * Keeps a vehicle's VIN, CALIDs, CVNs and sixteen counters, each group with its own presence flag,
 * and converts them to and from a record that starts with a 17-byte header of presence bits and
 * offsets. UnpackFrom checks the record, rebuilds the memory blocks that SetInfo expects and
 * passes them on, so both ways of loading share the same copying and clamping. The first three
 * groups are served as report lines; the counters are packed but have no line.
 */
#include "core/diagnosis/CVDMReportInfoItemVI.h"

#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {

// Bounds a count from outside before it drives a loop or a copy into the fixed arrays: -1 becomes
// 0 and 25 becomes 20.
int ClampCount(int32_t n)
{
    if (n < 0) {
        return 0;
    }
    return n > CVDMReportInfoItemVI::kMaxIds ? CVDMReportInfoItemVI::kMaxIds : n;
}

// Copies a narrow text field of `size` bytes, always terminated.
void CopyField(char* dst, const void* src, int size)
{
    // The full size is read whatever the length of the string, so even a short VIN must sit in a
    // buffer of 20 bytes.
    std::memcpy(dst, src, static_cast<size_t>(size));
    // The last byte is given up for the terminator, so a 20-byte field keeps at most 19
    // characters.
    dst[size - 1] = 0;
}

} // namespace

CVDMReportInfoItemVI::CVDMReportInfoItemVI(CConfigCtrl* config) : CVDMReportInfoItem(7u, config)
{
    Clear();
}

void CVDMReportInfoItemVI::Clear()
{
    std::memset(m_szVin, 0, sizeof(m_szVin));
    m_nCalIds = 0;
    std::memset(m_szCalIds, 0, sizeof(m_szCalIds));
    m_nCvns = 0;
    std::memset(m_szCvns, 0, sizeof(m_szCvns));
    std::memset(m_uiCounters, 0, sizeof(m_uiCounters));
    m_uiHasVin = m_uiHasCalIds = m_uiHasCvns = m_uiHasCounters = 0;
    m_iOK = 1;
}

int CVDMReportInfoItemVI::SetInfo(const char* vin, const void* calIds, const void* cvns, const void* counters,
                                  int hasVin, int hasCalIds, int hasCvns, int hasCounters)
{
    // Cleared first, so a group not supplied ends up absent rather than keeping its old value. A
    // flag set with a null pointer also counts as absent.
    Clear();
    if (hasVin != 0 && vin != nullptr) {
        m_uiHasVin = 1;
        CopyField(m_szVin, vin, 20);
    }
    if (hasCalIds != 0 && calIds != nullptr) {
        const uint8_t* block = static_cast<const uint8_t*>(calIds);
        int32_t n = 0;
        // A block is a count in host order followed by fixed slots, 20 bytes for a CALID and 10
        // for a CVN. Copying the count out avoids relying on the block's alignment.
        std::memcpy(&n, block, 4);
        m_uiHasCalIds = 1;
        m_nCalIds = ClampCount(n);
        for (int i = 0; i < m_nCalIds; ++i) {
            CopyField(m_szCalIds[i], block + 4 + 20 * i, 20);
        }
    }
    if (hasCvns != 0 && cvns != nullptr) {
        const uint8_t* block = static_cast<const uint8_t*>(cvns);
        int32_t n = 0;
        std::memcpy(&n, block, 4);
        m_uiHasCvns = 1;
        m_nCvns = ClampCount(n);
        for (int i = 0; i < m_nCvns; ++i) {
            CopyField(m_szCvns[i], block + 4 + 10 * i, 10);
        }
    }
    if (hasCounters != 0 && counters != nullptr) {
        m_uiHasCounters = 1;
        std::memcpy(m_uiCounters, counters, sizeof(m_uiCounters));
    }
    return 0;
}

int CVDMReportInfoItemVI::GetPackSize(int) const
{
    // A VIN, two CALIDs, one CVN and the counters give 17 + 20 + 44 + 14 + 64 = 159 bytes.
    int size = 17;
    if (m_uiHasVin != 0) size += 20;
    if (m_uiHasCalIds != 0) size += 4 + 20 * m_nCalIds;
    if (m_uiHasCvns != 0) size += 4 + 10 * m_nCvns;
    if (m_uiHasCounters != 0) size += 64;
    return size;
}

int CVDMReportInfoItemVI::PackTo(uint8_t* buf, int flag) const
{
    int32_t f = SysFlag(flag);
    uint8_t bits = 0;
    uint32_t vinAt = 17;
    // An absent group takes no space, so its offset equals that of the next group. With no VIN and
    // two CALIDs, calAt is 17 and cvnAt is 17 + 4 + 40 = 61. These sums must stay in step with
    // GetPackSize.
    uint32_t calAt = vinAt + (m_uiHasVin != 0 ? 20u : 0u);
    uint32_t cvnAt = calAt + (m_uiHasCalIds != 0 ? 4u + 20u * static_cast<uint32_t>(m_nCalIds) : 0u);
    uint32_t cntAt = cvnAt + (m_uiHasCvns != 0 ? 4u + 10u * static_cast<uint32_t>(m_nCvns) : 0u);
    if (m_uiHasVin != 0) {
        bits |= 1;
        std::memcpy(buf + vinAt, m_szVin, 20);
    }
    if (m_uiHasCalIds != 0) {
        bits |= 2;
        SysBufWriteI32(f, m_nCalIds, buf + calAt);
        std::memcpy(buf + calAt + 4, m_szCalIds, static_cast<size_t>(20 * m_nCalIds));
    }
    if (m_uiHasCvns != 0) {
        bits |= 4;
        SysBufWriteI32(f, m_nCvns, buf + cvnAt);
        std::memcpy(buf + cvnAt + 4, m_szCvns, static_cast<size_t>(10 * m_nCvns));
    }
    if (m_uiHasCounters != 0) {
        bits |= 8;
        for (int i = 0; i < 16; ++i) {
            SysBufWriteU32(f, m_uiCounters[i], buf + cntAt + 4 * i);
        }
    }
    // The header is one byte of presence bits and four 32-bit offsets at 1, 5, 9 and 13, which is
    // why the data starts at 17.
    buf[0] = bits;
    SysBufWriteU32(f, vinAt, buf + 1);
    SysBufWriteU32(f, calAt, buf + 5);
    SysBufWriteU32(f, cvnAt, buf + 9);
    SysBufWriteU32(f, cntAt, buf + 13);
    return GetPackSize(flag);
}

int CVDMReportInfoItemVI::UnpackFrom(const uint8_t* buf, int len, int flag)
{
    Clear();
    if (buf == nullptr || len < 17) {
        return -1;
    }
    int32_t f = SysFlag(flag);
    uint8_t bits = buf[0];
    // Offsets are widened to 64 bits so that the range checks cannot wrap: 0xFFFFFFF0 + 20 would
    // be 4 in 32 bits and pass.
    uint64_t size = static_cast<uint64_t>(len);
    uint64_t vinAt = SysBufReadU32(buf + 1, f);
    uint64_t calAt = SysBufReadU32(buf + 5, f);
    uint64_t cvnAt = SysBufReadU32(buf + 9, f);
    uint64_t cntAt = SysBufReadU32(buf + 13, f);
    // Groups are gathered in local buffers, so a bad offset in a later group leaves the item
    // cleared, not half filled.
    char vin[20] = {};
    uint8_t cal[408] = {};
    uint8_t cvn[208] = {};
    uint32_t counters[16] = {};
    if ((bits & 1) != 0) {
        if (vinAt + 20 > size) return -1;
        std::memcpy(vin, buf + vinAt, 20);
    }
    // Counts are cut to the 20 slots; the slots read must lie in the record.
    if ((bits & 2) != 0) {
        if (calAt + 4 > size) return -1;
        int n = ClampCount(SysBufReadI32(buf + calAt, f));
        if (calAt + 4 + 20ull * static_cast<uint64_t>(n) > size) return -1;
        // The clamped count is stored in host order, as SetInfo reads it, and not in the order of
        // the record.
        std::memcpy(cal, &n, 4);
        std::memcpy(cal + 4, buf + calAt + 4, static_cast<size_t>(20 * n));
    }
    if ((bits & 4) != 0) {
        if (cvnAt + 4 > size) return -1;
        int n = ClampCount(SysBufReadI32(buf + cvnAt, f));
        if (cvnAt + 4 + 10ull * static_cast<uint64_t>(n) > size) return -1;
        std::memcpy(cvn, &n, 4);
        std::memcpy(cvn + 4, buf + cvnAt + 4, static_cast<size_t>(10 * n));
    }
    if ((bits & 8) != 0) {
        if (cntAt + 64 > size) return -1;
        for (int i = 0; i < 16; ++i) {
            counters[i] = SysBufReadU32(buf + cntAt + 4 * i, f);
        }
    }
    return SetInfo(vin, cal, cvn, counters, bits & 1, bits & 2, bits & 4, bits & 8);
}

int CVDMReportInfoItemVI::GetItemCntByParentItemId(uint32_t parent) const
{
    if ((parent & 0xFFu) != m_uiKind || (parent >> 16) != 0) {
        return 0;
    }
    uint32_t c = (parent >> 8) & 0xFFu;
    if (c == 0) {
        // The presence flags are 0 or 1, so their sum is the number of top-level lines.
        return static_cast<int>(m_uiHasVin + m_uiHasCalIds + m_uiHasCvns);
    }
    if (c == 4 && m_uiHasCalIds != 0) {
        // A single CALID is shown on the group's own line, so children exist from two upwards; the
        // CVNs follow the same rule.
        return m_nCalIds >= 2 ? m_nCalIds : 0;
    }
    if (c == 6 && m_uiHasCvns != 0) {
        return m_nCvns >= 2 ? m_nCvns : 0;
    }
    return 0;
}

int CVDMReportInfoItemVI::GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    if ((parent >> 16) != 0) {
        return 0;
    }
    int count = GetItemCntByParentItemId(parent);
    if (idx < 0 || idx >= count) {
        return -4;
    }
    CDiagnoseRel* rel = Texts();
    char16_t text[128] = {};
    uint32_t c = (parent >> 8) & 0xFFu;
    if (c == 0) {
        int which = -1;
        int seen = 0;
        const uint32_t present[3] = {m_uiHasVin, m_uiHasCalIds, m_uiHasCvns};
        for (int b = 0; b < 3; ++b) {
            // The counter advances for present groups alone. Without a VIN, index 0 finds the
            // CALIDs, so which is 1.
            if (present[b] != 0 && seen++ == idx) {
                which = b;
                break;
            }
        }
        // Group numbers are fixed at 2, 4 and 6 whichever groups are present, so an id keeps its
        // meaning; GetItemCntByParentItemId tests for the same 4 and 6.
        BeginLine(out, m_uiKind + static_cast<uint32_t>(2 + 2 * which) * 256u, 1);
        if (which == 0) {
            if (rel != nullptr) rel->GetVinTitle(text);
            AppendValueNarrow(out, m_szVin);
        } else if (which == 1) {
            if (rel != nullptr) rel->GetCALIDTitle(text);
            if (m_nCalIds == 1) AppendValueNarrow(out, m_szCalIds[0]);
        } else {
            if (rel != nullptr) rel->GetCVNTitle(text);
            if (m_nCvns == 1) AppendValueNarrow(out, m_szCvns[0]);
        }
        SetTitle(out, text);
        return 0;
    }
    // Here c is 4 or 6, as other numbers have a count of 0. Index 1 under 0x0407 gets id 0x20407.
    BeginLine(out, parent + static_cast<uint32_t>(idx + 1) * 65536u, 1);
    if (c == 4) {
        SetTitle(out, u"CALID");
        AppendValueNarrow(out, m_szCalIds[idx]);
    } else {
        SetTitle(out, u"CVN");
        AppendValueNarrow(out, m_szCvns[idx]);
    }
    return 0;
}

} // namespace Obd2Core
