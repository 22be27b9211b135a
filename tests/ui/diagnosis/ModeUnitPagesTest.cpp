// The mode unit's detail and run pages.
#include "DiagFixture.h"
#include "ui/diagnosis/KSDiagModeUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"

namespace {

// Records who reported and with what, so a test can prove both that a report arrived and that none
// did. The sender is kept even when it is null: a deletion from the run page is recorded as a null
// entry in deletedBy.
struct Opener : KSDiagModeUnitDetailViewControllerDelegate {
    std::vector<_DEZUVUuid_t> deleted;
    std::vector<KSDiagModeUnitDetailViewController*> deletedBy, updatedBy;
    std::shared_ptr<DEZUVDiagUnitIdxInfo> info;
    void diagModeUnitDetailViewControllerDeledUnit(KSDiagModeUnitDetailViewController* s, const _DEZUVUuid_t& u) override {
        deleted.push_back(u);
        deletedBy.push_back(s);
    }
    void diagModeUnitDetailViewControllerUpdated(KSDiagModeUnitDetailViewController* s,
                                                 const std::shared_ptr<DEZUVDiagUnitIdxInfo>& i,
                                                 const std::shared_ptr<DEZUVDiagDashBoard>&) override {
        updatedBy.push_back(s);
        info = i;
    }
};

struct ModeUnitPages : DiagScreens {
    // One recorder serves the pages a test opens, so its lists grow across pages. A test that
    // opens several has to clear a list or compare only its back().
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();

    // Fills in what the detail and run pages have in common but leaves showing to the caller, so
    // that further fields such as vehicleUuid can still be set before the page comes up.
    template <class T>
    std::shared_ptr<T> openPage(const char* id, const _DEZUVUuid_t& unit) {
        auto page = open<T>(id);
        page->idxInfo = fake.infoOf(unit);
        page->dashBoard = fake.boardOf(unit);
        page->delegate = opener;
        return page;
    }
    // The vehicle decides what deleting means on this page. With the default zero id the unit
    // itself is removed; with a vehicle's id it is only taken out of that vehicle.
    std::shared_ptr<KSDiagModeUnitDetailViewController> detail(const _DEZUVUuid_t& unit, _DEZUVUuid_t vehicle = {}) {
        auto page = openPage<KSDiagModeUnitDetailViewController>("KSDiagModeUnitDetailViewController", unit);
        page->vehicleUuid = vehicle;
        show(page);
        return page;
    }
    std::shared_ptr<KSDiagModeUnitViewController> runPage(const _DEZUVUuid_t& unit) {
        auto page = openPage<KSDiagModeUnitViewController>("KSDiagModeUnitViewController", unit);
        show(page);
        return page;
    }
};

}  // namespace

TEST_F(ModeUnitPages, DetailRows) {
    // Item 1 gets sub items 103, 101 and 102, item 2 gets none. The ids are out of numeric order
    // on purpose: a page that sorted them would not give Idle, Coolant, Oil. The rows come to 1 +
    // 3 + 1 = 5. The last two arguments are start condition 2 and its value 45, which goes into
    // the format set below.
    const _DEZUVUuid_t unit = fake.addUnit("", "", 1, {1, 2}, {{103, 101, 102}, {}}, 2, 45);
    ui::Strings::shared().set("KSDiagUnitDetailStartCondConnectedTime", "%d s after connecting");
    auto page = detail(unit);
    auto& table = *page->contentTableView;
    // Both texts of the unit are empty, so each row falls back to its own placeholder key instead
    // of showing a blank line.
    EXPECT_EQ(rows(table, 0), (std::vector<std::string>{"RootItemCell: KSDiagNoTitleUnit", "RootItemCell: UnitNoDesc_title"}));
    EXPECT_EQ(rows(table, 1), (std::vector<std::string>{"RootItemCell: 45 s after connecting"}));
    // A check item with three sub items takes four rows, in the sub items' order.
    EXPECT_EQ(rows(table, 2), (std::vector<std::string>{"RootItemCell: Engine", "LeafItemCell: Idle", "LeafItemCell: Coolant",
                                                         "LeafItemCell: Oil", "RootItemCell: Trouble codes"}));
    auto ds = table.dataSource();
    EXPECT_EQ(ds->titleForHeader(table, 2), "KSDiagUnitDetailSectionCheckItme");
    EXPECT_EQ(ds->numberOfSections(table), 3);
    // Heights: measured text plus 24 (check items, 17 points at 280) or 23
    // (sub items, 15 points at 265).
    EXPECT_DOUBLE_EQ(page->heightForRow(table, {2, 0}), KSDiagPageController::measuredRowHeight("Engine", 17, 280, 24));
    EXPECT_DOUBLE_EQ(page->heightForRow(table, {2, 1}), KSDiagPageController::measuredRowHeight("Idle", 15, 265, 23));

    // A unit made without items or a start condition: the check item section stays but has no
    // rows, and the start condition reads as manual.
    const _DEZUVUuid_t empty = fake.addUnit("T", "D", 1);
    auto none = detail(empty);
    EXPECT_EQ(none->contentTableView->numberOfRows(2), 0);
    EXPECT_EQ(rows(*none->contentTableView, 1), (std::vector<std::string>{"RootItemCell: DEZUV_DMUSC_Manual"}));
}

TEST_F(ModeUnitPages, StartConditionTexts) {
    ui::Strings::shared().set("KSDiagUnitDetailStartCondLoopTime", "every %d s");
    // Only condition 3 here uses the 9, by way of the format; 1, 4 and 5 have fixed texts. 0 and 6
    // lie just outside the known range and must give an empty text. Condition 2 is covered by
    // DetailRows.
    const std::pair<int, std::string> cases[] = {{1, "DEZUV_DMUSC_ConnectStarted"}, {3, "every 9 s"},
                                                 {4, "DEZUV_DMUSC_ExistTC"},        {5, "DEZUV_DMUSC_Manual"},
                                                 {0, ""},                           {6, ""}};
    for (const auto& [cond, text] : cases) EXPECT_EQ(KSDiagModeUnitPageController::startCondText(cond, 9), text) << cond;
}

TEST_F(ModeUnitPages, DetailDeletesTheUnitOrTakesItOutOfTheVehicle) {
    const _DEZUVUuid_t unit = fake.addUnit("U", "D", 1);
    fake.vehicleUnits = {unit};
    // Each round ends by putting this copy back, so the second case finds the same unit whatever
    // the first removal did to the fake.
    const FakeDiag::Unit stored = fake.units[unit.data1];
    struct Case {
        _DEZUVUuid_t vehicle;
        const char* confirm;
        std::string call;
    };
    // The vehicle id selects both the question asked and the call made: a zero id asks about the
    // unit and removes it, a real id asks about the vehicle's unit and passes both ids on.
    const Case cases[] = {{{}, "Tishi_DeleteUnit", "remove " + FakeDiag::idText(unit)},
                          {fake.vehicle, "Tishi_DeleteVehicleUnit",
                           "removeFromVehicle " + FakeDiag::idText(unit) + " " + FakeDiag::idText(fake.vehicle)}};
    for (const auto& c : cases) {
        fake.calls.clear();
        auto page = detail(unit, c.vehicle);
        page->goMore();
        ASSERT_FALSE(host.recorder().menus.empty());
        EXPECT_EQ(host.recorder().menus.back(), (std::vector<std::string>{"EditUnit", "DeleteUnit", "btn_share"}));
        // Entry 1 is DeleteUnit in the menu just compared. Choosing it only raises the question;
        // the removal waits for button 1 of the alert.
        host.chooseMenuItem(1);
        EXPECT_EQ(lastAlert(), c.confirm);
        host.answerAlert(1);
        host.advance(1);
        EXPECT_EQ(fake.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(opener->deleted.size(), 1u);
        EXPECT_EQ(opener->deletedBy.back(), page.get());
        EXPECT_EQ(top(), rootPage);
        // Only deleted is emptied, which is what lets the size of 1 hold in each round. deletedBy
        // keeps its older entries, hence the comparison with back() above.
        opener->deleted.clear();
        host.recorder().alerts.clear();
        fake.units[unit.data1] = stored;
    }
}

TEST_F(ModeUnitPages, RefusedRemovalStaysAndTellsNobody) {
    const _DEZUVUuid_t unit = fake.addUnit("U", "D", 1);
    fake.refuseRemove = true;
    auto page = detail(unit, fake.vehicle);
    // Called directly, without the menu and its question, so the only alert to expect is the one
    // for the refusal.
    page->delUnit();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_TRUE(opener->deleted.empty());
    EXPECT_EQ(top(), page);
    closeAlerts();
    auto run = runPage(unit);
    run->delUnit();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_TRUE(opener->deleted.empty());
    EXPECT_EQ(top(), run);
    closeAlerts();
    // The removal is still set to be refused, yet the alert is now the demo user's and no call
    // reaches the fake: the login is checked before anything is attempted.
    fake.logined = false;
    fake.calls.clear();
    page->delUnit();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"NoOperator_DemoUser"});
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(ModeUnitPages, EditFromTheDetailShowsAtOnce) {
    const _DEZUVUuid_t unit = fake.addUnit("Old", "D", 1, {2}, {{}}, 5, 2000);
    auto page = detail(unit);
    page->goMore();
    host.chooseMenuItem(0);
    host.advance(1);
    auto editor = std::dynamic_pointer_cast<KSDiagModeUnitEditViewController>(top());
    ASSERT_TRUE(editor);
    // The editor works on the detail page's own info object, not on a copy. Its vehicle id is zero
    // because this detail page was opened without a vehicle.
    EXPECT_EQ(editor->idxInfo, page->idxInfo);
    EXPECT_TRUE(DEZUVUuidIsZero(editor->vehicleUuid));
    editor->baseInfoController()->titleTextField->setText("New");
    // Delivers a choice the way the item picker would, through its delegate method: root item 3
    // with sub item 301. The detail page must later show these as Brakes and Front, in place of
    // the unit's former item 2.
    editor->baseInfoController()->diagModeUnitEditCheckItemsViewControllerSeled(nullptr, {{3}, {{301}}});
    editor->baseInfoController()->titleTextField->setText("New");
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), page);
    EXPECT_EQ(opener->updatedBy, std::vector<KSDiagModeUnitDetailViewController*>{page.get()});
    // The delegate has to receive the same info object the page now holds, so that the opener and
    // the page do not drift apart after an edit.
    EXPECT_EQ(opener->info, page->idxInfo);
    EXPECT_EQ(rows(*page->contentTableView, 0)[0], "RootItemCell: New");
    EXPECT_EQ(rows(*page->contentTableView, 2),
              (std::vector<std::string>{"RootItemCell: Brakes", "LeafItemCell: Front"}));
}

TEST_F(ModeUnitPages, RunShowsStagesAndPercentThenTheReport) {
    // The unit needs at least one check item, since the start button of an empty one asks for an
    // item and begins nothing.
    const _DEZUVUuid_t unit = fake.addUnit("Manual", "", 1, {2}, {{}});
    auto page = runPage(unit);
    EXPECT_FALSE(page->isRunning());
    page->beginCheckBtnClick();
    ASSERT_TRUE(page->isRunning());
    // The page registers itself as the check's delegate. From here on the test plays the check and
    // calls the delegate methods by hand.
    EXPECT_EQ(fake.checkDelegate, page.get());
    EXPECT_EQ(page->runProgressContentLabel->text(), "...");
    page->onModeDiagBegined("Reading codes");
    EXPECT_EQ(page->runProgressContentLabel->text(), "Reading codes");
    page->onModeDiagStepd("Step 2", 40);
    // The step comes as a percentage while the progress view runs from 0 to 1, so 40 becomes 0.4.
    EXPECT_DOUBLE_EQ(page->runProgressView->progress(), 0.4);
    EXPECT_EQ(page->runProgressContentLabel->text(), "Step 2");

    // Start again while running: refused, the check runs on.
    page->beginCheckBtnClick();
    EXPECT_EQ(lastAlert(), "KSDiagCheckRunning");
    EXPECT_TRUE(page->isRunning());
    EXPECT_TRUE(fake.checkRunning);
    // The refused second start must not touch the check already under way: no end is counted and
    // its running flag stays set.
    EXPECT_EQ(fake.checkEnds, 0);
    closeAlerts();

    // The menu is dead while running.
    const size_t menus = host.recorder().menus.size();
    page->goMore();
    EXPECT_EQ(host.recorder().menus.size(), menus);

    // The vehicle current at the end is the report's.
    fake.vehicle = diagId(8);
    page->onFinished(0, diagId(55));
    host.advance(1);
    EXPECT_FALSE(page->isRunning());
    // The count goes from 0 to 1 here, so the page closes the check itself once it gets the
    // result.
    EXPECT_EQ(fake.checkEnds, 1) << "the finish ends the check";
    auto report = std::dynamic_pointer_cast<KSDiagModeUnitReportViewController>(top());
    ASSERT_TRUE(report);
    EXPECT_EQ(report->vehicleUuid, diagId(8));
    EXPECT_EQ(report->unitUuid, unit);
    EXPECT_EQ(report->reportUuid, diagId(55));
}

TEST_F(ModeUnitPages, RunStepBeforeBeginAndFailures) {
    const _DEZUVUuid_t unit = fake.addUnit("Manual", "", 1, {2}, {{}});
    auto page = runPage(unit);
    // A step while idle shows the page at 0 with its text; the next applies.
    page->onModeDiagStepd("Late", 70);
    EXPECT_TRUE(page->isRunning());
    EXPECT_DOUBLE_EQ(page->runProgressView->progress(), 0);
    EXPECT_EQ(page->runProgressContentLabel->text(), "Late");
    // The 70 of the first step was dropped because that step only brought up the running state.
    // This one finds the page running, so 80 is applied as 0.8.
    page->onModeDiagStepd("Later", 80);
    EXPECT_DOUBLE_EQ(page->runProgressView->progress(), 0.8);
    // A result other than 0 leaves the running state and alerts, and no report page is pushed.
    page->onFinished(-1, {});
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_FALSE(page->isRunning());
    EXPECT_EQ(top(), page) << "no report";
    closeAlerts();

    // The order of the checks shows in the first row: its status 3 is the connected one, so only
    // the missing login can stop the start. The other two are logged in and fail on the
    // connection, 2 while connecting and 0 without one.
    const struct {
        bool logined;
        int status;
        const char* alert;
    } cases[] = {{false, 3, "NoOperator_DemoUser"}, {true, 2, "KSDiagCheckConnecting"}, {true, 0, "KSDiagCheckNotConnected"}};
    for (auto c : cases) {
        fake.logined = c.logined;
        fake.connectStatus = c.status;
        page->beginCheckBtnClick();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert});
        EXPECT_FALSE(page->isRunning());
        EXPECT_FALSE(fake.checkRunning);
        closeAlerts();
    }
}

TEST_F(ModeUnitPages, BackEndsTheCheck) {
    const _DEZUVUuid_t unit = fake.addUnit("Manual", "", 1, {2}, {{}});
    {
        auto page = runPage(unit);
        page->beginCheckBtnClick();
        ASSERT_TRUE(fake.checkRunning);
        page->goBack();
        host.advance(1);
        // Leaving the page has to end the check and clear its delegate together, or a later step
        // would be sent to a page that is no longer on the stack.
        EXPECT_FALSE(fake.checkRunning);
        EXPECT_EQ(fake.checkDelegate, nullptr);
        EXPECT_EQ(top(), rootPage);
    }
    // Deleting from the run page takes the unit out of the current vehicle.
    fake.vehicleUnits = {unit};
    auto page = runPage(unit);
    page->goMore();
    host.chooseMenuItem(1);
    EXPECT_EQ(lastAlert(), "Tishi_DeleteVehicleUnit");
    host.answerAlert(1);
    host.advance(1);
    EXPECT_TRUE(fake.vehicleUnits.empty());
    // Exactly one entry, and it is null: the run page is not a detail page, so it has no sender of
    // that type to pass. It also shows that going back earlier reported no deletion.
    EXPECT_EQ(opener->deletedBy, std::vector<KSDiagModeUnitDetailViewController*>{nullptr});
}

// A unit without check items has nothing to check: its start button asks for
// an item and starts nothing, on a connected car as on none; once the unit
// has an item the same button starts it.
TEST_F(ModeUnitPages, AUnitWithoutItemsAsksForOneInsteadOfStarting) {
    const _DEZUVUuid_t unit = fake.addUnit("", "", 1);
    // Status 3 is connected, 2 still connecting. With 2 a unit that has items would get the
    // connecting alert, so the same answer in both rounds proves that the items are checked before
    // the connection.
    for (const int status : {3, 2}) {
        SCOPED_TRACE(status);
        fake.connectStatus = status;
        auto page = runPage(unit);
        // A simulated touch rather than a direct call, so a button that is covered or out of place
        // fails the test too.
        ASSERT_TRUE(uitap::Tap(host, *page->beginCheckBtn)) << "the start button cannot be reached by a finger";
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagModeUnitNoCheckItem"});
        EXPECT_EQ(fake.checkBegins, 0);
        EXPECT_FALSE(page->isRunning());
        EXPECT_EQ(top(), page) << "no report";
        closeAlerts();
        nav->popToRootViewController(false);
        host.advance(1);
    }
    fake.connectStatus = 3;
    // Changes the board stored in the fake. A new page is opened afterwards because openPage() is
    // what fetches the board for the unit.
    fake.units[unit.data1].board.modeDB->setRootItemIds({2}, {{}});
    auto page = runPage(unit);
    ASSERT_TRUE(uitap::Tap(host, *page->beginCheckBtn));
    // The streamed text is evaluated only when the expectation fails, that is when there is an
    // alert, so front() is not reached on an empty list.
    EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
    EXPECT_EQ(fake.checkBegins, 1);
    EXPECT_TRUE(page->isRunning());
}
