// The start-condition page and the mode unit editor.
#include "DiagFixture.h"
#include "platform/ui/Resources.h"
#include "platform/ui/StringFormat.h"
#include "platform/ui/TextLayout.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/LabelFitKit.h"
#include "client/facade/DEZUVVehicleType.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/diagnosis/KSDiagModeUnitEditBeginCondViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"

namespace {

// Drives the start-condition page and the mode unit editor as an opener would, then compares the
// alerts shown, the page on top, the fake store's units and call log, and what the delegates
// recorded. A test opens a screen through openWith or openEditor, changes it by direct calls or by
// taps, and finishes or goes back. Sub-pages report into the editor's working copy; finish writes
// that copy to the store and then refreshes the opener's objects, while Back drops it. Store
// refusals are switched on by flags of the fake, so a test can fail one write and then try the
// same editor again.
struct CondDelegate : KSDiagModeUnitEditBeginCondViewControllerDelegate {
    // Kept as (condition, parameter) in order of arrival, so comparing the whole vector catches a
    // missing or repeated report as well as wrong values.
    std::vector<std::pair<int, int>> reports;
    void diagModeUnitEditBeginCondViewControllerUpdated(KSDiagModeUnitEditBeginCondViewController*, int c,
                                                        int p) override {
        reports.emplace_back(c, p);
    }
};

// Both callbacks fill the same info and board, so the two counters are what tells a creation from
// an update. The objects kept are those of the latest call.
struct EditDelegate : KSDiagModeUnitEditViewControllerDelegate {
    int added = 0, updated = 0;
    // The pointers themselves are kept, not copies of what they point to, so a test can check that
    // the editor handed back the opener's own objects.
    std::shared_ptr<DEZUVDiagUnitIdxInfo> info;
    std::shared_ptr<DEZUVDiagDashBoard> board;
    void diagModeUnitEditViewControllerAdded(KSDiagModeUnitEditViewController*,
                                             const std::shared_ptr<DEZUVDiagUnitIdxInfo>& i,
                                             const std::shared_ptr<DEZUVDiagDashBoard>& b) override {
        ++added;
        info = i;
        board = b;
    }
    void diagModeUnitEditViewControllerUpdated(KSDiagModeUnitEditViewController*,
                                               const std::shared_ptr<DEZUVDiagUnitIdxInfo>& i,
                                               const std::shared_ptr<DEZUVDiagDashBoard>& b) override {
        ++updated;
        info = i;
        board = b;
    }
};

struct BeginCond : DiagScreens {
    // One recorder serves all the pages a test opens. A test that opens several must clear the
    // reports in between, or the later comparisons also see the earlier ones.
    std::shared_ptr<CondDelegate> d = std::make_shared<CondDelegate>();
    std::shared_ptr<KSDiagModeUnitEditBeginCondViewController> screen;
    // Condition, parameter and delegate are set between open and show, so they are in place by the
    // time the page fills its field and rows.
    void openWith(int cond, int param) {
        screen = open<KSDiagModeUnitEditBeginCondViewController>("KSDiagModeUnitEditBeginCondViewController");
        screen->startCond = cond;
        screen->startParam = param;
        screen->delegate = d;
        show(screen);
    }
};

struct ModeUnitEdit : DiagScreens {
    std::shared_ptr<EditDelegate> d = std::make_shared<EditDelegate>();
    std::shared_ptr<KSDiagModeUnitEditViewController> editor;
    // Without info and board the editor makes a new unit; with them it edits the unit they
    // describe. A vehicle is passed when a new unit must also be put into that vehicle's list.
    void openEditor(std::shared_ptr<DEZUVDiagUnitIdxInfo> info = nullptr,
                    std::shared_ptr<DEZUVDiagDashBoard> board = nullptr, _DEZUVUuid_t vehicle = {}) {
        editor = open<KSDiagModeUnitEditViewController>("KSDiagModeUnitEditViewController");
        editor->idxInfo = std::move(info);
        editor->dashBoard = std::move(board);
        editor->vehicleUuid = vehicle;
        editor->delegate = d;
        show(editor);
    }
    // Asked from the current editor on each call, so after a second openEditor it gives the new
    // editor's table. A pointer kept from before still belongs to the old one.
    std::shared_ptr<KSDiagModeUnitEditTableViewController> table() { return editor->baseInfoController(); }
    // Goes through the form's finish button, as a touch does, where a direct goFinish() call would
    // pass even if the button were not connected.
    void pressFinish() { pressBarButton(formFinishButton(*editor)); }
    // One check item on the working copy, as the check-items page hands it
    // back (a check is saved only with items).
    void giveItem() { table()->diagModeUnitEditCheckItemsViewControllerSeled(nullptr, {{2}, {{}}}); }
};

}  // namespace

// Conditions 2 and 3 take a time, so the field and its title show; condition 4 takes none and
// hides both. Opened with (2, 30) and finished on condition 4, the page reports (4, 30): the
// parameter comes from what it was opened with, not from the unreadable text in the hidden field.
TEST_F(BeginCond, ConditionsAndTheParameterRow) {
    openWith(2, 30);
    EXPECT_EQ(screen->paramTextField->text(), "30");
    EXPECT_FALSE(screen->paramTextField->hidden());
    EXPECT_EQ(screen->paramTitleLabel->text(), "DiagModeUnitBeginCondConnectedTime");
    auto table = screen->contentController();
    ASSERT_TRUE(table);
    EXPECT_EQ(table->connectedTimeCondCell->accessory(), ui::CellAccessory::Checkmark);
    // Rows count from 0 and conditions from 1, so row 2 is condition 3 and row 3 below is
    // condition 4.
    table->didSelectRow(2);
    EXPECT_EQ(screen->paramTitleLabel->text(), "DiagModeUnitBeginCondLoopTime");
    EXPECT_EQ(table->connectedLoopCondCell->accessory(), ui::CellAccessory::Checkmark);
    // The earlier row must lose its mark, or two conditions would look chosen at once.
    EXPECT_EQ(table->connectedTimeCondCell->accessory(), ui::CellAccessory::None);
    // 2 then 4: condition 4 with the old parameter; the field plays no part.
    screen->paramTextField->setText("not a number");
    table->didSelectRow(3);
    EXPECT_TRUE(screen->paramTextField->hidden());
    EXPECT_TRUE(screen->paramTitleLabel->hidden());
    EXPECT_EQ(screen->paramTextField->text(), "not a number") << "the field keeps its text";
    screen->goFinish();
    host.advance(1);
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(d->reports, (std::vector<std::pair<int, int>>{{4, 30}}));
    EXPECT_EQ(top(), rootPage);
}

// The seconds typed key by key and the finish button touched: what the
// stored whole seconds cannot hold is refused with the field's message and
// the page stays with the text; a fraction is never cut to whole seconds.
TEST_F(BeginCond, ParameterChecks) {
    struct Case {
        std::optional<std::string> text;  // nullopt: the field holds no text at all
        const char* alert;                // nullptr: accepted
        // The whole seconds expected in the report; not read for a case that has an alert.
        int param;
    };
    // Both ends of the range are tried: 0 and 86401 are refused, 86400 is accepted. 2147483648 is
    // one more than a 32-bit int holds and 1e309 is beyond a double, so a conversion that
    // overflows or wraps cannot pass as a valid number. "45.0" has nothing after the point to lose
    // and is stored as 45, while "7.5" is refused.
    const Case cases[] = {
        {std::nullopt, "DiagModeUnitBeginCondInputError_Null", 0},
        {"", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"0.5", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"0", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"-4", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"12s", "DiagModeUnitBeginCondInputError_Regule", 0},
        // More seconds than a day: refused as any other text, not cut to the limit.
        {"86401", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"2147483648", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"99999999999", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"1e309", "DiagModeUnitBeginCondInputError_Regule", 0},
        // A fraction the whole seconds would lose.
        {"7.5", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"3.9", "DiagModeUnitBeginCondInputError_Regule", 0},
        {"86400", nullptr, 86400},
        {"45.0", nullptr, 45},
        {"45", nullptr, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.value_or("(none)"));
        // The recorder outlives the page, so without this an accepted case would also find the
        // reports of the accepted cases before it.
        d->reports.clear();
        // The page starts from 7, which no case expects, so a page that reported its old parameter
        // instead of the typed one would fail.
        openWith(3, 7);
        if (c.text) {
            // The typed text must replace the 7 the page opened with: the comparison after a
            // refusal expects the case's text alone.
            ASSERT_TRUE(uitap::TypeInto(host, *screen->paramTextField, *c.text)) << "the field cannot be typed into";
        } else {
            // An empty text and no text at all have different messages. Typing nothing gives the
            // first, so the second is set directly.
            screen->paramTextField->setText(std::nullopt);
        }
        ASSERT_TRUE(screen->barView());
        pressBarButton(screen->barView()->rightBtn());
        host.advance(1);
        if (c.alert) {
            EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert});
            EXPECT_TRUE(d->reports.empty());
            EXPECT_EQ(top(), screen) << "the page stays with the user's text";
            // Here value_or makes no text and empty text compare equal; the two are told apart by
            // the alert alone.
            EXPECT_EQ(screen->paramTextField->text().value_or(""), c.text.value_or(""));
            closeAlerts();
            // A refused page is still on the stack, while an accepted one has left by itself.
            // Popping it starts the next case from the root page again.
            nav->popToRootViewController(false);
        } else {
            EXPECT_TRUE(host.recorder().alerts.empty()) << lastAlert();
            EXPECT_EQ(d->reports, (std::vector<std::pair<int, int>>{{3, c.param}}));
            EXPECT_EQ(top(), rootPage);
        }
        host.advance(1);
    }
}

// Another row is chosen before going back, so there is a change that could be reported; the
// delegate must hear of it from finish alone. Condition 1, like 4, takes no time and hides the
// field.
TEST_F(BeginCond, BackReportsNothing) {
    openWith(1, 2000);
    EXPECT_TRUE(screen->paramTextField->hidden());
    screen->contentController()->didSelectRow(4);
    screen->goBack();
    host.advance(1);
    EXPECT_TRUE(d->reports.empty());
    EXPECT_EQ(top(), rootPage);
}

// Nothing but one item is given, so the stored unit shows the editor's defaults: kind 1, condition
// 5 with parameter 2000, no title, vehicle type 0, not shared. A title is not needed as long as
// the unit is not shared.
TEST_F(ModeUnitEdit, NewUnitSavedAtOnce) {
    openEditor(nullptr, nullptr);
    giveItem();
    editor->goFinish();
    host.advance(1);
    EXPECT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    ASSERT_EQ(fake.units.size(), 1u);
    const auto& unit = fake.units.begin()->second;
    EXPECT_EQ(unit.board.kind, 1);
    ASSERT_TRUE(unit.board.modeDB);
    EXPECT_EQ(unit.board.modeDB->startCond, 5);
    EXPECT_EQ(unit.board.modeDB->startParam, 2000u);
    EXPECT_EQ(unit.board.modeDB->totalItemNodeCnt(), 1);
    // The title is optional, and the test accepts both an absent and an empty one.
    EXPECT_EQ(unit.info.title.value_or(""), "");
    EXPECT_EQ(unit.info.vehicleType, 0u);
    EXPECT_FALSE(unit.shared);
    EXPECT_TRUE(fake.vehicleUnits.empty()) << "made from the user's list: no vehicle";
    EXPECT_EQ(d->added, 1);
    ASSERT_TRUE(d->info);
    EXPECT_EQ(d->info->uuid, unit.info.uuid) << "the index entry as read back";
    EXPECT_EQ(top(), rootPage);
}

// The vehicle's list already holds two ids, so a unit put in front or between them would fail the
// check on back(), and one that replaced an entry would fail the check on the size.
TEST_F(ModeUnitEdit, NewUnitOfAVehicleLandsLast) {
    fake.vehicleUnits = {diagId(1), diagId(2)};
    openEditor(nullptr, nullptr, fake.vehicle);
    giveItem();
    table()->titleTextField->setText("Morning check");
    editor->goFinish();
    host.advance(1);
    ASSERT_EQ(fake.vehicleUnits.size(), 3u);
    EXPECT_EQ(fake.vehicleUnits.back(), d->info->uuid);
    EXPECT_EQ(d->info->title, "Morning check");
}

// The creation has to come first because the later writes are addressed by the id it gives. When
// it fails, the log must end at "create" and the vehicle's list must keep its one entry.
TEST_F(ModeUnitEdit, FailedCreationAnnouncesNothingAndStays) {
    fake.vehicleUnits = {diagId(1)};
    fake.failCreate = true;
    openEditor(nullptr, nullptr, fake.vehicle);
    table()->shareSwitch->setOn(false);
    giveItem();
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(fake.calls, std::vector<std::string>{"create"}) << "no share, unshare or insert on an all-zero id";
    EXPECT_EQ(fake.vehicleUnits.size(), 1u);
    EXPECT_EQ(d->added, 0);
    EXPECT_EQ(top(), editor);
    // Another try once the core makes units again.
    closeAlerts();
    fake.failCreate = false;
    // The item given before the failure is still in the working copy, so this finish needs no
    // second giveItem().
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(d->added, 1);
    EXPECT_EQ(fake.vehicleUnits.size(), 2u);
}

TEST_F(ModeUnitEdit, CopiedSharedUnitIsRefusedSharingThenSavedUnshared) {
    // The third argument is the unit's attr: 5 here, for a unit copied from elsewhere, against 1
    // for the user's own units in the other tests. The lists after it are the item ids and, in
    // step with them, the sub item ids of each item.
    const _DEZUVUuid_t id = fake.addUnit("Copied", "From the store", 5, {2}, {{}});
    // The fake keys its units by the id's data1, so a stored unit is looked up with that part and
    // not with the whole id.
    fake.units[id.data1].shared = true;
    auto info = fake.infoOf(id);
    auto board = fake.boardOf(id);
    openEditor(info, board);
    EXPECT_TRUE(table()->shareSwitch->isOn()) << "attr 5 shows as shared";
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagUnitNoSelfNoShare"});
    // The refusal also turns the switch off, so the second finish goes through without any further
    // change by the user.
    EXPECT_FALSE(table()->shareSwitch->isOn());
    EXPECT_TRUE(fake.calls.empty()) << "nothing written";
    closeAlerts();
    editor->goFinish();
    host.advance(1);
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_FALSE(fake.units[id.data1].shared);
    // The order is fixed: content, description, title, type, and the share state last. A refusal
    // at the last step therefore leaves the other four stored, which
    // ARefusedWriteIsSaidAndTheEditorKeepsTheUsersCopy relies on.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"setBoard " + FakeDiag::idText(id), "setDesc " + FakeDiag::idText(id),
                                                     "setTitle " + FakeDiag::idText(id), "setType " + FakeDiag::idText(id),
                                                     "unshare " + FakeDiag::idText(id)}));
    EXPECT_EQ(d->updated, 1);
    EXPECT_EQ(d->info, info) << "the opener's own objects, refreshed in place";
    EXPECT_EQ(d->board, board);
}

// The title is there and the description is empty: one missing text is enough to refuse sharing.
// With the switch off the same unit is saved as it is.
TEST_F(ModeUnitEdit, SharingNeedsTitleAndDescription) {
    const _DEZUVUuid_t id = fake.addUnit("Own", "", 1, {2}, {{}});
    openEditor(fake.infoOf(id), fake.boardOf(id));
    table()->shareSwitch->setOn(true);
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagUnitShareNoTitleNoDesc"});
    EXPECT_TRUE(fake.calls.empty());
    closeAlerts();
    table()->shareSwitch->setOn(false);
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(d->updated, 1);
    EXPECT_EQ(fake.calls.back(), "unshare " + FakeDiag::idText(id));

    // With both texts the own unit is shared.
    const _DEZUVUuid_t other = fake.addUnit("Own", "Described", 1, {2}, {{}});
    openEditor(fake.infoOf(other), fake.boardOf(other));
    table()->shareSwitch->setOn(true);
    editor->goFinish();
    host.advance(1);
    EXPECT_TRUE(fake.units[other.data1].shared);
}

// The message comes twice for different reasons: once on opening as a notice, and again on finish,
// where it also stops the save before anything is written.
TEST_F(ModeUnitEdit, NobodyLoggedInIsToldAtOnceAndWritesNothing) {
    fake.logined = false;
    openEditor();
    // Said as the editor opens, before any edit is made.
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"NoOperator_DemoUser"});
    closeAlerts();
    pressFinish();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"NoOperator_DemoUser"});
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(top(), editor);
    // Once only: coming back from a sub-page does not say it again.
    closeAlerts();
    // Called directly to stand for the return from a sub-page, as the view appears again then.
    editor->viewDidAppear(false);
    EXPECT_TRUE(alertTitles().empty());

    // A signed-in user hears nothing on opening.
    fake.logined = true;
    // A new editor is opened rather than the old one shown again, because the old one has already
    // given its notice and would be silent anyway.
    openEditor();
    EXPECT_TRUE(alertTitles().empty());
}

// Goes through both sub-pages with changes and then back, to show that typed text, items and
// condition all live in the editor's copy and reach neither the opener's objects nor the store
// without a finish.
TEST_F(ModeUnitEdit, FieldsAndSubPagesWorkOnTheCopy) {
    // Item 1 has the sub item 101 and item 3 has none; the last two arguments are the start
    // condition and its parameter, 2 and 30 seconds.
    const _DEZUVUuid_t id = fake.addUnit("Weekly", "All of it", 1, {1, 3}, {{101}, {}}, 2, 30);
    auto info = fake.infoOf(id);
    auto board = fake.boardOf(id);
    openEditor(info, board);
    auto t = table();
    EXPECT_EQ(t->itemStateLabel->text(), "KSDiagModeUnitEditStatCheckItemFormatter") << "no text for the key";
    ui::Strings::shared().set("KSDiagModeUnitEditStatCheckItemFormatter", "%d items");
    ui::Strings::shared().set("KSDiagUnitDetailStartCondConnectedTime", "%d s after connecting");
    // The labels are built when the data is put into the form, so texts set after the editor
    // opened show up only once it is filled again.
    t->updateDataToUI();
    // Item 1 counts through its one sub item and item 3, which has none, as itself: 1 + 1 = 2.
    // This differs from totalItemNodeCnt(), which adds items and sub items and gives 3 for the
    // same content.
    EXPECT_EQ(t->itemStateLabel->text(), "2 items") << "sub items are not counted";
    EXPECT_EQ(t->beginCondTitleLabel->text(), "30 s after connecting");

    // A typed title survives the check-items page.
    t->titleTextField->setText("Typed");
    t->didSelectRow(KSDiagModeUnitEditTableViewController::kRowCheckItems);
    host.advance(1);
    auto items = std::dynamic_pointer_cast<KSDiagModeUnitEditCheckItemsViewController>(top());
    ASSERT_TRUE(items);
    EXPECT_EQ(items->alreadedSel, (KSDiagCheckIds{{1, 3}, {{101}, {}}}));
    // Deletes the first row, section 0 and row 0. One of the two is left, so the editor's label
    // must go from "2 items" to "1 items" after the page's finish.
    items->commitDelete(*items->itemsTableView, {0, 0});
    items->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(t->titleTextField->text(), "Typed");
    EXPECT_EQ(t->itemStateLabel->text(), "1 items");

    // The start condition page gets the copy's values and writes into it.
    t->didSelectRow(KSDiagModeUnitEditTableViewController::kRowStartCond);
    host.advance(1);
    auto cond = std::dynamic_pointer_cast<KSDiagModeUnitEditBeginCondViewController>(top());
    ASSERT_TRUE(cond);
    EXPECT_EQ(cond->startCond, 2);
    EXPECT_EQ(cond->startParam, 30);
    cond->contentController()->didSelectRow(3);
    cond->goFinish();
    host.advance(1);
    // No text was set for this key, so the label shows the key itself; condition 4 has no seconds
    // to put in.
    EXPECT_EQ(t->beginCondTitleLabel->text(), "DEZUV_DMUSC_ExistTC");
    // If the editor worked on the opener's board instead of a copy, this would already read 4 and
    // going back could not undo it.
    EXPECT_EQ(board->modeDB->startCond, 2) << "the opener's content is untouched until finish";

    // Back drops everything.
    editor->goBack();
    host.advance(1);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(fake.units[id.data1].info.title, "Weekly");
    EXPECT_EQ(fake.units[id.data1].board.modeDB->totalItemNodeCnt(), 3);
    EXPECT_EQ(d->updated + d->added, 0);
}

// Calls the sub-pages' callbacks on the table directly, without opening the pages. All the new
// values differ from the stored ones, so a field that was not carried over to the opener's objects
// shows.
TEST_F(ModeUnitEdit, SavedEditRefreshesTheOpenersObjects) {
    const _DEZUVUuid_t id = fake.addUnit("Weekly", "All of it", 1, {2}, {{}}, 5, 2000);
    auto info = fake.infoOf(id);
    auto board = fake.boardOf(id);
    openEditor(info, board);
    auto t = table();
    t->seledVehicleType(0x00101001);
    t->diagModeUnitEditBeginCondViewControllerUpdated(nullptr, 3, 60);
    t->diagModeUnitEditCheckItemsViewControllerSeled(nullptr, {{1}, {{102}}});
    t->titleTextField->setText("Daily");
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(info->title, "Daily");
    EXPECT_EQ(info->vehicleType, 0x00101001u);
    EXPECT_EQ(board->modeDB->startCond, 3);
    EXPECT_EQ(board->modeDB->startParam, 60u);
    // Item 1 and its sub item 102 make 2.
    EXPECT_EQ(board->modeDB->totalItemNodeCnt(), 2);
    EXPECT_EQ(fake.units[id.data1].info.title, "Daily");
}

TEST_F(ModeUnitEdit, VehicleTypeComesFromThePicker) {
    // Taken by value on purpose: a reference would follow the two replacements below, and the last
    // line would restore nothing. The services are shared, so the replacements would otherwise
    // reach later tests.
    KSAccountServices savedAccount = KSAccountServices::shared();
    // With no brands to offer the picker still opens, and the test needs no vehicle data.
    KSAccountServices::shared().getVehicleTypeBrandCnt = [] { return 0; };
    KSAccountServices::shared().getVehicleTypeBrandAtIdx = [](DEZUVVehicleType&, int) { return false; };
    openEditor();
    auto t = table();
    t->titleTextField->setText("Typed first");
    t->didSelectRow(KSDiagModeUnitEditTableViewController::kRowVehicleType);
    host.advance(1);
    auto picker = std::dynamic_pointer_cast<KSVehicleBrandController>(top());
    ASSERT_TRUE(picker);
    // The table receives the choice, not the editor. The cast to the delegate's type makes both
    // sides the same kind of pointer before they are compared.
    EXPECT_EQ(picker->selDelegate.lock().get(), static_cast<KSVehicleTypeSelDelegate*>(t.get()));
    EXPECT_EQ(picker->rootLevelController.lock(), editor);
    t->seledVehicleType(0x00102003);
    // The choice was handed over without touching the picker, so the test itself takes the
    // navigation back to the editor.
    nav->popToViewController(editor, false);
    EXPECT_EQ(t->vehicleTypeLabel->text(), "Type " + std::to_string(0x00102003));
    EXPECT_EQ(t->titleTextField->text(), "Typed first");
    giveItem();
    editor->goFinish();
    host.advance(1);
    ASSERT_TRUE(d->info);
    EXPECT_EQ(d->info->vehicleType, 0x00102003u);
    EXPECT_EQ(d->info->title, "Typed first");
    KSAccountServices::shared() = savedAccount;
}

TEST_F(ModeUnitEdit, ARefusedWriteIsSaidAndTheEditorKeepsTheUsersCopy) {
    struct Case {
        const char* what;
        // Points at the flag of the fake that makes one write fail, so the loop can raise it and
        // lower it again without knowing which it is.
        bool FakeDiag::*refuse;
        // The switch position for the case. The share write is reached only with the switch on, so
        // its refusal needs true here.
        bool shared;
        const char* alert;
        // The writes before the refused one were taken: the opener's
        // objects show the unit as stored.
        bool partWritten;
    };
    const Case cases[] = {
        {"the content", &FakeDiag::refuseSet, false, "KSUnitSaveRefused_Content", false},
        {"the share", &FakeDiag::refuseShare, true, "KSUnitSaveRefused_Share", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new unit for each round, so the title "Daily" saved by the first case cannot make the
        // second one pass.
        const _DEZUVUuid_t id = fake.addUnit("Weekly", "All of it", 1, {2}, {{}});
        auto info = fake.infoOf(id);
        auto board = fake.boardOf(id);
        openEditor(info, board);
        table()->titleTextField->setText("Daily");
        table()->shareSwitch->setOn(c.shared);
        fake.*c.refuse = true;
        pressFinish();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert});
        EXPECT_EQ(top(), editor) << "the editor stays";
        EXPECT_EQ(d->updated, c.partWritten ? 1 : 0) << "the opener is told only of what was written";
        EXPECT_EQ(info->title, c.partWritten ? "Daily" : "Weekly") << "the opener's objects are as stored";
        EXPECT_FALSE(fake.units[id.data1].shared);
        EXPECT_EQ(table()->titleTextField->text(), "Daily") << "the user's copy stays";
        closeAlerts();
        // Another try once the core takes it.
        fake.*c.refuse = false;
        pressFinish();
        EXPECT_TRUE(alertTitles().empty());
        // A refused content write told the opener nothing, so the full save makes 1. A refused
        // share had already told it of the four stored writes, so the full save makes 2.
        EXPECT_EQ(d->updated, c.partWritten ? 2 : 1);
        EXPECT_EQ(info->title, "Daily");
        EXPECT_EQ(fake.units[id.data1].shared, c.shared);
        EXPECT_EQ(top(), rootPage);
        // The delegate is shared by both cases, and the counts above start from 0 in each.
        d->updated = 0;
    }
}

// Creation and insertion are two steps, and here the second fails after the first succeeded. The
// editor has to remember the id it was given, or another finish would create a second unit and
// leave the first one in no vehicle's list.
TEST_F(ModeUnitEdit, ARefusedInsertIsSaidAndAnotherTryMakesNoSecondUnit) {
    fake.vehicleUnits = {diagId(1)};
    openEditor(nullptr, nullptr, fake.vehicle);
    giveItem();
    table()->titleTextField->setText("Morning check");
    fake.refuseInsert = true;
    pressFinish();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSUnitSaveRefused_Insert"});
    EXPECT_EQ(top(), editor);
    // The unit exists, but it is announced only once it is in the vehicle's list too.
    EXPECT_EQ(d->added, 0);
    ASSERT_EQ(fake.units.size(), 1u) << "the unit itself was made";
    // Copied out so that the second try can be compared with the id made by the first.
    const _DEZUVUuid_t made = fake.units.begin()->second.info.uuid;
    EXPECT_EQ(fake.vehicleUnits.size(), 1u);
    closeAlerts();
    fake.refuseInsert = false;
    fake.calls.clear();
    pressFinish();
    EXPECT_EQ(fake.units.size(), 1u) << "the made unit is written again, not made twice";
    const std::string n = FakeDiag::idText(made);
    // The second try has no "create": it writes the made unit in the order of an ordinary edit and
    // then repeats the insert. Index 1 is the end of a list with one entry.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"setBoard " + n, "setDesc " + n, "setTitle " + n, "setType " + n,
                                                     "unshare " + n, "insert " + n + " at 1"}));
    EXPECT_EQ(fake.vehicleUnits, (std::vector<_DEZUVUuid_t>{diagId(1), made}));
    // To the opener it is still a new unit, although this finish wrote to an existing one.
    EXPECT_EQ(d->added, 1);
    ASSERT_TRUE(d->info);
    EXPECT_EQ(d->info->uuid, made);
    EXPECT_EQ(top(), rootPage);
}

TEST_F(ModeUnitEdit, AnUnreadableCopyIsReadAgainAndNeverSavedWithoutItsModeContent) {
    const _DEZUVUuid_t id = fake.addUnit("Weekly", "All of it", 1, {1, 3}, {{101}, {}}, 2, 30);
    // What an opener holds when its read failed: a cleared content, kind 0.
    auto unread = std::make_shared<DEZUVDiagDashBoard>();
    openEditor(fake.infoOf(id), unread);
    // Nothing was edited, so whatever reaches the store comes from the content read again by id.
    // Saving the cleared content instead would wipe three nodes and the start condition.
    pressFinish();
    EXPECT_TRUE(alertTitles().empty());
    const auto& stored = fake.units[id.data1].board;
    EXPECT_EQ(stored.kind, 1);
    ASSERT_TRUE(stored.modeDB);
    EXPECT_EQ(stored.modeDB->totalItemNodeCnt(), 3) << "the stored check items are kept";
    EXPECT_EQ(stored.modeDB->startCond, 2);
    EXPECT_EQ(d->updated, 1);

    // Not readable from the store either: finish refuses and writes nothing.
    fake.failBoardRead = true;
    // The save above filled the log, so it is emptied before the check that the second editor
    // writes nothing.
    fake.calls.clear();
    openEditor(fake.infoOf(id), std::make_shared<DEZUVDiagDashBoard>());
    // The working content has kind 1 although nothing could be read, so kind alone does not show
    // whether the stored content was ever loaded. Finish must refuse all the same.
    EXPECT_EQ(table()->dashBoard->kind, 1);
    pressFinish();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(fake.units[id.data1].board.modeDB->totalItemNodeCnt(), 3);
}

// In the words the app ships, the editor's row titles read whole at the
// form's size, each before its value.
TEST_F(ModeUnitEdit, RowTitlesReadWholeBeforeTheirValues) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    openEditor();
    // Positions and sizes are measured below, so the form has to be laid out with the loaded words
    // first.
    host.render();
    auto t = table();
    ASSERT_TRUE(t);
    // Each row pairs the key of a title with the view that holds its value; the title is then
    // looked up in the form by its shown text.
    const struct {
        const char* key;
        std::shared_ptr<ui::View> value;
    } rows[] = {{"KSDiagModeUnitEdit_Title", t->titleTextField},
                {"KSDiagModeUnitEdit_CheckItems", t->itemStateLabel},
                {"KSDiagModeUnitEdit_VehicleType", t->vehicleTypeLabel},
                {"KSDiagModeUnitEdit_Desc", t->descTextView}};
    for (const auto& row : rows) {
        const std::string text = ui::Strings::shared().text(row.key);
        SCOPED_TRACE(text);
        EXPECT_EQ(labelfit::TitleReadsWholeBefore(editor->view(), text, *row.value), "");
    }
    // The texts are shared between tests. Left loaded, they would replace the bare keys that other
    // tests compare alerts and labels with.
    ui::Strings::shared().clear();
}

// A start condition with its seconds reads whole beside "Start condition" in
// the words the app ships, as one phrase over the value's lines at its own
// size: as the editor opens, and after another condition is chosen by taps.
TEST_F(ModeUnitEdit, AStartConditionWithItsSecondsReadsWholeBesideItsTitle) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    const _DEZUVUuid_t id = fake.addUnit("Weekly", "All of it", 1, {1, 3}, {{101}, {}}, 2, 7);
    openEditor(fake.infoOf(id), fake.boardOf(id));
    host.render();
    auto t = table();
    // Run twice, on opening and after the new choice. It reads the label afresh through the table
    // and checks the words, that they are visible, that they fit over the label's lines, and that
    // the row's title fits before them.
    const auto readsWhole = [&](const std::string& expected) {
        auto& value = *t->beginCondTitleLabel;
        EXPECT_EQ(value.text(), expected);
        EXPECT_TRUE(uitap::Shown(value));
        EXPECT_EQ(labelfit::ReadsWholeOverItsLines(value), "");
        EXPECT_EQ(labelfit::TitleReadsWholeBefore(editor->view(), ui::Strings::shared().text("KSDiagModeUnitEdit_StartCond"),
                                                  value),
                  "");
    };
    readsWhole(ui::format("KSDiagUnitDetailStartCondConnectedTime", 7));

    ASSERT_EQ(uitap::TapRow(host, *t->tableView(), KSDiagModeUnitEditTableViewController::kRowStartCond), "");
    auto cond = std::dynamic_pointer_cast<KSDiagModeUnitEditBeginCondViewController>(top());
    ASSERT_TRUE(cond) << "the row opens the start condition's page";
    ASSERT_EQ(uitap::TapRow(host, *cond->contentController()->tableView(), 2), "");  // repeatedly while connected
    // 3600 has four digits where the first phrase had one, so the label must also find room for a
    // longer text than it opened with.
    ASSERT_TRUE(uitap::TypeInto(host, *cond->paramTextField, "3600"));
    ASSERT_TRUE(cond->barView());
    pressBarButton(cond->barView()->rightBtn());
    host.advance(1);
    ASSERT_EQ(top(), editor);
    // The label was refilled on the way back, so it is laid out again before it is measured.
    host.render();
    readsWhole(ui::format("KSDiagUnitDetailStartCondLoopTime", 3600));
    ui::Strings::shared().clear();
}

// A check without items checks nothing: saving one is refused at once with
// the message that it needs an item, whether it is new or its last item was
// taken away on the check-items page, by taps. Nothing is written, the
// editor stays, and with an item it is saved.
TEST_F(ModeUnitEdit, ACheckWithoutItemsIsRefusedOnSave) {
    // A new check, saved as it opens.
    openEditor(nullptr, nullptr, fake.vehicle);
    ASSERT_TRUE(uitap::TypeInto(host, *table()->titleTextField, "Morning check"));
    // The items are checked before the first write, which is why not even a "create" is in the
    // log.
    pressFinish();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagModeUnitEditCheckItemNull"});
    EXPECT_TRUE(fake.calls.empty()) << "nothing made";
    EXPECT_TRUE(fake.units.empty());
    EXPECT_EQ(d->added, 0);
    EXPECT_EQ(top(), editor) << "the editor stays with what was typed";
    EXPECT_EQ(table()->titleTextField->text(), "Morning check");
    closeAlerts();
    giveItem();
    pressFinish();
    EXPECT_TRUE(alertTitles().empty()) << lastAlert();
    EXPECT_EQ(d->added, 1);
    EXPECT_EQ(top(), rootPage);

    // A stored check whose one item is deleted on the check-items page.
    const _DEZUVUuid_t id = fake.addUnit("Weekly", "All of it", 1, {2}, {{}});
    openEditor(fake.infoOf(id), fake.boardOf(id));
    // The first half's save is still in the log; without this the later check for no writes would
    // fail.
    fake.calls.clear();
    ASSERT_EQ(uitap::TapRow(host, *table()->tableView(), KSDiagModeUnitEditTableViewController::kRowCheckItems), "");
    auto items = std::dynamic_pointer_cast<KSDiagModeUnitEditCheckItemsViewController>(top());
    ASSERT_TRUE(items);
    // This button puts the list into delete mode; the row's own "Delete", tapped next, takes the
    // item away.
    ASSERT_TRUE(uitap::Tap(host, *items->deleteBtn));
    ASSERT_TRUE(uitap::TapText(host, "Delete")) << "the row's delete button";
    ASSERT_TRUE(items->barView());
    // The page's finish hands the empty list to the editor without complaint; the refusal comes
    // when the editor itself is finished.
    pressBarButton(items->barView()->rightBtn());
    ASSERT_EQ(top(), editor);
    pressFinish();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSDiagModeUnitEditCheckItemNull"});
    EXPECT_TRUE(fake.calls.empty()) << "nothing written";
    EXPECT_EQ(fake.units[id.data1].board.modeDB->totalItemNodeCnt(), 1) << "the stored check keeps its item";
    EXPECT_EQ(d->updated, 0);
    EXPECT_EQ(top(), editor);
}

// A new check's "Check items" page says there are none yet and how to add
// some, with no delete button over nothing; items listed hide the note and
// show the button, and deleting the last one by taps brings the note back.
TEST_F(ModeUnitEdit, ANewChecksItemListSaysHowToAddOne) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    openEditor(nullptr, nullptr, fake.vehicle);
    ASSERT_EQ(uitap::TapRow(host, *table()->tableView(), KSDiagModeUnitEditTableViewController::kRowCheckItems), "");
    auto items = std::dynamic_pointer_cast<KSDiagModeUnitEditCheckItemsViewController>(top());
    ASSERT_TRUE(items) << "the Check items row opens the list";
    host.render();
    ASSERT_TRUE(items->emptyNote);
    EXPECT_TRUE(uitap::Shown(*items->emptyNote)) << "an empty list without a word";
    EXPECT_EQ(items->emptyNote->text(), ui::Strings::shared().text("KSDiagModeUnitCheckItemsEmpty"));
    EXPECT_NE(items->emptyNote->text().find("+"), std::string::npos) << "the note does not name the add button";
    // The note and the button are brought into one common space, as positions in different parent
    // views cannot be compared.
    const ui::Rect note = items->emptyNote->convertRect(items->emptyNote->bounds(), nullptr);
    const ui::Rect add = items->addBtn->convertRect(items->addBtn->bounds(), nullptr);
    EXPECT_GE(note.y(), add.maxY()) << "the note is not under the + it names";
    EXPECT_EQ(uitap::Find(host, ui::Strings::shared().text("KSDiagModeUnitCheckItemsEmpty")), items->emptyNote)
        << "the note is covered";
    EXPECT_FALSE(uitap::Shown(*items->deleteBtn)) << "a delete button over no items";

    // Items the picker hands back are listed: the note goes, the button comes.
    items->diagModeUnitEditCheckItemSelViewControllerSeled(nullptr, {{2}, {{}}});
    host.render();
    ASSERT_EQ(items->itemsTableView->numberOfRows(0), 1);
    EXPECT_FALSE(uitap::Shown(*items->emptyNote)) << "the note over the listed item";
    ASSERT_TRUE(uitap::Shown(*items->deleteBtn));

    ASSERT_TRUE(uitap::Tap(host, *items->deleteBtn));
    ASSERT_TRUE(uitap::TapText(host, "Delete")) << "the row's delete button";
    host.render();
    EXPECT_EQ(items->itemsTableView->numberOfRows(0), 0);
    EXPECT_TRUE(uitap::Shown(*items->emptyNote)) << "the last item deleted, the list says nothing";
    EXPECT_FALSE(uitap::Shown(*items->deleteBtn)) << "the delete button stays over no items";
    // The button that starts delete mode is hidden by now, so a list left in that mode would still
    // be in it when the next item is added.
    EXPECT_FALSE(items->itemsTableView->editing()) << "the delete mode outlives the last item";
    ui::Strings::shared().clear();
}

// The editor's "Check items" counts what the person chose in the picker by
// taps: two values of one item and an item without values make three, not
// the two items that hold them.
TEST_F(ModeUnitEdit, TheCheckItemCountIsWhatWasChosen) {
    // Set before the editor opens, so the label is built with it from the start and the form need
    // not be filled again.
    ui::Strings::shared().set("KSDiagModeUnitEditStatCheckItemFormatter", "%d items");
    openEditor(nullptr, nullptr, fake.vehicle);
    ASSERT_EQ(uitap::TapRow(host, *table()->tableView(), KSDiagModeUnitEditTableViewController::kRowCheckItems), "");
    auto items = std::dynamic_pointer_cast<KSDiagModeUnitEditCheckItemsViewController>(top());
    ASSERT_TRUE(items);
    ASSERT_TRUE(uitap::Tap(host, *items->addBtn)) << "the + cannot be reached";
    auto picker = std::dynamic_pointer_cast<KSDiagModeUnitEditCheckItemSelViewController>(top());
    ASSERT_TRUE(picker) << "the + opens no picker";
    // Engine, Coolant, Oil, Idle, Trouble codes, Brakes, Front, Rear.
    for (int row : {1, 2, 4}) ASSERT_EQ(uitap::TapRow(host, *picker->itemsTableView, row), "") << row;
    // A fatal failure inside a helper ends just that helper; the macro makes it end the test too,
    // before the next lines use a page that never came.
    ASSERT_NO_FATAL_FAILURE(pressBarButton(picker->barView()->rightBtn()));
    host.advance(1);
    ASSERT_EQ(top(), items);
    ASSERT_NO_FATAL_FAILURE(pressBarButton(items->barView()->rightBtn()));
    host.advance(1);
    ASSERT_EQ(top(), editor);
    // The choice passes through two finishes, picker to list and list to editor. Rows 1 and 2 are
    // values of one item and count 2, and row 4 has no values and counts 1.
    EXPECT_EQ(table()->itemStateLabel->text(), "3 items");
}
