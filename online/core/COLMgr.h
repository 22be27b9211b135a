#pragma once
// Base of the six domain managers (user, meter boards, diagnosis, warnings,
// drive records, fuel). The controller creates them when the first login has
// settled, opens and closes them with the account and steps them on
// "Obd2LogicMainThread"; each guards itself with its own mutex.
#include "online/core/OLUserLoginResult.h"

class COLMgr {
public:
    virtual ~COLMgr() = default;
    // -1 when already open.
    virtual int Open(int online, const tagOLUserLoginResult_t* result) = 0;
    virtual int SetOnline(const tagOLUserLoginResult_t* result) = 0;
    virtual int Close() = 0;
    virtual int Run() = 0;
    virtual int EnterFGRun() = 0;
    virtual int EnterBGPause() = 0;
};
