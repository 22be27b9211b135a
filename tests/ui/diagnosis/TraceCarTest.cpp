// A trace unit made through the editor runs on the simulated car through the
// running facade (demo back end): it begins above 10 km/h, ends by itself
// below 5 km/h and opens its report with a graph per item. Back while a
// recording records asks first, and its three answers hold for every kind of
// recording (no conditions, a start only, a stop only, both), by taps and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "client/facade/DEZUVDiagDashBoard.h"
#include "client/facade/DEZUVDiagMgr.h"
#include "client/facade/DEZUVDiagReportInfo.h"
#include "client/facade/DEZUVDiagUnitIdxInfo.h"
#include "client/facade/DEZUVMonitorItem.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "systemlib/system/systemapi.h"
#include "tests/client/facade/FacadeCarKit.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "tests/ui/diagnosis/TraceScreens.h"
#include "ui/diagnosis/KSDiagScenes.h"
#include "ui/diagnosis/KSDiagServices.h"
#include "ui/diagnosis/KSDiagTabScenes.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSDiagTraceScenes.h"
#include "ui/diagnosis/KSDiagTraceUnitCurReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitViewController.h"
#include "ui/diagnosis/KSDiagUnitReportsViewController.h"
#include "ui/diagnosis/UIDiagTraceReportItemView.h"

namespace {

constexpr uint32_t kSpeed = 1052;  // vehicle speed, km/h

// A drive that repeats: away to 40 km/h, cruise, brake to a stop, stand.
const adapter_sim::tagSimDriveSegment_t kStopAndGo[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 1500, 40},
    {adapter_sim::SIM_PHASE_CRUISE, 1500, 40},
    {adapter_sim::SIM_PHASE_BRAKE, 1500, 0},
    {adapter_sim::SIM_PHASE_STOP, 1500, 0},
};

// Away to 40 km/h and on at that speed for longer than any test runs.
const adapter_sim::tagSimDriveSegment_t kCruise[] = {
    {adapter_sim::SIM_PHASE_ACCELERATE, 2000, 40},
    {adapter_sim::SIM_PHASE_CRUISE, 600000, 40},
};

struct CLoginListener : IOLIOSGobalDelegate {
    void onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { ++logins; }
    int logins = 0;
};

class TraceCar : public uidemo::ScreenDemoTest<facadetest::FacadeCarTest> {
protected:
    void SetUp() override {
        FacadeCarTest::SetUp();
        ui::Strings::shared().clear();
        KSDiagScenes::registerAll();
        KSDiagTraceScenes::registerAll();
        KSDiagServices::shared() = KSDiagServices::facade();
    }

    // A new account (changing units needs a login), which takes the default
    // account's vehicle, bound to the simulated car driving the profile.
    _DEZUVUuid_t LogInWithCar(const adapter_sim::tagSimDriveSegment_t* profile, int segments) {
        EXPECT_TRUE(Start());
        auto global = DEZUVGlobalMgr::getInstance();
        DEZUVUserSecondaryInfo nick;
        nick.nickName = std::string("tracer");
        auto watcher = std::make_shared<CLoginListener>();
        global->addListener(watcher);
        EXPECT_TRUE(global->registerAccount("trace_driver", "secret_1", &nick));
        // The logic answers -7 while it reopens its managers for the account:
        // the login's event comes once they are open.
        EXPECT_TRUE(PumpUntil([&] {
            _taguuid_t v{};
            return watcher->logins > 0 && global->isLogined() && OLUserVehicleSelGetCurSelVehicle(&v) == 0;
        }));
        global->removeListener(watcher.get());
        return ConnectCar(profile, segments);
    }
};

// The kinds of recording: which conditions they have.
struct RecordingKind {
    const char* what;
    bool begin, end;
};
const RecordingKind kKinds[] = {
    {"no conditions", false, false},
    {"start only", true, false},
    {"stop only", false, true},
    {"start and stop", true, true},
};

// Back while a recording records, on the running facade: the question's
// answers by taps and keys, for every kind of recording. The start
// condition holds once the speed is read and the stop condition never holds
// (the car cruises at 40 km/h), so a recording with a stop condition is
// still recording when the person leaves it, as a drive is until it stops.
class TraceCarBack : public TraceCar {
protected:
    void SetUp() override {
        TraceCar::SetUp();
        KSDiagTabScenes::registerAll();
        KSDiagTabServices::shared() = KSDiagTabServices::facade();
        // The running page's time, which goes on while it records.
        ui::Strings::shared().set("KSTraceCheckSpendMSFormat", "%d s %d ms");
    }

    void Prepare() {
        vehicle = LogInWithCar(kCruise, 2);
        ShowHost();
        ASSERT_TRUE(KSDiagServices::shared().isLogined());
    }

    // A recording of the kind on the current vehicle, of speed and engine
    // speed; its "Run recording" page on the stack.
    std::shared_ptr<KSDiagTraceUnitViewController> UnitPage(const RecordingKind& kind) {
        auto& s = KSDiagServices::shared();
        auto board = std::make_shared<DEZUVDiagDashBoard>();
        board->kind = 2;
        board->traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
        auto& trace = *board->traceDB;
        trace.checkItems = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{kSpeed, kRpm});
        trace.checkItemsShowed = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{1, 1});
        trace.beginCond = kind.begin ? tracetest::Cond(1, {tracetest::Leaf(kSpeed, 3, 0)}) : tracetest::Cond(1, {});
        trace.endCond = kind.end ? tracetest::Cond(1, {tracetest::Leaf(kSpeed, 1, 250)}) : tracetest::Cond(1, {});
        const _DEZUVUuid_t unit = s.createUnit(board.get(), std::string(kind.what), std::nullopt, 0);
        EXPECT_FALSE(DEZUVUuidIsZero(unit)) << "the recording was not made";
        EXPECT_TRUE(s.insertUnitToVehicle(unit, vehicle, s.getUnitCntInVehicle(vehicle)));
        auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
        EXPECT_TRUE(s.getUnitIdxInfo(unit, info.get()));
        auto stored = std::make_shared<DEZUVDiagDashBoard>();
        EXPECT_TRUE(s.getUnitDashBoard(unit, stored.get()));
        auto page = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitViewController>(
            "mgr_diag", "KSDiagTraceUnitViewController");
        page->idxInfo = info;
        page->dashBoard = stored;
        nav->pushViewController(page, false);
        page->view();
        host->advance(1);
        return page;
    }

    // Start recording by a tap, until the recording has begun.
    std::shared_ptr<KSDiagTraceUnitCurReportViewController> StartRecording(KSDiagTraceUnitViewController& page) {
        EXPECT_TRUE(uitap::Tap(*host, *page.checkBeginBtn)) << "Start recording cannot be reached by a finger";
        auto running = std::dynamic_pointer_cast<KSDiagTraceUnitCurReportViewController>(top());
        EXPECT_TRUE(running) << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
        if (!running) return nullptr;
        EXPECT_TRUE(Until([&] { return running->curStatusLabel->text() == "KSTraceCheckStatus_Begined"; }))
            << "the recording did not begin";
        // Some seconds of it, as a person waits: both items have values.
        auto& s = KSDiagServices::shared();
        EXPECT_TRUE(Until([&] {
            DEZUVMonitorItemValue speed, rpm;
            return s.getCurTraceReportItemLastValue(&speed, kSpeed) && s.getCurTraceReportItemLastValue(&rpm, kRpm);
        })) << "the recording recorded nothing";
        return running;
    }

    // Back by a tap on the bar's button: the question shows, and is answered
    // by a tap on the button (nullptr: the key); it is gone then, and the
    // alerts shown from then on are the ones the answer brought.
    void LeaveAnswering(KSDiagTraceUnitCurReportViewController& running, const char* button, ui::Key key,
                        double settle = 1) {
        ASSERT_TRUE(uitap::Tap(*host, *running.barView()->leftBtn(), 0.5)) << "Back cannot be reached by a finger";
        auto ask = host->app().topAlert();
        ASSERT_TRUE(ask) << "Back threw the recording away without a word";
        EXPECT_EQ(ask->title(), "KSTraceCheckBackAsk");
        EXPECT_EQ(top().get(), &running);
        host->recorder().alerts.clear();
        if (button) ASSERT_TRUE(uitap::TapAlertButton(*host, button)) << "no button " << button;
        else host->key(key);
        host->advance(settle);
        EXPECT_NE(host->app().topAlert(), ask) << "the question stays";
    }

    // The unit's Reports list, opened afresh, once its search answered: the
    // ids it lists and whether it says it has none; closed again.
    struct Listed {
        std::vector<_DEZUVUuid_t> ids;
        bool saidEmpty = false;
    };
    Listed OpenReports(const _DEZUVUuid_t& unit) {
        auto list = ui::Scenes::shared().instantiateAs<KSDiagUnitReportsViewController>(
            "mgr_diag", "KSDiagUnitReportsViewController");
        list->vehicleUuid = vehicle;
        list->unitUuid = unit;
        // The list searches up to the screens' now: the logic's, which dated
        // the reports.
        host->clock().setWall(static_cast<double>(SysGetTime()));
        nav->pushViewController(list, false);
        list->view();
        const size_t alerts = host->recorder().alerts.size();
        EXPECT_TRUE(Until([&] {
            return list->reportTableView->headerState() != ui::PullToRefreshTable::State::Loading ||
                   host->recorder().alerts.size() > alerts;
        })) << "the Reports list's search did not answer";
        host->advance(1);
        EXPECT_EQ(host->recorder().alerts.size(), alerts) << host->recorder().alerts.back().title;
        Listed out;
        auto& tab = KSDiagTabServices::shared();
        const int rows = list->numberOfRows(*list->reportTableView, 0);
        for (int i = 0; i < rows; ++i) {
            DEZUVDiagReportInfo info;
            if (tab.getSearchReportInfo(&info, unit, i, vehicle)) out.ids.push_back(info.uuid);
        }
        out.saidEmpty = uitap::Shown(*list->emptyNote) && list->emptyNote->text() == "KSDiagTraceUnitReportsEmpty";
        nav->popViewController(false);
        host->advance(1);
        return out;
    }

    // The list shows what the cloud holds: a report kept a moment ago is
    // listed once the logic has sent it up, as a person finds it opening
    // the list again. The last look.
    Listed OpenReportsUntilListed(const _DEZUVUuid_t& unit, const _DEZUVUuid_t& report) {
        Listed last;
        EXPECT_TRUE(Until([&] {
            last = OpenReports(unit);
            return std::find(last.ids.begin(), last.ids.end(), report) != last.ids.end() || HasFailure();
        })) << "the Reports list never listed the kept report";
        return last;
    }

    // The report files the core keeps of every recording of the account.
    int TraceReportFiles() {
        int n = 0;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(m_work, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto& p = it->path();
            n += p.extension() == ".db" && p.filename() != "mgr.db" &&
                         p.parent_path().parent_path().filename() == "t_reports"
                     ? 1
                     : 0;
        }
        return n;
    }

    // Nothing is left open behind the pages.
    static bool NoCheckOpen() {
        _DEZUVUuid_t none{};
        return DEZUVGlobalMgr::getInstance()->diagMgr()->endCheckUnit(false, &none) == 1;
    }

    // The short line the page below shows after a recording stopped without one.
    bool ToldNothingKept() {
        bool told = false;
        uitap::Walk(host->window().root(), [&](const std::shared_ptr<ui::View>& v) {
            told = told || (uitap::TextOf(*v) == "KSTraceCheckBackNoReport" && uitap::Shown(*v));
        });
        return told;
    }

    // The report page shows the stored report: two items, each with a graph
    // of what was recorded.
    void ExpectReadBack(KSDiagTraceUnitReportViewController& report) {
        ASSERT_TRUE(Until([&] { return !report.contentStageView->hidden() || !host->recorder().alerts.empty(); }));
        EXPECT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
        EXPECT_EQ(report.checkItemCntLabel->text(), "2");
        host->render();
        for (int r = 0; r < 2; ++r) {
            auto cell = report.myTableView->cellForRow({0, r});
            ASSERT_TRUE(cell) << r;
            auto graph = std::dynamic_pointer_cast<UIDiagTraceReportItemView>(cell->viewWithTag(103));
            ASSERT_TRUE(graph);
            ASSERT_TRUE(graph->monitorValueSamples) << r;
            ASSERT_TRUE(graph->monitorValueSamples->samples) << r;
            EXPECT_GE(graph->monitorValueSamples->samples->size(), 1u) << r;
        }
    }

    static constexpr uint32_t kRpm = 1051;  // engine speed, rpm
    _DEZUVUuid_t vehicle{};
};

TEST_F(TraceCar, AUnitMadeInTheEditorRunsThroughADriveAndEndsInItsReport) {
    const _DEZUVUuid_t vehicle = LogInWithCar(kStopAndGo, 4);
    ASSERT_FALSE(HasFailure());
    ShowHost();
    auto& s = KSDiagServices::shared();
    ASSERT_TRUE(s.isLogined());

    // The unit: speed and a second item of the catalogue, from above 10 km/h
    // to below 5 km/h, made for the current vehicle.
    uint32_t other = 0;
    for (int i = 0; i < s.getRawTraceMonitorItemCnt() && !other; ++i) {
        DEZUVMonitorItem item;
        if (s.getRawTraceMonitorItemByIdx(&item, i) && item.itemId != kSpeed && item.valueMVK >= 0 && item.valueMVK <= 3)
            other = item.itemId;
    }
    ASSERT_NE(other, 0u);
    const int before = s.getUnitCntInVehicle(vehicle);
    auto editor = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitEditViewController>(
        "mgr_diag", "KSDiagTraceUnitEditViewController");
    editor->vehicleUuid = vehicle;
    nav->pushViewController(editor, false);
    editor->view();
    auto table = editor->baseInfoController();
    KSDiagTraceUnitEditCheckItemSelViewController picker;
    table->diagTraceUnitEditCheckItemSelViewControllerSeledItems(picker, {kSpeed, other});
    table->titleTextField->setText(std::string("Stop and go"));
    editor->tmpDashBoard->traceDB->beginCond = tracetest::Cond(1, {tracetest::Leaf(kSpeed, 1, 10)});
    editor->tmpDashBoard->traceDB->endCond = tracetest::Cond(1, {tracetest::Leaf(kSpeed, 2, 5)});
    editor->goFinish();
    host->advance(1);
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    ASSERT_EQ(top(), rootPage);
    ASSERT_EQ(s.getUnitCntInVehicle(vehicle), before + 1) << "the new unit joins the vehicle's list";

    // The trace unit page of the vehicle's unit.
    auto info = std::make_shared<DEZUVDiagUnitIdxInfo>();
    ASSERT_TRUE(DEZUVGlobalMgr::getInstance()->diagMgr()->getUnitIdxInfo(info.get(), before, vehicle));
    ASSERT_TRUE(s.getUnitIdxInfo(info->uuid, info.get()));
    EXPECT_EQ(info->title, std::optional<std::string>("Stop and go"));
    auto board = std::make_shared<DEZUVDiagDashBoard>();
    ASSERT_TRUE(s.getUnitDashBoard(info->uuid, board.get()));
    auto page = ui::Scenes::shared().instantiateAs<KSDiagTraceUnitViewController>("mgr_diag",
                                                                                   "KSDiagTraceUnitViewController");
    page->idxInfo = info;
    page->dashBoard = board;
    nav->pushViewController(page, false);
    page->view();
    host->advance(1);
    page->checkBeginBtnClick();
    host->advance(1);
    auto running = std::dynamic_pointer_cast<KSDiagTraceUnitCurReportViewController>(top());
    ASSERT_TRUE(running) << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
    EXPECT_TRUE(running->stopBtn->hidden()) << "both conditions given: the check ends by itself";

    // The check begins, records and ends by itself in its report.
    ASSERT_TRUE(Until([&] { return std::dynamic_pointer_cast<KSDiagTraceUnitReportViewController>(top()) != nullptr ||
                                   !host->recorder().alerts.empty(); }, 60))
        << "the check did not end";
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    EXPECT_EQ(running->curStatusLabel->text(), "KSTraceCheckStatus_Begined");
    auto report = std::dynamic_pointer_cast<KSDiagTraceUnitReportViewController>(top());
    host->advance(1);
    EXPECT_FALSE(report->contentStageView->hidden());
    EXPECT_EQ(report->checkItemCntLabel->text(), "2");
    host->render();
    for (int r = 0; r < 2; ++r) {
        auto cell = report->myTableView->cellForRow({0, r});
        ASSERT_TRUE(cell) << r;
        auto graph = std::dynamic_pointer_cast<UIDiagTraceReportItemView>(cell->viewWithTag(103));
        ASSERT_TRUE(graph);
        ASSERT_TRUE(graph->monitorValueSamples) << r;
        ASSERT_TRUE(graph->monitorValueSamples->samples) << r;
        EXPECT_GE(graph->monitorValueSamples->samples->size(), 2u) << r;
        EXPECT_GT(graph->maxXValue, 0) << "drawn over the check's time";
    }

    // Back returns to the trace unit page and closes the report.
    report->goBack();
    host->advance(1);
    EXPECT_EQ(top(), page);
    nav->popToRootViewController(false);
    host->advance(1);
}

// Keep report (a tap, or Return on the question's default) stops the
// recording and opens its report, whatever conditions the recording has; the
// report is stored, reads back, and the recording's Reports list lists it.
TEST_F(TraceCarBack, KeepReportOpensTheReportAndListsItForEveryKindOfRecording) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    int files = TraceReportFiles();
    for (const RecordingKind& kind : kKinds) {
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(kind.what) + (byKey ? ", Return" : ", a tap on Keep report"));
            auto page = UnitPage(kind);
            ASSERT_TRUE(page);
            const _DEZUVUuid_t unit = page->idxInfo->uuid;
            auto running = StartRecording(*page);
            ASSERT_TRUE(running);
            EXPECT_EQ(running->stopBtn->hidden(), kind.begin && kind.end);
            ASSERT_NO_FATAL_FAILURE(
                LeaveAnswering(*running, byKey ? nullptr : "KSTraceCheckBackKeep", ui::Key::Return));
            EXPECT_FALSE(host->app().topAlert());
            auto report = std::dynamic_pointer_cast<KSDiagTraceUnitReportViewController>(top());
            ASSERT_TRUE(report) << "the kept recording's report is not shown";
            EXPECT_FALSE(DEZUVUuidIsZero(report->reportUuid));
            EXPECT_EQ(report->unitUuid, unit);
            EXPECT_EQ(report->vehicleUuid, vehicle);
            EXPECT_TRUE(NoCheckOpen()) << "the recording goes on behind its report";
            EXPECT_FALSE(ToldNothingKept());
            ASSERT_NO_FATAL_FAILURE(ExpectReadBack(*report));
            const _DEZUVUuid_t kept = report->reportUuid;
            // Back from the report returns to the page that ran it.
            ASSERT_TRUE(uitap::Tap(*host, *report->barView()->leftBtn()));
            EXPECT_EQ(top(), page);
            report.reset();
            running.reset();

            EXPECT_EQ(TraceReportFiles(), ++files) << "the kept report has no file";
            const Listed listed = OpenReportsUntilListed(unit, kept);
            EXPECT_EQ(listed.ids, std::vector<_DEZUVUuid_t>{kept});
            EXPECT_FALSE(listed.saidEmpty);
            nav->popToRootViewController(false);
            host->advance(1);
        }
    }
}

// Discard stops the recording and keeps no report, and the page below says
// so; Cancel (a tap, or Escape) goes on recording. For every kind of
// recording.
TEST_F(TraceCarBack, DiscardKeepsNoReportAndSaysSoAndCancelGoesOnForEveryKindOfRecording) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    for (const RecordingKind& kind : kKinds) {
        SCOPED_TRACE(kind.what);
        auto page = UnitPage(kind);
        ASSERT_TRUE(page);
        const _DEZUVUuid_t unit = page->idxInfo->uuid;
        auto running = StartRecording(*page);
        ASSERT_TRUE(running);
        for (bool byKey : {false, true}) {
            SCOPED_TRACE(byKey ? "Escape" : "a tap on Cancel");
            ASSERT_NO_FATAL_FAILURE(LeaveAnswering(*running, byKey ? nullptr : "btn_cancel", ui::Key::Escape));
            EXPECT_FALSE(host->app().topAlert());
            EXPECT_EQ(top(), running);
            EXPECT_TRUE(running->ownsCheck());
            // Still recording: its time goes on.
            const std::string spent = running->spendTimeLabel->text();
            EXPECT_TRUE(Until([&] { return running->spendTimeLabel->text() != spent; }))
                << "the recording stopped after Cancel";
            EXPECT_EQ(running->curStatusLabel->text(), "KSTraceCheckStatus_Begined");
        }
        ASSERT_NO_FATAL_FAILURE(LeaveAnswering(*running, "KSTraceCheckBackDiscard", ui::Key::Escape, 0.5));
        EXPECT_FALSE(host->app().topAlert());
        EXPECT_EQ(top(), page);
        EXPECT_TRUE(ToldNothingKept()) << "the page below does not say that no report was kept";
        EXPECT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
        EXPECT_TRUE(NoCheckOpen()) << "the recording goes on behind the page";
        running.reset();
        host->advance(5);

        EXPECT_EQ(TraceReportFiles(), 0) << "the discarded recording left a report";
        const Listed listed = OpenReports(unit);
        EXPECT_TRUE(listed.ids.empty()) << "the discarded recording is listed";
        EXPECT_TRUE(listed.saidEmpty) << "the empty Reports list does not say so";
        nav->popToRootViewController(false);
        host->advance(1);
    }
}

// A recording that shows Stop (all but one with both conditions) keeps its
// report by a tap on it as Keep report does: a stop condition that has not
// held yet drops nothing.
TEST_F(TraceCarBack, StopKeepsTheReportOfEveryRecordingThatShowsIt) {
    ASSERT_NO_FATAL_FAILURE(Prepare());
    for (const RecordingKind& kind : kKinds) {
        if (kind.begin && kind.end) continue;
        SCOPED_TRACE(kind.what);
        auto page = UnitPage(kind);
        ASSERT_TRUE(page);
        auto running = StartRecording(*page);
        ASSERT_TRUE(running);
        ASSERT_TRUE(uitap::Tap(*host, *running->stopBtn)) << "Stop cannot be reached by a finger";
        auto report = std::dynamic_pointer_cast<KSDiagTraceUnitReportViewController>(top());
        ASSERT_TRUE(report) << "the stopped recording's report is not shown";
        EXPECT_EQ(report->unitUuid, page->idxInfo->uuid);
        EXPECT_TRUE(NoCheckOpen()) << "the recording goes on behind its report";
        ASSERT_NO_FATAL_FAILURE(ExpectReadBack(*report));
        report.reset();
        running.reset();
        nav->popToRootViewController(false);
        host->advance(1);
    }
}

}  // namespace
