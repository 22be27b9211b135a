/*
 * Walks one login through a chain of cloud requests, with m_nState as the position in the chain.
 * Run acts on the states in which an answer has been stored and sends the next request; Done, the
 * callback of each request, stores the answer and moves the state on by one, or ends the login on
 * an error. Both work on m_result and m_nRequestId under m_hMutex. The chain ends in kFinished,
 * whether it succeeded or not, and Reset has to follow before another Start is accepted.
 */
#include "online/accounts/COLWorkerUserLogin.h"

#include "core/foundation/CUnitMgrDataAccess.h"
#include "online/core/OLRecordConverters.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLCBNActionDiagnoseDownloadMyUnits.h"
#include "online/core/net/COLCBNActionDiagnoseGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionMBDownloadMyUnits.h"
#include "online/core/net/COLCBNActionMBGetMyUnitsSyncTime.h"
#include "online/core/net/COLCBNActionUserLogin.h"
#include "online/core/net/COLCBNActionWarningDownloadMyUnits.h"
#include "online/core/net/COLCBNActionWarningGetMyUnitsSyncTime.h"
#include "online/core/net/OLCBNRecordHelpers.h"

namespace {

// State layout of one unit kind: sync time asked, received, units asked, received.
int KindBase(int kind) { return 3 + 4 * kind; }

// The sync version stored on this device for the account. When the account's folder can't be had
// it is 0, so a non-zero cloud sync time then leads to a download.
int PeekLocalSync(int kind, const char16_t* account)
{
    char folder[512];
    if (OLGetCoreAccountPath(account, folder) != 0) {
        return 0;
    }
    switch (kind) {
    case 0: return Obd2Core::PeekVIUnitsSyncVersion(folder);
    case 1: return Obd2Core::PeekDiagUnitsSyncVersion(folder);
    default: return Obd2Core::PeekWarnUnitsSyncVersion(folder);
    }
}

}  // namespace

COLWorkerUserLogin::COLWorkerUserLogin()
    : m_nState(kIdle), m_hMutex(SysCreateMutex()), m_nRequestId(0), m_bSendPending(0), m_result{}, m_cloudSync{}
{
}

COLWorkerUserLogin::~COLWorkerUserLogin()
{
    // Reset puts a pending request id into m_cancel, and the Flush after it takes over the part
    // Run normally does, since no further step will come.
    Reset(0);
    m_cancel.Flush();
    SysCloseMutex(m_hMutex);
}

int COLWorkerUserLogin::Start(const char16_t* account, const char16_t* password)
{
    SysLockMutex(m_hMutex);
    int ret = -1;
    // A finished login is not idle either: its record stays untouched until Reset.
    if (m_nState == kIdle) {
        OLFreeUserLoginResult(&m_result);
        OLCopyName(m_result.account.account, 64, account);
        OLCopyName(m_result.account.password, 32, password);
        m_nState = kLoginSent;
        m_bSendPending = 1;
        ret = 0;
    }
    SysUnlockMutex(m_hMutex);
    return ret;
}

void COLWorkerUserLogin::Reset(int keep)
{
    SysLockMutex(m_hMutex);
    m_cancel.Add(m_nRequestId);
    if (m_nState != kIdle && keep == 0) {
        OLFreeUserLoginResult(&m_result);
    }
    // With keep 1 the arrays belong to the caller by now. Zeroing drops the pointers here, so that
    // the next Start does not free them a second time.
    SysMemSet(&m_result, 0, sizeof(m_result));
    // From here on Done ignores a late answer, because an id of 0 matches no request.
    m_nRequestId = 0;
    m_bSendPending = 0;
    m_nState = kIdle;
    SysUnlockMutex(m_hMutex);
}

int COLWorkerUserLogin::GetState()
{
    SysLockMutex(m_hMutex);
    int state = m_nState;
    SysUnlockMutex(m_hMutex);
    return state;
}

tagOLLoginUnitList_t* COLWorkerUserLogin::KindList(int kind)
{
    return kind == 0 ? &m_result.viUnits : kind == 1 ? &m_result.diagUnits : &m_result.warnUnits;
}

// Ends the chain early; the caller holds the mutex. What earlier steps stored in m_result stays
// there, so error has to be looked at before the rest. The code is -1 when a request could not be
// sent, otherwise the request's own result.
void COLWorkerUserLogin::Fail(int code)
{
    m_result.error = code;
    m_nState = kFinished;
}

void COLWorkerUserLogin::SendSyncTime(int kind)
{
    IOLCBNAction* request = nullptr;
    switch (kind) {
    case 0: request = new COLCBNActionMBGetMyUnitsSyncTime; break;
    case 1: request = new COLCBNActionDiagnoseGetMyUnitsSyncTime; break;
    default: request = new COLCBNActionWarningGetMyUnitsSyncTime; break;
    }
    // 3, 7 or 11. Set before the send, so that Fail can still overwrite it with kFinished.
    m_nState = KindBase(kind);
    m_nRequestId = OLSendAction(request, this, &OnDone);
    if (m_nRequestId == 0) {
        Fail(-1);
    }
}

// Decides whether a kind needs its units; the caller holds the mutex. Example for kind 1: with 120
// in the cloud and 100 here the download goes out in state 3 + 4 + 2 = 9; with 120 on both sides
// state 11 follows directly, with the query for kind 2.
void COLWorkerUserLogin::CompareKind(int kind)
{
    tagOLLoginUnitList_t* list = KindList(kind);
    list->syncVersion = m_cloudSync[kind];
    // Any difference counts, so a cloud time lower than the local one causes a download as well.
    if (m_cloudSync[kind] != PeekLocalSync(kind, m_result.account.account)) {
        list->present = 1;
        IOLCBNAction* request = nullptr;
        switch (kind) {
        case 0: request = new COLCBNActionMBDownloadMyUnits; break;
        case 1: request = new COLCBNActionDiagnoseDownloadMyUnits; break;
        default: request = new COLCBNActionWarningDownloadMyUnits; break;
        }
        m_nState = KindBase(kind) + 2;
        m_nRequestId = OLSendAction(request, this, &OnDone);
        if (m_nRequestId == 0) {
            Fail(-1);
        }
        return;
    }
    list->present = 0;
    if (kind < 2) {
        SendSyncTime(kind + 1);
    } else {
        m_nState = kFinished;
    }
}

// Makes at most one move per call. The even states 2 to 14 are handled here; in the odd ones from
// 3 to 13 the worker waits for Done.
int COLWorkerUserLogin::Run()
{
    m_cancel.Flush();
    SysLockMutex(m_hMutex);
    if (m_nState == kLoginSent && m_bSendPending != 0) {
        m_bSendPending = 0;
        auto* login = new COLCBNActionUserLogin;
        login->SetParam(&m_result.account);
        // The mutex stays held during the send, so an answer arriving on another thread can't be
        // compared in Done before m_nRequestId is set.
        m_nRequestId = OLSendAction(login, this, &OnDone);
        if (m_nRequestId == 0) {
            Fail(-1);
        }
    } else if (m_nState == 2) {
        SendSyncTime(0);
    } else if (m_nState == 4 || m_nState == 8 || m_nState == 12) {
        // State 8 gives (8 - 4) / 4 = 1, the diagnosis units.
        CompareKind((m_nState - 4) / 4);
    } else if (m_nState == 6 || m_nState == 10) {
        SendSyncTime(m_nState == 6 ? 1 : 2);
    } else if (m_nState == 14) {
        // The units of the last kind have been stored, so there is nothing left to ask.
        m_nState = kFinished;
    }
    SysUnlockMutex(m_hMutex);
    return 0;
}

void COLWorkerUserLogin::OnDone(void* param, IOLCBNAction* request)
{
    static_cast<COLWorkerUserLogin*>(param)->Done(request);
}

void COLWorkerUserLogin::Done(IOLCBNAction* request)
{
    SysLockMutex(m_hMutex);
    // Drops the answer to a request that Reset has given up, even if another login has been
    // started since.
    if (m_nRequestId == 0 || request->GetID() != m_nRequestId) {
        SysUnlockMutex(m_hMutex);
        return;
    }
    m_nRequestId = 0;
    int code = request->GetRet();
    if (m_nState == kLoginSent) {
        m_result.error = code;
        if (code != 0) {
            m_nState = kFinished;
        } else {
            auto* login = static_cast<COLCBNActionUserLogin*>(request);
            m_result.dataVersion = login->GetSyncTime();
            if (login->GetUserInfo() != nullptr) {
                m_result.userInfo = *login->GetUserInfo();
            }
            int count = login->GetVehicleCount();
            // Counts the entries really copied, not the ones announced: with 3 announced and the
            // second one null, vehicles holds two entries at 0 and 1 and the count is 2.
            m_result.vehicleCount = 0;
            if (count > 0) {
                m_result.vehicles = new tagOLCBNVehicleInfo_t[count];
                for (int i = 0; i < count; ++i) {
                    const tagOLCBNVehicleInfo_t* v = login->GetVehicleByIdx(i);
                    if (v != nullptr) {
                        m_result.vehicles[m_result.vehicleCount++] = *v;
                    }
                }
            }
            OLCopyUserEncourageStatusInfo(login->GetScoreStatus(), &m_result.encourage);
            m_nState = 2;
        }
    } else if (m_nState == 3 || m_nState == 7 || m_nState == 11) {
        int kind = (m_nState - 3) / 4;
        if (code != 0) {
            Fail(code);
        } else {
            // The casts rely on SendSyncTime having created exactly this class for the kind, so
            // the two switches must change together. The same holds for the downloads below and
            // CompareKind.
            switch (kind) {
            case 0: m_cloudSync[0] = static_cast<COLCBNActionMBGetMyUnitsSyncTime*>(request)->GetSyncTime(); break;
            case 1: m_cloudSync[1] = static_cast<COLCBNActionDiagnoseGetMyUnitsSyncTime*>(request)->GetSyncTime(); break;
            default: m_cloudSync[2] = static_cast<COLCBNActionWarningGetMyUnitsSyncTime*>(request)->GetSyncTime(); break;
            }
            m_nState += 1;
        }
    } else if (m_nState == 5 || m_nState == 9 || m_nState == 13) {
        int kind = (m_nState - 5) / 4;
        if (code != 0) {
            Fail(code);
        } else {
            const tagOLCBNMyUnits_t* units = nullptr;
            switch (kind) {
            case 0: units = static_cast<COLCBNActionMBDownloadMyUnits*>(request)->GetMyUnits(); break;
            case 1: units = static_cast<COLCBNActionDiagnoseDownloadMyUnits*>(request)->GetMyUnits(); break;
            default: units = static_cast<COLCBNActionWarningDownloadMyUnits*>(request)->GetMyUnits(); break;
            }
            // An answer without units is not an error: the kind's list is left alone and the login
            // goes on.
            if (units != nullptr) {
                OLCoreMyUnitsFromCBN(units, &KindList(kind)->list);
            }
            m_nState += 1;
        }
    }
    SysUnlockMutex(m_hMutex);
}
