/*
 * Fetches a tour's samples through the sample sink's DownloadSample. SetParam supplies the tour id
 * and destination before Request, and SetResult keeps the outcome code.
 */
#include "online/core/net/COLCBNActionSampleDownloadSample.h"

#include "online/core/net/IOLCBNMgrSinkSample.h"

COLCBNActionSampleDownloadSample::COLCBNActionSampleDownloadSample()
{
    // Gives the getters a zeroed id and an empty path until SetParam runs.
    SysMemSet(&m_tourId, 0, sizeof(m_tourId));
    SysMemSet(m_dstFile, 0, sizeof(m_dstFile));
}

int COLCBNActionSampleDownloadSample::Request()
{
    return SendTo(&IOLCBNMgrSink::GetSampleSink, &IOLCBNMgrSinkSample::DownloadSample);
}

int COLCBNActionSampleDownloadSample::SetParam(const _taguuid_t* tourId, const char* dstFile)
{
    OLCBNSetRecord(&m_tourId, tourId);
    OLCBNSetPath(m_dstFile, dstFile);
    return 0;
}

int COLCBNActionSampleDownloadSample::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
