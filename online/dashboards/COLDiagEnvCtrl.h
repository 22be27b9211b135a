#pragma once
// The diagnosis managers' view of the running controller (GetOLCtrl): its
// online flag and selected vehicle, the vehicles of its core control and the
// open account's storage.
#include "online/dashboards/IOLDiagEnv.h"

class COLDiagEnvCtrl final : public IOLDiagEnv {
public:
    int IsOnline() override;
    int GetCurSelVehicle(_taguuid_t* out) override;
    int FindDiagnoseMgr(const _taguuid_t* vehicle, Obd2Core::IVehicleDiagnoseMgr** out) override;
    bool IsVehicleListed(const _taguuid_t* vehicle) override;
    int GetVehicleCount() override;
    int GetVehicleAt(int index, _taguuid_t* id, Obd2Core::IVehicleDiagnoseMgr** out) override;
    Obd2Core::IDiagnoseUnitCtrl* GetDiagUnitCtrl() override;
    IOLCBSMgrSinkDiag* GetDiagCache() override;
    COLNetActionMgr* GetNetActionMgr() override;
};
