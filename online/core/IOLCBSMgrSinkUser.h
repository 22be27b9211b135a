#pragma once
// The open account's user storage controller (CStoCtrlUser). Only the
// operations the controller calls when it opens an account are declared
// here, in their relative slot order; the storage issue completes the
// interface (password, vehicles, pictures, notifications, groups, searches)
// around them.
#include "online/core/net/OLCBNRecords.h"

class IOLCBSMgrSinkUser {
public:
    virtual void SetUserInfo(const tagOLCBNUserInfo_t* info) = 0;                      // 2
    virtual void SetVehicles(int count, const tagOLCBNVehicleInfo_t* vehicles) = 0;    // 6
    // 16 bytes: level, score, drive distance, drive time.
    virtual void SetEncourageStatus(const int32_t* status) = 0;                        // 35
    virtual void SetUserDataVersion(int version) = 0;                                  // 40
    virtual int GetUserDataVersion() = 0;                                              // 41
    virtual void SetUserInfoModified(int flag) = 0;                                    // 42
    virtual void SetVehicleInfoModified(int flag) = 0;                                 // 46

protected:
    ~IOLCBSMgrSinkUser() = default;
};
