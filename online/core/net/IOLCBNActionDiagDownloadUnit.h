#pragma once
// Downloads a diagnosis unit's data file to a file.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionDiagDownloadUnit : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* unitId, const char* dstFile) = 0;  // 9
    virtual const _taguuid_t* GetUnitID() = 0;  // 10
    virtual const char* GetDstFile() = 0;  // 11
    virtual int SetResult(int code) = 0;  // 12

protected:
    ~IOLCBNActionDiagDownloadUnit() = default;
};
