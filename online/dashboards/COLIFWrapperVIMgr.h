#pragma once
// Facade of the meter-board side: hands out its sub-facades without the lock.
#include "online/dashboards/COLIFWrapperVIMgrSkin.h"
#include "online/dashboards/COLIFWrapperVIMgrSkinVehicle.h"
#include "online/dashboards/COLIFWrapperVIMgrUnit.h"
#include "online/dashboards/COLIFWrapperVIMgrUnitVehicle.h"
#include "online/dashboards/IOLIFVIMgr.h"

class COLIFWrapperVIMgr final : public IOLIFVIMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperVIMgr(COLMgrCtrl* ctrl)
        : COLIFWrapper(ctrl), m_unit(ctrl), m_skin(ctrl), m_vehicleSkin(ctrl), m_vehicleUnit(ctrl) {}

    IOLIFVISkinMgr* GetVISkinMgr() override { return &m_skin; }
    IOLIFVIVehicleSkinMgr* GetVIVehicleSkinMgr() override { return &m_vehicleSkin; }
    IOLIFVIUnitMgr* GetVIUnitMgr() override { return &m_unit; }
    IOLIFVIVehicleUnitMgr* GetVIVehicleUnitMgr() override { return &m_vehicleUnit; }

private:
    COLIFWrapperVIMgrUnit m_unit;
    COLIFWrapperVIMgrSkin m_skin;
    COLIFWrapperVIMgrSkinVehicle m_vehicleSkin;
    COLIFWrapperVIMgrUnitVehicle m_vehicleUnit;
};
