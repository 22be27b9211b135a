/*
 * Keeps the version and destination path of a software download and sends itself through the back
 * end's root entry, not a group sub-interface; SetParam must come before Request, since both texts
 * start out empty.
 */
#include "online/core/net/OLCBNActionGlobalDownloadDeviceSoftware.h"

OLCBNActionGlobalDownloadDeviceSoftware::OLCBNActionGlobalDownloadDeviceSoftware()
{
    SysMemSet(m_version, 0, sizeof(m_version));
    SysMemSet(m_dstFile, 0, sizeof(m_dstFile));
}

int OLCBNActionGlobalDownloadDeviceSoftware::Request()
{
    return SendToRoot(&IOLCBNMgrSink::DownloadDeviceSoftware);
}

int OLCBNActionGlobalDownloadDeviceSoftware::SetParam(const char16_t* version, const char* dstFile)
{
    OLCBNSetText(m_version, version);
    OLCBNSetPath(m_dstFile, dstFile);
    return 0;
}

int OLCBNActionGlobalDownloadDeviceSoftware::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
