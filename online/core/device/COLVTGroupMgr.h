#pragma once
// One group (model series) of a brand: its record and its types in file order.
#include <cstdint>

#include "core/foundation/TStructContainer.h"
#include "online/core/device/COLVehicleTypeCompare.h"
#include "online/core/device/OLVehicleTypeInfo.h"

class COLVTGroupMgr {
public:
    explicit COLVTGroupMgr(const tagOLVehicleTypeInfo_t& info) : m_info(info) {}
    virtual ~COLVTGroupMgr() = default;

    // The brand's container finds a group by its id.
    static bool IsMatch(COLVTGroupMgr* item, const uint32_t& key)
    {
        return item != nullptr && static_cast<uint32_t>(item->m_info.id) == key;
    }

    const tagOLVehicleTypeInfo_t& GetInfo() const { return m_info; }
    int AddType(const tagOLVehicleTypeInfo_t& type) { return m_types.InsertItem(m_types.GetCount(), type); }

    int GetTypeCnt() const { return m_types.GetCount(); }
    // 0; -4 null record or index outside 0..count-1.
    int GetTypeAtIdx(int index, tagOLVehicleTypeInfo_t* out) const;
    // 0; -4 null record; -17 no type of that id (first match in file order).
    int GetTypeById(uint32_t id, tagOLVehicleTypeInfo_t* out) const;

private:
    tagOLVehicleTypeInfo_t m_info;
    Obd2Core::TStructContainer<tagOLVehicleTypeInfo_t, uint32_t, COLVehicleTypeCompare> m_types;
};
