#pragma once
// The session: which account the online logic works on (online, its local
// copy or the default account), and the silent re-logins that bring a local
// copy back online. Stepped by the controller once per turn of
// "Obd2LogicMainThread"; each step answers 10 or a session code 1000-1005.
#include "online/accounts/COLWorkerUserLogin.h"
#include "online/accounts/COLWorkerUserLogout.h"
#include "online/accounts/COLWorkerUserRegister.h"
#include "online/core/IOLSessionWorker.h"
#include "systemlib/system/systemapi.h"

class IOLCBSMgrSink;

// Where the session finds the list of local accounts and the data pack. The
// default (all null) asks the controller at every use.
struct tagOLSessionEnv_t {
    IOLCBSMgrSink* storage;
    const char* configFile;
    const char* defUserPack;
    int language;
};

class COLWorkerUsersMgr : public IOLSessionWorker {
public:
    // A background re-login from the local copy that failed waits longer
    // than this (ms) before the next.
    static constexpr uint32_t kLocalRetryMs = 10000;
    // The first re-login after a login that left the session on the local
    // copy (the service did not answer it) waits only longer than this: a
    // service out of reach for a moment, as the demo's is for one second in
    // ten, answers it, where a wait of whole ten seconds would meet the same
    // second of its outage again and again.
    static constexpr uint32_t kLocalFirstRetryMs = 2000;
    // A re-login while online waits longer than this (three hours).
    static constexpr uint32_t kOnlineRetryMs = 10800000;

    COLWorkerUsersMgr();
    explicit COLWorkerUsersMgr(const tagOLSessionEnv_t& env);
    ~COLWorkerUsersMgr() override;
    COLWorkerUsersMgr(const COLWorkerUsersMgr&) = delete;
    COLWorkerUsersMgr& operator=(const COLWorkerUsersMgr&) = delete;

    int Run() override;
    int RegisterAccount(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info) override;
    int LoginAccount(const char16_t* account, const char16_t* password) override;
    int LogoutAccount(int flag) override;
    int IsLogoutHeld() override { return m_logout.IsHeld(); }
    void ReleaseLogout() override { m_logout.Release(); }
    int GetCurAccount(char16_t* out) override;
    const char16_t* GetCurAccountName() override { return m_szCurAccount; }
    int GetState() override;
    int GetErrorCode() override;
    const tagOLUserLoginResult_t* GetLoginResult() override { return &m_handover; }
    void FillFromOpenedStorage(IOLCBSMgrSinkUser* user) override;

private:
    IOLCBSMgrSink* Storage();
    // -1 when another operation is pending (see the operations); abandons a
    // pending login of the current account. Under the mutex.
    int MayStartOperation();
    int StartSession();
    void StartRelogin();
    int HandleLogin();
    int HandleRegister();
    int HandleLogout();
    // 0 when the session now works on the account's local copy (state 3).
    int SwitchToLocal(const char16_t* account, const char16_t* password);
    void SwitchToDefault();
    // Makes the account current and starts its hand-over record; its stored
    // data follows in FillFromOpenedStorage once the controller has opened
    // the account's storage. Nothing here closes or opens a storage: the
    // managers keep using the open one until the controller closes them
    // behind the gate.
    void HandOverFromStorage(const char16_t* account, const char16_t* password, int withUserInfo);
    // Adds the account to the list, or refreshes its remembered password.
    void RememberAccount(const tagOLCBNUserAccount_t* account);

    int m_nState;
    tagOLUserLoginResult_t m_handover;
    // What FillFromOpenedStorage still adds in this turn: 0 nothing, 1 the
    // vehicles and statistics, 2 also the user information and data version.
    int m_nPendingFill;
    char16_t m_szCurAccount[64];
    int m_nLastResult;
    uint32_t m_nLastTick;
    // In state 3: how long after the last tick the next re-login starts.
    uint32_t m_nLocalRetryMs;
    // The login in the worker is a background re-login (not the person's own
    // sign-in or the one at start-up).
    bool m_bRelogin;
    COLWorkerUserLogin m_login;
    COLWorkerUserRegister m_register;
    COLWorkerUserLogout m_logout;
    sysHandle m_hMutex;
    tagOLSessionEnv_t m_env;
};
