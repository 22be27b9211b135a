#pragma once
// The report list's record of a report of either kind, as the runners list a
// finished report and as a damaged list is rebuilt from the report files:
// waiting for upload; OK from the report (a trace report is always OK); the
// duration in whole seconds for a mode report, in milliseconds for a trace
// report.

#include <cstring>

#include "core/diagnosis/CVDUnitReportMgrInfo.h"
#include "core/diagnosis/CVehicleDiagnoseModeReport.h"
#include "core/diagnosis/CVehicleDiagnoseTraceReport.h"

namespace Obd2Core {

inline CVDUnitReportMgrInfo::tagReportRecord_t MakeReportRecord(CVehicleDiagnoseModeReport* report)
{
    CVDUnitReportMgrInfo::tagReportRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    report->GetReportUuid(&rec.stReportUuid);
    int ok = 0;
    rec.uiFlags = CVDUnitReportMgrInfo::kFlagWaitUpload;
    if (report->IsOK(&ok) == 0 && ok != 0) rec.uiFlags |= CVDUnitReportMgrInfo::kFlagOK;
    int begin = 0, end = 0;
    report->GetBeginTime(&begin);
    report->GetEndTime(&end);
    rec.iBeginTime = begin;
    rec.iDuration = end - begin;
    report->GetTitle(rec.szTitle);
    return rec;
}

inline CVDUnitReportMgrInfo::tagReportRecord_t MakeReportRecord(CVehicleDiagnoseTraceReport* report)
{
    CVDUnitReportMgrInfo::tagReportRecord_t rec;
    std::memset(&rec, 0, sizeof(rec));
    report->GetReportUuid(&rec.stReportUuid);
    rec.uiFlags = CVDUnitReportMgrInfo::kFlagWaitUpload | CVDUnitReportMgrInfo::kFlagOK;
    int begin = 0;
    int spent = 0;
    report->GetBeginTime(&begin);
    report->GetSpendMilliSecond(&spent);
    rec.iBeginTime = begin;
    rec.iDuration = spent;
    report->GetTitle(rec.szTitle);
    return rec;
}

} // namespace Obd2Core
