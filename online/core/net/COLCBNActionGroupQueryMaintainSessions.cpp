#include "online/core/net/COLCBNActionGroupQueryMaintainSessions.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupQueryMaintainSessions::COLCBNActionGroupQueryMaintainSessions()
{
    SysMemSet(&m_vehicleID, 0, sizeof(m_vehicleID));
}

int COLCBNActionGroupQueryMaintainSessions::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::QueryMaintainSessions);
}

int COLCBNActionGroupQueryMaintainSessions::SetParam(int providerId, const _taguuid_t* vehicleId, int startTime, int endTime, int count, int offset)
{
    m_nProviderID = providerId;
    OLCBNSetRecord(&m_vehicleID, vehicleId);
    m_nStartTime = startTime;
    m_nEndTime = endTime;
    m_nCount = count;
    m_nOffset = offset;
    return 0;
}

int COLCBNActionGroupQueryMaintainSessions::GetProviderID()
{
    return m_nProviderID;
}

const _taguuid_t* COLCBNActionGroupQueryMaintainSessions::GetVehicleID()
{
    return &m_vehicleID;
}

int COLCBNActionGroupQueryMaintainSessions::GetOffset()
{
    return m_nOffset;
}

int COLCBNActionGroupQueryMaintainSessions::GetCount()
{
    return m_nCount;
}

int COLCBNActionGroupQueryMaintainSessions::GetStartTime()
{
    return m_nStartTime;
}

int COLCBNActionGroupQueryMaintainSessions::GetEndTime()
{
    return m_nEndTime;
}

int COLCBNActionGroupQueryMaintainSessions::SetResult(int code, int total, int count, const tagOLCBNSPMaintainSession_t* records)
{
    m_nRet = code;
    m_nTotal = 0;
    m_records.Free();
    if (code != 0) {
        return 0;
    }
    // Out of memory for the copy: the request fails rather than answer a total without its records.
    if (m_records.Assign(count, records) != 0) {
        m_nRet = -1;
        return 0;
    }
    m_nTotal = total;
    return 0;
}

int COLCBNActionGroupQueryMaintainSessions::GetTotal()
{
    return m_nTotal;
}

int COLCBNActionGroupQueryMaintainSessions::GetResultCount()
{
    return m_records.GetCount();
}

const tagOLCBNSPMaintainSession_t* COLCBNActionGroupQueryMaintainSessions::GetResultByIdx(int index)
{
    return m_records.At(index);
}
