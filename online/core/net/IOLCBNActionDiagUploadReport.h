#pragma once
// Uploads one diagnosis report with its file.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionDiagUploadReport : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId, const tagOLCBNDiagReport_t* report, const char* reportFile) = 0;  // 9
    virtual const _taguuid_t* GetVehicleID() = 0;  // 10
    virtual const _taguuid_t* GetUnitID() = 0;  // 11
    virtual const tagOLCBNDiagReport_t* GetReport() = 0;  // 12
    virtual const char* GetReportFile() = 0;  // 13
    virtual int SetResult(int code) = 0;  // 14

protected:
    ~IOLCBNActionDiagUploadReport() = default;
};
