#pragma once
// Progress and results of a vehicle's diagnosis checks. The unit index is the
// runner's position at the time of the call; a report handed here is the
// manager's: take a reference to keep it. Calls come from the vehicle's
// worker thread, never while the manager holds its state mutex.

namespace Obd2Core {

class IVehicleDiagnoseReport;

class IVehicleDiagnoseMgrListen {
public:
    virtual void OnCheckModeUnitBegin(int unitIdx, IVehicleDiagnoseReport* report, const char16_t* itemTitle) = 0;
    virtual void OnCheckModeUnitStep(int unitIdx, IVehicleDiagnoseReport* report, const char16_t* itemTitle,
                                     int progress) = 0;
    virtual void OnCheckTraceUnitBegin(int unitIdx, IVehicleDiagnoseReport* report) = 0;
    virtual void OnCheckTraceUnitStep(int unitIdx, IVehicleDiagnoseReport* report) = 0;
    // result 0; report: the unit's newest report, or null.
    virtual void OnCheckUnitFinished(int unitIdx, IVehicleDiagnoseReport* report, int result) = 0;
    // A clear of the trouble codes ended: the clear's result, -1 when it never ran.
    virtual void OnCheckUnitStopped(int result) = 0;

protected:
    ~IVehicleDiagnoseMgrListen() = default;
};

} // namespace Obd2Core
