/*
 * Drives the account session as a state machine that moves one step per Run. The public operations
 * only arm the login, register or logout worker; Run sends what is armed, then handles a finished
 * worker or, when all three are idle, starts the session or a due re-login. The handlers choose
 * the current account and state and leave a hand-over record, which lasts until the next Run frees
 * it. For a local or default account the record starts with the name and password, and
 * FillFromOpenedStorage adds the stored data in the same turn. The mutex guards the state that the
 * operations share with Run.
 */
#include "online/accounts/COLWorkerUsersMgr.h"

#include "online/accounts/COLWorkerInitDefUser.h"
#include "online/core/COLMgrCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLCBSMgrSinkUser.h"

COLWorkerUsersMgr::COLWorkerUsersMgr() : COLWorkerUsersMgr(tagOLSessionEnv_t{}) {}

// m_szCurAccount starts zeroed, and HandleLogin reads that as "no account opened yet", which tells
// a failed start-up login from a later one.
COLWorkerUsersMgr::COLWorkerUsersMgr(const tagOLSessionEnv_t& env)
    : m_nState(OL_SESSION_STARTING), m_handover{}, m_nPendingFill(0), m_szCurAccount{}, m_nLastResult(0), m_nLastTick(0),
      m_nLocalRetryMs(kLocalFirstRetryMs), m_bRelogin(false), m_hMutex(SysCreateMutex()), m_env(env)
{
}

COLWorkerUsersMgr::~COLWorkerUsersMgr()
{
    m_login.Reset(0);
    m_register.Reset(0);
    m_logout.Reset();
    OLFreeUserLoginResult(&m_handover);
    SysCloseMutex(m_hMutex);
}

// Looked up at each use and may be null, for example while no controller exists, so callers check
// the answer before using it.
IOLCBSMgrSink* COLWorkerUsersMgr::Storage()
{
    if (m_env.storage != nullptr) {
        return m_env.storage;
    }
    COLMgrCtrl* ctrl = OLPeekCtrl();
    return ctrl != nullptr ? ctrl->GetStorage() : nullptr;
}

int COLWorkerUsersMgr::GetState()
{
    SysLockMutex(m_hMutex);
    int state = m_nState;
    SysUnlockMutex(m_hMutex);
    return state;
}

int COLWorkerUsersMgr::GetErrorCode()
{
    SysLockMutex(m_hMutex);
    int result = m_nLastResult;
    SysUnlockMutex(m_hMutex);
    return result;
}

// out must have room for 64 units.
int COLWorkerUsersMgr::GetCurAccount(char16_t* out)
{
    if (out == nullptr) {
        return -4;
    }
    SysLockMutex(m_hMutex);
    OLCopyName(out, 64, m_szCurAccount);
    SysUnlockMutex(m_hMutex);
    return 0;
}

// A pending registration or logout blocks a new operation, and so does a login for an account
// other than the current one. During the start-up login m_szCurAccount is still empty, so that
// login blocks as well.
int COLWorkerUsersMgr::MayStartOperation()
{
    if (m_register.GetState() != COLWorkerUserRegister::kIdle || m_logout.GetState() != COLWorkerUserLogout::kIdle) {
        return -1;
    }
    if (m_login.GetState() != COLWorkerUserLogin::kIdle) {
        if (OLSameAccount(m_login.GetAccount(), m_szCurAccount) == 0) {
            return -1;
        }
        m_login.Reset(0);  // a background re-login gives way to what the user asked for
    }
    return 0;
}

// Only arms the worker; the outcome arrives later as a code from Run. The default account's name
// is refused because SwitchToDefault uses it for the session without a sign-in.
int COLWorkerUsersMgr::RegisterAccount(const char16_t* account, const char16_t* password, const tagOLUserSecondaryInfo_t* info)
{
    if (account == nullptr || password == nullptr || info == nullptr) {
        return -4;
    }
    // The name becomes a folder of the work folder.
    if (OLIsSafeAccountName(account) == 0 || OLSameAccount(account, kOLDefaultAccount) != 0) {
        return -4;
    }
    SysLockMutex(m_hMutex);
    int ret = MayStartOperation();
    if (ret == 0) {
        ret = m_register.Start(account, password, info);
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

int COLWorkerUsersMgr::LoginAccount(const char16_t* account, const char16_t* password)
{
    if (account == nullptr || password == nullptr) {
        return -4;
    }
    if (OLIsSafeAccountName(account) == 0 || OLSameAccount(account, kOLDefaultAccount) != 0) {
        return -4;
    }
    SysLockMutex(m_hMutex);
    int ret = MayStartOperation();
    if (ret == 0) {
        ret = m_login.Start(account, password);
        // Marks the login as the person's own, so that a failure is followed by the short retry
        // wait in HandleLogin.
        m_bRelogin = false;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

// With flag 0 a pending operation makes this answer -1 and nothing changes. The flag goes to the
// worker, and HandleLogout later tells the two kinds of logout apart by it.
int COLWorkerUsersMgr::LogoutAccount(int flag)
{
    SysLockMutex(m_hMutex);
    int ret = MayStartOperation();
    if (ret != 0 && flag != 0) {
        // The controller waits for 1005 at shutdown: whatever is pending is
        // dropped so that the logout always runs.
        m_login.Reset(0);
        m_register.Reset(0);
        m_logout.Reset();
        ret = 0;
    }
    if (ret == 0) {
        ret = m_logout.Start(flag);
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

int COLWorkerUsersMgr::Run()
{
    // The record of the previous turn ends here, so its readers must be done with it before the
    // next step. A fill that was not fetched lapses too.
    OLFreeUserLoginResult(&m_handover);
    m_nPendingFill = 0;
    // The workers send what the operations armed; requests leave only from
    // this thread.
    m_login.Run();
    m_register.Run();
    m_logout.Run();

    SysLockMutex(m_hMutex);
    int code = 10;
    uint32_t now = SysGetTickCount();
    // The order matters: a worker that is busy but not finished keeps the answer at 10 and holds
    // back the timed re-logins below, so a retry cannot start over a pending operation.
    if (m_login.GetState() != COLWorkerUserLogin::kIdle) {
        if (m_login.GetState() == COLWorkerUserLogin::kFinished) {
            code = HandleLogin();
        }
    } else if (m_register.GetState() != COLWorkerUserRegister::kIdle) {
        if (m_register.GetState() == COLWorkerUserRegister::kDone) {
            code = HandleRegister();
        }
    } else if (m_logout.GetState() != COLWorkerUserLogout::kIdle) {
        if (m_logout.GetState() == COLWorkerUserLogout::kDone) {
            code = HandleLogout();
        }
    } else if (m_nState == OL_SESSION_LOCAL_COPY) {
        // The unsigned difference stays right when the tick counter wraps: last 4294967000 and now
        // 500 give 796 ms. The wait must be exceeded, so with 2000 a re-login starts at 2001 ms at
        // the earliest.
        if (now - m_nLastTick > m_nLocalRetryMs) {
            StartRelogin();
        }
    } else if (m_nState == OL_SESSION_ONLINE) {
        if (now - m_nLastTick > kOnlineRetryMs) {
            StartRelogin();
        }
    } else if (m_nState == OL_SESSION_STARTING) {
        code = StartSession();
    }
    SysUnlockMutex(m_hMutex);
    return code;
}

// Leaves m_nState alone, so the session goes on with its local copy or online account while the
// login runs.
void COLWorkerUsersMgr::StartRelogin()
{
    IOLCBSMgrSink* sto = Storage();
    const char16_t* password = sto != nullptr ? sto->GetUserPWByAccount(m_szCurAccount) : nullptr;
    m_login.Start(m_szCurAccount, password != nullptr ? password : u"");
    m_bRelogin = true;
    m_login.Run();  // sent in this turn, as the step is the logic thread
}

// With a remembered start-up user the login is sent and the state stays at starting; HandleLogin
// then decides between online, local copy and default account. Otherwise the session settles on
// the default account in this turn.
int COLWorkerUsersMgr::StartSession()
{
    IOLCBSMgrSink* sto = Storage();
    if (sto != nullptr && sto->HasLastStartupUser() != 0) {
        const char16_t* last = sto->GetLastStartupUser();
        const char16_t* password = sto->GetUserPWByAccount(last);
        if (last != nullptr && m_login.Start(last, password != nullptr ? password : u"") == 0) {
            m_bRelogin = false;
            m_login.Run();
            return 10;
        }
    }
    const char* config = m_env.configFile;
    const char* pack = m_env.defUserPack;
    int language = m_env.language;
    COLMgrCtrl* ctrl = OLPeekCtrl();
    // The pack settings come from the controller only when no storage was handed in; with one, the
    // values in m_env stand.
    if (m_env.storage == nullptr && ctrl != nullptr) {
        config = ctrl->GetPackConfigFile();
        pack = ctrl->GetPackDefUserFile();
        language = ctrl->GetLanguage();
    }
    COLWorkerInitDefUser::Run(sto, config, pack, language);
    SwitchToDefault();
    return OL_SESSION_LOGIN_FINISHED;
}

void COLWorkerUsersMgr::RememberAccount(const tagOLCBNUserAccount_t* account)
{
    IOLCBSMgrSink* sto = Storage();
    if (sto == nullptr) {
        return;
    }
    if (sto->IsUserExist(account->account) == 0) {
        sto->AddUser(account);
        return;
    }
    // The cloud just accepted this password: a remembered older one would make
    // the next silent re-login fail with -24.
    const char16_t* remembered = sto->GetUserPWByAccount(account->account);
    // Compared first, so that an unchanged password causes no update of the list.
    if (remembered == nullptr || SysWcsCmp(remembered, account->password) != 0) {
        sto->UpdateUserPassword(account->account, account->password);
    }
}

// Sorts the outcome into success, failed start-up login, failed login of the current account, and
// failed login of another account. In the last case -24 keeps the current account and reports the
// error. Other errors try that account's local copy: with A current and B not answered, the
// session moves to B if B is in the list with the same password, else it stays on A and reports
// the failure.
int COLWorkerUsersMgr::HandleLogin()
{
    IOLCBSMgrSink* sto = Storage();
    m_handover = *m_login.GetResult();  // takes the arrays over
    // Reset with 1, not 0, because m_handover now holds the arrays of the worker's result.
    m_login.Reset(1);
    m_nLastResult = m_handover.error;
    // A separate copy is needed: the switch methods clear m_handover.account before they fill it,
    // so strings inside it could not be passed to them.
    tagOLCBNUserAccount_t account = m_handover.account;
    int code = OL_SESSION_LOGIN_FINISHED;
    if (m_nLastResult == 0) {
        RememberAccount(&account);
        m_nLastTick = SysGetTickCount();
        m_nState = OL_SESSION_ONLINE;
        // Decided before the next line overwrites m_szCurAccount; afterwards the names would match
        // each time and every login would look like a re-login.
        code = OLSameAccount(account.account, m_szCurAccount) != 0 ? OL_SESSION_RELOGIN_ONLINE : OL_SESSION_LOGIN_FINISHED;
        OLCopyName(m_szCurAccount, 64, account.account);
        if (sto != nullptr) {
            sto->SetLastStartupUser(m_szCurAccount);
        }
    } else if (m_szCurAccount[0] == 0) {
        // The start-up login failed: carry on from the local copy, else the
        // default account.
        if (SwitchToLocal(account.account, account.password) != 0) {
            SwitchToDefault();
            if (sto != nullptr) {
                sto->SetLastStartupUser(nullptr);
            }
        }
        // The caller sees a finished login without an error, as the session does have an account
        // to work on.
        m_nLastResult = 0;
        m_nLastTick = SysGetTickCount();
    } else if (OLSameAccount(account.account, m_szCurAccount) != 0) {
        m_nLastTick = SysGetTickCount();
        // A failed background try waits the full time; the person's own
        // sign-in that was not answered is followed soon, as after opening
        // the copy.
        m_nLocalRetryMs = m_bRelogin ? kLocalRetryMs : kLocalFirstRetryMs;
        if (m_nLastResult == -24) {
            SwitchToDefault();
            if (sto != nullptr) {
                sto->SetLastStartupUser(nullptr);
            }
            code = OL_SESSION_RELOGIN_REFUSED;
        } else {
            // Other failures stay silent: account and state are kept, and the timer tries again.
            code = 10;
        }
    } else if (m_nLastResult != -24) {
        int failure = m_nLastResult;
        if (SwitchToLocal(account.account, account.password) == 0) {
            if (sto != nullptr) {
                sto->SetLastStartupUser(account.account);
            }
            m_nLastTick = SysGetTickCount();
        } else {
            m_nLastResult = failure;
        }
    }
    // The local copy holds the password, so it is cleared before the stack is left.
    SysMemSet(&account, 0, sizeof(account));
    return code;
}

// On failure the current account and state stay as they were, and only the error is reported. On
// success the new account becomes current and online, and the tick set here starts the wait for
// the online re-login.
int COLWorkerUsersMgr::HandleRegister()
{
    m_handover = *m_register.GetResult();
    m_register.Reset(1);
    m_nLastResult = m_handover.error;
    if (m_nLastResult != 0) {
        return OL_SESSION_REGISTER_FINISHED;
    }
    OLCopyName(m_szCurAccount, 64, m_handover.account.account);
    m_nState = OL_SESSION_ONLINE;
    RememberAccount(&m_handover.account);
    IOLCBSMgrSink* sto = Storage();
    if (sto != nullptr) {
        sto->SetLastStartupUser(m_szCurAccount);
    }
    m_nLastTick = SysGetTickCount();
    return OL_SESSION_REGISTER_FINISHED;
}

int COLWorkerUsersMgr::HandleLogout()
{
    m_nLastResult = 0;
    // Read before Reset. The shutdown path keeps the remembered start-up user, so the next start
    // signs in again; an ordinary logout clears it, so the next start opens the default account.
    if (m_logout.GetShutdownFlag() != 0) {
        SysMemSet(m_szCurAccount, 0, sizeof(m_szCurAccount));
        m_nState = OL_SESSION_STARTING;
        m_logout.Reset();
        return OL_SESSION_SHUTDOWN_LOGOUT;
    }
    SwitchToDefault();
    IOLCBSMgrSink* sto = Storage();
    if (sto != nullptr) {
        sto->SetLastStartupUser(nullptr);
    }
    m_logout.Reset();
    return OL_SESSION_LOGOUT_FINISHED;
}

// Stands in for the cloud's check: the given password must equal the remembered one. On -1 nothing
// in the session has changed, so the caller can still choose another way.
int COLWorkerUsersMgr::SwitchToLocal(const char16_t* account, const char16_t* password)
{
    IOLCBSMgrSink* sto = Storage();
    if (sto == nullptr || sto->IsUserExist(account) == 0 || OLSameAccount(account, kOLDefaultAccount) != 0) {
        return -1;
    }
    const char16_t* remembered = sto->GetUserPWByAccount(account);
    if (remembered == nullptr || SysWcsCmp(remembered, password) != 0) {
        return -1;
    }
    HandOverFromStorage(account, password, 1);
    m_nState = OL_SESSION_LOCAL_COPY;
    m_nLocalRetryMs = kLocalFirstRetryMs;
    return 0;
}

// Run has no timed branch for this state, so the session stays here until someone registers, logs
// in or logs out.
void COLWorkerUsersMgr::SwitchToDefault()
{
    HandOverFromStorage(kOLDefaultAccount, u"", 0);
    m_nState = OL_SESSION_DEFAULT_USER;
}

// account and password must not point into m_handover.account, which is cleared before they are
// copied.
void COLWorkerUsersMgr::HandOverFromStorage(const char16_t* account, const char16_t* password, int withUserInfo)
{
    OLFreeUserLoginResult(&m_handover);
    SysMemSet(&m_handover.account, 0, sizeof(m_handover.account));
    OLCopyName(m_handover.account.account, 64, account);
    OLCopyName(m_handover.account.password, 32, password);
    OLCopyName(m_szCurAccount, 64, m_handover.account.account);
    m_nLastResult = 0;
    m_nPendingFill = withUserInfo != 0 ? 2 : 1;
}

// Works once per switch: the pending mark is taken and cleared first, so a second call adds
// nothing, and after a cloud login or registration there is nothing pending.
void COLWorkerUsersMgr::FillFromOpenedStorage(IOLCBSMgrSinkUser* user)
{
    int pending = m_nPendingFill;
    m_nPendingFill = 0;
    if (pending == 0 || user == nullptr) {
        return;
    }
    if (pending == 2) {
        int version = user->GetUserDataVersion();
        // A stored version of 0 or below is handed over as 0.
        m_handover.dataVersion = version > 0 ? version : 0;
        if (user->GetUserInfo() != nullptr) {
            m_handover.userInfo = *user->GetUserInfo();
        }
    }
    int count = user->GetVehicleCnt();
    if (count > 0 && m_handover.vehicles == nullptr) {
        m_handover.vehicles = new tagOLCBNVehicleInfo_t[count];
        for (int i = 0; i < count; ++i) {
            const tagOLCBNVehicleInfo_t* v = user->GetVehicleAt(i);
            if (v != nullptr) {
                // vehicleCount moves only for entries that exist, so the array has no gaps: with
                // three vehicles and the second one null, entries 0 and 1 are filled and the count
                // is 2.
                m_handover.vehicles[m_handover.vehicleCount++] = *v;
            }
        }
    }
    const int32_t* stat = user->GetEncourageStatus();
    if (stat != nullptr) {
        m_handover.encourage.level = stat[0];
        m_handover.encourage.score = stat[1];
        m_handover.encourage.driveDist = stat[2];
        m_handover.encourage.driveTime = stat[3];
    }
}
