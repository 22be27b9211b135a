/*
 * Holds the sub-facades by value and returns their addresses, so those pointers live exactly as
 * long as this object and callers must not delete them. The getters do not consult the controller
 * and never return null.
 */
#pragma once
// Facade of the diagnosis side: hands out its three sub-facades without the lock.
#include "online/dashboards/COLIFWrapperDiagMgrReport.h"
#include "online/dashboards/COLIFWrapperDiagMgrUnit.h"
#include "online/dashboards/COLIFWrapperDiagMgrUnitVehicle.h"
#include "online/dashboards/IOLIFDiagMgr.h"

class COLIFWrapperDiagMgr final : public IOLIFDiagMgr, public COLIFWrapper {
public:
    explicit COLIFWrapperDiagMgr(COLMgrCtrl* ctrl) : COLIFWrapper(ctrl), m_unit(ctrl), m_vehicle(ctrl), m_report(ctrl) {}

    IOLIFDiagUnitMgr* GetDiagUnitMgr() override { return &m_unit; }
    IOLIFDiagVehicleUnitMgr* GetDiagVehicleUnitMgr() override { return &m_vehicle; }
    IOLIFDiagReportMgr* GetDiagReportMgr() override { return &m_report; }

private:
    // Each is built with the same controller pointer as the base class.
    COLIFWrapperDiagMgrUnit m_unit;
    COLIFWrapperDiagMgrUnitVehicle m_vehicle;
    COLIFWrapperDiagMgrReport m_report;
};
