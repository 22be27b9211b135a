// My diagnosis units and a unit's report list on the fake facade.
#include <map>
#include <optional>

#include "TabFixture.h"
#include "platform/ui/ImageView.h"
#include "tests/client/facade/ScopedTimeZone.h"
#include "ui/shell/StaticTools.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagReportBoxes.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitReportViewController.h"
#include "ui/diagnosis/KSDiagUnitReportsViewController.h"
#include "ui/diagnosis/KSDiagUnitsViewController.h"

namespace {

// Counts how often the list reports a change to its owner. The tests read the count after leaving
// the list, so both a missing and a repeated notice show up.
struct Told : KSDiagUnitsViewControllerDelegate {
    int calls = 0;
    void uintsChangedInDiagUnitsViewController(KSDiagUnitsViewController&) override { ++calls; }
};

struct MyDiagUnits : TabScreens {
    // Held by the fixture, so one counter outlives each list and adds up over the lists a test
    // opens one after another.
    std::shared_ptr<Told> told = std::make_shared<Told>();
    std::shared_ptr<KSDiagUnitsViewController> openList() {
        auto list = open<KSDiagUnitsViewController>("KSDiagUnitsViewController");
        // Set before the list is shown, so no change made on the screen can miss the counter.
        list->delegate = told;
        show(list);
        return list;
    }
    void SetUp() override {
        TabScreens::SetUp();
        // Gives the format a visible number. Keys without a text come back as themselves, which is
        // why the tests can expect names such as "UnitUseNullStatus".
        ui::Strings::shared().set("UnitUseStatusFormat", "used by %d");
    }
};

// Use is counted over the current vehicle and the account's other vehicles. Unit a is on the
// current vehicle and on vehicle 8, so 2; b is on the current one alone, so 1; c is on none and
// gets the separate null text instead of "used by 0".
TEST_F(MyDiagUnits, UseStatusCountsTheVehiclesThatUseTheUnit) {
    const auto a = fake.addUnit("Engine", "", 1);
    const auto b = tab.addTraceUnit("");
    const auto c = fake.addUnit("Lights", "", 1);
    fake.vehicleUnits = {a, b};
    tab.others = {{diagId(8), {a}, {}}, {diagId(9), {}, {}}};
    auto list = openList();
    // Each expected string is the cell's name followed by one text of the row: 100 picks the
    // title, 101 the use status. The untitled recording shows its placeholder key.
    EXPECT_EQ(shown(*list->unitTableView, 100),
              (std::vector<std::string>{"UnitCell: Engine", "UnitCell: KSDiagNoTitleTraceUnit", "UnitCell: Lights"}));
    EXPECT_EQ(shown(*list->unitTableView, 101),
              (std::vector<std::string>{"UnitCell: used by 2", "UnitCell: used by 1", "UnitCell: UnitUseNullStatus"}));
    (void)c;
    // An account without vehicles.
    tab.currentInAccount = false;
    // The list is neither reopened nor told about this, yet the next check expects new texts, so
    // the status has to be worked out when a row is asked for and not stored on opening.
    tab.others.clear();
    EXPECT_EQ(shown(*list->unitTableView, 101),
              (std::vector<std::string>(3, "UnitCell: UnitUseNullStatus")));
}

TEST_F(MyDiagUnits, DeletingTellsTheTabOnLeavingAndAddingTellsNothing) {
    const auto a = fake.addUnit("Engine", "", 1);
    fake.addUnit("Lights", "", 1);
    {
        auto list = openList();
        // The edit screen's callback is called directly, with null for the screen and for the last
        // argument, so the handler must work from the info alone. The unit is already in the fake;
        // the call adds its row, taking the list from 2 to 3.
        list->diagModeUnitEditViewControllerAdded(nullptr, fake.infoOf(fake.addUnit("New", "", 1)), nullptr);
        EXPECT_EQ(list->unitTableView->numberOfRows(0), 3);
        list->goBack();
        host.pump();
        // The same counter is used by the second list below, so this zero is also what makes the
        // later 1 mean exactly one notice.
        EXPECT_EQ(told->calls, 0) << "a new unit is used by no vehicle";
    }
    auto list = openList();
    list->commitDelete(*list->unitTableView, {0, 0});
    // Compares the last call the fake recorded, so a further recorded call made after the removal
    // would fail here.
    EXPECT_EQ(fake.calls.back(), "remove " + FakeDiag::idText(a));
    // "New" is still there because the first part added it to the fake itself, and this second
    // list was filled from the fake.
    EXPECT_EQ(shown(*list->unitTableView),
              (std::vector<std::string>{"UnitCell: Lights", "UnitCell: New"}));
    list->goBack();
    host.pump();
    // The notice is checked after goBack and a pump, so it may come with the leaving itself or
    // with the work the pump runs.
    EXPECT_EQ(told->calls, 1);
    EXPECT_NE(top(), list);
}

TEST_F(MyDiagUnits, RefusedDeletionKeepsTheRowAndTellsNobody) {
    fake.addUnit("Engine", "", 1);
    // Makes the fake turn the removal down. The row may go only once the removal has succeeded;
    // otherwise the list would hide a unit that still exists.
    fake.refuseRemove = true;
    auto list = openList();
    list->commitDelete(*list->unitTableView, {0, 0});
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(shown(*list->unitTableView), std::vector<std::string>{"UnitCell: Engine"});
    list->goBack();
    // A refused deletion changed nothing, so it must not mark the list as edited, and leaving
    // stays silent.
    EXPECT_EQ(told->calls, 0);
}

TEST_F(MyDiagUnits, DetailChangesMarkTheListEdited) {
    const auto mode = fake.addUnit("Engine", "", 1);
    const auto trace = tab.addTraceUnit("Brakes");
    auto list = openList();
    // A tap opens the detail of the unit's kind with the list's own entry.
    list->didSelectRow(*list->unitTableView, {0, 0});
    host.pump();
    auto modeDetail = topAs<KSDiagModeUnitDetailViewController>();
    ASSERT_TRUE(modeDetail);
    // Compares with the entry held in the list's array, not just its uuid, so the detail has to be
    // given that entry itself.
    EXPECT_EQ(modeDetail->idxInfo, list->unitArray[0]);
    EXPECT_EQ(modeDetail->dashBoard->kind, 1);
    // Brings the list back on top, so the next top screen can only come from the second tap.
    nav->popToViewController(list, false);
    list->didSelectRow(*list->unitTableView, {0, 1});
    host.pump();
    auto traceDetail = topAs<KSDiagTraceUnitDetailViewController>();
    ASSERT_TRUE(traceDetail);
    EXPECT_EQ(traceDetail->idxInfo->uuid, trace);
    nav->popToViewController(list, false);

    auto renamed = fake.infoOf(mode);
    renamed->title = std::string("Engine 2");
    // Called directly with null for the detail screen. The list finds the row by the info's uuid
    // and must show the new title without being reopened.
    list->diagModeUnitDetailViewControllerUpdated(nullptr, renamed, nullptr);
    EXPECT_EQ(shown(*list->unitTableView)[0], "UnitCell: Engine 2");
    // This callback carries only a uuid, and the list drops the matching row: of the two units the
    // mode unit stays.
    list->diagTraceUnitDetailViewControllerDeledUnit(nullptr, trace);
    EXPECT_EQ(list->unitTableView->numberOfRows(0), 1);
    list->goBack();
    // A rename and a deletion happened, yet one notice is expected: changes mark the list as
    // edited, and leaving reports that mark once.
    EXPECT_EQ(told->calls, 1);
}

TEST_F(MyDiagUnits, MenuCreatesEitherKindOrSwitchesToDeleting) {
    auto list = openList();
    list->goMore();
    ASSERT_EQ(host.recorder().menus.size(), 1u);
    // The order matters, since the chosen position is what selects the action: 0 creates a mode
    // unit, 1 a trace unit, 2 starts deleting.
    EXPECT_EQ(host.recorder().menus[0], (std::vector<std::string>{"KSDiagAddModeUnit", "KSDiagAddTraceUnit", "Delete"}));
    ASSERT_TRUE(host.chooseMenuItem(0));
    host.pump();
    ASSERT_TRUE(topAs<KSDiagModeUnitEditViewController>());
    nav->popToViewController(list, false);
    // Skips the menu and passes the position directly, as a choice of the second item would.
    list->seledUnit(1);
    host.pump();
    ASSERT_TRUE(topAs<KSDiagTraceUnitEditViewController>());
    nav->popToViewController(list, false);
    list->seledUnit(2);
    EXPECT_TRUE(list->unitTableView->editing());
    // The right button now only ends deleting.
    host.recorder().menus.clear();
    list->barView()->rightBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    EXPECT_FALSE(list->unitTableView->editing());
    EXPECT_TRUE(host.recorder().menus.empty());
    list->barView()->rightBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    host.pump();
    EXPECT_EQ(host.recorder().menus.size(), 1u) << "the menu opens again";
}

// --- The report list

struct Reports : TabScreens {
    // The mode unit the current vehicle uses. Tests that need a recording add their own with
    // addTraceUnit.
    _DEZUVUuid_t unit;
    void SetUp() override {
        TabScreens::SetUp();
        unit = fake.addUnit("Engine", "", 1);
        fake.vehicleUnits = {unit};
    }
    // Builds a report the fake can deliver. The time is in seconds since 1970, the id becomes a
    // uuid through diagId so that an opened page can be matched to its row, and leaving out the
    // title makes an untitled report.
    static DEZUVDiagReportInfo report(uint32_t id, double time, DEZUVText title = {}) {
        DEZUVDiagReportInfo r;
        r.uuid = diagId(id);
        r.beginTime = time;
        r.title = std::move(title);
        return r;
    }
    std::shared_ptr<KSDiagUnitReportsViewController> openReports(const _DEZUVUuid_t& u) {
        auto list = open<KSDiagUnitReportsViewController>("KSDiagUnitReportsViewController");
        // Both ids must be in place before show, because showing the list starts the search and
        // the search is made for this vehicle and unit.
        list->vehicleUuid = fake.vehicle;
        list->unitUuid = u;
        show(list);
        return list;
    }
};

// The start is midnight in the phone's own zone, so the instant differs by zone. In these zone
// strings the sign is the offset west of UTC: "CST-8" is eight hours ahead and starts at
// 1401552000, "EST5" is five hours behind and starts at 1401598800. The date parts are therefore
// read back in the same zone.
TEST_F(Reports, SearchRunsFromLocalMidnightOfJuneFirst2014InPagesOf20) {
    for (const char* zone : {"UTC", "CST-8", "EST5"}) {
        facadetest::ScopedTimeZone tz(zone);
        tab.searchDelegate = nullptr;
        auto list = openReports(unit);
        ASSERT_TRUE(tab.begin) << zone;
        EXPECT_EQ(StaticTools::getDateYear(static_cast<long long>(*tab.begin)), 2014) << zone;
        EXPECT_EQ(StaticTools::getDateMonth(static_cast<long long>(*tab.begin)), 6) << zone;
        EXPECT_EQ(StaticTools::getDateDay(static_cast<long long>(*tab.begin)), 1) << zone;
        EXPECT_EQ(StaticTools::getDateHour(static_cast<long long>(*tab.begin)), 0) << zone;
        EXPECT_EQ(StaticTools::getDateMinute(static_cast<long long>(*tab.begin)), 0) << zone;
        EXPECT_EQ(tab.pageSize, 20);
        EXPECT_EQ(tab.searchedUnit, unit);
        EXPECT_EQ(tab.searchedVehicle, fake.vehicle);
        EXPECT_TRUE(tab.end && *tab.end > *tab.begin);
        // The screen is taken down while its zone is still set, before the next round opens a new
        // list.
        nav->popToRootViewController(false);
        host.pump();
    }
    facadetest::ScopedTimeZone utc("UTC");
    // Pins the absolute value once: in UTC the start is 2014-06-01 00:00:00, which is 1401580800.
    // The checks by date parts above would not notice lost seconds.
    EXPECT_EQ(KSDiagUnitReportsViewController::searchBeginTime(), DEZUVDate(1401580800));
}

TEST_F(Reports, CompleteFirstAnswerShowsAtOnceAndUntitledReportsShowTheirTimeOnly) {
    facadetest::ScopedTimeZone utc("UTC");
    tab.cloudReports = {report(1, 1401631530, std::string("After the trip")), report(2, 1401545100)};
    auto list = openReports(unit);
    // Nothing has been answered yet, so the header must already show the search that opening
    // started.
    EXPECT_EQ(list->reportTableView->headerState(), ui::PullToRefreshTable::State::Loading);
    // Plays the answer by hand: the first number is the result, the second how many of
    // cloudReports it delivers.
    tab.page(5, 2);
    // 1401631530 is 50730 seconds after midnight of June 1st, hence 14:05:30. The expected texts
    // hold only in UTC, which is why the zone is fixed first.
    EXPECT_EQ(shown(*list->reportTableView, 100),
              (std::vector<std::string>{"ReportTitleCell: 2014-06-01 14:05:30", "ReportNoTitleCell: 2014-05-31 14:05:00"}));
    // The untitled cell has no second text, so its name stands alone.
    EXPECT_EQ(shown(*list->reportTableView, 101),
              (std::vector<std::string>{"ReportTitleCell: After the trip", "ReportNoTitleCell"}));
    EXPECT_NE(list->reportTableView->headerState(), ui::PullToRefreshTable::State::Loading);
    EXPECT_TRUE(list->reportTableView->hasMore());
}

TEST_F(Reports, KeptResultIsSearchedAfreshOnOpeningAndATapOpensTheReport) {
    // Kept from an earlier run; a report was made after that search.
    const auto trace = tab.addTraceUnit("Brakes");
    // These four lines put the fake in the state of a finished search for this same unit and
    // vehicle, the case in which reusing the kept result would be tempting. Report 32 is only in
    // cloudReports.
    tab.searchedUnit = trace;
    tab.searchedVehicle = fake.vehicle;
    tab.shown = {report(31, 1401631530)};
    tab.lastTime = 1600000000;
    tab.cloudReports = {report(32, 1401700000), report(31, 1401631530)};
    auto list = openReports(trace);
    EXPECT_EQ(tab.searchBegins, 1) << "the kept result is not taken as the whole list";
    EXPECT_EQ(tab.searchedUnit, trace);
    tab.page(0, 2);
    host.pump();
    // Two rows and not three: the fresh answer replaces the kept report 31 instead of adding to
    // it.
    ASSERT_EQ(list->reportTableView->numberOfRows(0), 2);
    // A real tap at the middle of the row, so it depends on the layout brought up to date by the
    // pump before it. Row 0 is the newer report, 32.
    host.tap(list->reportTableView->convertToWindow(list->reportTableView->rectForRow({0, 0}).center()));
    host.pump();
    auto page = topAs<KSDiagTraceUnitReportViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->reportUuid, diagId(32));
    EXPECT_EQ(page->unitUuid, trace);
    EXPECT_EQ(page->vehicleUuid, fake.vehicle);
}

// Two reports made within one minute are told apart by their seconds, in
// the list and on the page a tap on each row opens.
TEST_F(Reports, TwoReportsOfOneMinuteAreToldApartByTheirSeconds) {
    facadetest::ScopedTimeZone utc("UTC");
    const auto trace = tab.addTraceUnit("Brakes");
    // 1401631555 and 1401631507 are 48 seconds apart, both at 14:05, so a time shown without
    // seconds would give two equal rows.
    tab.cloudReports = {report(42, 1401631555), report(41, 1401631507)};
    auto list = openReports(trace);
    tab.page(5, 2);
    host.pump();
    EXPECT_EQ(shown(*list->reportTableView, 100),
              (std::vector<std::string>{"ReportNoTitleCell: 2014-06-01 14:05:55", "ReportNoTitleCell: 2014-06-01 14:05:07"}));
    const struct {
        int row;
        uint32_t report;
    } rows[] = {{0, 42}, {1, 41}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.row);
        ASSERT_EQ(uitap::TapRow(host, *list->reportTableView, r.row), "");
        host.pump();
        auto page = topAs<KSDiagTraceUnitReportViewController>();
        ASSERT_TRUE(page);
        EXPECT_EQ(page->reportUuid, diagId(r.report));
        // Goes back to the list so that the second row can be tapped and its page is not mistaken
        // for the first one.
        nav->popViewController(false);
        host.pump();
    }
}

TEST_F(Reports, AUnitWithoutReportsSaysSoAndNothingFailed) {
    auto list = openReports(unit);
    EXPECT_TRUE(list->emptyNote->hidden()) << "not while it searches";
    tab.page(5, 0);
    // An answer with no reports is a valid result: the note appears and no alert does.
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_FALSE(list->emptyNote->hidden());
    EXPECT_EQ(list->emptyNote->text(), "KSDiagUnitReportsEmpty");
    // A search that finds one hides it again.
    tab.cloudReports = {report(1, 1401631530)};
    // The note has to go as soon as the search begins, before any answer, or it would claim there
    // are no reports while they are still being looked for.
    list->onBeginSearch();
    EXPECT_TRUE(list->emptyNote->hidden());
    tab.page(5, 1);
    EXPECT_TRUE(list->emptyNote->hidden());
}

// A recording's empty list speaks of the recording, in its own words.
TEST_F(Reports, ARecordingWithoutReportsSaysSoInItsOwnWords) {
    const auto trace = tab.addTraceUnit("Brakes");
    fake.vehicleUnits = {unit, trace};
    auto list = openReports(trace);
    tab.page(5, 0);
    EXPECT_FALSE(list->emptyNote->hidden());
    // The list picks the text by the kind of its unit; the mode unit in the test before gets
    // KSDiagUnitReportsEmpty.
    EXPECT_EQ(list->emptyNote->text(), "KSDiagTraceUnitReportsEmpty");
}

// The list's share names the check or the recording whose reports it
// lists, an untitled one as the lists call it.
TEST_F(Reports, ItsShareNamesTheUnitWhoseReportsItLists) {
    // Each format and each placeholder gets its own wording, so a message built from the wrong
    // kind cannot pass.
    ui::Strings::shared().set("KSDiagShareModeReportsFormat", "Share: reports of check \"%@\"");
    ui::Strings::shared().set("KSDiagShareTraceReportsFormat", "Share: reports of recording \"%@\"");
    ui::Strings::shared().set("KSDiagNoTitleUnit", "Untitled check");
    ui::Strings::shared().set("KSDiagNoTitleTraceUnit", "Untitled recording");
    const std::pair<_DEZUVUuid_t, std::string> cases[] = {
        {unit, "Share: reports of check \"Engine\""},
        {tab.addTraceUnit("Brakes"), "Share: reports of recording \"Brakes\""},
        {fake.addUnit("", "", 1), "Share: reports of check \"Untitled check\""},
        {tab.addTraceUnit(""), "Share: reports of recording \"Untitled recording\""},
    };
    for (const auto& [u, message] : cases) {
        SCOPED_TRACE(message);
        auto list = openReports(u);
        tab.page(5, 0);
        ASSERT_TRUE(list->barView());
        EXPECT_EQ(ShareByTaps(host, *list->barView()->rightBtn()), message);
        nav->popToRootViewController(false);
        // Lets a second of delayed work run out after the pop, before the next list opens.
        host.advance(1);
    }
}

// The list opens a page by the unit's kind; this is the counterpart to the recordings above, which
// open the trace report page.
TEST_F(Reports, ModeUnitReportOpensTheModeReport) {
    tab.cloudReports = {report(41, 1401631530)};
    auto list = openReports(unit);
    tab.page(0, 1);
    list->didSelectRow(*list->reportTableView, {0, 0});
    host.pump();
    auto page = topAs<KSDiagModeUnitReportViewController>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->reportUuid, diagId(41));
}

// A report whose items the car did not all answer, opened by a tap on its row:
// no fault, but not a car in good shape either. The summary counts what was
// not answered, in grey, without the passed stamp; the item says "no answer"
// and its line is grey while an answered one stays green. A failed item
// beside it still fails the report.
TEST_F(Reports, ItemsTheCarDidNotAnswerAreNeitherPassedNorFailed) {
    ui::Strings::shared().set("DiagModeReportStateNoAnswer", "%d checked, no faults, %d not answered");
    ui::Strings::shared().set("DiagModeReportStateError", "%d checked, %d failed");
    ui::Strings::shared().set("KSDiagReportLevel2ItemTh1", "1. ");
    ui::Strings::shared().set("KSDiagReportLevel2ItemTh2", "2. ");
    ui::Strings::shared().set("KSDiagReportItemOkSign", " (ok)");
    ui::Strings::shared().set("KSDiagReportItemUnOkSign", " (fault)");
    ui::Strings::shared().set("KSDiagReportItemNoAnswerSign", " (no answer)");
    // Unanswered items are built with ok set to true, so isOk alone would count them as passed.
    // The page has to look at isNoAnswer as well.
    auto result = [](uint32_t id, bool ok, bool noAnswer, const std::string& title, DEZUVText value = {}) {
        DEZUVDiagModeItemValue v;
        v.itemId = id;
        v.isOk = ok;
        v.isNoAnswer = noAnswer;
        v.title = title;
        v.value = std::move(value);
        return v;
    };
    const ui::Color grey = KSDiagReportBoxes::noAnswerColor();
    const ui::Color green = KSDiagReportBoxes::passedColor();
    const ui::Color red = KSDiagReportBoxes::failedColor();
    // If two of these colours were equal, the colour checks below could not tell the states apart,
    // so the test stops here.
    ASSERT_NE(grey, green);
    ASSERT_NE(grey, red);
    ASSERT_NE(grey, KSDiagReportBoxes::pendingColor());
    const struct {
        const char* name;
        bool codesFailed;
        const char* state;
        const char* hint;
        ui::Color color;
        bool stamp;
    } rows[] = {
        // The system status's two values (monitor status, engine speed) and
        // the codes: three checked, as the picker counts them.
        {"no answer", false, "3 checked, no faults, 1 not answered", "DiagModeReportTishiNoAnswer", grey, false},
        {"no answer and a fault", true, "3 checked, 1 failed", "DiagModeReportTishiError", red, false},
    };
    tab.cloudReports = {report(41, 1401631530)};
    auto list = openReports(unit);
    tab.page(0, 1);
    host.pump();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        fake.results.clear();
        // The first list holds the report's items, the second the values under System status. That
        // item is itself unanswered but is not counted: its two values and Codes make 3 checked,
        // and Monitor status is the 1 not answered.
        fake.results[0] = {result(1, true, true, "System status"), result(3, !row.codesFailed, false, "Codes")};
        fake.results[1] = {result(0x501, true, true, "Monitor status", DEZUVText(std::string("No answer"))),
                           result(0x1001, true, false, "Engine speed", DEZUVText(std::string("800rpm")))};
        // The overall verdict follows Codes alone. In the first row the report counts as ok in
        // spite of the missing answers, and the page must still not present it as a car in good
        // shape.
        fake.reportInfo->isOK = !row.codesFailed;
        fake.reportOk = !row.codesFailed;
        ASSERT_EQ(uitap::TapRow(host, *list->reportTableView, 0), "");
        host.pump();
        auto page = topAs<KSDiagModeUnitReportViewController>();
        ASSERT_TRUE(page);
        // Maps each label's text to its colour and hides the shown() helper inside this loop. Only
        // direct subviews are read, and of two labels with the same text the later one wins.
        std::map<std::string, ui::Color> shown;
        bool stamp = false;
        for (auto& v : page->contentScrollView->subviews()) {
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v)) shown[l->text()] = l->style().color;
            // Any image directly in the scroll view counts as the stamp, so another picture placed
            // there would trip this check.
            if (std::dynamic_pointer_cast<ui::ImageView>(v)) stamp = true;
        }
        // Looks a text up as given and then with one leading space. A missing label gives nullopt,
        // so a colour comparison fails on it, and the check for the "normal" hint can use the same
        // lookup to prove absence.
        auto colorOf = [&](const std::string& text) -> std::optional<ui::Color> {
            for (const std::string& t : {text, " " + text}) {
                auto it = shown.find(t);
                if (it != shown.end()) return it->second;
            }
            return std::nullopt;
        };
        EXPECT_EQ(colorOf(row.state), std::optional<ui::Color>(row.color));
        EXPECT_EQ(colorOf(row.hint), std::optional<ui::Color>(row.color));
        EXPECT_FALSE(colorOf("DiagModeReportTishiNormal")) << "never a car in good shape";
        EXPECT_EQ(stamp, row.stamp);
        EXPECT_TRUE(colorOf("1. System status (no answer)"));
        EXPECT_TRUE(colorOf(row.codesFailed ? "2. Codes (fault)" : "2. Codes (ok)"));
        EXPECT_EQ(colorOf("No answer"), std::optional<ui::Color>(grey));
        EXPECT_EQ(colorOf("800rpm"), std::optional<ui::Color>(green));
        nav->popViewController(false);
        host.pump();
    }
}

TEST_F(Reports, FailuresKeepTheListStopTheIndicatorsAndAreSaid) {
    tab.cloudReports = {report(1, 1401631530), report(2, 1401545100)};
    auto list = openReports(unit);
    tab.page(0, 1);
    // -21 is told as a network error, -5 as a general failure. In both cases the one row loaded
    // before must stay.
    for (int result : {-21, -5}) {
        closeAlerts();
        // Puts the header into its loading state. No time passes before the answer, so the failure
        // is what has to end that state.
        list->reportTableView->beginRefreshing();
        tab.page(result, 0);
        EXPECT_EQ(list->reportTableView->numberOfRows(0), 1) << result;
        EXPECT_NE(list->reportTableView->headerState(), ui::PullToRefreshTable::State::Loading);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{result == -21 ? "DEZUV_Ret_net_error" : "DEZUV_Ret_failed"});
    }
    // A refused begin: the refreshing state ends and the refusal is said.
    closeAlerts();
    // Clears the delegate left by the opening search and makes the fake refuse the next begin. No
    // answer will follow, so the list itself has to end the refreshing and speak up.
    tab.searchDelegate = nullptr;
    tab.refuseSearch = true;
    list->onBeginSearch();
    EXPECT_NE(list->reportTableView->headerState(), ui::PullToRefreshTable::State::Loading);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(list->reportTableView->numberOfRows(0), 1);
}

TEST_F(Reports, DeferredRefreshAndLoadMoreDieWithTheScreen) {
    tab.cloudReports = {report(1, 1401631530), report(2, 1401545100), report(3, 1401455100)};
    auto list = openReports(unit);
    tab.page(0, 1);
    // Later checks compare with this count, since opening the list has already begun a search.
    const int begins = tab.searchBegins;
    // The pull answers 0.2 s later, not at once.
    list->reportTableView->beginRefreshing();
    EXPECT_EQ(tab.searchBegins, begins);
    host.advance(0.1);
    EXPECT_EQ(tab.searchBegins, begins);
    // 0.1 s and 0.15 s make 0.25 s, just past the delay of 0.2 s, so exactly one new search has
    // begun.
    host.advance(0.15);
    EXPECT_EQ(tab.searchBegins, begins + 1);
    tab.page(0, 1);

    // A pull and a load-more pending when the screen goes: nothing runs, and
    // the screen's search ends with it.
    const int nexts = tab.searchNexts;
    list->reportTableView->beginRefreshing();
    list->onLoadMore();  // the direct step still asks for the next page
    EXPECT_EQ(tab.searchNexts, nexts + 1);
    nav->popToRootViewController(false);
    host.pump();
    // Once the test drops its own pointer nothing may hold the screen, so the pending refresh must
    // not own it. If it did, the weak pointer would not expire.
    std::weak_ptr<KSDiagUnitReportsViewController> gone = list;
    list.reset();
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(tab.searchDelegate, nullptr) << "no page can reach the screen that went";
    // Moves well past the 0.2 s of the second pull. The count stays at the one begin from the
    // first pull, so the pending one did nothing.
    host.advance(1);
    EXPECT_EQ(tab.searchBegins, begins + 1);
}

TEST_F(Reports, LeavingEndsTheSearch) {
    auto list = openReports(unit);
    ASSERT_TRUE(tab.searchDelegate);
    list->goBack();
    // Checked without a pump in between: leaving must end the search within goBack itself, not in
    // work that runs later.
    EXPECT_EQ(tab.searchDelegate, nullptr);
}

}  // namespace
