/*
 * Carries a vehicle id, one tour record and a file path to the sample sink's UploadSample and
 * keeps the code that comes back. Request takes no arguments, so SetParam has to run before it.
 */
#include "online/core/net/COLCBNActionSampleUploadSample.h"

#include "online/core/net/IOLCBNMgrSinkSample.h"

COLCBNActionSampleUploadSample::COLCBNActionSampleUploadSample()
{
    // These members have no initialisers in the class; without the zeroing, getters called before
    // SetParam would expose indeterminate memory.
    SysMemSet(&m_vehicleId, 0, sizeof(m_vehicleId));
    SysMemSet(&m_tourInfo, 0, sizeof(m_tourInfo));
    SysMemSet(m_tourFile, 0, sizeof(m_tourFile));
}

int COLCBNActionSampleUploadSample::Request()
{
    return SendTo(&IOLCBNMgrSink::GetSampleSink, &IOLCBNMgrSinkSample::UploadSample);
}

int COLCBNActionSampleUploadSample::SetParam(const _taguuid_t* vehicleId, const tagOLCBNTourInfo_t* tourInfo,
                                             const char* tourFile)
{
    OLCBNSetRecord(&m_vehicleId, vehicleId);
    OLCBNSetRecord(&m_tourInfo, tourInfo);
    OLCBNSetPath(m_tourFile, tourFile);
    return 0;
}

int COLCBNActionSampleUploadSample::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
