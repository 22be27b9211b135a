#pragma once
// Each vehicle's ordered list of warning units. The lists live in the core's
// warning-unit controller, which tells the vehicles' warning evaluation of
// every change through its vehicle-list listeners; this manager only checks
// and passes the calls on.
#include "online/accounts/IOLIFWarnVehicleUnitMgr.h"
#include "online/core/COLMgr.h"

class COLMgrWarnUnit;
namespace Obd2Core {
class IWarningUnitCtrl;
}

class COLMgrWarnVehicleUnit final : public COLMgr, public IOLIFWarnVehicleUnitMgr {
public:
    explicit COLMgrWarnVehicleUnit(COLMgrWarnUnit* units);
    ~COLMgrWarnVehicleUnit() override = default;
    COLMgrWarnVehicleUnit(const COLMgrWarnVehicleUnit&) = delete;
    COLMgrWarnVehicleUnit& operator=(const COLMgrWarnVehicleUnit&) = delete;

    int Open(int online, const tagOLUserLoginResult_t* account) override;
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override { return 10; }
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    int GetUnitCntInVehicle(const _taguuid_t* vehicle, int* out) override;
    int GetUnitIdxInfoInVehicle(const _taguuid_t* vehicle, int position, _taguuid_t* out) override;
    int HasUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int* out) override;
    int InsertUnitToVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit, int position) override;
    int RemoveUnitInVehicle(const _taguuid_t* vehicle, const _taguuid_t* unit) override;
    int ExchangeUnitInVehicle(const _taguuid_t* vehicle, int a, int b) override;
    int ReplaceUnitInVehicle(const _taguuid_t* vehicle, int from, int to) override;

private:
    // -1 while closed or while the account's units are busy; else 0.
    int Gate();

    int m_bOpened;
    COLMgrWarnUnit* m_pUnits;               // borrowed: the same warning manager's units
    Obd2Core::IWarningUnitCtrl* m_pCtrl;    // borrowed while open
};
