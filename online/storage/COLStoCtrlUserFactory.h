#pragma once
// Where the storage manager gets the open account's user controller
// (CStoCtrlUser: the user's own data, notifications, service-provider groups
// and session searches). The built-in factory makes a CStoCtrlUser for the
// account folder with the manager's key store; tests may register a factory
// of their own.
//
// Register before OpenUser and keep the factory alive while an account it made
// a controller for is open; the manager gives every controller back to the
// factory that made it.
class COLMgrSto;
class IOLCBSMgrSinkUser;
class IStoCtrl;

// The user controller as the manager holds it: its storage interface, its
// upkeep, and the object to give back.
struct tagStoCtrlUserParts_t {
    IOLCBSMgrSinkUser* sink;
    IStoCtrl* ctrl;
    void* object;
};

class COLStoCtrlUserFactory {
public:
    virtual ~COLStoCtrlUserFactory() = default;
    // Creates the controller for the account folder userPath (ending in '/').
    // 0 with the parts filled; -1 with the parts zero when none is made.
    virtual int Create(COLMgrSto* mgr, const char* userPath, tagStoCtrlUserParts_t* out);
    // The application goes to run in the background: save the user's data now. 0.
    virtual int EnterBGRun(const tagStoCtrlUserParts_t& parts);
    virtual void Delete(const tagStoCtrlUserParts_t& parts);
};

// The registered factory, or the built-in one. Null restores the built-in one.
void OLSetStoCtrlUserFactory(COLStoCtrlUserFactory* factory);
COLStoCtrlUserFactory* OLGetStoCtrlUserFactory();
