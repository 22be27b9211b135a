/*
 * Surrounds a controller with fakes that note their calls in one log, so a test can check which
 * parts were called and in what order across threads. A test sets the public switches of
 * CFakeFactory, and the factory's Create methods carry them into the parts they hand out. The test
 * then pushes codes into the session, which the controller's thread takes one per Run, and waits
 * on the log for the effect. Values a test reads after such a wait are mostly stored before the
 * entry is written. The log lives in the factory and must outlast the parts that hold a pointer to
 * it.
 */
#pragma once
// Stand-ins for the parts the controller gets from other folders (session
// worker, managers, storage, back end, pack installer, adapter workers),
// all writing into one shared log, and a recorder of the global events.
// They live in tests only.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "online/core/COLCtrlFactory.h"
#include "online/core/COLMgr.h"
#include "online/core/IOLCBSMgrSinkUser.h"
#include "StoUserSinkStub.h"
#include "online/core/IOLDataChunnelLog.h"
#include "online/core/IOLDeviceFileOpt.h"
#include "online/core/IOLIFDeviceFileOptListenerSink.h"
#include "online/core/IOLInitPackData.h"
#include "online/core/IOLSessionWorker.h"
#include "online/core/IOLUserVehicleSel.h"
#include "online/core/IOLVehicleTypeCatalogue.h"
#include "online/core/api/OLIFSinkRecords.h"
#include "systemlib/system/systemapi.h"
#include "tests/WaitKit.h"

namespace OLCtrlTest {

// How long a test waits for the logic thread to reach a point before it
// gives up; only a guard against a hang, never a pace.
constexpr auto kGuard = std::chrono::seconds(static_cast<int>(kvtest::kWaitSeconds));

// Entries are only ever appended, under one mutex, so their order is the order of the calls over
// all threads, an index once found stays right and a count never falls.
class CLog {
public:
    void Add(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_entries.push_back(entry);
        // Wakes every waiter, since each may be waiting for a different entry and has to look for
        // itself.
        m_cv.notify_all();
    }
    // Returns a copy, so a test can walk through it while other threads go on adding.
    std::vector<std::string> Entries()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_entries;
    }
    int Count(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return static_cast<int>(std::count(m_entries.begin(), m_entries.end(), entry));
    }
    // Index of the first such entry, -1 when absent.
    int IndexOf(const std::string& entry)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        auto it = std::find(m_entries.begin(), m_entries.end(), entry);
        return it == m_entries.end() ? -1 : static_cast<int>(it - m_entries.begin());
    }
    // Counts from the start of the log and not from the call, so waiting for a second occurrence
    // takes count 2. An entry already there returns true at once, and false means that kGuard ran
    // out.
    bool WaitFor(const std::string& entry, int count = 1)
    {
        std::unique_lock<std::mutex> lock(m_lock);
        return m_cv.wait_for(lock, kGuard, [&] {
            return std::count(m_entries.begin(), m_entries.end(), entry) >= count;
        });
    }
    // The entries that begin with the prefix, in order.
    std::vector<std::string> With(const std::string& prefix)
    {
        std::vector<std::string> out;
        // Works on the copy from Entries, which takes and releases the lock itself; holding m_lock
        // here as well would deadlock, as the mutex is not recursive.
        for (const std::string& e : Entries()) {
            // A search limited to position 0 is a test for the beginning. The prefix "session.1"
            // finds both "session.1000" and "session.1005".
            if (e.rfind(prefix, 0) == 0) {
                out.push_back(e);
            }
        }
        return out;
    }

private:
    std::mutex m_lock;
    std::condition_variable m_cv;
    std::vector<std::string> m_entries;
};

// The global event table over the log: "event.<code>", with the tick of each.
class CEventRecorder {
public:
    explicit CEventRecorder(CLog* log) : m_log(log) {}

    // The table carries this recorder as its context, so the recorder must stay at its address for
    // as long as the table is in use. The lambdas capture nothing, which is what lets them become
    // plain function pointers.
    tagOLIFGobalSink_t Table()
    {
        tagOLIFGobalSink_t t;
        // Callbacks not set below stay null.
        std::memset(&t, 0, sizeof(t));
        t.context = this;
        t.OnStarted = [](void* c) { Self(c)->Add(1); };
        t.OnExited = [](void* c) { Self(c)->Add(2); };
        t.OnUserLoginedFailed = [](void* c, int error) {
            // The value is stored before Add writes the log entry, so a test woken by "event.3"
            // already reads the right error.
            Self(c)->m_lastValue.store(error);
            Self(c)->Add(3);
        };
        t.OnUserLoginedOnline = [](void* c, int online, const tagOLUserEncourageStatusInfo_t* s) {
            Self(c)->m_lastValue.store(online);
            // A score of -1 stands for an event that came without a status.
            Self(c)->m_lastScore.store(s != nullptr ? s->score : -1);
            Self(c)->Add(4);
        };
        t.OnUserOnline = [](void* c, const tagOLUserEncourageStatusInfo_t* s) {
            Self(c)->m_lastScore.store(s != nullptr ? s->score : -1);
            Self(c)->Add(5);
        };
        t.OnUserLogout = [](void* c) { Self(c)->Add(6); };
        return t;
    }
    // Gives the tick of the first event with this code; later ones of the same code are passed
    // over, and 0 means there was none.
    uint32_t TickOf(int code)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        for (size_t i = 0; i < m_codes.size(); ++i) {
            if (m_codes[i] == code) {
                return m_ticks[i];
            }
        }
        return 0;
    }
    int LastValue() const { return m_lastValue.load(); }
    int LastScore() const { return m_lastScore.load(); }

private:
    static CEventRecorder* Self(void* c) { return static_cast<CEventRecorder*>(c); }
    // Code and tick are in place before the log entry appears, so a test that waited for "event.4"
    // can call TickOf(4) at once. The inner block releases m_lock before the log takes its own, so
    // the two locks are never held together.
    void Add(int code)
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            m_codes.push_back(code);
            m_ticks.push_back(SysGetTickCount());
        }
        m_log->Add("event." + std::to_string(code));
    }

    CLog* m_log;
    std::mutex m_lock;
    // Runs parallel to m_ticks: the same index belongs to the same event, and both grow under one
    // lock.
    std::vector<int> m_codes;
    std::vector<uint32_t> m_ticks;
    std::atomic<int> m_lastValue{0};
    std::atomic<int> m_lastScore{0};
};

// A session worker that settles the first login at a given tick and then
// answers the session codes the test pushes, one per step.
class CFakeSession final : public IOLSessionWorker {
public:
    CFakeSession(CLog* log, uint32_t settleAfter) : m_log(log), m_settleAfter(settleAfter)
    {
        std::memset(&m_result, 0, sizeof(m_result));
        std::memset(m_name, 0, sizeof(m_name));
        SysWcsCpy(m_name, 64, u"TessavroneDef");
    }
    ~CFakeSession() override { m_log->Add("session.delete"); }

    // Each step passes up to three stages: until the login settles it answers 10, then once 1000;
    // after a logout it may answer 1005; otherwise it takes the next pushed code, or answers 10
    // when there is none. The whole step holds m_lock, so a hook or change called from here must
    // not call Push, HoldStart or another method that locks.
    int Run() override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_runs.fetch_add(1);
        if (!m_settled) {
            if (!m_firstRunSeen) {
                // The login settles this long after the worker's first step.
                m_firstRunSeen = true;
                m_settleTick = SysGetTickCount() + m_settleAfter;
            }
            // Before the settle tick the unsigned difference wraps to a huge number: at tick 100
            // with settling due at 150 it is 0xFFFFFFCE, above the limit, so the step answers 10.
            // From 150 on it is small. This keeps working when the tick counter itself wraps.
            if (m_holdStart || SysTickDiff(SysGetTickCount(), m_settleTick) > 0x7FFFFFFFu) {
                return 10;
            }
            m_settled = true;
            m_settledAt = SysGetTickCount();
            m_log->Add("session.1000");
            return 1000;
        }
        // A tick of 0 means no logout yet. With m_answer1005After at 2 the hook runs on three
        // steps and the third answers 1005, which leaves the counter at -1 and this stage switched
        // off. Steps before that go on to the pushed codes below.
        if (m_logoutTick.load() != 0 && m_answer1005After >= 0) {
            if (m_onLogoutStep) {
                m_onLogoutStep();
            }
            if (m_answer1005After-- == 0) {
                m_log->Add("session.1005");
                return 1005;
            }
        }
        if (m_script.empty()) {
            return 10;
        }
        int code = m_script.front();
        m_script.pop_front();
        // The two queues are taken from together, because entry n of m_atStep belongs to code n of
        // m_script.
        std::function<void(CFakeSession*)> atStep = std::move(m_atStep.front());
        m_atStep.pop_front();
        if (atStep) {
            atStep(this);
        }
        // The entry is written after the change but before the code is returned, so seeing it in
        // the log does not yet mean that the controller has acted on the code.
        m_log->Add("session." + std::to_string(code));
        return code;
    }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    // Registering and logging in are only noted; what comes of them is decided by the codes and
    // state the test pushes.
    int RegisterAccount(const char16_t*, const char16_t*, const tagOLUserSecondaryInfo_t*) override
    {
        m_log->Add("session.register");
        return 0;
    }
    int LoginAccount(const char16_t*, const char16_t*) override
    {
        m_log->Add("session.login");
        return 0;
    }
    // Holds the log-off only for flag 0 with m_holdLogoff set, and gives the prepared answer
    // either way. The ticks are stored before the log entry, so a test that waited for
    // "session.logout0" can read them.
    int LogoutAccount(int flag) override
    {
        if (flag == 0 && m_holdLogoff) {
            m_logoffHeld.store(true);
        }
        m_logoutTick.store(SysGetTickCount());
        // A second copy of the tick goes outside the worker, so a test can still read it after the
        // controller has deleted the session.
        if (m_pLogoutTickOut != nullptr) {
            m_pLogoutTickOut->store(SysGetTickCount());
        }
        m_log->Add("session.logout" + std::to_string(flag));
        return m_logoutAnswer.load();
    }
    int IsLogoutHeld() override { return m_logoffHeld.load() ? 1 : 0; }
    void ReleaseLogout() override
    {
        // The exchange lets one call alone see the held state, so a repeated release neither moves
        // the tick nor adds a log entry.
        if (m_logoffHeld.exchange(false)) {
            m_releaseTick.store(SysGetTickCount());
            m_log->Add("session.release");
        }
    }
    // The caller's buffer must have room for 64 characters, the size of m_name.
    int GetCurAccount(char16_t* out) override
    {
        std::lock_guard<std::mutex> lock(m_lock);
        SysWcsCpy(out, 64, m_name);
        return 0;
    }
    const char16_t* GetCurAccountName() override { return m_name; }
    int GetState() override { return m_state.load(); }
    int GetErrorCode() override { return m_error.load(); }
    const tagOLUserLoginResult_t* GetLoginResult() override { return &m_result; }

    // Test side: change the session and push codes (the push publishes the change).
    void Push(int code, std::function<void(CFakeSession*)> change = {})
    {
        // The change runs under the same lock as Run, so a step sees it together with the code or
        // sees neither. It must therefore use members and SetName, not the methods that lock.
        std::lock_guard<std::mutex> lock(m_lock);
        if (change) {
            change(this);
        }
        m_script.push_back(code);
        // An empty function keeps m_atStep as long as m_script; without it a later PushAtStep
        // would be run at the wrong code.
        m_atStep.emplace_back();
    }
    // The same, the change made inside the step that answers the code, as the
    // real session changes its state only inside its own step.
    void PushAtStep(int code, std::function<void(CFakeSession*)> change)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_script.push_back(code);
        m_atStep.push_back(std::move(change));
    }
    // Takes no lock, because it is meant to be called from a change that already runs under
    // m_lock, or before the controller gets the session.
    void SetName(const char16_t* name) { SysWcsCpy(m_name, 64, name); }
    // While held, the login stays unsettled even past its tick. The delay still counts from the
    // first step, so after a late release the next Run settles at once.
    void HoldStart(bool hold)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_holdStart = hold;
    }
    uint32_t SettleTick()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_settleTick;
    }
    // The tick of the step that really settled the login, while SettleTick is the planned one; a
    // hold or slow stepping sets them apart. Both are 0 until known.
    uint32_t SettledAt()
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_settledAt;
    }
    int Runs() const { return m_runs.load(); }

    std::atomic<int> m_state{OL_SESSION_DEFAULT_USER};
    std::atomic<int> m_error{0};
    std::atomic<int> m_logoutAnswer{0};
    std::atomic<uint32_t> m_logoutTick{0};
    std::atomic<uint32_t>* m_pLogoutTickOut = nullptr;  // outlives the worker
    // A user's log-off (flag 0) is held until the controller releases it,
    // as the account's session holds it; the tick of that release.
    bool m_holdLogoff = false;
    std::atomic<bool> m_logoffHeld{false};
    std::atomic<uint32_t> m_releaseTick{0};
    // After a logout: answer 1005 at this many steps (-1 never), calling the
    // hook at each of them on the logic thread.
    int m_answer1005After = -1;
    std::function<void()> m_onLogoutStep;
    tagOLUserLoginResult_t m_result;

private:
    CLog* m_log;
    std::mutex m_lock;
    uint32_t m_settleAfter;
    uint32_t m_settleTick = 0;
    bool m_firstRunSeen = false;
    uint32_t m_settledAt = 0;
    bool m_settled = false;
    bool m_holdStart = false;
    std::deque<int> m_script;
    std::deque<std::function<void(CFakeSession*)>> m_atStep;
    std::atomic<int> m_runs{0};
    char16_t m_name[64];
};

// One of the six managers; notes its calls. The close hook lets a test act
// while the controller has the managers closed.
class CFakeMgr : public COLMgr {
public:
    // Takes the address of the hook and not a copy, so a hook the test sets after the managers
    // were created still counts. The pointer must not be null, though the function behind it may
    // be empty.
    CFakeMgr(CLog* log, std::string name, std::function<void(const std::string&)>* closeHook)
        : m_log(log), m_name(std::move(name)), m_closeHook(closeHook)
    {
        m_log->Add(m_name + ".create");
    }
    ~CFakeMgr() override { m_log->Add(m_name + ".delete"); }
    int Open(int online, const tagOLUserLoginResult_t*) override
    {
        m_log->Add(m_name + ".Open" + std::to_string(online));
        return 0;
    }
    int SetOnline(const tagOLUserLoginResult_t*) override
    {
        m_log->Add(m_name + ".SetOnline");
        return 0;
    }
    int Close() override
    {
        m_log->Add(m_name + ".Close");
        // Runs after the Close entry and before Close returns, on the closing thread, so the test
        // acts while the controller is still in the middle of closing.
        if (*m_closeHook) {
            (*m_closeHook)(m_name);
        }
        return 0;
    }
    int Run() override { return 0; }
    int EnterFGRun() override
    {
        m_log->Add(m_name + ".EnterFGRun");
        return 0;
    }
    int EnterBGPause() override
    {
        m_log->Add(m_name + ".EnterBGPause");
        return 0;
    }

protected:
    CLog* m_log;
    std::string m_name;
    std::function<void(const std::string&)>* m_closeHook;
};

// One object in two roles: the user manager and the vehicle selection. The selection answers -17
// and leaves the caller's id as it was.
class CFakeUserMgr final : public CFakeMgr, public IOLUserVehicleSel {
public:
    using CFakeMgr::CFakeMgr;
    int CloseConnection() override
    {
        m_log->Add("User.CloseConnection");
        return 0;
    }
    int GetCurSelVehicle(_taguuid_t*) override { return -17; }
};

// Notes what the controller stores for the user, with the count, flag or version attached to the
// entry, so a test can check the value through the log alone.
class CFakeStoUser final : public CStoUserSinkStub {
public:
    explicit CFakeStoUser(CLog* log) : m_log(log) {}
    void SetUserInfo(const tagOLCBNUserInfo_t*) override { m_log->Add("stouser.SetUserInfo"); }
    void SetVehicles(int count, const tagOLCBNVehicleInfo_t*) override
    {
        m_log->Add("stouser.SetVehicles" + std::to_string(count));
    }
    void SetEncourageStatus(const int32_t* s) override
    {
        // Logs the second element, so the caller's array must hold at least two.
        m_log->Add("stouser.SetEncourageStatus" + std::to_string(s[1]));
    }
    void SetUserDataVersion(int version) override
    {
        // Stored before it is logged, so a test that waited for the entry gets the new version
        // from GetUserDataVersion.
        m_version.store(version);
        m_log->Add("stouser.SetUserDataVersion" + std::to_string(version));
    }
    int GetUserDataVersion() override { return m_version.load(); }
    void SetUserInfoModified(int flag) override { m_log->Add("stouser.SetUserInfoModified" + std::to_string(flag)); }
    void SetVehicleInfoModified(int flag) override
    {
        m_log->Add("stouser.SetVehicleInfoModified" + std::to_string(flag));
    }

    std::atomic<int> m_version{0};

private:
    CLog* m_log;
};

// The storage manager: a fixed list of local accounts and the user controller.
class CFakeStorage final : public IOLCBSMgrSink {
public:
    explicit CFakeStorage(CLog* log) : m_user(log), m_log(log) {}

    int Start() override { return Note("sto.Start"); }
    int Stop() override { return Note("sto.Stop"); }
    int AddUser(const tagOLCBNUserAccount_t*) override { return -1; }
    int GetUserCnt() override { return static_cast<int>(m_users.size()); }
    const char16_t* GetUserAccountAt(int index) override
    {
        // The pointer leads into m_users and holds only while that list is unchanged; an index out
        // of range gives null.
        return index >= 0 && index < GetUserCnt() ? m_users[index].c_str() : nullptr;
    }
    const char16_t* GetUserPWAt(int) override { return nullptr; }
    const char16_t* GetUserPWByAccount(const char16_t*) override { return nullptr; }
    int IsUserExist(const char16_t*) override { return 0; }
    int SetLastStartupUser(const char16_t*) override { return 0; }
    const char16_t* GetLastStartupUser() override { return u""; }
    int HasLastStartupUser() override { return 0; }
    int OpenUser(const char16_t*) override
    {
        // From here until CloseUser the user controller can be had from GetStoCtrlUser; outside
        // that span it answers null.
        m_open.store(true);
        return Note("sto.OpenUser");
    }
    int CloseUser() override
    {
        m_open.store(false);
        return Note("sto.CloseUser");
    }
    int UpdateUserPassword(const char16_t*, const char16_t*) override { return 0; }
    IOLCBSMgrSinkVISkin* GetStoCtrlVISkin() override { return nullptr; }
    IOLCBSMgrSinkVI* GetStoCtrlVI() override { return nullptr; }
    IOLCBSMgrSinkDiag* GetStoCtrlDiag() override { return nullptr; }
    IOLCBSMgrSinkWarn* GetStoCtrlWarn() override { return nullptr; }
    IOLCBSMgrSinkDriveRecord* GetStoCtrlDriveRecord() override { return nullptr; }
    IOLCBSMgrSinkFuel* GetStoCtrlFuel() override { return nullptr; }
    IOLCBSMgrSinkUser* GetStoCtrlUser() override { return m_open.load() ? &m_user : nullptr; }
    int Pause() override { return Note("sto.Pause"); }
    int Resume() override { return Note("sto.Resume"); }
    int EnterBGRun() override { return Note("sto.EnterBGRun"); }
    int SetDeviceSoftware(const char16_t*, const char*) override { return 0; }
    int GetDeviceSoftwareVersion(char16_t*) override { return -17; }
    int GetDeviceSoftwareFile(char*) override { return -17; }

    // Read without a lock, so the test fills it before the controller starts.
    std::vector<std::u16string> m_users;
    CFakeStoUser m_user;

private:
    int Note(const char* what)
    {
        m_log->Add(what);
        return 0;
    }
    CLog* m_log;
    std::atomic<bool> m_open{false};
};

class CFakeNetSink final : public IOLCBNMgrSink {
public:
    // The name goes in front of each entry, which keeps the built-in sink ("net.Start") apart from
    // the wrapper ("bridge.Start") in the same log.
    explicit CFakeNetSink(CLog* log, std::string name = "net") : m_log(log), m_name(std::move(name)) {}
    int Start() override { return Note("Start"); }
    int Stop() override { return Note("Stop"); }
    int Pause() override { return Note("Pause"); }
    int Resume() override { return Note("Resume"); }
    IOLCBNMgrSinkUser* GetUserSink() override { return nullptr; }
    IOLCBNMgrSinkSample* GetSampleSink() override { return nullptr; }
    IOLCBNMgrSinkMB* GetMBSink() override { return nullptr; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return nullptr; }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return nullptr; }
    IOLCBNMgrSinkStat* GetStatSink() override { return nullptr; }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return nullptr; }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return nullptr; }
    int SearchDeviceVersion(IOLCBNAction*) override { return -1; }
    int DownloadDeviceSoftware(IOLCBNAction*) override { return -1; }

private:
    int Note(const char* what)
    {
        m_log->Add(m_name + "." + what);
        return 0;
    }
    CLog* m_log;
    std::string m_name;
};

// Answers fixed counts, 7 brands and 3 groups, by which a test can tell that a reply came from
// this catalogue. The lookups fill in nothing, not even those that answer 0.
class CFakeCatalogue final : public IOLVehicleTypeCatalogue {
public:
    int GetBrandCnt() override { return 7; }
    int GetBrandAtIdx(int, tagOLVehicleTypeInfo_t*) override { return 0; }
    int GetBrandById(int, tagOLVehicleTypeInfo_t*) override { return -17; }
    int GetGroupCntByBrandId(int) override { return 3; }
    int GetGroupAtIdx(int, int, tagOLVehicleTypeInfo_t*) override { return 0; }
    int GetGroupById(int, tagOLVehicleTypeInfo_t*) override { return -17; }
    int GetTypeCntByGroupId(int) override { return 0; }
    int GetTypeAtIdx(int, int, tagOLVehicleTypeInfo_t*) override { return -4; }
    int GetTypeById(int, tagOLVehicleTypeInfo_t*) override { return -1; }
};

// The pack installer: lists of unit-pack files the test wrote.
class CFakePack final : public IOLInitPackData {
public:
    // Keeps pointers to the lists and the catalogue and copies none of them, so they must outlive
    // the pack. The catalogue may be null.
    CFakePack(CLog* log, const std::vector<std::string>* vi, const std::vector<std::string>* skins,
              IOLVehicleTypeCatalogue* catalogue)
        : m_log(log), m_vi(vi), m_skins(skins), m_catalogue(catalogue)
    {
    }
    ~CFakePack() override { m_log->Add("pack.delete"); }
    // A single step does the whole install. Only the catalogue waits for it: GetVTInfo gives null
    // before, while the pack counts can be read at any time.
    int Run() override
    {
        m_log->Add("pack.Run");
        m_ran.store(true);
        return 0;
    }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    const char* GetConfigFile() override { return nullptr; }
    const char* GetDefUserFile() override { return nullptr; }
    IOLVehicleTypeCatalogue* GetVTInfo() override { return m_ran.load() ? m_catalogue : nullptr; }
    int GetSkinPackCnt() override { return static_cast<int>(m_skins->size()); }
    int GetSkinPackAt(int index, Obd2Core::tagDataPack_t* pack) override { return At(*m_skins, index, pack); }
    int GetVIUnitPackCnt() override { return static_cast<int>(m_vi->size()); }
    int GetVIUnitPackAt(int index, Obd2Core::tagDataPack_t* pack) override { return At(*m_vi, index, pack); }
    int GetDiagUnitPackCnt() override { return 0; }
    int GetDiagUnitPackAt(int, Obd2Core::tagDataPack_t*) override { return -4; }
    int GetWarnUnitPackCnt() override { return 0; }
    int GetWarnUnitPackAt(int, Obd2Core::tagDataPack_t*) override { return -4; }

private:
    // Answers -4 for an index outside the list and leaves the pack untouched. Otherwise the pack
    // is zeroed first, so the fields other than isFile and path are 0.
    static int At(const std::vector<std::string>& list, int index, Obd2Core::tagDataPack_t* pack)
    {
        if (index < 0 || index >= static_cast<int>(list.size())) {
            return -4;
        }
        std::memset(pack, 0, sizeof(*pack));
        pack->isFile = 1;
        SysStrCpy(pack->path, sizeof(pack->path), list[index].c_str());
        return 0;
    }
    CLog* m_log;
    const std::vector<std::string>* m_vi;
    const std::vector<std::string>* m_skins;
    IOLVehicleTypeCatalogue* m_catalogue;
    std::atomic<bool> m_ran{false};
};

class CFakeDataChunnelLog final : public IOLDataChunnelLog {
public:
    explicit CFakeDataChunnelLog(CLog* log) : m_log(log) {}
    int Run() override { return 10; }
    int Pause() override
    {
        m_log->Add("chunnellog.Pause");
        return 0;
    }
    int Resume() override
    {
        m_log->Add("chunnellog.Resume");
        return 0;
    }
    // Only keeps the switch, so a test can read from m_enabled or IsEnabled what the controller
    // last asked for.
    void Enable(int on) override { m_enabled.store(on); }
    int IsEnabled() override { return m_enabled.load(); }
    int BeginIter() override { return 0; }
    int EndIter() override { return 0; }
    int GetRecordCount() override { return 5; }
    int GetRecordByIdx(int, tagOLDataChunnelLogRecord_t*) override { return -4; }
    int GetRecordFilePathByIdx(int, char*) override { return -4; }
    int GetRecordFilePathByRecord(const tagOLDataChunnelLogRecord_t*, char*) override { return -4; }
    int DelRecord(const tagOLDataChunnelLogRecord_t*) override { return -4; }
    int DelRecordByIdx(int) override { return -4; }
    int DelAllRecord() override { return 0; }

    std::atomic<int> m_enabled{0};

private:
    CLog* m_log;
};

class CFakeDeviceFileOpt final : public IOLDeviceFileOpt {
public:
    CFakeDeviceFileOpt(CLog* log, int beginAnswer) : m_log(log), m_beginAnswer(beginAnswer) {}
    int Run() override { return 10; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int Begin(IOLIFDeviceFileOptListenerSink* listener) override
    {
        m_log->Add("files.Begin");
        // The listener is kept only when Begin succeeds, so with a failing answer m_listener stays
        // null.
        if (m_beginAnswer == 0) {
            m_listener.store(listener);
        }
        return m_beginAnswer;
    }
    int RecvStat() override { return 0; }
    int GetNeedSyncFileCount(int* count) override
    {
        *count = 0;
        return 0;
    }
    int GetNeedSyncFileAtIdx(int, tagOLDeviceTourRecordIdx_t*) override { return -4; }
    int GetNeedSyncFileAtID(int, tagOLDeviceTourRecordIdx_t*) override { return -17; }
    int GetNeedSyncFileStatus(int, int*, int*) override { return -17; }
    // Together with the count of 0 above, this describes a device that has nothing left to sync.
    int IsAllNeedSyncFileFinished(int* out) override
    {
        *out = 1;
        return 0;
    }
    int SyncFiles(int, const int*) override { return 0; }
    int DelFiles(int, const int*) override { return 0; }
    int End() override
    {
        // Cleared before the entry is logged, so a test that waited for "files.End" finds no
        // listener any more.
        m_listener.store(nullptr);
        m_log->Add("files.End");
        return 0;
    }

    std::atomic<IOLIFDeviceFileOptListenerSink*> m_listener{nullptr};

private:
    CLog* m_log;
    int m_beginAnswer;
};

// The factory the tests register: fakes for every part, the real vehicle core
// with its diagnosis and warning unit controllers, and on request the real
// pack installer.
class CFakeFactory final : public COLCtrlFactory {
public:
    CFakeFactory() : m_storage(&m_log), m_net(&m_log) {}

    IOLCBSMgrSink* CreateStorage() override { return &m_storage; }
    // Only noted, because the storage is a member of the factory; a test can still look at it
    // after the controller has let it go.
    void DeleteStorage(IOLCBSMgrSink*) override { m_log.Add("sto.delete"); }
    IOLCBNMgrSink* GetDemoNetSink() override { return &m_net; }
    IOLCBNMgrSink* CreateNetSinkWrapper(const tagOLCBNSinkMgr_t*) override
    {
        m_log.Add("bridge.create");
        return new CFakeNetSink(&m_log, "bridge");
    }
    void DeleteNetSinkWrapper(IOLCBNMgrSink* sink) override
    {
        m_log.Add("bridge.delete");
        // Cast back to the type that CreateNetSinkWrapper made, so the delete runs on the class
        // that was allocated.
        delete static_cast<CFakeNetSink*>(sink);
    }
    void ReleaseDemoNetSink() override { m_log.Add("demo.release"); }
    IOLInitPackData* CreateInitPackData(const char* src, int language) override
    {
        if (m_realPack) {
            // Goes past the fake to the base factory, which builds the real installer from the
            // given source and language.
            return COLCtrlFactory::CreateInitPackData(src, language);
        }
        return new CFakePack(&m_log, &m_viPacks, &m_skinPacks, m_withCatalogue ? &m_catalogue : nullptr);
    }
    IOLSessionWorker* CreateSessionWorker() override
    {
        // Every switch is copied in before the session is published or returned, so the
        // controller's first Run already sees them. Changing a switch later affects only the next
        // session created.
        auto* s = new CFakeSession(&m_log, m_settleAfter);
        s->HoldStart(m_holdStart);
        if (!m_accountName.empty()) {
            s->SetName(m_accountName.c_str());
        }
        s->m_state.store(m_startState);
        s->m_pLogoutTickOut = &m_lastLogoutTick;
        s->m_answer1005After = m_answer1005After;
        s->m_onLogoutStep = m_onLogoutStep;
        s->m_holdLogoff = m_holdLogoff;
        // Published last, once the session is fully set up, since the test's thread may take the
        // pointer as soon as it is there.
        m_session.store(s);
        return s;
    }
    COLMgr* CreateMgrUser(IOLIFUserMgr** ops, IOLUserVehicleSel** sel) override
    {
        // The same object goes out twice, as the return value and through sel, so it must be
        // deleted only once. There is no operations interface, hence the null in ops.
        auto* m = new CFakeUserMgr(&m_log, "User", &m_closeHook);
        *ops = nullptr;
        *sel = m;
        return m;
    }
    // A maker set by the test takes over completely, including what goes into ops; the fake sets
    // ops to null.
    COLMgr* CreateMgrVI(IOLIFVIMgr** ops) override { return m_makeVI ? m_makeVI(ops) : Mgr("VI", ops); }
    COLMgr* CreateMgrDiag(IOLIFDiagMgr** ops) override { return Mgr("Diag", ops); }
    COLMgr* CreateMgrWarn(IOLIFWarnMgr** ops) override { return m_makeWarn ? m_makeWarn(ops) : Mgr("Warn", ops); }
    COLMgr* CreateMgrDR(IOLIFDRMgr** ops) override { return Mgr("DR", ops); }
    COLMgr* CreateMgrFuel(IOLIFFuelMgr** ops) override { return Mgr("Fuel", ops); }
    IOLDataChunnelLog* CreateDataChunnelLog() override
    {
        auto* l = new CFakeDataChunnelLog(&m_log);
        m_chunnelLog.store(l);
        return l;
    }
    IOLDeviceFileOpt* CreateDeviceFileOpt() override
    {
        // Null stands for a controller without a device file part, which is the default here.
        if (!m_withFileOpt) {
            return nullptr;
        }
        auto* f = new CFakeDeviceFileOpt(&m_log, m_fileOptBeginAnswer);
        m_fileOpt.store(f);
        return f;
    }

    // The latest session, or null before the first. The controller owns it, so the pointer may be
    // used only until "session.delete" appears in the log.
    CFakeSession* Session() { return m_session.load(); }

    // Declared before the storage and the net sink, which take its address in the constructor:
    // members are built in this order and destroyed in reverse, so the log is there for both
    // throughout.
    CLog m_log;
    CFakeStorage m_storage;
    CFakeNetSink m_net;
    CFakeCatalogue m_catalogue;
    // The fake pack reads both lists through pointers and without a lock, so they are filled
    // before the controller starts.
    std::vector<std::string> m_viPacks;
    std::vector<std::string> m_skinPacks;
    std::u16string m_accountName;
    uint32_t m_settleAfter = 0;
    bool m_holdStart = false;
    int m_startState = OL_SESSION_DEFAULT_USER;
    int m_answer1005After = -1;
    std::function<void()> m_onLogoutStep;
    bool m_holdLogoff = false;  // the session holds a user's log-off
    bool m_withCatalogue = false;
    bool m_realPack = false;   // install the shipped pack instead of the fake lists
    bool m_withFileOpt = false;
    int m_fileOptBeginAnswer = 0;
    std::function<void(const std::string&)> m_closeHook;
    // A real warning manager instead of the fake one, when set.
    std::function<COLMgr*(IOLIFWarnMgr**)> m_makeWarn;
    // A real meter-board manager instead of the fake one, when set.
    std::function<COLMgr*(IOLIFVIMgr**)> m_makeVI;
    std::atomic<CFakeSession*> m_session{nullptr};
    // Written by whichever session was last logged out, and still readable after that session is
    // deleted.
    std::atomic<uint32_t> m_lastLogoutTick{0};
    std::atomic<CFakeDataChunnelLog*> m_chunnelLog{nullptr};
    std::atomic<CFakeDeviceFileOpt*> m_fileOpt{nullptr};

private:
    // A template because each manager has its own operations interface type, while the fake does
    // the same for all of them: null for the interface and a named CFakeMgr sharing the log and
    // the close hook.
    template <class T>
    COLMgr* Mgr(const char* name, T** ops)
    {
        *ops = nullptr;
        return new CFakeMgr(&m_log, name, &m_closeHook);
    }
};

} // namespace OLCtrlTest
