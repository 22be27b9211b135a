#pragma once
// The meter-board domain manager. It owns four sub-managers: the skin
// manager, the unit manager, the vehicle skin manager and the vehicle unit
// manager (created in this order; the vehicle unit manager is given the unit
// manager for its readiness test). Open passes on in the order skin, unit,
// vehicle skin, vehicle unit; SetOnline, Close and Run in the order vehicle
// skin, vehicle unit, skin, unit. A sub-manager that is not built in this
// program is null and skipped.
//
// A sub-manager joins in COLMgrVI.cpp: its header under the marked include
// line and one create line in its Create... function; the getter of its slot
// then hands out its interface.
#include "online/core/COLMgr.h"
#include "online/dashboards/COLMgrVIUnit.h"
#include "online/dashboards/IOLIFVIMgr.h"

class COLMgrVI final : public COLMgr, public IOLIFVIMgr {
public:
    COLMgrVI();
    ~COLMgrVI() override;
    COLMgrVI(const COLMgrVI&) = delete;
    COLMgrVI& operator=(const COLMgrVI&) = delete;

    // 0, also when already open (nothing is opened twice).
    int Open(int online, const tagOLUserLoginResult_t* account) override;
    // -1 when not open or already online.
    int SetOnline(const tagOLUserLoginResult_t* account) override;
    int Close() override;
    int Run() override;
    void BeginLogoff() override;
    int IsLogoffSettled() override;
    int EnterFGRun() override { return 0; }
    int EnterBGPause() override { return 0; }

    IOLIFVISkinMgr* GetVISkinMgr() override;
    IOLIFVIVehicleSkinMgr* GetVIVehicleSkinMgr() override;
    IOLIFVIUnitMgr* GetVIUnitMgr() override;
    IOLIFVIVehicleUnitMgr* GetVIVehicleUnitMgr() override;

    int IsOpened() const { return m_bOpened; }
    int IsOnline() const { return m_bOnline; }
    COLMgrVIUnit* GetUnit() { return m_pUnit; }
    COLMgr* GetSkin() { return m_pSkin; }
    COLMgr* GetVehicleSkin() { return m_pVehicleSkin; }
    COLMgr* GetVehicleUnit() { return m_pVehicleUnit; }

private:
    // Each creates one sub-manager and its interface; null while not built.
    static COLMgr* CreateSkinMgr(IOLIFVISkinMgr** ops);
    static COLMgr* CreateVehicleSkinMgr(IOLIFVIVehicleSkinMgr** ops);
    static COLMgr* CreateVehicleUnitMgr(COLMgrVIUnit* units, IOLIFVIVehicleUnitMgr** ops);

    int m_bOpened;
    int m_bOnline;
    COLMgr* m_pSkin;
    IOLIFVISkinMgr* m_pIFSkin;
    COLMgrVIUnit* m_pUnit;
    COLMgr* m_pVehicleSkin;
    IOLIFVIVehicleSkinMgr* m_pIFVehicleSkin;
    COLMgr* m_pVehicleUnit;
    IOLIFVIVehicleUnitMgr* m_pIFVehicleUnit;
};
