#pragma once
// The fuel twin of the drive totals: the same record, running share and save
// rule, kept in "fuel/mgr.db" of the vehicle folder.
#include "core/samples/CVDRAddInfo.h"

namespace Obd2Core {

class CVFuelAddInfo final : public CVDRAddInfo {
public:
    explicit CVFuelAddInfo(CVehicleToolBox* box) : CVDRAddInfo(box, "fuel/mgr.db") {}
};

} // namespace Obd2Core
