#pragma once
// Downloads adapter software to a file; the version text stays with the request and only
// the path is sent.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionDownloadDeviceSoftware : public IOLCBNAction {
public:
    virtual int SetParam(const char16_t* version, const char* dstFile) = 0;  // 9
    virtual const char16_t* GetVersion() = 0;  // 10
    virtual const char* GetDstFile() = 0;  // 11
    virtual int SetResult(int code) = 0;  // 12

protected:
    ~IOLCBNActionDownloadDeviceSoftware() = default;
};
