/*
 * Looks up a vehicle's service provider through the group sink's SearchMyGroups. SetParam stores
 * the text and vehicle before Request, and SetResult replaces the held group.
 */
#include "online/core/net/COLCBNActionGroupSearchMyGroups.h"

#include "online/core/net/IOLCBNMgrSinkGroup.h"

COLCBNActionGroupSearchMyGroups::COLCBNActionGroupSearchMyGroups()
{
    SysMemSet(m_szText, 0, sizeof(m_szText));
    SysMemSet(&m_vehicleID, 0, sizeof(m_vehicleID));
}

int COLCBNActionGroupSearchMyGroups::Request()
{
    return SendTo(&IOLCBNMgrSink::GetGroupSink, &IOLCBNMgrSinkGroup::SearchMyGroups);
}

int COLCBNActionGroupSearchMyGroups::SetParam(const char16_t* text, const _taguuid_t* vehicleId)
{
    OLCBNSetText(m_szText, text);
    OLCBNSetRecord(&m_vehicleID, vehicleId);
    return 0;
}

const char16_t* COLCBNActionGroupSearchMyGroups::GetText()
{
    return m_szText;
}

const _taguuid_t* COLCBNActionGroupSearchMyGroups::GetVehicleID()
{
    return &m_vehicleID;
}

int COLCBNActionGroupSearchMyGroups::SetResult(int code, const tagOLCBNSPGroup_t* group)
{
    m_nRet = code;
    // Freed before the code is checked, so a failed search cannot leave the previous group
    // visible.
    m_group.Free();
    if (code != 0) {
        return 0;
    }
    // A copy that ran out of memory is not handed on half made: the request fails.
    if (m_group.Assign(group) != 0) {
        // Drops whatever the failed copy had already built, so GetGroup cannot expose it.
        m_group.Free();
        // Turns the back end's 0 into a failure.
        m_nRet = -1;
    }
    return 0;
}

const tagOLCBNSPGroup_t* COLCBNActionGroupSearchMyGroups::GetGroup()
{
    return m_group.Get();
}
