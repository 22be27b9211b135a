#pragma once
// The list of the reports one diagnosis unit produced on one vehicle, kept in
// "mgr.db" of the unit's report folder ("diag/m_reports/%s/" for a mode unit,
// "diag/t_reports/%s/" for a trace unit, %s the unit's uuid). Records stay in
// the order they were listed, oldest first. Titles that reports announce wait
// in a list of their own (under the list's mutex: reports announce them from
// the online logic's thread) until the runner applies them. Everything else
// is serialised by the owning runner.

#include <cstdint>
#include <cstring>

#include "core/diagnosis/DiagnoseReportInfo.h"
#include "core/foundation/TStructContainer.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVDUnitReportMgrInfo {
public:
    static constexpr uint32_t kFlagWaitUpload = 1u;
    static constexpr uint32_t kFlagOK = 2u;

    // One record, the same bytes in memory and in the file; the record is its
    // own compare class (by report uuid).
    struct tagReportRecord_t {
        _taguuid_t stReportUuid;
        uint32_t uiFlags;       // bit 0 waiting for upload, bit 1 result OK
        int32_t iBeginTime;     // seconds since 1970, local time
        int32_t iDuration;      // seconds (mode) or milliseconds (trace)
        char16_t szTitle[64];

        static bool IsMatch(const tagReportRecord_t& item, const _taguuid_t& key)
        {
            return std::memcmp(&item.stReportUuid, &key, sizeof(key)) == 0;
        }
    };

    struct tagReportTitle_t {
        _taguuid_t stReportUuid;
        char16_t szTitle[64];

        static bool IsMatch(const tagReportTitle_t& item, const _taguuid_t& key)
        {
            return std::memcmp(&item.stReportUuid, &key, sizeof(key)) == 0;
        }
    };

    // The record container with a whole-list assignment, so that a list read
    // from a file is built in one step rather than four slots at a time.
    class CRecordList : public TStructContainer<tagReportRecord_t, _taguuid_t, tagReportRecord_t> {
    public:
        // Replaces the list by count records; -1 (list unchanged) when out of memory.
        int Assign(const tagReportRecord_t* records, int count);
    };

    CVDUnitReportMgrInfo();
    ~CVDUnitReportMgrInfo();
    CVDUnitReportMgrInfo(const CVDUnitReportMgrInfo&) = delete;
    CVDUnitReportMgrInfo& operator=(const CVDUnitReportMgrInfo&) = delete;

    int GetCount() const { return m_records.GetCount(); }
    // 0, -4 outside the list.
    int GetRecord(int idx, tagReportRecord_t* out) const;
    // 0, -4 outside the list (out zeroed first in both cases).
    int GetInfoByIdx(int idx, tagDiagnoseReportInfo_t* out) const;
    // 0, -17 when the report is not listed.
    int GetInfoById(const _taguuid_t& report, tagDiagnoseReportInfo_t* out) const;
    // Records whose begin time lies in [begin, end] (callers pass begin <= end);
    // firstIdx gets the first of them.
    int GetCountInTimeSpan(int begin, int end, int* firstIdx) const;
    int IsHasRecord(const _taguuid_t& report) const;
    // Appends the infos of every record waiting for upload, in list order;
    // -17 when the list holds no record at all, else 0.
    int GetUploadInfos(CDiagnoseReportInfoList& infos) const;
    // -17 not listed; 10 already clear; 0 cleared.
    int SetUploaded(const _taguuid_t& report);
    int AddRecord(const tagReportRecord_t& record);
    // 0, -4 outside the list.
    int RemoveRecord(int idx);
    // Notes a title for the report (at most 63 characters kept); a later
    // title for the same report replaces it. 0.
    int SetTitle(const _taguuid_t& report, const char16_t* title);
    // Applies the pending titles to their records; a changed record waits for
    // upload again. 1 when a record changed, else 0.
    int ApplyTitles();

    // The records as read from or written to the file.
    const CRecordList& GetRecords() const { return m_records; }
    CRecordList& GetRecords() { return m_records; }

private:
    static void ToInfo(const tagReportRecord_t& record, tagDiagnoseReportInfo_t* out);

    CRecordList m_records;
    sysHandle m_hMutex;
    TStructContainer<tagReportTitle_t, _taguuid_t, tagReportTitle_t> m_titles;
};
static_assert(sizeof(CVDUnitReportMgrInfo::tagReportRecord_t) == 156);

} // namespace Obd2Core
