#pragma once
// The meter-board side's root: its four sub-interfaces, null while the
// manager is not open. The skin and vehicle interfaces are declared by the
// folders' own headers.
class IOLIFVISkinMgr;
class IOLIFVIVehicleSkinMgr;
class IOLIFVIUnitMgr;
class IOLIFVIVehicleUnitMgr;

class IOLIFVIMgr {
public:
    virtual IOLIFVISkinMgr* GetVISkinMgr() = 0;                // 0
    virtual IOLIFVIVehicleSkinMgr* GetVIVehicleSkinMgr() = 0;  // 1
    virtual IOLIFVIUnitMgr* GetVIUnitMgr() = 0;                // 2
    virtual IOLIFVIVehicleUnitMgr* GetVIVehicleUnitMgr() = 0;  // 3

protected:
    ~IOLIFVIMgr() = default;
};
