/*
 * Carries a maintenance appointment to the group sink's CommitMaintainSession. SetParam has to
 * come before Request, or the getters still report provider 0 and zeroed records. SetResult keeps
 * the outcome code.
 */
#include "online/core/net/COLCBNActionGroupCommitMaintainSession.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupCommitMaintainSession::COLCBNActionGroupCommitMaintainSession()
{
    SysMemSet(&m_vehicleID, 0, sizeof(m_vehicleID));
    SysMemSet(&m_session, 0, sizeof(m_session));
}

int COLCBNActionGroupCommitMaintainSession::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::CommitMaintainSession);
}

int COLCBNActionGroupCommitMaintainSession::SetParam(int providerId, const _taguuid_t* vehicleId, const tagOLCBNSPMaintainSession_t* session)
{
    m_nProviderID = providerId;
    // The getters return these members, not the caller's pointers.
    OLCBNSetRecord(&m_vehicleID, vehicleId);
    OLCBNSetRecord(&m_session, session);
    return 0;
}

int COLCBNActionGroupCommitMaintainSession::GetProviderID()
{
    return m_nProviderID;
}

const _taguuid_t* COLCBNActionGroupCommitMaintainSession::GetVehicleID()
{
    return &m_vehicleID;
}

const tagOLCBNSPMaintainSession_t* COLCBNActionGroupCommitMaintainSession::GetSession()
{
    return &m_session;
}

int COLCBNActionGroupCommitMaintainSession::SetResult(int code)
{
    // The outcome lives in m_nRet; the return value is 0 even for a failure code.
    m_nRet = code;
    return 0;
}
