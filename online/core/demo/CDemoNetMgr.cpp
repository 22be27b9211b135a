/*
 * Runs the offline back end: requests go into one locked queue, and a single thread takes them out
 * one per turn and offers each to the nine workers until one accepts it. The workers also serve as
 * the sinks handed to callers, so a sink operation only queues, and the answer is produced later
 * on the demo thread. Start, Stop, Pause and Resume steer that thread through events and an atomic
 * pause word. The remaining methods build the paths below the root folder that the workers read
 * and write, and hold the account those paths currently refer to.
 */
#include "online/core/demo/CDemoNetMgr.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "online/core/OLSafeName.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/demo/CDemoNetWorkerDiag.h"
#include "online/core/demo/CDemoNetWorkerGlobal.h"
#include "online/core/demo/CDemoNetWorkerGroup.h"
#include "online/core/demo/CDemoNetWorkerMB.h"
#include "online/core/demo/CDemoNetWorkerNotify.h"
#include "online/core/demo/CDemoNetWorkerSample.h"
#include "online/core/demo/CDemoNetWorkerStat.h"
#include "online/core/demo/CDemoNetWorkerUser.h"
#include "online/core/demo/CDemoNetWorkerWarn.h"
#include "online/core/demo/DemoNetFiles.h"

namespace {
std::mutex g_instanceLock;
CDemoNetMgr* g_instance = nullptr;
std::atomic<CDemoNetMgr::PFNRequestHook> g_requestHook{nullptr};

// Length of the wait on the stop event that opens each turn. It also sets the pace: ten queued
// requests need about a second at least.
constexpr int kTurnMs = 100;
// The two values are separate bits, so Pause can add its request to a word that already says
// paused: 2 becomes 3, and the thread turns it back into 2 and acknowledges again.
constexpr int kPauseRequested = 1;
constexpr int kPaused = 2;
}  // namespace

CDemoNetMgr* CDemoNetMgr::GetInstance()
{
    std::lock_guard<std::mutex> g(g_instanceLock);
    if (g_instance == nullptr) {
        g_instance = new CDemoNetMgr();
    }
    return g_instance;
}

// The lock stays held while the destructor waits for the demo thread to exit, so code running on
// that thread must not call GetInstance, or both would wait for each other.
void CDemoNetMgr::ReleaseInstance()
{
    std::lock_guard<std::mutex> g(g_instanceLock);
    delete g_instance;
    g_instance = nullptr;
}

CDemoNetMgr::CDemoNetMgr()
{
    m_hQueueLock = SysCreateMutex();
    m_hStop = SysCreateEvent();
    m_hExited = SysCreateEvent();
    m_hPauseAck = SysCreateEvent();
    char work[512] = {};
    OLGetWorkPath(work);
    size_t len = std::strlen(work);
    // Adds a slash only when the work path lacks one: "/data/app" and "/data/app/" both give
    // "/data/app/demo_net/", and an empty path gives the relative "demo_net/".
    const char* sep = (len == 0 || work[len - 1] == '/' || work[len - 1] == '\\') ? "" : "/";
    DemoNetFormatPath(m_szRoot, "%s%sdemo_net/", work, sep);
    m_pWorkerUser = new CDemoNetWorkerUser(this);
    m_pWorkerGroup = new CDemoNetWorkerGroup(this);
    m_pWorkerNotify = new CDemoNetWorkerNotify(this);
    m_pWorkerMB = new CDemoNetWorkerMB(this);
    m_pWorkerDiag = new CDemoNetWorkerDiag(this);
    m_pWorkerWarn = new CDemoNetWorkerWarn(this);
    m_pWorkerSample = new CDemoNetWorkerSample(this);
    m_pWorkerStat = new CDemoNetWorkerStat(this);
    m_pWorkerGlobal = new CDemoNetWorkerGlobal(this);
    // The order here is the order in which RunLoop offers a request. The destructor frees the
    // workers through this array alone, so a new worker must be entered here and the array size
    // raised in both places.
    CDemoNetWorker* order[9] = {m_pWorkerUser, m_pWorkerGroup, m_pWorkerNotify, m_pWorkerMB, m_pWorkerDiag,
        m_pWorkerWarn, m_pWorkerSample, m_pWorkerStat, m_pWorkerGlobal};
    std::memcpy(m_workers, order, sizeof(order));
}

CDemoNetMgr::~CDemoNetMgr()
{
    // The thread uses the events, the mutex and the workers, so it has to be gone before any of
    // them is released.
    if (m_bRunning.load()) {
        Stop();
    }
    SysCloseEvent(m_hStop);
    SysCloseEvent(m_hExited);
    SysCloseEvent(m_hPauseAck);
    SysCloseMutex(m_hQueueLock);
    for (CDemoNetWorker* w : m_workers) {
        delete w;
    }
    m_queue.clear();
}

int CDemoNetMgr::Start()
{
    if (m_bRunning.load()) {
        return 0;
    }
    // A pause left over from an earlier run must not hold the new thread.
    m_nPauseWord.store(0);
    m_bRunning.store(1);
    m_hThread = SysCreateThread(&CDemoNetMgr::ThreadProc, this, 2, "DemoNetThread");
    if (m_hThread == nullptr) {
        m_bRunning.store(0);
        return -1;
    }
    return 0;
}

// Ends the thread after the request it is working on; requests still queued are dropped without an
// answer. Must not be called from the demo thread, which would wait for its own exit.
int CDemoNetMgr::Stop()
{
    if (m_bRunning.load()) {
        SysSetEvent(m_hStop);
        SysWaitEvent(m_hExited, -1);
        SysCloseThread(m_hThread);
        m_hThread = nullptr;
        m_bRunning.store(0);
    }
    {
        // The request manager releases what was still queued; nothing here
        // finishes or frees a request.
        CSysAutoLock lock(m_hQueueLock);
        // Done even when no thread runs, because PushAction accepts requests in that state too.
        m_queue.clear();
    }
    m_nPauseWord.store(0);
    return 0;
}

// Returns once the thread stands between two requests, so no demo file is in use by it until
// Resume. The word goes from 0 to 1 here, to 2 in RunLoop, and back to 0 in Resume. Calling it
// from the demo thread would block forever, since that thread gives the acknowledgement.
int CDemoNetMgr::Pause()
{
    // Without the thread nobody would acknowledge: nothing to hold.
    if (!m_bRunning.load()) {
        return 0;
    }
    m_nPauseWord.fetch_or(kPauseRequested);
    SysWaitEvent(m_hPauseAck, -1);
    return 0;
}

int CDemoNetMgr::Resume()
{
    m_nPauseWord.fetch_and(~kPaused);
    return 0;
}

IOLCBNMgrSinkUser* CDemoNetMgr::GetUserSink() { return m_pWorkerUser; }
IOLCBNMgrSinkSample* CDemoNetMgr::GetSampleSink() { return m_pWorkerSample; }
IOLCBNMgrSinkMB* CDemoNetMgr::GetMBSink() { return m_pWorkerMB; }
IOLCBNMgrSinkDiag* CDemoNetMgr::GetDiagSink() { return m_pWorkerDiag; }
IOLCBNMgrSinkWarn* CDemoNetMgr::GetWarnSink() { return m_pWorkerWarn; }
IOLCBNMgrSinkStat* CDemoNetMgr::GetStatSink() { return m_pWorkerStat; }
IOLCBNMgrSinkGroup* CDemoNetMgr::GetGroupSink() { return m_pWorkerGroup; }
IOLCBNMgrSinkNotify* CDemoNetMgr::GetNotifySink() { return m_pWorkerNotify; }
// These two have no sink of their own and go straight into the shared queue.
int CDemoNetMgr::SearchDeviceVersion(IOLCBNAction* request) { return PushAction(request); }
int CDemoNetMgr::DownloadDeviceSoftware(IOLCBNAction* request) { return PushAction(request); }

int CDemoNetMgr::PushAction(IOLCBNAction* request)
{
    if (request == nullptr) {
        return -4;
    }
    CSysAutoLock lock(m_hQueueLock);
    m_queue.push_back(request);
    return 0;
}

int CDemoNetMgr::GetQueueCount()
{
    CSysAutoLock lock(m_hQueueLock);
    return static_cast<int>(m_queue.size());
}

// Holds the lock only for the removal, so callers can go on queueing while a request is being
// answered. Null means the queue is empty.
IOLCBNAction* CDemoNetMgr::TakeFirst()
{
    CSysAutoLock lock(m_hQueueLock);
    if (m_queue.empty()) {
        return nullptr;
    }
    IOLCBNAction* first = m_queue.front();
    m_queue.pop_front();
    return first;
}

void CDemoNetMgr::SetRequestHook(PFNRequestHook hook) { g_requestHook.store(hook); }

void CDemoNetMgr::ThreadProc(void* arg) { static_cast<CDemoNetMgr*>(arg)->RunLoop(); }

void CDemoNetMgr::RunLoop()
{
    for (;;) {
        // Waiting on the stop event instead of sleeping lets Stop end the wait early, and it works
        // while paused too, because a paused turn also begins here.
        if (SysWaitEvent(m_hStop, kTurnMs) == 0) {
            break;
        }
        if ((m_nPauseWord.load() & kPauseRequested) != 0) {
            // A plain store drops the request bit and sets the paused bit in one step, so each
            // request is acknowledged once. It comes before the event, so the caller of Pause
            // wakes to a word that already says paused.
            m_nPauseWord.store(kPaused);
            SysSetEvent(m_hPauseAck);
        }
        if ((m_nPauseWord.load() & kPaused) != 0) {
            continue;
        }
        IOLCBNAction* request = TakeFirst();
        if (request == nullptr) {
            continue;
        }
        // The pointer is loaded once, so a hook removed between the test and the call cannot turn
        // into a null call.
        if (PFNRequestHook hook = g_requestHook.load()) {
            hook(request);
        }
        for (CDemoNetWorker* worker : m_workers) {
            // The first worker that returns 0 has already set the result; Finish must follow it,
            // and the remaining workers are not asked.
            if (worker->ProcessAction(request) == 0) {
                request->Finish();
                break;
            }
        }
    }
    SysSetEvent(m_hExited);
}

// The old account is forgotten before the new name is checked, so a failure never leaves the
// previous user's folder in use. The flag is set last, when both name and path are complete.
int CDemoNetMgr::SetCurUser(const char16_t* account)
{
    std::memset(m_szCurUser, 0, sizeof(m_szCurUser));
    std::memset(m_szCurUserPath, 0, sizeof(m_szCurUserPath));
    m_bHasCurUser = 0;
    if (account == nullptr) {
        return 0;
    }
    char name[64] = {};
    if (OLSafeNameToGBK(account, 64, name, sizeof(name)) != 0) {
        return -4;
    }
    if (DemoNetFormatPath(m_szCurUserPath, "%s%s/", m_szRoot, name) != 0) {
        return -1;
    }
    std::memcpy(m_szCurUser, name, sizeof(name));
    m_bHasCurUser = 1;
    return 0;
}

int CDemoNetMgr::GetUserPath(const char16_t* account, char* out512)
{
    std::memset(out512, 0, 512);
    char name[64] = {};
    if (account == nullptr || OLSafeNameToGBK(account, 64, name, sizeof(name)) != 0) {
        return -4;
    }
    return DemoNetFormatPath(out512, "%s%s/", m_szRoot, name);
}

void CDemoNetMgr::NewPicName(char16_t* out64)
{
    _taguuid_t id;
    SysUuidGenerate(&id);
    // 32 digits and the terminator. The digits are plain ASCII, so widening them one by one is
    // enough, and the cleared rest of the output ends the text.
    char hex[33];
    DemoNetUuidStr(&id, hex);
    std::memset(out64, 0, 64 * sizeof(char16_t));
    for (int i = 0; i < 32; ++i) {
        out64[i] = static_cast<char16_t>(hex[i]);
    }
}

namespace {
// Indexed by EDemoNetUnitKind, so the order must follow that enum. The names are part of the
// stored layout: changing one cuts off the files already there.
const char* const kUnitFolder[4] = {"viskin", "viunit", "diagunit", "warnunit"};
}

int CDemoNetMgr::GetUnitListFile(int kind, char* out512)
{
    if (kind < 0 || kind > 3) {
        std::memset(out512, 0, 512);
        return -4;
    }
    return DemoNetFormatPath(out512, "%s%s/mgr.db", m_szRoot, kUnitFolder[kind]);
}

int CDemoNetMgr::GetUnitDownloadsFile(int kind, char* out512)
{
    if (kind < 0 || kind > 3) {
        std::memset(out512, 0, 512);
        return -4;
    }
    return DemoNetFormatPath(out512, "%s%s/downloads.db", m_szRoot, kUnitFolder[kind]);
}

// Kind 2 gives root + "diagunit/unint_" + 32 hex digits + "/unit.db". Every unit has a folder of
// its own, shared by all accounts because the path starts at the root.
int CDemoNetMgr::GetUnitFile(int kind, const _taguuid_t* unitId, char* out512)
{
    if (kind < 0 || kind > 3 || unitId == nullptr) {
        std::memset(out512, 0, 512);
        return -4;
    }
    char hex[33];
    DemoNetUuidStr(unitId, hex);
    return DemoNetFormatPath(out512, "%s%s/unint_%s/unit.db", m_szRoot, kUnitFolder[kind], hex);
}

int CDemoNetMgr::GetUnitPicFile(int kind, const char16_t* picName, char* out512)
{
    std::memset(out512, 0, 512);
    char name[64] = {};
    // The picture name comes from a request and becomes part of a path, so it passes the same name
    // conversion as an account name before use.
    if ((kind != DEMO_UNIT_SKIN && kind != DEMO_UNIT_VI) || picName == nullptr
        || OLSafeNameToGBK(picName, 64, name, sizeof(name)) != 0) {
        return -4;
    }
    return DemoNetFormatPath(out512, "%s%s/pic/%s.png", m_szRoot, kUnitFolder[kind], name);
}
