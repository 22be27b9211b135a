/*
 * Carries a report search to the diagnosis sink and keeps the page that comes back. SetParam
 * stores the criteria, Request sends them and SetResult stores the answer.
 */
#include "online/core/net/COLCBNActionDiagnoseSearchReports.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

COLCBNActionDiagnoseSearchReports::COLCBNActionDiagnoseSearchReports()
{
    SysMemSet(&m_vehicleId, 0, sizeof(m_vehicleId));
    SysMemSet(&m_unitId, 0, sizeof(m_unitId));
}

int COLCBNActionDiagnoseSearchReports::Request()
{
    return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::SearchDiagReport);
}

int COLCBNActionDiagnoseSearchReports::SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId, int offset,
                                                int count, int startTime, int endTime)
{
    OLCBNSetRecord(&m_vehicleId, vehicleId);
    OLCBNSetRecord(&m_unitId, unitId);
    m_nOffset = offset;
    m_nCount = count;
    m_nStartTime = startTime;
    m_nEndTime = endTime;
    return 0;
}

int COLCBNActionDiagnoseSearchReports::SetResult(int code, int total, int count, const tagOLCBNDiagReport_t* reports)
{
    m_nRet = code;
    // The earlier answer is dropped before the code is tested, so a failed search leaves no old
    // reports or total behind.
    m_reports.Free();
    m_nTotal = 0;
    if (code != 0) {
        return 0;
    }
    // The total may exceed the page: 120 matches with 20 delivered keeps 120 here.
    m_nTotal = total;
    m_reports.Assign(count, reports);
    return 0;
}
