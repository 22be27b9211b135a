/*
 * Keeps one set of test records, legacy or CAN, converts it to and from its packed form, and
 * serves it as a tree of report lines. UnpackFrom hands its parsed records to SetResults, where
 * the form, the record lists and the OK flag change together. A caller asks for the line count
 * under a parent id, then for a line by index below that count; the id given to that line is the
 * parent of the next level down. The low byte of an id is the item kind and the higher bytes pick
 * the levels, so the count and line methods must read ids in the same way.
 */
#include "core/diagnosis/CVDMReportInfoItemSpecMonitor.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

namespace {
// Component id 1, test id 1, value 4, limit 4 and limit kind 1 make 11 bytes.
constexpr int kLegacyRecord = 11;
// Three id bytes and three 16-bit numbers make 9 bytes. PackTo, UnpackFrom and GetPackSize rely on
// both sizes, so a new field must change all of them.
constexpr int kCanRecord = 9;
} // namespace

// Arguments are checked before anything is touched, so an answer of -4 leaves the earlier results
// in place. A form that is neither legacy nor CAN is stored with empty lists and answers 0,
// whatever the count.
int CVDMReportInfoItemSpecMonitor::SetResults(uint32_t form, int n, const tagReportLegacyTest_t* legacy,
                                              const tagReportCanTest_t* can)
{
    if (n < 0) {
        return -4;
    }
    if (n > 0 && ((form == kFormLegacy && legacy == nullptr) || (form == kFormCan && can == nullptr))) {
        return -4;
    }
    m_uiForm = form;
    m_legacy.clear();
    m_can.clear();
    if (form == kFormLegacy) {
        m_legacy.assign(legacy, legacy + n);
    } else if (form == kFormCan) {
        m_can.assign(can, can + n);
    }
    UpdateOK();
    return 0;
}

// Starts from OK and clears the flag on a failed legacy record, so an empty list counts as OK. It
// must run after the lists change, as the flag is not worked out on demand.
void CVDMReportInfoItemSpecMonitor::UpdateOK()
{
    m_iOK = 1;
    if (m_uiForm == kFormLegacy) {
        for (const tagReportLegacyTest_t& t : m_legacy) {
            if (ReportLegacyTestPassed(&t) == 0) {
                m_iOK = 0;
            }
        }
    }
}

// One form byte, a 32-bit count, then the records: two legacy tests take 5 + 22 = 27 bytes, three
// CAN tests 5 + 27 = 32. An unknown form has its form byte alone. The sum must match what PackTo
// writes.
int CVDMReportInfoItemSpecMonitor::GetPackSize(int) const
{
    if (m_uiForm == kFormLegacy) {
        return 5 + kLegacyRecord * static_cast<int>(m_legacy.size());
    }
    if (m_uiForm == kFormCan) {
        return 5 + kCanRecord * static_cast<int>(m_can.size());
    }
    return 1;
}

// The buffer has no length argument, so the caller must provide at least GetPackSize bytes. The
// result is the distance the write pointer has moved.
int CVDMReportInfoItemSpecMonitor::PackTo(uint8_t* buf, int flag) const
{
    int32_t f = SysFlag(flag);
    buf[0] = static_cast<uint8_t>(m_uiForm);
    uint8_t* p = buf + 1;
    if (m_uiForm == kFormLegacy) {
        SysBufWriteU32(f, static_cast<uint32_t>(m_legacy.size()), p);
        p += 4;
        for (const tagReportLegacyTest_t& t : m_legacy) {
            p[0] = t.ucCid;
            p[1] = t.ucTid;
            SysBufWriteU32(f, t.uiValue, p + 2);
            SysBufWriteU32(f, t.uiLimit, p + 6);
            // The limit kind is reduced to 0 or 1 here and again on reading, so a kind of 5 comes
            // back as 1.
            p[10] = t.iLimitKind != 0 ? 1 : 0;
            p += kLegacyRecord;
        }
    } else if (m_uiForm == kFormCan) {
        SysBufWriteU32(f, static_cast<uint32_t>(m_can.size()), p);
        p += 4;
        for (const tagReportCanTest_t& t : m_can) {
            p[0] = t.ucMid;
            p[1] = t.ucTid;
            p[2] = t.ucUasId;
            SysBufWriteU16(f, t.usValue, p + 3);
            SysBufWriteU16(f, t.usMin, p + 5);
            SysBufWriteU16(f, t.usMax, p + 7);
            p += kCanRecord;
        }
    }
    return static_cast<int>(p - buf);
}

int CVDMReportInfoItemSpecMonitor::UnpackFrom(const uint8_t* buf, int len, int flag)
{
    // The item is emptied before the first check, so a record that fails to parse leaves no older
    // results behind.
    m_uiForm = 0;
    m_legacy.clear();
    m_can.clear();
    m_iOK = 1;
    if (buf == nullptr || len < 1) {
        return -1;
    }
    uint32_t form = buf[0];
    if (form != kFormLegacy && form != kFormCan) {
        // Keeping the unknown form makes the count and line methods answer -1 afterwards. A record
        // rejected further down leaves form 0, which answers the same.
        m_uiForm = form;
        return -1;
    }
    if (len < 5) {
        return -1;
    }
    int32_t f = SysFlag(flag);
    uint32_t n = SysBufReadU32(buf + 1, f);
    int size = form == kFormLegacy ? kLegacyRecord : kCanRecord;
    // Dividing the space left avoids the overflow that n times the record size could cause with a
    // huge count. With 27 bytes in the legacy form, 22 / 11 allows up to 2 records. The length
    // check above keeps len - 5 from going negative, and spare bytes at the end are accepted.
    if (n > static_cast<uint32_t>(len - 5) / static_cast<uint32_t>(size)) {
        return -1;
    }
    const uint8_t* p = buf + 5;
    if (form == kFormLegacy) {
        std::vector<tagReportLegacyTest_t> tests(n);
        for (uint32_t i = 0; i < n; ++i, p += kLegacyRecord) {
            tagReportLegacyTest_t& t = tests[i];
            std::memset(&t, 0, sizeof(t));
            t.ucCid = p[0];
            t.ucTid = p[1];
            t.uiValue = SysBufReadU32(p + 2, f);
            t.uiLimit = SysBufReadU32(p + 6, f);
            t.iLimitKind = p[10] != 0 ? 1 : 0;
        }
        // SetResults copies the records, so the local vector may go out of scope. With no records
        // its data pointer may be null, which SetResults accepts for a count of 0.
        return SetResults(form, static_cast<int>(n), tests.data(), nullptr);
    }
    std::vector<tagReportCanTest_t> tests(n);
    for (uint32_t i = 0; i < n; ++i, p += kCanRecord) {
        tagReportCanTest_t& t = tests[i];
        std::memset(&t, 0, sizeof(t));
        t.ucMid = p[0];
        t.ucTid = p[1];
        t.ucUasId = p[2];
        t.usValue = SysBufReadU16(p + 3, f);
        t.usMin = SysBufReadU16(p + 5, f);
        t.usMax = SysBufReadU16(p + 7, f);
    }
    return SetResults(form, static_cast<int>(n), nullptr, tests.data());
}

// The verdict belongs to the test id, not to a single record: if test 1 passes for component 2 but
// fails for component 3, the lines of both records are marked as not passed.
int CVDMReportInfoItemSpecMonitor::LegacyTidPassed(uint8_t tid) const
{
    for (const tagReportLegacyTest_t& t : m_legacy) {
        if (t.ucTid == tid && ReportLegacyTestPassed(&t) == 0) {
            return 0;
        }
    }
    return 1;
}

// One failed record is enough for 0, and no match at all gives 1. The MID line asks with tid -1,
// so it fails as soon as one of its tests does, while the lines below ask for their own TID.
int CVDMReportInfoItemSpecMonitor::CanPassed(int mid, int tid) const
{
    for (const tagReportCanTest_t& t : m_can) {
        if (t.ucMid == mid && (tid < 0 || t.ucTid == tid) && ReportCanTestPassed(&t) == 0) {
            return 0;
        }
    }
    return 1;
}

// Keeps the order of first appearance. CountCan and LineCan both build this list, and a top-level
// index points to the same MID in both because the order is repeatable.
void CVDMReportInfoItemSpecMonitor::DistinctMids(std::vector<uint8_t>& mids) const
{
    mids.clear();
    for (const tagReportCanTest_t& t : m_can) {
        if (std::find(mids.begin(), mids.end(), t.ucMid) == mids.end()) {
            mids.push_back(t.ucMid);
        }
    }
}

// Byte 1 of the id is the record number from 1, with 0 for the root. For kind 5, 0x0205 is the
// second record and has three lines: value, limit and result. Those lines set bits from 16 up and
// have no children.
int CVDMReportInfoItemSpecMonitor::CountLegacy(uint32_t parent) const
{
    if ((parent >> 16) != 0) {
        return 0;
    }
    uint32_t c = (parent >> 8) & 0xFFu;
    if (c == 0) {
        return static_cast<int>(m_legacy.size());
    }
    return c <= m_legacy.size() ? 3 : 0;
}

// Byte 1 is the MID, byte 2 the TID and byte 3 the value line. With records (1, 0x10), (1, 0x11)
// and (2, 0x10) under kind 5, the root counts 2 MIDs, 0x0105 counts 2 tests and 0x100105 counts 4
// value lines.
int CVDMReportInfoItemSpecMonitor::CountCan(uint32_t parent) const
{
    if ((parent >> 24) != 0) {
        return 0;
    }
    uint32_t mid = (parent >> 8) & 0xFFu;
    uint32_t tid = (parent >> 16) & 0xFFu;
    if (mid == 0 && tid == 0) {
        std::vector<uint8_t> mids;
        DistinctMids(mids);
        return static_cast<int>(mids.size());
    }
    int count = 0;
    for (const tagReportCanTest_t& t : m_can) {
        if (t.ucMid == mid && (tid == 0 || t.ucTid == tid)) {
            // The first match settles it: a repeated MID and TID pair still has four lines,
            // matching LineCan, which shows the first such record.
            if (tid != 0) {
                return 4;
            }
            ++count;
        }
    }
    return count;
}

int CVDMReportInfoItemSpecMonitor::GetItemCntByParentItemId(uint32_t parent) const
{
    if (m_uiForm == kFormLegacy) {
        return (parent & 0xFFu) == m_uiKind ? CountLegacy(parent) : 0;
    }
    if (m_uiForm == kFormCan) {
        return (parent & 0xFFu) == m_uiKind ? CountCan(parent) : 0;
    }
    // Without a known form the answer is -1, distinct from the 0 of an id that has no lines below
    // it.
    return -1;
}

int CVDMReportInfoItemSpecMonitor::GetItemValueByParentItemId(uint32_t parent, int idx,
                                                              tagDiagnoseModeItemValue_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    if (m_uiForm == kFormLegacy) {
        return LineLegacy(parent, idx, out);
    }
    if (m_uiForm == kFormCan) {
        return LineCan(parent, idx, out);
    }
    return -1;
}

int CVDMReportInfoItemSpecMonitor::LineLegacy(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const
{
    if ((parent & 0xFFu) != m_uiKind || (parent >> 16) != 0) {
        return -1;
    }
    uint32_t c = (parent >> 8) & 0xFFu;
    int count = CountLegacy(parent);
    if (idx < 0 || idx >= count) {
        return -4;
    }
    // Record numbers in ids start at 1, hence c - 1. The index is in range because CountLegacy
    // gives 0 for a number past the list, and the check above then refuses any idx.
    size_t r = c == 0 ? static_cast<size_t>(idx) : c - 1;
    const tagReportLegacyTest_t& test = m_legacy[r];
    tagReportLegacyTestTexts_t texts;
    ReportLegacyTestTexts(m_pConfig, &test, &texts);
    int ok = LegacyTidPassed(test.ucTid);
    CDiagnoseRel* rel = Texts();
    // Zeroed so that without a text source the titles stay empty while the numbers are still
    // shown.
    char16_t text[128] = {};
    if (c == 0) {
        BeginLine(out, m_uiKind + static_cast<uint32_t>(idx + 1) * 256u, ok);
        if (rel != nullptr) rel->GetTIDColumnTitle(text);
        AppendTitle(out, text);
        AppendTitle(out, u"$");
        AppendTitle(out, texts.szTid);
        if (texts.szName[0] != 0) {
            AppendTitle(out, u"(");
            AppendTitle(out, texts.szName);
            AppendTitle(out, u")");
        }
        AppendTitle(out, u"-");
        if (rel != nullptr) rel->GetCIDColumnTitle(text);
        AppendTitle(out, text);
        AppendTitle(out, u"$");
        AppendTitle(out, texts.szCid);
        return 0;
    }
    // The line number goes into byte 2: index 1 under 0x0205 gets id 0x20205.
    BeginLine(out, parent + static_cast<uint32_t>(idx + 1) * 65536u, ok);
    if (idx == 0) {
        if (rel != nullptr) rel->GetTestValueTitle(text);
        AppendValue(out, texts.szValue);
    } else if (idx == 1) {
        if (rel != nullptr) {
            // A legacy test has one limit, and its kind decides whether the line is titled as
            // maximum (nonzero) or minimum (0).
            if (test.iLimitKind != 0) {
                rel->GetMaxValueTitle(text);
            } else {
                rel->GetMinValueTitle(text);
            }
        }
        AppendValue(out, texts.szLimit);
    } else {
        if (rel != nullptr) rel->GetRetValueTitle(text);
        AppendValue(out, texts.szResult);
    }
    SetTitle(out, text);
    return 0;
}

int CVDMReportInfoItemSpecMonitor::LineCan(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const
{
    if ((parent & 0xFFu) != m_uiKind || (parent >> 24) != 0) {
        return -1;
    }
    uint32_t mid = (parent >> 8) & 0xFFu;
    uint32_t tid = (parent >> 16) & 0xFFu;
    int count = CountCan(parent);
    if (idx < 0 || idx >= count) {
        return -4;
    }
    CDiagnoseRel* rel = Texts();
    char16_t text[128] = {};
    tagReportCanTestTexts_t texts;
    if (mid == 0 && tid == 0) {
        std::vector<uint8_t> mids;
        DistinctMids(mids);
        uint8_t m = mids[static_cast<size_t>(idx)];
        // The MID's texts come from its first record. The search finds one, since m was itself
        // taken from m_can.
        const tagReportCanTest_t* first = nullptr;
        for (const tagReportCanTest_t& t : m_can) {
            if (t.ucMid == m) {
                first = &t;
                break;
            }
        }
        ReportCanTestTexts(m_pConfig, first, &texts);
        BeginLine(out, m_uiKind + static_cast<uint32_t>(m) * 256u, CanPassed(m, -1));
        if (rel != nullptr) rel->GetMIDColumnTitle(text);
        AppendTitle(out, text);
        AppendTitle(out, u"$");
        AppendTitle(out, texts.szMid);
        if (texts.szMidName[0] != 0) {
            AppendTitle(out, u"(");
            AppendTitle(out, texts.szMidName);
            AppendTitle(out, u")");
        }
        return 0;
    }
    if (tid == 0) {
        int seen = 0;
        for (const tagReportCanTest_t& t : m_can) {
            if (t.ucMid != mid) {
                continue;
            }
            // The counter moves for records of this MID alone, so idx 1 means its second test even
            // when tests of other MIDs lie between.
            if (seen++ != idx) {
                continue;
            }
            ReportCanTestTexts(m_pConfig, &t, &texts);
            BeginLine(out, parent + static_cast<uint32_t>(t.ucTid) * 65536u, CanPassed(t.ucMid, t.ucTid));
            if (rel != nullptr) rel->GetTIDColumnTitle(text);
            AppendTitle(out, text);
            AppendTitle(out, u"$");
            AppendTitle(out, texts.szTid);
            if (texts.szTidName[0] != 0) {
                AppendTitle(out, u"(");
                AppendTitle(out, texts.szTidName);
                AppendTitle(out, u")");
            }
            return 0;
        }
        return -4;
    }
    const tagReportCanTest_t* record = nullptr;
    for (const tagReportCanTest_t& t : m_can) {
        if (t.ucMid == mid && t.ucTid == tid) {
            record = &t;
            break;
        }
    }
    if (record == nullptr) {
        return -4;
    }
    ReportCanTestTexts(m_pConfig, record, &texts);
    // The factor is 2 to the power of 24, which puts the line number in byte 3: index 2 under
    // 0x100105 becomes 0x3100105.
    BeginLine(out, parent + static_cast<uint32_t>(idx + 1) * 16777216u, CanPassed(static_cast<int>(mid), static_cast<int>(tid)));
    // A test that has not run has words, not numbers: no unit behind them.
    const char16_t* unit = ReportCanTestRan(record) != 0 ? texts.szUnit : u"";
    switch (idx) {
    case 0:
        if (rel != nullptr) rel->GetTestValueTitle(text);
        AppendValue(out, texts.szValue);
        AppendValue(out, unit);
        break;
    case 1:
        if (rel != nullptr) rel->GetMinValueTitle(text);
        AppendValue(out, texts.szMin);
        AppendValue(out, unit);
        break;
    case 2:
        if (rel != nullptr) rel->GetMaxValueTitle(text);
        AppendValue(out, texts.szMax);
        AppendValue(out, unit);
        break;
    // This is index 3, the result; CountCan's four lines rule out anything higher.
    default:
        if (rel != nullptr) rel->GetRetValueTitle(text);
        AppendValue(out, texts.szResult);
        break;
    }
    SetTitle(out, text);
    return 0;
}

} // namespace Obd2Core
