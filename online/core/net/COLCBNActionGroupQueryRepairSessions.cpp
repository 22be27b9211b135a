#include "online/core/net/COLCBNActionGroupQueryRepairSessions.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupQueryRepairSessions::COLCBNActionGroupQueryRepairSessions()
{
    SysMemSet(&m_vehicleID, 0, sizeof(m_vehicleID));
}

int COLCBNActionGroupQueryRepairSessions::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::QueryRepairSessions);
}

int COLCBNActionGroupQueryRepairSessions::SetParam(int providerId, const _taguuid_t* vehicleId, int startTime, int endTime, int count, int offset)
{
    m_nProviderID = providerId;
    OLCBNSetRecord(&m_vehicleID, vehicleId);
    m_nStartTime = startTime;
    m_nEndTime = endTime;
    m_nCount = count;
    m_nOffset = offset;
    return 0;
}

int COLCBNActionGroupQueryRepairSessions::GetProviderID()
{
    return m_nProviderID;
}

const _taguuid_t* COLCBNActionGroupQueryRepairSessions::GetVehicleID()
{
    return &m_vehicleID;
}

int COLCBNActionGroupQueryRepairSessions::GetOffset()
{
    return m_nOffset;
}

int COLCBNActionGroupQueryRepairSessions::GetCount()
{
    return m_nCount;
}

int COLCBNActionGroupQueryRepairSessions::GetStartTime()
{
    return m_nStartTime;
}

int COLCBNActionGroupQueryRepairSessions::GetEndTime()
{
    return m_nEndTime;
}

int COLCBNActionGroupQueryRepairSessions::SetResult(int code, int total, int count, const tagOLCBNSPMaintainSession_t* records)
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

int COLCBNActionGroupQueryRepairSessions::GetTotal()
{
    return m_nTotal;
}

int COLCBNActionGroupQueryRepairSessions::GetResultCount()
{
    return m_records.GetCount();
}

const tagOLCBNSPMaintainSession_t* COLCBNActionGroupQueryRepairSessions::GetResultByIdx(int index)
{
    return m_records.At(index);
}
