// The trace unit editor and its field table on working copies: a new unit,
// check items and conditions from the sub-screens, the save checks and the
// facade calls of a save.
#include "platform/ui/Resources.h"
#include "platform/ui/Switch.h"
#include "tests/ui/LabelFitKit.h"
#include "tests/ui/diagnosis/TraceScreens.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditCondSetViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditRootCondViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"

using namespace tracetest;

namespace {

// Stands in for the editor's opener and records what it is told. The two counters keep an
// announced creation apart from an announced edit, and the last pair of pointers is held as given,
// so a test can check whether the opener got its own objects back or others.
struct EditorClient : KSDiagTraceUnitEditViewControllerDelegate {
    int added = 0, updated = 0;
    std::shared_ptr<DEZUVDiagUnitIdxInfo> info;
    std::shared_ptr<DEZUVDiagDashBoard> board;
    void diagTraceUnitEditViewControllerAdded(KSDiagTraceUnitEditViewController*,
                                              const std::shared_ptr<DEZUVDiagUnitIdxInfo>& i,
                                              const std::shared_ptr<DEZUVDiagDashBoard>& b) override {
        ++added;
        info = i;
        board = b;
    }
    void diagTraceUnitEditViewControllerUpdated(KSDiagTraceUnitEditViewController*,
                                                const std::shared_ptr<DEZUVDiagUnitIdxInfo>& i,
                                                const std::shared_ptr<DEZUVDiagDashBoard>& b) override {
        ++updated;
        info = i;
        board = b;
    }
};

struct TraceEditor : TraceScreens {
    // One client serves each editor a test opens, so its counters add up over reopened editors and
    // are not reset in between.
    std::shared_ptr<EditorClient> client = std::make_shared<EditorClient>();
    void SetUp() override {
        TraceScreens::SetUp();
        // Short formats make the row labels exact to compare: three check items give "3 items", an
        // empty condition "0 to begin".
        ui::Strings::shared().set("KSDiagTraceUnitEditCheckItemStat_Format", "%d items");
        ui::Strings::shared().set("KSDiagTraceUnitEditBeginCondStat_Format", "%d to begin");
        ui::Strings::shared().set("KSDiagTraceUnitEditEndCondStat_Format", "%d to end");
    }
    // With the defaults this opens a new unit that belongs to no vehicle: null info and board, and
    // a zeroed uuid. The fields are filled before show(), so they are already in place when the
    // editor comes up.
    std::shared_ptr<KSDiagTraceUnitEditViewController> open(std::shared_ptr<DEZUVDiagUnitIdxInfo> info = nullptr,
                                                            std::shared_ptr<DEZUVDiagDashBoard> board = nullptr,
                                                            _DEZUVUuid_t vehicle = {}) {
        auto editor = make<KSDiagTraceUnitEditViewController>("KSDiagTraceUnitEditViewController");
        editor->delegate = client;
        editor->idxInfo = std::move(info);
        editor->dashBoard = std::move(board);
        editor->vehicleUuid = vehicle;
        return show(editor);
    }
    // A stored unit the editor edits.
    std::pair<std::shared_ptr<DEZUVDiagUnitIdxInfo>, std::shared_ptr<DEZUVDiagDashBoard>> stored(int attr) {
        // Built with one check item and one leaf in each condition, so the labels and leaf counts
        // of an opened unit start at 1 and a lost or cleared condition shows as 0.
        DEZUVDiagDashBoard b;
        b.kind = 2;
        b.traceDB = std::make_shared<DEZUVDiagTraceDashBoard>();
        b.traceDB->beginCond = Cond(1, {Leaf(kSpeed, 1, 10)});
        b.traceDB->endCond = Cond(1, {Leaf(kSpeed, 2, 5)});
        b.traceDB->checkItems = std::make_shared<std::vector<uint32_t>>(std::vector<uint32_t>{kSpeed});
        const _DEZUVUuid_t id = KSDiagServices::shared().createUnit(&b, std::string("Drive"), std::string("d"), 0);
        // The attribute is written straight into the fake's record after the creation, so a test
        // can start from any value without going through the share calls.
        fake.units[id.data1].info.attr = attr;
        // Drops the "create" entry made just above; what the tests find in the list afterwards
        // comes from the editor's own save.
        fake.calls.clear();
        // The caller gets copies, not the fake's records. A change seen later in info or board was
        // therefore made by the editor, and one seen in fake.units went through the facade.
        auto info = std::make_shared<DEZUVDiagUnitIdxInfo>(fake.units[id.data1].info);
        auto board = std::make_shared<DEZUVDiagDashBoard>();
        KSDiagServices::shared().getUnitDashBoard(id, board.get());
        return {info, board};
    }
};

TEST_F(TraceEditor, ANewUnitSavedAtOnceIsAnEmptyTraceUnit) {
    auto editor = open();
    auto t = editor->baseInfoController();
    EXPECT_EQ(t->checkItemLabel->text(), "0 items");
    EXPECT_EQ(t->beginCondLabel->text(), "0 to begin");
    EXPECT_EQ(t->endCondLabel->text(), "0 to end");
    EXPECT_FALSE(t->shareSwitch->isOn());
    editor->goFinish();
    // Lets the screen change run before top() is asked which screen is in front.
    host.advance(1);
    EXPECT_EQ(top(), rootPage);
    ASSERT_EQ(client->added, 1);
    ASSERT_EQ(fake.units.size(), 1u);
    const auto& u = fake.units.begin()->second;
    EXPECT_EQ(u.board.kind, 2);
    ASSERT_TRUE(u.board.traceDB);
    ASSERT_TRUE(u.board.traceDB->beginCond && u.board.traceDB->endCond);
    EXPECT_EQ(u.board.traceDB->beginCond->rel, 1);
    EXPECT_EQ(u.board.traceDB->endCond->rel, 1);
    // The two root conditions must exist even when nothing was entered: rel 1 with no leaves, not
    // a null pointer.
    EXPECT_EQ(LeafCount(*u.board.traceDB->beginCond), 0u);
    EXPECT_EQ(LeafCount(*u.board.traceDB->endCond), 0u);
    // Passes for a missing list as well as for an empty one; a new unit may be stored with either.
    EXPECT_FALSE(u.board.traceDB->checkItems && !u.board.traceDB->checkItems->empty());
    // The fake gives its first unit the id 100. A switch that is off is still written, as an
    // explicit unshare after the creation.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"create", "unshare 100"})) << "a unit made without a vehicle joins none";
    EXPECT_EQ(client->info->uuid.data1, u.info.uuid.data1) << "the index entry as read back";
}

TEST_F(TraceEditor, ANewUnitOfAVehicleJoinsTheEndOfItsList) {
    fake.vehicleUnits = {diagId(1), diagId(2)};
    auto editor = open(nullptr, nullptr, fake.vehicle);
    editor->goFinish();
    host.advance(1);
    // Positions count from 0, so with two units already listed the insert at 2 is an append. It
    // comes last because it needs the id that the creation returned.
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"create", "unshare 100", "insert 100 at 2"}));
    ASSERT_EQ(fake.vehicleUnits.size(), 3u);
}

TEST_F(TraceEditor, CheckItemsAndConditionsComeFromTheSubScreens) {
    auto editor = open();
    auto t = editor->baseInfoController();
    t->titleTextField->setText(std::string("Speed trace"));
    // Three items from the picker: all shown.
    t->didSelectRow(KSDiagTraceUnitEditTableViewController::kRowCheckItems);
    host.advance(1);
    auto picker = topAs<KSDiagTraceUnitEditCheckItemSelViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->selModeKind, 1);
    // The picks add up instead of replacing each other, and the result below comes in row order:
    // rows 0, 1 and 2 give kRpm, kSpeed and kVolt.
    for (int r : {0, 1, 2}) picker->didSelectRow(*picker->tableView, {0, r});
    picker->goFinish();
    host.advance(1);
    EXPECT_EQ(*editor->tmpDashBoard->traceDB->checkItems, (std::vector<uint32_t>{kRpm, kSpeed, kVolt}));
    // This list runs parallel to checkItems, one flag for each item at the same index, so both
    // must have the same length.
    EXPECT_EQ(*editor->tmpDashBoard->traceDB->checkItemsShowed, (std::vector<uint32_t>{1, 1, 1}));
    EXPECT_EQ(t->checkItemLabel->text(), "3 items");

    // A leaf confirmed on the begin condition's screen counts.
    t->didSelectRow(KSDiagTraceUnitEditTableViewController::kRowBeginCond);
    host.advance(1);
    auto cond = topAs<KSDiagTraceUnitEditRootCondViewController>();
    ASSERT_TRUE(cond);
    // Compared by pointer: the condition screen is handed the object of the editor's working copy,
    // not that of a stored unit.
    EXPECT_EQ(cond->rawtraceCond, editor->tmpDashBoard->traceDB->beginCond);
    cond->addLeafCondBtnClick();
    host.advance(1);
    // A leaf passes two confirmations: this one returns it to the condition screen, and that
    // screen's own goFinish() then hands the condition to the editor. Only after the second does
    // the label count it.
    topAs<KSDiagTraceUnitEditCondSetViewController>()->goFinish();
    host.advance(1);
    cond->goFinish();
    host.advance(1);
    EXPECT_EQ(t->beginCondLabel->text(), "1 to begin");
    // One added on the end condition's screen and dropped with its back.
    t->didSelectRow(KSDiagTraceUnitEditTableViewController::kRowEndCond);
    host.advance(1);
    cond = topAs<KSDiagTraceUnitEditRootCondViewController>();
    cond->addLeafCondBtnClick();
    host.advance(1);
    topAs<KSDiagTraceUnitEditCondSetViewController>()->goFinish();
    host.advance(1);
    // The leaf was confirmed on its own screen, but leaving the condition screen by goBack()
    // discards it. The condition screen must therefore not change the editor's copy before its
    // goFinish().
    cond->goBack();
    host.advance(1);
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(t->endCondLabel->text(), "0 to end");
    EXPECT_EQ(t->titleTextField->textOrEmpty(), "Speed trace") << "typed before the sub-screens opened";

    editor->goFinish();
    host.advance(1);
    ASSERT_EQ(fake.units.size(), 1u);
    const auto& u = fake.units.begin()->second;
    EXPECT_EQ(u.info.title, std::optional<std::string>("Speed trace"));
    // The saved unit repeats what the labels showed: one confirmed begin leaf, no end leaf and
    // three items.
    EXPECT_EQ(LeafCount(*u.board.traceDB->beginCond), 1u);
    EXPECT_EQ(LeafCount(*u.board.traceDB->endCond), 0u);
    EXPECT_EQ(u.board.traceDB->checkItems->size(), 3u);
}

TEST_F(TraceEditor, SaveChecksStopAtTheFirstFaultAndWriteNothing) {
    // One row for each refused save. The alert is compared by its string key. switchStaysOn tells
    // the two sharing refusals apart: a copied unit has its switch turned back off, while a
    // missing title leaves it on, so the user can add the title and save again.
    struct Case {
        const char* name;
        bool logined;
        int attr;  // 0: a new unit
        bool share;
        const char* title;
        const char* alert;
        bool switchStaysOn;
    } cases[] = {
        {"nobody logged in", false, 0, false, "t", "NoOperator_DemoUser", false},
        {"a copied unit shared", true, 3, true, "t", "KSDiagTraceUnitNoSelfNoShare", false},
        {"shared without title", true, 0, true, "", "KSDiagTraceUnitShareNoTitleNoDesc", true},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.logined = c.logined;
        std::shared_ptr<KSDiagTraceUnitEditViewController> editor;
        if (c.attr) {
            auto [info, board] = stored(c.attr);
            editor = open(info, board);
        } else {
            editor = open();
        }
        auto t = editor->baseInfoController();
        t->titleTextField->setText(std::string(c.title));
        t->shareSwitch->setOn(c.share);
        // Counted after the editor is open, because stored() adds a unit of its own and that unit
        // stays in the fake for the later rows.
        const size_t units = fake.units.size();
        fake.calls.clear();
        editor->goFinish();
        host.advance(1);
        EXPECT_EQ(lastAlert(), c.alert);
        EXPECT_EQ(top(), editor);
        EXPECT_TRUE(fake.calls.empty());
        EXPECT_EQ(fake.units.size(), units);
        EXPECT_EQ(t->shareSwitch->isOn(), c.switchStaysOn);
        EXPECT_EQ(client->added + client->updated, 0);
        closeAlerts();
        // The refused editor is still in front, so it is closed here and the next row opens its
        // editor from the root page again.
        editor->goBack();
        host.advance(1);
    }
}

// A creation the core refuses gives no unit: nothing may be shared, put into
// the vehicle or announced as added.
TEST_F(TraceEditor, AFailedCreationIsReportedAndTheEditorStays) {
    fake.failCreate = true;
    auto editor = open(nullptr, nullptr, fake.vehicle);
    editor->goFinish();
    host.advance(1);
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(client->added, 0);
    // A vehicle is given, so a successful save would go on to "unshare" and "insert"; the list
    // must end at the failed "create".
    EXPECT_EQ(fake.calls, std::vector<std::string>{"create"});
    EXPECT_TRUE(fake.vehicleUnits.empty());
}

TEST_F(TraceEditor, AnEditRefreshesTheOpenersObjectsInPlace) {
    auto [info, board] = stored(2);
    auto editor = open(info, board);
    auto t = editor->baseInfoController();
    EXPECT_TRUE(t->shareSwitch->isOn()) << "attribute 2 is shared";
    EXPECT_EQ(t->beginCondLabel->text(), "1 to begin");
    t->titleTextField->setText(std::string("Renamed"));
    t->seledVehicleType(42);
    EXPECT_EQ(t->vehicleTypeLabel->text(), "Type 42");
    // Clears the leaves directly in the working copy, in place of a visit to the condition screen.
    // The opener's board still has its leaf until the save.
    editor->tmpDashBoard->traceDB->endCond->leafConds->clear();
    EXPECT_EQ(LeafCount(*board->traceDB->endCond), 1u) << "the editor works on a copy";
    editor->goFinish();
    host.advance(1);
    // The expected order of an edit: content first, then description, title and type, sharing
    // last. The description is written although the test did not change it.
    EXPECT_EQ(fake.calls,
              (std::vector<std::string>{"setBoard 100", "setDesc 100", "setTitle 100", "setType 100", "share 100"}));
    ASSERT_EQ(client->updated, 1);
    // The same objects that were passed to open(), now carrying the new values, so an opener that
    // still holds them needs no second read.
    EXPECT_EQ(client->info, info);
    EXPECT_EQ(client->board, board);
    EXPECT_EQ(info->title, std::optional<std::string>("Renamed"));
    EXPECT_EQ(info->vehicleType, 42u);
    EXPECT_EQ(LeafCount(*board->traceDB->endCond), 0u);
}

TEST_F(TraceEditor, ARefusedWriteIsSaidAndTheEditorKeepsTheUsersCopy) {
    auto [info, board] = stored(1);
    auto editor = open(info, board);
    auto t = editor->baseInfoController();
    t->titleTextField->setText(std::string("Renamed"));
    fake.refuseSet = true;
    pressBarButton(formFinishButton(*editor));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSUnitSaveRefused_Content"});
    // The content is the first write, so refusing it leaves the stored title and type untouched as
    // well.
    EXPECT_EQ(fake.calls, std::vector<std::string>{"setBoard 100"}) << "nothing more after a refusal";
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(client->updated, 0);
    // The opener's entry keeps the old title after the refusal, while the text field keeps the
    // typed one. The second press below saves it without any retyping.
    EXPECT_EQ(info->title, std::optional<std::string>("Drive"));
    EXPECT_EQ(t->titleTextField->text(), std::optional<std::string>("Renamed"));
    closeAlerts();
    fake.refuseSet = false;
    pressBarButton(formFinishButton(*editor));
    EXPECT_EQ(client->updated, 1);
    EXPECT_EQ(info->title, std::optional<std::string>("Renamed"));
    EXPECT_NE(top(), editor);
}

// What an opener holds when its read failed (a cleared content, kind 0): the
// stored conditions are read again, and an unreadable unit is never written.
TEST_F(TraceEditor, AnUnreadableCopyIsReadAgainAndNeverSavedWithoutItsTracePart) {
    auto [info, board] = stored(1);
    const int id = info->uuid.data1;
    // A default board takes the place of the one read by stored(), while the fake still holds the
    // real content. Saving this blank as it is would wipe both conditions.
    auto editor = open(info, std::make_shared<DEZUVDiagDashBoard>());
    pressBarButton(formFinishButton(*editor));
    EXPECT_TRUE(alertTitles().empty());
    const auto& kept = fake.units[id].board;
    ASSERT_TRUE(kept.traceDB);
    EXPECT_EQ(LeafCount(*kept.traceDB->beginCond), 1u) << "the stored conditions are kept";
    EXPECT_EQ(LeafCount(*kept.traceDB->endCond), 1u);
    EXPECT_EQ(client->updated, 1);

    // From here the repeated read fails too, so the editor has no stored content to fall back on.
    fake.failBoardRead = true;
    fake.calls.clear();
    editor = open(info, std::make_shared<DEZUVDiagDashBoard>());
    // The working copy is of kind 2 even though nothing could be read, so the kind alone does not
    // prove that the conditions are the stored ones.
    EXPECT_EQ(editor->tmpDashBoard->kind, 2);
    pressBarButton(formFinishButton(*editor));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    // Not even "setBoard" is tried: the save stops before its first write.
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(LeafCount(*fake.units[id].board.traceDB->beginCond), 1u);
}

}  // namespace

// In the words the app ships, the editor's row titles read whole at the
// form's size, each before its value.
TEST_F(TraceEditor, RowTitlesReadWholeBeforeTheirValues) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto editor = open();
    // Renders once before the titles and values are measured against each other.
    host.render();
    auto t = editor->baseInfoController();
    ASSERT_TRUE(t);
    const struct {
        const char* key;
        std::shared_ptr<ui::View> value;
    } rows[] = {{"KSDiagTraceUnitEdit_Title", t->titleTextField},
                {"KSDiagTraceUnitEdit_CheckItems", t->checkItemLabel},
                {"KSDiagTraceUnitEdit_BeginCond", t->beginCondLabel},
                {"KSDiagTraceUnitEdit_EndCond", t->endCondLabel},
                {"KSDiagTraceUnitEdit_VehicleType", t->vehicleTypeLabel},
                {"KSDiagTraceUnitEdit_Desc", t->descTextView}};
    for (const auto& row : rows) {
        const std::string text = ui::Strings::shared().text(row.key);
        SCOPED_TRACE(text);
        // An empty string means the title fits; any other result is shown in the failure message,
        // next to the row's text from the trace above.
        EXPECT_EQ(labelfit::TitleReadsWholeBefore(editor->view(), text, *row.value), "");
    }
    // The string table is shared by the whole test program, so the shipped words are removed
    // before another test sets its own.
    ui::Strings::shared().clear();
}
