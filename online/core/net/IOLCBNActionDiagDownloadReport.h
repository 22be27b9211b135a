#pragma once
// Downloads one report's file; every back end receives all four values.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionDiagDownloadReport : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId, const _taguuid_t* reportId, const char* dstFile) = 0;  // 9
    virtual const _taguuid_t* GetVehicleID() = 0;  // 10
    virtual const _taguuid_t* GetUnitID() = 0;  // 11
    virtual const _taguuid_t* GetReportID() = 0;  // 12
    virtual const char* GetDstFile() = 0;  // 13
    virtual int SetResult(int code) = 0;  // 14

protected:
    ~IOLCBNActionDiagDownloadReport() = default;
};
