#pragma once
// Pages through the reports of a vehicle's diagnosis unit in a time range.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionDiagSearchReports : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* vehicleId, const _taguuid_t* unitId, int offset, int count, int startTime, int endTime) = 0;  // 9
    virtual const _taguuid_t* GetVehicleID() = 0;  // 10
    virtual const _taguuid_t* GetUnitID() = 0;  // 11
    virtual int GetOffset() = 0;  // 12
    virtual int GetCount() = 0;  // 13
    virtual int GetStartTime() = 0;  // 14
    virtual int GetEndTime() = 0;  // 15
    virtual int SetResult(int code, int total, int count, const tagOLCBNDiagReport_t* reports) = 0;  // 16
    virtual int GetTotal() = 0;  // 17
    virtual int GetResultCount() = 0;  // 18
    virtual const tagOLCBNDiagReport_t* GetResultByIdx(int index) = 0;  // 19

protected:
    ~IOLCBNActionDiagSearchReports() = default;
};
