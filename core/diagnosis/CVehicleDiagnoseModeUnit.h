#pragma once
// The runner of one mode unit on one vehicle: its report list
// ("diag/m_reports/<unit>/mgr.db" in the vehicle folder), a cache of opened
// reports, the watcher that runs its checks, the listing of every finished
// report and the pruning of the list by the kept days. Every operation holds
// the runner's own recursive mutex (taken after the manager's state mutex).

#include "core/diagnosis/TVehicleDiagnoseUnitRunner.h"

namespace Obd2Core {

class CVDMUnitWatcher;
class CVehicleDiagnoseModeReport;
class IDiagnoseModeUnit;

class CVehicleDiagnoseModeUnit
    : public TVehicleDiagnoseUnitRunner<IVDUnitProtocolMode, CVehicleDiagnoseModeReport, IDiagnoseModeUnit, CVDMUnitWatcher> {
public:
    // Takes its own reference to the unit; reads the report list.
    CVehicleDiagnoseModeUnit(CVehicleToolBox* toolBox, IDiagnoseModeUnit* unit);

    int Start() override;
    int End(_taguuid_t* report) override;
    int Step() override;
    int GetCurReport(IVehicleDiagnoseReport** out) override;
    int IsInstantRun() override;
    int GetProgress() override;
    int GetCurItem() override;
};

} // namespace Obd2Core
