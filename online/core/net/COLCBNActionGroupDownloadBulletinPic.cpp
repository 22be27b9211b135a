/*
 * Asks the group sink's GroupGetBulletinPic for a bulletin picture. SetParam names the picture and
 * the destination file before Request, and SetResult keeps only a code.
 */
#include "online/core/net/COLCBNActionGroupDownloadBulletinPic.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupDownloadBulletinPic::COLCBNActionGroupDownloadBulletinPic()
{
    // Makes both strings empty, so the getters return terminated text even before SetParam.
    SysMemSet(m_szPicName, 0, sizeof(m_szPicName));
    SysMemSet(m_szDstFile, 0, sizeof(m_szDstFile));
}

int COLCBNActionGroupDownloadBulletinPic::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::GroupGetBulletinPic);
}

int COLCBNActionGroupDownloadBulletinPic::SetParam(const char16_t* picName, const char* dstFile)
{
    OLCBNSetText(m_szPicName, picName);
    OLCBNSetPath(m_szDstFile, dstFile);
    return 0;
}

const char16_t* COLCBNActionGroupDownloadBulletinPic::GetPicName()
{
    return m_szPicName;
}

const char* COLCBNActionGroupDownloadBulletinPic::GetDstFile()
{
    return m_szDstFile;
}

int COLCBNActionGroupDownloadBulletinPic::SetResult(int code)
{
    // No picture data arrives here, just the outcome.
    m_nRet = code;
    return 0;
}
