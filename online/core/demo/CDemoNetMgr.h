#pragma once
// The offline demo back end: answers every cloud request from its own files
// under "demo_net/" in the work folder, one request per 100 ms turn on a
// thread of its own. Requests are queued by the operations of the back-end
// interface (from "Obd2LogicMainThread"); all files and the current demo
// account are touched only by the demo thread.
#include <atomic>
#include <cstdint>
#include <deque>

#include "online/core/net/IOLCBNMgrSink.h"
#include "systemlib/system/systemapi.h"

struct _taguuid_t;
class CDemoNetWorker;
class CDemoNetWorkerUser;
class CDemoNetWorkerGroup;
class CDemoNetWorkerNotify;
class CDemoNetWorkerMB;
class CDemoNetWorkerDiag;
class CDemoNetWorkerWarn;
class CDemoNetWorkerSample;
class CDemoNetWorkerStat;
class CDemoNetWorkerGlobal;

// The kind of shared unit list a path is built for.
enum EDemoNetUnitKind { DEMO_UNIT_SKIN = 0, DEMO_UNIT_VI = 1, DEMO_UNIT_DIAG = 2, DEMO_UNIT_WARN = 3 };

class CDemoNetMgr final : public IOLCBNMgrSink {
public:
    // The single manager; the constructor reads the controller's work path
    // (OLGetWorkPath), so it is created only after the path was stored.
    static CDemoNetMgr* GetInstance();
    static void ReleaseInstance();

    CDemoNetMgr();
    ~CDemoNetMgr();

    // IOLCBNMgrSink
    int Start() override;
    int Stop() override;
    int Pause() override;
    int Resume() override;
    IOLCBNMgrSinkUser* GetUserSink() override;
    IOLCBNMgrSinkSample* GetSampleSink() override;
    IOLCBNMgrSinkMB* GetMBSink() override;
    IOLCBNMgrSinkDiag* GetDiagSink() override;
    IOLCBNMgrSinkWarn* GetWarnSink() override;
    IOLCBNMgrSinkStat* GetStatSink() override;
    IOLCBNMgrSinkGroup* GetGroupSink() override;
    IOLCBNMgrSinkNotify* GetNotifySink() override;
    int SearchDeviceVersion(IOLCBNAction* request) override;
    int DownloadDeviceSoftware(IOLCBNAction* request) override;

    // Appends a request at the end of the queue.
    int PushAction(IOLCBNAction* request);
    int GetQueueCount();

    // The current demo account (demo thread only). Null clears it. -4 for a
    // name that cannot be a folder name (nothing is current then).
    int SetCurUser(const char16_t* account);
    int HasCurUser() const { return m_bHasCurUser; }
    const char* GetCurUserPath() const { return m_szCurUserPath; }
    const char* GetRootPath() const { return m_szRoot; }

    // Folder of any demo account: root + GBK name + "/". -4 for an unsafe name
    // (out empty), -1 when it does not fit.
    int GetUserPath(const char16_t* account, char* out512);
    // A fresh picture name: 32 upper-case hex digits.
    void NewPicName(char16_t* out64);

    // Path builders (0, or -4/-1 with out empty).
    int GetUnitListFile(int kind, char* out512);
    // How often each shared unit of the kind was downloaded.
    int GetUnitDownloadsFile(int kind, char* out512);
    int GetUnitFile(int kind, const _taguuid_t* unitId, char* out512);
    // Only skins and meter-board units have pictures; an unsafe name is -4.
    int GetUnitPicFile(int kind, const char16_t* picName, char* out512);

    CDemoNetWorkerSample* GetSampleWorker() { return m_pWorkerSample; }

    // Test hook: called on the demo thread with each request just before it
    // is answered, so a test can hold a request in flight while it acts
    // (null: none).
    using PFNRequestHook = void (*)(IOLCBNAction* request);
    static void SetRequestHook(PFNRequestHook hook);

    // One turn of the thread, for the thread procedure.
    static void ThreadProc(void* arg);

private:
    void RunLoop();
    IOLCBNAction* TakeFirst();

    sysHandle m_hQueueLock;
    sysHandle m_hThread = nullptr;
    sysHandle m_hStop;
    sysHandle m_hExited;
    sysHandle m_hPauseAck;
    // Pause word: kPauseRequested set by Pause, replaced by kPaused in one
    // store by the thread, kPaused cleared by Resume.
    std::atomic<int> m_nPauseWord{0};
    std::atomic<int> m_bRunning{0};
    std::deque<IOLCBNAction*> m_queue;

    CDemoNetWorkerUser* m_pWorkerUser;
    CDemoNetWorkerGroup* m_pWorkerGroup;
    CDemoNetWorkerNotify* m_pWorkerNotify;
    CDemoNetWorkerMB* m_pWorkerMB;
    CDemoNetWorkerDiag* m_pWorkerDiag;
    CDemoNetWorkerWarn* m_pWorkerWarn;
    CDemoNetWorkerSample* m_pWorkerSample;
    CDemoNetWorkerStat* m_pWorkerStat;
    CDemoNetWorkerGlobal* m_pWorkerGlobal;
    CDemoNetWorker* m_workers[9];

    char m_szRoot[512] = {};
    char m_szCurUser[64] = {};
    char m_szCurUserPath[512] = {};
    int m_bHasCurUser = 0;
};
