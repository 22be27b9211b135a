/*
 * Adds report storage and a scripted cloud on top of the vehicle fixture. A test keeps checks as
 * reports with KeepTrace, may copy them into files with PackStored, and scripts the network table
 * before the Step that sends the request. Each Step lets the report manager act and then
 * dispatches finished requests, so a sink hears its answer in that same step unless the call is
 * held. SetUp does not open the report manager: each test does so through OpenReports, choosing
 * online or offline.
 */
#pragma once
// The report manager over the vehicle's diagnosis manager on the simulated
// car, the account's report search cache in a temp folder, and the cloud
// answered by the scripted network table (each step: the managers' turn,
// then the finished requests).
#include <filesystem>
#include <fstream>

#include "DiagOnlineTestKit.h"
#include "core/diagnosis/IVehicleDiagnoseMgr.h"
#include "online/core/OLWorkPaths.h"
#include "online/core/net/COLNetActionMgr.h"
#include "online/core/net/COLNetSinkWrapper.h"
#include "online/core/net/OLNewActionID.h"
#include "online/dashboards/COLMgrDiagReport.h"
#include "online/storage/CStoCtrlDiag.h"
#include "tests/online/core/net/CFakeNetTable.h"

namespace DiagOnline {

// A vehicle whose own store holds no report: every call goes to the real
// manager except the store test, which answers "not there".
class CStorelessDiagMgr : public Obd2Core::IVehicleDiagnoseMgr {
public:
    // The real manager is borrowed, not owned, and must outlive this wrapper.
    explicit CStorelessDiagMgr(Obd2Core::IVehicleDiagnoseMgr* real) : m(real) {}
    int SetListener(Obd2Core::IVehicleDiagnoseMgrListen* l) override { return m->SetListener(l); }
    int ClearListener() override { return m->ClearListener(); }
    int IsCanRunUnitKind(int a, int* o) override { return m->IsCanRunUnitKind(a, o); }
    int IsSupportModeMonitorItem(int a, int b, int* o) override { return m->IsSupportModeMonitorItem(a, b, o); }
    int IsSupportTraceMonitorItem(int a, int* o) override { return m->IsSupportTraceMonitorItem(a, o); }
    // The per-unit counts and infos are still forwarded, so a listing through this wrapper shows
    // the real store's reports even though a lookup by id finds none.
    int GetUnitReportCount(const _taguuid_t& u, int* c) override { return m->GetUnitReportCount(u, c); }
    int GetUnitReportCountInTimeSpan(const _taguuid_t& u, int b, int e, int* c, int* f) override
    {
        return m->GetUnitReportCountInTimeSpan(u, b, e, c, f);
    }
    int GetUnitReportInfoByIdx(const _taguuid_t& u, int i, Obd2Core::tagDiagnoseReportInfo_t* o) override
    {
        return m->GetUnitReportInfoByIdx(u, i, o);
    }
    // Agrees with IsHasReport below and leaves the out pointer unset, so a report kept in the real
    // store cannot be fetched by id through this vehicle.
    int GetReportById(const _taguuid_t&, Obd2Core::IVehicleDiagnoseReport**) override { return -17; }
    int IsHasReport(const _taguuid_t&, int* has) override
    {
        *has = 0;
        return 0;
    }
    int BeginCheckUnit(const _taguuid_t& u, Obd2Core::IVehicleDiagnoseReport** r) override { return m->BeginCheckUnit(u, r); }
    int EndCheckUnit(int k, _taguuid_t* r) override { return m->EndCheckUnit(k, r); }
    int CheckUnitItemsByIdx(int i, int* ids, int* n) override { return m->CheckUnitItemsByIdx(i, ids, n); }
    int CheckUnitItemsById(const _taguuid_t& u, int* ids, int* n) override { return m->CheckUnitItemsById(u, ids, n); }
    int GetUnitSupportByIdx(int i, int* a, int* b, int* c) override { return m->GetUnitSupportByIdx(i, a, b, c); }
    int GetUnitSupportById(const _taguuid_t& u, int* a, int* b, int* c) override { return m->GetUnitSupportById(u, a, b, c); }
    int BeginClearTC() override { return m->BeginClearTC(); }
    // The upload calls are answered here too: no report is waiting and none can be marked as sent,
    // so the real store's waiting reports and their flags stay untouched.
    int GetUploadReportCount(int* c) override
    {
        *c = 0;
        return 0;
    }
    int BeginUploadReports(Obd2Core::tagDataPack_t*, _taguuid_t*, Obd2Core::tagDiagnoseReportInfo_t*) override { return -1; }
    int NextUploadReport(Obd2Core::tagDataPack_t*, _taguuid_t*, Obd2Core::tagDiagnoseReportInfo_t*) override { return 5; }
    int SetCurReportUploaded() override { return -1; }
    int EndUploadReports() override { return -1; }
    // Forwarded because building a report from packed data is separate from the lookup by id; a
    // fetched or cached file can thus still be opened for this vehicle.
    int CreateReportFromPack(const Obd2Core::tagDataPack_t* p, Obd2Core::IVehicleDiagnoseReport** o) override
    {
        return m->CreateReportFromPack(p, o);
    }

private:
    Obd2Core::IVehicleDiagnoseMgr* m;
};

class DiagReportFixture : public DiagOnlineFixture {
protected:
    void SetUp() override
    {
        DiagOnlineFixture::SetUp();
        ASSERT_EQ(OLSetWorkPath((m_dir + "work/").c_str()), 0);
        std::filesystem::create_directories(m_dir + "user/");
        m_cache = std::make_unique<CStoCtrlDiag>((m_dir + "user/").c_str());
        m_env.cache = m_cache.get();
        // Built from the bottom up: the bridge over the scripted table, then the action manager
        // over the bridge, which is registered globally and started before the report manager
        // exists.
        m_bridge = std::make_unique<COLNetSinkWrapper>(m_fake.Table());
        m_net = std::make_unique<COLNetActionMgr>(m_bridge.get());
        OLSetNetActionMgr(m_net.get());
        m_net->Start();
        m_reports = std::make_unique<COLMgrDiagReport>(m_units.get());
    }
    void TearDown() override
    {
        // The report manager goes first, while the network and the cache it works with still
        // exist. The global pointer is cleared before the action manager is destroyed, so it never
        // dangles.
        m_reports.reset();
        m_net->Stop();
        OLSetNetActionMgr(nullptr);
        m_net.reset();
        m_bridge.reset();
        m_cache.reset();
        OLSetWorkPath("");
        DiagOnlineFixture::TearDown();
    }
    void OpenReports(int online)
    {
        // The environment's flag and the argument of Open must agree, so switch modes through
        // here. A failed ASSERT leaves only this helper, not the calling test.
        m_env.online = online;
        ASSERT_EQ(m_reports->Open(online, nullptr), 0);
    }
    // One logic turn: the managers' steps, then the finished requests.
    void Step()
    {
        m_reports->Run();
        m_net->DispatchFinished();
    }
    // A trace check on the car kept as a report of the vehicle's store.
    _taguuid_t KeepTrace(const _taguuid_t& unit)
    {
        // Without this, trace steps recorded by an earlier check would satisfy the wait below at
        // once.
        m_sink.events.clear();
        EXPECT_EQ(m_vu->BeginCheckUnit(&unit, &m_sink), 0);
        EXPECT_TRUE(TurnUntilSink("tracestep", 2));
        _taguuid_t kept{};
        // The expected code for this end is 11, not 0, and the id of the kept report comes back
        // with it.
        EXPECT_EQ(m_vu->EndCheckUnit(1, &kept), 11);
        return kept;
    }
    // The report of the vehicle's store packed into a file.
    void PackStored(const _taguuid_t& report, const std::string& path)
    {
        Obd2Core::IVehicleDiagnoseReport* r = nullptr;
        ASSERT_EQ(m_mgr->GetReportById(report, &r), 0);
        Obd2Core::tagDataPack_t pack{};
        pack.isFile = 1;
        SysStrCpy(pack.path, sizeof(pack.path), path.c_str());
        // The target folder may not exist yet, for example for a staging file that nothing has
        // been downloaded to.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // An EXPECT, not an ASSERT, so that a failed pack still reaches the Release below.
        EXPECT_EQ(Obd2Core::PackDiagnoseReport(r, &pack), 0);
        r->Release();
    }
    // The place where a fetched file of this report is looked for; packing a stored report there
    // plays the part of the cloud's download.
    std::string StagingFile(const _taguuid_t& id)
    {
        char path[512] = {};
        EXPECT_EQ(OLNetGetDiagReportFile(&id, path), 0);
        return path;
    }
    static tagOLCBNDiagReport_t Record(uint32_t tag, int time, const _taguuid_t& unit)
    {
        tagOLCBNDiagReport_t r{};
        // The tag alone makes the id distinct: Record(2, 90, unit) gives Data1 2 and time 90.
        // Using a tag again yields the same report id, which is how a test sends a duplicate
        // across pages.
        r.reportId.Data1 = tag;
        r.reportId.Data2 = 0x77;
        r.unitId = unit;
        r.inspectTime = time;
        r.passed = 1;
        SysWcsCpy(r.title, 32, u"cloud report");
        return r;
    }

    CFakeNetTable m_fake;
    std::unique_ptr<COLNetSinkWrapper> m_bridge;
    std::unique_ptr<COLNetActionMgr> m_net;
    std::unique_ptr<CStoCtrlDiag> m_cache;
    std::unique_ptr<COLMgrDiagReport> m_reports;
    // Shared by a test's searches and downloads; nothing here clears it, so results pile up and
    // later checks read back().
    CRecordSearchSink m_search;
};

} // namespace DiagOnline
