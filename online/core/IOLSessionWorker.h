#pragma once
// The session worker (COLWorkerUsersMgr) as the controller drives it: stepped
// by IOLWorker::Run, which answers 10 (idle) or a session code 1000-1005, and
// read through the getters below. It guards its own fields with its own
// mutex, so the getters may be called from the user interface's thread.
#include "online/core/IOLWorker.h"
#include "online/core/OLUserLoginResult.h"

struct tagOLUserSecondaryInfo_t;  // the 800-byte profile of a registration
class IOLCBSMgrSinkUser;

// Session codes answered by Run.
enum {
    OL_SESSION_LOGIN_FINISHED = 1000,
    OL_SESSION_REGISTER_FINISHED = 1001,
    OL_SESSION_LOGOUT_FINISHED = 1002,
    OL_SESSION_RELOGIN_ONLINE = 1003,
    OL_SESSION_RELOGIN_REFUSED = 1004,
    OL_SESSION_SHUTDOWN_LOGOUT = 1005,
};

// Session states.
enum {
    OL_SESSION_STARTING = 0,
    OL_SESSION_DEFAULT_USER = 1,
    OL_SESSION_ONLINE = 2,
    OL_SESSION_LOCAL_COPY = 3,
};

class IOLSessionWorker : public IOLWorker {
public:
    virtual int RegisterAccount(const char16_t* account, const char16_t* password,
                                const tagOLUserSecondaryInfo_t* info) = 0;
    virtual int LoginAccount(const char16_t* account, const char16_t* password) = 0;
    // flag 1 at shutdown: the logout finishes with 1005.
    virtual int LogoutAccount(int flag) = 0;
    // The current account name into 64 UTF-16 units.
    virtual int GetCurAccount(char16_t* out) = 0;
    // The current account name (64 units), owned by the worker.
    virtual const char16_t* GetCurAccountName() = 0;
    virtual int GetState() = 0;
    // Error code of the last login or registration.
    virtual int GetErrorCode() = 0;
    // The last login result, owned by the worker; read on the logic thread.
    virtual const tagOLUserLoginResult_t* GetLoginResult() = 0;
    // A switch to a local copy or to the default account hands over the
    // account's stored data. The worker does not open that storage itself:
    // the controller opens it behind the gate and passes its user storage
    // here (null when it could not be opened) before reading the result.
    virtual void FillFromOpenedStorage(IOLCBSMgrSinkUser* /*user*/) {}
    // A log-off the user asked for is held until the controller releases
    // it: the account's managers first send what they still had for the
    // session, which would be refused once it ended. 1 while one is held.
    virtual int IsLogoutHeld() { return 0; }
    virtual void ReleaseLogout() {}
};
