#pragma once
// Downloads a provider member's photo to a file: the name is cut to 63 characters, the path kept only below 512 bytes.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionGroupDownloadMemberPhoto : public IOLCBNAction {
public:
    virtual int SetParam(const char16_t* picName, const char* dstFile) = 0;  // 9
    virtual const char16_t* GetPicName() = 0;  // 10
    virtual const char* GetDstFile() = 0;  // 11
    virtual int SetResult(int code) = 0;  // 12

protected:
    ~IOLCBNActionGroupDownloadMemberPhoto() = default;
};
