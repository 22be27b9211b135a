#include "online/core/net/COLCBNActionGroupQuerySuccorSessions.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupQuerySuccorSessions::COLCBNActionGroupQuerySuccorSessions()
{
    SysMemSet(&m_vehicleID, 0, sizeof(m_vehicleID));
}

int COLCBNActionGroupQuerySuccorSessions::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::QuerySuccorSessions);
}

int COLCBNActionGroupQuerySuccorSessions::SetParam(int providerId, const _taguuid_t* vehicleId, int startTime, int endTime, int count, int offset)
{
    m_nProviderID = providerId;
    OLCBNSetRecord(&m_vehicleID, vehicleId);
    m_nStartTime = startTime;
    m_nEndTime = endTime;
    m_nCount = count;
    m_nOffset = offset;
    return 0;
}

int COLCBNActionGroupQuerySuccorSessions::GetProviderID()
{
    return m_nProviderID;
}

const _taguuid_t* COLCBNActionGroupQuerySuccorSessions::GetVehicleID()
{
    return &m_vehicleID;
}

int COLCBNActionGroupQuerySuccorSessions::GetOffset()
{
    return m_nOffset;
}

int COLCBNActionGroupQuerySuccorSessions::GetCount()
{
    return m_nCount;
}

int COLCBNActionGroupQuerySuccorSessions::GetStartTime()
{
    return m_nStartTime;
}

int COLCBNActionGroupQuerySuccorSessions::GetEndTime()
{
    return m_nEndTime;
}

int COLCBNActionGroupQuerySuccorSessions::SetResult(int code, int total, int count, const tagOLCBNSPSuccorSession_t* records)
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

int COLCBNActionGroupQuerySuccorSessions::GetTotal()
{
    return m_nTotal;
}

int COLCBNActionGroupQuerySuccorSessions::GetResultCount()
{
    return m_records.GetCount();
}

const tagOLCBNSPSuccorSession_t* COLCBNActionGroupQuerySuccorSessions::GetResultByIdx(int index)
{
    return m_records.At(index);
}
