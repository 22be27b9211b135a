#pragma once
// The diagnosis domain manager: the unit manager, the report manager and the
// vehicle-unit manager, opened, stepped and closed in the orders below.
#include <memory>

#include "online/core/COLMgr.h"
#include "online/core/IOLVehicleLeaveListen.h"
#include "online/dashboards/IOLIFDiagMgr.h"

class COLMgrDiagReport;
class COLMgrDiagUnit;
class COLMgrDiagVehicleUnit;
class IOLDiagEnv;

class COLMgrDiag final : public COLMgr, public IOLIFDiagMgr, public IOLVehicleLeaveListen {
public:
    // Null env: the running controller's (COLDiagEnvCtrl), owned.
    explicit COLMgrDiag(IOLDiagEnv* env = nullptr);
    ~COLMgrDiag() override;
    COLMgrDiag(const COLMgrDiag&) = delete;
    COLMgrDiag& operator=(const COLMgrDiag&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* result) override;
    int SetOnline(const tagOLUserLoginResult_t* result) override;
    int Close() override;
    int Run() override;
    void BeginLogoff() override;
    int IsLogoffSettled() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    IOLIFDiagUnitMgr* GetDiagUnitMgr() override;
    IOLIFDiagVehicleUnitMgr* GetDiagVehicleUnitMgr() override;
    IOLIFDiagReportMgr* GetDiagReportMgr() override;

    COLMgrDiagUnit* Units() const { return m_pUnit; }
    COLMgrDiagVehicleUnit* VehicleUnits() const { return m_pVehicleUnit; }
    COLMgrDiagReport* Reports() const { return m_pReport; }

    // A running check on a vehicle that is being deleted ends and lets go of it.
    void OnVehicleLeaving(const _taguuid_t* vehicle) override;

private:
    std::unique_ptr<IOLDiagEnv> m_ownEnv;
    int m_bOpened;
    COLMgrDiagUnit* m_pUnit;
    COLMgrDiagReport* m_pReport;
    COLMgrDiagVehicleUnit* m_pVehicleUnit;
};
