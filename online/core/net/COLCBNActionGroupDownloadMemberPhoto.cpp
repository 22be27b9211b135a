/*
 * Asks the group sink's GroupDownloadMemberPhoto for a member's photo. SetParam names the picture
 * and the destination file before Request, and SetResult keeps the outcome code.
 */
#include "online/core/net/COLCBNActionGroupDownloadMemberPhoto.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupDownloadMemberPhoto::COLCBNActionGroupDownloadMemberPhoto()
{
    // Both buffers start empty, so an early getter call reads terminated text.
    SysMemSet(m_szPicName, 0, sizeof(m_szPicName));
    SysMemSet(m_szDstFile, 0, sizeof(m_szDstFile));
}

int COLCBNActionGroupDownloadMemberPhoto::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::GroupDownloadMemberPhoto);
}

int COLCBNActionGroupDownloadMemberPhoto::SetParam(const char16_t* picName, const char* dstFile)
{
    OLCBNSetText(m_szPicName, picName);
    OLCBNSetPath(m_szDstFile, dstFile);
    return 0;
}

const char16_t* COLCBNActionGroupDownloadMemberPhoto::GetPicName()
{
    // Points into this object, so the text changes with the next SetParam.
    return m_szPicName;
}

const char* COLCBNActionGroupDownloadMemberPhoto::GetDstFile()
{
    return m_szDstFile;
}

int COLCBNActionGroupDownloadMemberPhoto::SetResult(int code)
{
    m_nRet = code;
    return 0;
}
