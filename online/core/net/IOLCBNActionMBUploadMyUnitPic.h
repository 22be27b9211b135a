#pragma once
// Uploads the picture of one of the account's meter-board units; answers its picture name.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/OLCBNRecords.h"

class IOLCBNActionMBUploadMyUnitPic : public IOLCBNAction {
public:
    virtual int SetParam(const _taguuid_t* unitId, const char* picFile) = 0;  // 9
    virtual const _taguuid_t* GetUnitID() = 0;  // 10
    virtual const char* GetPicFile() = 0;  // 11
    virtual int SetResult(int code, const char16_t* picName) = 0;  // 12
    virtual const char16_t* GetPicName() = 0;  // 13

protected:
    ~IOLCBNActionMBUploadMyUnitPic() = default;
};
