#pragma once
// One vehicle brand: its record and its groups in file order.
#include <cstdint>

#include "core/foundation/TObjectContainer.h"
#include "online/core/device/COLVTGroupMgr.h"
#include "online/core/device/OLVehicleTypeInfo.h"

class COLVTBrandMgr {
public:
    explicit COLVTBrandMgr(const tagOLVehicleTypeInfo_t& info) : m_info(info) {}
    virtual ~COLVTBrandMgr() = default;

    static bool IsMatch(COLVTBrandMgr* item, const uint32_t& key)
    {
        return item != nullptr && static_cast<uint32_t>(item->m_info.id) == key;
    }

    const tagOLVehicleTypeInfo_t& GetInfo() const { return m_info; }
    // Takes the group; 0, or -1 when the list cannot grow (the group is deleted).
    int AddGroup(COLVTGroupMgr* group);

    int GetGroupCnt() const { return m_groups.GetCount(); }
    COLVTGroupMgr* GetGroupAtIdx(int index) const { return m_groups.GetItemPtrByIdx(index); }
    // The first group of exactly that id, or null.
    COLVTGroupMgr* FindGroup(uint32_t groupId) const;

private:
    tagOLVehicleTypeInfo_t m_info;
    Obd2Core::TObjectContainer<COLVTGroupMgr, uint32_t, COLVTGroupMgr> m_groups;
};
