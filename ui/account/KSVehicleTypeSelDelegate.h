#pragma once

#include <cstdint>

// The client of the vehicle-type picker: the chosen brand group or type id.
class KSVehicleTypeSelDelegate {
public:
    virtual ~KSVehicleTypeSelDelegate() = default;
    virtual void seledVehicleType(uint32_t typeId) = 0;
};
