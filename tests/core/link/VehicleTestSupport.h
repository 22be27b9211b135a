#pragma once
// Shared pieces of the vehicle runtime tests: stand-ins for the six
// sub-managers behind the sub-manager seam, a thread-safe transport over the
// simulated adapter, a recording connection listener, and fixture files.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/foundation/CConfigCtrl.h"
#include "core/foundation/CToolBox.h"
#include "core/link/CVDAActorSensor.h"
#include "core/link/CVDAMgr.h"
#include "core/link/CVehicleToolBox.h"
#include "core/link/IKestrovanePrototal.h"
#include "core/link/IOSChunnel.h"
#include "core/link/IPSChunnel.h"
#include "tools/adapter_sim/CSimChunnel.h"
#include "core/link/IVehicleConnectListen.h"
#include "core/link/IVehicleDeviceFileOptListener.h"
#include "core/link/IVehicleSubMgrFactory.h"
#include "systemlib/system/systemapi.h"
#include "tools/adapter_sim/CSimAdapterStream.h"

namespace vehicle_test {

using Bitmap = std::vector<uint8_t>;

// The 33 bytes hold 264 bits, with PID 1 in the top bit of byte 0. PID 0x0C (12) gives index 11,
// so byte 1 and mask 0x80 >> 3 = 0x10. PIDs must lie in 1 to 264.
inline Bitmap Pids(std::initializer_list<int> pids)
{
    Bitmap b(33, 0);
    for (int p : pids) b[static_cast<size_t>((p - 1) / 8)] |= static_cast<uint8_t>(0x80 >> ((p - 1) % 8));
    return b;
}
inline bool Has(const uint8_t* b, int pid) { return (b[(pid - 1) / 8] & (0x80 >> ((pid - 1) % 8))) != 0; }
// Reads 33 bytes at b and returns the set PIDs in ascending order, so the result compares directly
// with a sorted list.
inline std::vector<int> PidList(const uint8_t* b)
{
    std::vector<int> out;
    for (int p = 1; p <= 264; ++p)
        if (Has(b, p)) out.push_back(p);
    return out;
}

// Everything the stand-ins and listeners record goes through one lock and
// one condition, so a test waits for the worker without sleeping.
class CEventLog {
public:
    // Not recursive: code already holding it must push to calls directly, because Add, Snapshot
    // and Clear would lock it again and deadlock.
    std::mutex mu;
    std::condition_variable cv;
    std::vector<std::string> calls;  // "<mgr>.<operation>"

    void Add(const std::string& s)
    {
        {
            std::lock_guard<std::mutex> lock(mu);
            calls.push_back(s);
        }
        // Notified after the lock is released, so a woken waiter can take the mutex at once.
        cv.notify_all();
    }
    void Notify() { cv.notify_all(); }
    // Waits (in real time, as a safety net only) until pred holds under the lock.
    bool WaitFor(const std::function<bool()>& pred, int seconds = 30)
    {
        std::unique_lock<std::mutex> lock(mu);
        // The predicate runs with mu held, so it reads the guarded fields directly and must not
        // call Snapshot or Add. The result is false if it still fails when the time is up.
        return cv.wait_for(lock, std::chrono::seconds(seconds), pred);
    }
    // Returns a copy, so a test can walk the list while the worker keeps appending.
    std::vector<std::string> Snapshot()
    {
        std::lock_guard<std::mutex> lock(mu);
        return calls;
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mu);
        calls.clear();
    }
};

inline const char* SubName(int kind)
{
    static const char* names[] = {"sample", "vi", "diag", "warn", "fuel", "drive"};
    return kind >= 0 && kind < 6 ? names[kind] : "?";
}

// One stand-in sub-manager. Everything it is told to want is set under the
// log's lock; every call is logged, except the per-turn queries unless asked.
class CStandInSubMgr : public Obd2Core::IKestrovanePrototal {
public:
    CStandInSubMgr(int kind, CEventLog* log) : m_kind(kind), m_log(log) {}
    virtual ~CStandInSubMgr() = default;

    int Init(Obd2Core::CVehicleToolBox* toolBox) override
    {
        // Process and OnContentUpdated dereference this pointer, so Init has to come before them.
        m_toolBox = toolBox;
        Log("Init");
        return 0;
    }
    int Uninit() override
    {
        Log("Uninit");
        return 0;
    }
    int Process() override
    {
        // The last executed request, as the sub-managers read it.
        Obd2Core::CVDAMgr* vda = m_toolBox->m_pVDAMgr;
        std::lock_guard<std::mutex> lock(m_log->mu);
        ++processCount;
        if (logProcess) m_log->calls.push_back(std::string(SubName(m_kind)) + ".Process");
        if (vda != nullptr) {
            processStates.push_back(vda->GetState());
            if (m_kind == Obd2Core::VEHICLE_SUBMGR_SAMPLE && vda->GetState() == 3) {
                executed.push_back({vda->GetLastKind(), vda->GetLastResult(),
                                    Bitmap(vda->GetLastParam(), vda->GetLastParam() + 33)});
            }
        }
        m_log->cv.notify_all();
        return 0;
    }
    // For each of the two requests a PID bitmap wins over a bare kind, and is sent as kind 1. With
    // neither set, the caller's request stays untouched. The bitmaps must be empty or 33 bytes
    // long, as Pids() builds them, since 33 bytes are copied.
    int GetPollRequest(Obd2Core::_tagVSDAContentRequest_t* fast, Obd2Core::_tagVSDAContentRequest_t* slow) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        ++pollCount;
        // A scripted failure leaves both requests unwritten, but the poll has already been
        // counted.
        if (pollResult != 0) return pollResult;
        if (!fastPids.empty()) {
            fast->nKind = 1;
            std::memcpy(fast->ucPids, fastPids.data(), 33);
        } else if (fastKind != 0) {
            fast->nKind = fastKind;
        }
        if (!slowPids.empty()) {
            slow->nKind = 1;
            std::memcpy(slow->ucPids, slowPids.data(), 33);
        } else if (slowKind != 0) {
            slow->nKind = slowKind;
        }
        return 0;
    }
    int OnContentUpdated(const Obd2Core::_tagVSDAContentRequest_t* request) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        if (request->nKind != 0) {
            m_log->calls.push_back(std::string(SubName(m_kind)) + ".Updated." + std::to_string(request->nKind));
            // Got what it wanted: stop asking for it.
            if (instant.nKind == request->nKind &&
                std::memcmp(&instant, request, sizeof(instant)) == 0) {
                // The match covers the whole structure, so a report with the same kind but other
                // PIDs leaves the wish standing. A zeroed kind makes GetInstantRequest offer
                // nothing.
                std::memset(&instant, 0, sizeof(instant));
            }
            if (m_kind == Obd2Core::VEHICLE_SUBMGR_SAMPLE && m_toolBox->m_pVDAMgr != nullptr) {
                Obd2Core::CVDAMgr* vda = m_toolBox->m_pVDAMgr;
                // Entries added here carry an all-zero bitmap; those added by Process hold the
                // real parameter bytes. Both kinds share one list in order of arrival.
                executed.push_back({vda->GetLastKind(), vda->GetLastResult(), Bitmap(33, 0)});
            }
        } else {
            ++emptyUpdates;
        }
        m_log->cv.notify_all();
        return 0;
    }
    // Returns 0 with or without a wish; the caller can tell only by whether the request was filled
    // in. The same wish is offered again on later calls until a matching update or instantOnce
    // clears it.
    int GetInstantRequest(Obd2Core::_tagVSDAContentRequest_t* request) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        if (instant.nKind == 0) return 0;
        std::memcpy(request, &instant, sizeof(instant));
        // Cleared on hand-out, so the wish is offered once even if no update ever reports it.
        if (instantOnce) std::memset(&instant, 0, sizeof(instant));
        return 0;
    }
    int Pause() override
    {
        Log("Pause");
        return 0;
    }
    int Resume() override
    {
        Log("Resume");
        return 0;
    }
    int ForceSaveToFileSys() override
    {
        Log("Save");
        return 0;
    }
    int IsNeedUpdate() override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        return needUpdate;
    }

    struct Executed {
        int kind;
        int result;
        Bitmap pids;
    };

    // Set under m_log->mu while a worker runs.
    Bitmap fastPids, slowPids;
    int fastKind = 0, slowKind = 0;
    int pollResult = 0;
    Obd2Core::_tagVSDAContentRequest_t instant{};
    bool instantOnce = false;
    int needUpdate = 0;
    bool logProcess = false;
    // Read under m_log->mu.
    int processCount = 0, pollCount = 0, emptyUpdates = 0;
    std::vector<int> processStates;
    std::vector<Executed> executed;
    Obd2Core::CVehicleToolBox* m_toolBox = nullptr;

private:
    // Takes the log's lock through Add, so it must not be called while that lock is held.
    void Log(const char* op) { m_log->Add(std::string(SubName(m_kind)) + "." + op); }
    int m_kind;
    CEventLog* m_log;
};

class CStandInFactory : public Obd2Core::IVehicleSubMgrFactory {
public:
    explicit CStandInFactory(CEventLog* log) : m_log(log) {}
    // The kind indexes mgrs and must be 0 to 5. The caller gets the object and gives it back
    // through DeleteSubMgr; mgrs merely lets a test reach it.
    Obd2Core::IKestrovanePrototal* CreateSubMgr(int32_t kind) override
    {
        auto* mgr = new CStandInSubMgr(kind, m_log);
        m_log->Add(std::string(SubName(kind)) + ".Create");
        mgrs[kind] = mgr;
        return mgr;
    }
    void DeleteSubMgr(int32_t kind, Obd2Core::IKestrovanePrototal* mgr) override
    {
        m_log->Add(std::string(SubName(kind)) + ".Delete");
        // The slot is emptied only if it still holds this object, so deleting an older instance
        // keeps a newer one of the same kind reachable.
        if (mgrs[kind] == mgr) mgrs[kind] = nullptr;
        delete static_cast<CStandInSubMgr*>(mgr);
    }
    int AddDeviceTour(Obd2Core::IKestrovanePrototal*, int32_t count, const tagObd2DeviceValue_t*, int32_t* distance,
                      int32_t* timeSum) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        tourValues = count;
        m_log->calls.push_back("sample.AddDeviceTour");
        // A scripted failure is still logged, but leaves distance and timeSum unwritten. On
        // success the fixed totals, passed on unchanged, would show up as
        // "vi.AddMileageAndTime.123456.7000".
        if (tourResult != 0) return tourResult;
        *distance = 123456;
        *timeSum = 7000;
        return 0;
    }
    void AddMileageAndTime(Obd2Core::IKestrovanePrototal*, int32_t distance, int32_t timeSum) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        m_log->calls.push_back("vi.AddMileageAndTime." + std::to_string(distance) + "." + std::to_string(timeSum));
    }
    CStandInSubMgr* mgrs[6] = {};
    int tourResult = 0;
    int tourValues = 0;

private:
    CEventLog* m_log;
};

class CStatesListener : public Obd2Core::IVehicleConnectListen {
public:
    explicit CStatesListener(CEventLog* log) : m_log(log) {}
    void OnConnectState(int32_t state, const char16_t* text) override
    {
        std::lock_guard<std::mutex> lock(m_log->mu);
        // State and text are added under one lock, so equal indexes in the two vectors belong to
        // the same report.
        states.push_back(state);
        texts.push_back(std::u16string(text));
        m_log->cv.notify_all();
    }
    std::vector<int> states;  // under the log's lock
    std::vector<std::u16string> texts;

private:
    CEventLog* m_log;
};

// A source without data: GetData returns -17 and leaves the sample unfilled.
class CNullPS : public Obd2Core::IPSChunnel {
public:
    int GetData(tagPSSample_t*) override { return -17; }
    int IsSupportKind(int32_t, int32_t* out) override { *out = 0; return 0; }
    int IsSupport(int32_t, int32_t*) override { return 0; }
};
class CNullOS : public Obd2Core::IOSChunnel {
public:
    int GetData(tagESSample_t*) override { return -17; }
    int IsSupport(int32_t, int32_t*) override { return 0; }
};

// A temporary folder named after the running test, removed at the end.
class CTempDir {
public:
    CTempDir()
    {
        // There is no current test outside a running one, so create this object inside a test body
        // or fixture set-up.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = std::filesystem::temp_directory_path() /
               ("vehicle_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                std::to_string(static_cast<long>(::getpid())));
        // Clears leftovers under the same name. A second CTempDir in the same test gets the same
        // path and would wipe the first one's files.
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~CTempDir() { std::filesystem::remove_all(path); }
    std::string Dir() const { return path.string() + "/"; }
    std::filesystem::path path;
};

// A core configuration with the vehicle status texts and the adapter's
// self-run settings.
inline void WriteConfig(const std::filesystem::path& dir, const std::string& status3 = "Connected")
{
    // The folder must already exist, as the stream does not create it. Each temporary stream
    // closes at the end of its statement, so both files are complete on return.
    std::ofstream(dir / "strings.ini") << "[VehicleStatus]\r\nStatus_0=Stopped\r\nStatus_1=Waiting for the adapter\r\n"
                                          "Status_2=Initialising\r\nStatus_3="
                                       << status3 << "\r\n[ValueRel]\r\nUnknown=?\r\n";
    // String_CN names the strings.ini written above; the two names must stay in step.
    std::ofstream(dir / "config.ini") << "[SampleTCSpan]\r\nPid_0x05=900\r\n[LanguageFile]\r\nString_CN=strings.ini\r\n"
                                         "[DeviceSelfRun]\r\nRecordBeginTime=7\r\nWarnLowBat=1\r\nWarnLowBatCon=0\r\n"
                                         "WarnHasTC=0\r\nWarnHasTCCon=1\r\nWarnCoTemp=1\r\nWarnCoTempCon=1\r\n";
}

inline adapter_sim::tagSimSettings_t SimSettings(const char* name = "YARX")
{
    adapter_sim::tagSimSettings_t s;
    // Defaults go in first, since filling them afterwards could overwrite the name. A name too
    // long for the field is cut and stays terminated.
    adapter_sim::SimSettingsDefault(&s);
    std::snprintf(s.name, sizeof(s.name), "%s", name);
    return s;
}

inline std::vector<std::string> AdapterCommands(adapter_sim::CSimAdapterStream& stream)
{
    // Held until the returned copy is made, so the list cannot change midway under code that takes
    // the same lock.
    std::lock_guard<std::recursive_mutex> lock(stream.Lock());
    return stream.Adapter().Commands();
}

} // namespace vehicle_test
