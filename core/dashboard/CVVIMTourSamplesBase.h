#pragma once
// The value series of one meter in one tour, whatever its value class: what
// the meter record needs while the tour is recorded (append a folded value,
// write the series file) without knowing the class.
#include <cstdint>

#include "core/foundation/MonitorValue.h"

namespace Obd2Core {

class CVVIMTourSamplesBase {
public:
    virtual ~CVVIMTourSamplesBase() = default;
    // Appends the value, converted to the series' class, at offset ms from
    // the tour's begin time.
    virtual void AppendValue(int32_t offset, const tagMonitorValue_t& value) = 0;
    virtual int GetSampleCount() const = 0;
    virtual int WriteSeriesFile(const char* path) const = 0;
};

} // namespace Obd2Core
