/*
 * Answers brand, group and type queries on one language's catalogue by walking down from the brand
 * list. Groups are listed under a brand id and types under a group id, while a lookup by group or
 * type id derives the parent ids from the id itself. Such a lookup therefore finds an entry only
 * when it is filed under the parents its id names. Records are copied to the caller, and a return
 * code tells which step failed.
 */
#include "online/core/device/COLVTInfoMgr.h"

int COLVTInfoMgr::AddBrand(COLVTBrandMgr* brand)
{
    if (brand == nullptr) {
        return -4;
    }
    if (m_brands.InsertItem(m_brands.GetCount(), brand) != 0) {
        // The brand is this call's to delete, so the caller must not use it after -1.
        delete brand;
        return -1;
    }
    return 0;
}

COLVTBrandMgr* COLVTInfoMgr::FindBrand(uint32_t brandId) const
{
    COLVTBrandMgr* brand = nullptr;
    return m_brands.GetItemByKey(brandId, brand) == 0 ? brand : nullptr;
}

int COLVTInfoMgr::GetBrandCnt() const
{
    return m_brands.GetCount();
}

int COLVTInfoMgr::GetBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) const
{
    // An index out of range comes back as null and shares the -4 of a null record.
    const COLVTBrandMgr* brand = m_brands.GetItemPtrByIdx(index);
    if (out == nullptr || brand == nullptr) {
        return -4;
    }
    *out = brand->GetInfo();
    return 0;
}

int COLVTInfoMgr::GetBrandById(uint32_t brandId, tagOLVehicleTypeInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    const COLVTBrandMgr* brand = FindBrand(brandId);
    if (brand == nullptr) {
        return -17;
    }
    *out = brand->GetInfo();
    return 0;
}

int COLVTInfoMgr::GetGroupCntByBrandId(uint32_t brandId) const
{
    const COLVTBrandMgr* brand = FindBrand(brandId);
    // An unknown brand and a brand without groups both give 0; GetBrandById tells them apart.
    return brand != nullptr ? brand->GetGroupCnt() : 0;
}

int COLVTInfoMgr::GetGroupAtIdx(uint32_t brandId, int index, tagOLVehicleTypeInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    const COLVTBrandMgr* brand = FindBrand(brandId);
    if (brand == nullptr) {
        return -17;
    }
    const COLVTGroupMgr* group = brand->GetGroupAtIdx(index);
    if (group == nullptr) {
        return -4;
    }
    *out = group->GetInfo();
    return 0;
}

int COLVTInfoMgr::GetGroupById(uint32_t groupId, tagOLVehicleTypeInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    const COLVTBrandMgr* brand = FindBrand(OLVTBrandOf(groupId));
    if (brand == nullptr) {
        return -17;
    }
    // A known brand without the group is a miss like any other: the record
    // stays as the caller passed it and the answer says so.
    const COLVTGroupMgr* group = brand->FindGroup(groupId);
    if (group == nullptr) {
        return -17;
    }
    *out = group->GetInfo();
    return 0;
}

int COLVTInfoMgr::GetTypeCntByGroupId(uint32_t groupId) const
{
    const COLVTBrandMgr* brand = FindBrand(OLVTBrandOf(groupId));
    const COLVTGroupMgr* group = brand != nullptr ? brand->FindGroup(groupId) : nullptr;
    return group != nullptr ? group->GetTypeCnt() : 0;
}

int COLVTInfoMgr::GetTypeAtIdx(uint32_t groupId, int index, tagOLVehicleTypeInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    const COLVTBrandMgr* brand = FindBrand(OLVTBrandOf(groupId));
    if (brand == nullptr) {
        return -17;
    }
    const COLVTGroupMgr* group = brand->FindGroup(groupId);
    if (group == nullptr) {
        // Here -1 tells a missing group from a missing brand, whereas GetGroupById answers -17 for
        // both.
        return -1;
    }
    return group->GetTypeAtIdx(index, out);
}

int COLVTInfoMgr::GetTypeById(uint32_t typeId, tagOLVehicleTypeInfo_t* out) const
{
    if (out == nullptr) {
        return -4;
    }
    const COLVTBrandMgr* brand = FindBrand(OLVTBrandOf(typeId));
    if (brand == nullptr) {
        return -17;
    }
    const COLVTGroupMgr* group = brand->FindGroup(OLVTGroupOf(typeId));
    if (group == nullptr) {
        return -1;
    }
    // The group is known by now, so a -17 from here means that the type is missing, though the
    // caller sees the same code for an unknown brand.
    return group->GetTypeById(typeId, out);
}
