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
    // The account's log-off waits to go out: what the manager still has to
    // send for the account goes now, and nothing new starts after it (a
    // change it could not send stays marked for the account's next
    // sign-in). IsLogoffSettled: 1 once nothing of that is left to go or to
    // be answered. On "Obd2LogicMainThread", between turns of Run.
    virtual void BeginLogoff() {}
    virtual int IsLogoffSettled() { return 1; }
};
