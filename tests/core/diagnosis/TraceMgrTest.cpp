// Trace units on a vehicle: the diagnosis manager drives their runners over
// the simulated adapter and car with the test clock; the runner's report
// list, its files, packing and the upload walk.

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include "DiagnoseMgrTestKit.h"
#include "TraceReportTestKit.h"
#include "core/diagnosis/CVehicleDiagnoseTraceUnit.h"
#include "core/diagnosis/IDiagnoseTraceUnit.h"
#include "core/diagnosis/IVehicleDiagnoseTraceReport.h"
#include "core/foundation/CommonTools.h"
#include "core/samples/SeriesStat.h"
#include "tests/WaitKit.h"

using namespace Obd2Core;
using namespace TraceTest;

namespace {

class TraceMgr : public MgrTest::MgrFixture {
protected:
    // A trace unit on the vehicle's list; trees are taken over (and freed).
    _taguuid_t AddTraceUnit(std::vector<int32_t> items, tagDiagnoseTraceCond_t* begin = nullptr,
                            tagDiagnoseTraceCond_t* end = nullptr)
    {
        IUnitBase* base = nullptr;
        EXPECT_EQ(m_ctrl.CreateUnit(2, &base), 0);
        auto* unit = dynamic_cast<IDiagnoseTraceUnit*>(base);
        unit->SetItems(static_cast<int32_t>(items.size()), items.data());
        if (begin != nullptr) {
            EXPECT_EQ(unit->SetBeginCond(begin), 0);
            DestroyDiagnoseTraceCond(begin);
        }
        if (end != nullptr) {
            EXPECT_EQ(unit->SetEndCond(end), 0);
            DestroyDiagnoseTraceCond(end);
        }
        EXPECT_EQ(m_ctrl.AddUnit(0, base), 0);
        _taguuid_t id{};
        base->GetUuid(&id);
        base->Release();
        int n = 0;
        m_ctrl.GetVehicleUnitCount(*m_vtb.GetUuid(), &n);
        EXPECT_EQ(m_ctrl.AddVehicleUnit(*m_vtb.GetUuid(), id, n), 0);
        return id;
    }
    static tagDiagnoseTraceCond_t OneLeafTree(int item, int relation, int32_t value)
    {
        tagDiagnoseTraceCond_t root = DiagTest::Root(1);
        auto leaf = DiagTest::Leaf(item, relation);
        leaf.iValue = value;
        DiagTest::SetLeaves(root, {leaf});
        return root;
    }
    std::string TraceFolder(const _taguuid_t& unit)
    {
        return std::string(m_vtb.GetVehicleDir()) + "diag/t_reports/" + DashTest::UuidText(unit) + "/";
    }
    std::vector<CVDUnitReportMgrInfo::tagReportRecord_t> TraceList(const _taguuid_t& unit)
    {
        CVDUnitReportMgrInfo list;
        ReadReportList((TraceFolder(unit) + "mgr.db").c_str(), list);
        std::vector<CVDUnitReportMgrInfo::tagReportRecord_t> out(static_cast<size_t>(list.GetCount()));
        for (int i = 0; i < list.GetCount(); ++i) list.GetRecord(i, &out[static_cast<size_t>(i)]);
        return out;
    }
    int ReportFiles(const _taguuid_t& unit)
    {
        int n = 0;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(TraceFolder(unit), ec)) {
            n += e.path().extension() == ".db" && e.path().filename() != "mgr.db" ? 1 : 0;
        }
        return n;
    }
    int Samples(IVehicleDiagnoseReport* report, int item)
    {
        auto* trace = dynamic_cast<IVehicleDiagnoseTraceReport*>(report);
        tagMonitorValueSamples_t all{};
        if (trace == nullptr || trace->GetItemAllValue(item, &all) != 0) return -1;
        const int n = all.nCount;
        FreeMonitorValueSamples(&all);
        return n;
    }
};

} // namespace

TEST_F(TraceMgr, EmptyTreesRecordFromTheSecondTurnAndEndKeepsTheReport)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({kRpm, kSpeed});
    StartMgr();
    ASSERT_EQ(m_mgr->GetRunnerCount(), 1);
    IVehicleDiagnoseReport* cur = nullptr;
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, &cur), 0);
    ASSERT_NE(cur, nullptr);
    EXPECT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), -1);   // already running
    // The run asks for its PIDs as an instant request.
    _tagVSDAContentRequest_t req;
    ASSERT_EQ(m_mgr->GetInstantRequest(&req), 0);
    EXPECT_EQ(req.nKind, VSDA_REQ_PIDS);
    EXPECT_EQ(IsPidSupportBit(req.ucPids, 0x0C), 1);
    EXPECT_EQ(IsPidSupportBit(req.ucPids, 0x0D), 1);
    m_vda->Execute(req.nKind, req.ucPids);
    m_mgr->OnContentUpdated(&req);   // first turn: the tools begin, nothing else
    EXPECT_EQ(m_listen.events.size(), 0u);
    SysTestClockAdvance(100);
    Turn();   // second turn: recording begins
    ASSERT_EQ(m_listen.Count("tbegin"), 1u);
    EXPECT_EQ(m_listen.events[0].report, cur);
    EXPECT_EQ(Samples(cur, kRpm), 0);   // nothing recorded in the turn it began
    for (int i = 0; i < 5; ++i) Turn();
    EXPECT_EQ(m_listen.Count("tstep"), 5u);
    // A vehicle value is appended on every fresh turn, changed or not.
    EXPECT_EQ(Samples(cur, kRpm), 5);
    EXPECT_EQ(Samples(cur, kSpeed), 5);
    EXPECT_EQ(ReportFiles(unit), 0);

    _taguuid_t kept{};
    ASSERT_EQ(m_mgr->EndCheckUnit(1, &kept), 11);
    _taguuid_t id;
    cur->GetReportUuid(&id);
    EXPECT_EQ(std::memcmp(&kept, &id, sizeof(id)), 0);
    // Listed with flags 3 and on disk at once.
    const auto list = TraceList(unit);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].uiFlags, 3u);
    EXPECT_EQ(std::memcmp(&list[0].stReportUuid, &id, sizeof(id)), 0);
    int spent = 0;
    dynamic_cast<IVehicleDiagnoseTraceReport*>(cur)->GetSpendMilliSecond(&spent);
    EXPECT_EQ(list[0].iDuration, spent);
    EXPECT_TRUE(std::filesystem::exists(TraceFolder(unit) + DashTest::UuidText(id) + ".db"));
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);
    _tagVSDAContentRequest_t none;
    EXPECT_EQ(m_mgr->GetInstantRequest(&none), -17);

    // The kept report from the manager, packed and read back.
    IVehicleDiagnoseReport* back = nullptr;
    ASSERT_EQ(m_mgr->GetReportById(kept, &back), 0);
    tagDataPack_t pack{};
    ASSERT_EQ(PackDiagnoseReport(back, &pack), 0);
    IVehicleDiagnoseReport* fromPack = nullptr;
    ASSERT_EQ(m_mgr->CreateReportFromPack(&pack, &fromPack), 0);
    int kind = 0;
    fromPack->GetKind(&kind);
    EXPECT_EQ(kind, 2);
    EXPECT_EQ(Samples(fromPack, kRpm), 5);
    FreeDataPack(&pack);
    fromPack->Release();
    back->Release();
    cur->Release();

    // The upload walk hands it out; once uploaded its flag is clear.
    int count = 0;
    EXPECT_EQ(m_mgr->GetUploadReportCount(&count), 1);
    _taguuid_t walkedUnit{};
    tagDiagnoseReportInfo_t info;
    ASSERT_EQ(m_mgr->BeginUploadReports(&pack, &walkedUnit, &info), 0);
    EXPECT_EQ(std::memcmp(&walkedUnit, &unit, sizeof(unit)), 0);
    FreeDataPack(&pack);
    EXPECT_EQ(m_mgr->SetCurReportUploaded(), 0);
    EXPECT_EQ(m_mgr->NextUploadReport(&pack, &walkedUnit, &info), 5);
    m_mgr->EndUploadReports();
    EXPECT_EQ(TraceList(unit)[0].uiFlags, 2u);
}

TEST_F(TraceMgr, EndTreeFinishesTheRunOnItsOwn)
{
    Connect();
    tagDiagnoseTraceCond_t end = OneLeafTree(kRpm, 3, 0);   // engine speed >= 0: once it is read
    const _taguuid_t unit = AddTraceUnit({kSpeed}, nullptr, &end);
    StartMgr();
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished", 1, 20));
    const MgrTest::Event& done = m_listen.events.back();
    ASSERT_NE(done.report, nullptr);
    int kind = 0;
    done.report->GetKind(&kind);
    EXPECT_EQ(kind, 2);
    ASSERT_EQ(TraceList(unit).size(), 1u);
    EXPECT_EQ(TraceList(unit)[0].uiFlags, 3u);
    EXPECT_EQ(ReportFiles(unit), 1);
    // The end tree's item was polled along with the trace item.
    EXPECT_GE(Samples(done.report, kSpeed), 1);
    // The run is over: a keep that crossed its end answers the report it
    // kept, and keeps nothing more.
    _taguuid_t finished{};
    done.report->GetReportUuid(&finished);
    _taguuid_t kept{};
    EXPECT_EQ(m_mgr->EndCheckUnit(1, &kept), 11);
    EXPECT_EQ(std::memcmp(&kept, &finished, sizeof(kept)), 0);
    EXPECT_EQ(TraceList(unit).size(), 1u);
    EXPECT_EQ(ReportFiles(unit), 1);
    // Once answered an end keeps nothing, nor does a new run's.
    EXPECT_EQ(m_mgr->EndCheckUnit(1, &kept), -17);
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished", 2, 20));
    EXPECT_EQ(TraceList(unit).size(), 2u);
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    EXPECT_EQ(m_mgr->EndCheckUnit(1, &kept), 0) << "a new run answered the last run's report";
    EXPECT_EQ(DashTest::UuidText(kept), std::string(32, '0'));
    EXPECT_EQ(TraceList(unit).size(), 2u);
}

TEST_F(TraceMgr, EndDiscardsAWaitingRun)
{
    Connect();
    tagDiagnoseTraceCond_t never = OneLeafTree(kRpm, 2, -1);   // engine speed < -1
    const _taguuid_t waiting = AddTraceUnit({kRpm}, &never);
    StartMgr();
    ASSERT_EQ(m_mgr->BeginCheckUnit(waiting, nullptr), 0);
    for (int i = 0; i < 6; ++i) Turn();
    EXPECT_EQ(m_listen.Count("tbegin"), 0u);   // the begin tree never holds
    _taguuid_t kept;
    std::memset(&kept, 0x55, sizeof(kept));
    EXPECT_EQ(m_mgr->EndCheckUnit(1, &kept), 0);
    EXPECT_EQ(DashTest::UuidText(kept), std::string(32, '0'));
    EXPECT_EQ(TraceList(waiting).size(), 0u);
    EXPECT_EQ(ReportFiles(waiting), 0);
}

// The person ends a run that records and keeps what it recorded, whatever
// conditions the unit has: a stop condition that has not held yet is no
// reason to drop it. Ending without keep drops it for every kind alike.
TEST_F(TraceMgr, EndKeepsWhatARecordingRunRecordedWhateverItsConditions)
{
    struct Case {
        const char* what;
        bool begin, end;
    } cases[] = {
        {"no conditions", false, false},
        {"start only", true, false},
        {"stop only", false, true},
        {"start and stop", true, true},
    };
    Connect();
    std::vector<_taguuid_t> units;
    for (const Case& c : cases) {
        // Start: engine speed >= 0, once it is read; stop: engine speed < -1, never.
        tagDiagnoseTraceCond_t begin = OneLeafTree(kRpm, 3, 0);
        tagDiagnoseTraceCond_t end = OneLeafTree(kRpm, 2, -1);
        units.push_back(AddTraceUnit({kRpm, kSpeed}, c.begin ? &begin : nullptr, c.end ? &end : nullptr));
        if (!c.begin) DestroyDiagnoseTraceCond(&begin);
        if (!c.end) DestroyDiagnoseTraceCond(&end);
    }
    StartMgr();
    for (size_t i = 0; i < units.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const _taguuid_t unit = units[i];
        for (int keep : {0, 1}) {
            SCOPED_TRACE(keep);
            const size_t steps = m_listen.Count("tstep");
            const size_t finished = m_listen.Count("finished");
            IVehicleDiagnoseReport* cur = nullptr;
            ASSERT_EQ(m_mgr->BeginCheckUnit(unit, &cur), 0);
            ASSERT_NE(cur, nullptr);
            ASSERT_TRUE(TurnUntil("tstep", steps + 2, 20)) << "the run did not record";
            EXPECT_EQ(m_listen.Count("finished"), finished) << "the run ended by itself";
            _taguuid_t id{};
            cur->GetReportUuid(&id);
            const int recorded = Samples(cur, kRpm);
            cur->Release();
            EXPECT_GE(recorded, 1);
            const size_t listed = TraceList(unit).size();
            _taguuid_t kept;
            std::memset(&kept, 0x55, sizeof(kept));
            const int answer = m_mgr->EndCheckUnit(keep, &kept);
            EXPECT_EQ(m_mgr->IsNeedUpdate(), 0) << "the run goes on after its end";
            if (keep == 0) {
                EXPECT_EQ(answer, 0);
                EXPECT_EQ(DashTest::UuidText(kept), std::string(32, '0'));
                EXPECT_EQ(TraceList(unit).size(), listed);
                EXPECT_FALSE(std::filesystem::exists(TraceFolder(unit) + DashTest::UuidText(id) + ".db"));
                continue;
            }
            ASSERT_EQ(answer, 11) << "the recording was dropped";
            EXPECT_EQ(std::memcmp(&kept, &id, sizeof(id)), 0);
            // Listed with flags 3, on disk, and read back with what it recorded.
            const auto list = TraceList(unit);
            ASSERT_EQ(list.size(), listed + 1);
            EXPECT_EQ(std::memcmp(&list.back().stReportUuid, &id, sizeof(id)), 0);
            EXPECT_EQ(list.back().uiFlags, 3u);
            EXPECT_TRUE(std::filesystem::exists(TraceFolder(unit) + DashTest::UuidText(id) + ".db"));
            int count = 0;
            EXPECT_EQ(m_mgr->GetUnitReportCount(unit, &count), 0);
            EXPECT_EQ(count, 1);
            // Its file, read afresh rather than from the runner's cache.
            auto* back = new CVehicleDiagnoseTraceReport(&m_vtb, nullptr);
            const int opened = back->OpenFromFile(unit, id);
            EXPECT_EQ(opened, 0);
            if (opened == 0) {
                EXPECT_EQ(Samples(back, kRpm), recorded);
                EXPECT_GE(Samples(back, kSpeed), 1);
            }
            back->Release();
        }
    }
}

TEST_F(TraceMgr, LinkLossEndsTheRunWithoutAFile)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({kRpm});
    StartMgr();
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_TRUE(TurnUntil("tstep", 2, 10));
    Disconnect();
    ASSERT_EQ(m_mgr->IsNeedUpdate(), 1);
    _tagVSDAContentRequest_t zero{};
    m_mgr->OnContentUpdated(&zero);
    ASSERT_EQ(m_listen.Count("finished"), 1u);
    EXPECT_EQ(m_listen.events.back().report, nullptr);
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);
    EXPECT_EQ(TraceList(unit).size(), 0u);
    EXPECT_EQ(ReportFiles(unit), 0);
    // Losing the link while waiting ends the same way.
    Connect();
    tagDiagnoseTraceCond_t never = OneLeafTree(kRpm, 2, -1);
    const _taguuid_t other = AddTraceUnit({kRpm}, &never);
    ASSERT_EQ(m_mgr->BeginCheckUnit(other, nullptr), 0);
    Turn();
    Turn();
    Disconnect();
    m_mgr->OnContentUpdated(&zero);
    EXPECT_EQ(m_listen.Count("finished"), 2u);
    EXPECT_EQ(ReportFiles(other), 0);
}

TEST_F(TraceMgr, SupportOfTheUnitsItems)
{
    WithCar([](adapter_sim::CSimCar& car) { car.SetPidSupported(0x10, 0); });
    Connect();
    tagDiagnoseTraceCond_t begin = OneLeafTree(kSpeed, 1, 10);
    const _taguuid_t unit = AddTraceUnit({kRpm, kAirFlow}, &begin);
    const _taguuid_t none = AddTraceUnit({});
    StartMgr();
    int ids[4] = {};
    int n = 4;
    ASSERT_EQ(m_mgr->CheckUnitItemsById(unit, ids, &n), 0);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(ids[0], kAirFlow);
    n = 0;   // no room: only the count
    m_mgr->CheckUnitItemsById(unit, ids, &n);
    EXPECT_EQ(n, 1);
    int cond = -1, all = -1, any = -1;
    ASSERT_EQ(m_mgr->GetUnitSupportById(unit, &cond, &all, &any), 0);
    EXPECT_EQ(cond, 1);
    EXPECT_EQ(all, 0);
    EXPECT_EQ(any, 1);
    ASSERT_EQ(m_mgr->GetUnitSupportById(none, &cond, &all, &any), 0);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(any, 1);
}

TEST_F(TraceMgr, RunnerListAndFiles)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({kRpm});
    IUnitBase* base = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByUuid(unit, &base), 0);
    auto* traceUnit = dynamic_cast<IDiagnoseTraceUnit*>(base);
    _taguuid_t r1{}, r2{};
    {
        CVehicleDiagnoseTraceUnit runner(&m_vtb, traceUnit);
        EXPECT_EQ(runner.GetUnitKind(), 2);
        EXPECT_EQ(runner.IsInstantRun(), 1);
        CDiagnoseReportInfoList infos;
        EXPECT_EQ(runner.GetUploadReportInfos(infos), -17);
        for (_taguuid_t* out : {&r1, &r2}) {
            ASSERT_EQ(runner.Start(), 0);
            EXPECT_EQ(runner.Start(), -1);
            runner.Step();
            runner.Step();
            ASSERT_EQ(runner.IsRunning(), 1);
            ASSERT_EQ(runner.End(out), 1);
            SysTestClockAdvance(1000);
        }
        EXPECT_EQ(runner.GetReportCount(), 2);
        EXPECT_EQ(runner.SetReportUploaded(r1), 0);
        EXPECT_EQ(runner.SetReportUploaded(r1), 10);
        _taguuid_t unknown;
        SysUuidGenerate(&unknown);
        EXPECT_EQ(runner.SetReportUploaded(unknown), -17);
        ASSERT_EQ(runner.GetUploadReportInfos(infos), 0);
        EXPECT_EQ(infos.GetCount(), 1);
        IVehicleDiagnoseReport* out = nullptr;
        EXPECT_EQ(runner.GetReportByIdx(2, &out), -4);
        EXPECT_EQ(runner.GetReportById(unknown, &out), -17);
        EXPECT_EQ(runner.GetCurReport(&out), -17);
    }
    // The list was saved; a report file the list does not know goes when the
    // runner goes, one whose file went answers -1.
    const std::string stray = TraceFolder(unit) + std::string(32, 'A') + ".db";
    DiagTest::WriteBytes(stray, {1, 2, 3});
    DiagTest::WriteBytes(stray + ".crc", {1});
    std::filesystem::remove(TraceFolder(unit) + DashTest::UuidText(r2) + ".db");
    std::filesystem::remove(TraceFolder(unit) + DashTest::UuidText(r2) + ".db.sto");
    {
        CVehicleDiagnoseTraceUnit runner(&m_vtb, traceUnit);
        EXPECT_EQ(runner.GetReportCount(), 2);
        IVehicleDiagnoseReport* out = nullptr;
        EXPECT_EQ(runner.GetReportByIdx(1, &out), -1);
        ASSERT_EQ(runner.GetReportByIdx(0, &out), 0);
        out->Release();
        EXPECT_TRUE(std::filesystem::exists(stray));
    }
    EXPECT_FALSE(std::filesystem::exists(stray));
    EXPECT_FALSE(std::filesystem::exists(stray + ".crc"));
    EXPECT_TRUE(std::filesystem::exists(TraceFolder(unit) + "mgr.db"));
    base->Release();
}

TEST_F(TraceMgr, OldReportsArePrunedOnTheNextStep)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({kRpm});
    IUnitBase* base = nullptr;
    ASSERT_EQ(m_ctrl.GetUnitByUuid(unit, &base), 0);
    auto* traceUnit = dynamic_cast<IDiagnoseTraceUnit*>(base);
    {
        CVehicleDiagnoseTraceUnit runner(&m_vtb, traceUnit);
        _taguuid_t kept[3];
        for (_taguuid_t& k : kept) {
            ASSERT_EQ(runner.Start(), 0);
            runner.Step();
            runner.Step();
            ASSERT_EQ(runner.End(&k), 1);
            SysTestClockAdvance(2000);
        }
        // Kept for 240 days (the default); a day later all of them go in one step.
        for (int day = 0; day < 239; ++day) SysTestClockAdvance(86400u * 1000u);
        runner.Step();
        EXPECT_EQ(runner.GetReportCount(), 3);
        SysTestClockAdvance(86400u * 1000u);
        runner.Step();
        EXPECT_EQ(runner.GetReportCount(), 0);
        EXPECT_EQ(ReportFiles(unit), 0);
    }
    base->Release();
}

TEST_F(TraceMgr, WorkerRecordsWhileTheOnlineSideReads)
{
    Connect();
    const _taguuid_t unit = AddTraceUnit({kRpm, kSpeed, 4096});
    StartMgr();
    std::atomic<bool> stop{false};
    std::thread worker([&] {
        while (!stop.load()) Turn(50);
    });
    int kept = 0;
    int wanted = 0;
    kvtest::Outcome recorded = kvtest::Came();
    for (int round = 0; round < 40; ++round) {
        IVehicleDiagnoseReport* r = nullptr;
        const size_t begun = m_listen.Count("tbegin");
        if (m_mgr->BeginCheckUnit(unit, &r) != 0) continue;
        // Reads go on while the worker records; the run is ended once it
        // records, so that ending it keeps a report.
        for (int i = 0; i < 20; ++i) {
            tagMonitorValueSamples_t all{};
            if (dynamic_cast<IVehicleDiagnoseTraceReport*>(r)->GetItemAllValue(kRpm, &all) == 0) {
                FreeMonitorValueSamples(&all);
            }
            std::this_thread::yield();
        }
        // The worker may not have turned since the begin (one core, a loaded
        // machine): the run is ended once it has recorded, whatever the wait.
        recorded = kvtest::PollUntil("the worker's recording of round " + std::to_string(round),
                                     [&] { return m_listen.Count("tbegin") > begun; });
        if (!recorded) {
            r->Release();
            break;
        }
        auto* trace = dynamic_cast<IVehicleDiagnoseTraceReport*>(r);
        for (int i = 0; i < 20; ++i) {
            tagMonitorValueSamples_t all{};
            if (trace->GetItemAllValue(kRpm, &all) == 0) FreeMonitorValueSamples(&all);
            tagMonitorItemValue_t last;
            trace->GetItemLastValue(kSpeed, &last);
            int ids[4];
            int n = 4;
            m_mgr->CheckUnitItemsById(unit, ids, &n);
            std::this_thread::yield();
        }
        r->SetTitle(round % 2 == 0 ? u"even" : u"odd");
        r->Release();
        wanted += round % 3 != 0 ? 1 : 0;
        kept += m_mgr->EndCheckUnit(round % 3 != 0 ? 1 : 0, nullptr) == 11 ? 1 : 0;
    }
    stop.store(true);
    worker.join();
    ASSERT_TRUE(recorded);
    EXPECT_GT(wanted, 0);
    EXPECT_EQ(kept, wanted) << "every recorded run ended with keep kept its report";
    int count = 0;
    m_mgr->GetUnitReportCount(unit, &count);
    EXPECT_EQ(count, kept);
    EXPECT_EQ(static_cast<int>(TraceList(unit).size()), kept);
}

// The events of one worker step reach the listener after the manager let go
// of its lock; a unit the listener puts at the head of the list meanwhile
// moves the mode check down, and its steps must say where it is now.
TEST_F(TraceMgr, EventsOfOneStepCarryTheUnitIndexOfDeliveryTime)
{
    class CShiftingListen : public MgrTest::CRecordListen {
    public:
        void OnCheckTraceUnitBegin(int idx, IVehicleDiagnoseReport* r) override
        {
            CRecordListen::OnCheckTraceUnitBegin(idx, r);
            Shift();
        }
        void OnCheckTraceUnitStep(int idx, IVehicleDiagnoseReport* r) override
        {
            CRecordListen::OnCheckTraceUnitStep(idx, r);
            Shift();
        }
        void OnCheckModeUnitStep(int idx, IVehicleDiagnoseReport* r, const char16_t* t, int p) override
        {
            CRecordListen::OnCheckModeUnitStep(idx, r, t, p);
            if (shifted) afterShift.push_back(idx);
        }
        void Shift()
        {
            if (shifted) return;
            shifted = true;
            ASSERT_EQ(ctrl->AddVehicleUnit(vehicle, spare, 0), 0);
        }
        CDiagnoseUnitCtrl* ctrl = nullptr;
        _taguuid_t vehicle{};
        _taguuid_t spare{};
        bool shifted = false;
        std::vector<int> afterShift;
    };
    Connect();
    const _taguuid_t trace = AddTraceUnit({kRpm});
    const _taguuid_t manual = AddUnit(Manual, {1, 3, 6, 7}, {1025, 1036});
    // A unit of the controller that is not on the vehicle's list yet.
    const _taguuid_t spare = AddUnit(Manual, {3});
    ASSERT_EQ(m_ctrl.RemoveVehicleUnit(*m_vtb.GetUuid(), spare), 0);
    StartMgr();
    CShiftingListen listen;
    listen.ctrl = &m_ctrl;
    listen.vehicle = *m_vtb.GetUuid();
    listen.spare = spare;
    m_mgr->SetListener(&listen);
    ASSERT_EQ(m_mgr->GetRunnerCount(), 2);
    // Both checks run at once: one worker step yields the trace's event
    // (index 0) and then the mode check's step (index 1 when collected).
    ASSERT_EQ(m_mgr->BeginCheckUnit(trace, nullptr), 0);
    ASSERT_EQ(m_mgr->BeginCheckUnit(manual, nullptr), 0);
    for (int i = 0; i < 200 && listen.Count("finished") == 0; ++i) Turn();
    ASSERT_TRUE(listen.shifted);
    ASSERT_FALSE(listen.afterShift.empty());
    for (int idx : listen.afterShift) EXPECT_EQ(idx, 2);
    int now = -1;
    m_ctrl.GetVehicleUnitIdx(*m_vtb.GetUuid(), manual, &now);
    EXPECT_EQ(now, 2);
    m_mgr->ClearListener();
}
