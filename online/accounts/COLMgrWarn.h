#pragma once
// The warning side's root manager: the account's warning units and the
// vehicles' lists of them, opened, switched online, stepped and closed
// together (units first).
#include "online/accounts/COLMgrWarnUnit.h"
#include "online/accounts/COLMgrWarnVehicleUnit.h"
#include "online/accounts/IOLIFWarnMgr.h"
#include "online/core/COLMgr.h"

class COLMgrWarn final : public COLMgr, public IOLIFWarnMgr {
public:
    COLMgrWarn();
    ~COLMgrWarn() override;
    COLMgrWarn(const COLMgrWarn&) = delete;
    COLMgrWarn& operator=(const COLMgrWarn&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override;
    void BeginLogoff() override;
    int IsLogoffSettled() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    IOLIFWarnUnitMgr* GetWarnUnitMgr() override { return m_pUnit; }
    IOLIFWarnVehicleUnitMgr* GetWarnVehicleUnitMgr() override { return m_pVehicleUnit; }

    COLMgrWarnUnit* Units() { return m_pUnit; }
    COLMgrWarnVehicleUnit* VehicleUnits() { return m_pVehicleUnit; }
    // The core control whose warning units are used; by default the
    // controller's open core. Set before Open.
    void SetCoreCtrl(Obd2Core::ICtrl* core) { m_pUnit->SetCoreCtrl(core); }

private:
    int m_bOpened;
    int m_bOnline;
    COLMgrWarnUnit* m_pUnit;
    COLMgrWarnVehicleUnit* m_pVehicleUnit;
};
