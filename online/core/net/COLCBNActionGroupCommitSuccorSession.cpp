/*
 * Carries a rescue request to the group sink's CommitSuccorSession. SetParam must fill the
 * provider, vehicle and session before Request, and SetResult keeps the outcome code.
 */
#include "online/core/net/COLCBNActionGroupCommitSuccorSession.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupCommitSuccorSession::COLCBNActionGroupCommitSuccorSession()
{
    // Clears both records, since the provider id alone has a default in the class.
    SysMemSet(&m_vehicleID, 0, sizeof(m_vehicleID));
    SysMemSet(&m_session, 0, sizeof(m_session));
}

int COLCBNActionGroupCommitSuccorSession::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::CommitSuccorSession);
}

int COLCBNActionGroupCommitSuccorSession::SetParam(int providerId, const _taguuid_t* vehicleId, const tagOLCBNSPSuccorSession_t* session)
{
    m_nProviderID = providerId;
    // Later reads through the getters use these members, not the caller's pointers.
    OLCBNSetRecord(&m_vehicleID, vehicleId);
    OLCBNSetRecord(&m_session, session);
    return 0;
}

int COLCBNActionGroupCommitSuccorSession::GetProviderID()
{
    return m_nProviderID;
}

const _taguuid_t* COLCBNActionGroupCommitSuccorSession::GetVehicleID()
{
    return &m_vehicleID;
}

const tagOLCBNSPSuccorSession_t* COLCBNActionGroupCommitSuccorSession::GetSession()
{
    return &m_session;
}

int COLCBNActionGroupCommitSuccorSession::SetResult(int code)
{
    // Stored unchanged, whether it means success or failure.
    m_nRet = code;
    return 0;
}
