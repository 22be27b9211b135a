#pragma once
// A distance tool's running total is kept in 32-bit centimetres, which holds
// about 21,000 km. A fix that jumps across the globe, or a tour that long, must
// not wrap it negative: the total stops at its top, and a step that is no
// number or below zero adds nothing.
#include <cstdint>
#include <limits>

namespace Obd2Core {

inline int32_t AssistAddCentimetres(int32_t total, double centimetres)
{
    if (!(centimetres >= 0.0)) return total;
    const double room = static_cast<double>(std::numeric_limits<int32_t>::max()) - total;
    if (centimetres >= room) return std::numeric_limits<int32_t>::max();
    // Each step is truncated toward zero before it is added.
    return total + static_cast<int32_t>(centimetres);
}

} // namespace Obd2Core
