/*
 * Searches a vehicle's tours within a time range through the sample sink's SearchSamples. SetParam
 * stores the range and page before Request, and SetResult replaces the held tours and total.
 */
#include "online/core/net/COLCBNActionSampleSearchSamples.h"

#include "online/core/net/IOLCBNMgrSinkSample.h"

COLCBNActionSampleSearchSamples::COLCBNActionSampleSearchSamples()
{
    SysMemSet(&m_vehicleId, 0, sizeof(m_vehicleId));
}

int COLCBNActionSampleSearchSamples::Request()
{
    return SendTo(&IOLCBNMgrSink::GetSampleSink, &IOLCBNMgrSinkSample::SearchSamples);
}

int COLCBNActionSampleSearchSamples::SetParam(const _taguuid_t* vehicleId, int startTime, int endTime, int offset,
                                              int count)
{
    OLCBNSetRecord(&m_vehicleId, vehicleId);
    m_nStartTime = startTime;
    m_nEndTime = endTime;
    m_nOffset = offset;
    m_nCount = count;
    return 0;
}

int COLCBNActionSampleSearchSamples::SetResult(int code, int total, int count, const tagOLCBNTourInfo_t* tours)
{
    m_nRet = code;
    // Old results go before the code is checked, so a failed search shows a total of 0.
    m_tours.Free();
    m_nTotal = 0;
    if (code != 0) {
        return 0;
    }
    m_nTotal = total;
    m_tours.Assign(count, tours);
    return 0;
}
