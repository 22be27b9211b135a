#pragma once
// The warning side's root: the account's warning units and the vehicles'
// lists of them.
class IOLIFWarnUnitMgr;
class IOLIFWarnVehicleUnitMgr;

class IOLIFWarnMgr {
public:
    virtual IOLIFWarnUnitMgr* GetWarnUnitMgr() = 0;                // 0
    virtual IOLIFWarnVehicleUnitMgr* GetWarnVehicleUnitMgr() = 0;  // 1

protected:
    ~IOLIFWarnMgr() = default;
};
