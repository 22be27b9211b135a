#pragma once
// Pending trouble codes (mode 07) of a mode report: the stored codes' record
// and lines under kind 6.

#include "core/diagnosis/CVDMReportInfoItemTC.h"

namespace Obd2Core {

class CVDMReportInfoItemUTC : public CVDMReportInfoItemTC {
public:
    explicit CVDMReportInfoItemUTC(CConfigCtrl* config) : CVDMReportInfoItemTC(6u, config) {}
};

} // namespace Obd2Core
