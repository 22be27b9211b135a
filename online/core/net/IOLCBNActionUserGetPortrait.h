#pragma once
// Downloads a portrait picture. SetResult comes first here.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionUserGetPortrait : public IOLCBNAction {
public:
    virtual int SetResult(int code) = 0;  // 9
    virtual int SetParam(const char16_t* picName, const char* dstFile) = 0;  // 10
    virtual const char16_t* GetPicName() = 0;  // 11
    virtual const char* GetDstFile() = 0;  // 12

protected:
    ~IOLCBNActionUserGetPortrait() = default;
};
