/*
 * Opens and runs the warning unit manager and the vehicle unit manager as one, with m_bOpened and
 * m_bOnline deciding which calls are let through.
 */
#include "online/accounts/COLMgrWarn.h"

COLMgrWarn::COLMgrWarn()
    : m_bOpened(0), m_bOnline(0), m_pUnit(new COLMgrWarnUnit()), m_pVehicleUnit(new COLMgrWarnVehicleUnit(m_pUnit))
{
}

// The vehicle unit manager was given m_pUnit when it was built, so it goes first.
COLMgrWarn::~COLMgrWarn()
{
    delete m_pVehicleUnit;
    delete m_pUnit;
}

int COLMgrWarn::Open(int online, const tagOLUserLoginResult_t* account)
{
    if (m_bOpened != 0) {
        return -1;
    }
    m_pUnit->Open(online, account);
    m_pVehicleUnit->Open(online, account);
    m_bOpened = 1;
    m_bOnline = online != 0 ? 1 : 0;
    return 0;
}

int COLMgrWarn::SetOnline(const tagOLUserLoginResult_t* account)
{
    if (m_bOpened == 0 || m_bOnline != 0) {
        return -1;
    }
    m_pUnit->SetOnline(account);
    m_pVehicleUnit->SetOnline(account);
    m_bOnline = 1;
    return 0;
}

int COLMgrWarn::Close()
{
    if (m_bOpened == 0) {
        return -1;
    }
    // The reverse of the opening order, so the units are still open while the vehicles' lists
    // close.
    m_pVehicleUnit->Close();
    m_pUnit->Close();
    m_bOpened = 0;
    m_bOnline = 0;
    return 0;
}

int COLMgrWarn::Run()
{
    if (m_bOpened != 0) {
        m_pUnit->Run();
        m_pVehicleUnit->Run();
    }
    return 0;
}

void COLMgrWarn::BeginLogoff()
{
    if (m_bOpened != 0) {
        m_pUnit->Family().BeginLogoff();
    }
}

// 1 while closed: nothing is left to wait for.
int COLMgrWarn::IsLogoffSettled() { return m_bOpened != 0 ? m_pUnit->Family().IsLogoffSettled() : 1; }
