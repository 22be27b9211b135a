/*
 * Fills the caller's record with a type found by position or id, refusing a null record before the
 * lookup.
 */
#include "online/core/device/COLVTGroupMgr.h"

int COLVTGroupMgr::GetTypeAtIdx(int index, tagOLVehicleTypeInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    return m_types.GetItemByIdx(index, *out);
}

int COLVTGroupMgr::GetTypeById(uint32_t id, tagOLVehicleTypeInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    return m_types.GetItemByKey(id, *out);
}
