/*
 * Sends a unit's picture file through the MB sink's UploadMBUnitPic. SetParam supplies the unit id
 * and file path before Request, and SetResult keeps the code and the answered name.
 */
#include "online/core/net/COLCBNActionMBUploadMyUnitPic.h"

#include "online/core/net/IOLCBNMgrSinkMB.h"
#include "online/core/net/OLCBNActionFields.h"

COLCBNActionMBUploadMyUnitPic::COLCBNActionMBUploadMyUnitPic()
{
    SysMemSet(m_picName, 0, sizeof(m_picName));
    SysMemSet(&m_unitId, 0, sizeof(m_unitId));
    SysMemSet(m_picFile, 0, sizeof(m_picFile));
}

int COLCBNActionMBUploadMyUnitPic::Request()
{
    return SendTo(&IOLCBNMgrSink::GetMBSink, &IOLCBNMgrSinkMB::UploadMBUnitPic);
}

int COLCBNActionMBUploadMyUnitPic::SetParam(const _taguuid_t* unitId, const char* picFile)
{
    OLCBNSetRecord(&m_unitId, unitId);
    OLCBNSetPath(m_picFile, picFile);
    return 0;
}

int COLCBNActionMBUploadMyUnitPic::SetResult(int code, const char16_t* picName)
{
    m_nRet = code;
    // Cleared for any code, so after a failure GetPicName returns empty text and not an earlier
    // answer's name.
    SysMemSet(m_picName, 0, sizeof(m_picName));
    if (code == 0) {
        OLCBNSetText(m_picName, picName);
    }
    return 0;
}
