/*
 * Gives a worker a complete surrounding in memory and records what it does there. One CHost owns
 * the call log, the vehicle, the core control and the storage; a worker reaches the vehicle
 * through the core control or asks the host for a temporary channel. Vehicle, core and channels
 * write to the same CCalls, so a test reads one ordered trace across them. Answers are plain
 * fields that a test sets before it steps the worker, and results come back through CSink or
 * CFileSink. CHeldNetSink stands apart from the host: it goes under a request manager and parks
 * the request pointers.
 */
#pragma once
// Stand-ins for what the adapter workers reach through their host: a core
// control with one vehicle whose connection state and adapter answers the
// test sets, temporary channels that count their opens and closes, a storage
// manager that keeps only the adapter software record, and a back end that
// holds the software requests until the test finishes them. Tests and the
// tour-file fuzz target only; free of the test framework for the latter.
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "core/dashboard/ICtrl.h"
#include "core/link/IKestrovane.h"
#include "core/link/IVehicleCtrl.h"
#include "online/core/IOLCBSMgrSink.h"
#include "online/core/IOLIFDeviceFileOptListenerSink.h"
#include "online/core/IOLIFSink.h"
#include "online/core/device/IOLDeviceWorkerHost.h"
#include "online/core/net/IOLCBNAction.h"
#include "online/core/net/IOLCBNMgrSink.h"
#include "systemlib/system/systemapi.h"

namespace dwtest {

// The calls the stand-ins saw, in order ("vehicle.X28", "channel.Open" ...).
class CCalls {
public:
    // The lock lets a worker's thread log while the test's thread reads.
    void Add(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_calls.push_back(s);
    }
    // Returns a copy, so the caller can compare it at leisure while further calls are added.
    std::vector<std::string> All()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        return m_calls;
    }
    // Compares whole entries, so counting "core.ATX28 open" does not pick up "core.ATX28 closed".
    int Count(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(m_mu);
        int n = 0;
        for (const auto& c : m_calls) n += c == s ? 1 : 0;
        return n;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(m_mu);
        m_calls.clear();
    }

private:
    std::mutex m_mu;
    std::vector<std::string> m_calls;
};

// Holds no logic of its own: the connection state changes only when a test writes it, and Start
// and Stop leave it alone.
class CFakeVehicle final : public Obd2Core::IKestrovane {
public:
    explicit CFakeVehicle(CCalls* calls) : m_calls(calls) {}
    int GetUuid(_taguuid_t* out) override
    {
        *out = id;
        return 0;
    }
    int SetConnectListen(Obd2Core::IVehicleConnectListen*) override { return 0; }
    int ClearConnectListen() override { return 0; }
    int Start(Obd2Core::IPSChunnel*, Obd2Core::IOSChunnel*, IOBD2DataChunnel*) override { return -1; }
    int Stop() override { return 0; }
    // The call is logged before the state is looked at, so a refused command shows in the trace
    // too. Only state 3 answers 0; the states below it answer -1.
    int DeviceSetX28() override
    {
        m_calls->Add("vehicle.X28");
        return state == 3 ? 0 : -1;
    }
    int DeviceGetID(char*) override { return -1; }
    // Keeps the listener but never calls it, which leaves the progress and the end to the test.
    // The path goes straight into a string and must not be null.
    int DeviceUpdateSoftware(IObd2DevicesoftWareUpdateListener* l, const char* path) override
    {
        m_calls->Add(std::string("vehicle.Update ") + path);
        updateListener = l;
        return updateAnswer;
    }
    int DeviceSetSwitchX08(int32_t) override { return -1; }
    // The listener is stored for a test to call and stays valid until DeviceFileOptEnd clears it.
    // Starting a session never fails here.
    int DeviceFileOptBegin(Obd2Core::IVehicleDeviceFileOptListener* l) override
    {
        m_calls->Add("vehicle.FileBegin");
        fileListener = l;
        return 0;
    }
    int DeviceFileOptList() override
    {
        m_calls->Add("vehicle.FileList");
        return 0;
    }
    // Logs the record's name, which must be zero-terminated. The answer covers only the acceptance
    // of the request; the outcome would come through the file listener.
    int DeviceFileOptDownload(const tagOBD2DeviceTourRecordIdx_t* r) override
    {
        m_calls->Add(std::string("vehicle.Download ") + r->szName);
        return downloadAnswer;
    }
    int DeviceFileOptDelete(const tagOBD2DeviceTourRecordIdx_t* r) override
    {
        m_calls->Add(std::string("vehicle.Delete ") + r->szName);
        return deleteAnswer;
    }
    // Clears the listener, so a test that finds it null knows that the worker has closed its
    // session.
    int DeviceFileOptEnd() override
    {
        m_calls->Add("vehicle.FileEnd");
        fileListener = nullptr;
        return 0;
    }
    int GetConnectState() override { return state.load(); }
    int GetConnectStateText(char16_t*) override { return 0; }
    int GetSampleMgr(Obd2Core::IKestrovanePrototal** out) override { return None(out); }
    int GetVIMgr(Obd2Core::IKestrovanePrototal** out) override { return None(out); }
    int GetWarningMgr(Obd2Core::IKestrovanePrototal** out) override { return None(out); }
    int GetDiagnoseMgr(Obd2Core::IKestrovanePrototal** out) override { return None(out); }
    int GetFuelMgr(Obd2Core::IKestrovanePrototal** out) override { return None(out); }
    int GetDriveRecordMgr(Obd2Core::IKestrovanePrototal** out) override { return None(out); }
    int SetSetting(const Obd2Core::tagVehicleSetting_t*) override { return 0; }
    int GetSetting(Obd2Core::tagVehicleSetting_t*) override { return 0; }
    int ResetSetting(Obd2Core::tagVehicleSetting_t*) override { return 0; }
    int SaveSetting() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int SaveAll() override { return 0; }

    // Zero until a test sets it. The tests give it a value of its own, so that it differs from the
    // zero id that stands for no vehicle.
    _taguuid_t id{};
    // Atomic because a test may change it while a worker's thread reads it. The answers below are
    // plain ints and must be set before the worker can call.
    std::atomic<int> state{0};
    int updateAnswer = 0;
    int downloadAnswer = 0;
    int deleteAnswer = 0;
    // Not cleared when an update ends, so it may still point to a worker that is gone. Use it only
    // while that worker lives.
    std::atomic<IObd2DevicesoftWareUpdateListener*> updateListener{nullptr};
    std::atomic<Obd2Core::IVehicleDeviceFileOptListener*> fileListener{nullptr};

private:
    // Sets the pointer to null and answers -1, so a caller that checks either one stops there.
    static int None(Obd2Core::IKestrovanePrototal** out)
    {
        *out = nullptr;
        return -1;
    }
    CCalls* m_calls;
};

class CFakeVehicleCtrl final : public Obd2Core::IVehicleCtrl {
public:
    explicit CFakeVehicleCtrl(CFakeVehicle* v) : m_v(v) {}
    int GetCount(int* out) override
    {
        *out = 1;
        return 0;
    }
    // Index 0 is the only vehicle. Any other index gives null and -4, so a loop over GetCount
    // never gets there.
    int GetByIndex(int index, Obd2Core::IKestrovane** out) override
    {
        *out = index == 0 ? m_v : nullptr;
        return index == 0 ? 0 : -4;
    }
    // Compares the id byte by byte. An unknown id gives null together with -17, which is how a
    // selection that points to no vehicle shows up in a worker.
    int GetByUuid(const _taguuid_t* uuid, Obd2Core::IKestrovane** out) override
    {
        const bool known = std::memcmp(uuid, &m_v->id, sizeof(*uuid)) == 0;
        *out = known ? m_v : nullptr;
        return known ? 0 : -17;
    }
    int Add(int, Obd2Core::IKestrovane**) override { return -1; }
    int Remove(const _taguuid_t*) override { return -1; }
    int SyncList(int, const _taguuid_t*) override { return -1; }
    int Init(Obd2Core::CToolBox*) override { return 0; }
    int Uninit() override { return 0; }
    int SaveSettings() override { return 0; }
    int PauseAll() override { return 0; }
    int ResumeAll() override { return 0; }
    int SaveAll() override { return 0; }

private:
    CFakeVehicle* m_v;
};

// The one-shot driver sessions answer as this program's driver does: the
// software update is reported -1 through the listener and answered -1.
class CFakeCore final : public Obd2Core::ICtrl {
public:
    // The vehicle is borrowed and must outlive the core, while the vehicle control around it is a
    // member and lives as long as the core itself.
    CFakeCore(CCalls* calls, CFakeVehicle* v) : m_calls(calls), m_vehicles(v) {}
    int GetVISkinCtrl(Obd2Core::IVISkinCtrl** out) override { return Null(out); }
    int GetVIUnitCtrl(Obd2Core::IVIUnitCtrl** out) override { return Null(out); }
    int GetDiagnoseUnitCtrl(Obd2Core::IDiagnoseUnitCtrl** out) override { return Null(out); }
    int GetWarningUnitCtrl(Obd2Core::IWarningUnitCtrl** out) override { return Null(out); }
    int GetVehicleCtrl(Obd2Core::IVehicleCtrl** out) override
    {
        *out = &m_vehicles;
        return 0;
    }
    int GetDriveRecordCtrl(Obd2Core::IDriveRecordCtrl** out) override { return Null(out); }
    int GetFuelCtrl(Obd2Core::IFuelCtrl** out) override { return Null(out); }
    int SetKeepDays(int) override { return 0; }
    int GetKeepDays(int*) override { return 0; }
    int GetMaxKeepDays(int*) override { return 0; }
    int ResetKeepDays(int*) override { return 0; }
    int ForceSaveStaticInfo() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int ForceSaveToFileSys() override { return 0; }
    // Asks the channel at the moment of the call, so the log proves whether the worker opened it
    // first. A null channel is logged as closed.
    int DeviceCmdATX28(IOBD2DataChunnel* transport) override
    {
        m_calls->Add(transport != nullptr && transport->IsOpened() != 0 ? "core.ATX28 open" : "core.ATX28 closed");
        return 0;
    }
    int DeviceGetATX03Info(IOBD2DataChunnel*, char*) override { return -1; }
    // Calls the listener before it returns, on the caller's thread and inside the worker's own
    // call. The worker must therefore cope with OnFinish while its turn is still running, and must
    // not hold a plain mutex that OnFinish also takes.
    int DeviceUpdateSoftware(IOBD2DataChunnel*, IObd2DevicesoftWareUpdateListener* l, const char* path) override
    {
        m_calls->Add(std::string("core.Update ") + path);
        l->OnFinish(-1);
        return -1;
    }
    int DeviceSetATX08(IOBD2DataChunnel*, int) override { return -1; }
    int Init(Obd2Core::CToolBox*) override { return 0; }
    int Uninit() override { return 0; }

private:
    // Unlike the vehicle's None, this answers 0 with a null pointer, so a caller has to check the
    // pointer and not just the result.
    template <class T>
    static int Null(T** out)
    {
        *out = nullptr;
        return 0;
    }
    CCalls* m_calls;
    CFakeVehicleCtrl m_vehicles;
};

class CFakeChannel final : public IOBD2DataChunnel {
public:
    // The open answer is copied here, so a change to the host's openAnswer affects channels
    // created later and not this one.
    CFakeChannel(CCalls* calls, int openAnswer) : m_calls(calls), m_open(openAnswer) {}
    // Logs its own deletion, which makes a leaked channel visible as a missing entry. The log must
    // still exist at that time.
    ~CFakeChannel() override { m_calls->Add("channel.delete"); }
    // Only the answer 0 marks the channel open. With -1 it stays closed, and IsOpened and
    // IsConnected both keep answering 0.
    int32_t Open() override
    {
        m_calls->Add("channel.Open");
        m_opened = m_open == 0 ? 1 : 0;
        return m_open;
    }
    int32_t Reopen() override { return -1; }
    // Logged even if the channel was never opened, so a needless Close after a failed open shows
    // up in the trace.
    int32_t Close() override
    {
        m_calls->Add("channel.Close");
        m_opened = 0;
        return 0;
    }
    int32_t IsOpened() override { return m_opened; }
    int32_t IsConnected() override { return m_opened; }
    int32_t Write(const char*, int32_t) override { return 0; }
    int32_t Read(char*, int32_t, int32_t) override { return 0; }
    int32_t Reserved9() override { return 0; }
    int32_t GetReqFailed() override { return 0; }
    int32_t SetReqFailed(int32_t) override { return 0; }
    int32_t IsBTOpen() override { return 1; }
    int32_t IsYarxDevice() override { return 0; }
    int32_t IsMakerDevice() override { return 1; }

private:
    CCalls* m_calls;
    int m_open;
    int m_opened = 0;
};

// Keeps only the adapter software record; the version and file are set by
// the test or by SetDeviceSoftware (which records the path it is given).
class CSoftwareStorage final : public IOLCBSMgrSink {
public:
    int Start() override { return 0; }
    int Stop() override { return 0; }
    int AddUser(const tagOLCBNUserAccount_t*) override { return -1; }
    int GetUserCnt() override { return 0; }
    const char16_t* GetUserAccountAt(int) override { return nullptr; }
    const char16_t* GetUserPWAt(int) override { return nullptr; }
    const char16_t* GetUserPWByAccount(const char16_t*) override { return nullptr; }
    int IsUserExist(const char16_t*) override { return 0; }
    int SetLastStartupUser(const char16_t*) override { return 0; }
    const char16_t* GetLastStartupUser() override { return u""; }
    int HasLastStartupUser() override { return 0; }
    int OpenUser(const char16_t*) override { return 0; }
    int CloseUser() override { return 0; }
    int UpdateUserPassword(const char16_t*, const char16_t*) override { return 0; }
    IOLCBSMgrSinkVISkin* GetStoCtrlVISkin() override { return nullptr; }
    IOLCBSMgrSinkVI* GetStoCtrlVI() override { return nullptr; }
    IOLCBSMgrSinkDiag* GetStoCtrlDiag() override { return nullptr; }
    IOLCBSMgrSinkWarn* GetStoCtrlWarn() override { return nullptr; }
    IOLCBSMgrSinkDriveRecord* GetStoCtrlDriveRecord() override { return nullptr; }
    IOLCBSMgrSinkFuel* GetStoCtrlFuel() override { return nullptr; }
    IOLCBSMgrSinkUser* GetStoCtrlUser() override { return nullptr; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    int EnterBGRun() override { return 0; }
    // Counts every call, also one that writes the same values again. A test that fills the fields
    // directly leaves the count alone, so a count of 0 means that no worker wrote. A null file
    // becomes an empty path, which reads as nothing recorded.
    int SetDeviceSoftware(const char16_t* v, const char* file) override
    {
        ++sets;
        version = v;
        path = file != nullptr ? file : "";
        return 0;
    }
    // An empty version means no software on record: the answer is -17 and out is not written.
    int GetDeviceSoftwareVersion(char16_t* out) override
    {
        if (version.empty()) return -17;
        // The caller's buffer is 64 bytes, or 32 units. Clearing it first supplies the terminator
        // that the copy leaves out: "2.0" copies 6 bytes and the other 58 stay zero. A version may
        // have 31 units at most.
        std::memset(out, 0, 64);
        std::memcpy(out, version.c_str(), version.size() * 2);
        return 0;
    }
    int GetDeviceSoftwareFile(char* out) override
    {
        if (path.empty()) return -17;
        // The same scheme with a buffer of 512 bytes, which leaves room for a path of up to 511.
        std::memset(out, 0, 512);
        std::memcpy(out, path.c_str(), path.size());
        return 0;
    }

    std::u16string version;
    std::string path;
    int sets = 0;
};

class CHost final : public IOLDeviceWorkerHost {
public:
    // The vehicle and the core take the address of the log, and the core that of the vehicle. The
    // members must therefore stay declared in the order calls, vehicle, core, since that is the
    // order in which they are built.
    CHost() : vehicle(&calls), core(&calls, &vehicle) {}
    // A null control is how a worker sees that the account's core does not exist yet.
    Obd2Core::ICtrl* GetCoreCtrl() override { return hasCore.load() ? &core : nullptr; }
    // Without a selection it answers -17 and leaves out as it was, so the caller needs to have
    // cleared the id beforehand.
    int GetCurSelVehicle(_taguuid_t* out) override
    {
        if (!hasSelection) return -17;
        *out = selected;
        return 0;
    }
    IOBD2DataChunnel* CreateBTChannel(const tagOLDeviceBT_t* device, const _taguuid_t* v) override
    {
        // One unit longer than the record's name, so a name that fills its whole field still ends
        // in a zero. The narrowing below keeps plain ASCII names only.
        char16_t name[33] = {};
        std::memcpy(name, device->name, sizeof(device->name));
        std::string text;
        for (int i = 0; i < 32 && name[i] != 0; ++i) text += static_cast<char>(name[i]);
        // Notes whether the vehicle id was zero, so a test can tell a channel opened for no
        // particular vehicle from one tied to a vehicle. Adapter("A") with a zero id gives
        // "channel.Create A zero".
        calls.Add("channel.Create " + text + (std::memcmp(v, &kZero, sizeof(kZero)) == 0 ? " zero" : " id"));
        // The caller owns the channel and has to delete it before the host goes, because the
        // destructor still writes to the host's log.
        return new CFakeChannel(&calls, openAnswer);
    }
    IOLCBSMgrSink* GetStorage() override { return &storage; }

    static constexpr _taguuid_t kZero{};
    CCalls calls;
    CFakeVehicle vehicle;
    CFakeCore core;
    CSoftwareStorage storage;
    std::atomic<bool> hasCore{true};
    bool hasSelection = true;
    // Separate from the vehicle's own id on purpose: with different values the selection succeeds
    // and the lookup in the vehicle control then fails with -17.
    _taguuid_t selected{};
    int openAnswer = 0;
};

// An adapter record with the given name (and an address made from it).
inline tagOLDeviceBT_t Adapter(const char* name)
{
    tagOLDeviceBT_t d;
    // Clears every byte, so two records made from the same name are equal even when they are
    // compared as raw memory.
    std::memset(&d, 0, sizeof(d));
    // Stopping at 31 units keeps the last unit of the name zero as its terminator.
    for (int i = 0; name[i] != 0 && i < 31; ++i) {
        d.name[i] = static_cast<char16_t>(name[i]);
        // The index runs from 0 to 18, so unit 19 of the address stays zero. A name longer than 19
        // characters wraps around: its character 19 overwrites address[0].
        d.address[i % 19] = static_cast<char16_t>(name[i]);
    }
    return d;
}

class CSink final : public IOLIFSink {
public:
    void OnFinished(int result) override
    {
        std::lock_guard<std::mutex> lock(mu);
        finished.push_back(result);
    }
    void OnStep(int v1, int v2) override
    {
        std::lock_guard<std::mutex> lock(mu);
        // Packs both values into one int, so (40, 0) becomes 40000 and (3, 500) becomes 3500. The
        // pair can be told back only while v2 lies between 0 and 999.
        steps.push_back(v1 * 1000 + v2);
    }
    std::vector<int> Finished()
    {
        std::lock_guard<std::mutex> lock(mu);
        return finished;
    }
    std::mutex mu;
    std::vector<int> finished;
    // Has no locked reader as finished has, so read it only while no other thread can report a
    // step.
    std::vector<int> steps;
};

// "stat r", "step id r", "finished id r", "deled id r", "deling id", "lost".
class CFileSink final : public IOLIFDeviceFileOptListenerSink {
public:
    void OnFileStatRecved(int result) override { Add("stat " + std::to_string(result)); }
    void OnSyncFileProcStep(int id, int ratio) override { Add("step " + std::to_string(id) + " " + std::to_string(ratio)); }
    void OnSyncFileFinished(int id, int r) override { Add("finished " + std::to_string(id) + " " + std::to_string(r)); }
    void OnSyncFileDeled(int id, int r) override { Add("deled " + std::to_string(id) + " " + std::to_string(r)); }
    void OnSyncFileDeling(int id) override { Add("deling " + std::to_string(id)); }
    void OnVehicleNotConnected() override { Add("lost"); }
    // Swaps the list out under the lock, so each call returns the events since the one before and
    // no event is lost or seen twice.
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(mu);
        std::vector<std::string> out;
        out.swap(events);
        return out;
    }

private:
    void Add(const std::string& s)
    {
        std::lock_guard<std::mutex> lock(mu);
        events.push_back(s);
    }
    std::mutex mu;
    std::vector<std::string> events;
};

// A back end that keeps the software requests; the test finishes them.
class CHeldNetSink final : public IOLCBNMgrSink {
public:
    int Start() override { return 0; }
    int Stop() override { return 0; }
    int Pause() override { return 0; }
    int Resume() override { return 0; }
    IOLCBNMgrSinkUser* GetUserSink() override { return nullptr; }
    IOLCBNMgrSinkSample* GetSampleSink() override { return nullptr; }
    IOLCBNMgrSinkMB* GetMBSink() override { return nullptr; }
    IOLCBNMgrSinkDiag* GetDiagSink() override { return nullptr; }
    IOLCBNMgrSinkWarn* GetWarnSink() override { return nullptr; }
    IOLCBNMgrSinkStat* GetStatSink() override { return nullptr; }
    IOLCBNMgrSinkGroup* GetGroupSink() override { return nullptr; }
    IOLCBNMgrSinkNotify* GetNotifySink() override { return nullptr; }
    // Answers 0 for accepted and keeps just the pointer. The request stays unfinished, which
    // freezes the worker in its waiting state until the test acts.
    int SearchDeviceVersion(IOLCBNAction* r) override
    {
        held.push_back(r);
        return 0;
    }
    int DownloadDeviceSoftware(IOLCBNAction* r) override
    {
        held.push_back(r);
        return 0;
    }
    // In the order of arrival, with the newest at the back. The pointers are not owned, and
    // whoever finishes a request takes it out first.
    std::vector<IOLCBNAction*> held;
};

} // namespace dwtest
