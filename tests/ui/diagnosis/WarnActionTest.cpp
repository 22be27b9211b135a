// The actions editor, the action editor and the action detail on the fake facade.
#include "WarnFixture.h"
#include "client/facade/DEZUVWarnAction.h"
#include "platform/ui/Resources.h"
#include "tests/ui/LabelFitKit.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/diagnosis/KSWarnUnitActionDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewController.h"
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"

namespace {

// Keeps what the action editor hands to its delegate, in order of arrival. An empty list means a
// finish was refused or the page was left with goBack; one entry means a single finish went
// through. The shared pointers are stored as they come, so a test can compare identity as well as
// content.
struct Heard : KSWarnUnitActionEditViewControllerDelegate {
    std::vector<std::shared_ptr<DEZUVWarnAction>> actions;
    void warnUnitActionEditViewControllerActionUpdated(KSWarnUnitActionEditViewController*,
                                                       const std::shared_ptr<DEZUVWarnAction>& a) override {
        actions.push_back(a);
    }
};

// GoogleTest builds a fresh fixture for each test, so heard starts empty every time and its size
// counts the finishes of that test alone.
struct WarnActions : WarnScreens {
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();

    // A null action asks for a new one; otherwise the editor works on the action given. Action and
    // delegate are set before show, so whatever the page builds while it opens already sees them.
    std::shared_ptr<KSWarnUnitActionEditViewController> actionEditor(std::shared_ptr<DEZUVWarnAction> action) {
        auto e = openWarn<KSWarnUnitActionEditViewController>("KSWarnUnitActionEditViewController");
        e->warnAction = std::move(action);
        e->delegate = heard;
        show(e);
        return e;
    }
};

}  // namespace

TEST_F(WarnActions, ANewActionStartsAsAWarningOverAllLeavesAndNeedsTextAndALeaf) {
    auto e = actionEditor(nullptr);
    auto f = e->baseInfoController();
    // Kind 1 is the starting kind. No words are set in this test, so the labels show the string
    // keys themselves.
    EXPECT_EQ(e->tmpWarnAction->tixingKind, 1);
    EXPECT_EQ(f->warnKindLabel->text(), "DEZUV_WATSK_WARNING0");
    EXPECT_EQ(f->condRelLabel->text(), "CondRelAnd");
    EXPECT_EQ(e->tmpWarnAction->cond->rel, 1);
    // The leaf list of a new action is absent, not an empty list, so code reading leafConds has to
    // test it before asking for its size.
    EXPECT_FALSE(e->tmpWarnAction->cond->leafConds);
    // Text and leaf are both missing here, yet the alert is about the text: the text is checked
    // first. Once the text is filled in, the same call gets as far as the leaf check.
    e->goFinish();
    EXPECT_EQ(lastAlert(), "WarnActionTishiInputError_Null");
    closeAlerts();
    f->tishiContentTextField->setText("Slow down");
    e->goFinish();
    EXPECT_EQ(lastAlert(), "WarnActionLeafCondNull");
    EXPECT_TRUE(heard->actions.empty());
    EXPECT_EQ(top(), e);
}

// The menus write to tmpWarnAction, and goFinish carries the result over to the original. The
// checks on the original before and after the finish pin down that moment.
TEST_F(WarnActions, KindAndRelationMenusChangeTheCopyOnly) {
    auto original = warnAction(1, "Fast", {warnLeaf(kWarnSpeed, 1, 50)});
    auto e = actionEditor(original);
    auto f = e->baseInfoController();
    f->didSelectRow(KSWarnUnitActionEditTableViewController::kRowKind);
    ASSERT_EQ(host.recorder().menus.back(), (std::vector<std::string>{"DEZUV_WATSK_WARNING0", "DEZUV_WATSK_WARNING1",
                                                                      "DEZUV_WATSK_TIXING0", "DEZUV_WATSK_TIXING1"}));
    // Menu items count from 0, so 3 picks the last one, DEZUV_WATSK_TIXING1. The stored kind is a
    // code of its own and not the index: item 3 becomes 17.
    host.chooseMenuItem(3);
    f->didSelectRow(KSWarnUnitActionEditTableViewController::kRowRel);
    ASSERT_EQ(host.recorder().menus.back(), (std::vector<std::string>{"CondRelAnd", "CondRelOr"}));
    // Item 1 is CondRelOr, stored as relation 2; the relation codes start at 1 while the menu
    // starts at 0.
    host.chooseMenuItem(1);
    EXPECT_EQ(e->tmpWarnAction->tixingKind, 17);
    EXPECT_EQ(f->warnKindLabel->text(), "DEZUV_WATSK_TIXING1");
    EXPECT_EQ(e->tmpWarnAction->cond->rel, 2);
    EXPECT_EQ(f->condRelLabel->text(), "CondRelOr");
    EXPECT_EQ(original->tixingKind, 1);
    EXPECT_EQ(original->cond->rel, 1);
    f->tishiContentTextField->setText("Faster");
    e->goFinish();
    ASSERT_EQ(heard->actions.size(), 1u);
    // This compares pointers: the delegate receives the very object the editor was opened with, so
    // whoever else holds that action sees the new values too.
    EXPECT_EQ(heard->actions[0], original) << "an existing action is changed in place";
    EXPECT_EQ(original->tixingKind, 17);
    EXPECT_EQ(original->tixingContent, "Faster");
    EXPECT_EQ(original->cond->rel, 2);
}

TEST_F(WarnActions, BackAfterAddingLeavesLeavesTheActionUnchanged) {
    auto original = warnAction(16, "Hot", {warnRealLeaf(kWarnCoolant, 1, 100)});
    auto e = actionEditor(original);
    auto extra = warnLeaf(kWarnSpeed, 2, 10);
    auto leafEditor = std::make_shared<KSWarnUnitLeafCondEditViewController>();
    // The leaf editor is never shown; its delegate call is made by hand, as if the user had
    // finished a leaf there. It only serves as the sender.
    e->warnUnitLeafCondEditViewControllerLeafCondUpdate(leafEditor.get(), extra);
    EXPECT_EQ(e->leafCondTableView->numberOfRows(0), 2);
    e->baseInfoController()->tishiContentTextField->setText("Changed");
    e->goBack();
    host.advance(1);
    // The extra leaf made two rows in the editor, but the original still has one. This holds only
    // if the copy has a leaf list of its own; a copy sharing the list would show 2 here.
    EXPECT_EQ(original->cond->leafConds->size(), 1u);
    EXPECT_EQ(original->tixingContent, "Hot");
    EXPECT_TRUE(heard->actions.empty());
}

TEST_F(WarnActions, LeafRowsOfTheActionEditor) {
    // DEZUV_WCIR_Equal is left unset on purpose of the expected rows: the gear row shows that key
    // in place of a sign.
    ui::Strings::shared().set("DEZUV_WCIR_Greater", ">");
    ui::Strings::shared().set("DEZUV_WCIR_Less", "<");
    ui::Strings::shared().set("DEZUV_WCIR_RectIncluded", "in");
    ui::Strings::shared().set("DEZUV_WCIR_CirIncluded", "in");
    ui::Strings::shared().set("PosRectValueFormat", "%d,%d - %d,%d");
    // In printf rules %.0d prints nothing for a zero, so the circle's row can end at "r 500"
    // although the format has a fourth slot.
    ui::Strings::shared().set("PosCirValueFormat", "(%d, %d) r %d%.0d");
    auto rect = warnLeaf(kWarnPos, 17, 0);
    // The four numbers fill the format in this order, giving "100,400 - 300,200".
    rect->satisfyValue.stVertexs = {100, 400, 300, 200};
    auto circle = warnLeaf(kWarnPos, 19, 0);
    circle->satisfyValue.stCir = {11650000, 3990000, 500};
    // The threshold 2.25 has a fraction, so a row that read the integer value instead of the
    // double could not show it. Gear 3 is shown by its name, D.
    auto e = actionEditor(warnAction(1, "x", {warnLeaf(kWarnSpeed, 1, 50), warnRealLeaf(kWarnCoolant, 2, 2.25),
                                              warnLeaf(kWarnGear, 5, 3), rect, circle}));
    // In this table the label 101 carries the whole sentence; the detail page splits it into the
    // name at 100 and the relation with its value at 101.
    EXPECT_EQ(texts(*e->leafCondTableView, 101),
              (std::vector<std::string>{"Vehicle speed > 50 km/h", "Coolant < 2.25 C", "Gear DEZUV_WCIR_Equal D",
                                        "Position in 100,400 - 300,200", "Position in (11650000, 3990000) r 500"}))
        << "a real by its double, an enumeration by its name, a position by its area";
}

TEST_F(WarnActions, ActionsEditorWorksOnCopies) {
    auto board = std::make_shared<DEZUVWarnDashBoard>();
    board->actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>();
    board->actions->push_back(warnAction(1, "One", {warnLeaf(kWarnSpeed, 1, 50)}));
    board->actions->push_back(warnAction(2, "Two", {warnLeaf(kWarnSpeed, 1, 90)}));
    // Holds the list object itself, so later comparisons can tell whether the board still points
    // to the same list.
    const auto before = board->actions;
    int notified = 0;
    // Its value is never read; the local variable keeps the target alive until the test ends.
    auto target = std::make_shared<int>(0);
    auto a = openWarn<KSWarnUnitActionsEditViewController>("KSWarnUnitActionsEditViewController");
    a->dashBoard = board;
    a->updateNotifyTarget = target;
    a->updateNotifySEL = [&notified] { ++notified; };
    show(a);
    EXPECT_EQ(texts(*a->actionTableView, 100), (std::vector<std::string>{"One", "Two"}));
    EXPECT_NE(a->tmpActions->at(0), before->at(0)) << "clones";

    // Deleting every action and finishing is refused; the rule set is as it was.
    a->deleteBtnClick();
    EXPECT_TRUE(a->actionTableView->editing());
    // The second row goes first. Deleting row 0 first would move the other action up to row 0 and
    // leave no row 1 to delete.
    a->commitDelete(*a->actionTableView, {0, 1});
    a->commitDelete(*a->actionTableView, {0, 0});
    a->goFinish();
    EXPECT_EQ(lastAlert(), "WarnActionNull");
    // Two checks are needed: the pointer shows that the list was not replaced, the size that it
    // was not emptied in place.
    EXPECT_EQ(board->actions, before);
    EXPECT_EQ(board->actions->size(), 2u);
    EXPECT_EQ(notified, 0);
    EXPECT_EQ(top(), a);
    closeAlerts();

    // Add opens a new action editor (leaving deleting mode); its result joins the list.
    a->addActionBtnClick();
    // Lets the push complete, so that top() is the new editor.
    host.advance(1);
    EXPECT_FALSE(a->actionTableView->editing());
    auto e = std::dynamic_pointer_cast<KSWarnUnitActionEditViewController>(top());
    ASSERT_TRUE(e);
    EXPECT_FALSE(e->warnAction);
    e->baseInfoController()->tishiContentTextField->setText("Three");
    auto leafEditor = std::make_shared<KSWarnUnitLeafCondEditViewController>();
    // A new action needs both a text and a leaf, or goFinish would raise an alert and hand nothing
    // back.
    e->warnUnitLeafCondEditViewControllerLeafCondUpdate(leafEditor.get(), warnLeaf(kWarnSpeed, 1, 120));
    e->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), a);
    // Only the new action is listed: the refused finish did not bring the two deleted ones back
    // into the working list.
    EXPECT_EQ(texts(*a->actionTableView, 100), std::vector<std::string>{"Three"});
    a->goFinish();
    // The board takes over the working list itself, not another copy, and the notification runs
    // once, for the finish that succeeded.
    EXPECT_EQ(board->actions, a->tmpActions);
    EXPECT_EQ(notified, 1);
}

TEST_F(WarnActions, ActionDetailShowsEachLeafByItsKind) {
    ui::Strings::shared().set("PosCirValueFormat", "(%d, %d) r %d%.0d");
    ui::Strings::shared().set("PosRectValueFormat", "%d,%d - %d,%d");
    ui::Strings::shared().set("DEZUV_WCIR_CirIncluded", "in");
    ui::Strings::shared().set("DEZUV_WCIR_RectIncluded", "in");
    ui::Strings::shared().set("DEZUV_WCIR_Greater", ">");
    auto circle = warnLeaf(kWarnPos, 19, 0);
    circle->satisfyValue.stCir = {11650000, 3990000, 500};
    auto rect = warnLeaf(kWarnPos, 17, 0);
    rect->satisfyValue.stVertexs = {100, 400, 300, 200};
    auto action = warnAction(16, "Zones", {circle, rect, warnLeaf(kWarnPos, 1, 5), warnRealLeaf(kWarnCoolant, 1, 2.25),
                                           warnLeaf(kWarnGear, 1, 1)});
    auto board = std::make_shared<DEZUVWarnDashBoard>();
    // Count and value: a list with one entry, the action shown.
    board->actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>(1, action);
    auto d = openWarn<KSWarnUnitActionDetailViewController>("KSWarnUnitActionDetailViewController");
    d->dashBoard = board;
    d->warnAction = action;
    show(d);
    auto form = d->baseTableController();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->warnKindLabel->text(), "DEZUV_WATSK_TIXING0");
    EXPECT_EQ(form->tishiContentLabel->text(), "Zones");
    EXPECT_EQ(form->condRelLabel->text(), "CondRelAnd");
    EXPECT_EQ(texts(*d->condsTableView, 100),
              (std::vector<std::string>{"Position", "Position", "Position", "Coolant", "Gear"}));
    // The third position leaf has relation 1, which names no area, so its row shows the sign alone
    // and its value 5 does not appear. Gear 1 reads R.
    EXPECT_EQ(texts(*d->condsTableView, 101),
              (std::vector<std::string>{"in (11650000, 3990000) r 500", "in 100,400 - 300,200", ">", "> 2.25 C",
                                        "> R"}));
}

TEST_F(WarnActions, APositionFormatThatDoesNotFitShowsItsKey) {
    // These placeholders do not take the circle's integers. The row then shows the format's key
    // where the area would stand, after the relation, which has no words set and shows its key as
    // well.
    ui::Strings::shared().set("PosCirValueFormat", "%@ %s");
    auto circle = warnLeaf(kWarnPos, 20, 0);
    auto action = warnAction(1, "Zone", {circle});
    auto d = openWarn<KSWarnUnitActionDetailViewController>("KSWarnUnitActionDetailViewController");
    d->warnAction = action;
    show(d);
    EXPECT_EQ(texts(*d->condsTableView, 101), std::vector<std::string>{"DEZUV_WCIR_CirUnIncluded PosCirValueFormat"});
}

// The text a rule speaks, longer than the room its record keeps, is kept
// whole as typed and the finish refuses it naming the room, handing nothing
// on; shortened to the room (an accented letter last) the rule stored says
// what the form showed.
TEST_F(WarnActions, ASpokenTextLongerThanItsRecordIsRefusedNeverStoredCut) {
    auto e = actionEditor(warnAction(1, "Slow down", {warnLeaf(kWarnSpeed, 1, 50)}));
    auto f = e->baseInfoController();
    ASSERT_TRUE(f);
    auto finish = formFinishButton(*e);
    ASSERT_TRUE(finish);
    std::string said;
    // Sixty times 15 characters make 900. The substr calls below need at least room characters
    // here; with a larger room the text would come out too short to go over it, and more repeats
    // would be needed.
    for (int i = 0; i < 60; ++i) said += "Slow down now. ";
    const size_t room = DEZUVWarnAction::kTixingContentUnits;
    const std::string over = said.substr(0, room) + "é";
    ASSERT_TRUE(uitap::TypeInto(host, *f->tishiContentTextField, over));
    EXPECT_EQ(f->tishiContentTextField->textOrEmpty(), over) << "kept whole as typed";
    ASSERT_TRUE(uitap::Tap(host, *finish));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"TextRoom_Over"});
    EXPECT_TRUE(heard->actions.empty()) << "nothing is handed on";
    closeAlerts();
    // The same number of characters as the room, ending in a letter that takes two bytes in UTF-8.
    // A limit counted in bytes would find room + 1 and refuse it, so this case shows that the
    // letter counts as one unit.
    const std::string fits = said.substr(0, room - 1) + "é";
    ASSERT_TRUE(uitap::TypeInto(host, *f->tishiContentTextField, fits));
    ASSERT_TRUE(uitap::Tap(host, *finish));
    EXPECT_TRUE(alertTitles().empty()) << lastAlert();
    ASSERT_EQ(heard->actions.size(), 1u);
    EXPECT_EQ(heard->actions[0]->tixingContent, std::optional<std::string>(fits));
    tagOLWarnAction_t record{};
    // The trip into the record and back shows that the stored form keeps the last letter whole.
    // The record's leaves are freed only after the action has been read back from it.
    DEZUVWarnActionToRecord(heard->actions[0].get(), record);
    DEZUVWarnAction back;
    DEZUVWarnActionFromRecord(record, back);
    delete[] record.cond.leafConds;  // the record's condition is the writer's to free
    EXPECT_EQ(back.tixingContent, std::optional<std::string>(fits));
}

// In the words the app ships, the row titles of the rule's editor and of its
// detail read whole at the form's size, each before its value.
TEST_F(WarnActions, RowTitlesOfTheEditorAndTheDetailReadWhole) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto action = warnAction(1, "Slow down", {warnLeaf(kWarnSpeed, 1, 50)});
    auto e = actionEditor(action);
    // Drawn once before measuring, so that the views have their final frames; the detail page gets
    // the same below.
    host.render();
    auto f = e->baseInfoController();
    ASSERT_TRUE(f);
    auto d = openWarn<KSWarnUnitActionDetailViewController>("KSWarnUnitActionDetailViewController");
    d->warnAction = action;
    show(d);
    host.render();
    auto g = d->baseTableController();
    ASSERT_TRUE(g);
    // Both pages use the same title keys, so each row names its page, its title and the view the
    // title must stop short of. The base pointer lets labels and the text field share one table.
    const struct {
        std::shared_ptr<ui::ViewController> page;
        const char* key;
        std::shared_ptr<ui::View> value;
    } rows[] = {{e, "KSWarnUnitActionEdit_Kind", f->warnKindLabel},
                {e, "KSWarnUnitActionEdit_Content", f->tishiContentTextField},
                {e, "KSWarnUnitActionEdit_CondRel", f->condRelLabel},
                {d, "KSWarnUnitActionEdit_Kind", g->warnKindLabel},
                {d, "KSWarnUnitActionEdit_Content", g->tishiContentLabel},
                {d, "KSWarnUnitActionEdit_CondRel", g->condRelLabel}};
    for (const auto& row : rows) {
        const std::string text = ui::Strings::shared().text(row.key);
        SCOPED_TRACE(row.page->sceneIdentifier() + ": " + text);
        // The helper answers with an empty string when the title fits; any other text is the
        // complaint and appears in the failure.
        EXPECT_EQ(labelfit::TitleReadsWholeBefore(row.page->view(), text, *row.value), "");
    }
    // The string table is shared by the whole process, and other tests here expect bare keys such
    // as CondRelAnd, so the shipped words must not stay loaded.
    ui::Strings::shared().clear();
}

// On a warning's details Tab stops only where Return does something or
// there is text to bring into sight: each alert's row, and the description
// when it has words; the About rows (title and the two spans) and an empty
// description are passed by. Return on an alert's row opens its detail.
TEST_F(WarnActions, TheDetailsTabStopsAreTheAlertsAndADescriptionWithWords) {
    using Row = KSWarnUnitDetailViewController;
    for (const std::string desc : {"", "Speed limits for town."}) {
        SCOPED_TRACE("description \"" + desc + "\"");
        // Each pass has its own unit with two alerts, differing only in the description, so a
        // difference in the stops comes from that alone.
        const auto unit = warn.addUnit("Town driving", desc, 1,
                                       {warnAction(1, "Slow down.", {warnLeaf(kWarnSpeed, 1, 50)}),
                                        warnAction(1, "Slower still.", {warnLeaf(kWarnSpeed, 1, 70)})});
        auto page = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
        page->idxInfo = warn.infoOf(unit);
        page->dashBoard = warn.boardOf(unit);
        show(page);
        auto& table = *page->actionTableView;
        std::vector<int> rows;
        // The focus order covers the whole window. Only stops inside the table that have an index
        // path count, which leaves out the controls around it.
        for (const auto& stop : host.window().focusOrder())
            if (stop->isDescendantOf(table))
                if (auto ip = table.indexPathForCell(*stop)) rows.push_back(ip->row);
        // The comparison includes the order: the description, when it is a stop, comes before the
        // alerts.
        std::vector<int> expected{Row::kRowFirstAction, Row::kRowFirstAction + 1};
        if (!desc.empty()) expected.insert(expected.begin(), Row::kRowDesc);
        EXPECT_EQ(rows, expected);
        // Tab to the second alert's row, and Return opens it.
        for (int i = 0; i < 12; ++i) {
            // The cell is looked up again after each Tab and may be null while its row is out of
            // sight. The limit of 12 ends the search if the row is never reached, and the
            // assertion after the loop then reports it.
            auto cell = table.cellForRow({0, Row::kRowFirstAction + 1});
            if (cell && host.window().keyFocus() == cell) break;
            host.key(ui::Key::Tab);
        }
        ASSERT_EQ(host.window().keyFocus(), table.cellForRow({0, Row::kRowFirstAction + 1}));
        host.key(ui::Key::Return);
        host.advance(1);
        auto opened = std::dynamic_pointer_cast<KSWarnUnitActionDetailViewController>(nav->topViewController());
        ASSERT_TRUE(opened) << "Return on the alert's row opened nothing";
        // The text belongs to the second alert, which proves that the row is mapped to the right
        // action and not just to any detail page.
        EXPECT_EQ(opened->warnAction->tixingContent, std::optional<std::string>("Slower still."));
        // Back to the root, so the second pass opens its page on the same stack as the first.
        nav->popToRootViewController(false);
        host.advance(1);
    }
}
