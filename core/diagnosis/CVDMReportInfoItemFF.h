#pragma once
// The freeze frame of a mode report (kind 2): the values the engine control
// unit froze when a trouble code was stored. Its bitmap carries number 4 and
// the frame's supported PIDs; the supported-PID line is never listed.

#include "core/diagnosis/CVDMReportInfoItemSensor.h"

namespace Obd2Core {

class CVDMReportInfoItemFF : public CVDMReportInfoItemSensor {
public:
    explicit CVDMReportInfoItemFF(CConfigCtrl* config) : CVDMReportInfoItemSensor(2u, config) {}
};

} // namespace Obd2Core
