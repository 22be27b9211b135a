#pragma once
// The runner of one trace unit on one vehicle: its report list
// ("diag/t_reports/<unit>/mgr.db" in the vehicle folder), a cache of opened
// reports, the watcher that runs its recordings, the listing of every kept
// report and the pruning of the list by the kept days. Every operation holds
// the runner's own recursive mutex (taken after the manager's state mutex).
// Trace runners are instant runners: the manager steps them after its
// one-shot requests and asks them for their PID request as one.

#include "core/diagnosis/TVehicleDiagnoseUnitRunner.h"

namespace Obd2Core {

class CVDTUnitWatcher;
class CVehicleDiagnoseTraceReport;
class IDiagnoseTraceUnit;

class CVehicleDiagnoseTraceUnit
    : public TVehicleDiagnoseUnitRunner<IVDUnitProtocol, CVehicleDiagnoseTraceReport, IDiagnoseTraceUnit, CVDTUnitWatcher> {
public:
    // Takes its own reference to the unit; reads the report list.
    CVehicleDiagnoseTraceUnit(CVehicleToolBox* toolBox, IDiagnoseTraceUnit* unit);

    int Start() override;
    int Stop() override;
    // Keeps what the run recorded (1, its uuid out). A run whose stop
    // condition held a moment before, its report kept then, answers that
    // report: the person's keep crossed the run's own end.
    int End(_taguuid_t* report) override;
    int Step() override;
    int GetCurReport(IVehicleDiagnoseReport** out) override;
    int IsInstantRun() override;

private:
    // Lists a kept report with flags 3 and caches it; takes the caller's reference.
    void AddReport(CVehicleDiagnoseTraceReport* report);

    // The report the run kept by itself when its stop condition held, until
    // the run is ended, stopped or started again; all zero when none.
    _taguuid_t m_finished{};
};

} // namespace Obd2Core
