// The trace unit detail and the trace unit page: the condition and item
// blocks, the menu's edit, delete and share, and the begin button's checks.
#include "tests/ui/diagnosis/TraceScreens.h"
#include "ui/diagnosis/KSDiagTraceUnitCurReportViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitDetailViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitViewController.h"

using namespace tracetest;

namespace {

// Opens the detail and the unit page on one prepared unit and checks what the user sees against
// what the core was told. TraceDetail builds the unit and its dashboard, and open() gives both to
// a screen together with the delegate below, which records the callbacks. Most checks combine
// three sources: the alerts on the host, the call log of the fake, and the page on top of the
// navigation stack. Tests that loop over cases clear these records between rounds, as one fixture
// serves all of them.
struct DetailClient : KSDiagTraceUnitDetailViewControllerDelegate {
    std::vector<uint32_t> deleted;
    int updated = 0;
    void diagTraceUnitDetailViewControllerDeledUnit(KSDiagTraceUnitDetailViewController*, const _DEZUVUuid_t& u) override {
        deleted.push_back(u.data1);
    }
    void diagTraceUnitDetailViewControllerUpdated(KSDiagTraceUnitDetailViewController*,
                                                  const std::shared_ptr<DEZUVDiagUnitIdxInfo>&,
                                                  const std::shared_ptr<DEZUVDiagDashBoard>&) override {
        ++updated;
    }
};

// The info and the board are shared pointers held by the test and the screen alike, so a test can
// change them after open() and the screen's next text shows the change.
struct TraceDetail : TraceScreens {
    std::shared_ptr<DetailClient> client = std::make_shared<DetailClient>();
    std::shared_ptr<DEZUVDiagUnitIdxInfo> info = std::make_shared<DEZUVDiagUnitIdxInfo>();
    std::shared_ptr<DEZUVDiagDashBoard> board = std::make_shared<DEZUVDiagDashBoard>();

    void SetUp() override {
        // Has to come first: it clears the strings set below and installs the fake whose
        // createUnit supplies the unit's id.
        TraceScreens::SetUp();
        ui::Strings::shared().set("And", "and");
        ui::Strings::shared().set("Or", "or");
        board->kind = 2;
        board->traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
        board->traceDB->beginCond = Cond(2, {Leaf(kSpeed, 1, 60), Leaf(kRpm, 1, 3000)});
        // No leaves, so leafConds is null and the end section has nothing to list.
        board->traceDB->endCond = Cond(1, {});
        board->traceDB->checkItems = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{kSpeed, kRpm, kVolt});
        // The core is handed a clone, so the unit it creates is not the board object that the
        // screens and the tests go on using.
        DEZUVDiagDashBoard copy = *board->clone();
        info->uuid = KSDiagServices::shared().createUnit(&copy, std::string("Drive"), std::nullopt, 0);
        info->title = std::string("Drive");
        fake.vehicleUnits = {info->uuid};
        // Forgets what the preparation logged, since the tests compare the whole list of calls.
        fake.calls.clear();
    }
    template <class T = KSDiagTraceUnitDetailViewController>
    std::shared_ptr<T> open(const char* id = "KSDiagTraceUnitDetailViewController", _DEZUVUuid_t vehicle = {}) {
        auto d = make<T>(id);
        d->delegate = client;
        d->idxInfo = info;
        d->dashBoard = board;
        // A zeroed id, the default, stands for a unit opened outside a vehicle's list; the delete
        // tests depend on this difference.
        d->vehicleUuid = vehicle;
        return show(d);
    }
};

TEST_F(TraceDetail, BlocksOfTextPerSection) {
    auto d = open();
    auto& t = *d->contentTableView;
    EXPECT_EQ(t.numberOfSections(), 4);
    EXPECT_EQ(RowText(t, 0, 0, 100), "Drive");
    EXPECT_EQ(RowText(t, 0, 1, 100), "UnitNoDesc_title");
    // "Any" of two leaves: the first line ends in the word of "Or".
    EXPECT_EQ(RowText(t, 1, 0, 100),
              "1. Vehicle speed DEZUV_DTLCR_Greater 60 km/h or\n2. Engine speed DEZUV_DTLCR_Greater 3000 rpm");
    EXPECT_EQ(RowText(t, 2, 0, 100), "");
    EXPECT_DOUBLE_EQ(d->heightForRow(t, {2, 0}), 23) << "an empty end condition is a row of the margin";
    EXPECT_EQ(RowText(t, 3, 0, 100), "1. Vehicle speed\n2. Engine speed\n3. Sensor voltage");
    // Three lines of items need a taller row than the one-line title, so the height has to follow
    // the text.
    EXPECT_GT(d->heightForRow(t, {3, 0}), d->heightForRow(t, {0, 0}));

    // "All", an item without unit, a leaf the core does not know.
    board->traceDB->endCond = Cond(1, {Leaf(kBare, 2, 5), Leaf(9999, 5, 1)});
    info->title = std::string();
    EXPECT_EQ(d->getSelStringInRowAtIndexPath({2, 0}), "1. Counter DEZUV_DTLCR_Less 5 and\n2.  DEZUV_DTLCR_Equal ");
    // An untitled recording is called so, as the lists call it.
    EXPECT_EQ(d->getSelStringInRowAtIndexPath({0, 0}), "KSDiagNoTitleTraceUnit");
}

TEST_F(TraceDetail, DeleteDeletesTheUnitOrLeavesTheVehicleOnly) {
    // The vehicle id given to the screen decides both the question asked and the call made; the
    // menu path is the same for both.
    struct Case {
        const char* name;
        bool forVehicle;
        const char* ask;
        const char* call;
    } cases[] = {{"my units", false, "Tishi_DeleteTraceUnit", "remove 100"},
                 {"a vehicle's units", true, "Tishi_DeleteVehicleTraceUnit", "removeFromVehicle 100 7"}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.calls.clear();
        client->deleted.clear();
        auto d = open<>("KSDiagTraceUnitDetailViewController", c.forVehicle ? fake.vehicle : _DEZUVUuid_t{});
        d->goMore();
        // Entry 1 of the menu is the delete and entry 0, used in the edit test, is the editor.
        ASSERT_TRUE(host.chooseMenuItem(1));
        EXPECT_EQ(lastAlert(), c.ask);
        // Button 1 confirms. closeAlerts() answers with 0, so cleaning up cannot confirm a delete.
        ASSERT_TRUE(host.answerAlert(1));
        host.advance(1);
        // The whole list is compared: for a vehicle's unit this also proves that the unit itself
        // was not removed.
        EXPECT_EQ(fake.calls, std::vector<std::string>{c.call});
        EXPECT_EQ(client->deleted, std::vector<uint32_t>{info->uuid.data1});
        EXPECT_EQ(top(), rootPage);
        closeAlerts();
    }
}

TEST_F(TraceDetail, ARefusedOrForbiddenDeleteKeepsTheDetail) {
    struct Case {
        const char* name;
        bool logined, accept;
        const char* alert;
        // An empty list for the first case means that the login is checked before the core is
        // called; in the second the core is asked and says no.
        std::vector<std::string> calls;
    } cases[] = {{"nobody logged in", false, true, "NoOperator_DemoUser", {}},
                 {"refused by the core", true, false, "DEZUV_Ret_failed", {"remove 100"}}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.logined = c.logined;
        fake.refuseRemove = !c.accept;
        fake.calls.clear();
        auto d = open();
        // Called directly, without the menu and its question, so the only alert is the one that
        // reports the refusal.
        d->delUnit();
        host.advance(1);
        EXPECT_EQ(lastAlert(), c.alert);
        EXPECT_EQ(fake.calls, c.calls);
        EXPECT_TRUE(client->deleted.empty());
        EXPECT_EQ(top(), d);
        closeAlerts();
        // The refused delete left the page open, so it is closed here and the next case again
        // starts over the root page.
        d->goBack();
        host.advance(1);
    }
}

TEST_F(TraceDetail, EditOpensTheEditorOnTheSameObjectsAndTheSaveShowsAtOnce) {
    auto d = open();
    d->goMore();
    ASSERT_TRUE(host.chooseMenuItem(0));
    host.advance(1);
    auto editor = topAs<KSDiagTraceUnitEditViewController>();
    ASSERT_TRUE(editor);
    // Pointers are compared, not contents: the editor works on the very objects the detail shows.
    EXPECT_EQ(editor->idxInfo, info);
    EXPECT_EQ(editor->dashBoard, board);
    editor->baseInfoController()->titleTextField->setText(std::string("Renamed"));
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), d);
    EXPECT_EQ(client->updated, 1);
    // The detail was not reopened, so the new title proves that it refreshed its table after the
    // save.
    EXPECT_EQ(RowText(*d->contentTableView, 0, 0, 100), "Renamed");
}

TEST_F(TraceDetail, ThePageStartsACheckOnlyOnAConnectedVehicleWithALogin) {
    ui::Strings::shared().set("KSDiagTraceUnitViewController_title", "Trace");
    auto page = open<KSDiagTraceUnitViewController>("KSDiagTraceUnitViewController");
    EXPECT_EQ(page->barView()->titleLabel()->text(), "Trace");
    // open() passed a zeroed vehicle id, so the page itself must have put in the current vehicle.
    EXPECT_EQ(page->vehicleUuid.data1, fake.vehicle.data1);

    // The first case is connected and lacks only the login; the other two are logged in and differ
    // in status, 2 for connecting and 0 for not connected. Each alert thus has one cause.
    struct Case {
        bool logined;
        int status;
        const char* alert;
    } refusals[] = {{false, 3, "NoOperator_DemoUser"}, {true, 2, "KSDiagCheckConnecting"}, {true, 0, "KSDiagCheckNotConnected"}};
    for (auto& c : refusals) {
        fake.logined = c.logined;
        fake.connectStatus = c.status;
        page->checkBeginBtnClick();
        host.advance(1);
        EXPECT_EQ(lastAlert(), c.alert);
        EXPECT_EQ(top(), page);
        closeAlerts();
    }
    fake.logined = true;
    fake.connectStatus = 3;
    page->checkBeginBtnClick();
    host.advance(1);
    auto running = topAs<KSDiagTraceUnitCurReportViewController>();
    ASSERT_TRUE(running);
    EXPECT_EQ(running->unitUuid.data1, info->uuid.data1);
    EXPECT_EQ(running->dashBoard, board);
    EXPECT_EQ(running->myRootController.lock(), page);
    // Ends the check begun above before the fixture is taken down.
    running->goBack();
    host.advance(1);
}

// A quick second tap on the begin button, before the recording's page has
// come up, starts nothing more and says no failure. Back ends the recording
// without a report, as a look at the reports would not tell, so the page
// says so; and the next tap starts a new one.
TEST_F(TraceDetail, ASecondTapWhileTheRecordingOpensIsIgnoredAndBackSaysNothingWasKept) {
    auto page = open<KSDiagTraceUnitViewController>("KSDiagTraceUnitViewController");
    fake.logined = true;
    fake.connectStatus = 3;
    // The point is found once, before the first tap. Looking again for the second could fail or
    // give another spot if the first tap had already changed the window.
    const auto at = uitap::Reachable(host, *page->checkBeginBtn);
    ASSERT_TRUE(at);
    host.tap(*at);
    // No host time passes between the two taps, so the second one lands before the new page has
    // had time to open.
    host.tap(*at);
    host.advance(1);
    EXPECT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    // The three are the root page, the unit page and one recording page; a second recording would
    // make it four.
    EXPECT_EQ(nav->viewControllers().size(), 3u) << "one recording page over the unit page";
    auto running = topAs<KSDiagTraceUnitCurReportViewController>();
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->ownsCheck());
    EXPECT_TRUE(fake.checkRunning);

    // Searches the whole window, as the message need not belong to the page on top. It looks for
    // the key because this fixture sets no text for it, and counts only a view that is really
    // shown.
    auto toldNothingKept = [&] {
        bool told = false;
        uitap::Walk(host.window().root(), [&](const std::shared_ptr<ui::View>& v) {
            told = told || (uitap::TextOf(*v) == "KSTraceCheckBackNoReport" && uitap::Shown(*v));
        });
        return told;
    };
    EXPECT_FALSE(toldNothingKept());
    pressBarButton(running->barView()->leftBtn());
    host.advance(0.5);
    EXPECT_EQ(top(), page);
    // Exactly one end, with keep false: leaving must not end the check twice or save a report.
    EXPECT_EQ(fake.ends, std::vector<bool>{false}) << "ended without its report";
    EXPECT_FALSE(fake.checkRunning) << "nothing goes on behind the page";
    EXPECT_TRUE(toldNothingKept());
    // Lets go of the test's hold on the closed page, so that it does not live on beside the second
    // recording.
    running.reset();

    ASSERT_TRUE(uitap::Tap(host, *page->checkBeginBtn));
    EXPECT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    running = topAs<KSDiagTraceUnitCurReportViewController>();
    // A page on top is not enough: ownsCheck() below shows that the earlier end freed the slot for
    // a new check.
    ASSERT_TRUE(running);
    EXPECT_TRUE(running->ownsCheck());
    pressBarButton(running->barView()->leftBtn());
    host.advance(1);
}

// Deleting from the page removes the unit from the current vehicle only.
TEST_F(TraceDetail, ThePageDeletesFromTheCurrentVehicle) {
    // Opened with the default zeroed vehicle id, the case in which the detail screen would remove
    // the unit itself; the expected call shows that the page uses the current vehicle instead.
    auto page = open<KSDiagTraceUnitViewController>("KSDiagTraceUnitViewController");
    page->delUnit();
    host.advance(1);
    EXPECT_EQ(fake.calls, std::vector<std::string>{"removeFromVehicle 100 7"});
}

}  // namespace
