#pragma once
// Matches a vehicle-type record with its 32-bit id.
#include <cstdint>

#include "online/core/device/OLVehicleTypeInfo.h"

class COLVehicleTypeCompare {
public:
    static bool IsMatch(const tagOLVehicleTypeInfo_t& item, const uint32_t& key)
    {
        return static_cast<uint32_t>(item.id) == key;
    }
};
