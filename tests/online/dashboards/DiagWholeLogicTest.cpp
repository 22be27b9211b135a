// The diagnosis side through the flat functions of the running logic: the
// controller's factory makes the diagnosis manager, the vehicle selection
// names the vehicle, and a check runs on the simulated car behind the
// Bluetooth LE stand-in.
#include <atomic>

#include "online/dashboards/OLDiagApi.h"
#include "tests/online/accounts/VehicleSelTestKit.h"

namespace {

struct tagCheckCalls_t {
    std::atomic<int> begins{0};
    std::atomic<int> steps{0};
    std::atomic<int> finished{0};
    std::atomic<int> result{99};
    std::atomic<bool> hasReport{false};
    _taguuid_t report{};
};

tagOLIFDiagSink_t CheckRecord(tagCheckCalls_t* calls)
{
    tagOLIFDiagSink_t r{};
    r.context = calls;
    r.OnCheckModeUnitBegin = [](void* c, const char16_t*) { static_cast<tagCheckCalls_t*>(c)->begins++; };
    r.OnCheckModeUnitStep = [](void* c, const char16_t*, int) { static_cast<tagCheckCalls_t*>(c)->steps++; };
    r.OnCheckUnitFinished = [](void* c, int result, const _taguuid_t* report) {
        auto* calls = static_cast<tagCheckCalls_t*>(c);
        if (report != nullptr) calls->report = *report;
        calls->hasReport = report != nullptr;
        calls->result = result;
        calls->finished++;
    };
    return r;
}

struct tagSearchCalls_t {
    std::atomic<int> last{99};
    std::atomic<int> count{0};
};

class DiagWholeLogic : public vseltest::VehicleSelTest {
protected:
    // What is under test is the check, its report and its end through the
    // flat functions, not the adapter's answer delay: the simulated adapter
    // answers quickly.
    DiagWholeLogic() { m_simLatencyMs = 2; }
};

TEST_F(DiagWholeLogic, ModeCheckOnTheSelectedSimulatedCarThenItsReportFromTheStore)
{
    StartLogic();
    const _taguuid_t vehicle = ConnectSimVehicle();

    int32_t items[] = {3, 7};
    int32_t counts[] = {0, 0};
    int32_t* subs[] = {nullptr, nullptr};
    tagOLDiagDashBoard_t board{};
    board.kind = 1;
    board.mode = {5, 0, 2, items, counts, subs};
    ASSERT_EQ(OLDiagUnitCreateUnitWithDashBoard(&board, u"Codes", nullptr, 0), 0);
    tagOLDiagUnitIdxInfo_t unit{};
    ASSERT_EQ(OLDiagUnitGetUnitIdxInfoAtIdx(0, &unit), 0);
    EXPECT_EQ(std::u16string(unit.title), u"Codes");
    ASSERT_EQ(OLDiagVehicleUnitInsertUnitToVehicle(&vehicle, &unit.uuid, 0), 0);
    int32_t has = 0;
    ASSERT_EQ(OLDiagVehicleUnitHasUnitInVehicle(&vehicle, &unit.uuid, &has), 0);
    EXPECT_EQ(has, 1);

    tagCheckCalls_t calls;
    const tagOLIFDiagSink_t record = CheckRecord(&calls);
    ASSERT_EQ(OLDiagVehicleUnitBeginCheckUnit(&unit.uuid, &record), 0);
    EXPECT_EQ(OLDiagVehicleUnitBeginCheckUnit(&unit.uuid, &record), -1);
    ASSERT_TRUE(vseltest::WaitUntil([&] { return calls.finished.load() > 0; }));
    EXPECT_EQ(calls.result.load(), 0);
    EXPECT_GE(calls.begins.load(), 1);
    EXPECT_GE(calls.steps.load(), 1);
    ASSERT_TRUE(calls.hasReport.load());
    int32_t lines = 0;
    ASSERT_EQ(OLDiagVehicleUnitGetCurModeReportItemCntByParentItemId(0, &lines), 0);
    EXPECT_EQ(lines, 2);
    _taguuid_t kept{};
    EXPECT_EQ(OLDiagVehicleUnitEndCheckUnit(0, &kept), 0);
    EXPECT_EQ(OLDiagVehicleUnitEndCheckUnit(0, &kept), -1);

    // The finished check's report is in the vehicle's store: the offline
    // search finds it and it opens as the related report.
    tagSearchCalls_t search;
    tagOLIFSearchSink_t sink{};
    sink.context = &search;
    sink.OnFinished = [](void* c, int r) {
        static_cast<tagSearchCalls_t*>(c)->last = r;
        static_cast<tagSearchCalls_t*>(c)->count++;
    };
    ASSERT_EQ(OLDiagReportBeginSearchReports(&vehicle, &unit.uuid, 0, 0x7fffffff, 10, &sink), 0);
    ASSERT_TRUE(vseltest::WaitUntil([&] { return search.count.load() > 0; }));
    EXPECT_EQ(search.last.load(), 5);
    int32_t found = 0;
    ASSERT_EQ(OLDiagReportGetSearchReportsCnt(&found), 0);
    ASSERT_EQ(found, 1);
    tagOLDiagReportInfo_t info{};
    ASSERT_EQ(OLDiagReportGetSearchReportsInfo(0, &info), 0);
    EXPECT_TRUE(vseltest::Same(info.reportId, calls.report));
    ASSERT_EQ(OLDiagReportEndSearchReports(), 0);
    ASSERT_EQ(OLDiagReportBeginRelReport(&vehicle, &unit.uuid, &calls.report), 0);
    int32_t ok = -1;
    EXPECT_EQ(OLDiagReportIsRelModeReportOK(&ok), 0);
    EXPECT_EQ(OLDiagReportEndRelReport(), 0);
}

TEST_F(DiagWholeLogic, ClearingOnTheSelectedCarEndsWithoutReport)
{
    StartLogic();
    ConnectSimVehicle();
    tagCheckCalls_t calls;
    tagOLIFDiagSink_t record{};
    record.context = &calls;
    record.OnCheckUnitFinished = CheckRecord(&calls).OnCheckUnitFinished;   // the others may stay null
    ASSERT_EQ(OLDiagVehicleUnitBeginClearTC(&record), 0);
    ASSERT_TRUE(vseltest::WaitUntil([&] { return calls.finished.load() > 0; }));
    EXPECT_EQ(calls.result.load(), 0);
    EXPECT_FALSE(calls.hasReport.load());
    EXPECT_EQ(OLDiagVehicleUnitEndClearTC(), 0);
}

} // namespace

namespace {

struct tagTraceCalls_t {
    std::atomic<int> steps{0};
    std::atomic<int> finished{0};
};

// Online with the demo back end: a trace kept on the car is uploaded by the
// logic to the demo's report store, where the online search finds it.
TEST_F(DiagWholeLogic, KeptTraceReachesTheDemoReportStoreAndTheOnlineSearchFindsIt)
{
    StartLogic();
    tagOLUserSecondaryInfo_t info{};
    const int logins = m_events->Count(4);
    ASSERT_EQ(OLRegisterAccount(u"diagdriver", u"pw-1", &info), 0);
    // The new account's managers are open once the login is announced.
    ASSERT_TRUE(m_events->WaitForCount(4, logins + 1));
    ASSERT_TRUE(vseltest::WaitUntil([] {
        int online = 0;
        return OLIsOnlineLogined(&online) == 0 && online != 0;
    }));
    // The managers reopen with the new account behind the interface gate.
    ASSERT_TRUE(vseltest::WaitUntil([] {
        int count = 0;
        return OLUserInfoGetVehicleCount(&count) != -7;
    }));

    int32_t items[] = {1051, 1052};
    int32_t attrs[] = {1, 1};
    tagOLDiagDashBoard_t board{};
    board.kind = 2;
    board.trace.count = 2;
    board.trace.itemIds = items;
    board.trace.itemAttrs = attrs;
    ASSERT_TRUE(vseltest::WaitUntil([&] { return OLDiagUnitCreateUnitWithDashBoard(&board, u"Idle", nullptr, 0) == 0; }));
    tagOLDiagUnitIdxInfo_t unit{};
    ASSERT_EQ(OLDiagUnitGetUnitIdxInfoAtIdx(0, &unit), 0);

    // A vehicle added while the new account's first download from the cloud
    // is still under way may be replaced by the cloud's list: the check is
    // then told -17 and is run again on the account's vehicle.
    _taguuid_t vehicle{};
    _taguuid_t kept{};
    bool keptOne = false;
    for (int attempt = 0; attempt < 5 && !keptOne; ++attempt) {
        const std::string name = "YARX" + std::to_string(attempt);
        const std::u16string address = AddSimAdapter(name.c_str());
        vehicle = FirstVehicle();
        BindAdapter(vehicle, std::u16string(name.begin(), name.end()).c_str(), address);
        if (OLUserVehicleSelSelCurVehicle(&vehicle) != 0 || OLUserVehicleSelConnectVehicle() != 0 ||
            !vseltest::WaitUntil([&] { return ConnectState(vehicle) == 3; }, 30)) {
            continue;
        }
        if (OLDiagVehicleUnitInsertUnitToVehicle(&vehicle, &unit.uuid, 0) != 0) {
            continue;
        }
        tagTraceCalls_t calls;
        tagOLIFDiagSink_t record{};
        record.context = &calls;
        record.OnCheckTraceUnitStep = [](void* c) { static_cast<tagTraceCalls_t*>(c)->steps++; };
        record.OnCheckUnitFinished = [](void* c, int, const _taguuid_t*) {
            static_cast<tagTraceCalls_t*>(c)->finished++;
        };
        ASSERT_EQ(OLDiagVehicleUnitBeginCheckUnit(&unit.uuid, &record), 0);
        vseltest::WaitUntil([&] { return calls.steps.load() >= 3 || calls.finished.load() > 0; }, 30);
        keptOne = calls.finished.load() == 0 && calls.steps.load() >= 3 &&
                  OLDiagVehicleUnitEndCheckUnit(1, &kept) == 11;
        if (!keptOne) {
            _taguuid_t none{};
            OLDiagVehicleUnitEndCheckUnit(0, &none);
        }
    }
    ASSERT_TRUE(keptOne);

    // The logic uploads the waiting report; the cloud's search then holds it.
    tagSearchCalls_t search;
    tagOLIFSearchSink_t sink{};
    sink.context = &search;
    sink.OnFinished = [](void* c, int r) {
        static_cast<tagSearchCalls_t*>(c)->last = r;
        static_cast<tagSearchCalls_t*>(c)->count++;
    };
    bool found = false;
    for (int attempt = 0; attempt < 200 && !found; ++attempt) {
        const int before = search.count.load();
        if (OLDiagReportBeginSearchReports(&vehicle, &unit.uuid, 0, 0x7fffffff, 10, &sink) != 0) {
            continue;   // the managers are being reopened
        }
        // A search the managers' reopening ends silently is asked again.
        if (!vseltest::WaitUntil([&] { return search.count.load() > before; }, 10)) {
            OLDiagReportEndSearchReports();
            continue;
        }
        int32_t n = 0;
        ASSERT_EQ(OLDiagReportGetSearchReportsCnt(&n), 0);
        for (int32_t i = 0; i < n; ++i) {
            tagOLDiagReportInfo_t r{};
            ASSERT_EQ(OLDiagReportGetSearchReportsInfo(i, &r), 0);
            found = found || vseltest::Same(r.reportId, kept);
        }
        ASSERT_EQ(OLDiagReportEndSearchReports(), 0);
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(search.last.load(), 5);
}

} // namespace

namespace {

// Deleting the vehicle a check runs on ends the check first: the caller hears
// the end, the core calls nobody afterwards, and End answers without touching
// the deleted vehicle's manager.
TEST_F(DiagWholeLogic, DeletingTheCheckedVehicleEndsTheCheckFirst)
{
    StartLogic();
    const _taguuid_t vehicle = ConnectSimVehicle();
    int32_t items[] = {1051};
    int32_t attrs[] = {1};
    tagOLDiagDashBoard_t board{};
    board.kind = 2;
    board.trace.count = 1;
    board.trace.itemIds = items;
    board.trace.itemAttrs = attrs;
    ASSERT_EQ(OLDiagUnitCreateUnitWithDashBoard(&board, u"Idle", nullptr, 0), 0);
    tagOLDiagUnitIdxInfo_t unit{};
    ASSERT_EQ(OLDiagUnitGetUnitIdxInfoAtIdx(0, &unit), 0);
    ASSERT_EQ(OLDiagVehicleUnitInsertUnitToVehicle(&vehicle, &unit.uuid, 0), 0);

    tagTraceCalls_t calls;
    std::atomic<int> result{99};
    struct tagCtx_t {
        tagTraceCalls_t* calls;
        std::atomic<int>* result;
    } ctx{&calls, &result};
    tagOLIFDiagSink_t record{};
    record.context = &ctx;
    record.OnCheckTraceUnitStep = [](void* c) { static_cast<tagCtx_t*>(c)->calls->steps++; };
    record.OnCheckUnitFinished = [](void* c, int r, const _taguuid_t*) {
        *static_cast<tagCtx_t*>(c)->result = r;
        static_cast<tagCtx_t*>(c)->calls->finished++;
    };
    ASSERT_EQ(OLDiagVehicleUnitBeginCheckUnit(&unit.uuid, &record), 0);
    ASSERT_TRUE(vseltest::WaitUntil([&] { return calls.steps.load() >= 2; }));

    ASSERT_EQ(OLUserInfoDelVehicle(&vehicle), 0);
    EXPECT_EQ(calls.finished.load(), 1);
    EXPECT_EQ(result.load(), -17);
    const int steps = calls.steps.load();
    _taguuid_t kept{};
    EXPECT_EQ(OLDiagVehicleUnitEndCheckUnit(1, &kept), -17);
    EXPECT_EQ(calls.steps.load(), steps);
}

} // namespace
