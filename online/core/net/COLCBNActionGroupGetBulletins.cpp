/*
 * Fetches one page of bulletins through the group sink's GroupGetBulletins. SetParam stores the
 * range before Request, and SetResult replaces the held page, which the result getters then read.
 */
#include "online/core/net/COLCBNActionGroupGetBulletins.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

int COLCBNActionGroupGetBulletins::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::GroupGetBulletins);
}

int COLCBNActionGroupGetBulletins::SetParam(int providerId, int offset, int count, int startTime, int endTime)
{
    m_nProviderID = providerId;
    m_nOffset = offset;
    m_nCount = count;
    m_nStartTime = startTime;
    m_nEndTime = endTime;
    return 0;
}

int COLCBNActionGroupGetBulletins::GetProviderID()
{
    return m_nProviderID;
}

int COLCBNActionGroupGetBulletins::GetOffset()
{
    return m_nOffset;
}

int COLCBNActionGroupGetBulletins::GetCount()
{
    return m_nCount;
}

int COLCBNActionGroupGetBulletins::GetStartTime()
{
    return m_nStartTime;
}

int COLCBNActionGroupGetBulletins::GetEndTime()
{
    return m_nEndTime;
}

int COLCBNActionGroupGetBulletins::SetResult(int code, int total, int count, const tagOLCBNSPBulletin_t* bulletins)
{
    m_nRet = code;
    // The previous page and total go first, so a failed answer leaves no old results behind.
    m_nTotal = 0;
    m_bulletins.Free();
    if (code != 0) {
        return 0;
    }
    // A copy that ran out of memory is not handed on half made: the request fails.
    if (m_bulletins.Assign(count, bulletins) != 0) {
        // Overrides the back end's success code; the total stays 0.
        m_nRet = -1;
        return 0;
    }
    // The total is kept apart from the page size: total 40 with count 10 stores 40 here, while ten
    // bulletins were passed to Assign.
    m_nTotal = total;
    return 0;
}

int COLCBNActionGroupGetBulletins::GetTotal()
{
    return m_nTotal;
}

int COLCBNActionGroupGetBulletins::GetResultCount()
{
    return m_bulletins.GetCount();
}

const tagOLCBNSPBulletin_t* COLCBNActionGroupGetBulletins::GetResultByIdx(int index)
{
    return m_bulletins.At(index);
}
