/*
 * Hands out the three diagnosis interfaces as borrowed pointers; the protected destructor keeps
 * callers from deleting the manager through this type.
 */
#pragma once
// The diagnosis domain: its three sub-managers.
class IOLIFDiagUnitMgr;
class IOLIFDiagVehicleUnitMgr;
class IOLIFDiagReportMgr;

class IOLIFDiagMgr {
public:
    virtual IOLIFDiagUnitMgr* GetDiagUnitMgr() = 0;                 // 0
    virtual IOLIFDiagVehicleUnitMgr* GetDiagVehicleUnitMgr() = 0;   // 1
    virtual IOLIFDiagReportMgr* GetDiagReportMgr() = 0;             // 2

protected:
    ~IOLIFDiagMgr() = default;
};
