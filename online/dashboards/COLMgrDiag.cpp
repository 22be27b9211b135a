/*
 * Builds the three diagnosis managers and passes each lifecycle call on to them. The unit manager
 * is the base of the other two, which hold a pointer to it: it is created and opened first, and
 * closed and deleted last. Within one Run it steps after them. m_bOpened guards the sequence, so a
 * repeated Open or Close does nothing.
 */
#include "online/dashboards/COLMgrDiag.h"

#include "online/dashboards/COLDiagEnvCtrl.h"
#include "online/dashboards/COLMgrDiagReport.h"
#include "online/dashboards/COLMgrDiagUnit.h"
#include "online/dashboards/COLMgrDiagVehicleUnit.h"

COLMgrDiag::COLMgrDiag(IOLDiagEnv* env) : m_bOpened(0)
{
    if (env == nullptr) {
        // Owned as a member, so it is destroyed only after the destructor's body has deleted the
        // managers that use it.
        m_ownEnv = std::make_unique<COLDiagEnvCtrl>();
        env = m_ownEnv.get();
    }
    m_pUnit = new COLMgrDiagUnit(env);
    m_pReport = new COLMgrDiagReport(m_pUnit);
    m_pVehicleUnit = new COLMgrDiagVehicleUnit(m_pUnit);
    OLAddVehicleLeaveListen(this);
}

COLMgrDiag::~COLMgrDiag()
{
    // Comes first, so that no leaving vehicle is reported to a vehicle-unit manager already
    // deleted.
    OLRemoveVehicleLeaveListen(this);
    delete m_pReport;
    delete m_pVehicleUnit;
    delete m_pUnit;
}

int COLMgrDiag::Open(int online, const tagOLUserLoginResult_t* result)
{
    if (m_bOpened != 0) {
        return 0;
    }
    m_pUnit->Open(online, result);
    m_pReport->Open(online, result);
    m_pVehicleUnit->Open(online, result);
    m_bOpened = 1;
    return 0;
}

int COLMgrDiag::SetOnline(const tagOLUserLoginResult_t* result)
{
    if (m_bOpened == 0) {
        return -1;
    }
    m_pUnit->SetOnline(result);
    m_pReport->SetOnline(result);
    m_pVehicleUnit->SetOnline(result);
    return 0;
}

int COLMgrDiag::Close()
{
    if (m_bOpened == 0) {
        return 0;
    }
    m_pReport->Close();
    m_pVehicleUnit->Close();
    m_pUnit->Close();
    m_bOpened = 0;
    return 0;
}

int COLMgrDiag::Run()
{
    // 10 is the answer of a closed manager; once open the answer is 0, whatever the three steps
    // return.
    if (m_bOpened == 0) {
        return 10;
    }
    m_pReport->Run();
    m_pVehicleUnit->Run();
    m_pUnit->Run();
    return 0;
}

void COLMgrDiag::BeginLogoff()
{
    if (m_bOpened != 0) {
        m_pUnit->Family().BeginLogoff();
    }
}

// A closed manager has nothing to wait for and counts as settled, so it does not hold up a
// sign-off.
int COLMgrDiag::IsLogoffSettled() { return m_bOpened != 0 ? m_pUnit->Family().IsLogoffSettled() : 1; }

IOLIFDiagUnitMgr* COLMgrDiag::GetDiagUnitMgr() { return m_pUnit; }
IOLIFDiagVehicleUnitMgr* COLMgrDiag::GetDiagVehicleUnitMgr() { return m_pVehicleUnit; }
IOLIFDiagReportMgr* COLMgrDiag::GetDiagReportMgr() { return m_pReport; }

void COLMgrDiag::OnVehicleLeaving(const _taguuid_t* vehicle) { m_pVehicleUnit->OnVehicleLeaving(vehicle); }
