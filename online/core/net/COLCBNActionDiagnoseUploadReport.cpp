/*
 * Carries one report upload to the diagnosis sink and keeps its outcome. SetParam fills the ids,
 * the index record and the file path, and has to run before Request starts UploadDiagReport.
 * SetResult then records the code.
 */
#include "online/core/net/COLCBNActionDiagnoseUploadReport.h"

#include "online/core/net/IOLCBNMgrSinkDiag.h"

COLCBNActionDiagnoseUploadReport::COLCBNActionDiagnoseUploadReport()
{
    // Zeroed so that the getters give blank records and an empty path until SetParam runs.
    SysMemSet(&m_vehicleId, 0, sizeof(m_vehicleId));
    SysMemSet(&m_unitId, 0, sizeof(m_unitId));
    SysMemSet(&m_report, 0, sizeof(m_report));
    SysMemSet(m_reportFile, 0, sizeof(m_reportFile));
}

int COLCBNActionDiagnoseUploadReport::Request()
{
    return SendTo(&IOLCBNMgrSink::GetDiagSink, &IOLCBNMgrSinkDiag::UploadDiagReport);
}

int COLCBNActionDiagnoseUploadReport::SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId,
                                               const tagOLCBNDiagReport_t* report, const char* reportFile)
{
    OLCBNSetRecord(&m_vehicleId, vehicleId);
    OLCBNSetRecord(&m_unitId, unitId);
    OLCBNSetRecord(&m_report, report);
    OLCBNSetPath(m_reportFile, reportFile);
    return 0;
}

int COLCBNActionDiagnoseUploadReport::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
