#pragma once
// Facade of the warning side: hands out its two embedded sub-facades without
// the lock.
#include "online/accounts/COLIFWrapperWarnMgrUnit.h"
#include "online/accounts/COLIFWrapperWarnMgrUnitVehicle.h"
#include "online/accounts/IOLIFWarnMgr.h"

class COLIFWrapperWarnMgr final : public IOLIFWarnMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperWarnMgr(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl), m_unit(ctrl), m_vehicle(ctrl) {}

    IOLIFWarnUnitMgr* GetWarnUnitMgr() override { return &m_unit; }
    IOLIFWarnVehicleUnitMgr* GetWarnVehicleUnitMgr() override { return &m_vehicle; }

private:
    COLIFWrapperWarnMgrUnit m_unit;
    COLIFWrapperWarnMgrUnitVehicle m_vehicle;
};
