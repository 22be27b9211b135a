/*
 * Holds trouble codes with their texts, packs them as bare numbers and serves them as two levels
 * of lines: the codes, then four detail lines under each. Codes arrive complete through SetCodes
 * or as numbers through SetCodesByValue, which UnpackFrom also uses, so the texts are looked up
 * afresh after unpacking. The list owns the texts, and each way in frees the old ones first. A
 * list with codes makes the item not OK.
 */
#include "core/diagnosis/CVDMReportInfoItemTC.h"

#include <cstring>

#include "core/diagnosis/ReportValueText.h"
#include "core/foundation/CConfigCtrl.h"
#include "core/link/driver/Obd2Lib.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

CVDMReportInfoItemTC::~CVDMReportInfoItemTC()
{
    FreeCodes();
}

// Clearing the list alone would leak the texts, so code that replaces m_codes must come through
// here first.
void CVDMReportInfoItemTC::FreeCodes()
{
    for (tagObd2CodeText_t& code : m_codes) {
        Obd2LibFreeCodeText(&code);
    }
    m_codes.clear();
}

const tagObd2CodeText_t* CVDMReportInfoItemTC::GetCode(int idx) const
{
    if (idx < 0 || idx >= GetCodeCount()) {
        return nullptr;
    }
    return &m_codes[static_cast<size_t>(idx)];
}

void CVDMReportInfoItemTC::LookUp(uint16_t code, tagObd2CodeText_t* out)
{
    std::memset(out, 0, sizeof(*out));
    // Only -1 leads to the bare code; after another result the record stays as the lookup filled
    // it.
    if (Obd2LibGetCodeText(code, out) == -1) {
        // No text database open: the code still shows as its five characters.
        std::memset(out, 0, sizeof(*out));
        out->usCode = code;
        Obd2LibFormatCode(code, out->szCodeText);
    }
}

int CVDMReportInfoItemTC::SetCodes(int n, tagObd2CodeText_t* records)
{
    if (n < 0 || (n > 0 && records == nullptr)) {
        return -4;
    }
    FreeCodes();
    // This copies the text pointers, not the texts. Zeroing the caller's records next leaves one
    // owner; otherwise both sides could free the same texts.
    m_codes.assign(records, records + n);
    if (n > 0) {
        std::memset(records, 0, static_cast<size_t>(n) * sizeof(*records));
    }
    m_iOK = n == 0 ? 1 : 0;
    return 0;
}

int CVDMReportInfoItemTC::SetCodesByValue(int n, const uint16_t* codes)
{
    // Checked before FreeCodes, so a refused call keeps the codes already held.
    if (n < 0 || (n > 0 && codes == nullptr)) {
        return -4;
    }
    FreeCodes();
    m_codes.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        LookUp(codes[i], &m_codes[static_cast<size_t>(i)]);
    }
    m_iOK = n == 0 ? 1 : 0;
    return 0;
}

int CVDMReportInfoItemTC::GetPackSize(int) const
{
    // Three codes take 4 + 6 = 10 bytes; the texts are not packed.
    return 4 + 2 * GetCodeCount();
}

int CVDMReportInfoItemTC::PackTo(uint8_t* buf, int flag) const
{
    int32_t f = SysFlag(flag);
    SysBufWriteU32(f, static_cast<uint32_t>(m_codes.size()), buf);
    for (size_t i = 0; i < m_codes.size(); ++i) {
        SysBufWriteU16(f, m_codes[i].usCode, buf + 4 + 2 * i);
    }
    return GetPackSize(flag);
}

int CVDMReportInfoItemTC::UnpackFrom(const uint8_t* buf, int len, int flag)
{
    FreeCodes();
    m_iOK = 1;
    if (buf == nullptr || len < 4) {
        return -1;
    }
    int32_t f = SysFlag(flag);
    uint32_t n = SysBufReadU32(buf, f);
    // Dividing avoids overflow from a huge count: 10 bytes leave room for (10 - 4) / 2 = 3 codes.
    if (n > static_cast<uint32_t>(len - 4) / 2) {
        return -1;
    }
    std::vector<uint16_t> codes(n);
    for (uint32_t i = 0; i < n; ++i) {
        codes[i] = SysBufReadU16(buf + 4 + 2 * i, f);
    }
    return SetCodesByValue(static_cast<int>(n), codes.data());
}

int CVDMReportInfoItemTC::GetItemCntByParentItemId(uint32_t parent) const
{
    if ((parent & 0xFFu) != m_uiKind) {
        return 0;
    }
    uint32_t c = (parent >> 8) & 0xFFu;
    if ((parent >> 16) != 0) {
        return 0;
    }
    int n = GetCodeCount();
    if (c == 0) {
        // A read that failed found no codes, but it did not find "none
        // stored" either: the item's own state says what happened.
        if (n == 0 && m_iNoAnswer != 0) return 0;
        // An empty list still gives four lines, which GetItemValueByParentItemId fills with the OK
        // text.
        return n == 0 ? 4 : n;
    }
    // Byte 1 is the code number from 1: under kind 3, 0x0203 is the second code and has four
    // detail lines.
    return static_cast<int>(c) <= n ? 4 : 0;
}

int CVDMReportInfoItemTC::GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    int count = GetItemCntByParentItemId(parent);
    if (idx < 0 || idx >= count) {
        return -4;
    }
    CDiagnoseRel* texts = Texts();
    char16_t text[128] = {};
    uint32_t c = (parent >> 8) & 0xFFu;
    if (c == 0) {
        BeginLine(out, m_uiKind + static_cast<uint32_t>(idx + 1) * 256u, m_iOK);
        if (m_codes.empty()) {
            if (texts != nullptr) {
                texts->GetTCTitle(idx, text);
                SetTitle(out, text);
                texts->GetTCRetOKText(text);
                AppendValue(out, text);
            }
            return 0;
        }
        const tagObd2CodeText_t& code = m_codes[static_cast<size_t>(idx)];
        SetTitle(out, code.szCodeText);
        AppendTitle(out, code.pName);
        return 0;
    }

    // In range because the count is 0 for a number past the list, so the index check has already
    // returned.
    const tagObd2CodeText_t& code = m_codes[c - 1];
    // Detail lines exist only under a code that is present, so they are marked not OK outright.
    BeginLine(out, parent + static_cast<uint32_t>(idx + 1) * 65536u, 0);
    if (texts == nullptr) {
        return 0;
    }
    const char16_t* detail = nullptr;
    switch (idx) {
    case 0:
        texts->GetTCDescSubTitle(text);
        SetTitle(out, text);
        texts->GetTCKindTitle(ReportTroubleCodeSysIndex(code.usCode), text);
        AppendValue(out, text);
        AppendValue(out, u" ");
        if (code.pDesc != nullptr && code.pDesc[0] != 0) {
            AppendValue(out, code.pDesc);
        } else {
            // The kind alone ("Body code:") reads as if its text were lost.
            texts->GetTCNoFindText(text);
            AppendValue(out, text);
        }
        break;
    case 1:
        texts->GetTCPhenomenaSubTitle(text);
        detail = code.pPhenomena;
        break;
    case 2:
        texts->GetTCReasonSubTitle(text);
        detail = code.pReason;
        break;
    default:
        texts->GetTCResolSubTitle(text);
        detail = code.pResolution;
        break;
    }
    // Index 0 has set its title and value inside the switch; running this for it would put the
    // bare kind text in the title.
    if (idx != 0) {
        SetTitle(out, text);
        AppendValue(out, detail);
    }
    // Catches a detail the database has no text for, so the line does not end up blank.
    if (out->szValue[0] == 0) {
        texts->GetTCNoFindText(text);
        AppendValue(out, text);
    }
    return 0;
}

} // namespace Obd2Core
