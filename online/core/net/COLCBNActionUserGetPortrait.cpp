/*
 * Passes a picture name and a destination path to the user sink's GetUserPortrait and keeps the
 * returned code. SetParam must come before Request.
 */
#include "online/core/net/COLCBNActionUserGetPortrait.h"

#include "online/core/net/IOLCBNMgrSinkUser.h"

COLCBNActionUserGetPortrait::COLCBNActionUserGetPortrait()
{
    SysMemSet(m_picName, 0, sizeof(m_picName));
    SysMemSet(m_dstFile, 0, sizeof(m_dstFile));
}

int COLCBNActionUserGetPortrait::Request()
{
    return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::GetUserPortrait);
}

int COLCBNActionUserGetPortrait::SetResult(int code)
{
    m_nRet = code;
    return 0;
}

int COLCBNActionUserGetPortrait::SetParam(const char16_t* picName, const char* dstFile)
{
    // The buffer has 64 units: at most 63 characters and the terminator.
    OLCBNSetText(m_picName, picName);
    OLCBNSetPath(m_dstFile, dstFile);
    return 0;
}
