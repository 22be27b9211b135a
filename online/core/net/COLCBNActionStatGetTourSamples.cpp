/*
 * Takes a vehicle, a time range, a time span and a destination path to the stat sink's
 * GetTourSamples. SetParam must come before Request; SetResult leaves those inputs untouched, so
 * they can still be read with the answer.
 */
#include "online/core/net/COLCBNActionStatGetTourSamples.h"

#include "online/core/net/IOLCBNMgrSinkStat.h"

COLCBNActionStatGetTourSamples::COLCBNActionStatGetTourSamples()
{
    // The id and the path have no initialisers in the class, unlike the times.
    SysMemSet(&m_vehicleId, 0, sizeof(m_vehicleId));
    SysMemSet(m_dstFile, 0, sizeof(m_dstFile));
}

int COLCBNActionStatGetTourSamples::Request()
{
    return SendTo(&IOLCBNMgrSink::GetStatSink, &IOLCBNMgrSinkStat::GetTourSamples);
}

int COLCBNActionStatGetTourSamples::SetParam(const _taguuid_t* vehicleId, int startTime, int endTime, int timeSpan,
                                             const char* dstFile)
{
    OLCBNSetRecord(&m_vehicleId, vehicleId);
    m_nStartTime = startTime;
    m_nEndTime = endTime;
    m_nTimeSpan = timeSpan;
    OLCBNSetPath(m_dstFile, dstFile);
    return 0;
}

int COLCBNActionStatGetTourSamples::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
