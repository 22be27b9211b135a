#pragma once
// The record returned for a vehicle brand, a group (model series) and a type
// alike. A type id carries the brand in bits 31-20, the group in bits 19-12 and
// the type in bits 11-0; a brand's own id has zeros below bit 20, a group's
// below bit 12.
#include <cstdint>

struct tagOLVehicleTypeInfo_t {
    int id;
    char16_t name[64];   // always zero-terminated: a 64-unit name keeps 63
    char picPath[512];   // full path of the extracted picture; empty when none
};
static_assert(sizeof(tagOLVehicleTypeInfo_t) == 644, "tagOLVehicleTypeInfo_t is 644 bytes");

constexpr uint32_t OL_VT_BRAND_MASK = 0xFFF00000u;
constexpr uint32_t OL_VT_GROUP_MASK = 0xFFFFF000u;

inline uint32_t OLVTBrandOf(uint32_t id) { return id & OL_VT_BRAND_MASK; }
inline uint32_t OLVTGroupOf(uint32_t id) { return id & OL_VT_GROUP_MASK; }
inline uint32_t OLVTMakeId(uint32_t brand, uint32_t group, uint32_t type)
{
    return ((brand & 0xFFFu) << 20) | ((group & 0xFFu) << 12) | (type & 0xFFFu);
}
