/*
 * Keeps the report records of one unit in list order and answers lookups by index, uuid and begin
 * time. Lookups by uuid chain FindIdxByKey into GetItemPtrByIdx, so a single null test covers a
 * report that is not listed. Titles take a longer way: SetTitle only notes them in m_titles, and
 * ApplyTitles later copies them into the records and sets the upload flag again, which SetUploaded
 * had cleared.
 */
#include "core/diagnosis/CVDUnitReportMgrInfo.h"

#include <new>

namespace Obd2Core {

// Fills the new array completely before the old one is cleared. That leaves the list unchanged
// when the allocation fails, and it also allows records to point into this same list.
int CVDUnitReportMgrInfo::CRecordList::Assign(const tagReportRecord_t* records, int count)
{
    if (count <= 0 || records == nullptr) {
        Clear();
        return 0;
    }
    tagReportRecord_t* items = new (std::nothrow) tagReportRecord_t[static_cast<size_t>(count)]();
    if (items == nullptr) {
        return -1;
    }
    std::memcpy(static_cast<void*>(items), records, sizeof(tagReportRecord_t) * static_cast<size_t>(count));
    Clear();
    m_pItems = items;
    m_nCount = count;
    // Must state the real length of the array, which was allocated for exactly count records.
    m_nCapacity = count;
    return 0;
}

CVDUnitReportMgrInfo::CVDUnitReportMgrInfo() : m_hMutex(SysCreateMutex()) {}

CVDUnitReportMgrInfo::~CVDUnitReportMgrInfo() { SysCloseMutex(m_hMutex); }

void CVDUnitReportMgrInfo::ToInfo(const tagReportRecord_t& record, tagDiagnoseReportInfo_t* out)
{
    out->stReportUuid = record.stReportUuid;
    out->iBeginTime = record.iBeginTime;
    out->iDuration = record.iDuration;
    SysWcsCpy(out->szTitle, 64, record.szTitle);
    // Moves flag bit 1 down to 0 or 1: flags 3 (OK and waiting) give 1, flags 1 (only waiting)
    // give 0.
    out->iOK = static_cast<int32_t>((record.uiFlags >> 1) & 1u);
}

int CVDUnitReportMgrInfo::GetRecord(int idx, tagReportRecord_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    return m_records.GetItemByIdx(idx, *out);
}

int CVDUnitReportMgrInfo::GetInfoByIdx(int idx, tagDiagnoseReportInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    std::memset(out, 0, sizeof(*out));
    const tagReportRecord_t* record = m_records.GetItemPtrByIdx(idx);
    if (record == nullptr) {
        return -4;
    }
    ToInfo(*record, out);
    return 0;
}

int CVDUnitReportMgrInfo::GetInfoById(const _taguuid_t& report, tagDiagnoseReportInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    std::memset(out, 0, sizeof(*out));
    const tagReportRecord_t* record = m_records.GetItemPtrByIdx(m_records.FindIdxByKey(report));
    if (record == nullptr) {
        return -17;
    }
    ToInfo(*record, out);
    return 0;
}

// Scans the begin times and stops once both ends of the span are known, which relies on the
// records being in rising time order. With the times 10, 20, 30, 40 and the span [15, 30], time 20
// sets first to 1, time 40 sets last to 2, and the count is 2.
int CVDUnitReportMgrInfo::GetCountInTimeSpan(int begin, int end, int* firstIdx) const
{
    int dummy = 0;
    int& firstOut = firstIdx != nullptr ? *firstIdx : dummy;
    firstOut = -1;
    const int count = m_records.GetCount();
    if (count == 0) {
        firstOut = 0;
        return 0;
    }
    bool haveFirst = false;
    bool haveLast = false;
    int first = 0;
    // Stands when no record begins after end, so the span then reaches to the last record.
    int last = count - 1;
    for (int i = 0; i < count && (!haveFirst || !haveLast); ++i) {
        const int time = m_records.GetItemPtrByIdx(i)->iBeginTime;
        if (!haveFirst && time >= begin) {
            first = i;
            haveFirst = true;
        }
        if (!haveLast && time > end) {
            last = i - 1;
            haveLast = true;
        }
    }
    // All records begin before the span, so the first index becomes 0 and no longer the -1 set at
    // the start.
    if (!haveFirst) {
        firstOut = 0;
        return 0;
    }
    firstOut = first;
    // A span between two records leaves last one below first: for the times 20 and 30 and the span
    // [21, 29], first is 1, last is 0 and the count is 0.
    return last >= first ? last - first + 1 : 0;
}

int CVDUnitReportMgrInfo::IsHasRecord(const _taguuid_t& report) const
{
    return m_records.FindIdxByKey(report) >= 0 ? 1 : 0;
}

int CVDUnitReportMgrInfo::GetUploadInfos(CDiagnoseReportInfoList& infos) const
{
    const int count = m_records.GetCount();
    if (count == 0) {
        return -17;
    }
    for (int i = 0; i < count; ++i) {
        const tagReportRecord_t& record = *m_records.GetItemPtrByIdx(i);
        if ((record.uiFlags & kFlagWaitUpload) != 0) {
            tagDiagnoseReportInfo_t info;
            std::memset(&info, 0, sizeof(info));
            ToInfo(record, &info);
            // Goes behind whatever infos already holds; the list is not cleared here.
            infos.InsertItem(infos.GetCount(), info);
        }
    }
    return 0;
}

int CVDUnitReportMgrInfo::SetUploaded(const _taguuid_t& report)
{
    tagReportRecord_t* record = m_records.GetItemPtrByIdx(m_records.FindIdxByKey(report));
    if (record == nullptr) {
        return -17;
    }
    if ((record->uiFlags & kFlagWaitUpload) == 0) {
        return 10;
    }
    record->uiFlags &= ~kFlagWaitUpload;
    return 0;
}

int CVDUnitReportMgrInfo::AddRecord(const tagReportRecord_t& record)
{
    return m_records.InsertItem(m_records.GetCount(), record);
}

int CVDUnitReportMgrInfo::RemoveRecord(int idx) { return m_records.RemoveItemByIdx(idx); }

int CVDUnitReportMgrInfo::SetTitle(const _taguuid_t& report, const char16_t* title)
{
    tagReportTitle_t pending;
    std::memset(&pending, 0, sizeof(pending));
    pending.stReportUuid = report;
    SysWcsCpy(pending.szTitle, 64, title);
    CSysAutoLock lock(m_hMutex);
    tagReportTitle_t* existing = m_titles.GetItemPtrByIdx(m_titles.FindIdxByKey(report));
    if (existing != nullptr) {
        *existing = pending;
        return 0;
    }
    return m_titles.InsertItem(m_titles.GetCount(), pending);
}

int CVDUnitReportMgrInfo::ApplyTitles()
{
    int changed = 0;
    CSysAutoLock lock(m_hMutex);
    for (int i = 0; i < m_titles.GetCount(); ++i) {
        const tagReportTitle_t& pending = *m_titles.GetItemPtrByIdx(i);
        tagReportRecord_t* record = m_records.GetItemPtrByIdx(m_records.FindIdxByKey(pending.stReportUuid));
        // A title whose report is not listed is passed over but stays in m_titles, so a later call
        // can still apply it. Applied titles stay there too, so an equal title must not count as a
        // change, or each call would mark the record for upload again.
        if (record == nullptr || SysWcsCmp(record->szTitle, pending.szTitle) == 0) {
            continue;
        }
        // Clears the tail of a longer old title, because all 128 bytes of the field go into the
        // file as they lie in memory.
        std::memset(record->szTitle, 0, sizeof(record->szTitle));
        SysWcsCpy(record->szTitle, 64, pending.szTitle);
        record->uiFlags |= kFlagWaitUpload;
        changed = 1;
    }
    return changed;
}

} // namespace Obd2Core
