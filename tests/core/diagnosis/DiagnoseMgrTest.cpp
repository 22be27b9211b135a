// The vehicle's diagnosis manager against the simulated adapter and car:
// manual and automatic mode checks, the clearing of trouble codes, report
// lists with their flags and kept days, the upload walk, reports from packs.
#include "DiagnoseMgrTestKit.h"

#include "core/diagnosis/CVehicleDiagnoseModeUnit.h"
#include "core/link/driver/Obd2Lib.h"
#include "tests/systemlib/system/SafeFileDamage.h"

using namespace Obd2Core;
using namespace MgrTest;

namespace {

class DiagMgr : public MgrFixture {
protected:
    int ReportCount(const _taguuid_t& unit)
    {
        int n = -1;
        m_mgr->GetUnitReportCount(unit, &n);
        return n;
    }
    std::u16string Line(IVehicleDiagnoseReport* report, uint32_t parent, int idx, int* ok = nullptr)
    {
        auto* mode = dynamic_cast<IVehicleDiagnoseModeReport*>(report);
        tagDiagnoseModeItemValue_t v;
        EXPECT_EQ(mode->GetItemValueByParentItemId(parent, idx, &v), 0);
        if (ok != nullptr) *ok = v.iOK;
        return std::u16string(v.szTitle) + u"=" + v.szValue;
    }
    // Runs the unit's check to its end: its one item is not answered, and the
    // report holds no fault for it.
    void ExpectOneNotAnsweredItem(const _taguuid_t& unit)
    {
        IVehicleDiagnoseReport* building = nullptr;
        ASSERT_EQ(m_mgr->BeginCheckUnit(unit, &building), 0);
        ASSERT_TRUE(TurnUntil("finished")) << "the check did not finish";
        auto* mode = dynamic_cast<IVehicleDiagnoseModeReport*>(building);
        int count = 0;
        mode->GetItemCntByParentItemId(0, &count);
        EXPECT_EQ(count, 1);
        int ok = -1;
        if (count == 1) {
            Line(building, 0, 0, &ok);
            EXPECT_EQ(ok, kDiagLineNoAnswer);
        }
        mode->IsOK(&ok);
        EXPECT_EQ(ok, 1);
        building->Release();
    }
};

TEST_F(DiagMgr, ManualCheckReportsItsStepsThenTheNewestReport)
{
    WithCar([](adapter_sim::CSimCar& car) {
        car.SetCodes(3, {0x0301});
        car.SetCodes(7, {0x4123});
    });
    Connect();
    const _taguuid_t unit = AddUnit(Manual, {1, 3, 6, 7}, {1025, 1036});
    StartMgr();
    EXPECT_EQ(m_mgr->GetRunnerCount(), 1);
    IVehicleDiagnoseReport* building = nullptr;
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, &building), 0);
    ASSERT_NE(building, nullptr);
    EXPECT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), -1);   // already checking
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 1);
    ASSERT_TRUE(TurnUntil("finished"));
    EXPECT_EQ(m_listen.Count("begin"), 0u);
    std::vector<Event> events;
    {
        std::lock_guard<std::mutex> lock(m_listen.mu);
        events = m_listen.events;
        for (Event& e : m_listen.events) {
            if (e.report != nullptr && e.kind != "finished") {
                e.report->Release();
                e.report = nullptr;
            }
        }
    }
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[0].kind, "step");
    EXPECT_EQ(events[0].value, 0);
    EXPECT_EQ(events[0].title, u"System status");
    int last = -1;
    for (size_t i = 0; i + 1 < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, "step");
        EXPECT_EQ(events[i].report, building);
        EXPECT_GE(events[i].value, last);
        last = events[i].value;
    }
    const Event& done = events.back();
    EXPECT_EQ(done.kind, "finished");
    EXPECT_EQ(done.unitIdx, 0);
    EXPECT_EQ(done.value, 0);
    ASSERT_NE(done.report, nullptr);
    _taguuid_t a, b;
    done.report->GetReportUuid(&a);
    building->GetReportUuid(&b);
    EXPECT_EQ(std::memcmp(&a, &b, sizeof(a)), 0);
    // The instant requests: PIDs, stored codes, pending codes, vehicle information.
    EXPECT_EQ(m_executed, (std::vector<int>{1, 3, 7, 8}));
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);

    auto* mode = dynamic_cast<IVehicleDiagnoseModeReport*>(done.report);
    int count = 0;
    mode->GetItemCntByParentItemId(0, &count);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(Line(done.report, 3, 0).substr(0, 5), u"P0301");
    EXPECT_EQ(Line(done.report, 6, 0).substr(0, 5), u"C0123");
    EXPECT_EQ(Line(done.report, 6 + 256, 0).rfind(u"Description=chassis system", 0), 0u);
    mode->GetItemCntByParentItemId(1, &count);
    EXPECT_EQ(count, 2);   // monitor status and engine speed
    mode->GetItemCntByParentItemId(0x501, &count);
    EXPECT_EQ(count, 13);
    std::u16string vin = Line(done.report, 7, 0);
    std::string carVin;
    WithCar([&](adapter_sim::CSimCar& car) { carVin = car.Vin(); });
    EXPECT_EQ(vin, u"VIN=" + std::u16string(carVin.begin(), carVin.end()));
    int ok = 1;
    mode->IsOK(&ok);
    EXPECT_EQ(ok, 0);

    EXPECT_EQ(ReportCount(unit), 1);
    const auto records = ListFile(unit);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].uiFlags, 1u);   // waiting for upload, not OK
    EXPECT_TRUE(Exists(UnitFolder(unit) + DashTest::UuidText(a) + ".db"));
    building->Release();
}

// A check runs by hand whatever its start condition, reporting its steps
// and its finish as a manual check does: one its condition has not begun yet
// is begun, one its condition began is taken over where it stands. Once
// ended, the condition alone starts it again; a second begin while it runs by
// hand is refused.
TEST_F(DiagMgr, AnyStartConditionRunsByHandLikeAManualCheck)
{
    Connect();
    const _taguuid_t later = AddUnit(ConnectStartedTime, {3}, {}, 3600000);
    const _taguuid_t onConnect = AddUnit(ConnectStarted, {3, 7});
    StartMgr();
    Turn();   // the connection's check begins on its own
    ASSERT_EQ(m_mgr->BeginCheckUnit(onConnect, nullptr), 0);
    EXPECT_EQ(m_mgr->BeginCheckUnit(onConnect, nullptr), -1);   // already checking by hand
    ASSERT_TRUE(TurnUntil("finished"));
    EXPECT_GE(m_listen.Count("step"), 1u);
    EXPECT_NE(m_listen.events.back().report, nullptr);
    EXPECT_EQ(ReportCount(onConnect), 1);
    ASSERT_EQ(m_mgr->EndCheckUnit(0, nullptr), 0);

    ASSERT_EQ(m_mgr->BeginCheckUnit(later, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished", 2));
    EXPECT_NE(m_listen.events.back().report, nullptr);
    EXPECT_EQ(ReportCount(later), 1);
    ASSERT_EQ(m_mgr->EndCheckUnit(0, nullptr), 0);
    for (int i = 0; i < 30; ++i) Turn();
    EXPECT_EQ(ReportCount(later), 1) << "its hour has not passed";
    EXPECT_EQ(ReportCount(onConnect), 1) << "once per connection";
    EXPECT_EQ(m_listen.Count("finished"), 2u);
}

TEST_F(DiagMgr, ReportsAreListedWithFlagsOneOrThree)
{
    WithCar([](adapter_sim::CSimCar& car) { car.SetCodes(3, {}); });
    Connect();
    const _taguuid_t unit = AddUnit(Manual, {3});
    StartMgr();
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished", 1));
    // The link reads the stored codes when the monitor status counts some:
    // a new connection sees the new code.
    Disconnect();
    WithCar([](adapter_sim::CSimCar& car) { car.SetCodes(3, {0x0420}); });
    Connect();
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished", 2));
    const auto records = ListFile(unit);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].uiFlags, 3u);
    EXPECT_EQ(records[1].uiFlags, 1u);
    tagDiagnoseReportInfo_t info;
    ASSERT_EQ(m_mgr->GetUnitReportInfoByIdx(unit, 1, &info), 0);
    EXPECT_EQ(info.iOK, 0);
    tagDiagnoseReportInfo_t none2;
    EXPECT_EQ(m_mgr->GetUnitReportInfoByIdx(unit, 2, &none2), -4);
    int count = 0, first = -1;
    EXPECT_EQ(m_mgr->GetUnitReportCountInTimeSpan(unit, 0, 10, &count, &first), -17);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(m_mgr->GetUnitReportCountInTimeSpan(unit, info.iBeginTime, info.iBeginTime, &count, &first), 0);
    EXPECT_GE(count, 1);
    IVehicleDiagnoseReport* r = nullptr;
    ASSERT_EQ(m_mgr->GetReportById(info.stReportUuid, &r), 0);
    int has = 0;
    EXPECT_EQ(m_mgr->IsHasReport(info.stReportUuid, &has), 0);
    EXPECT_EQ(has, 1);
    r->Release();
    _taguuid_t none;
    SysUuidGenerate(&none);
    EXPECT_EQ(m_mgr->GetReportById(none, &r), -17);
    EXPECT_EQ(m_mgr->IsHasReport(none, &has), -17);
    EXPECT_EQ(m_mgr->GetUnitReportCount(none, &count), -17);
}

struct StartCase {
    const char* name;
    int32_t cond;
    uint32_t param;
    int32_t codes;       // stored codes of the car
    // checks begun by time: {ms since the connection, checks expected by then}
    std::vector<std::pair<uint32_t, int>> expect;
};

TEST_F(DiagMgr, StartConditionsStartChecks)
{
    const StartCase cases[] = {
        {"connect", ConnectStarted, 0, 0, {{1000, 1}, {130000, 1}}},
        {"after 5 s", ConnectStartedTime, 5000, 0, {{4500, 0}, {9000, 1}, {130000, 1}}},
        {"loop 60 s", ConnectLoop, 60000, 0, {{1000, 1}, {59000, 1}, {62000, 2}, {123000, 3}}},
        {"no codes", ExistTC, 0, 0, {{20000, 0}}},
        {"codes", ExistTC, 0, 1, {{20000, 1}, {60000, 1}}},
        {"manual", Manual, 0, 1, {{20000, 0}}},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        WithCar([&](adapter_sim::CSimCar& car) {
            car.SetCodes(3, c.codes != 0 ? std::vector<uint16_t>{0x0171} : std::vector<uint16_t>{});
            car.SetCodes(7, {});
        });
        Connect();
        const _taguuid_t unit = AddUnit(c.cond, {3, 6}, {}, c.param);
        StartMgr();
        const uint32_t start = SysGetTickCount();
        for (const auto& [at, checks] : c.expect) {
            while (SysTickDiff(SysGetTickCount(), start) < at) Turn(250);
            EXPECT_EQ(ReportCount(unit), checks) << "at " << at;
        }
        m_mgr.reset();
        Disconnect();
        m_ctrl.RemoveUnit(unit);
    }
}

TEST_F(DiagMgr, ConnectStartedRunsOncePerConnection)
{
    Connect();
    const _taguuid_t unit = AddUnit(ConnectStarted, {3});
    StartMgr();
    for (int i = 0; i < 20; ++i) Turn();
    EXPECT_EQ(ReportCount(unit), 1);
    // The link drops: the periodic runner learns it in Process, then a new
    // connection checks once more.
    Disconnect();
    m_mgr->Process();
    Connect();
    for (int i = 0; i < 20; ++i) Turn();
    EXPECT_EQ(ReportCount(unit), 2);
}

TEST_F(DiagMgr, ClearPutsExactlyOneRequestAndEndsWithStopped)
{
    WithCar([](adapter_sim::CSimCar& car) { car.SetCodes(3, {0x0301}); });
    EXPECT_EQ(m_listen.Count("stopped"), 0u);
    StartMgr();
    EXPECT_EQ(m_mgr->BeginClearTC(), -1);   // not connected
    Connect();
    ASSERT_EQ(m_mgr->BeginClearTC(), 0);
    EXPECT_EQ(m_mgr->BeginClearTC(), 0);
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 1);
    ASSERT_TRUE(TurnUntil("stopped"));
    for (int i = 0; i < 5; ++i) Turn();
    EXPECT_EQ(std::count(m_executed.begin(), m_executed.end(), 4), 1);
    EXPECT_EQ(m_listen.Count("stopped"), 1u);
    EXPECT_EQ(m_listen.events.back().value, 0);   // the car's answer to the clear
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);
    std::vector<uint16_t> left;
    WithCar([&](adapter_sim::CSimCar& car) { left = car.Codes(0, 3); });
    EXPECT_TRUE(left.empty());

    // A clear asked for while connected, found the link down: -1, it never ran.
    ASSERT_EQ(m_mgr->BeginClearTC(), 0);
    Disconnect();
    _tagVSDAContentRequest_t zero{};
    m_mgr->OnContentUpdated(&zero);
    ASSERT_EQ(m_listen.Count("stopped"), 2u);
    EXPECT_EQ(m_listen.events.back().value, -1);
}

TEST_F(DiagMgr, ClearWhileCheckingDoesNotStepTheCheckInThatCall)
{
    Connect();
    const _taguuid_t unit = AddUnit(Manual, {3, 7});
    StartMgr();
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_EQ(m_mgr->BeginClearTC(), 0);
    _tagVSDAContentRequest_t req;
    ASSERT_EQ(m_mgr->GetInstantRequest(&req), 0);
    EXPECT_EQ(req.nKind, 4);   // the clear was asked first
    m_vda->Execute(req.nKind, req.ucPids);
    const size_t steps = m_listen.Count("step");
    m_mgr->OnContentUpdated(&req);
    EXPECT_EQ(m_listen.Count("stopped"), 1u);
    EXPECT_EQ(m_listen.Count("step"), steps);
    ASSERT_TRUE(TurnUntil("finished"));
}

TEST_F(DiagMgr, UnknownItemsArePassedOverAndAStoppedCheckEnds)
{
    Connect();
    const _taguuid_t unit = AddUnit(Manual, {9, 3, 12});
    StartMgr();
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished"));
    EXPECT_EQ(ReportCount(unit), 1);

    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    Disconnect();
    _tagVSDAContentRequest_t zero{};
    m_mgr->OnContentUpdated(&zero);
    ASSERT_EQ(m_listen.Count("finished"), 2u);
    EXPECT_EQ(m_listen.events.back().report, nullptr);
    EXPECT_EQ(ReportCount(unit), 1);
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);
}

TEST_F(DiagMgr, EndCheckUnitAndRemovedUnits)
{
    Connect();
    const _taguuid_t unit = AddUnit(Manual, {3});
    const _taguuid_t other = AddUnit(Manual, {7});
    StartMgr();
    ASSERT_EQ(m_mgr->GetRunnerCount(), 2);
    _taguuid_t kept;
    EXPECT_EQ(m_mgr->EndCheckUnit(1, &kept), -17);
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    EXPECT_EQ(m_mgr->EndCheckUnit(1, &kept), 0);   // a mode runner keeps nothing
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished"));
    ASSERT_TRUE(Exists(UnitFolder(unit) + "mgr.db"));
    ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    ASSERT_EQ(m_ctrl.RemoveVehicleUnit(*m_vtb.GetUuid(), unit), 0);
    EXPECT_EQ(m_mgr->GetRunnerCount(), 1);
    EXPECT_EQ(m_mgr->EndCheckUnit(0, &kept), -17);
    EXPECT_FALSE(Exists(UnitFolder(unit)));
    // Added back at the front, then reordered by the controller.
    ASSERT_EQ(m_ctrl.AddVehicleUnit(*m_vtb.GetUuid(), unit, 0), 0);
    ASSERT_EQ(m_mgr->GetRunnerCount(), 2);
    int n = 0;
    EXPECT_EQ(m_mgr->CheckUnitItemsByIdx(2, nullptr, &n), -4);
    int cond = 0, all = 0, any = 0;
    ASSERT_EQ(m_mgr->GetUnitSupportById(other, &cond, &all, &any), 0);
    EXPECT_EQ(all + any + cond, 3);
    m_ctrl.ExchangeVehicleUnit(*m_vtb.GetUuid(), 0, 1);
    ASSERT_EQ(m_mgr->BeginCheckUnit(other, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished", 2));
    EXPECT_EQ(m_listen.events.back().unitIdx, 0);
}

TEST_F(DiagMgr, UploadWalkOverTwoUnitsEndsWithFive)
{
    Connect();
    const _taguuid_t first = AddUnit(Manual, {3});
    const _taguuid_t second = AddUnit(Manual, {6});
    StartMgr();
    for (const _taguuid_t* u : {&first, &second, &first}) {
        ASSERT_EQ(m_mgr->BeginCheckUnit(*u, nullptr), 0);
        const size_t n = m_listen.Count("finished");
        ASSERT_TRUE(TurnUntil("finished", n + 1));
    }
    int count = 0;
    EXPECT_EQ(m_mgr->GetUploadReportCount(&count), 3);
    EXPECT_EQ(count, 3);
    std::vector<std::string> walked;
    tagDataPack_t pack{};
    _taguuid_t unit{};
    tagDiagnoseReportInfo_t info;
    int r = m_mgr->BeginUploadReports(&pack, &unit, &info);
    while (r == 0) {
        walked.push_back(DashTest::UuidText(unit));
        IVehicleDiagnoseReport* back = nullptr;
        ASSERT_EQ(m_mgr->CreateReportFromPack(&pack, &back), 0);
        _taguuid_t id;
        back->GetReportUuid(&id);
        EXPECT_EQ(std::memcmp(&id, &info.stReportUuid, sizeof(id)), 0);
        back->Release();
        FreeDataPack(&pack);
        EXPECT_EQ(m_mgr->SetCurReportUploaded(), 0);
        r = m_mgr->NextUploadReport(&pack, &unit, &info);
    }
    EXPECT_EQ(r, 5);
    EXPECT_EQ(m_mgr->NextUploadReport(&pack, &unit, &info), 5);
    EXPECT_EQ(m_mgr->EndUploadReports(), 0);
    EXPECT_EQ(walked, (std::vector<std::string>{DashTest::UuidText(first), DashTest::UuidText(first),
                                                DashTest::UuidText(second)}));
    EXPECT_EQ(m_mgr->GetUploadReportCount(&count), 0);
    EXPECT_EQ(ListFile(first)[0].uiFlags & 1u, 0u);
    EXPECT_EQ(m_mgr->BeginUploadReports(&pack, &unit, &info), -17);
}

TEST_F(DiagMgr, PacksOfOtherKindsAndEmptyReports)
{
    StartMgr();
    // A unit file's pack is no report.
    std::vector<uint8_t> notReport(64, 0);
    SysBufWriteU32(0, 7, &notReport[16]);
    tagDataPack_t pack{};
    ASSERT_EQ(PackDataPack(notReport.data(), static_cast<int>(notReport.size()), &pack), 0);
    IVehicleDiagnoseReport* out = reinterpret_cast<IVehicleDiagnoseReport*>(&pack);
    EXPECT_EQ(m_mgr->CreateReportFromPack(&pack, &out), -20);
    EXPECT_EQ(out, nullptr);
    FreeDataPack(&pack);
    // A report that was never made valid has nothing to upload.
    CVehicleDiagnoseModeReport* empty = NewReport();
    EXPECT_NE(PackDiagnoseReport(empty, &pack), 0);
    EXPECT_EQ(PackDiagnoseReport(nullptr, &pack), -4);
    empty->Release();
    m_mgr->Uninit();
    EXPECT_EQ(m_mgr->BeginClearTC(), -1);
    EXPECT_EQ(m_mgr->EndUploadReports(), -1);
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);
}

TEST_F(DiagMgr, LeftoverFoldersGoAtInit)
{
    const _taguuid_t unit = AddUnit(Manual, {3});
    _taguuid_t gone;
    SysUuidGenerate(&gone);
    const std::string base = std::string(m_vtb.GetVehicleDir()) + "diag/m_reports/";
    std::filesystem::create_directories(UnitFolder(gone));
    DiagTest::WriteBytes(UnitFolder(gone) + "mgr.db", {1, 2, 3});
    std::filesystem::create_directories(UnitFolder(unit));
    DiagTest::WriteBytes(base + "note.txt", {1});
    std::filesystem::create_directories(base + "other");
    StartMgr();
    EXPECT_FALSE(Exists(UnitFolder(gone)));
    EXPECT_TRUE(Exists(UnitFolder(unit)));
    EXPECT_TRUE(Exists(base + "note.txt"));
    EXPECT_TRUE(Exists(base + "other"));
    EXPECT_EQ(m_mgr->Init(&m_vtb), 0);   // twice: the first runner list stays
    EXPECT_EQ(m_mgr->GetRunnerCount(), 1);
}


// A damaged unit list (bytes 4-15 flipped, both copies, a folder in its
// place) comes back from its backup or is rebuilt from the unit folders; the
// vehicle's list comes back from its report folders, so the unit that ran is
// listed with its report again, and a unit added afterwards survives the
// next start. A unit that never ran keeps its folder and stays listed in the
// controller.
TEST_F(DiagMgr, DamagedUnitListIsRebuiltWithTheUnitsThatRan)
{
    Connect();
    const _taguuid_t ran = AddUnit(Manual, {3});
    const _taguuid_t idle = AddUnit(Manual, {6});
    StartMgr();
    ASSERT_EQ(m_mgr->BeginCheckUnit(ran, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished"));
    m_mgr.reset();
    ASSERT_EQ(m_ctrl.ForceSaveToFileSys(), 0);
    const std::string kind = m_ctrl.GetCtrlFolder();
    m_ctrl.Uninit();
    const std::string pristine = kind.substr(0, kind.size() - 1) + "_pristine/";
    std::filesystem::copy(kind, pristine, std::filesystem::copy_options::recursive);
    const _taguuid_t vehicle = *m_vtb.GetUuid();
    for (kvtest::Damage d : kvtest::AllDamage()) {
        SCOPED_TRACE(kvtest::DamageName(d));
        std::filesystem::remove_all(kind);
        std::filesystem::copy(pristine, kind, std::filesystem::copy_options::recursive);
        kvtest::DamageFile(kind + "mgr.db", d);
        const bool rebuilt = d == kvtest::Damage::BothCopies || d == kvtest::Damage::FolderNoBackup;
        ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
        StartMgr();
        EXPECT_EQ(m_mgr->GetRunnerCount(), rebuilt ? 1 : 2);
        EXPECT_EQ(ReportCount(ran), 1);
        EXPECT_EQ(m_ctrl.IsUnitListed(idle), 1);
        const _taguuid_t added = AddUnit(Manual, {7});
        m_mgr.reset();
        m_ctrl.Uninit();

        ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
        StartMgr();
        EXPECT_EQ(m_mgr->GetRunnerCount(), rebuilt ? 2 : 3);
        EXPECT_EQ(ReportCount(ran), 1);
        int has = 0;
        m_ctrl.IsVehicleHasUnit(vehicle, added, &has);
        EXPECT_EQ(has, 1);
        EXPECT_EQ(m_ctrl.IsUnitListed(idle), 1);
        m_mgr.reset();
        m_ctrl.Uninit();
    }
    ASSERT_EQ(m_ctrl.Init(&m_tb), 0);
}

TEST_F(DiagMgr, RequestListsAndSupportTests)
{
    StartMgr();
    _tagVSDAContentRequest_t a, b;
    std::memset(&a, 0x5A, sizeof(a));
    std::memset(&b, 0x5A, sizeof(b));
    const _tagVSDAContentRequest_t zero{};
    // No units: nothing is asked, records zeroed.
    EXPECT_EQ(m_mgr->GetPollRequest(&a, &b), -17);
    EXPECT_EQ(std::memcmp(&a, &zero, sizeof(a)), 0);
    EXPECT_EQ(std::memcmp(&b, &zero, sizeof(b)), 0);
    std::memset(&a, 0x5A, sizeof(a));
    EXPECT_EQ(m_mgr->GetInstantRequest(&a), -17);
    EXPECT_EQ(std::memcmp(&a, &zero, sizeof(a)), 0);
    EXPECT_EQ(m_mgr->IsNeedUpdate(), 0);

    int out = -1;
    EXPECT_EQ(m_mgr->IsSupportTraceMonitorItem(4096, &out), 0);
    EXPECT_EQ(out, 1);   // a derived time needs no vehicle
    EXPECT_EQ(m_mgr->IsSupportTraceMonitorItem(4100, &out), 0);
    EXPECT_EQ(out, 0);   // a fuel figure needs the connected car
    EXPECT_EQ(m_mgr->IsSupportTraceMonitorItem(9999, &out), -1);
    EXPECT_EQ(m_mgr->IsSupportModeMonitorItem(2, 0, &out), 0);
    EXPECT_EQ(out, 0);   // not connected

    Connect();
    EXPECT_EQ(m_mgr->IsSupportModeMonitorItem(2, 0, &out), 0);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(m_mgr->IsSupportModeMonitorItem(4, 0, &out), 0);
    EXPECT_EQ(out, Obd2LibIsLegacyProtocol() != 0 ? 1 : 0);
    EXPECT_EQ(m_mgr->IsSupportModeMonitorItem(1, 1036, &out), 0);
    EXPECT_EQ(out, 1);   // engine speed, PID 0x0C
    EXPECT_EQ(m_mgr->IsSupportTraceMonitorItem(4100, &out), 0);
    EXPECT_EQ(out, 1);

    // Two instant runners asking at once: the older entry goes first.
    const _taguuid_t codes = AddUnit(Manual, {3});
    const _taguuid_t info = AddUnit(Manual, {7});
    ASSERT_EQ(m_mgr->BeginCheckUnit(codes, nullptr), 0);
    ASSERT_EQ(m_mgr->BeginCheckUnit(info, nullptr), 0);
    _tagVSDAContentRequest_t req;
    // The first step begins the fill; the requests follow from the checking state.
    m_mgr->OnContentUpdated(&zero);
    ASSERT_EQ(m_mgr->GetInstantRequest(&req), 0);
    EXPECT_EQ(req.nKind, 3);
    ASSERT_EQ(m_mgr->GetInstantRequest(&req), 0);
    EXPECT_EQ(req.nKind, 8);
}

TEST_F(DiagMgr, PeriodicAndInstantChecksOfASensorItemWithoutReadableSubItems)
{
    Connect();
    const _taguuid_t periodic = AddUnit(ConnectStarted, {1, 3});
    StartMgr();
    for (int i = 0; i < 20; ++i) Turn();
    IVehicleDiagnoseReport* r = nullptr;
    tagDiagnoseReportInfo_t info;
    ASSERT_EQ(m_mgr->GetUnitReportInfoByIdx(periodic, 0, &info), 0);
    ASSERT_EQ(m_mgr->GetReportById(info.stReportUuid, &r), 0);
    int count = 0;
    dynamic_cast<IVehicleDiagnoseModeReport*>(r)->GetItemCntByParentItemId(0, &count);
    EXPECT_EQ(count, 1);   // the sensor item is passed over
    r->Release();

    const _taguuid_t instant = AddUnit(Manual, {1, 3, 6, 7});
    ASSERT_EQ(m_mgr->BeginCheckUnit(instant, nullptr), 0);
    ASSERT_TRUE(TurnUntil("finished"));
    std::vector<int> progress;
    {
        std::lock_guard<std::mutex> lock(m_listen.mu);
        for (const Event& e : m_listen.events)
            if (e.kind == "step" && (progress.empty() || progress.back() != e.value)) progress.push_back(e.value);
        r = m_listen.events.back().report;
    }
    EXPECT_EQ(progress, (std::vector<int>{0, 25, 50, 75}));
    ASSERT_NE(r, nullptr);
    dynamic_cast<IVehicleDiagnoseModeReport*>(r)->GetItemCntByParentItemId(0, &count);
    EXPECT_EQ(count, 4);   // with a sensor item of no sub-items
    dynamic_cast<IVehicleDiagnoseModeReport*>(r)->GetItemCntByParentItemId(1, &count);
    EXPECT_EQ(count, 0);
}

TEST_F(DiagMgr, AReportGoneDuringTheUploadWalk)
{
    Connect();
    const _taguuid_t first = AddUnit(Manual, {3});
    const _taguuid_t second = AddUnit(Manual, {6});
    StartMgr();
    for (const _taguuid_t* u : {&first, &second}) {
        ASSERT_EQ(m_mgr->BeginCheckUnit(*u, nullptr), 0);
        const size_t n = m_listen.Count("finished");
        ASSERT_TRUE(TurnUntil("finished", n + 1));
    }
    tagDataPack_t pack{};
    _taguuid_t unit{};
    tagDiagnoseReportInfo_t info;
    ASSERT_EQ(m_mgr->BeginUploadReports(&pack, &unit, &info), 0);
    FreeDataPack(&pack);
    ASSERT_EQ(m_ctrl.RemoveVehicleUnit(*m_vtb.GetUuid(), second), 0);
    EXPECT_EQ(m_mgr->NextUploadReport(&pack, &unit, &info), -17);
    EXPECT_EQ(m_mgr->NextUploadReport(&pack, &unit, &info), 5);
    EXPECT_EQ(m_mgr->EndUploadReports(), 0);
}

// ----- the runner on its own

class ModeRunner : public MgrFixture {
protected:
    IDiagnoseModeUnit* Unit(const _taguuid_t& id)
    {
        IUnitBase* base = nullptr;
        m_ctrl.GetUnitByUuid(id, &base);
        return dynamic_cast<IDiagnoseModeUnit*>(base);
    }
    void WriteList(const _taguuid_t& unit, const std::vector<int32_t>& beginTimes)
    {
        CVDUnitReportMgrInfo list;
        for (int32_t t : beginTimes) {
            CVDUnitReportMgrInfo::tagReportRecord_t rec;
            std::memset(&rec, 0, sizeof(rec));
            SysUuidGenerate(&rec.stReportUuid);
            rec.uiFlags = 1;
            rec.iBeginTime = t;
            list.AddRecord(rec);
        }
        ASSERT_EQ(WriteReportList((UnitFolder(unit) + "mgr.db").c_str(), list), 0);
    }
};

TEST_F(ModeRunner, ReportsArePrunedAtTheKeptDays)
{
    ASSERT_EQ(m_global->GetKeepDays(), 240);
    const _taguuid_t id = AddUnit(Manual, {3});
    const int32_t now = SysGetTime();
    const int32_t limit = now - 240 * 86400;
    WriteList(id, {limit - 1, limit, now});
    IDiagnoseModeUnit* unit = Unit(id);
    {
        CVehicleDiagnoseModeUnit runner(&m_vtb, unit);
        ASSERT_EQ(runner.GetReportCount(), 3);
        runner.Step();
        EXPECT_EQ(runner.GetReportCount(), 2);
        tagDiagnoseReportInfo_t info;
        runner.GetReportInfoByIdx(0, &info);
        EXPECT_EQ(info.iBeginTime, limit);   // exactly 240 days old: kept
        EXPECT_EQ(ListFile(id).size(), 2u);
        // One second later the record at the old limit goes too, but a
        // change that can wait is written at most once a minute.
        SysTestClockAdvance(1000);
        runner.Step();
        EXPECT_EQ(runner.GetReportCount(), 1);
        EXPECT_EQ(ListFile(id).size(), 2u);
        SysTestClockAdvance(60000);
        runner.Step();
        EXPECT_EQ(ListFile(id).size(), 1u);
    }
    unit->Release();
}

TEST_F(ModeRunner, OrphanFilesGoWhenTheRunnerEndsButNotInARunThatRebuiltItsList)
{
    Connect();
    const _taguuid_t id = AddUnit(Manual, {3});
    IDiagnoseModeUnit* unit = Unit(id);
    _taguuid_t orphan;
    SysUuidGenerate(&orphan);
    const std::string orphanPath = UnitFolder(id) + DashTest::UuidText(orphan) + ".db";
    std::string reportPath;
    {
        CVehicleDiagnoseModeUnit runner(&m_vtb, unit);
        DiagTest::WriteBytes(orphanPath, {1, 2, 3});
        SysSafeFileCommit(orphanPath.c_str());
        ASSERT_EQ(runner.Start(), 0);
        for (int i = 0; i < 10 && runner.IsRunning() != 0; ++i) {
            _tagVSDAContentRequest_t a, b;
            runner.GetRequests(&a, &b);
            m_vda->Execute(a.nKind, a.ucPids);
            runner.Step();
        }
        ASSERT_EQ(runner.GetReportCount(), 1);
        EXPECT_TRUE(Exists(orphanPath));
        tagDiagnoseReportInfo_t info;
        runner.GetReportInfoByIdx(0, &info);
        reportPath = UnitFolder(id) + DashTest::UuidText(info.stReportUuid) + ".db";
        EXPECT_EQ(runner.SetReportUploaded(info.stReportUuid), 0);
        EXPECT_EQ(runner.SetReportUploaded(info.stReportUuid), 10);
    }
    EXPECT_FALSE(Exists(orphanPath));
    EXPECT_FALSE(Exists(orphanPath + ".crc"));
    EXPECT_TRUE(Exists(reportPath));

    // A folder stands in the list's place: it is moved aside, the list is
    // rebuilt from the report files and written, and no report file is taken
    // for an orphan in that run.
    std::filesystem::remove(UnitFolder(id) + "mgr.db");
    std::filesystem::remove(UnitFolder(id) + "mgr.db.crc");
    std::filesystem::remove(UnitFolder(id) + "mgr.db.sto");
    std::filesystem::create_directories(UnitFolder(id) + "mgr.db");
    const std::string firstReport = reportPath;
    {
        CVehicleDiagnoseModeUnit runner(&m_vtb, unit);
        ASSERT_EQ(runner.GetReportCount(), 1);
        ASSERT_EQ(runner.Start(), 0);
        for (int i = 0; i < 10 && runner.IsRunning() != 0; ++i) {
            _tagVSDAContentRequest_t a, b;
            runner.GetRequests(&a, &b);
            m_vda->Execute(a.nKind, a.ucPids);
            runner.Step();
        }
        ASSERT_EQ(runner.GetReportCount(), 2);
        EXPECT_EQ(runner.SaveReportList(1), 0);
        tagDiagnoseReportInfo_t info;
        runner.GetReportInfoByIdx(1, &info);
        reportPath = UnitFolder(id) + DashTest::UuidText(info.stReportUuid) + ".db";
    }
    EXPECT_TRUE(Exists(firstReport));
    EXPECT_TRUE(Exists(reportPath));
    EXPECT_TRUE(Exists(UnitFolder(id) + "mgr.db.damaged"));
    EXPECT_EQ(ListFile(id).size(), 2u);
    unit->Release();
}

// A damaged report list (bytes 4-15 flipped, both copies, a folder in its
// place) never costs the previous report: it is listed from the backup where
// there is one, else the list is rebuilt from the report files and saved, so
// the next check's report is listed at the next start too. No file is taken
// for an orphan in the run that rebuilt the list.
TEST_F(ModeRunner, DamagedReportListNeverDeletesThePreviousReport)
{
    Connect();
    const _taguuid_t id = AddUnit(Manual, {3});
    IDiagnoseModeUnit* unit = Unit(id);
    auto check = [&](CVehicleDiagnoseModeUnit& runner) {
        ASSERT_EQ(runner.Start(), 0);
        for (int i = 0; i < 10 && runner.IsRunning() != 0; ++i) {
            _tagVSDAContentRequest_t a, b;
            runner.GetRequests(&a, &b);
            m_vda->Execute(a.nKind, a.ucPids);
            runner.Step();
        }
    };
    std::string reportPath;
    tagDiagnoseReportInfo_t first{};
    {
        CVehicleDiagnoseModeUnit runner(&m_vtb, unit);
        check(runner);
        ASSERT_EQ(runner.GetReportCount(), 1);
        runner.GetReportInfoByIdx(0, &first);
        reportPath = UnitFolder(id) + DashTest::UuidText(first.stReportUuid) + ".db";
    }
    const std::string folder = UnitFolder(id);
    // A file named like a report that is none.
    _taguuid_t junkId{};
    junkId.Data1 = 0x3A3;
    const std::string junk = folder + DashTest::UuidText(junkId) + ".db";
    DiagTest::WriteBytes(junk, {1, 2, 3, 4});
    const std::string pristine = folder.substr(0, folder.size() - 1) + "_pristine/";
    std::filesystem::copy(folder, pristine, std::filesystem::copy_options::recursive);
    for (kvtest::Damage d : kvtest::AllDamage()) {
        SCOPED_TRACE(kvtest::DamageName(d));
        std::filesystem::remove_all(folder);
        std::filesystem::copy(pristine, folder, std::filesystem::copy_options::recursive);
        kvtest::DamageFile(folder + "mgr.db", d);
        const bool rebuilt = d == kvtest::Damage::BothCopies || d == kvtest::Damage::FolderNoBackup;
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            if (start == 1) {
                // Unlisted files wait for a list read whole: the backup's at once,
                // the rebuilt one's at the next start.
                EXPECT_EQ(Exists(junk), rebuilt);
            }
            CVehicleDiagnoseModeUnit runner(&m_vtb, unit);
            ASSERT_EQ(runner.GetReportCount(), 1 + start);
            tagDiagnoseReportInfo_t info{};
            runner.GetReportInfoByIdx(0, &info);
            EXPECT_EQ(std::memcmp(&info.stReportUuid, &first.stReportUuid, sizeof(info.stReportUuid)), 0);
            EXPECT_EQ(info.iBeginTime, first.iBeginTime);
            EXPECT_EQ(info.iDuration, first.iDuration);
            EXPECT_EQ(info.iOK, first.iOK);
            EXPECT_EQ(std::u16string(info.szTitle), std::u16string(first.szTitle));
            if (start == 0) check(runner);
        }
        EXPECT_TRUE(Exists(reportPath));
        if (d == kvtest::Damage::Folder || d == kvtest::Damage::FolderNoBackup) {
            EXPECT_TRUE(Exists(folder + "mgr.db.damaged/inside"));
        }
    }
    unit->Release();
}

TEST_F(ModeRunner, IdleReportsLeaveTheCache)
{
    Connect();
    const _taguuid_t id = AddUnit(Manual, {7});
    IDiagnoseModeUnit* unit = Unit(id);
    {
        CVehicleDiagnoseModeUnit runner(&m_vtb, unit);
        ASSERT_EQ(runner.Start(), 0);
        for (int i = 0; i < 10 && runner.IsRunning() != 0; ++i) {
            _tagVSDAContentRequest_t a, b;
            runner.GetRequests(&a, &b);
            m_vda->Execute(a.nKind, a.ucPids);
            runner.Step();
        }
        IVehicleDiagnoseReport* held = nullptr;
        ASSERT_EQ(runner.GetReportByIdx(0, &held), 0);
        EXPECT_EQ(held->GetRefCount(), 2);   // the caller's and the cache's
        SysTestClockAdvance(60001);
        runner.Step();
        EXPECT_EQ(held->GetRefCount(), 2);   // still held: stays cached
        held->Release();
        SysTestClockAdvance(60001);
        runner.Step();
        IVehicleDiagnoseReport* again = nullptr;
        ASSERT_EQ(runner.GetReportByIdx(0, &again), 0);
        EXPECT_EQ(again->GetRefCount(), 2);
        again->Release();
        // A report whose file went behind the runner's back cannot be packed.
        SysTestClockAdvance(60001);
        runner.Step();
        tagDiagnoseReportInfo_t info;
        runner.GetReportInfoByIdx(0, &info);
        char path[SYS_MAX_PATH];
        runner.ReportFilePath(info.stReportUuid, path);
        SysSafeFileDelete(path);
        tagDataPack_t pack{};
        EXPECT_NE(runner.PackReport(info.stReportUuid, &pack), 0);
    }
    unit->Release();
}

} // namespace

namespace {

// A check whose one item's read failed: the car's answers to it never came.
struct FailedReadRow {
    const char* name;
    int32_t item;
    std::vector<int32_t> subs;
};

const FailedReadRow kFailedReads[] = {
    {"monitor status", 1, {1025}},
    {"engine speed", 1, {1036}},
    {"stored codes", 3, {}},
    {"on-board tests", 5, {}},
    {"pending codes", 6, {}},
    {"vehicle information", 7, {}},
};

class FailedRead : public DiagMgr, public ::testing::WithParamInterface<FailedReadRow> {};

} // namespace

// The check makes no result of a read that failed: its item is there, not
// answered, and not passed; the report has no fault.
TEST_P(FailedRead, MakesANotAnsweredItem)
{
    const FailedReadRow& row = GetParam();
    Connect();
    const _taguuid_t unit = AddUnit(Manual, {row.item}, row.subs);
    StartMgr();
    // Every answer from here on is lost (the fixture ends before the queue does).
    m_stream->InjectFault(adapter_sim::SIM_FAULT_DROP_ANSWER, 1000);
    ExpectOneNotAnsweredItem(unit);
}

INSTANTIATE_TEST_SUITE_P(EachKind, FailedRead, ::testing::ValuesIn(kFailedReads),
                         [](const ::testing::TestParamInfo<FailedReadRow>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// A car that answers NO DATA to 0600 lists no on-board test: its item holds
// no result and is not answered, never a passed item without lines. Once the
// car answers (its bus woke), the next check asks again and reads the tests.
TEST_F(DiagMgr, OnBoardTestsTheCarLeftUnlistedAreNotAnsweredUntilItAnswers)
{
    {
        std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
        m_stream->Adapter().SetUnansweredService(6);
    }
    Connect();
    const _taguuid_t unit = AddUnit(Manual, {5});
    StartMgr();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "the car silent" : "the car answering");
        if (round == 1) {
            {
                std::lock_guard<std::recursive_mutex> lock(m_stream->Lock());
                m_stream->Adapter().SetUnansweredService(0);
            }
            // The live values polled between two checks, as the link does
            // while connected.
            uint8_t rpm[kVSDAPidBitmapSize] = {};
            SetPidSupportBit(rpm, 0x0C);
            ASSERT_EQ(m_vda->Execute(VSDA_REQ_PIDS, rpm), 0);
        }
        IVehicleDiagnoseReport* building = nullptr;
        ASSERT_EQ(m_mgr->BeginCheckUnit(unit, &building), 0);
        ASSERT_TRUE(TurnUntil("finished", static_cast<size_t>(round + 1))) << "the check did not finish";
        auto* mode = dynamic_cast<IVehicleDiagnoseModeReport*>(building);
        int count = 0;
        mode->GetItemCntByParentItemId(0, &count);
        ASSERT_EQ(count, 1);
        int ok = -1;
        Line(building, 0, 0, &ok);
        int lines = -1;
        mode->GetItemCntByParentItemId(5, &lines);
        if (round == 0) {
            EXPECT_EQ(ok, kDiagLineNoAnswer);
            EXPECT_EQ(lines, 0);
        } else {
            // The simulated car's CAN monitors 01, 02 and 21.
            EXPECT_NE(ok, kDiagLineNoAnswer);
            EXPECT_EQ(lines, 3);
        }
        building->Release();
    }
}

namespace {

class ListsNone : public DiagMgr, public ::testing::WithParamInterface<int32_t> {};

} // namespace

// A car that answers the list of its on-board tests (0600) or of its vehicle
// information (0900) with a list of none: nothing is read, and an item with
// nothing read is not answered rather than passed without a line.
TEST_P(ListsNone, AnItemTheCarListsNothingForIsNotAnswered)
{
    const int32_t service = GetParam();
    WithCar([&](adapter_sim::CSimCar& car) { car.SetListsNone(service, 1); });
    Connect();
    const _taguuid_t unit = AddUnit(Manual, {service == 6 ? 5 : 7});
    StartMgr();
    ExpectOneNotAnsweredItem(unit);
}

INSTANTIATE_TEST_SUITE_P(Services, ListsNone, ::testing::Values(6, 9),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                             return i.param == 6 ? std::string("OnBoardTests") : std::string("VehicleInformation");
                         });

namespace {

// A check of the system status with a value the car does not list among the
// PIDs it offers (PID 02, the freeze frame's code, is not on the simulated
// car's list), run by hand and by its start condition.
struct NotOfferedRow {
    const char* name;
    int32_t cond;
    std::vector<int32_t> subs;       // chosen: 1026 PID 02, 1036 PID 0C, 1037 PID 0D
    std::vector<int32_t> lineStates; // the system status's lines, in the order chosen
    int32_t itemState;
};

const NotOfferedRow kNotOffered[] = {
    {"beside two it offers, by hand", Manual, {1026, 1036, 1037},
     {kDiagLineNotOffered, kDiagLinePassed, kDiagLinePassed}, kDiagLinePassed},
    {"beside two it offers, on connecting", ConnectStarted, {1026, 1036, 1037},
     {kDiagLineNotOffered, kDiagLinePassed, kDiagLinePassed}, kDiagLinePassed},
    {"alone, by hand", Manual, {1026}, {kDiagLineNotOffered}, kDiagLineNotOffered},
    {"alone, on connecting", ConnectStarted, {1026}, {kDiagLineNotOffered}, kDiagLineNotOffered},
};

class NotOffered : public DiagMgr, public ::testing::WithParamInterface<NotOfferedRow> {
protected:
    // The system status names every value chosen, the one the car does not
    // offer as such; nothing in the report is a fault.
    void ExpectNamed(IVehicleDiagnoseReport* report)
    {
        const NotOfferedRow& row = GetParam();
        auto* mode = dynamic_cast<IVehicleDiagnoseModeReport*>(report);
        ASSERT_NE(mode, nullptr);
        int count = 0;
        mode->GetItemCntByParentItemId(0, &count);
        ASSERT_EQ(count, 1) << "the system status is in the report";
        int state = -1;
        Line(report, 0, 0, &state);
        EXPECT_EQ(state, row.itemState);
        mode->GetItemCntByParentItemId(1, &count);
        ASSERT_EQ(count, static_cast<int>(row.lineStates.size())) << "every value chosen has its line";
        for (int i = 0; i < count; ++i) {
            Line(report, 1, i, &state);
            EXPECT_EQ(state, row.lineStates[static_cast<size_t>(i)]) << i;
        }
        int ok = 0;
        mode->IsOK(&ok);
        EXPECT_EQ(ok, 1);
    }
};

} // namespace

// A value the person chose that the car does not offer is not dropped: the
// report names it, marked not offered rather than passed, and so do its
// uploaded form and its stored file once read back.
TEST_P(NotOffered, AValueTheCarDoesNotListIsNamedInTheReportAndItsStoredForms)
{
    const NotOfferedRow& row = GetParam();
    WithCar([](adapter_sim::CSimCar& car) { car.SetPidSupported(0x02, 0); });
    Connect();
    const _taguuid_t unit = AddUnit(row.cond, {1}, row.subs);
    StartMgr();
    if (row.cond == Manual) {
        ASSERT_EQ(m_mgr->BeginCheckUnit(unit, nullptr), 0);
    }
    // A check its condition starts is listed, not announced.
    for (int i = 0; i < 200 && ReportCount(unit) < 1; ++i) Turn();
    ASSERT_EQ(ReportCount(unit), 1) << "the check did not finish";
    tagDiagnoseReportInfo_t info;
    ASSERT_EQ(m_mgr->GetUnitReportInfoByIdx(unit, 0, &info), 0);
    IVehicleDiagnoseReport* done = nullptr;
    ASSERT_EQ(m_mgr->GetReportById(info.stReportUuid, &done), 0);
    {
        SCOPED_TRACE("the report made");
        ExpectNamed(done);
    }
    done->Release();

    tagDataPack_t pack{};
    _taguuid_t owner{};
    ASSERT_EQ(m_mgr->BeginUploadReports(&pack, &owner, &info), 0);
    IVehicleDiagnoseReport* uploaded = nullptr;
    ASSERT_EQ(m_mgr->CreateReportFromPack(&pack, &uploaded), 0);
    FreeDataPack(&pack);
    {
        SCOPED_TRACE("its uploaded form");
        ExpectNamed(uploaded);
    }
    uploaded->Release();
    EXPECT_EQ(m_mgr->EndUploadReports(), 0);

    // A manager started anew reads the report from its file.
    m_mgr.reset();
    StartMgr();
    ASSERT_EQ(m_mgr->GetUnitReportInfoByIdx(unit, 0, &info), 0);
    IVehicleDiagnoseReport* stored = nullptr;
    ASSERT_EQ(m_mgr->GetReportById(info.stReportUuid, &stored), 0);
    {
        SCOPED_TRACE("its stored file");
        ExpectNamed(stored);
    }
    stored->Release();
}

INSTANTIATE_TEST_SUITE_P(Checks, NotOffered, ::testing::ValuesIn(kNotOffered),
                         [](const ::testing::TestParamInfo<NotOfferedRow>& info) {
                             std::string name = info.param.name;
                             for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });
