/*
 * Asks the group sink's GroupDownloadLogo for a logo. SetParam names the picture and the
 * destination file before Request, and SetResult keeps the outcome code.
 */
#include "online/core/net/COLCBNActionGroupDownloadLogo.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupDownloadLogo::COLCBNActionGroupDownloadLogo()
{
    SysMemSet(m_szPicName, 0, sizeof(m_szPicName));
    SysMemSet(m_szDstFile, 0, sizeof(m_szDstFile));
}

int COLCBNActionGroupDownloadLogo::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::GroupDownloadLogo);
}

int COLCBNActionGroupDownloadLogo::SetParam(const char16_t* picName, const char* dstFile)
{
    OLCBNSetText(m_szPicName, picName);
    // An overlong path ends up empty, yet SetParam still returns 0, so the return value does not
    // reveal it.
    OLCBNSetPath(m_szDstFile, dstFile);
    return 0;
}

const char16_t* COLCBNActionGroupDownloadLogo::GetPicName()
{
    return m_szPicName;
}

const char* COLCBNActionGroupDownloadLogo::GetDstFile()
{
    return m_szDstFile;
}

int COLCBNActionGroupDownloadLogo::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
