#pragma once
// The demo's account worker (kinds 0x10001-0x10010): one file per demo
// account with its profile, score and vehicles; plays the cloud's part for
// register, login and logoff, password change, pictures and vehicle changes.
#include "online/core/demo/CDemoNetWorker.h"
#include "online/core/net/IOLCBNMgrSinkUser.h"
#include "online/core/net/OLCBNRecords.h"

class CDemoNetUserRecord;

class CDemoNetWorkerUser final : public CDemoNetWorker, public IOLCBNMgrSinkUser {
public:
    explicit CDemoNetWorkerUser(CDemoNetMgr* mgr)
        : CDemoNetWorker(mgr)
    {
    }
    int ProcessAction(IOLCBNAction* request) override;

    // When a login meets the service "offline": by the clock (in the tenth
    // second of every ten, the demo's own rule), never, or always. Process
    // wide, so a test fixes it before any login rather than dodging the clock.
    enum { kOfflineByClock = 0, kOfflineNever = 1, kOfflineAlways = 2 };
    static void SetOfflineLogins(int rule);
    static int GetOfflineLogins();

    int Register(IOLCBNAction* request) override;
    int Logon(IOLCBNAction* request) override;
    int Logoff(IOLCBNAction* request) override;
    int UpdatePW(IOLCBNAction* request) override;
    int UpdateUserSecdaryInfo(IOLCBNAction* request) override;
    int UpdateUserPortrait(IOLCBNAction* request) override;
    int GetUserPortrait(IOLCBNAction* request) override;
    int GetVehiclePortrait(IOLCBNAction* request) override;
    int UpdateVehicleBaseInfo(IOLCBNAction* request) override;
    int UpdateVehiclePortrait(IOLCBNAction* request) override;
    int DelVehicle(IOLCBNAction* request) override;
    int AddVehicle(IOLCBNAction* request) override;
    int UpdateVehicleMaintainInfo(IOLCBNAction* request) override;
    int UpdateVehicleDynaInfo(IOLCBNAction* request) override;
    int UpdateVehicleDeviceInfo(IOLCBNAction* request) override;
    int SyncUser(IOLCBNAction* request) override;

private:
    void DoRegister(IOLCBNAction* request);
    void DoLogin(IOLCBNAction* request);
    void DoUpdatePW(IOLCBNAction* request);
    void DoChange(IOLCBNAction* request, int kind);
    // The current account's file path; 0, or -7 when no account is current.
    int CurFile(char* out512);
    int PicFile(const char16_t* name, char* out512);
    // Picture replacement: returns 0 with the new name in newName, -1 when the
    // given picture could not be copied (nothing changed then).
    int ReplacePicture(char16_t* stored64, const char* srcPath, char* oldPath512);
};

// The same setting for a caller that cannot name the class (a test program's
// process-wide defaults, which reach it only when the demo is linked in).
extern "C" void OLDemoNetSetOfflineLogins(int rule);
