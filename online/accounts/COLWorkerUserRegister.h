#pragma once
// Carries one registration to the cloud: the account, its user information and
// one default vehicle; keeps what the cloud answers for the session worker.
#include "online/accounts/OLAccountTools.h"
#include "online/core/IOLWorker.h"
#include "systemlib/system/systemapi.h"

struct tagOLUserSecondaryInfo_t;

class COLWorkerUserRegister : public IOLWorker {
public:
    enum { kIdle = 0, kSent = 1, kDone = 2 };

    COLWorkerUserRegister();
    ~COLWorkerUserRegister() override;
    COLWorkerUserRegister(const COLWorkerUserRegister&) = delete;
    COLWorkerUserRegister& operator=(const COLWorkerUserRegister&) = delete;

    // Prepares the registration (the next step sends it). 0, -1 when not idle.
    int Start(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info);
    void Reset(int keep = 0);
    // Sends an armed registration; answers 0.
    int Run() override;
    int GetState();
    tagOLUserLoginResult_t* GetResult() { return &m_result; }

    // The one vehicle a registration sends (id, fuel defaults, maintenance plan).
    static void MakeDefaultVehicle(tagOLCBNVehicleInfo_t* vehicle);

private:
    static void OnDone(void* param, IOLCBNAction* request);
    void Done(IOLCBNAction* request);

    sysHandle m_hMutex;
    int m_nState;
    unsigned m_nRequestId;
    int m_bSendPending;
    tagOLUserLoginResult_t m_result;
    COLDeferredCancel m_cancel;
};
