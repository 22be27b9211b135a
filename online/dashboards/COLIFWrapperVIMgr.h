#pragma once
// Facade of the meter-board side: hands out its sub-facades without the lock.
// The skin, vehicle skin and vehicle unit facades join as members here when
// their folders build them; until then those getters answer null.
#include "online/dashboards/COLIFWrapperVIMgrUnit.h"
#include "online/dashboards/IOLIFVIMgr.h"

class COLIFWrapperVIMgr final : public IOLIFVIMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperVIMgr(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl), m_unit(ctrl) {}

    IOLIFVISkinMgr* GetVISkinMgr() override { return nullptr; }
    IOLIFVIVehicleSkinMgr* GetVIVehicleSkinMgr() override { return nullptr; }
    IOLIFVIUnitMgr* GetVIUnitMgr() override { return &m_unit; }
    IOLIFVIVehicleUnitMgr* GetVIVehicleUnitMgr() override { return nullptr; }

private:
    COLIFWrapperVIMgrUnit m_unit;
};
