#pragma once
// One tour's statistics of a meter: the tour uuid, its begin time, the time
// of its last value, and the same figures as the meter's overall statistics.
#include <cstdint>

#include "core/foundation/MonitorValue.h"
#include "systemlib/system/systemapi.h"

namespace Obd2Core {

class CVVIMTourRecordBase {
public:
    CVVIMTourRecordBase() : m_uuid{}, m_nBeginTime(0), m_nUpdateTime(0) {}
    virtual ~CVVIMTourRecordBase() = default;

    virtual void GetMinValue(tagMonitorValue_t* out) const = 0;
    virtual void GetMaxValue(tagMonitorValue_t* out) const = 0;
    virtual void GetLastValue(tagMonitorValue_t* out) const = 0;
    virtual void GetAvgValue(tagMonitorValue_t* out) const = 0;
    virtual void AddValue(const tagMonitorValue_t* value) = 0;
    virtual int GetValueCount() const = 0;

    _taguuid_t m_uuid;
    int32_t m_nBeginTime;
    int32_t m_nUpdateTime;
};

} // namespace Obd2Core
