#pragma once
// Uploads the portrait file; answers the picture name the service gave it.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionUserUpdatePortrait : public IOLCBNAction {
public:
    virtual int SetParam(const char* picFile) = 0;  // 9
    virtual const char* GetPicFile() = 0;  // 10
    virtual int SetResult(int code, const char16_t* picName, const tagOLUserEncourageStatusInfo_t* scoreStatus, int syncTime) = 0;  // 11
    virtual const char16_t* GetPicName() = 0;  // 12
    virtual const tagOLUserEncourageStatusInfo_t* GetScoreStatus() = 0;  // 13
    virtual int GetSyncTime() = 0;  // 14

protected:
    ~IOLCBNActionUserUpdatePortrait() = default;
};
