/*
 * Sends a picture path to the user sink's UpdateUserPortrait and stores the picture name, score
 * status and sync time of the answer. SetParam must come before Request.
 */
#include "online/core/net/COLCBNActionUserUpdatePortrait.h"

#include "online/core/net/IOLCBNMgrSinkUser.h"

COLCBNActionUserUpdatePortrait::COLCBNActionUserUpdatePortrait()
{
    SysMemSet(m_picName, 0, sizeof(m_picName));
    SysMemSet(m_picFile, 0, sizeof(m_picFile));
}

int COLCBNActionUserUpdatePortrait::Request()
{
    return SendTo(&IOLCBNMgrSink::GetUserSink, &IOLCBNMgrSinkUser::UpdateUserPortrait);
}

int COLCBNActionUserUpdatePortrait::SetParam(const char* picFile)
{
    OLCBNSetPath(m_picFile, picFile);
    return 0;
}

int COLCBNActionUserUpdatePortrait::SetResult(int code, const char16_t* picName,
                                              const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime)
{
    m_nRet = code;
    // The name is emptied before the code is tested, so a failed upload cannot show the name from
    // an earlier answer.
    OLCBNSetText(m_picName, nullptr);
    m_scoreStatus.Free();
    m_nSyncTime = 0;
    if (code != 0) {
        return 0;
    }
    OLCBNSetText(m_picName, picName);
    m_scoreStatus.Assign(scoreStatus);
    m_nSyncTime = syncTime;
    return 0;
}
