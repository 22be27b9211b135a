/*
 * Keeps the local account list on disk and runs the storage controllers of the one open account on
 * a background thread. Start reads mgr.db into m_users and launches the thread; later changes to
 * that record are made in memory under the accounts mutex and written back whole by
 * SaveUsersLocked. OpenUser builds the controllers under the controllers mutex, ThreadLoop ticks
 * them in turn, and CloseUserLocked tears them down for CloseUser, Stop and the destructor. The
 * account calls check m_bStarted, so Start has to succeed first. Pause and Resume steer the thread
 * through m_nPauseWord.
 */
#include "online/storage/COLMgrSto.h"

#include <cstring>

#include "core/foundation/TBDSComDataTool.h"
#include "core/foundation/TBDSComHead.h"
#include "online/core/OLSafeName.h"
#include "online/core/OLTextTools.h"
#include "online/core/OLWorkPaths.h"
#include "online/storage/CStoCtrlDiag.h"
#include "online/storage/CStoCtrlDriveRecord.h"
#include "online/storage/CStoCtrlFuel.h"
#include "online/storage/CStoCtrlVI.h"
#include "online/storage/CStoCtrlVISkin.h"
#include "online/storage/CStoCtrlWarn.h"
#include "online/storage/OLStoPassword.h"
#include "online/storage/StoPaths.h"

namespace {

using UsersHead = Obd2Core::TBDSComHead<COLMgrSto::CUsersInfo, 1, 1, 1>;
using UsersTool = Obd2Core::TBDSComDataTool<UsersHead, COLMgrSto::CUsersInfoBDBaseInfo, COLMgrSto::CUsersInfo, 1>;

constexpr const char* kStoFolder = "logic_sto/";
constexpr const char* kMgrFile = "logic_sto/mgr.db";
constexpr const char* kKeyStoreFile = "keystore/keystore.db";
// Must match the cases 0 to 6 in CtrlAt. With a smaller number the last controllers would get no
// Tick, Pause or Resume; a larger one would add turns that find no controller.
constexpr int kCtrlCount = 7;

// Joins two narrow parts into a 512-byte buffer; false (buffer empty) when
// the first is empty or the result would not fit.
bool JoinPath(char* out, const char* a, const char* b, const char* c = "")
{
    // The fill supplies the terminator and a zero tail. Callers copy the whole buffer, not just
    // the text, so the tail ends up in members too.
    std::memset(out, 0, SYS_MAX_PATH);
    size_t la = std::strlen(a);
    size_t lb = std::strlen(b);
    size_t lc = std::strlen(c);
    // One byte is left for the terminator: in 512 bytes a total of 511 characters passes and 512
    // is refused. Only the first part has to be non-empty.
    if (la == 0 || la + lb + lc >= static_cast<size_t>(SYS_MAX_PATH)) {
        return false;
    }
    std::memcpy(out, a, la);
    std::memcpy(out + la, b, lb);
    std::memcpy(out + la + lb, c, lc);
    return true;
}

// In memory every name and password ends within its array, so the pointers
// handed out are safe to read up to their terminator.
void TerminateRecord(COLMgrSto::CUsersInfo::tagUserRecord_t& r)
{
    // A name that fills all 64 units loses its last one, so 63 units of account and 31 of password
    // are the longest that survive.
    r.account[63] = 0;
    r.password[31] = 0;
}

// The getters hand out a copy made under the accounts mutex, one per getter
// and calling thread: AddUser may move the list and SetLastStartupUser
// rewrites the name while another thread still reads the text.
template <size_t N>
const char16_t* CopyText(char16_t (&copy)[N], const char16_t (&text)[N])
{
    // N is deduced from both arrays, so a copy buffer whose length differs from the field's does
    // not compile, and sizeof(copy) fits both sides.
    std::memcpy(copy, text, sizeof(copy));
    copy[N - 1] = 0;
    return copy;
}

// Overwrites the plain passwords before the list gives up its storage. The writes go through a
// volatile pointer because the compiler could otherwise drop stores to memory that is not read
// again. The caller holds the accounts mutex.
void WipeRecords(COLMgrSto::CUsersInfo& info)
{
    for (int i = 0; i < info.m_users.GetCount(); ++i) {
        volatile char16_t* p = info.m_users.GetItemPtrByIdx(i)->password;
        for (int k = 0; k < 32; ++k) {
            p[k] = 0;
        }
    }
}

} // namespace

COLMgrSto::COLMgrSto() : m_hUsersMutex(SysCreateMutex()), m_hCtrlsMutex(SysCreateMutex())
{
    std::memset(m_szUserName, 0, sizeof(m_szUserName));
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    std::memset(m_szWorkPath, 0, sizeof(m_szWorkPath));
}

COLMgrSto::~COLMgrSto()
{
    // Stop ends the thread first, so nothing ticks while the members go. It returns early if the
    // manager is not started; the close below is then harmless, since CloseUserLocked works on
    // null pointers as well. The mutexes are closed last because the blocks above still lock them.
    Stop();
    {
        CSysAutoLock lock(m_hCtrlsMutex);
        CloseUserLocked();
    }
    {
        CSysAutoLock lock(m_hUsersMutex);
        WipeRecords(m_users);
        m_users.Clear();
    }
    SysCloseMutex(m_hCtrlsMutex);
    SysCloseMutex(m_hUsersMutex);
}

void COLMgrSto::SetTickHook(TickHook hook, void* arg)
{
    CSysAutoLock lock(m_hCtrlsMutex);
    m_pTickHook = hook;
    m_pTickHookArg = arg;
}

// ---------------------------------------------------------------------------
// Start, Stop and the storage thread
// ---------------------------------------------------------------------------

int COLMgrSto::Start()
{
    if (m_bStarted.load() != 0) {
        return -1;
    }
    char work[SYS_MAX_PATH];
    OLGetWorkPath(work);
    {
        CSysAutoLock lock(m_hUsersMutex);
        std::memcpy(m_szWorkPath, work, sizeof(m_szWorkPath));
        char keyStore[SYS_MAX_PATH];
        // The key store is opened before LoadUsers because recovering the stored passwords uses
        // it, and so does the save that LoadUsers may trigger.
        if (JoinPath(keyStore, m_szWorkPath, kKeyStoreFile)) {
            m_keyStore.Open(keyStore);
        }
        // The result is not checked: when mgr.db cannot be read, the manager starts with an empty
        // account list.
        LoadUsers();
    }
    m_nPauseWord.store(0);
    m_hStopEvent = SysCreateEvent();
    m_hExitedEvent = SysCreateEvent();
    m_hPauseAckEvent = SysCreateEvent();
    sysHandle thread = nullptr;
    if (m_hStopEvent != nullptr && m_hExitedEvent != nullptr && m_hPauseAckEvent != nullptr) {
        m_bStarted.store(1);
        thread = SysCreateThread(LogicStoThreadProc, this, 2, "Obd2LogicStoThread");
    }
    // Reached when an event or the thread could not be created. Everything set up so far is
    // undone, so a later Start begins from the same state as a first one.
    if (thread == nullptr) {
        m_bStarted.store(0);
        SysCloseEvent(m_hStopEvent);
        SysCloseEvent(m_hExitedEvent);
        SysCloseEvent(m_hPauseAckEvent);
        m_hStopEvent = m_hExitedEvent = m_hPauseAckEvent = nullptr;
        m_keyStore.Close();
        return -1;
    }
    // Only the handle is given up; the thread runs on. Stop learns of its end through
    // m_hExitedEvent instead of joining it.
    SysCloseThread(thread);
    return 0;
}

int COLMgrSto::Stop()
{
    if (m_bStarted.load() == 0) {
        return 0;
    }
    SysSetEvent(m_hStopEvent);
    // The events may be closed only after this wait, because the thread sleeps on m_hStopEvent and
    // signals m_hExitedEvent as its last step. A Tick in progress is finished first, so Stop can
    // take as long as that Tick.
    SysWaitEvent(m_hExitedEvent, -1);
    SysCloseEvent(m_hStopEvent);
    SysCloseEvent(m_hExitedEvent);
    SysCloseEvent(m_hPauseAckEvent);
    m_hStopEvent = m_hExitedEvent = m_hPauseAckEvent = nullptr;
    {
        CSysAutoLock lock(m_hCtrlsMutex);
        // The thread has ended, but other callers may still be inside a getter, so the controllers
        // are deleted under their mutex.
        CloseUserLocked();
    }
    m_nPauseWord.store(0);
    m_bStarted.store(0);
    // Closed after m_bStarted has dropped to 0, from which point new account calls are turned away
    // before they reach a save that needs the key store.
    m_keyStore.Close();
    return 0;
}

void COLMgrSto::LogicStoThreadProc(void* arg)
{
    static_cast<COLMgrSto*>(arg)->ThreadLoop();
}

void COLMgrSto::ThreadLoop()
{
    // A timeout, and also a failed wait, goes on; only the stop event ends it.
    while (SysWaitEvent(m_hStopEvent, 100) != 0) {
        uint64_t word = m_nPauseWord.load();
        // Tested before the paused bit, so a second Pause during a pause, when both bits are set,
        // is acknowledged too and does not wait forever.
        if ((word & kPauseRequest) != 0) {
            // One store clears the request and sets the paused bit, taking the word from 1 to 1 <<
            // 32. Later turns see only the paused bit and skip the ticks while still waking for
            // the stop event.
            m_nPauseWord.store(kPaused);
            SysSetEvent(m_hPauseAckEvent);
            continue;
        }
        if ((word & kPaused) != 0) {
            continue;
        }
        // Held for the whole turn, so CloseUser cannot delete the controller while its Tick runs.
        // In return, opening, closing and the controller getters wait for a Tick to finish.
        CSysAutoLock lock(m_hCtrlsMutex);
        if (m_bUserOpen == 0) {
            continue;
        }
        int index = m_nNextCtrl;
        IStoCtrl* ctrl = CtrlAt(index);
        if (ctrl != nullptr) {
            ctrl->Tick();
        }
        if (m_pTickHook != nullptr) {
            m_pTickHook(m_pTickHookArg, index);
        }
        // Wraps from 6 back to 0. The step is taken for a missing controller as well, so with 100
        // ms per turn each controller comes up about every 700 ms, plus the time the ticks take.
        m_nNextCtrl = (index + 1) % kCtrlCount;
    }
    SysSetEvent(m_hExitedEvent);
}

// Fixes the order of the round robin and of Pause and Resume. The result is null for a controller
// that does not exist, which callers have to check, and it stays valid only while they hold the
// controllers mutex.
IStoCtrl* COLMgrSto::CtrlAt(int index)
{
    switch (index) {
    case 0: return m_pVISkin;
    case 1: return m_pVI;
    case 2: return m_pDiag;
    case 3: return m_pWarn;
    case 4: return m_pDriveRecord;
    case 5: return m_pFuel;
    case 6: return m_user.ctrl;
    default: return nullptr;
    }
}

int COLMgrSto::Pause()
{
    if (m_bStarted.load() == 0) {
        return 0;
    }
    m_nPauseWord.fetch_or(kPauseRequest);
    // Waits without holding the controllers mutex. The thread needs that mutex to finish a turn
    // before it can see the request, so holding it here could block both sides. Once the
    // acknowledgement arrives no Tick is running, and the controllers can be paused.
    SysWaitEvent(m_hPauseAckEvent, -1);
    CSysAutoLock lock(m_hCtrlsMutex);
    for (int i = 0; i < kCtrlCount; ++i) {
        if (IStoCtrl* ctrl = CtrlAt(i)) {
            ctrl->Pause();
        }
    }
    return 0;
}

int COLMgrSto::Resume()
{
    {
        // The controllers are resumed before the pause word is cleared, so the thread does not
        // tick one that is still paused.
        CSysAutoLock lock(m_hCtrlsMutex);
        for (int i = 0; i < kCtrlCount; ++i) {
            if (IStoCtrl* ctrl = CtrlAt(i)) {
                ctrl->Resume();
            }
        }
    }
    m_nPauseWord.store(0);
    return 0;
}

int COLMgrSto::EnterBGRun()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    // Only the user controller is told, through the factory that made it. Its object is null when
    // Create failed in OpenUser, and then nothing happens.
    if (m_bUserOpen != 0 && m_user.object != nullptr && m_pUserFactory != nullptr) {
        m_pUserFactory->EnterBGRun(m_user);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// The open account
// ---------------------------------------------------------------------------

int COLMgrSto::OpenUser(const char16_t* account)
{
    if (m_bStarted.load() == 0) {
        return -1;
    }
    CSysAutoLock lock(m_hCtrlsMutex);
    if (m_bUserOpen != 0) {
        return -1;
    }
    char gbk[64];
    // The account name becomes a folder name, so it is checked and converted before a path is
    // built from it. A refused name leaves the manager unchanged.
    if (OLSafeNameToGBK(account, 64, gbk, sizeof(gbk)) != 0) {
        return -4;
    }
    char path[SYS_MAX_PATH];
    // JoinPath leaves room for the terminator but not for the slash added below. In 512 bytes a
    // path of 510 characters passes and becomes 511 with the slash, while one of 511 is refused
    // here.
    if (!JoinPath(path, m_szWorkPath, kStoFolder, gbk) || std::strlen(path) + 1 >= sizeof(path)) {
        return -1;
    }
    std::strcat(path, "/");
    m_nNextCtrl = 0;
    OLWcsCopyBounded(m_szUserName, 64, account, 64);
    // Has to be filled before the controllers are built, since each receives this member as its
    // folder.
    std::memcpy(m_szUserPath, path, sizeof(m_szUserPath));
    m_pVISkin = new CStoCtrlVISkin(m_szUserPath);
    m_pVI = new CStoCtrlVI(m_szUserPath);
    m_pDiag = new CStoCtrlDiag(m_szUserPath);
    m_pWarn = new CStoCtrlWarn(m_szUserPath);
    m_pDriveRecord = new CStoCtrlDriveRecord(m_szUserPath);
    m_pFuel = new CStoCtrlFuel(m_szUserPath);
    m_pUserFactory = OLGetStoCtrlUserFactory();
    // A failed Create does not fail the opening: the other six controllers work, GetStoCtrlUser
    // gives null and the thread's seventh turn finds nothing to tick.
    if (m_pUserFactory->Create(this, m_szUserPath, &m_user) != 0) {
        m_user = tagStoCtrlUserParts_t{nullptr, nullptr, nullptr};
    }
    m_bUserOpen = 1;
    return 0;
}

int COLMgrSto::CloseUser()
{
    if (m_bStarted.load() == 0) {
        return -1;
    }
    CSysAutoLock lock(m_hCtrlsMutex);
    CloseUserLocked();
    return 0;
}

// The caller holds the controllers mutex. Pointers are nulled as their objects go, so a second
// call does nothing harmful. The user parts are returned to the factory that created them, which
// is why m_pUserFactory is reset only after Delete.
void COLMgrSto::CloseUserLocked()
{
    delete m_pVISkin;
    m_pVISkin = nullptr;
    delete m_pVI;
    m_pVI = nullptr;
    delete m_pDiag;
    m_pDiag = nullptr;
    delete m_pWarn;
    m_pWarn = nullptr;
    delete m_pDriveRecord;
    m_pDriveRecord = nullptr;
    delete m_pFuel;
    m_pFuel = nullptr;
    if (m_user.object != nullptr && m_pUserFactory != nullptr) {
        m_pUserFactory->Delete(m_user);
    }
    m_user = tagStoCtrlUserParts_t{nullptr, nullptr, nullptr};
    m_pUserFactory = nullptr;
    std::memset(m_szUserName, 0, sizeof(m_szUserName));
    std::memset(m_szUserPath, 0, sizeof(m_szUserPath));
    m_nNextCtrl = 0;
    m_bUserOpen = 0;
}

const char* COLMgrSto::GetUserPath()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    return m_bUserOpen != 0 ? m_szUserPath : nullptr;
}

// Like the getters below, it hands out the controller itself, not a copy. The mutex covers only
// the read of the pointer; CloseUser or Stop deletes the object, so callers must drop the pointer
// before then. The result is null while no account is open.
IOLCBSMgrSinkVISkin* COLMgrSto::GetStoCtrlVISkin()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    return m_bStarted.load() != 0 ? m_pVISkin : nullptr;
}

IOLCBSMgrSinkVI* COLMgrSto::GetStoCtrlVI()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    return m_bStarted.load() != 0 ? m_pVI : nullptr;
}

IOLCBSMgrSinkDiag* COLMgrSto::GetStoCtrlDiag()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    return m_bStarted.load() != 0 ? m_pDiag : nullptr;
}

IOLCBSMgrSinkWarn* COLMgrSto::GetStoCtrlWarn()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    return m_bStarted.load() != 0 ? m_pWarn : nullptr;
}

IOLCBSMgrSinkDriveRecord* COLMgrSto::GetStoCtrlDriveRecord()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    return m_bStarted.load() != 0 ? m_pDriveRecord : nullptr;
}

IOLCBSMgrSinkFuel* COLMgrSto::GetStoCtrlFuel()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    return m_bStarted.load() != 0 ? m_pFuel : nullptr;
}

IOLCBSMgrSinkUser* COLMgrSto::GetStoCtrlUser()
{
    CSysAutoLock lock(m_hCtrlsMutex);
    return m_bStarted.load() != 0 ? m_user.sink : nullptr;
}

// ---------------------------------------------------------------------------
// Local accounts
// ---------------------------------------------------------------------------

int COLMgrSto::BuildMgrFilePath(char* out)
{
    // Fails when no work folder is set or the path would be too long; loading and saving then
    // leave the disk untouched.
    return JoinPath(out, m_szWorkPath, kMgrFile) ? 0 : -1;
}

// Called by Start with the accounts mutex held. The list is emptied first, so a failed read does
// not leave records from an earlier run. The file is read into a separate object because its
// password fields hold the stored form, and each record is converted on its way into m_users.
int COLMgrSto::LoadUsers()
{
    m_users.Clear();
    char path[SYS_MAX_PATH];
    if (BuildMgrFilePath(path) != 0) {
        return -1;
    }
    CUsersInfo disk;
    int r = UsersTool::Read(nullptr, path, disk, 1);
    if (r != 0) {
        return r;
    }
    bool legacy = false;
    std::memcpy(m_users.m_szLastStartupUser, disk.m_szLastStartupUser, sizeof(m_users.m_szLastStartupUser));
    m_users.m_szLastStartupUser[63] = 0;
    std::memcpy(m_users.m_szDeviceSoftwareVersion, disk.m_szDeviceSoftwareVersion,
                sizeof(m_users.m_szDeviceSoftwareVersion));
    m_users.m_szDeviceSoftwareVersion[31] = 0;
    std::memcpy(m_users.m_szDeviceSoftwareFile, disk.m_szDeviceSoftwareFile, sizeof(m_users.m_szDeviceSoftwareFile));
    for (int i = 0; i < disk.m_users.GetCount(); ++i) {
        const CUsersInfo::tagUserRecord_t* stored = disk.m_users.GetItemPtrByIdx(i);
        CUsersInfo::tagUserRecord_t rec;
        std::memset(&rec, 0, sizeof(rec));
        std::memcpy(rec.account, stored->account, sizeof(rec.account));
        char secret[96];
        // The record's position is passed here and in SaveUsersLocked. Records are appended in
        // file order, so the one saved with i = 2 is loaded with i = 2 again; a change that
        // reorders the list has to keep this in mind.
        OLStoPasswordSecretName(rec.account, i, secret);
        if (OLStoRecoverPassword(&m_keyStore, rec.account, secret, stored->password, rec.password) == 1) {
            legacy = true;
        }
        TerminateRecord(rec);
        m_users.m_users.InsertItem(m_users.m_users.GetCount(), rec);
        // The list has its own copy by now, so the plain password is cleared from the stack before
        // the next round.
        volatile char16_t* p = rec.password;
        for (int k = 0; k < 32; ++k) {
            p[k] = 0;
        }
    }
    // A password an older version kept in clear is rewritten at once in its
    // protected form (or, without a key store, not kept on disk at all).
    if (legacy) {
        SaveUsersLocked();
    }
    return 0;
}

// The caller holds the accounts mutex. The whole file is rebuilt from m_users on each change, in a
// second object, so that the plain passwords in memory are not what is handed to the writer.
void COLMgrSto::SaveUsersLocked()
{
    char path[SYS_MAX_PATH];
    if (BuildMgrFilePath(path) != 0) {
        return;
    }
    CUsersInfo disk;
    std::memcpy(disk.m_szLastStartupUser, m_users.m_szLastStartupUser, sizeof(disk.m_szLastStartupUser));
    std::memcpy(disk.m_szDeviceSoftwareVersion, m_users.m_szDeviceSoftwareVersion,
                sizeof(disk.m_szDeviceSoftwareVersion));
    std::memcpy(disk.m_szDeviceSoftwareFile, m_users.m_szDeviceSoftwareFile, sizeof(disk.m_szDeviceSoftwareFile));
    for (int i = 0; i < m_users.m_users.GetCount(); ++i) {
        const CUsersInfo::tagUserRecord_t* rec = m_users.m_users.GetItemPtrByIdx(i);
        CUsersInfo::tagUserRecord_t out;
        // Starting from zeros keeps stack leftovers out of the file if the password field is not
        // filled completely.
        std::memset(&out, 0, sizeof(out));
        std::memcpy(out.account, rec->account, sizeof(out.account));
        char secret[96];
        OLStoPasswordSecretName(rec->account, i, secret);
        OLStoProtectPassword(&m_keyStore, rec->account, secret, rec->password, out.password);
        disk.m_users.InsertItem(disk.m_users.GetCount(), out);
    }
    // A failed save is not reported; the list in memory stays as changed.
    UsersTool::Write(nullptr, path, disk, 1);
}

// Appends without looking for an existing record of that name; IsUserExist answers that question
// and UpdateUserPassword changes a known account.
int COLMgrSto::AddUser(const tagOLCBNUserAccount_t* user)
{
    if (m_bStarted.load() == 0) {
        return -1;
    }
    if (user == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hUsersMutex);
    CUsersInfo::tagUserRecord_t rec;
    // Copies 192 bytes, so the caller's structure must start with the same layout: 64 units of
    // account, then 32 of password. The source need not be terminated, as the next line ends both
    // texts.
    std::memcpy(&rec, user, sizeof(rec));
    TerminateRecord(rec);
    m_users.m_users.InsertItem(m_users.m_users.GetCount(), rec);
    volatile char16_t* p = rec.password;
    for (int k = 0; k < 32; ++k) {
        p[k] = 0;
    }
    SaveUsersLocked();
    return 0;
}

int COLMgrSto::GetUserCnt()
{
    if (m_bStarted.load() == 0) {
        return 0;
    }
    CSysAutoLock lock(m_hUsersMutex);
    return m_users.m_users.GetCount();
}

const char16_t* COLMgrSto::GetUserAccountAt(int index)
{
    if (m_bStarted.load() == 0) {
        return nullptr;
    }
    thread_local char16_t copy[64];
    CSysAutoLock lock(m_hUsersMutex);
    const CUsersInfo::tagUserRecord_t* rec = m_users.m_users.GetItemPtrByIdx(index);
    // An index that yields no record gives null, for instance when the list has changed since
    // GetUserCnt was called.
    return rec != nullptr ? CopyText(copy, rec->account) : nullptr;
}

const char16_t* COLMgrSto::GetUserPWAt(int index)
{
    if (m_bStarted.load() == 0) {
        return nullptr;
    }
    thread_local char16_t copy[32];
    CSysAutoLock lock(m_hUsersMutex);
    const CUsersInfo::tagUserRecord_t* rec = m_users.m_users.GetItemPtrByIdx(index);
    return rec != nullptr ? CopyText(copy, rec->password) : nullptr;
}

const char16_t* COLMgrSto::GetUserPWByAccount(const char16_t* account)
{
    if (m_bStarted.load() == 0 || account == nullptr) {
        return nullptr;
    }
    thread_local char16_t copy[32];
    CSysAutoLock lock(m_hUsersMutex);
    // A miss is not tested separately: the index FindIdxByKey returns then is expected to make
    // GetItemPtrByIdx return null, and so does this getter.
    const CUsersInfo::tagUserRecord_t* rec = m_users.m_users.GetItemPtrByIdx(m_users.m_users.FindIdxByKey(account));
    return rec != nullptr ? CopyText(copy, rec->password) : nullptr;
}

int COLMgrSto::IsUserExist(const char16_t* account)
{
    if (m_bStarted.load() == 0 || account == nullptr) {
        return 0;
    }
    CSysAutoLock lock(m_hUsersMutex);
    return m_users.m_users.FindIdxByKey(account) >= 0 ? 1 : 0;
}

int COLMgrSto::SetLastStartupUser(const char16_t* account)
{
    if (m_bStarted.load() == 0) {
        return -1;
    }
    CSysAutoLock lock(m_hUsersMutex);
    char16_t next[64];
    OLWcsCopyBounded(next, 64, account, 64);
    // An unchanged name does not cost a rewrite of mgr.db. All 64 units are compared, including
    // those after the terminator, so a difference there merely leads to one more save.
    if (std::memcmp(next, m_users.m_szLastStartupUser, sizeof(next)) == 0) {
        return 0;
    }
    std::memcpy(m_users.m_szLastStartupUser, next, sizeof(next));
    SaveUsersLocked();
    return 0;
}

const char16_t* COLMgrSto::GetLastStartupUser()
{
    if (m_bStarted.load() == 0) {
        return nullptr;
    }
    thread_local char16_t copy[64];
    CSysAutoLock lock(m_hUsersMutex);
    // Gives an empty text, not null, when no name is stored; null means the manager is not
    // started.
    return CopyText(copy, m_users.m_szLastStartupUser);
}

int COLMgrSto::HasLastStartupUser()
{
    if (m_bStarted.load() == 0) {
        return 0;
    }
    CSysAutoLock lock(m_hUsersMutex);
    return m_users.m_szLastStartupUser[0] != 0 ? 1 : 0;
}

// Changes an existing record only and returns -1 for an unknown account. Before Start it returns
// 0, so that value alone does not prove the password was stored.
int COLMgrSto::UpdateUserPassword(const char16_t* account, const char16_t* password)
{
    if (m_bStarted.load() == 0) {
        return 0;
    }
    if (account == nullptr) {
        return -1;
    }
    CSysAutoLock lock(m_hUsersMutex);
    CUsersInfo::tagUserRecord_t* rec = m_users.m_users.GetItemPtrByIdx(m_users.m_users.FindIdxByKey(account));
    if (rec == nullptr) {
        return -1;
    }
    OLWcsCopyBounded(rec->password, 32, password, 32);
    SaveUsersLocked();
    return 0;
}

// ---------------------------------------------------------------------------
// Adapter software
// ---------------------------------------------------------------------------

int COLMgrSto::SetDeviceSoftware(const char16_t* version, const char* path)
{
    if (m_bStarted.load() == 0) {
        return -1;
    }
    char userPath[SYS_MAX_PATH];
    {
        // The folder is copied under its own mutex, which is released before the accounts mutex is
        // taken. This keeps the two from being held together.
        CSysAutoLock lock(m_hCtrlsMutex);
        std::memcpy(userPath, m_szUserPath, sizeof(userPath));
    }
    CSysAutoLock lock(m_hUsersMutex);
    OLWcsCopyBounded(m_users.m_szDeviceSoftwareVersion, 32, version, 32);
    // The old file name goes first. If there is no source or the copy fails, the new version is
    // still saved, the call returns 0 and GetDeviceSoftwareFile reports -17.
    std::memset(m_users.m_szDeviceSoftwareFile, 0, sizeof(m_users.m_szDeviceSoftwareFile));
    char dst[SYS_MAX_PATH];
    // The stored path names the copy only once it landed; the copy carries
    // the checksum and backup companions, the caller's source is left alone.
    if (path != nullptr && path[0] != 0 && BuildDeviceSoftwareFilePath(userPath, dst) == 0 &&
        SysCopyFile(path, dst) == 0) {
        SysSafeFileCommit(dst);
        std::memcpy(m_users.m_szDeviceSoftwareFile, dst, sizeof(dst));
    }
    SaveUsersLocked();
    return 0;
}

int COLMgrSto::GetDeviceSoftwareVersion(char16_t* out)
{
    if (m_bStarted.load() == 0 || out == nullptr) {
        return -1;
    }
    CSysAutoLock lock(m_hUsersMutex);
    // -17 means that no version is stored, as opposed to -1 for a wrong call. On success 32 units
    // are written whatever the text length, so out must have room for all of them.
    if (m_users.m_szDeviceSoftwareVersion[0] == 0) {
        return -17;
    }
    std::memcpy(out, m_users.m_szDeviceSoftwareVersion, sizeof(m_users.m_szDeviceSoftwareVersion));
    return 0;
}

int COLMgrSto::GetDeviceSoftwareFile(char* out)
{
    if (m_bStarted.load() == 0 || out == nullptr) {
        return -1;
    }
    CSysAutoLock lock(m_hUsersMutex);
    if (m_users.m_szDeviceSoftwareFile[0] == 0) {
        return -17;
    }
    // Writes the full 512 bytes, so a buffer sized to the text alone would be overrun.
    std::memcpy(out, m_users.m_szDeviceSoftwareFile, sizeof(m_users.m_szDeviceSoftwareFile));
    return 0;
}
