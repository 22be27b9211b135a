#pragma once
// The reports of one diagnosis unit on one vehicle, newest first:
// "diagunit/vechile%s/unit%s/mgr.db" in the account folder, count n then n
// report records (108 bytes each).
#include "online/core/demo/TDemoNetRecordList.h"
#include "online/core/net/OLCBNRecords.h"

class CDemoNetDiagReportDataMgr : public TDemoNetRecordList<tagOLCBNDiagReport_t> {
public:
    int AddReport(const tagOLCBNDiagReport_t& report) { return InsertByTime(report, &TimeOf); }
    // Replaces the stored report of that id in place; 0 when there is none.
    int UpdateReport(const tagOLCBNDiagReport_t& report)
    {
        int i = Find(&report.reportId);
        if (i < 0) {
            return 0;
        }
        m_items[static_cast<size_t>(i)] = report;
        return 1;
    }
    void Search(int offset, int count, int begin, int end, std::vector<tagOLCBNDiagReport_t>& page, int* total) const
    {
        SearchByTime(&TimeOf, begin, end, offset, count, page, total);
    }

private:
    static int32_t TimeOf(const tagOLCBNDiagReport_t& r) { return r.inspectTime; }
};
