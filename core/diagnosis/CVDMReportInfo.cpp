/*
 * Holds a mode report with its result items, and turns it into bytes and back in either of two
 * byte orders. Write sizes the whole report through GetSize, then lays down head, base info, index
 * and item records in one pass. Read follows the same offsets, checks each against the bytes
 * present, and replaces the members only after everything has parsed. Result lines are found by
 * sending a parent id to the item whose kind is in its low byte. The report owns its items.
 */
#include "core/diagnosis/CVDMReportInfo.h"

#include <cstring>

#include "core/diagnosis/CVDMReportInfoItemFF.h"
#include "core/diagnosis/CVDMReportInfoItemO2SMonitor.h"
#include "core/diagnosis/CVDMReportInfoItemSpecMonitor.h"
#include "core/diagnosis/CVDMReportInfoItemSysStatus.h"
#include "core/diagnosis/CVDMReportInfoItemTC.h"
#include "core/diagnosis/CVDMReportInfoItemUTC.h"
#include "core/diagnosis/CVDMReportInfoItemVI.h"
#include "core/foundation/CommonTools.h"

namespace Obd2Core {

namespace {

// Three uuids 48, two times 8, the reserved word 4, the title length 2, and item count, index
// offset and entry size 12: 74 in all.
constexpr int kBaseFixed = 74;   // base info without title, index and items
constexpr int kIndexEntry = 16;

// This flag and ItemFlag run opposite ways: the buffer form is 1 going into GetByteOrderFlag but 0
// for the items, so the two must not be exchanged.
int32_t FormFlag(int form)
{
    return GetByteOrderFlag(form == CVDMReportInfo::kForm_Buffer ? 1u : 0u);
}

// The items' own flag: 1 the device's order (file), 0 little-endian.
int ItemFlag(int form)
{
    return form == CVDMReportInfo::kForm_Buffer ? 0 : 1;
}

} // namespace

CVDMReportInfo::CVDMReportInfo()
{
    std::memset(&m_reportUuid, 0, sizeof(m_reportUuid));
    std::memset(&m_unitUuid, 0, sizeof(m_unitUuid));
    std::memset(&m_vehicleUuid, 0, sizeof(m_vehicleUuid));
    m_uiBeginTime = 0;
    m_uiEndTime = 0;
    std::memset(m_szTitle, 0, sizeof(m_szTitle));
}

// The caller owns the new object. Null for an unknown kind is what lets Read pass over such a
// record.
CVDMReportInfoItem* CVDMReportInfo::CreateItem(uint32_t kind, CConfigCtrl* config)
{
    switch (kind) {
    case 1: return new CVDMReportInfoItemSysStatus(config);
    case 2: return new CVDMReportInfoItemFF(config);
    case 3: return new CVDMReportInfoItemTC(config);
    case 4: return new CVDMReportInfoItemO2SMonitor(config);
    case 5: return new CVDMReportInfoItemSpecMonitor(config);
    case 6: return new CVDMReportInfoItemUTC(config);
    case 7: return new CVDMReportInfoItemVI(config);
    default: return nullptr;
    }
}

CVDMReportInfoItem* CVDMReportInfo::GetItem(int idx) const
{
    if (idx < 0 || idx >= GetItemCount()) {
        return nullptr;
    }
    return m_items[static_cast<size_t>(idx)].get();
}

int CVDMReportInfo::AddItem(CVDMReportInfoItem* item)
{
    if (item == nullptr) {
        return -4;
    }
    // Ownership moves to the list here; the caller must not delete the item afterwards.
    m_items.emplace_back(item);
    return 0;
}

// Parent 0 means the report itself, whose children are the items. For any other id the low byte
// picks the item: 0x0203 goes to the first item of kind 3, which resolves the rest. No such item
// gives -1.
int CVDMReportInfo::GetItemCntByParentItemId(uint32_t parent) const
{
    if (parent == 0) {
        return GetItemCount();
    }
    for (const auto& item : m_items) {
        if (item->GetKind() == (parent & 0xFFu)) {
            return item->GetItemCntByParentItemId(parent);
        }
    }
    return -1;
}

int CVDMReportInfo::GetItemValueByParentItemId(uint32_t parent, int idx, tagDiagnoseModeItemValue_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    if (parent == 0) {
        const CVDMReportInfoItem* item = GetItem(idx);
        if (item == nullptr) {
            return -4;
        }
        std::memset(out, 0, sizeof(*out));
        // The kind serves as the line's id, so a caller can pass it back as parent to reach the
        // level below.
        out->iItemId = static_cast<int32_t>(item->GetKind());
        out->iOK = item->GetLineState();
        item->GetTitle(out->szTitle);
        return 0;
    }
    for (const auto& item : m_items) {
        if (item->GetKind() == (parent & 0xFFu)) {
            return item->GetItemValueByParentItemId(parent, idx, out);
        }
    }
    return -1;
}

// Only a cleared OK flag fails the report; items that are pending or unanswered do not by
// themselves, and a report without items counts as OK.
int CVDMReportInfo::IsOK() const
{
    for (const auto& item : m_items) {
        if (item->IsOK() == 0) {
            return 0;
        }
    }
    return 1;
}

int CVDMReportInfo::TitleLen() const
{
    int n = 0;
    // Stops at 63, so a title array filled without a terminator still gives a bounded length.
    while (n < 63 && m_szTitle[n] != 0) {
        ++n;
    }
    return n;
}

int CVDMReportInfo::GetSize(int form) const
{
    // A title of 5 units and 2 items take 20 + 74 + 10 + 32 = 136 bytes before the item records.
    int size = kHeadSize + kBaseFixed + 2 * TitleLen() + kIndexEntry * GetItemCount();
    for (const auto& item : m_items) {
        size += item->GetPackSize(ItemFlag(form));
    }
    return size;
}

int CVDMReportInfo::Write(uint8_t* buf, int form) const
{
    int total = GetSize(form);
    // The buffer must hold GetSize(form) bytes. Clearing it supplies the reserved word at base +
    // 56, which is not written below, and the zeroed space PackTo expects.
    std::memset(buf, 0, static_cast<size_t>(total));
    int32_t f = FormFlag(form);
    int itemFlag = ItemFlag(form);
    int n = TitleLen();
    int c = GetItemCount();
    SysBufWriteU32(f, 1u, buf);
    SysBufWriteU32(f, 1u, buf + 4);
    SysBufWriteU32(f, kHeadSize, buf + 8);
    SysBufWriteU32(f, static_cast<uint32_t>(total - kHeadSize), buf + 12);
    SysBufWriteU32(f, 1u, buf + 16);
    uint8_t* base = buf + kHeadSize;
    SysBufWriteUuid(f, &m_reportUuid, base);
    SysBufWriteUuid(f, &m_unitUuid, base + 16);
    SysBufWriteUuid(f, &m_vehicleUuid, base + 32);
    SysBufWriteU32(f, m_uiBeginTime, base + 48);
    SysBufWriteU32(f, m_uiEndTime, base + 52);
    SysBufWriteU16(f, static_cast<uint16_t>(n), base + 60);
    SysBufWriteU16Array(f, m_szTitle, n, base + 62);
    uint8_t* p = base + 62 + 2 * n;
    // Offsets count from the base info, not from the buffer start. With 5 title units the index
    // begins at 84, and with 2 items the first record at 84 + 32 = 116.
    uint32_t indexAt = static_cast<uint32_t>(kBaseFixed + 2 * n);
    SysBufWriteU32(f, static_cast<uint32_t>(c), p);
    SysBufWriteU32(f, indexAt, p + 4);
    SysBufWriteU32(f, kIndexEntry, p + 8);
    uint32_t at = indexAt + static_cast<uint32_t>(kIndexEntry * c);
    for (int i = 0; i < c; ++i) {
        const CVDMReportInfoItem* item = m_items[static_cast<size_t>(i)].get();
        uint32_t size = static_cast<uint32_t>(item->GetPackSize(itemFlag));
        uint8_t* entry = base + indexAt + kIndexEntry * i;
        // An item the car did not answer writes its state where the OK flag
        // goes: readers before that state take no flag from the index, and the
        // mark is all that tells an empty code list from one never read.
        const uint32_t flag = item->GetLineState() == kDiagLineNoAnswer ? static_cast<uint32_t>(kDiagLineNoAnswer)
                                                                          : static_cast<uint32_t>(item->IsOK());
        SysBufWriteU32(f, flag, entry);
        SysBufWriteU32(f, item->GetKind(), entry + 4);
        SysBufWriteU32(f, size, entry + 8);
        SysBufWriteU32(f, at, entry + 12);
        item->PackTo(base + at, itemFlag);
        // Advances by the size announced in the index, so PackTo must write just what GetPackSize
        // reported or the records would overlap.
        at += size;
    }
    return total;
}

int CVDMReportInfo::Read(const uint8_t* buf, int len, int form, CConfigCtrl* config)
{
    if (buf == nullptr || len < kHeadSize) {
        return -1;
    }
    int32_t f = FormFlag(form);
    if (SysBufReadU32(buf, f) >= 2) {
        return -20;
    }
    // Kept in 64 bits so that sums of stored values cannot wrap: offset 20 plus size 0xFFFFFFF0
    // would come to 4 in 32 bits and pass the length check. The minimum of 62 covers the fields up
    // to the title length.
    uint64_t baseAt = SysBufReadU32(buf + 8, f);
    uint64_t baseSize = SysBufReadU32(buf + 12, f);
    if (baseAt < kHeadSize || baseAt + baseSize > static_cast<uint64_t>(len) || baseSize < 62) {
        return -1;
    }
    const uint8_t* base = buf + baseAt;
    _taguuid_t report = SysBufReadUuid(base, f);
    _taguuid_t unit = SysBufReadUuid(base + 16, f);
    _taguuid_t vehicle = SysBufReadUuid(base + 32, f);
    uint32_t begin = SysBufReadU32(base + 48, f);
    uint32_t end = SysBufReadU32(base + 52, f);
    uint64_t n = SysBufReadU16(base + 60, f);
    // The title and the three words after it must fit: 5 units need 62 + 10 + 12 = 84 bytes.
    if (62 + 2 * n + 12 > baseSize) {
        return -1;
    }
    char16_t title[64] = {};
    // A longer stored title is cut to 63 units, but the step below still uses the full n: with 100
    // units the item count is read at 262.
    SysBufReadU16Array(base + 62, title, static_cast<int32_t>(n > 63 ? 63 : n), f);
    const uint8_t* p = base + 62 + 2 * n;
    uint64_t c = SysBufReadU32(p, f);
    uint64_t indexAt = SysBufReadU32(p + 4, f);
    uint64_t entrySize = SysBufReadU32(p + 8, f);
    // The count is compared by division, so a huge value cannot overflow a product. Entries larger
    // than 16 bytes are accepted and stepped over by their stored size; the minimum also rules out
    // dividing by zero.
    if (entrySize < kIndexEntry || indexAt > baseSize || c > (baseSize - indexAt) / entrySize) {
        return -1;
    }
    // Built in a local list: an early return frees what was read so far and leaves the report as
    // it was.
    std::vector<std::unique_ptr<CVDMReportInfoItem>> items;
    for (uint64_t i = 0; i < c; ++i) {
        const uint8_t* entry = base + indexAt + entrySize * i;
        uint32_t kind = SysBufReadU32(entry + 4, f);
        uint64_t size = SysBufReadU32(entry + 8, f);
        uint64_t at = SysBufReadU32(entry + 12, f);
        // The offset is tested first, so the subtraction cannot go below zero.
        if (at > baseSize || size > baseSize - at) {
            return -1;
        }
        std::unique_ptr<CVDMReportInfoItem> item(CreateItem(kind, config));
        if (!item) {
            continue;   // a kind this reader does not know: passed over with its record
        }
        int r = item->UnpackFrom(base + at, static_cast<int>(size), ItemFlag(form));
        if (r != 0) {
            // An on-board test item of a form without records is kept as it
            // is (its lines answer -1); any other broken record refuses the report.
            auto* spec = dynamic_cast<CVDMReportInfoItemSpecMonitor*>(item.get());
            if (spec == nullptr || size < 1 || spec->GetForm() == CVDMReportInfoItemSpecMonitor::kFormLegacy ||
                spec->GetForm() == CVDMReportInfoItemSpecMonitor::kFormCan) {
                return -1;
            }
        }
        // Applied after unpacking, which replaces the item's content. Other values of this word
        // are ignored, as each item sets its OK flag from its own record.
        if (SysBufReadU32(entry, f) == static_cast<uint32_t>(kDiagLineNoAnswer)) {
            item->SetNoAnswer();
        }
        items.push_back(std::move(item));
    }
    // Nothing from here on can refuse the report. Moving the list in destroys the old items, so
    // pointers obtained earlier from GetItem become invalid.
    m_reportUuid = report;
    m_unitUuid = unit;
    m_vehicleUuid = vehicle;
    m_uiBeginTime = begin;
    m_uiEndTime = end;
    std::memcpy(m_szTitle, title, sizeof(m_szTitle));
    m_items = std::move(items);
    return 0;
}

} // namespace Obd2Core
