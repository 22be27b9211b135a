/*
 * Keeps the outcome of the oxygen sensor tests, packs it into bytes and turns it into two levels
 * of report lines. Data enters through SetResults, which UnpackFrom also ends with, so both ways
 * pass the same checks and refresh m_iOK. The three vectors belong together: the counts add up to
 * the number of test ids, and each test owns three consecutive floats. The indexing elsewhere
 * relies on this.
 */
#include "core/diagnosis/CVDMReportInfoItemO2SMonitor.h"

#include <cstring>

#include "core/diagnosis/ReportValueText.h"
#include "core/foundation/CConfigCtrl.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

// Checks everything before storing anything, so a call that returns -4 leaves the earlier results
// in place.
int CVDMReportInfoItemO2SMonitor::SetResults(int fourPerBank, uint8_t present, int s, const int32_t* counts,
                                              const uint8_t* tids, const float* triples)
{
    if (s < 0 || (s > 0 && counts == nullptr)) {
        return -4;
    }
    uint64_t total = 0;
    for (int k = 0; k < s; ++k) {
        if (counts[k] < 0) {
            return -4;
        }
        total += static_cast<uint64_t>(counts[k]);
    }
    if (total > 0 && (tids == nullptr || triples == nullptr)) {
        return -4;
    }
    m_uiFourPerBank = fourPerBank != 0 ? 1u : 0u;
    m_ucPresent = present;
    m_counts.assign(counts, counts + s);
    m_tids.assign(tids, tids + total);
    m_triples.assign(triples, triples + 3 * total);
    UpdateOK();
    return 0;
}

// Both limits count as passed, and a NaN among the three numbers fails the test. f must be below
// the number of tests.
int CVDMReportInfoItemO2SMonitor::TestPassed(size_t f) const
{
    float min = m_triples[3 * f];
    float max = m_triples[3 * f + 1];
    float value = m_triples[3 * f + 2];
    return min <= value && value <= max ? 1 : 0;
}

// One failed test fails the whole item; an item without tests counts as passed.
void CVDMReportInfoItemO2SMonitor::UpdateOK()
{
    m_iOK = 1;
    for (size_t f = 0; f < m_tids.size(); ++f) {
        if (TestPassed(f) == 0) {
            m_iOK = 0;
        }
    }
}

// Six fixed bytes, four per count and 13 per test (the id and three floats). Two sensors with 2
// and 1 tests take 6 + 8 + 39 = 53 bytes.
int CVDMReportInfoItemO2SMonitor::GetPackSize(int) const
{
    return 6 + 4 * static_cast<int>(m_counts.size()) + 13 * static_cast<int>(m_tids.size());
}

// The buffer must hold GetPackSize bytes. All ids go ahead of all floats, the order UnpackFrom
// expects.
int CVDMReportInfoItemO2SMonitor::PackTo(uint8_t* buf, int flag) const
{
    int32_t f = SysFlag(flag);
    buf[0] = m_uiFourPerBank != 0 ? 1 : 0;
    buf[1] = m_ucPresent;
    SysBufWriteU32(f, static_cast<uint32_t>(m_counts.size()), buf + 2);
    uint8_t* p = buf + 6;
    for (int32_t count : m_counts) {
        SysBufWriteU32(f, static_cast<uint32_t>(count), p);
        p += 4;
    }
    if (!m_tids.empty()) {
        std::memcpy(p, m_tids.data(), m_tids.size());
    }
    p += m_tids.size();
    for (float v : m_triples) {
        SysBufWriteFloat(f, v, p);
        p += 4;
    }
    return static_cast<int>(p - buf);
}

int CVDMReportInfoItemO2SMonitor::UnpackFrom(const uint8_t* buf, int len, int flag)
{
    // Cleared first, so a refused buffer leaves an empty item rather than the old results.
    m_uiFourPerBank = 0;
    m_ucPresent = 0;
    m_counts.clear();
    m_tids.clear();
    m_triples.clear();
    m_iOK = 1;
    if (buf == nullptr || len < 6) {
        return -1;
    }
    int32_t f = SysFlag(flag);
    uint32_t s = SysBufReadU32(buf + 2, f);
    uint64_t left = static_cast<uint64_t>(len) - 6;
    // Dividing the remaining length avoids overflow and stops a huge count before memory is
    // reserved for it.
    if (s > left / 4) {
        return -1;
    }
    left -= 4ull * s;
    std::vector<int32_t> counts(s);
    uint64_t total = 0;
    for (uint32_t k = 0; k < s; ++k) {
        uint32_t t = SysBufReadU32(buf + 6 + 4 * k, f);
        total += t;
        if (total > left / 13) {
            return -1;
        }
        counts[k] = static_cast<int32_t>(t);
    }
    const uint8_t* tids = buf + 6 + 4 * s;
    const uint8_t* p = tids + total;
    std::vector<float> triples(3 * total);
    for (size_t i = 0; i < triples.size(); ++i) {
        triples[i] = SysBufReadFloat(p + 4 * i, f);
    }
    return SetResults(buf[0] != 0 ? 1 : 0, buf[1], static_cast<int>(s), counts.data(), tids, triples.data());
}

// Finds the k-th set bit, lowest first: with 0x05, entry 0 is sensor 1 and entry 1 is sensor 3. A
// k of -1 matches nothing and gives 0.
int CVDMReportInfoItemO2SMonitor::SensorNoOfEntry(int k) const
{
    int seen = 0;
    for (int b = 0; b < 8; ++b) {
        if ((m_ucPresent & (1u << b)) != 0) {
            if (seen == k) {
                return b + 1;
            }
            ++seen;
        }
    }
    return 0;
}

// With counts 2, 0 and 3, test 2 belongs to entry 2, because the running sum passes over the empty
// entry.
int CVDMReportInfoItemO2SMonitor::EntryOfTest(size_t f) const
{
    size_t first = 0;
    for (size_t k = 0; k < m_counts.size(); ++k) {
        first += static_cast<size_t>(m_counts[k]);
        if (f < first) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

// The low byte of an id is the kind, the next byte the test number from 1, where 0 asks for the
// list of tests. Ids with higher bits set are detail lines and have no children.
int CVDMReportInfoItemO2SMonitor::GetItemCntByParentItemId(uint32_t parent) const
{
    if ((parent & 0xFFu) != m_uiKind || (parent >> 16) != 0) {
        return 0;
    }
    uint32_t c = (parent >> 8) & 0xFFu;
    if (c == 0) {
        return GetTestCount();
    }
    return c <= m_tids.size() ? 4 : 0;
}

int CVDMReportInfoItemO2SMonitor::GetItemValueByParentItemId(uint32_t parent, int idx,
                                                             tagDiagnoseModeItemValue_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    int count = GetItemCntByParentItemId(parent);
    if (idx < 0 || idx >= count) {
        return -4;
    }
    uint32_t c = (parent >> 8) & 0xFFu;
    size_t f = c == 0 ? static_cast<size_t>(idx) : c - 1;
    float min = m_triples[3 * f];
    float max = m_triples[3 * f + 1];
    float value = m_triples[3 * f + 2];
    tagReportO2TestTexts_t texts;
    ReportO2TestTexts(m_pConfig, m_tids[f], min, max, value, &texts);
    int ok = TestPassed(f);
    if (c == 0) {
        BeginLine(out, m_uiKind + static_cast<uint32_t>(idx + 1) * 256u, ok);
        char16_t sensor[64] = {};
        int no = SensorNoOfEntry(EntryOfTest(f));
        if (no > 0) {
            ReportO2SensorTitle(m_pConfig, static_cast<int>(m_uiFourPerBank), no, sensor);
        }
        AppendTitle(out, sensor);
        AppendTitle(out, u"-$");
        AppendTitle(out, texts.szTid);
        AppendTitle(out, u"-");
        AppendTitle(out, texts.szName);
        return 0;
    }
    // A detail line puts its number above bit 16: idx 2 under 0x104 becomes 0x30104.
    BeginLine(out, parent + static_cast<uint32_t>(idx + 1) * 65536u, ok);
    CDiagnoseRel* rel = Texts();
    char16_t title[128] = {};
    switch (idx) {
    case 0:
        if (rel != nullptr) rel->GetCurValueTitle(title);
        AppendValue(out, texts.szValue);
        AppendValue(out, texts.szUnit);
        break;
    case 1:
        if (rel != nullptr) rel->GetMinValueTitle(title);
        AppendValue(out, texts.szMin);
        AppendValue(out, texts.szUnit);
        break;
    case 2:
        if (rel != nullptr) rel->GetMaxValueTitle(title);
        AppendValue(out, texts.szMax);
        AppendValue(out, texts.szUnit);
        break;
    default:
        if (rel != nullptr) rel->GetRetValueTitle(title);
        AppendValue(out, texts.szResult);
        break;
    }
    SetTitle(out, title);
    return 0;
}

} // namespace Obd2Core
