#pragma once
// The system status of a mode report (kind 1): a snapshot of the live
// mode-01 values, the phone's position and sensors, and the running counters.

#include "core/diagnosis/CVDMReportInfoItemSensor.h"

namespace Obd2Core {

class CVDMReportInfoItemSysStatus : public CVDMReportInfoItemSensor {
public:
    explicit CVDMReportInfoItemSysStatus(CConfigCtrl* config) : CVDMReportInfoItemSensor(1u, config) {}
};

} // namespace Obd2Core
