/*
 * Holds the ids and destination path of a report download and the result code. SetParam fills them
 * before Request hands the action to the diagnosis sink.
 */
#include "online/core/net/COLCBNActionDiagnoseDownloadReport.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

COLCBNActionDiagnoseDownloadReport::COLCBNActionDiagnoseDownloadReport()
{
    // Until SetParam runs, the getters give all-zero ids and an empty path.
    SysMemSet(&m_vehicleId, 0, sizeof(m_vehicleId));
    SysMemSet(&m_unitId, 0, sizeof(m_unitId));
    SysMemSet(&m_reportId, 0, sizeof(m_reportId));
    SysMemSet(m_dstFile, 0, sizeof(m_dstFile));
}

int COLCBNActionDiagnoseDownloadReport::Request()
{
    return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::DownloadDiagReport);
}

int COLCBNActionDiagnoseDownloadReport::SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId,
                                                 const _taguuid_t* reportId, const char* dstFile)
{
    OLCBNSetRecord(&m_vehicleId, vehicleId);
    OLCBNSetRecord(&m_unitId, unitId);
    OLCBNSetRecord(&m_reportId, reportId);
    OLCBNSetPath(m_dstFile, dstFile);
    return 0;
}

// Answers 0 even for a failure code; the outcome is kept in m_nRet.
int COLCBNActionDiagnoseDownloadReport::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
