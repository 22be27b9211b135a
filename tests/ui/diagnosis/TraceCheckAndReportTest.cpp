// The running trace check and the trace report with its samples: status and
// time, the stop button, the three ways out of a check, a refused begin, the
// summary texts, the download and the way back to the page that ran it.
#include "tests/client/facade/ScopedTimeZone.h"
#include "tests/ui/diagnosis/TraceScreens.h"
#include "ui/diagnosis/KSDiagTraceUnitCurReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitReportSamplesViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"
#include "ui/diagnosis/UIDiagTraceReportItemView.h"

using namespace tracetest;

namespace {

// Fixture for the pages around a running check. It puts unitPage on top of the root page, and
// run() hands that same page to the check as its myRootController, so a test can tell whether
// leaving a check lands where the check was started. The tests play the facade: they call the page
// through fake.checkDelegate and read from fake.ends how the page ended its check.
struct TraceCheck : TraceScreens {
    std::shared_ptr<ui::ViewController> unitPage = std::make_shared<ui::ViewController>();

    // A string without a text here shows as its own key, which is why many tests compare labels
    // and alerts with key names. The texts set here are the ones that get combined with numbers,
    // such as "61 s 234 ms" for a running check and "1min1s" for a report.
    void SetUp() override {
        TraceScreens::SetUp();
        ui::Strings::shared().set("KSTraceCheckSpendMSFormat", "%d s %d ms");
        ui::Strings::shared().set("MilliSecond", "ms");
        ui::Strings::shared().set("Second", "s");
        ui::Strings::shared().set("Minite", "min");
        ui::Strings::shared().set("Hour", "h");
        nav->pushViewController(unitPage, false);
        host.advance(1);
    }
    // A condition without leaves is still an object with its relation, never null. The flags
    // decide just whether it holds one speed leaf.
    static std::shared_ptr<DEZUVDiagDashBoard> Board(bool beginLeaves, bool endLeaves) {
        auto b = std::make_shared<DEZUVDiagDashBoard>();
        b->kind = 2;
        b->traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
        b->traceDB->beginCond = beginLeaves ? Cond(1, {Leaf(kSpeed, 1, 10)}) : Cond(1, {});
        b->traceDB->endCond = endLeaves ? Cond(1, {Leaf(kSpeed, 2, 5)}) : Cond(1, {});
        return b;
    }
    // Showing the page is what begins the check, so the board and ids must be in place before
    // show(). The default board has a begin leaf and no end leaf, which keeps the stop button
    // visible. Unit id 55 is the value tests look for at the facade and later in the report.
    std::shared_ptr<KSDiagTraceUnitCurReportViewController> run(std::shared_ptr<DEZUVDiagDashBoard> board = Board(true, false)) {
        auto r = make<KSDiagTraceUnitCurReportViewController>("KSDiagTraceUnitCurReportViewController");
        r->unitUuid = _DEZUVUuid_t{55, 0, 0, {}};
        r->dashBoard = std::move(board);
        r->myRootController = unitPage;
        return show(r);
    }
};

TEST_F(TraceCheck, TheStopButtonShowsUnlessBothConditionsHaveLeaves) {
    struct Case {
        bool begin, end, hidden;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (auto& c : cases) {
        auto r = run(Board(c.begin, c.end));
        EXPECT_EQ(r->stopBtn->hidden(), c.hidden) << c.begin << c.end;
        // Going back frees the facade's one check slot. Without it the next run() would be
        // refused, as in ARefusedBeginIsShownAndEndsNothing.
        r->goBack();
        host.advance(1);
    }
}

TEST_F(TraceCheck, ProgressShowsTheStatusTheTimeAndTheItems) {
    fake.curItems = {kSpeed, kBare};
    // kSpeed gets a last value and kBare none, so one table covers both kinds of row: "42" beside
    // the speed, and an empty value beside the counter, whose name also carries no unit in
    // brackets.
    fake.curLast[kSpeed].nValue = 42;
    auto r = run();
    EXPECT_EQ(fake.checkedUnit.data1, 55u);
    EXPECT_EQ(r->curStatusLabel->text(), "KSTraceCheckStatus_NoBegined");
    EXPECT_EQ(r->spendTimeLabel->text(), "0");
    EXPECT_TRUE(r->waitActivityIndicatorView->isAnimating());
    // The running time is split into seconds and milliseconds with no carry into minutes: 61234 ms
    // gives 61 s and 234 ms, not one minute and a second. A report writes its time differently,
    // see DurationTexts.
    fake.curSpendMs = 61234;
    fake.checkDelegate->onTraceDiagBegin();
    host.advance(0.1);
    EXPECT_EQ(r->curStatusLabel->text(), "KSTraceCheckStatus_Begined");
    EXPECT_EQ(r->spendTimeLabel->text(), "61 s 234 ms");
    auto& t = *r->contentTabelView;
    EXPECT_EQ(RowText(t, 0, 0, 100), "Vehicle speed(km/h)");
    EXPECT_EQ(RowText(t, 0, 0, 101), "42");
    EXPECT_EQ(RowText(t, 0, 1, 100), "Counter");
    EXPECT_EQ(RowText(t, 0, 1, 101), "");
    // A row whose item has no value any more shows none, not what the
    // reused cell held.
    fake.curLast.clear();
    fake.checkDelegate->onTraceDiagUpdate();
    host.advance(0.1);
    EXPECT_EQ(RowText(t, 0, 0, 101), "");
    // The recording has begun, so goBack() merely raises the question. The tap on Discard is what
    // ends the check and leaves the page.
    r->goBack();
    host.advance(1);
    ASSERT_TRUE(uitap::TapAlertButton(host, "KSTraceCheckBackDiscard"));
    host.advance(1);
}

TEST_F(TraceCheck, BackStopsTheCheckWithoutAReport) {
    auto r = run();
    r->goBack();
    host.advance(1);
    // The fake adds one entry for each end call, true when the report is wanted. Comparing with a
    // one-element list therefore also proves that leaving did not end the check twice.
    EXPECT_EQ(fake.ends, std::vector<bool>{false});
    EXPECT_EQ(top(), unitPage);
    // The facade holds the page as its delegate, so the link has to be cut when the page goes, or
    // a later callback would reach a page that no longer exists.
    EXPECT_EQ(fake.checkDelegate, nullptr);
}

// Back while values are being recorded would throw them away: the page asks
// first, by taps or by keys. Escape or Cancel goes on recording; Discard
// stops without a report, and the page below says so; Keep report (the
// default, Return) stops with the report and shows it, as Stop does.
TEST_F(TraceCheck, BackWhileValuesAreRecordedAsksBeforeThrowingThemAway) {
    struct Case {
        const char* name;
        const char* button;  // the button tapped; nullptr: the key
        // Read when button is null; in the rows that tap a button the Escape is a mere filler.
        ui::Key key;
        std::vector<bool> ends;  // what ended the check: with its report (true) or not
    } cases[] = {
        {"Escape", nullptr, ui::Key::Escape, {}},
        {"Cancel", "btn_cancel", ui::Key::Escape, {}},
        {"Discard", "KSTraceCheckBackDiscard", ui::Key::Escape, {false}},
        {"Keep report", "KSTraceCheckBackKeep", ui::Key::Escape, {true}},
        {"Return", nullptr, ui::Key::Return, {true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake lives through all rows, so the record of the previous row's end must go before
        // this one is judged.
        fake.ends.clear();
        // A nonzero answer from the end call means that a report was made, so the two rows that
        // keep the recording have one to show. StopKeepsTheReportWhenTheCheckMadeOne covers the
        // answer 0.
        fake.endAnswer = 11;
        closeAlerts();
        auto r = run();
        fake.checkDelegate->onTraceDiagBegin();
        host.advance(0.1);
        pressBarButton(r->barView()->leftBtn());
        host.advance(0.5);
        auto ask = host.app().topAlert();
        ASSERT_TRUE(ask) << "Back threw the recording away without a word";
        EXPECT_EQ(ask->title(), "KSTraceCheckBackAsk");
        EXPECT_EQ(top(), r);
        // Asking must not touch the check: values go on being recorded until one of the answers
        // ends it.
        EXPECT_TRUE(fake.ends.empty()) << "the check ended before the answer";
        if (c.button)
            ASSERT_TRUE(uitap::TapAlertButton(host, c.button)) << "no button " << c.button;
        else
            host.key(c.key);
        host.advance(1);
        EXPECT_FALSE(host.app().topAlert());
        EXPECT_EQ(fake.ends, c.ends);
        if (c.ends.empty()) {
            // Still recording, on its page; a second Back asks again.
            EXPECT_EQ(top(), r);
            EXPECT_TRUE(r->ownsCheck());
            EXPECT_TRUE(fake.checkRunning);
            pressBarButton(r->barView()->leftBtn());
            host.advance(0.5);
            ASSERT_TRUE(uitap::TapAlertButton(host, "KSTraceCheckBackDiscard"));
            host.advance(1);
            // The first Back left the list empty, so the single entry comes from the Discard given
            // to the second question.
            EXPECT_EQ(fake.ends, std::vector<bool>{false});
        } else if (c.ends.front()) {
            auto report = topAs<KSDiagTraceUnitReportViewController>();
            ASSERT_TRUE(report) << "the kept recording's report is not shown";
            EXPECT_EQ(report->reportUuid.data1, fake.endReport.data1);
            // Back on the report goes straight to unitPage, past the check page that led to it.
            pressBarButton(report->barView()->leftBtn());
            host.advance(1);
        }
        // Whatever the answer, each row finishes on unitPage with no check running, which also
        // leaves the slot free for the next row.
        EXPECT_EQ(top(), unitPage);
        EXPECT_FALSE(fake.checkRunning) << "nothing goes on behind the page";
    }
}

// Before the recording has begun nothing is recorded: Back leaves at once.
TEST_F(TraceCheck, BackBeforeTheRecordingBeganLeavesWithoutAQuestion) {
    auto r = run();
    pressBarButton(r->barView()->leftBtn());
    host.advance(1);
    EXPECT_FALSE(host.app().topAlert());
    EXPECT_EQ(fake.ends, std::vector<bool>{false});
    EXPECT_EQ(top(), unitPage);
}

TEST_F(TraceCheck, StopKeepsTheReportWhenTheCheckMadeOne) {
    // Stop asks for the report in both rows, so ends holds true each time. With the answer 11 a
    // report exists and its page opens; with 0 there is none, and the page returns to unitPage
    // without an alert, since an empty recording is no failure.
    struct Case {
        int answer;
        bool report;
    } cases[] = {{11, true}, {0, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.answer);
        fake.ends.clear();
        fake.endAnswer = c.answer;
        auto r = run();
        r->onStopBtnClicked();
        host.advance(1);
        EXPECT_EQ(fake.ends, std::vector<bool>{true});
        if (c.report) {
            auto report = topAs<KSDiagTraceUnitReportViewController>();
            ASSERT_TRUE(report);
            EXPECT_EQ(report->reportUuid.data1, fake.endReport.data1);
            EXPECT_EQ(report->unitUuid.data1, 55u);
            EXPECT_EQ(report->vehicleUuid.data1, fake.vehicle.data1);
            // The report takes over the root page from the check, and its goBack() below relies on
            // that to return there.
            EXPECT_EQ(report->myRootController.lock(), unitPage);
            report->goBack();
            host.advance(1);
        }
        EXPECT_EQ(top(), unitPage);
        EXPECT_TRUE(host.recorder().alerts.empty());
    }
}

TEST_F(TraceCheck, TheEndOfTheCheckFreesTheSlotAndShowsItsReportOrItsFailure) {
    auto r = run(Board(true, true));
    // Here the facade finishes the check by itself, with result 0 and the id of the stored report,
    // and nobody presses Stop.
    fake.checkDelegate->onFinished(0, _DEZUVUuid_t{0xABC, 0, 0, {}});
    host.advance(1);
    // The page still has to call end after the facade has finished, because that call frees the
    // slot; the second run() below needs it. Passing false does not lose the report, as its id
    // already came with onFinished and is the one shown.
    EXPECT_EQ(fake.ends, std::vector<bool>{false});
    EXPECT_FALSE(r->waitActivityIndicatorView->isAnimating());
    auto report = topAs<KSDiagTraceUnitReportViewController>();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->reportUuid.data1, 0xABCu);
    // Back from the report returns to the page that ran the check.
    report->goBack();
    host.advance(1);
    EXPECT_EQ(top(), unitPage);

    fake.ends.clear();
    r = run();
    // A negative result comes with an empty id. The slot is freed in the same way, but the page
    // shows the failure and goes back instead of opening a report.
    fake.checkDelegate->onFinished(-1, _DEZUVUuid_t{});
    host.advance(1);
    EXPECT_EQ(fake.ends, std::vector<bool>{false});
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_EQ(top(), unitPage);
}

// A begin the facade refuses starts nothing here: the page says so and goes
// without ending a check it does not hold.
TEST_F(TraceCheck, ARefusedBeginIsShownAndEndsNothing) {
    fake.checkRunning = true;  // another check holds the slot
    auto r = run();
    host.advance(1);
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_EQ(top(), unitPage);
    // The slot belongs to the other check. An end call from this page would stop a recording it
    // never started, so the list must stay empty and checkRunning must stay true.
    EXPECT_TRUE(fake.ends.empty());
    EXPECT_TRUE(fake.checkRunning);
    EXPECT_FALSE(r->waitActivityIndicatorView->isAnimating());
    fake.checkRunning = false;
}

TEST_F(TraceCheck, APageDroppedWhileItsCheckRunsEndsTheCheck) {
    {
        auto r = run();
        nav->popToRootViewController(false);
        host.advance(1);
    }
    host.advance(1);
    EXPECT_EQ(fake.ends, std::vector<bool>{false});
    EXPECT_EQ(fake.checkDelegate, nullptr);
}

// Fixture for stored reports, on top of the check fixture so that a test can show a running check
// and its report one after the other. The fake holds two items: kSpeed with three samples, and
// kBare with a single sample and no unit.
struct TraceReport : TraceCheck {
    // Leaves myRootController unset, as when a report is opened from a list, so back just pops
    // this page. A report that a check opens has it set and returns to the page that ran the
    // check.
    std::shared_ptr<KSDiagTraceUnitReportViewController> open() {
        auto r = make<KSDiagTraceUnitReportViewController>("KSDiagTraceUnitReportViewController");
        r->vehicleUuid = fake.vehicle;
        r->unitUuid = _DEZUVUuid_t{55, 0, 0, {}};
        r->reportUuid = _DEZUVUuid_t{77, 0, 0, {}};
        return show(r);
    }
    void SetUp() override {
        TraceCheck::SetUp();
        fake.relItems = {kSpeed, kBare};
        // Each pair is a time in milliseconds and a value: the second sample lies 1.234 s after
        // the first and reads 30.
        fake.relSamples[kSpeed] = FakeTrace::Series(0, {{0, 12}, {1234, 30}, {2500, 18}});
        fake.relSamples[kBare] = FakeTrace::Series(0, {{0, 1}});
        fake.relSpendMs = 61500;
    }
};

// The shares of a running recording and of its report name the recording,
// and an untitled one as the lists call it.
TEST_F(TraceReport, TheSharesNameTheRecording) {
    ui::Strings::shared().set("KSDiagShareTraceRunFormat", "Share: recording \"%@\" as it runs");
    ui::Strings::shared().set("KSDiagShareTraceReportFormat", "Share: report of recording \"%@\"");
    ui::Strings::shared().set("KSDiagNoTitleTraceUnit", "Untitled recording");
    for (const std::string title : {"Drive trace", ""}) {
        SCOPED_TRACE(title);
        FakeDiag::Unit unit;
        unit.info.uuid = _DEZUVUuid_t{55, 0, 0, {}};
        unit.info.title = title;
        unit.board.kind = 2;
        // Filed under 55, the unit id that both run() and open() give their pages, so both find
        // this title.
        fake.units[55] = unit;
        const std::string name = title.empty() ? "Untitled recording" : title;
        auto running = run();
        ASSERT_TRUE(running->barView());
        EXPECT_EQ(ShareByTaps(host, *running->barView()->rightBtn()), "Share: recording \"" + name + "\" as it runs");
        // No begin callback was sent, so Back leaves without asking and frees the slot for the
        // next title.
        ASSERT_TRUE(uitap::Tap(host, *running->barView()->leftBtn()));
        host.advance(1);
        closeAlerts();
        auto report = open();
        ASSERT_TRUE(report->barView());
        EXPECT_EQ(ShareByTaps(host, *report->barView()->rightBtn()), "Share: report of recording \"" + name + "\"");
        ASSERT_TRUE(uitap::Tap(host, *report->barView()->leftBtn()));
        host.advance(1);
    }
}

TEST_F(TraceReport, DurationTexts) {
    // The text names at most two neighbouring units, leaves out a zero, and cuts the rest without
    // rounding. So 61500 ms is "1min1s" with its 500 ms dropped, and 3659999 ms is "1h": its
    // minutes are zero, and the 59 seconds are not moved up to fill their place.
    const std::pair<int, const char*> cases[] = {
        {0, "0ms"},          {999, "999ms"},         {1000, "1s"},          {1234, "1s234ms"},
        {5000, "5s"},        {60000, "1min"},        {61500, "1min1s"},     {3599999, "59min59s"},
        {3600000, "1h"},     {3659999, "1h"},        {7260000, "2h1min"},
    };
    for (auto [ms, text] : cases) EXPECT_EQ(KSDiagTraceUnitReportViewController::spendTimeText(ms), text) << ms;
}

TEST_F(TraceReport, AStoredReportShowsItsSummaryAndItems) {
    // The page writes the date in local time, so the zone is pinned; otherwise the expected text
    // would depend on the machine.
    facadetest::ScopedTimeZone utc("UTC");
    fake.reportInfo->beginTime = 1401631500.0;  // 2014-06-01 14:05:00 UTC
    auto r = open();
    EXPECT_FALSE(r->contentStageView->hidden());
    EXPECT_TRUE(r->waitStageView->hidden());
    EXPECT_EQ(r->checkDateLabel->text(), "2014-06-01 14:05:00");
    EXPECT_EQ(r->spendTimeLabel->text(), "1min1s");
    EXPECT_EQ(r->checkItemCntLabel->text(), "2");
    auto& t = *r->myTableView;
    EXPECT_EQ(RowText(t, 0, 0, 100), "Vehicle speed");
    EXPECT_EQ(RowText(t, 0, 0, 101), "12km/h");
    // The last sample, 18, and not the highest, which is 30. The 12 in the cell before it is the
    // first sample.
    EXPECT_EQ(RowText(t, 0, 0, 102), "18km/h");
    EXPECT_EQ(RowText(t, 0, 1, 101), "1") << "no unit, no suffix";
    auto graph = std::dynamic_pointer_cast<UIDiagTraceReportItemView>(t.cellForRow({0, 0})->viewWithTag(103));
    ASSERT_TRUE(graph);
    // The graph gets the whole series, while the row's labels show just two of its values.
    EXPECT_EQ(graph->monitorValueSamples, fake.relSamples[kSpeed]);
    EXPECT_EQ(graph->monitorItem->itemId, kSpeed);
    EXPECT_DOUBLE_EQ(graph->cornerRadius(), 5);
    EXPECT_TRUE(graph->clipsToBounds());

    // Opened from the report list (no root page): back pops it and closes
    // the report.
    r->goBack();
    host.advance(1);
    EXPECT_EQ(top(), unitPage);
    EXPECT_EQ(fake.relEnds, 1);
}

TEST_F(TraceReport, TheSamplesListTheSecondsSinceTheFirst) {
    auto r = open();
    r->didSelectRow(*r->myTableView, {0, 0});
    host.advance(1);
    auto s = topAs<KSDiagTraceUnitReportSamplesViewController>();
    ASSERT_TRUE(s);
    auto& t = *s->tableView;
    ASSERT_EQ(t.numberOfRows(0), 3);
    // The time is the sample's milliseconds as seconds with three decimals, so 0 still reads
    // "0.000s" and 1234 reads "1.234s".
    EXPECT_EQ(RowText(t, 0, 0, 100), "0.000s");
    EXPECT_EQ(RowText(t, 0, 1, 100), "1.234s");
    EXPECT_EQ(RowText(t, 0, 1, 101), "30km/h");
    s->goBack();
    host.advance(1);
    r->didSelectRow(*r->myTableView, {0, 1});
    host.advance(1);
    s = topAs<KSDiagTraceUnitReportSamplesViewController>();
    ASSERT_TRUE(s);
    EXPECT_EQ(RowText(*s->tableView, 0, 0, 101), "1");
}

TEST_F(TraceReport, AReportNotOnThePhoneIsDownloadedFirst) {
    struct Case {
        int result;
        const char* alert;
    } cases[] = {{-21, "DEZUV_Ret_net_error"}, {-17, "DEZUV_Ret_failed"}, {0, ""}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.result);
        // With the report not stored, open() shows the waiting stage and starts a download in
        // place of opening the report.
        fake.reportStored = false;
        fake.relOpens = fake.relEnds = fake.downloadEnds = 0;
        auto r = open();
        EXPECT_TRUE(r->contentStageView->hidden());
        EXPECT_FALSE(r->waitStageView->hidden());
        EXPECT_TRUE(r->waitActivityIndicatorView->isAnimating());
        // An assert, not an expect, because the test calls through this pointer next.
        ASSERT_EQ(fake.downloadDelegate, r.get());
        // Must be set before the callback: on success the page opens the report at once and has to
        // find it stored.
        fake.reportStored = c.result == 0;
        fake.downloadDelegate->onFinished(c.result);
        host.advance(1);
        EXPECT_EQ(lastAlert(), c.alert);
        EXPECT_TRUE(r->waitStageView->hidden());
        EXPECT_FALSE(r->waitActivityIndicatorView->isAnimating());
        EXPECT_EQ(r->contentStageView->hidden(), c.result != 0);
        if (c.result == 0) {
            EXPECT_EQ(r->checkItemCntLabel->text(), "2");
        }
        closeAlerts();
        r->goBack();
        host.advance(1);
        // A report is closed only if it was opened, which happens in the row with result 0. The
        // failed rows have nothing to close.
        EXPECT_EQ(fake.relEnds, c.result == 0 ? 1 : 0);
    }
    // Back while the download runs ends it.
    fake.reportStored = false;
    fake.downloadEnds = 0;
    auto r = open();
    r->goBack();
    host.advance(1);
    EXPECT_EQ(fake.downloadEnds, 1);
    EXPECT_EQ(fake.downloadDelegate, nullptr);
}

// The download stays open at the facade after its outcome, with the report
// as its delegate: a report that goes without its back button (the stack
// returns to its root) ends it then, whatever the outcome was.
TEST_F(TraceReport, AReportGoneAfterItsDownloadFinishedEndsIt) {
    for (int result : {0, -17}) {
        SCOPED_TRACE(result);
        fake.reportStored = false;
        fake.downloadEnds = fake.relEnds = 0;
        // Proves that the page is really destroyed; a page kept alive by some other reference
        // would make the checks after the block meaningless.
        std::weak_ptr<KSDiagTraceUnitReportViewController> gone;
        {
            auto r = open();
            gone = r;
            ASSERT_EQ(fake.downloadDelegate, r.get());
            fake.reportStored = result == 0;
            fake.downloadDelegate->onFinished(result);
            host.advance(1);
            closeAlerts();
            nav->popToRootViewController(false);
        }
        host.advance(1);
        ASSERT_TRUE(gone.expired());
        ASSERT_EQ(fake.downloadDelegate, nullptr);
        EXPECT_EQ(fake.downloadEnds, 1);
        // Two things are released separately: the download in both rows, and the opened report
        // only when the download brought one.
        EXPECT_EQ(fake.relEnds, result == 0 ? 1 : 0);
    }
}

TEST_F(TraceReport, ARefusedDownloadIsSaidAndNothingSpins) {
    // The facade refuses to start in both rows; being online or not merely picks the message.
    struct Case {
        bool online;
        const char* alert;
    } cases[] = {{true, "DEZUV_Ret_failed"}, {false, "User_Info_Offline"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.alert);
        fake.reportStored = false;
        fake.acceptDownload = false;
        fake.online = c.online;
        auto r = open();
        // Compares the whole list, so a second alert for the same refusal would fail too.
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert});
        EXPECT_TRUE(r->waitStageView->hidden());
        EXPECT_FALSE(r->waitActivityIndicatorView->isAnimating());
        EXPECT_TRUE(r->contentStageView->hidden());
        EXPECT_EQ(fake.downloadDelegate, nullptr);
        closeAlerts();
        r->goBack();
        host.advance(1);
        EXPECT_EQ(fake.relEnds, 0) << "no report was opened";
    }
}

}  // namespace
