/*
 * Appends groups to a brand's list and finds them by exact id; a group that cannot be appended is
 * deleted here.
 */
#include "online/core/device/COLVTBrandMgr.h"

int COLVTBrandMgr::AddGroup(COLVTGroupMgr* group)
{
    if (group == nullptr) {
        return -4;
    }
    if (m_groups.InsertItem(m_groups.GetCount(), group) != 0) {
        delete group;
        return -1;
    }
    return 0;
}

COLVTGroupMgr* COLVTBrandMgr::FindGroup(uint32_t groupId) const
{
    COLVTGroupMgr* group = nullptr;
    return m_groups.GetItemByKey(groupId, group) == 0 ? group : nullptr;
}
