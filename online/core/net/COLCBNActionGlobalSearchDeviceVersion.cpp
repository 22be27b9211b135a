/*
 * Sends the version query through SendToRoot and keeps the answered text beside the result code.
 */
#include "online/core/net/COLCBNActionGlobalSearchDeviceVersion.h"

COLCBNActionGlobalSearchDeviceVersion::COLCBNActionGlobalSearchDeviceVersion()
{
    SysMemSet(m_version, 0, sizeof(m_version));
}

int COLCBNActionGlobalSearchDeviceVersion::Request()
{
    return SendToRoot(&IOLCBNMgrSink::SearchDeviceVersion);
}

int COLCBNActionGlobalSearchDeviceVersion::SetResult(int code, const char16_t* version)
{
    m_nRet = code;
    // A failed answer passes null, so its version argument is ignored.
    OLCBNSetText(m_version, code == 0 ? version : nullptr);
    return 0;
}
