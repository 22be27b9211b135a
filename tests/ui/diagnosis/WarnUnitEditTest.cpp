// The warning unit's editor and detail on the fake facade.
#include "WarnFixture.h"
#include "client/facade/DEZUVConvert.h"
#include "online/accounts/OLWarnRecords.h"
#include "platform/ui/Utf8.h"
#include "platform/ui/Resources.h"
#include "tests/ui/LabelFitKit.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/diagnosis/KSWarnUnitActionDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitActionEditViewController.h"
#include "ui/diagnosis/KSWarnUnitLeafCondEditViewController.h"
#include "ui/diagnosis/KSWarnUnitActionsEditViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"

namespace {

// Follows a warning unit through its editor and its detail page, from the first values shown to
// what the store and the opener receive. A test opens a page on the fake store, changes the form
// or the working rule set, and finishes; it then checks the alert, the fake's ordered call list,
// the page on top and what Opener recorded. The editor works on a copy, tmpDashBoard, and the
// caller's objects change when a save writes. The earlier tests call methods directly, while the
// later ones type and tap, some with the shipped texts.
struct Opener : KSWarnUnitEditViewControllerDelegate, KSWarnUnitDetailViewControllerDelegate {
    // The editor and the detail both report into updated and updatedBoard. detailUpdates is raised
    // by the detail alone, which tells the two sources apart.
    std::shared_ptr<DEZUVWarnUnitIdxInfo> added, updated;
    std::shared_ptr<DEZUVWarnDashBoard> addedBoard, updatedBoard;
    std::vector<_DEZUVUuid_t> deleted;
    int detailUpdates = 0;
    void warnUnitEditControllerAdded(KSWarnUnitEditViewController*, const std::shared_ptr<DEZUVWarnUnitIdxInfo>& i,
                                     const std::shared_ptr<DEZUVWarnDashBoard>& b) override {
        added = i, addedBoard = b;
    }
    void warnUnitEditControllerUpdated(KSWarnUnitEditViewController*, const std::shared_ptr<DEZUVWarnUnitIdxInfo>& i,
                                       const std::shared_ptr<DEZUVWarnDashBoard>& b) override {
        updated = i, updatedBoard = b;
    }
    void warnUnitDetailControllerDeledUnit(KSWarnUnitDetailViewController*, const _DEZUVUuid_t& u) override {
        deleted.push_back(u);
    }
    void warnUnitDetailControllerUpdated(KSWarnUnitDetailViewController*, const std::shared_ptr<DEZUVWarnUnitIdxInfo>& i,
                                         const std::shared_ptr<DEZUVWarnDashBoard>& b) override {
        ++detailUpdates;
        updated = i, updatedBoard = b;
    }
};

struct WarnUnitEdit : WarnScreens {
    std::shared_ptr<Opener> opener = std::make_shared<Opener>();

    // A null unit means a new one: idxInfo and dashBoard then stay as the controller made them.
    // The default all-zero vehicle means that the unit belongs to the account and joins no
    // vehicle. The fields are set before show, because the form takes its first values from them.
    std::shared_ptr<KSWarnUnitEditViewController> editorFor(const _DEZUVUuid_t* unit,
                                                            _DEZUVUuid_t vehicle = _DEZUVUuid_t{}) {
        auto e = openWarn<KSWarnUnitEditViewController>("KSWarnUnitEditViewController");
        if (unit) {
            e->idxInfo = warn.infoOf(*unit);
            e->dashBoard = warn.boardOf(*unit);
        }
        e->vehicleUuid = vehicle;
        e->delegate = opener;
        show(e);
        return e;
    }
    // A working rule set with one rule, as the actions editor would leave it.
    static void giveAction(KSWarnUnitEditViewController& e) {
        // Replaces the list instead of adding to it, so the editor has exactly one rule
        // afterwards. tmpDashBoard must exist already, so call this after the editor has been
        // shown.
        e.tmpDashBoard->actions = std::make_shared<std::vector<std::shared_ptr<DEZUVWarnAction>>>();
        e.tmpDashBoard->actions->push_back(warnAction(1, "Too fast", {warnLeaf(kWarnSpeed, 1, 50)}));
    }
};

}  // namespace

TEST_F(WarnUnitEdit, ANewUnitShowsItsDefaultsAndCannotBeFinishedWithoutActions) {
    ui::Strings::shared().set("KSWarnUnitActionsCellFormat", "%d actions");
    auto e = editorFor(nullptr, fake.vehicle);
    auto f = e->baseInfoController();
    EXPECT_EQ(f->checkSecondTextField->text(), "10");
    EXPECT_EQ(f->sameWarnSecondTextField->text(), "20");
    EXPECT_FALSE(f->shareSwitch->isOn());
    EXPECT_EQ(f->warnActionsLabel->text(), "0 actions");
    EXPECT_TRUE(f->descFinishBtn->hidden());
    // The default spans 10 and 20 are valid, so the missing rules are the one reason left for a
    // refusal. It comes before any call to the store.
    e->goFinish();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"WarnActionNull"});
    EXPECT_TRUE(warn.calls.empty());
    EXPECT_EQ(top(), e) << "the editor stays";
    EXPECT_FALSE(opener->added);
}

TEST_F(WarnUnitEdit, SpanChecksInTheirOrder) {
    struct Case {
        // An unset text and an empty one are separate inputs here; both must count as missing.
        std::optional<std::string> check, remind;
        const char* key;
    };
    // The rows pin down the order of the checks. "0.5" is reported as too small and not as a
    // fraction, so the lower limit is tested before wholeness, while "12.7" passes the limit and
    // fails as a fraction. "-99999999999" is likewise judged by its sign before its size. With "x"
    // and "y" both wrong, the check span's message wins.
    const Case cases[] = {
        {std::nullopt, "20", "WarnCheckSecondError_Null"},
        {"", "20", "WarnCheckSecondError_Null"},
        {"abc", "20", "WarnCheckSecondError_Regule"},
        {"0", "20", "WarnCheckSecondError_FuShu"},
        {"-5", "20", "WarnCheckSecondError_FuShu"},
        {"0.5", "20", "WarnCheckSecondError_FuShu"},
        {"x", "y", "WarnCheckSecondError_Regule"},  // the check span is reported first
        {"10", "", "WarnTishiCheckSecondError_Null"},
        {"10", "ten", "WarnTishiCheckSecondError_Regule"},
        {"10", "0", "WarnTishiCheckSecondError_FuShu"},
        {"10", "-1", "WarnTishiCheckSecondError_FuShu"},
        // Beyond what the stored figure holds: refused, not clamped.
        {"99999999999", "20", "WarnCheckSecondError_Regule"},
        {"10", "99999999999", "WarnTishiCheckSecondError_Regule"},
        {"10", "-99999999999", "WarnTishiCheckSecondError_FuShu"},
        // A fraction the whole seconds would lose: refused, not cut.
        {"12.7", "30", "WarnCheckSecondError_Regule"},
        {"10", "2.5", "WarnTishiCheckSecondError_Regule"},
    };
    auto e = editorFor(nullptr);
    // Without a rule each case would stop at the missing rules and never show its own message.
    giveAction(*e);
    auto f = e->baseInfoController();
    for (const Case& c : cases) {
        f->checkSecondTextField->setText(c.check);
        f->sameWarnSecondTextField->setText(c.remind);
        e->goFinish();
        EXPECT_EQ(lastAlert(), c.key) << c.check.value_or("<unset>") << " / " << c.remind.value_or("<unset>");
        closeAlerts();
        // 10 is the value the new unit started with. It must survive each refusal, because the
        // form is read into the working copy only after both spans pass.
        EXPECT_EQ(e->tmpDashBoard->checkSecond, 10) << "nothing taken";
        EXPECT_EQ(f->checkSecondTextField->text(), c.check) << "the input stays as typed";
    }
    EXPECT_TRUE(warn.calls.empty());
    // A whole number written with a point is whole.
    f->checkSecondTextField->setText("12.0");
    f->sameWarnSecondTextField->setText("30");
    e->goFinish();
    ASSERT_TRUE(opener->added);
    // Looks in the store itself and not at the object handed to the opener, so it proves what was
    // written.
    const auto& stored = warn.units.at(opener->added->uuid.data1).board;
    EXPECT_EQ(stored.checkSecond, 12);
    EXPECT_EQ(stored.warnSecondSpan, 30);
}

TEST_F(WarnUnitEdit, ACopiedUnitIsRefusedSharingOnceThenSavedUnshared) {
    // The unit has attr 5, which the form shows as shared, and its finish is refused the first
    // time. The units made with attr 1 in the other tests can be shared.
    const _DEZUVUuid_t unit = warn.addUnit("Town", "In town", 5, {warnAction(16, "Slow", {warnLeaf(kWarnSpeed, 1, 50)})});
    auto e = editorFor(&unit);
    auto f = e->baseInfoController();
    EXPECT_TRUE(f->shareSwitch->isOn()) << "attr 5 shows as shared";
    e->goFinish();
    EXPECT_EQ(lastAlert(), "KSWarnUnitNoSelfNoShare");
    // The refusal turns the switch off itself, so the same button press works the second time
    // without a change by the user.
    EXPECT_FALSE(f->shareSwitch->isOn());
    EXPECT_TRUE(warn.calls.empty()) << "nothing saved";
    closeAlerts();
    e->goFinish();
    EXPECT_TRUE(alertTitles().empty());
    const std::string id = FakeDiag::idText(unit);
    // The sharing state is written last, after the rule set, description, title and type. Here
    // that is "unshare", since the switch was turned off by the refusal.
    EXPECT_EQ(warn.calls, (std::vector<std::string>{"setBoard " + id, "setDesc " + id, "setTitle " + id,
                                                     "setType " + id, "unshare " + id}));
}

TEST_F(WarnUnitEdit, SharingNeedsATitleAndADescription) {
    const _DEZUVUuid_t unit = warn.addUnit("Own", "", 1, {warnAction(1, "Fast", {warnLeaf(kWarnSpeed, 1, 90)})});
    auto e = editorFor(&unit);
    // The unit has a title but an empty description, so one missing text is enough to refuse
    // sharing.
    e->baseInfoController()->shareSwitch->setOn(true);
    e->goFinish();
    EXPECT_EQ(lastAlert(), "KSWarnUnitShareNoTitleNoDesc");
    EXPECT_TRUE(warn.calls.empty());
    closeAlerts();
    e->baseInfoController()->descTextView->setText("Motorway");
    e->goFinish();
    // Sharing comes after the content has been written, so what gets shared is the new description
    // and not the old one.
    EXPECT_EQ(warn.calls.back(), "share " + FakeDiag::idText(unit));
    EXPECT_TRUE(warn.units.at(unit.data1).shared);
}

TEST_F(WarnUnitEdit, AnEditedUnitRefreshesTheCallersObjectsInPlace) {
    const _DEZUVUuid_t unit = warn.addUnit("Old", "Desc", 1, {warnAction(1, "Fast", {warnLeaf(kWarnSpeed, 1, 90)})});
    auto e = editorFor(&unit);
    // Keeps both pointers from before the save, to compare identity and not just content
    // afterwards.
    auto info = e->idxInfo;
    auto board = e->dashBoard;
    auto f = e->baseInfoController();
    f->titleTextField->setText("New");
    f->checkSecondTextField->setText("7");
    // Changes a rule inside the working list. The caller's rule still reads "Fast", so the copy
    // goes down to the single rules; copying just the list of pointers would fail here.
    e->tmpDashBoard->actions->front()->tixingContent = std::string("Faster");
    EXPECT_EQ(board->actions->front()->tixingContent, "Fast") << "the editor works on a copy";
    e->goFinish();
    // The opener gets back the objects it lent, already refreshed. Anything else that holds the
    // same pointers, such as a list row, sees the new values without being told.
    EXPECT_EQ(opener->updated, info) << "the very objects";
    EXPECT_EQ(opener->updatedBoard, board);
    EXPECT_EQ(info->title, "New");
    EXPECT_EQ(board->checkSecond, 7);
    EXPECT_EQ(board->actions->front()->tixingContent, "Faster");
    EXPECT_FALSE(opener->added);
    EXPECT_EQ(top(), rootPage);
}

TEST_F(WarnUnitEdit, ANewUnitJoinsTheEndOfTheVehicleOrNoVehicle) {
    fake.vehicle = diagId(7);
    // Two ids are in the vehicle beforehand, so that the end of the list can be told from its
    // start.
    warn.vehicleUnits = {diagId(1), diagId(2)};
    auto e = editorFor(nullptr, fake.vehicle);
    giveAction(*e);
    e->baseInfoController()->titleTextField->setText("Speed");
    e->goFinish();
    ASSERT_TRUE(opener->added);
    const _DEZUVUuid_t id = opener->added->uuid;
    EXPECT_EQ(opener->added->title, "Speed") << "read back from the core";
    EXPECT_EQ(opener->added->attr, 1);
    ASSERT_EQ(warn.vehicleUnits.size(), 3u);
    EXPECT_EQ(warn.vehicleUnits.back(), id);
    // For a new unit there is no caller's rule set to refresh, so the editor hands over its
    // working copy.
    EXPECT_EQ(opener->addedBoard, e->tmpDashBoard);

    // From my warning units: no vehicle.
    opener->added.reset();
    auto mine = editorFor(nullptr);
    giveAction(*mine);
    mine->goFinish();
    ASSERT_TRUE(opener->added);
    // The second unit was made, but the vehicle still has its two old ids and the first new one.
    EXPECT_EQ(warn.vehicleUnits.size(), 3u);
}

TEST_F(WarnUnitEdit, AFailedCreationIsReportedAndNothingIsInsertedOrAnnounced) {
    warn.failCreate = true;
    auto e = editorFor(nullptr, fake.vehicle);
    giveAction(*e);
    e->goFinish();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    // A failed creation yields no id, so the chain of writes has to end there. Any later call
    // would work on the all-zero id.
    EXPECT_EQ(warn.calls, std::vector<std::string>{"create"}) << "no share, no insert on an all-zero id";
    EXPECT_TRUE(warn.vehicleUnits.empty());
    EXPECT_FALSE(opener->added);
    EXPECT_EQ(top(), e) << "the editor stays with its copies";
}

TEST_F(WarnUnitEdit, WithoutALoginNothingIsSavedOrDeleted) {
    // Covers both ways to change a unit, the editor's finish and the detail's delete, with one
    // refused login.
    fake.logined = false;
    const _DEZUVUuid_t unit = warn.addUnit("Town", "d", 1, {warnAction(1, "x", {warnLeaf(kWarnSpeed, 1, 1)})});
    auto e = editorFor(&unit);
    e->goFinish();
    EXPECT_EQ(lastAlert(), "NoOperator_DemoUser");
    closeAlerts();
    e->goBack();
    // Lets the slide back run out before the next page is opened over the root.
    host.advance(1);
    auto d = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
    d->idxInfo = warn.infoOf(unit);
    d->dashBoard = warn.boardOf(unit);
    show(d);
    // Called without the menu; the login is checked before any question about deleting, so the
    // last alert is the refusal.
    d->delUnit();
    EXPECT_EQ(lastAlert(), "NoOperator_DemoUser");
    EXPECT_TRUE(warn.calls.empty());
    EXPECT_EQ(warn.units.count(unit.data1), 1u);
}

TEST_F(WarnUnitEdit, DetailRowsFollowTheActions) {
    const _DEZUVUuid_t bare = warn.addUnit("Bare", "No rules yet", 1);
    auto d = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
    d->idxInfo = warn.infoOf(bare);
    d->dashBoard = warn.boardOf(bare);
    show(d);
    // Six rows are there without any rule: the unit's heading, title, two spans, description and
    // the heading of the rules.
    EXPECT_EQ(d->actionTableView->numberOfRows(0), 6);

    const _DEZUVUuid_t unit = warn.addUnit("Town", "Rules for town", 1,
                                           {warnAction(1, "Too fast", {warnLeaf(kWarnSpeed, 1, 50)}),
                                            warnAction(16, "Coolant hot", {warnRealLeaf(kWarnCoolant, 1, 105.5)})});
    auto d2 = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
    d2->idxInfo = warn.infoOf(unit);
    d2->dashBoard = warn.boardOf(unit);
    show(d2);
    // Two rules make eight rows. The rule rows follow the fixed six in the order of the rule set,
    // so rule n is in row 6 + n.
    EXPECT_EQ(rows(*d2->actionTableView, 0),
              (std::vector<std::string>{"BaseInfoCell: ?", "TitleCell: Town", "CheckTimeSpanCell: 5",
                                        "ReTixingTimeCell: 60", "DescCell: Rules for town", "ActionsCell: ?",
                                        "ActionCell: Too fast", "ActionCell: Coolant hot"}));
    // Rows up to 5 only deselect; an action row opens its detail on the very action.
    d2->didSelectRow(*d2->actionTableView, {0, 2});
    host.advance(1);
    EXPECT_EQ(top(), d2);
    // Row 7 is the second rule: 7 - 6 = 1, the index compared below.
    d2->didSelectRow(*d2->actionTableView, {0, 7});
    host.advance(1);
    auto ad = std::dynamic_pointer_cast<KSWarnUnitActionDetailViewController>(top());
    ASSERT_TRUE(ad);
    // A pointer comparison: the rule's page shares the rule and the rule set with this page, so a
    // change made there is visible here.
    EXPECT_EQ(ad->warnAction, d2->dashBoard->actions->at(1));
    EXPECT_EQ(ad->dashBoard, d2->dashBoard);
    EXPECT_EQ(ad->unitUuid, unit);
}

TEST_F(WarnUnitEdit, DeletingFromTheVehicleOrTheAccountAndARefusal) {
    struct Case {
        bool fromVehicle, refuse;
        const char* confirmKey;
        const char* call;
    };
    const Case cases[] = {
        {false, false, "Tishi_DeleteWarnUnit", "remove"},
        {true, false, "Tishi_DeleteVehicleWarnUnit", "removeFromVehicle"},
        {false, true, "Tishi_DeleteWarnUnit", "remove"},
        {true, true, "Tishi_DeleteVehicleWarnUnit", "removeFromVehicle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.confirmKey) + (c.refuse ? " refused" : ""));
        // Each pass makes a unit of its own, because the unit of a refused pass stays in the
        // store.
        const _DEZUVUuid_t unit = warn.addUnit("U", "d", 1);
        warn.vehicleUnits = {unit};
        warn.refuseRemove = c.refuse;
        warn.calls.clear();
        opener->deleted.clear();
        auto d = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
        d->idxInfo = warn.infoOf(unit);
        d->dashBoard = warn.boardOf(unit);
        d->delegate = opener;
        // The vehicle's id alone decides the kind of deletion: set, the unit leaves that vehicle;
        // all-zero, it is removed from the account.
        if (c.fromVehicle) d->vehicleUuid = fake.vehicle;
        show(d);
        d->goMore();
        ASSERT_EQ(host.recorder().menus.back(), (std::vector<std::string>{"EditUnit", "DeleteUnit"}));
        host.chooseMenuItem(1);
        EXPECT_EQ(lastAlert(), c.confirmKey);
        // Answers the question. Until then no call has gone out, and after it exactly one is
        // expected.
        confirm();
        host.advance(1);
        ASSERT_EQ(warn.calls.size(), 1u);
        // rfind with position 0 matches at the very start only; the rest of the entry is not
        // compared.
        EXPECT_EQ(warn.calls[0].rfind(c.call, 0), 0u) << warn.calls[0];
        if (c.refuse) {
            EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
            EXPECT_TRUE(opener->deleted.empty()) << "the opener keeps the unit in its list";
            EXPECT_EQ(top(), d);
            closeAlerts();
            // A refusal leaves the detail open, so the test has to leave it by hand before the
            // next pass opens another one.
            nav->popToRootViewController(false);
        } else {
            EXPECT_EQ(opener->deleted, std::vector<_DEZUVUuid_t>{unit});
            EXPECT_EQ(top(), rootPage);
            // Removing from the vehicle keeps the unit in the account (1), while removing from the
            // account drops it (0).
            EXPECT_EQ(warn.units.count(unit.data1), c.fromVehicle ? 1u : 0u) << "the vehicle's list only";
        }
        host.recorder().alerts.clear();
    }
}

// The delete question of a warning, asked by taps on its page's menu, speaks
// of a warning in the app's own words, not of a check's.
TEST_F(WarnUnitEdit, TheDeleteQuestionSpeaksOfAWarning) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    const struct {
        bool fromVehicle;
        const char* question;
    } cases[] = {{false, "Delete this warning?"}, {true, "Remove this warning from the vehicle?"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.question);
        const _DEZUVUuid_t unit = warn.addUnit("Speeding", "d", 1);
        auto d = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
        d->idxInfo = warn.infoOf(unit);
        d->dashBoard = warn.boardOf(unit);
        d->delegate = opener;
        if (c.fromVehicle) d->vehicleUuid = fake.vehicle;
        show(d);
        // Goes through the bar's button and a tap on the menu entry, the way a person reaches the
        // question.
        ASSERT_NO_FATAL_FAILURE(pressBarButton(d->barView()->rightBtn()));
        ASSERT_EQ(uitap::TapMenuItem(host, 1), "");
        EXPECT_EQ(lastAlert(), c.question);
        // The question is closed and not confirmed, so the unit stays and the page has to be
        // popped by hand.
        closeAlerts();
        nav->popToRootViewController(false);
        host.advance(1);
    }
}

TEST_F(WarnUnitEdit, AnEditFromTheDetailReachesItsOpenerAndRows) {
    const _DEZUVUuid_t unit = warn.addUnit("Town", "d", 1, {warnAction(1, "Fast", {warnLeaf(kWarnSpeed, 1, 50)})});
    auto d = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
    d->idxInfo = warn.infoOf(unit);
    d->dashBoard = warn.boardOf(unit);
    d->delegate = opener;
    show(d);
    d->goMore();
    host.chooseMenuItem(0);
    host.advance(1);
    auto e = std::dynamic_pointer_cast<KSWarnUnitEditViewController>(top());
    ASSERT_TRUE(e);
    // Editor and detail hold the same info object. The save refreshes it in place, which is how
    // the detail gets its new title.
    EXPECT_EQ(e->idxInfo, d->idxInfo);
    e->baseInfoController()->titleTextField->setText("City");
    e->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), d);
    // The news travels in two steps: the editor tells the detail, and the detail passes it on to
    // its own opener, once.
    EXPECT_EQ(opener->detailUpdates, 1);
    EXPECT_EQ(opener->updated, d->idxInfo);
    EXPECT_EQ(rows(*d->actionTableView, 0)[1], "TitleCell: City");
}

TEST_F(WarnUnitEdit, TheActionsRowOpensTheActionsEditorOnTheWorkingRuleSet) {
    ui::Strings::shared().set("KSWarnUnitActionsCellFormat", "%d actions");
    const _DEZUVUuid_t unit = warn.addUnit("Town", "d", 1, {warnAction(1, "Fast", {warnLeaf(kWarnSpeed, 1, 50)})});
    auto e = editorFor(&unit);
    e->baseInfoController()->didSelectRow(KSWarnUnitEditTableViewController::kRowActions);
    host.advance(1);
    auto actions = std::dynamic_pointer_cast<KSWarnUnitActionsEditViewController>(top());
    ASSERT_TRUE(actions);
    // The rules editor gets the working copy and not the caller's rule set, so its result can
    // still be given up along with the unit's editor.
    EXPECT_EQ(actions->dashBoard, e->tmpDashBoard);
    // tmpActions is a further copy, one level down. Its finish moves the two rules into
    // tmpDashBoard, where the label counts them; the caller's set keeps its single rule until the
    // unit itself is saved.
    actions->tmpActions->push_back(warnAction(2, "Second", {warnLeaf(kWarnSpeed, 2, 5)}));
    actions->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), e);
    EXPECT_EQ(e->baseInfoController()->warnActionsLabel->text(), "2 actions");
    EXPECT_EQ(e->dashBoard->actions->size(), 1u) << "the caller's rule set waits for the save";
}

TEST_F(WarnUnitEdit, ARefusedWriteIsSaidAndTheEditorKeepsTheUsersCopy) {
    struct Case {
        const char* what;
        // A pointer to one of the fake's flags, so a single loop can switch on a different refusal
        // for each case and switch it off again.
        bool FakeWarn::*refuse;
        bool editing;
        const char* alert;
    };
    const Case cases[] = {
        {"the rule set", &FakeWarn::refuseSet, true, "KSUnitSaveRefused_Content"},
        {"the insert into the vehicle", &FakeWarn::refuseInsert, false, "KSUnitSaveRefused_Insert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const _DEZUVUuid_t unit = warn.addUnit("Old", "Desc", 1, {warnAction(1, "Fast", {warnLeaf(kWarnSpeed, 1, 90)})});
        auto e = c.editing ? editorFor(&unit) : editorFor(nullptr, fake.vehicle);
        if (!c.editing) giveAction(*e);
        e->baseInfoController()->titleTextField->setText("New");
        // Counted before the first try, so the sum at the end covers both tries.
        const size_t units = warn.units.size();
        warn.*c.refuse = true;
        pressBarButton(formFinishButton(*e));
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.alert});
        EXPECT_EQ(top(), e);
        EXPECT_FALSE(opener->updated);
        EXPECT_FALSE(opener->added);
        if (c.editing) {
            // The caller's title must not run ahead of the store: the rule set was refused, so the
            // info still says "Old" while the form keeps "New".
            EXPECT_EQ(e->idxInfo->title, "Old");
        }
        EXPECT_EQ(e->baseInfoController()->titleTextField->text(), "New");
        closeAlerts();
        warn.*c.refuse = false;
        pressBarButton(formFinishButton(*e));
        EXPECT_TRUE(alertTitles().empty());
        EXPECT_EQ(top(), rootPage);
        if (c.editing) {
            ASSERT_TRUE(opener->updated);
            EXPECT_EQ(opener->updated->title, "New");
        } else {
            ASSERT_TRUE(opener->added);
            // In the second case the first try creates the unit and then fails to insert it. The
            // second try has to go on with that unit; creating again would give units + 2 and
            // leave a stray one in the account.
            EXPECT_EQ(warn.units.size(), units + 1) << "one unit made over both tries";
            EXPECT_EQ(warn.vehicleUnits, std::vector<_DEZUVUuid_t>{opener->added->uuid});
        }
        // Opener and the vehicle's list outlive the pass, so both are emptied for the next case.
        opener->updated.reset();
        opener->added.reset();
        warn.vehicleUnits.clear();
    }
}

// What an opener holds when its read failed is a cleared rule set (no spans,
// no rules): the stored rules are read again, and a unit whose rules cannot
// be read is never written, whatever the user fills in.
TEST_F(WarnUnitEdit, AnUnreadableCopyIsReadAgainAndNeverWrittenOver) {
    ui::Strings::shared().set("KSWarnUnitActionsCellFormat", "%d actions");
    const _DEZUVUuid_t unit = warn.addUnit("Town", "d", 1,
                                           {warnAction(1, "Too fast", {warnLeaf(kWarnSpeed, 1, 50)}),
                                            warnAction(16, "Coolant hot", {warnRealLeaf(kWarnCoolant, 1, 105.5)})});
    // Opens the editor with a real info but an empty rule set, which is how it looks when the
    // opener's own read has failed.
    auto openUnread = [&] {
        auto e = openWarn<KSWarnUnitEditViewController>("KSWarnUnitEditViewController");
        e->idxInfo = warn.infoOf(unit);
        e->dashBoard = std::make_shared<DEZUVWarnDashBoard>();
        e->delegate = opener;
        show(e);
        return e;
    };
    auto e = openUnread();
    auto f = e->baseInfoController();
    // The empty rule set has no spans, so 5 and 60 can only come from the editor's second read, as
    // can the two rules counted below.
    EXPECT_EQ(f->checkSecondTextField->text(), "5");
    EXPECT_EQ(f->sameWarnSecondTextField->text(), "60");
    EXPECT_EQ(f->warnActionsLabel->text(), "2 actions");
    pressBarButton(formFinishButton(*e));
    EXPECT_TRUE(alertTitles().empty());
    ASSERT_TRUE(warn.units.at(unit.data1).board.actions);
    EXPECT_EQ(warn.units.at(unit.data1).board.actions->size(), 2u) << "the stored rules are kept";
    EXPECT_EQ(top(), rootPage);

    // Now the editor's own read fails too. The call list is cleared first, since the save just
    // done has filled it.
    warn.failBoardRead = true;
    warn.calls.clear();
    opener->updated.reset();
    e = openUnread();
    f = e->baseInfoController();
    pressBarButton(formFinishButton(*e));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"}) << "not a fault of the blank spans";
    closeAlerts();
    // The user refills the spans and adds a rule: still nothing is written.
    f->checkSecondTextField->setText("5");
    f->sameWarnSecondTextField->setText("60");
    // After this the form would pass each of its checks, with valid spans and one rule. What still
    // stops the save is the failed read: writing would replace two stored rules that the user
    // never saw by the one made here.
    giveAction(*e);
    pressBarButton(formFinishButton(*e));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_TRUE(warn.calls.empty());
    EXPECT_EQ(top(), e);
    EXPECT_FALSE(opener->updated);
    EXPECT_EQ(warn.units.at(unit.data1).board.actions->size(), 2u);
}

// A save is several writes: one refused part-way leaves the unit half
// written. The alert names the refused part, the detail behind shows the unit
// as stored, and the editor keeps the user's copy for another try.
TEST_F(WarnUnitEdit, ASaveRefusedPartWayNamesThePartAndTheDetailShowsWhatIsStored) {
    const _DEZUVUuid_t unit = warn.addUnit("Town", "d", 1, {warnAction(1, "Fast", {warnLeaf(kWarnSpeed, 1, 50)})});
    auto d = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
    d->idxInfo = warn.infoOf(unit);
    d->dashBoard = warn.boardOf(unit);
    d->delegate = opener;
    show(d);
    pressBarButton(d->barView()->rightBtn());
    host.chooseMenuItem(0);
    host.advance(1);
    auto e = std::dynamic_pointer_cast<KSWarnUnitEditViewController>(top());
    ASSERT_TRUE(e);
    auto f = e->baseInfoController();
    // Changes two parts that are written by different calls, so that one can succeed and the other
    // fail.
    f->titleTextField->setText("City");
    f->checkSecondTextField->setText("7");
    warn.refuseTitle = true;
    pressBarButton(formFinishButton(*e));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSUnitSaveRefused_Title"});
    const std::string id = FakeDiag::idText(unit);
    // The writes stop at the refused one: the type and the sharing state, which would follow the
    // title, are not attempted.
    EXPECT_EQ(warn.calls, (std::vector<std::string>{"setBoard " + id, "setDesc " + id, "setTitle " + id}));
    EXPECT_EQ(top(), e) << "the editor stays";
    EXPECT_EQ(f->titleTextField->text(), "City") << "with the user's copy";
    EXPECT_EQ(f->checkSecondTextField->text(), "7");
    // The rule set was written, the title was not: so the detail shows it.
    EXPECT_EQ(d->dashBoard->checkSecond, 7);
    const auto rows1 = rows(*d->actionTableView, 0);
    EXPECT_EQ(rows1[1], "TitleCell: Town");
    EXPECT_EQ(rows1[2], "CheckTimeSpanCell: 7");
    // The notice goes out although the save did not finish, because part of the stored unit has
    // changed.
    EXPECT_EQ(opener->detailUpdates, 1) << "the list behind the detail is told too";
    closeAlerts();

    warn.refuseTitle = false;
    pressBarButton(formFinishButton(*e));
    EXPECT_TRUE(alertTitles().empty());
    host.advance(1);
    EXPECT_EQ(top(), d);
    EXPECT_EQ(rows(*d->actionTableView, 0)[1], "TitleCell: City");
    // The second try sends its own notice, which makes two in all.
    EXPECT_EQ(opener->detailUpdates, 2);
}

// Spans typed key by key and the finish button touched: what the stored
// figure cannot hold is refused with the field's message, nothing is taken.
TEST_F(WarnUnitEdit, TypedSpansTheRuleCannotHoldAreRefused) {
    auto e = editorFor(nullptr);
    giveAction(*e);
    auto f = e->baseInfoController();
    // The finish button belongs to the bar that is the first view inside the editor's title view.
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(e->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    struct Case {
        // A pointer to the form's member, so each case can name the field it types into.
        std::shared_ptr<ui::TextField> KSWarnUnitEditTableViewController::*field;
        const char* typed;
        const char* key;
    };
    using T = KSWarnUnitEditTableViewController;
    const Case cases[] = {
        {&T::sameWarnSecondTextField, "99999999999", "WarnTishiCheckSecondError_Regule"},
        {&T::sameWarnSecondTextField, "-99999999999", "WarnTishiCheckSecondError_FuShu"},
        {&T::sameWarnSecondTextField, "2,5", "WarnTishiCheckSecondError_Regule"},
        {&T::checkSecondTextField, "99999999999", "WarnCheckSecondError_Regule"},
        {&T::checkSecondTextField, "2.5", "WarnCheckSecondError_Regule"},
        {&T::sameWarnSecondTextField, "7.9", "WarnTishiCheckSecondError_Regule"},
    };
    // One editor serves all the cases, so a value wrongly taken in one pass would show up in the
    // next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both fields go back to valid figures first. The typed text is then the one wrong input,
        // and the message must belong to its field.
        f->checkSecondTextField->setText("10");
        f->sameWarnSecondTextField->setText("20");
        ASSERT_TRUE(uitap::TypeInto(host, *((*f).*(c.field)), c.typed)) << "the field cannot be typed into";
        ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn())) << "the finish button cannot be reached";
        EXPECT_EQ(lastAlert(), c.key);
        closeAlerts();
        EXPECT_EQ(e->tmpDashBoard->checkSecond, 10) << "nothing taken";
        // Checks the second span as well: when the check span is fine and the other is refused,
        // neither may be taken.
        EXPECT_EQ(e->tmpDashBoard->warnSecondSpan, 20) << "nothing taken";
        EXPECT_FALSE(opener->added);
    }
    EXPECT_TRUE(warn.calls.empty());
}

// In the words the app ships, every refusal of a span field says the one
// range it takes, whatever was typed.
TEST_F(WarnUnitEdit, EveryRefusalOfASpanSaysTheRangeItTakes) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto e = editorFor(nullptr);
    giveAction(*e);
    auto f = e->baseInfoController();
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(e->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    using T = KSWarnUnitEditTableViewController;
    for (auto field : {&T::checkSecondTextField, &T::sameWarnSecondTextField}) {
        // Collected per field: within one field the messages must be equal, while the two fields
        // may word theirs differently.
        std::vector<std::string> said;
        // One input for each kind of refusal: negative, zero, a fraction below 1, a decimal comma,
        // a decimal point, letters, one above the top (86400 + 1) and a figure far too large to
        // store.
        for (const char* typed : {"-5", "0", "0.5", "2,5", "2.5", "abc", "86401", "99999999999"}) {
            SCOPED_TRACE(typed);
            f->checkSecondTextField->setText("10");
            f->sameWarnSecondTextField->setText("20");
            ASSERT_TRUE(uitap::TypeInto(host, *((*f).*field), typed)) << "the field cannot be typed into";
            ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn())) << "the finish button cannot be reached";
            said.push_back(lastAlert());
            closeAlerts();
            EXPECT_NE(said.back().find("whole seconds from 1 to 86400 (one day)"), std::string::npos) << said.back();
            // The first message is the measure for the others, so two wordings that both name the
            // range would still fail.
            EXPECT_EQ(said.back(), said.front()) << "one field, one message";
        }
    }
    EXPECT_FALSE(opener->added);
    // The limit the message names is taken.
    ASSERT_TRUE(uitap::TypeInto(host, *f->checkSecondTextField, "86400"));
    ASSERT_TRUE(uitap::TypeInto(host, *f->sameWarnSecondTextField, "86400"));
    ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn())) << "the finish button cannot be reached";
    EXPECT_TRUE(alertTitles().empty()) << lastAlert();
    // Guards the two lines below, which follow the pointer.
    ASSERT_TRUE(opener->addedBoard);
    EXPECT_EQ(opener->addedBoard->checkSecond, 86400);
    EXPECT_EQ(opener->addedBoard->warnSecondSpan, 86400);
    ui::Strings::shared().clear();
}

// In the words the app ships, the editor's row titles read whole at the
// form's size, each before its value, and so do the detail's captions.
TEST_F(WarnUnitEdit, RowTitlesReadWholeBeforeTheirValues) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto e = editorFor(nullptr);
    // The views need their final frames before titles and values can be measured against each
    // other.
    host.render();
    auto f = e->baseInfoController();
    ASSERT_TRUE(f);
    const struct {
        const char* key;
        // The view that has to stand to the right of the title, whatever its type; here text
        // fields, labels and a text view.
        std::shared_ptr<ui::View> value;
    } rows[] = {{"KSWarnUnitEdit_Title", f->titleTextField},
                {"KSWarnUnitEdit_CheckSecond", f->checkSecondTextField},
                {"KSWarnUnitEdit_SameWarnSecond", f->sameWarnSecondTextField},
                {"KSWarnUnitEdit_VehicleType", f->vehicleTypeLabel},
                {"KSWarnUnitEdit_Actions", f->warnActionsLabel},
                {"KSWarnUnitEdit_Desc", f->descTextView}};
    for (const auto& row : rows) {
        const std::string text = ui::Strings::shared().text(row.key);
        SCOPED_TRACE(text);
        // Returns an empty text when the title fits and ends before its value, otherwise the
        // reason, which the failed comparison then prints.
        EXPECT_EQ(labelfit::TitleReadsWholeBefore(e->view(), text, *row.value), "");
    }
    // The span fields still take their figures.
    ASSERT_TRUE(uitap::TypeInto(host, *f->checkSecondTextField, "15"));
    EXPECT_EQ(f->checkSecondTextField->text(), "15");

    const _DEZUVUuid_t unit = warn.addUnit("Town", "Rules for town", 1);
    auto d = openWarn<KSWarnUnitDetailViewController>("KSWarnUnitDetailViewController");
    d->idxInfo = warn.infoOf(unit);
    d->dashBoard = warn.boardOf(unit);
    show(d);
    host.render();
    for (const char* key : {"KSWarnUnitDetail_BaseInfo", "KSWarnUnitDetail_Title", "KSWarnUnitDetail_CheckSecond",
                            "KSWarnUnitDetail_ReTixingSecond", "KSWarnUnitDetail_Actions"}) {
        const std::string text = ui::Strings::shared().text(key);
        SCOPED_TRACE(text);
        // The detail's captions have no value view to compare with, so each is looked up by its
        // text and checked for being cut off.
        auto caption = labelfit::LabelReading(d->view(), text);
        ASSERT_TRUE(caption);
        EXPECT_EQ(labelfit::ReadsWhole(*caption), "");
    }
    ui::Strings::shared().clear();
}

// A rule set's title or description longer than the room the stored unit
// keeps (UTF-16 units, its record's arrays less the terminator) is kept whole
// as typed, and the finish refuses it naming the room, making nothing;
// shortened to the room, what is saved is what the form showed, never a cut
// copy, and the unit's record keeps it whole.
TEST_F(WarnUnitEdit, ATitleOrDescriptionLongerThanTheStoredUnitIsRefusedNeverSavedCut) {
    using Record = tagOLWarnUnitIdxInfo_t;
    // Bytes divided by the size of a unit, less one for the terminator: an array of 8 units has 16
    // bytes and room for 16 / 2 - 1 = 7. Taken from the record itself, so the test follows if the
    // array's size changes.
    constexpr size_t kTitleRoom = sizeof(Record::title) / sizeof(char16_t) - 1;
    constexpr size_t kDescRoom = sizeof(Record::desc) / sizeof(char16_t) - 1;
    auto e = editorFor(nullptr, fake.vehicle);
    giveAction(*e);
    auto f = e->baseInfoController();
    ASSERT_TRUE(f);
    // Each turn of the loop adds two units, so the title ends one or two units over the room,
    // depending on whether the room is odd or even.
    std::string title;
    while (ui::Utf8::utf16Length(title) <= kTitleRoom) title += "限速";
    ASSERT_TRUE(uitap::TypeInto(host, *f->titleTextField, title));
    EXPECT_EQ(f->titleTextField->textOrEmpty(), title) << "kept whole as typed";
    // host.type goes to the view that has the focus, so the description is tapped first and its
    // focus checked.
    ASSERT_TRUE(uitap::Tap(host, *f->descTextView, 0.1));
    ASSERT_TRUE(f->descTextView->isFirstResponder());
    // One unit over the room. The accented letter is one UTF-16 unit but two bytes in UTF-8, so a
    // limit counted in bytes would give another result.
    const std::string desc = std::string(kDescRoom, 'd') + "é";
    host.type(desc);
    EXPECT_EQ(f->descTextView->text(), desc) << "kept whole as typed";
    const size_t units = warn.units.size();
    // In the first pass both texts are too long, and the title is then shortened. In the second
    // the description alone is too long, so the same alert must come for it too.
    for (const std::string longer : {"title", "description"}) {
        SCOPED_TRACE(longer);
        pressBarButton(formFinishButton(*e));
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"TextRoom_Over"});
        EXPECT_EQ(top(), e);
        EXPECT_EQ(warn.units.size(), units) << "a unit was made";
        EXPECT_FALSE(opener->added);
        closeAlerts();
        if (longer == "title") {
            // Cuts by UTF-16 units and not by bytes, which brings the title exactly to the room.
            ASSERT_TRUE(uitap::TypeInto(host, *f->titleTextField, ui::Utf8::prefixUtf16(title, kTitleRoom)));
        } else {
            ASSERT_TRUE(uitap::Tap(host, *f->descTextView, 0.1));
            host.key(ui::Key::End);
            // From the end, two backspaces take away the accented letter and one d, and the letter
            // is typed again: room + 1 - 2 + 1 = room.
            host.type("\b\bé");
        }
    }
    // Read from the form before the save, because the page goes away with it. These are the texts
    // the user saw last.
    const std::string shownTitle = f->titleTextField->textOrEmpty(), shownDesc = f->descTextView->text();
    EXPECT_EQ(ui::Utf8::utf16Length(shownTitle), kTitleRoom);
    EXPECT_EQ(ui::Utf8::utf16Length(shownDesc), kDescRoom);
    pressBarButton(formFinishButton(*e));
    EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
    ASSERT_TRUE(opener->added);
    EXPECT_EQ(opener->added->title, std::optional<std::string>(shownTitle));
    EXPECT_EQ(opener->added->desc, std::optional<std::string>(shownDesc));
    // Sends both texts through the record and back. A text that fills the room exactly must return
    // unchanged, which shows that the terminator still fits behind it.
    Record record{};
    DEZUVTextToRecord(std::optional<std::string>(shownTitle), record.title);
    DEZUVTextToRecord(std::optional<std::string>(shownDesc), record.desc);
    EXPECT_EQ(DEZUVTextFromRecord(record.title), std::optional<std::string>(shownTitle));
    EXPECT_EQ(DEZUVTextFromRecord(record.desc), std::optional<std::string>(shownDesc));
}

// A new warning's Alerts list says it has none yet and how to add one; an
// alert added through the + button takes the note's place, and deleting it
// by taps brings the note back.
TEST_F(WarnUnitEdit, ANewWarningsAlertListSaysHowToAddOne) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto e = editorFor(nullptr, fake.vehicle);
    auto form = e->baseInfoController();
    // An empty answer means that the row was found and tapped.
    ASSERT_EQ(uitap::TapRow(host, *form->tableView(), KSWarnUnitEditTableViewController::kRowActions), "");
    auto actions = std::dynamic_pointer_cast<KSWarnUnitActionsEditViewController>(top());
    ASSERT_TRUE(actions) << "the Alerts row opens the list";
    host.render();
    ASSERT_TRUE(actions->emptyNote);
    EXPECT_TRUE(uitap::Shown(*actions->emptyNote)) << "an empty list without a word";
    EXPECT_EQ(actions->emptyNote->text(), ui::Strings::shared().text("KSWarnUnitActionsEmpty"));
    EXPECT_NE(actions->emptyNote->text().find("+"), std::string::npos) << "the note does not name the add button";
    // Converted to null, both frames are in the window's coordinates and can be compared, although
    // the views have different parents.
    const ui::Rect note = actions->emptyNote->convertRect(actions->emptyNote->bounds(), nullptr);
    const ui::Rect add = actions->addBtn->convertRect(actions->addBtn->bounds(), nullptr);
    EXPECT_GE(note.y(), 64);
    EXPECT_LE(note.maxY(), add.y()) << "the note is not above the + it names";
    EXPECT_FALSE(uitap::Shown(*actions->deleteBtn)) << "a delete button over no alerts";

    // + opens an alert's editor; the alert made there is listed.
    ASSERT_TRUE(uitap::Tap(host, *actions->addBtn));
    auto editor = std::dynamic_pointer_cast<KSWarnUnitActionEditViewController>(top());
    ASSERT_TRUE(editor) << "+ opens no editor";
    editor->baseInfoController()->tishiContentTextField->setText("Slow down");
    // Stands in for the leaf editor by calling the delegate method it would call. The controller
    // passed here is a temporary that lives to the end of this statement, so the handler must not
    // keep the pointer.
    editor->warnUnitLeafCondEditViewControllerLeafCondUpdate(
        std::make_shared<KSWarnUnitLeafCondEditViewController>().get(), warnLeaf(kWarnSpeed, 1, 120));
    pressBarButton(formFinishButton(*editor));
    host.advance(1);
    ASSERT_EQ(top(), actions);
    host.render();
    // The alert reached the list when its editor finished, and the note and the list must change
    // together.
    EXPECT_EQ(actions->actionTableView->numberOfRows(0), 1);
    EXPECT_FALSE(uitap::Shown(*actions->emptyNote)) << "the note over the listed alert";

    // The delete button, then the row's own Delete.
    ASSERT_TRUE(uitap::Tap(host, *actions->deleteBtn));
    host.render();
    std::shared_ptr<ui::View> del;
    // Looks through the views of row 0 for the one that reads "Delete". It exists once the list is
    // in delete mode, so the render above has to come first.
    uitap::Walk(actions->actionTableView->cellForRow({0, 0}), [&del](const std::shared_ptr<ui::View>& v) {
        if (uitap::TextOf(*v) == "Delete") del = v;
    });
    ASSERT_TRUE(del) << "the row shows its delete button";
    ASSERT_TRUE(uitap::Tap(host, *del));
    host.render();
    EXPECT_EQ(actions->actionTableView->numberOfRows(0), 0);
    EXPECT_TRUE(uitap::Shown(*actions->emptyNote)) << "the last alert deleted, the list says nothing";
    EXPECT_FALSE(uitap::Shown(*actions->deleteBtn)) << "the delete button stays over no alerts";
    // With the delete button hidden the user could no longer end the delete mode, so the list has
    // to leave it together with its last row.
    EXPECT_FALSE(actions->actionTableView->editing()) << "the delete mode outlives the last alert";
    ui::Strings::shared().clear();
}

// A new alert's conditions say there are none yet and how to add one, with
// no delete button over nothing; a condition listed hides the note and
// shows the button, and deleting the last one by taps brings the note back.
TEST_F(WarnUnitEdit, ANewAlertsConditionListSaysHowToAddOne) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto e = editorFor(nullptr, fake.vehicle);
    auto form = e->baseInfoController();
    ASSERT_EQ(uitap::TapRow(host, *form->tableView(), KSWarnUnitEditTableViewController::kRowActions), "");
    auto actions = std::dynamic_pointer_cast<KSWarnUnitActionsEditViewController>(top());
    ASSERT_TRUE(actions);
    // Goes on from the empty rules list straight to a new alert, which has no condition yet.
    ASSERT_TRUE(uitap::Tap(host, *actions->addBtn));
    auto editor = std::dynamic_pointer_cast<KSWarnUnitActionEditViewController>(top());
    ASSERT_TRUE(editor) << "+ opens no alert editor";
    host.render();
    ASSERT_TRUE(editor->emptyNote);
    EXPECT_TRUE(uitap::Shown(*editor->emptyNote)) << "an empty list of conditions without a word";
    EXPECT_EQ(editor->emptyNote->text(), ui::Strings::shared().text("KSWarnUnitActionLeafCondsEmpty"));
    EXPECT_NE(editor->emptyNote->text().find("+"), std::string::npos) << "the note does not name the add button";
    const ui::Rect note = editor->emptyNote->convertRect(editor->emptyNote->bounds(), nullptr);
    const ui::Rect add = editor->addBtn->convertRect(editor->addBtn->bounds(), nullptr);
    const ui::Rect list = editor->leafCondTableView->convertRect(editor->leafCondTableView->bounds(), nullptr);
    // Half a point of tolerance takes up rounding in the conversion of the frames.
    EXPECT_GE(note.y(), list.y() - 0.5) << "the note is not over the conditions' place";
    EXPECT_LE(note.maxY(), add.y()) << "the note is not above the + it names";
    EXPECT_FALSE(uitap::Shown(*editor->deleteBtn)) << "a delete button over no conditions";
    // Searches the screen by the note's words and must arrive at the note itself, so a view lying
    // over it would be noticed.
    EXPECT_EQ(uitap::Find(host, ui::Strings::shared().text("KSWarnUnitActionLeafCondsEmpty")), editor->emptyNote)
        << "the note is covered";

    // A condition made in the leaf editor is listed: the note goes, the button comes.
    editor->warnUnitLeafCondEditViewControllerLeafCondUpdate(
        std::make_shared<KSWarnUnitLeafCondEditViewController>().get(), warnLeaf(kWarnSpeed, 1, 120));
    // The list, the note and the button are checked after a new render, so they show what a person
    // would see after the change.
    host.render();
    EXPECT_EQ(editor->leafCondTableView->numberOfRows(0), 1);
    EXPECT_FALSE(uitap::Shown(*editor->emptyNote)) << "the note over the listed condition";
    ASSERT_TRUE(uitap::Shown(*editor->deleteBtn));

    // The delete button, then the row's own Delete.
    ASSERT_TRUE(uitap::Tap(host, *editor->deleteBtn));
    host.render();
    std::shared_ptr<ui::View> del;
    // The same search as in the rules list, here in the cell of the single condition.
    uitap::Walk(editor->leafCondTableView->cellForRow({0, 0}), [&del](const std::shared_ptr<ui::View>& v) {
        if (uitap::TextOf(*v) == "Delete") del = v;
    });
    ASSERT_TRUE(del) << "the row shows its delete button";
    ASSERT_TRUE(uitap::Tap(host, *del));
    host.render();
    EXPECT_EQ(editor->leafCondTableView->numberOfRows(0), 0);
    // Note, delete button and delete mode all follow the number of conditions; all three are
    // checked after the last one has gone.
    EXPECT_TRUE(uitap::Shown(*editor->emptyNote)) << "the last condition deleted, the list says nothing";
    EXPECT_FALSE(uitap::Shown(*editor->deleteBtn)) << "the delete button stays over no conditions";
    EXPECT_FALSE(editor->leafCondTableView->editing()) << "the delete mode outlives the last condition";
    ui::Strings::shared().clear();
}
