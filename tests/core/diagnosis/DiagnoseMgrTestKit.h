/*
 * Drives the vehicle diagnosis manager against a simulated adapter on one thread, in steps a test
 * controls. A test first builds the simulated stream and channel, connects an adapter manager over
 * them, starts the diagnosis manager and then adds units. Each pass moves a request from the
 * diagnosis manager to the adapter manager and ends by advancing the test clock, so time passes
 * only as fast as passes are made. The listener keeps what the manager announces, and waiting
 * helpers poll those records. Connection and manager must both exist before passes are run, and
 * teardown undoes the chain from the top down.
 */
#pragma once
// A vehicle's diagnosis manager over the simulated adapter and car: the
// report texts' core (configuration, global setting, diagnosis unit
// controller), a started vehicle's tool box, the adapter's connection stepped
// by hand with the test clock, and a listener that records what it is told.
// Turn() does what the vehicle's worker does in one connected pass.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "ModeReportTestKit.h"
#include "core/diagnosis/CDiagnoseUnitCtrl.h"
#include "core/diagnosis/CVDURMIBDBaseInfo.h"
#include "core/diagnosis/CVehicleDiagnoseMgr.h"
#include "core/diagnosis/IVehicleDiagnoseMgrListen.h"
#include "core/foundation/CGlobalSetting.h"
#include "core/link/CVDAMgr.h"
#include "tools/adapter_sim/CSimAdapterStream.h"
#include "tools/adapter_sim/CSimChunnel.h"

namespace MgrTest {

// One recorded callback. Besides the kinds listed below, trace units record "tbegin" and "tstep".
// A "stopped" event belongs to no unit, so its index is -1 and its report is null.
struct Event {
    std::string kind;   // "begin", "step", "finished", "stopped"
    int unitIdx = -1;
    int value = 0;      // progress or result
    std::u16string title;
    // Add takes this reference and the destructor of CRecordListen gives it back, one per event: a
    // report named in three events is held three times.
    Obd2Core::IVehicleDiagnoseReport* report = nullptr;  // a reference of the listener's own
};

class CRecordListen : public Obd2Core::IVehicleDiagnoseMgrListen {
public:
    // Gives back one reference per event without taking the lock, so no callback may still be
    // running by then.
    ~CRecordListen()
    {
        for (Event& e : events)
            if (e.report != nullptr) e.report->Release();
    }
    void Add(Event e)
    {
        // The reference is taken while the caller's pointer is still in use, so a test can inspect
        // the report after the callback has returned.
        if (e.report != nullptr) e.report->AddRef();
        std::lock_guard<std::mutex> lock(mu);
        events.push_back(std::move(e));
    }
    void OnCheckModeUnitBegin(int idx, Obd2Core::IVehicleDiagnoseReport* r, const char16_t* t) override
    {
        Add({"begin", idx, 0, t, r});
    }
    void OnCheckModeUnitStep(int idx, Obd2Core::IVehicleDiagnoseReport* r, const char16_t* t, int p) override
    {
        Add({"step", idx, p, t, r});
    }
    void OnCheckTraceUnitBegin(int idx, Obd2Core::IVehicleDiagnoseReport* r) override { Add({"tbegin", idx, 0, u"", r}); }
    void OnCheckTraceUnitStep(int idx, Obd2Core::IVehicleDiagnoseReport* r) override { Add({"tstep", idx, 0, u"", r}); }
    void OnCheckUnitFinished(int idx, Obd2Core::IVehicleDiagnoseReport* r, int result) override
    {
        Add({"finished", idx, result, u"", r});
    }
    void OnCheckUnitStopped(int result) override { Add({"stopped", -1, result, u"", nullptr}); }

    // Takes the lock itself, and the mutex is not recursive: calling this while holding mu would
    // deadlock.
    size_t Count(const std::string& kind)
    {
        std::lock_guard<std::mutex> lock(mu);
        size_t n = 0;
        for (const Event& e : events) n += e.kind == kind ? 1 : 0;
        return n;
    }

    std::mutex mu;
    std::vector<Event> events;
};

class MgrFixture : public ReportTest::ReportFixture {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        SysTestClockSetInstantSleep(1);
        m_global = std::make_unique<Obd2Core::CGlobalSetting>((m_dir + "global.db").c_str());
        // Set before the controller's Init, so the tool box handed to Init already carries the
        // global setting.
        m_tb.SetGlobalSetting(m_global.get());
        ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
        m_tb.SetDiagnoseUnitCtrl(&m_ctrl);
        adapter_sim::tagSimSettings_t st;
        adapter_sim::SimSettingsDefault(&st);
        m_stream = std::make_unique<adapter_sim::CSimAdapterStream>(st);
        m_chunnel = std::make_unique<adapter_sim::CSimChunnel>(m_stream.get());
    }
    void TearDown() override
    {
        // The order follows the raw pointers: the manager was given m_vtb and m_listen, the
        // adapter manager uses the channel, and the channel uses the stream. Each user goes before
        // what it points to. Resetting an empty pointer does nothing, so this also works for tests
        // that never connected or started a manager.
        m_mgr.reset();
        Disconnect();
        m_chunnel.reset();
        m_stream.reset();
        m_ctrl.Uninit();
        // The tool box holds plain pointers, so both are cleared before m_global is destroyed.
        m_tb.SetDiagnoseUnitCtrl(nullptr);
        m_tb.SetGlobalSetting(nullptr);
        m_global.reset();
        SysTestClockSetInstantSleep(0);
        ReportFixture::TearDown();
    }

    void Connect()
    {
        m_vda = std::make_unique<Obd2Core::CVDAMgr>(&m_cfg, m_chunnel.get(), nullptr);
        int connected = 0;
        // At most 40 pumps, with the clock moved 1100 ms after each one that did not connect,
        // which bounds the wait at 44 s of test time.
        for (int i = 0; i < 40 && connected == 0; ++i) {
            m_vda->Pump(&connected);
            if (connected == 0) SysTestClockAdvance(1100);   // the adapter is initialised again after 1 s
        }
        // A failed ASSERT leaves only this helper, not the test. The tool box then keeps its old
        // adapter pointer, because it is set only after state 3 is confirmed.
        ASSERT_EQ(m_vda->GetState(), 3);
        m_vtb.m_pVDAMgr = m_vda.get();
    }
    void Disconnect()
    {
        // Cleared first, so the tool box does not point at a destroyed adapter manager.
        m_vtb.m_pVDAMgr = nullptr;
        m_vda.reset();
    }
    void StartMgr()
    {
        m_mgr = std::make_unique<Obd2Core::CVehicleDiagnoseMgr>();
        ASSERT_EQ(m_mgr->Init(&m_vtb), 0);
        // Attached after Init, so the recorded events start from here.
        m_mgr->SetListener(&m_listen);
    }
    // Runs f on the simulated car while holding the stream's lock. The car is to be used inside f
    // only, since the lock is released on return.
    template <class F>
    void WithCar(F f)
    {
        std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
        f(m_stream->Car());
    }

    // One connected pass of the worker: an instant request when one is
    // wanted, else the first periodic request that is asked for.
    std::vector<int> m_executed;
    void Turn(uint32_t ms = 100)
    {
        Obd2Core::_tagVSDAContentRequest_t req;
        // An instant request takes the whole pass: it is executed and reported back, and neither a
        // periodic request nor Process runs until a later pass.
        if (m_mgr->GetInstantRequest(&req) == 0) {
            m_executed.push_back(req.nKind);
            m_vda->Execute(req.nKind, req.ucPids);
            m_mgr->OnContentUpdated(&req);
        } else {
            Obd2Core::_tagVSDAContentRequest_t zero{}, first, second;
            // The zeroed request reports an update that belongs to no particular content.
            if (m_mgr->IsNeedUpdate() != 0) m_mgr->OnContentUpdated(&zero);
            if (m_mgr->GetPollRequest(&first, &second) == 0) {
                // Only one periodic request runs per pass. The second is used when the first has
                // kind 0; if both have a kind, the second is left out of this pass.
                const Obd2Core::_tagVSDAContentRequest_t& run = first.nKind != 0 ? first : second;
                m_executed.push_back(run.nKind);
                m_vda->Execute(run.nKind, run.ucPids);
            }
            m_mgr->Process();
        }
        SysTestClockAdvance(ms);
    }
    // Turns until the listener has seen `count` events of the kind.
    bool TurnUntil(const std::string& kind, size_t count = 1, int limit = 200)
    {
        // The count is tested before each pass, so an event already recorded costs no time. With
        // the defaults the limit is 200 passes of 100 ms, or 20 s of test time.
        for (int i = 0; i < limit; ++i) {
            if (m_listen.Count(kind) >= count) return true;
            Turn();
        }
        // Covers an event that arrived in the very last pass.
        return m_listen.Count(kind) >= count;
    }

    // A unit of the vehicle's list with its start condition and check items
    // (item 1 gets the sub-items).
    _taguuid_t AddUnit(int32_t cond, std::vector<int32_t> items, std::vector<int32_t> subs = {}, uint32_t param = 0)
    {
        Obd2Core::IUnitBase* base = nullptr;
        // Kind 1 creates a mode unit, which is why the cast to IDiagnoseModeUnit below holds.
        EXPECT_EQ(m_ctrl.CreateUnit(1, &base), 0);
        auto* unit = dynamic_cast<Obd2Core::IDiagnoseModeUnit*>(base);
        unit->SetStartCond(cond);
        unit->SetStartParam(param);
        unit->SetItems(static_cast<int32_t>(items.size()), items.data());
        if (!subs.empty()) unit->SetSubItems(1, static_cast<int32_t>(subs.size()), subs.data());
        EXPECT_EQ(m_ctrl.AddUnit(0, base), 0);
        // The id is read before Release, while this function still holds its reference.
        _taguuid_t id{};
        base->GetUuid(&id);
        base->Release();
        int n = 0;
        // The current count is passed on as the last argument, so the first unit is added with 0
        // and the second with 1, keeping the order of the calls.
        m_ctrl.GetVehicleUnitCount(*m_vtb.GetUuid(), &n);
        EXPECT_EQ(m_ctrl.AddVehicleUnit(*m_vtb.GetUuid(), id, n), 0);
        return id;
    }
    // Nothing is put between the vehicle folder and "diag", so GetVehicleDir must end in a slash.
    // The result ends in one too, and ListFile appends the file name directly.
    std::string UnitFolder(const _taguuid_t& unit)
    {
        return std::string(m_vtb.GetVehicleDir()) + "diag/m_reports/" + DashTest::UuidText(unit) + "/";
    }
    // The records of a unit's list file.
    std::vector<Obd2Core::CVDUnitReportMgrInfo::tagReportRecord_t> ListFile(const _taguuid_t& unit)
    {
        Obd2Core::CVDUnitReportMgrInfo list;
        Obd2Core::ReadReportList((UnitFolder(unit) + "mgr.db").c_str(), list);
        std::vector<Obd2Core::CVDUnitReportMgrInfo::tagReportRecord_t> out(static_cast<size_t>(list.GetCount()));
        for (int i = 0; i < list.GetCount(); ++i) list.GetRecord(i, &out[static_cast<size_t>(i)]);
        return out;
    }

    std::unique_ptr<Obd2Core::CGlobalSetting> m_global;
    Obd2Core::CDiagnoseUnitCtrl m_ctrl;
    std::unique_ptr<adapter_sim::CSimAdapterStream> m_stream;
    std::unique_ptr<adapter_sim::CSimChunnel> m_chunnel;
    std::unique_ptr<Obd2Core::CVDAMgr> m_vda;
    std::unique_ptr<Obd2Core::CVehicleDiagnoseMgr> m_mgr;
    CRecordListen m_listen;
};

} // namespace MgrTest
