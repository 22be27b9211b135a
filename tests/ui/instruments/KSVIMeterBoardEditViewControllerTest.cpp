// The board editor on the fake facade, which starts without boards (its edit
// view on the same fake: a board without meters): creation, what leaving
// saves and reports, the tool bar's frame, full screen and the picture file.
#include <filesystem>

#include "VIScreensFixture.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/instruments/BoardTestKit.h"
#include "tests/ui/instruments/VIEditorClient.h"
#include "ui/instruments/KSVIGraphicTypeSelViewController.h"
#include "ui/instruments/KSVIMeterBoardEditViewController.h"
#include "ui/instruments/KSVIMeterDetailNumTableViewController.h"
#include "ui/instruments/KSVIMeterDetailViewController.h"
#include "ui/instruments/KSVIMonitorItemSelViewController.h"
#include "ui/instruments/KSVIUnitDetailViewController.h"
#include "ui/shell/StaticTools.h"

using namespace vitest;
namespace fs = std::filesystem;

namespace {

// Gives the editor a store holding one board, 7 "Daily", and a documents directory named after the
// process id, so that test processes running side by side do not share a picture file.
struct Editor : VIScreens {
    std::shared_ptr<EditorClient> client = std::make_shared<EditorClient>();
    std::string docs;

    void SetUp() override {
        VIScreens::SetUp();
        docs = (fs::temp_directory_path() / ("kv_vi_editor_" + std::to_string(::getpid()))).string();
        // Clears what an earlier process with the same id may have left; a stale picture would
        // upset the tests that expect none. The subdirectory is made here because the picture's
        // path lies inside it.
        fs::remove_all(docs);
        fs::create_directories(docs + "/Kestrovane");
        StaticTools::setAppDocDir(docs);
        fake.addUnit(7, "Daily");
    }
    void TearDown() override {
        fs::remove_all(docs);
        VIScreens::TearDown();
    }
    // An empty id asks for a new board, a filled one opens that board. Delegate and id must be set
    // before the editor is shown, because showing it already creates the board when the id is
    // empty.
    std::shared_ptr<KSVIMeterBoardEditViewController> open(const _DEZUVUuid_t& unit) {
        auto editor = make<KSVIMeterBoardEditViewController>("KSVIMeterBoardEditViewController");
        editor->delegate = client;
        editor->unitUuid = unit;
        show(editor);
        return editor;
    }
    // Calls the editor's back action directly and then moves the host's clock on, so that what
    // leaving sets going has run before a test looks at the reports.
    void leave(const std::shared_ptr<KSVIMeterBoardEditViewController>& editor) {
        editor->goBack();
        host.advance(1);
    }
    std::string picture() const { return KSVIMeterBoardEditViewController::samplePicPath(); }
    // A meter of the battery voltage, an item that reaches 65.535 V, whose
    // dial prints 0 .. 16 V: its page accepts it as it is.
    DOZERUZMeter& AddBatteryMeter() {
        fake.addItem(0x42, "Battery voltage", 3, Real(0), Real(65.535));
        fake.decimals[0x42] = 3;
        fake.add(1, metertest::Pos(0, 0, 0.5f, 0.5f));
        auto& info = *fake.meters.back().info;
        // The meter is added first and bound to the item afterwards. The returned reference is to
        // the info object behind the meter's pointer, so a test can read there what a page has
        // written; clear `fake.meters` before this call, not after it.
        info.unitId = 0x42;
        info.baseInfo->minValue = std::make_shared<DEZUVMonitorValue>(Real(0));
        info.baseInfo->maxValue = std::make_shared<DEZUVMonitorValue>(Real(16));
        info.baseInfo->dynaXAxisSecond = 10;  // what the meter page accepts
        return info;
    }
    ui::TableView& tools(const std::shared_ptr<KSVIMeterBoardEditViewController>& editor) {
        return *editor->toobarController()->tableView();
    }
    // A null target converts to window coordinates, which lets rectangles from different parents
    // be compared with each other.
    static ui::Rect onScreen(const ui::View& v) { return v.convertRect(v.bounds(), nullptr); }
    // The board as drawn, in window points: from its first logic pixel's
    // corner to its last one's far corner.
    static ui::Rect boardOnScreen(const KSMeterBoardEditView& v) {
        const ui::Affine t = v.getMyTransformFromLogicToUI(KSMeterBoardView::currentOrientation());
        const ui::Point a = t.apply({0, 0});
        const ui::Point b = t.apply({static_cast<double>(v.dashBoard().dialWidth),
                                     static_cast<double>(v.dashBoard().dialHeight)});
        return v.convertRect(ui::Rect(a.x, a.y, b.x - a.x, b.y - a.y), nullptr);
    }
};

// Back from a new board given nothing (no meter, no name): it goes again,
// with no question, no picture and no report, and the lists never show an
// untitled board nobody made; the person who made it is told it was not kept.
TEST_F(Editor, ANewBoardLeftEmptyIsDiscardedOnBack) {
    auto editor = open({});
    EXPECT_TRUE(editor->isNewCreated);
    // The fake hands out id 100 to the created board, which is how the tests find it without
    // asking the editor.
    ASSERT_NE(fake.findUnit(Id(100)), nullptr) << "the board is made at once, for the editor to work on";
    auto bar = editor->barView.lock();
    ASSERT_TRUE(bar && bar->leftBtn());
    // Goes through the real button, unlike `leave`, so the bar's wiring to the back action is
    // covered as well.
    ASSERT_TRUE(uitap::Tap(host, *bar->leftBtn()));
    EXPECT_EQ(fake.findUnit(Id(100)), nullptr) << "the empty board was kept";
    EXPECT_TRUE(client->added.empty());
    EXPECT_TRUE(client->updated.empty());
    EXPECT_FALSE(fake.logged("samplePic:" + picture()));
    ASSERT_EQ(host.recorder().alerts.size(), 1u) << "the board went without a word";
    EXPECT_EQ(host.recorder().alerts[0].title, "KSVIMBEmptyBoardDropped");
    EXPECT_EQ(top(), rootPage);
}

// A new board that has something of its own is kept and reported, even when
// only named: its name was the user's work.
TEST_F(Editor, ANewBoardIsMadeAtOnceAndReportedAddedWithItsPictureOnceItHasAName) {
    auto editor = open({});
    EXPECT_TRUE(editor->isNewCreated);
    EXPECT_TRUE(editor->isEdited);
    EXPECT_EQ(editor->unitUuid, Id(100));
    ASSERT_NE(fake.findUnit(Id(100)), nullptr);
    // The name is put straight into the store, past the editor. Whether a new board counts as
    // empty must therefore be judged from the stored board at the time of leaving, not from what
    // the editor remembers.
    fake.findUnit(Id(100))->title = "Mine";
    leave(editor);
    EXPECT_NE(fake.findUnit(Id(100)), nullptr);
    // Comparing the whole list also rules out a second report of the same board.
    EXPECT_EQ(client->added, std::vector<_DEZUVUuid_t>{Id(100)});
    EXPECT_TRUE(client->updated.empty());
    EXPECT_TRUE(fake.logged("samplePic:" + picture()));
    EXPECT_EQ(picture(), docs + "/Kestrovane/viUnitImage.png");
    EXPECT_TRUE(fs::exists(picture()));
    EXPECT_EQ(top(), rootPage);
}

TEST_F(Editor, ABoardDesignedFromNothingTakesThePickedItemAsItsFirstMeterSelected) {
    // Nothing stored yet: no board, no meter.
    fake.units.clear();
    // The last list holds the graphic types the item offers. Type 1 is not among them, and the
    // meter is expected to come out as type 5.
    fake.addItem(0x0C, "Engine speed", 0, Whole(0), Whole(8000), {2, 5});
    auto editor = open({});
    ASSERT_EQ(fake.units.size(), 1u);
    EXPECT_EQ(fake.board.dialWidth, 320);  // the canvas the new board was made with
    EXPECT_EQ(fake.board.dialHeight, 568);
    EXPECT_TRUE(fake.meters.empty());
    tapRow(*editor->toobarController()->tableView(), 3);  // the "add a meter" cell
    auto picker = std::dynamic_pointer_cast<KSVIMonitorItemSelViewController>(top());
    ASSERT_TRUE(picker);
    tapRow(*picker->tableView, 0);
    EXPECT_EQ(top(), editor);
    ASSERT_EQ(fake.meters.size(), 1u);
    EXPECT_EQ(fake.meters[0].info->unitId, 0x0Cu);
    EXPECT_EQ(fake.meters[0].type, 5) << "the item has no round dial: drawn as text";
    ASSERT_EQ(editor->meterBoardView->meterViews().size(), 1u);
    EXPECT_EQ(editor->meterBoardView->getSeledMeterUuid(), fake.meters[0].info->uuid);
    // Page 1 is the one for a selected meter: adding a meter has to move the selection and the
    // tool bar together.
    EXPECT_EQ(editor->toobarController()->status(), 1);
    EXPECT_TRUE(editor->isEdited);
    leave(editor);
    EXPECT_EQ(client->added, std::vector<_DEZUVUuid_t>{Id(100)});
    EXPECT_TRUE(fake.logged("samplePic:" + picture()));
}

TEST_F(Editor, ABoardTheStoreRefusesToMakeIsSaidAndNothingIsReportedAdded) {
    // Names the store operations that fail. The board's creation is the first write, so the editor
    // has nothing to work on and has to close by itself.
    fake.refused = {"create"};
    auto editor = open({});
    host.advance(1);
    EXPECT_TRUE(fake.logged("create refused"));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(top(), rootPage) << "the editor stayed on a board that was never made";
    EXPECT_TRUE(client->added.empty());
    EXPECT_TRUE(client->updated.empty());
    // The one unit left is board 7 from SetUp; the refused board left no trace.
    EXPECT_EQ(fake.units.size(), 1u);
    EXPECT_FALSE(fs::exists(picture()));
    // Searching backwards from position 0 can match only at the start of the entry, so this checks
    // that no log entry begins with the prefix, whatever path follows it.
    for (const auto& entry : fake.log) EXPECT_NE(entry.rfind("samplePic:", 0), 0u) << entry;
}

TEST_F(Editor, AMeterTheStoreRefusesIsSaidAndGetsNoView) {
    fake.addItem(0x0C, "Engine speed", 0, Whole(0), Whole(8000), {2, 5});
    fake.refused = {"createMeter"};
    auto editor = open(Id(7));
    tapRow(*editor->toobarController()->tableView(), 3);  // the "add a meter" cell
    auto picker = std::dynamic_pointer_cast<KSVIMonitorItemSelViewController>(top());
    ASSERT_TRUE(picker);
    tapRow(*picker->tableView, 0);
    EXPECT_EQ(top(), editor);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_TRUE(fake.meters.empty());
    EXPECT_TRUE(editor->meterBoardView->meterViews().empty());
    // The tool bar stays on the board page because there is no new meter to select, and the board
    // must not count as edited, or leaving would report a change that was never stored.
    EXPECT_EQ(editor->toobarController()->status(), 0);
    EXPECT_FALSE(editor->isEdited);
}

TEST_F(Editor, AnExistingBoardLeftUnchangedSavesAndReportsNothing) {
    auto editor = open(Id(7));
    EXPECT_FALSE(editor->isNewCreated);
    EXPECT_FALSE(editor->isEdited);
    // Code 4 selects a meter and would lead to page 1; on a board without meters it has to leave
    // both the bar and the board view in state 0.
    editor->viMeterBoardEditToolBarViewController(*editor->toobarController(), 4);  // no meters: nothing
    EXPECT_EQ(editor->toobarController()->status(), 0);
    EXPECT_EQ(editor->meterBoardView->status(), 0);
    leave(editor);
    EXPECT_TRUE(client->added.empty());
    EXPECT_TRUE(client->updated.empty());
    // An empty log is stricter than unchanged data: it also excludes writes that would store the
    // same values again.
    EXPECT_TRUE(fake.log.empty());
    EXPECT_FALSE(fs::exists(picture()));
    EXPECT_EQ(top(), rootPage);
}

TEST_F(Editor, ASavedBoardDetailMarksTheBoardChangedAndLeavingReportsItUpdated) {
    auto editor = open(Id(7));
    editor->viMeterBoardEditToolBarViewController(*editor->toobarController(), 1);
    host.advance(1);
    auto detail = std::dynamic_pointer_cast<KSVIUnitDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->idxInfo->title, "Daily");
    // Sets the text and finishes without the keyboard or the bar. The new title must reach the
    // store through the details page and also set the editor's changed mark, on which the report
    // at leaving depends.
    detail->baseInfoController()->titleTextField->setText(std::string("Weekend"));
    detail->goFinish();
    host.advance(1);
    EXPECT_EQ(top(), editor);
    EXPECT_TRUE(editor->isEdited);
    EXPECT_EQ(fake.units[0].title, "Weekend");
    leave(editor);
    EXPECT_EQ(client->updated, std::vector<_DEZUVUuid_t>{Id(7)});
}

TEST_F(Editor, APictureThatCannotBeWrittenIsNeverReplacedByThePreviousBoardsPicture) {
    // The previous board's picture is still there, and this write fails.
    { std::ofstream(picture()) << "the previous board"; }
    // A directory now occupies the name the picture is first written under, so it cannot be opened
    // as a file. The entry inside keeps it from being cleared by a plain remove, which fails on a
    // directory that is not empty.
    fs::create_directories(picture() + ".part/blocked");
    auto editor = open({});
    fake.findUnit(Id(100))->title = "Mine";
    leave(editor);
    // The old picture has to go even though no new one takes its place; left there, it would pass
    // for this board's picture.
    EXPECT_FALSE(fs::exists(picture()));
    for (const auto& entry : fake.log) EXPECT_NE(entry.rfind("samplePic:", 0), 0u) << entry;
    // Leaving does not hang on the picture: the new board is still reported.
    EXPECT_EQ(client->added, std::vector<_DEZUVUuid_t>{Id(100)});

    // Written again: the old file is replaced by this board's picture.
    fs::remove_all(picture() + ".part");
    { std::ofstream(picture()) << "the previous board"; }
    editor = open(Id(7));
    // Nothing was changed in this round, and an unchanged board writes no picture, so the mark is
    // set by hand to get the write.
    editor->isEdited = true;
    leave(editor);
    EXPECT_NE(ReadFile(picture()), "the previous board");
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence three characters
    // from index 1.
    EXPECT_EQ(ReadFile(picture()).substr(1, 3), "PNG");
    EXPECT_TRUE(fake.logged("samplePic:" + picture()));
}

TEST_F(Editor, ASamplePictureTheStoreRefusesIsSaidAndTheBoardIsStillReported) {
    fake.refused = {"samplePic"};
    auto editor = open({});
    // A description alone is enough for the board to be kept; it has no name here.
    fake.findUnit(Id(100))->desc = "Mine";
    auto bar = editor->barView.lock();
    ASSERT_TRUE(bar && bar->leftBtn());
    ASSERT_TRUE(uitap::Tap(host, *bar->leftBtn()));
    EXPECT_TRUE(fake.logged("samplePic:" + picture()));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVIMBSamplePicRefused"});
    // The picture is an extra: its refusal is told to the user but must not hold back the report
    // that the lists depend on.
    EXPECT_EQ(client->added, std::vector<_DEZUVUuid_t>{Id(100)}) << "the board itself was kept";
}

// The board's details page writes them, and the editor then writes them again
// for the board it holds: that second write refused is said.
TEST_F(Editor, ARefusedSecondWriteOfTheBoardDetailsIsSaid) {
    for (const char* refused : {"title", "desc", "vehicleType"}) {
        SCOPED_TRACE(refused);
        // Refuses the operation from its second call on. The first call, made by the details page,
        // passes, so the alert can come only from the editor's own write.
        fake.refusedFrom = {{refused, 2}};
        // Calls are counted per operation and add up over the rounds. Without the reset, the
        // description written in the title round would make the page's first write in the
        // description round the refused one.
        fake.calls.clear();
        host.recorder().alerts.clear();
        auto editor = open(Id(7));
        tapRow(tools(editor), 1);  // "board details"
        auto detail = std::dynamic_pointer_cast<KSVIUnitDetailViewController>(top());
        ASSERT_TRUE(detail);
        ASSERT_TRUE(uitap::TypeInto(host, *detail->baseInfoController()->titleTextField, " and more"));
        auto bar = std::dynamic_pointer_cast<KSNaviBarView>(detail->titleView->subviews().front());
        ASSERT_TRUE(bar && bar->rightBtn());
        ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
        // With fewer than two calls nothing would have been refused, and a missing alert would say
        // nothing about the editor.
        EXPECT_GE(fake.calls[refused], 2) << "the editor did not write the details again";
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"}) << "the refused write was not said";
        while (host.answerAlert(0)) host.advance(1);
        // The loop above may find several alerts; they are answered before the stack is emptied,
        // so the next round opens its editor on the root page with nothing in front.
        nav->popToRootViewController(false);
        host.advance(1);
    }
}

// A meter's settings written from its page, reached by the tool bar and
// finished by the bar's tick: each is tried, and one the store refuses is
// said, the others kept.
TEST_F(Editor, ARefusedMeterSettingIsSaidAndTheOthersAreKept) {
    fake.meters.clear();
    auto& info = AddBatteryMeter();
    // Refuses one setting among those the page writes. The changed maximum is a different setting,
    // so its arrival in the store shows that the writing went on past the refusal.
    fake.refused = {"titleShowed"};
    auto editor = open(Id(7));
    tapRow(tools(editor), 4);  // "select"
    tapRow(tools(editor), 8);  // "meter detail"
    auto detail = std::dynamic_pointer_cast<KSVIMeterDetailViewController>(top());
    ASSERT_TRUE(detail);
    auto table = std::dynamic_pointer_cast<KSVIMeterDetailNumTableViewController>(detail->contentController());
    ASSERT_TRUE(table);
    ASSERT_TRUE(uitap::TypeInto(host, *table->maxValueTextField, "8"));
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(detail->titleView->subviews().front());
    ASSERT_TRUE(bar && bar->rightBtn());
    // The tick must close the page despite the refusal; the alert then appears over the editor.
    ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
    ASSERT_EQ(top(), editor);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"}) << "the refused setting was not said";
    EXPECT_DOUBLE_EQ(info.baseInfo->maxValue->dValue, 8) << "the settings after the refused one were not kept";
}

// Each write of the board edit view the store refuses, reached by the tool
// bar's rows: the refusal is said and the board shows what the store keeps.
TEST_F(Editor, EveryRefusedWriteOfTheBoardIsSaidAndTheBoardKeepsWhatItHad) {
    // One refused operation with the taps that trigger it. The row numbers refer to the page shown
    // at that moment: {4, 2, 2} is select on the board page, move on the meter page, then left on
    // the move page.
    struct Case {
        const char* refused;
        std::vector<int> rows;  // tool bar rows tapped, from the board page
        bool confirm;           // the deletion's question answered OK
    };
    const Case cases[] = {
        {"pos", {4, 2, 2}, false},    // select, move, one step left
        {"exchange", {4, 6}, false},  // select, one level up
        {"remove", {4, 4}, true},     // select, delete
        {"graphicType", {4, 7}, false},  // select, graphic type: then the picker
        {"dashBoard", {2}, false},    // fit the board to the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        fake.meters.clear();
        fake.board.dialWidth = 300;  // not the screen's: fitting it writes
        fake.board.dialHeight = 500;
        // Two meters are needed because changing levels swaps a meter with its neighbour. The
        // first is the one the select row picks, as the selection check at the end of the round
        // shows.
        const _DEZUVUuid_t first = fake.add(1, metertest::Pos(0, 0, 0.5f, 0.3f));
        const _DEZUVUuid_t second = fake.add(1, metertest::Pos(0.5f, 0, 1, 0.3f));
        const DOZERUZMeterPosInfo firstPos = fake.meters[0].pos;
        fake.refused = {c.refused};
        auto editor = open(Id(7));
        host.render();
        auto& board = *editor->meterBoardView;
        ASSERT_EQ(board.meterViews().size(), 2u);
        // Taken before any tap, so that a view moved ahead of the refused write and not put back
        // is noticed.
        const ui::Rect firstFrame = board.meterViews()[0]->frame();
        for (int row : c.rows) tapRow(tools(editor), row);
        if (c.confirm) {
            ASSERT_EQ(alertTitles(), std::vector<std::string>{"DelTishi"});
            ASSERT_TRUE(host.answerAlert(1));
            // The deletion's question is taken off the record, which leaves the refusal as the
            // single alert the common check below expects.
            host.recorder().alerts.erase(host.recorder().alerts.begin());
        }
        if (std::string(c.refused) == "graphicType") {
            auto picker = std::dynamic_pointer_cast<KSVIGraphicTypeSelViewController>(top());
            ASSERT_TRUE(picker);
            // Looks for a type other than the meter's present one, since picking type 1 again
            // would be no change. The last match wins, and -1 means the picker offers nothing
            // else, which ends the test.
            int other = -1;
            for (size_t i = 0; i < picker->graphicTaypeValues.size(); ++i)
                if (picker->graphicTaypeValues[i].type != 1) other = static_cast<int>(i);
            ASSERT_GE(other, 0);
            tapRow(*picker->tableView, other);
            host.advance(1);
            ASSERT_EQ(top(), editor);
        }
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
        // What the store keeps, and the board as it was.
        ASSERT_EQ(fake.meters.size(), 2u);
        EXPECT_EQ(fake.meters[0].info->uuid, first);
        EXPECT_EQ(fake.meters[1].info->uuid, second);
        EXPECT_EQ(fake.meters[0].type, 1);
        EXPECT_EQ(fake.meters[0].pos.leftVertexRatio, firstPos.leftVertexRatio);
        EXPECT_EQ(fake.board.dialWidth, 300);
        ASSERT_EQ(board.meterViews().size(), 2u) << "a meter the store kept lost its view";
        EXPECT_EQ(board.meterViews()[0]->meterUuid(), first);
        EXPECT_EQ(board.meterViews()[1]->meterUuid(), second);
        // The store and the view are checked separately: the position ratios above can be right
        // while the drawn frame still shows the refused move.
        EXPECT_EQ(board.meterViews()[0]->frame(), firstFrame) << "the meter moved where the store has it not";
        EXPECT_EQ(board.dashBoard().dialWidth, 300);
        // Fitting the board is tapped on the board page without selecting a meter first, so that
        // round has no selection to keep.
        if (std::string(c.refused) != "dashBoard") {
            EXPECT_EQ(board.getSeledMeterUuid(), first) << "the selection was lost";
        }
        closeAlerts();
        nav->popToRootViewController(false);
        host.advance(1);
    }
}

TEST_F(Editor, TheToolBarFloatsTenPointsInAndIsCutToTheRoomLeft) {
    auto editor = open(Id(7));
    auto toolbar = editor->toobarController();
    struct Case {
        int status;
        double height;
    } cases[] = {{0, 250}, {1, 450}, {2, 484}, {3, 300}};  // 500 does not fit: 568 - (64 + 10) - 10
    for (const auto& c : cases) {
        toolbar->setStatus(c.status);
        // Sent straight to the editor, not tapped, so the page set on the line before stays.
        // Outside full screen this code has no mode to leave and just lays the tool bar out for
        // the new page.
        editor->viMeterBoardEditToolBarViewController(*toolbar, 26);  // a re-lay
        const ui::Rect f = editor->toolbarContainerView->frame();
        // The tool bar is 50 wide and keeps 10 from the right edge of the 320 screen, so it starts
        // at 260.
        EXPECT_EQ(f.origin.x, 320 - 10 - 50) << c.status;
        EXPECT_EQ(f.origin.y, 64 + 10);
        EXPECT_EQ(f.size.width, 50);
        EXPECT_EQ(f.size.height, c.height) << c.status;
        // The inner view is cut along with its container. On the move page ten rows need 500 and
        // get 484, so 16 points lie beyond the visible part.
        EXPECT_EQ(toolbar->view()->frame().size.height, c.height);
    }
    EXPECT_EQ(editor->toolbarContainerView->cornerRadius(), 8);
    EXPECT_EQ(editor->toolbarContainerView->borderWidth(), 2);
}

TEST_F(Editor, FullScreenHidesBothBarsAndLeavingItBringsThemBack) {
    auto editor = open(Id(7));
    auto toolbar = editor->toobarController();
    editor->viMeterBoardEditToolBarViewController(*toolbar, 25);
    EXPECT_TRUE(statusBarHidden());
    EXPECT_TRUE(editor->myNaviBarView->hidden());
    EXPECT_TRUE(toolbar->isFullScreen());
    // In full screen the content takes all 568 points. Afterwards it starts below the 64-point bar
    // again and gets the remaining 504.
    EXPECT_EQ(editor->myContentScrollView->frame(), ui::Rect(0, 0, 320, 568));
    EXPECT_FALSE(editor->myContentScrollView->scrollEnabled());
    // The same gap of 10 as before, now measured from the top of the screen because there is no
    // bar above.
    EXPECT_EQ(editor->toolbarContainerView->frame().origin.y, 10);
    editor->viMeterBoardEditToolBarViewController(*toolbar, 26);
    EXPECT_FALSE(statusBarHidden());
    EXPECT_FALSE(editor->myNaviBarView->hidden());
    EXPECT_FALSE(toolbar->isFullScreen());
    EXPECT_EQ(editor->myContentScrollView->frame(), ui::Rect(0, 64, 320, 504));
    EXPECT_TRUE(editor->myContentScrollView->scrollEnabled());  // state 0
}

TEST_F(Editor, TheBoardFillsUpToTheBarAndTheToolBarCoversNoMeterOnAnyPage) {
    // A 640 x 960 board, of another shape than the screen, a meter in each quarter.
    for (float top : {0.f, 0.5f})
        for (float left : {0.f, 0.5f}) fake.add(1, metertest::Pos(left, top, left + 0.5f, top + 0.5f));
    auto editor = open(Id(7));
    auto toolbar = editor->toobarController();
    // Renders first, because a page change alters the layout and the rectangles would otherwise be
    // stale. `top` is where the board must start: 64 under the bar, 0 in full screen.
    const auto check = [&](const char* page, double top) {
        SCOPED_TRACE(page);
        host.render();
        const ui::Rect board = boardOnScreen(*editor->meterBoardView);
        EXPECT_NEAR(board.y(), top, 1e-6) << "a band between the bar and the board";
        EXPECT_LE(board.maxY(), 568 + 1e-6) << "the board runs off the screen";
        const ui::Rect bar = onScreen(*editor->toolbarContainerView);
        EXPECT_LE(board.maxX(), bar.x());
        const ui::Rect caption = onScreen(*editor->previewCaption);
        EXPECT_FALSE(caption.intersects(bar)) << "the caption runs under the tool bar";
        for (const auto& meter : editor->meterBoardView->meterViews()) {
            const ui::Rect m = onScreen(*meter);
            EXPECT_FALSE(m.intersects(bar)) << "a meter under the tool bar at " << m.x() << "," << m.y();
            EXPECT_FALSE(m.intersects(caption)) << "a meter under the caption at " << m.x() << "," << m.y();
            // Rectangles that do not overlap are not enough: another view could still lie over the
            // meter and take the touch.
            EXPECT_TRUE(uitap::Reachable(host, *meter)) << "a finger misses the meter at " << m.x() << "," << m.y();
        }
    };
    check("board page", 64);
    tapRow(tools(editor), 4);  // "select"
    ASSERT_EQ(toolbar->status(), 1);
    check("meter page", 64);
    tapRow(tools(editor), 2);  // "move"
    ASSERT_EQ(toolbar->status(), 2);
    check("move page", 64);
    // The zoom row exists on the meter page. On the move page row 3 would be a step to the right,
    // so the way leads back first.
    tapRow(tools(editor), 1);  // "return"
    tapRow(tools(editor), 3);  // "zoom"
    ASSERT_EQ(toolbar->status(), 3);
    check("zoom page", 64);
    // Entered from the zoom page, so full screen is checked with a meter selected and not just
    // from the starting page.
    tapRow(tools(editor), 0);  // "full screen"
    ASSERT_TRUE(toolbar->isFullScreen());
    check("full screen", 0);
}

TEST_F(Editor, AHiddenToolBarLeavesTheBoardItsColumnAndShownAgainTakesItBack) {
    fake.add(1, metertest::Pos(0.5f, 0, 1, 0.5f));  // the top-right quarter, where the tool bar floats
    auto editor = open(Id(7));
    auto bar = editor->barView.lock();
    ASSERT_TRUE(bar);
    // The width with the tool bar shown, kept as the measure for both changes: the board must get
    // wider than this without the bar and return to it afterwards.
    const double narrow = boardOnScreen(*editor->meterBoardView).width();
    // The bar's right button is a toggle; the same tap further down brings the tool bar back.
    ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
    ASSERT_TRUE(editor->toolbarContainerView->hidden());
    host.render();
    const ui::Rect wide = boardOnScreen(*editor->meterBoardView);
    EXPECT_GT(wide.width(), narrow);
    EXPECT_LE(wide.maxX(), 320 + 1e-6);
    EXPECT_NEAR(wide.y(), 64, 1e-6);
    EXPECT_NEAR(onScreen(*editor->previewCaption).y(), wide.maxY(), 1e-6) << "the caption stays right under the board";
    ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
    ASSERT_FALSE(editor->toolbarContainerView->hidden());
    host.render();
    EXPECT_NEAR(boardOnScreen(*editor->meterBoardView).width(), narrow, 1e-6);
    EXPECT_FALSE(onScreen(*editor->meterBoardView->meterViews()[0]).intersects(onScreen(*editor->toolbarContainerView)));
}

TEST_F(Editor, AMeterPrintedNarrowerThanItsItemPreviewsOnItsDialUnderACaptionSayingSo) {
    auto& info = AddBatteryMeter();
    auto editor = open(Id(7));
    // Checks that all four preview values lie between 0 and `hi`. `cur` is two thirds of the dial:
    // 16 gives 32/3, about 10.67, while two thirds of the item's own 65.535 would be about 43.69,
    // far off the scale.
    const auto expectOnScale = [&](double hi, double cur) {
        // Fetches the meter's view anew on each call, so the second check does not depend on the
        // view that existed before the meter's page was opened.
        const KSVIMeterMonitorValue& shown = editor->meterBoardView->meterViews()[0]->monitorValueMgr().curValue();
        const struct {
            const char* what;
            bool has;
            std::shared_ptr<DEZUVMonitorItemValue> value;
        } values[] = {{"current", shown.hasCur, shown.curValue},
                      {"minimum", shown.hasMin, shown.minValue},
                      {"maximum", shown.hasMax, shown.maxValue},
                      {"average", shown.hasAvg, shown.avgValue}};
        for (const auto& v : values) {
            // A failed ASSERT leaves this lambda, not the test around it. That is enough to keep
            // the null pointers below from being read.
            ASSERT_TRUE(v.has && v.value && v.value->dataValue) << v.what;
            EXPECT_GE(v.value->dataValue->dValue, 0) << v.what;
            EXPECT_LE(v.value->dataValue->dValue, hi) << v.what << " stands beyond the dial's end";
        }
        EXPECT_NEAR(shown.curValue->dataValue->dValue, cur, 1e-9) << "two thirds up the dial";
    };
    expectOnScale(16, 32.0 / 3);
    EXPECT_FALSE(editor->previewCaption->hidden());
    EXPECT_EQ(editor->previewCaption->text(), "KSVIMeterBoardEditViewController_preview");
    const ui::Rect caption = onScreen(*editor->previewCaption);
    EXPECT_GE(caption.y(), 0);
    EXPECT_LE(caption.maxY(), host.window().size().height) << "the caption is off the window";

    // The dial's end lowered on the meter's page: the preview follows it.
    tapRow(tools(editor), 4);  // "select"
    tapRow(tools(editor), 8);  // "meter detail"
    auto detail = std::dynamic_pointer_cast<KSVIMeterDetailViewController>(top());
    ASSERT_TRUE(detail);
    auto table = std::dynamic_pointer_cast<KSVIMeterDetailNumTableViewController>(detail->contentController());
    ASSERT_TRUE(table);
    ASSERT_TRUE(uitap::TypeInto(host, *table->maxValueTextField, "8"));
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(detail->titleView->subviews().front());
    ASSERT_TRUE(bar);
    ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
    ASSERT_EQ(top(), editor);
    // The store must hold the new end first; the preview is then expected at two thirds of 8,
    // about 5.33, and none of the old values above 8 may remain.
    EXPECT_DOUBLE_EQ(info.baseInfo->maxValue->dValue, 8);
    expectOnScale(8, 16.0 / 3);
}

TEST_F(Editor, TheBarButtonHidesAndShowsTheToolBar) {
    auto editor = open(Id(7));
    // Calls the button's action without a tap, so this covers the switching alone: two calls bring
    // back the first state.
    editor->hideMyTool();
    EXPECT_TRUE(editor->toolbarContainerView->hidden());
    editor->hideMyTool();
    EXPECT_FALSE(editor->toolbarContainerView->hidden());
}

TEST_F(Editor, OpeningTheMonitorItemPickerAndUnknownCodesChangeNothing) {
    auto editor = open(Id(7));
    editor->viMeterBoardEditToolBarViewController(*editor->toobarController(), 2);
    host.advance(1);
    EXPECT_EQ(top()->sceneIdentifier(), "KSVIMonitorItemSelViewController");
    // Goes back without picking an item, so opening the picker must not have added a meter or
    // marked the board as changed.
    nav->popToViewController(editor, false);
    // The tool bar's pages report codes 1 to 27, so 0 and 28 are the nearest values on either
    // side; -1 and 99 lie further out.
    for (int code : {0, 28, -1, 99}) editor->viMeterBoardEditToolBarViewController(*editor->toobarController(), code);
    EXPECT_FALSE(editor->isEdited);
    EXPECT_EQ(top(), editor);
}

}  // namespace
