#pragma once
// Changes the password. SetResult comes first here; the back end sends the old password
// (slot 12) before the new one (slot 11). Both are cut to 31 characters.
// Slots from 9 on, in this order; slots 0-8 are IOLCBNAction's.
#include "online/core/net/IOLCBNAction.h"

class IOLCBNActionUserUpdatePW : public IOLCBNAction {
public:
    virtual int SetResult(int code) = 0;  // 9
    virtual int SetParam(const char16_t* oldPW, const char16_t* newPW) = 0;  // 10
    virtual const char16_t* GetNewPW() = 0;  // 11
    virtual const char16_t* GetOldPW() = 0;  // 12

protected:
    ~IOLCBNActionUserUpdatePW() = default;
};
