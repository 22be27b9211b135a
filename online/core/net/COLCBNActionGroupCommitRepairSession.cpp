/*
 * Carries a repair appointment to the group sink's CommitRepairSession. SetParam must fill the
 * provider, vehicle and appointment before Request, and SetResult keeps the outcome code.
 */
#include "online/core/net/COLCBNActionGroupCommitRepairSession.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupCommitRepairSession::COLCBNActionGroupCommitRepairSession()
{
    // Without this the records would hold indeterminate bytes until SetParam runs.
    SysMemSet(&m_vehicleID, 0, sizeof(m_vehicleID));
    SysMemSet(&m_session, 0, sizeof(m_session));
}

int COLCBNActionGroupCommitRepairSession::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::CommitRepairSession);
}

int COLCBNActionGroupCommitRepairSession::SetParam(int providerId, const _taguuid_t* vehicleId, const tagOLCBNSPMaintainSession_t* session)
{
    m_nProviderID = providerId;
    OLCBNSetRecord(&m_vehicleID, vehicleId);
    OLCBNSetRecord(&m_session, session);
    return 0;
}

int COLCBNActionGroupCommitRepairSession::GetProviderID()
{
    return m_nProviderID;
}

const _taguuid_t* COLCBNActionGroupCommitRepairSession::GetVehicleID()
{
    return &m_vehicleID;
}

const tagOLCBNSPMaintainSession_t* COLCBNActionGroupCommitRepairSession::GetSession()
{
    return &m_session;
}

int COLCBNActionGroupCommitRepairSession::SetResult(int code)
{
    // A failure shows only in m_nRet, as the return value is 0 for any code.
    m_nRet = code;
    return 0;
}
