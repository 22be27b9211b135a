/*
 * Gives the result items their common parts: the title and state of an item's own line, and the
 * helpers that fill result lines. A line starts with BeginLine, which clears it, and then gets its
 * title and value parts appended; the append helpers rely on that clearing. Titles are cut to fit,
 * while a value part goes in whole or not at all.
 */
#include "core/diagnosis/CVDMReportInfoItem.h"

#include <cstring>

#include "core/foundation/CConfigCtrl.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

int CVDMReportInfoItem::GetTitle(char16_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    std::memset(out, 0, 64 * sizeof(char16_t));
    char16_t text[128] = {};
    if (m_pConfig != nullptr && m_pConfig->GetDiagnoseRel() != nullptr) {
        m_pConfig->GetDiagnoseRel()->GetModeTitle(static_cast<int>(m_uiKind), text);
    }
    // Copies at most 63 of the 128 units, leaving room for the terminator in the caller's 64.
    SysWcsNCpy(out, 64, text, 63);
    return 0;
}

CDiagnoseRel* CVDMReportInfoItem::Texts() const
{
    return m_pConfig != nullptr ? m_pConfig->GetDiagnoseRel() : nullptr;
}

int32_t CVDMReportInfoItem::GetLineState() const
{
    // The order is the ranking: fault, no answer, not offered, pending, passed. An item with both
    // a fault and missing values reports the fault.
    if (m_iOK == 0) return kDiagLineFault;
    if (m_iNoAnswer != 0) return kDiagLineNoAnswer;
    if (m_iNotOffered != 0) return kDiagLineNotOffered;
    return m_iPending != 0 ? kDiagLinePending : kDiagLinePassed;
}

int32_t CVDMReportInfoItem::SysFlag(int flag)
{
    // Flag 0 stays 0 for little-endian; any other flag becomes the machine's own order.
    return flag != 0 ? SysIsBigEndian() : 0;
}

void CVDMReportInfoItem::BeginLine(tagDiagnoseModeItemValue_t* out, uint32_t id, int ok)
{
    std::memset(out, 0, sizeof(*out));
    out->iItemId = static_cast<int32_t>(id);
    out->iOK = ok;
}

void CVDMReportInfoItem::SetTitle(tagDiagnoseModeItemValue_t* out, const char16_t* text)
{
    std::memset(out->szTitle, 0, sizeof(out->szTitle));
    AppendTitle(out, text);
}

void CVDMReportInfoItem::AppendTitle(tagDiagnoseModeItemValue_t* out, const char16_t* text)
{
    // Titles are cut rather than dropped: a long name still shows its start.
    if (text == nullptr) {
        return;
    }
    int len = SysWcsLen(out->szTitle);
    // Writes up to index 62 and adds no terminator, so the field must have been zeroed beforehand.
    for (int i = 0; len + 1 < 64 && text[i] != 0; ++i) {
        out->szTitle[len++] = text[i];
    }
}

void CVDMReportInfoItem::AppendValue(tagDiagnoseModeItemValue_t* out, const char16_t* text)
{
    AppendPart(out->szValue, 512, text);
}

void CVDMReportInfoItem::AppendValueNarrow(tagDiagnoseModeItemValue_t* out, const char* text)
{
    char16_t wide[512] = {};
    SysMbToWc(wide, text, 512);
    AppendValue(out, wide);
}

void CVDMReportInfoItem::AppendPart(char16_t* field, int units, const char16_t* text)
{
    if (text == nullptr) {
        return;
    }
    int len = SysWcsLen(field);
    int add = SysWcsLen(text);
    // In a 512-unit field holding 500, a part of 11 still fits with its terminator; one of 12 is
    // left out.
    if (len + add + 1 > units) {
        return;
    }
    std::memcpy(field + len, text, static_cast<size_t>(add) * sizeof(char16_t));
    field[len + add] = 0;
}

} // namespace Obd2Core
