#pragma once
// The vehicle-type catalogue of one interface language: brands in file order,
// each with its groups and their types. Built once when the data pack is
// installed and read-only afterwards; the controller answers its vehicle-type
// operations from it. Every record out-parameter is a caller's 644-byte
// tagOLVehicleTypeInfo_t.
#include <cstdint>

#include "core/foundation/TObjectContainer.h"
#include "online/core/device/COLVTBrandMgr.h"
#include "online/core/device/OLVehicleTypeInfo.h"

class COLVTInfoMgr {
public:
    explicit COLVTInfoMgr(int languageKind) : m_iLanguageKind(languageKind) {}
    virtual ~COLVTInfoMgr() = default;

    // The catalogue's container finds a language by its kind.
    static bool IsMatch(COLVTInfoMgr* item, const int& key)
    {
        return item != nullptr && item->m_iLanguageKind == key;
    }

    int GetLanguageKind() const { return m_iLanguageKind; }
    // Takes the brand; 0, or -1 when the list cannot grow (the brand is deleted).
    int AddBrand(COLVTBrandMgr* brand);

    int GetBrandCnt() const;
    // 0; -4 null record or index outside 0..count-1.
    int GetBrandAtIdx(int index, tagOLVehicleTypeInfo_t* out) const;
    // 0; -4 null record; -17 no such brand (exact id).
    int GetBrandById(uint32_t brandId, tagOLVehicleTypeInfo_t* out) const;
    // Group count of the brand (exact id); 0 for an unknown brand.
    int GetGroupCntByBrandId(uint32_t brandId) const;
    // 0; -4 null record or index outside 0..count-1; -17 no such brand.
    int GetGroupAtIdx(uint32_t brandId, int index, tagOLVehicleTypeInfo_t* out) const;
    // The brand from the id's top 12 bits, then the group of exactly that id.
    // 0; -4 null record; -17 no such brand, or no such group in it.
    int GetGroupById(uint32_t groupId, tagOLVehicleTypeInfo_t* out) const;
    // Type count of the group; 0 when brand or group is unknown.
    int GetTypeCntByGroupId(uint32_t groupId) const;
    // 0; -4 null record or index outside 0..count-1; -17 no brand; -1 no such group.
    int GetTypeAtIdx(uint32_t groupId, int index, tagOLVehicleTypeInfo_t* out) const;
    // The group from the id's top 20 bits, then the exact type id.
    // 0; -4 null record; -17 no brand; -1 no such group; -17 no such type.
    int GetTypeById(uint32_t typeId, tagOLVehicleTypeInfo_t* out) const;

private:
    COLVTBrandMgr* FindBrand(uint32_t brandId) const;

    int m_iLanguageKind;
    Obd2Core::TObjectContainer<COLVTBrandMgr, uint32_t, COLVTBrandMgr> m_brands;
};
