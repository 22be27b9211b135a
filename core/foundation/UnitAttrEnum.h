#pragma once
// Attribute of a unit, stored in the unit file and exchanged with the cloud.

#include <cstdint>

namespace Obd2Core {

enum UnitAttrEnum : uint32_t {
    UNIT_ATTR_NONE = 0,          // temporary unit made from a sync buffer (not listed)
    UNIT_ATTR_OWN = 1,           // own unit
    UNIT_ATTR_OWN_SHARED = 2,    // own unit, shared
    UNIT_ATTR_COPY = 3,          // copied from another unit, unchanged since
    UNIT_ATTR_COPY_MODIFIED = 4, // copied and modified
    UNIT_ATTR_COPY_SHARED = 5,   // copied, modified and shared
};

} // namespace Obd2Core
