/*
 * Takes a vehicle, a time range, a time span and a destination path to the stat sink's
 * GetFuelSamples, then keeps the code and two figures. SetParam must come before Request.
 */
#include "online/core/net/COLCBNActionStatGetFuelSamples.h"

#include "online/core/net/IOLCBNMgrSinkStat.h"

COLCBNActionStatGetFuelSamples::COLCBNActionStatGetFuelSamples()
{
    // Only the id and the path need zeroing here; the times and figures have initialisers in the
    // class, and new members without one belong in this list.
    SysMemSet(&m_vehicleId, 0, sizeof(m_vehicleId));
    SysMemSet(m_dstFile, 0, sizeof(m_dstFile));
}

int COLCBNActionStatGetFuelSamples::Request()
{
    return SendTo(&IOLCBNMgrSink::GetStatSink, &IOLCBNMgrSinkStat::GetFuelSamples);
}

int COLCBNActionStatGetFuelSamples::SetParam(const _taguuid_t* vehicleId, int startTime, int endTime, int timeSpan,
                                             const char* dstFile)
{
    OLCBNSetRecord(&m_vehicleId, vehicleId);
    m_nStartTime = startTime;
    m_nEndTime = endTime;
    m_nTimeSpan = timeSpan;
    OLCBNSetPath(m_dstFile, dstFile);
    return 0;
}

int COLCBNActionStatGetFuelSamples::SetResult(int code, float value1, float value2)
{
    m_nRet = code;
    m_fValue1 = value1;
    m_fValue2 = value2;
    return 0;
}
