// The board editor on the running facade with the demo back end: a board
// designed from scratch, level changes and deletion on stored meters, and
// the reviewed pictures of the editor with each tool-bar page.
// KV_UI_UPDATE_REFERENCES=1 writes the pictures for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/facade/DOZERUZDashBoard.h"
#include "client/facade/DOZERUZMeter.h"
#include "client/facade/DOZERUZMeterPosInfo.h"
#include "client/facade/DOZERUZMgr.h"
#include "client/facade/DOZERUZUnitIdxInfo.h"
#include "tests/ui/instruments/VIEditorClient.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "tests/client/facade/FacadeTestKit.h"
#include "tests/ui/ScreenDemoKit.h"
#include "ui/instruments/KSVIGraphicTypeSelViewController.h"
#include "ui/instruments/KSVIMeterBoardEditViewController.h"
#include "ui/instruments/KSVIMeterDetailNumTableViewController.h"
#include "ui/instruments/KSVIMeterDetailViewController.h"
#include "ui/instruments/KSVIMonitorItemSelViewController.h"
#include "ui/instruments/KSVIScenes.h"
#include "ui/shell/StaticTools.h"

namespace {

namespace fs = std::filesystem;
using vitest::EditorClient;
using vitest::ReadFile;

// Monitor item id shared by the stored meters, the picker search and the four-quarter board, so
// the tests look for the same item that they store.
constexpr uint32_t kEngineSpeed = 1051;

// Fixture for the board editor on a started facade. Each test gets a fresh instance, opens the
// editor through open, drives it through act or tapTool, then checks three places: the editor's
// own state, the stored unit read back through vi, and the calls recorded by client.
class BoardEditorDemo : public uidemo::ScreenDemoTest<facadetest::FacadeTest> {
protected:
    // The order matters: the base set-up and Start come first, because the steps after them use
    // m_dir and the global manager. A failed Start ends the set-up here, and gtest then skips the
    // test body.
    void SetUp() override {
        FacadeTest::SetUp();
        ASSERT_TRUE(Start());
        // The string table is shared by the whole process. Clearing it here drops texts left by a
        // picture test that stopped at a failed assertion before its own clear at the end.
        ui::Strings::shared().clear();
        KSVIScenes::registerAll();
        StaticTools::setAppDocDir(m_dir + "/docs");
        fs::create_directories(m_dir + "/docs/Kestrovane");
        ShowHost();
        vi = DEZUVGlobalMgr::getInstance()->viMgr();
    }
    // Pushes an editor for the given unit and returns it with its view loaded and drawn. The
    // delegate and unit are set before the push, so they are in place when the view loads. With an
    // empty uuid the editor makes a new unit, whose id the caller reads from unitUuid afterwards.
    std::shared_ptr<KSVIMeterBoardEditViewController> open(const _DEZUVUuid_t& unit) {
        auto editor = ui::Scenes::shared().instantiateAs<KSVIMeterBoardEditViewController>(
            "mgr_vi", "KSVIMeterBoardEditViewController");
        editor->delegate = client;
        editor->unitUuid = unit;
        nav->pushViewController(editor, false);
        host->pump();
        editor->view();
        host->render();
        return editor;
    }
    // A stored board with a round and a half-round engine-speed meter.
    _DEZUVUuid_t boardWithTwoMeters() {
        // Same size as the board the editor makes from scratch, 320 by 568.
        DOZERUZDashBoard board;
        board.dialWidth = 320;
        board.dialHeight = 568;
        const _DEZUVUuid_t unit = vi->createUnitWithDashBoard(&board, std::string("Two meters"), std::nullopt, 0);
        DOZERUZMeterPosInfo a;
        // The ratios are fractions of the board's width and height. Here 0.05 to 0.55 of 320 is 16
        // to 176, and 0.05 to 0.33 of 568 is about 28 to 187, so the meter is nearly square. The
        // second starts at about 227 down, so the two don't overlap.
        a.leftVertexRatio = 0.05f, a.rightVertexRatio = 0.55f, a.topVertexRatio = 0.05f, a.bottomVertexRatio = 0.33f;
        DOZERUZMeterPosInfo b;
        b.leftVertexRatio = 0.3f, b.rightVertexRatio = 0.95f, b.topVertexRatio = 0.4f, b.bottomVertexRatio = 0.77f;
        // The argument after the item id is the graphic type, 1 here and 2 below. EXPECT is used
        // because gtest's ASSERT macros can't be used in a function that returns a value.
        EXPECT_FALSE(StaticTools::isNullUuid(vi->createMeterWithPosInfo(&a, kEngineSpeed, 1, true, 0, unit)));
        EXPECT_FALSE(StaticTools::isNullUuid(vi->createMeterWithPosInfo(&b, kEngineSpeed, 2, true, 1, unit)));
        return unit;
    }
    // Sends a tool-bar command by calling the editor's delegate method directly, without a touch,
    // then advances the host so that its effects can settle. It works whichever tool-bar page is
    // showing.
    void act(const std::shared_ptr<KSVIMeterBoardEditViewController>& editor, int code) {
        editor->viMeterBoardEditToolBarViewController(*editor->toobarController(), code);
        host->advance(1);
    }
    // A finger on a row of the tool bar's page.
    void tapTool(const std::shared_ptr<KSVIMeterBoardEditViewController>& editor, int row) {
        // Unlike act, this goes through hit testing. The host renders first so that the row's
        // rectangle matches the layout on display, and the tap lands at the centre of that
        // rectangle.
        ui::TableView& table = *editor->toobarController()->tableView();
        host->render();
        const ui::Rect r = table.convertRect(table.rectForRow({0, row}), nullptr);
        host->tap({r.x() + r.width() / 2, r.y() + r.height() / 2});
        host->advance(1);
    }
    // The texts the pictures show in place of their keys.
    static void setPictureTexts() {
        // Both picture tests call this before opening the editor, so the texts are there for the
        // first drawing. The value titles end in a space.
        const std::pair<const char*, const char*> texts[] = {
            {"KSVIMeterBoardEditViewController_title", "Board editor"},
            {"KSVIMeterBoardEditViewController_preview", "Preview values, not live readings"},
            {"KSVIVALUE_TITLE_CUR", "Cur "},
            {"KSVIVALUE_TITLE_AVG", "Avg "},
            {"KSVIVALUE_TITLE_MIN", "Min "},
            {"KSVIVALUE_TITLE_MAX", "Max "},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
    }
    std::shared_ptr<ui::ViewController> top() const { return nav->topViewController(); }
    // Uses EXPECT so that a mismatch in one picture still lets the later ones be compared. The
    // reason filled in by the host is printed only on failure.
    void expectReference(const char* name) {
        std::string why;
        EXPECT_TRUE(host->matchesReference(name, &why)) << why;
    }

    std::shared_ptr<DOZERUZMgr> vi;
    // Created with the fixture, so its added and updated lists start empty in each test.
    std::shared_ptr<EditorClient> client = std::make_shared<EditorClient>();
};

TEST_F(BoardEditorDemo, ABoardDesignedFromScratchGetsThePictureJustWrittenAsItsSample) {
    auto editor = open({});
    const _DEZUVUuid_t unit = editor->unitUuid;
    ASSERT_FALSE(StaticTools::isNullUuid(unit));
    DOZERUZDashBoard board;
    ASSERT_TRUE(vi->getUnit(unit, &board));
    EXPECT_EQ(board.dialWidth, 320);
    EXPECT_EQ(board.dialHeight, 568);

    // The engine-speed meter, from the monitor-item picker.
    act(editor, 2);
    auto items = std::dynamic_pointer_cast<KSVIMonitorItemSelViewController>(top());
    ASSERT_TRUE(items);
    int row = -1;
    // Picker rows follow the raw item index, so the index found here serves as the row. The loop
    // ends at the first match; with no match row stays -1 and the next assertion stops the test.
    for (int r = 0; r < vi->getRawMonitorItemCnt() && row < 0; ++r) {
        DEZUVMonitorItem item;
        if (vi->getRawMonitorItemByItemIdx(&item, r) && item.itemId == kEngineSpeed) row = r;
    }
    ASSERT_GE(row, 0);
    items->didSelectRow(*items->tableView, {0, row});
    host->advance(1);
    // Choosing an item returns to the editor, stores one meter and leaves it selected: board and
    // tool bar both report status 1, and scrolling is off.
    ASSERT_EQ(top(), editor);
    ASSERT_EQ(vi->getMeterCntInUnit(unit), 1);
    EXPECT_EQ(editor->meterBoardView->status(), 1);
    EXPECT_EQ(editor->toobarController()->status(), 1);
    EXPECT_FALSE(editor->myContentScrollView->scrollEnabled());
    // Kept for the rest of the test, so that the later type and range checks follow this same
    // meter.
    const _DEZUVUuid_t meter = editor->meterBoardView->getSeledMeterUuid();
    EXPECT_EQ(vi->getMeterGraphicType(meter, unit), 1);

    // Half-round, from the graphic-type picker.
    act(editor, 23);
    auto types = std::dynamic_pointer_cast<KSVIGraphicTypeSelViewController>(top());
    ASSERT_TRUE(types);
    EXPECT_EQ(types->monitorItemId, kEngineSpeed);
    // A row is a position in the picker's list, not the type number, so type 2 has to be looked
    // up.
    int typeRow = -1;
    for (size_t i = 0; i < types->graphicTaypeValues.size(); ++i)
        if (types->graphicTaypeValues[i].type == 2) typeRow = static_cast<int>(i);
    ASSERT_GE(typeRow, 0);
    types->didSelectRow(*types->tableView, {0, typeRow});
    host->advance(1);
    EXPECT_EQ(vi->getMeterGraphicType(meter, unit), 2);

    // Its range, in the meter detail.
    act(editor, 24);
    auto detail = std::dynamic_pointer_cast<KSVIMeterDetailViewController>(top());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->sceneIdentifier(), "KSVIMeterDetailNumViewController");
    auto table = std::dynamic_pointer_cast<KSVIMeterDetailNumTableViewController>(detail->contentController());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->graphiceType, 2);
    // The fields hold text, and goFinish turns it into stored numbers: "6000" is read back as
    // maxValue 6000 and "6" as scaleCnt 6.
    table->minValueTextField->setText(std::string("0"));
    table->maxValueTextField->setText(std::string("6000"));
    table->mainScaleCntTextField->setText(std::string("6"));
    detail->goFinish();
    host->advance(1);
    ASSERT_EQ(top(), editor);
    DOZERUZMeter stored;
    ASSERT_TRUE(vi->getMeterInfo(meter, &stored, unit));
    EXPECT_EQ(stored.baseInfo->maxValue->nValue, 6000);
    EXPECT_EQ(stored.baseInfo->scaleCnt, 6);
    // Saving the detail must not undo the type chosen before it.
    EXPECT_EQ(vi->getMeterGraphicType(meter, unit), 2);

    // Leaving the editor reports the new unit once as added. The picture file it writes must
    // match, byte for byte, the sample file the unit points to.
    editor->goBack();
    host->advance(1);
    EXPECT_EQ(client->added, std::vector<_DEZUVUuid_t>{unit});
    const std::string written = ReadFile(KSVIMeterBoardEditViewController::samplePicPath());
    ASSERT_FALSE(written.empty());
    DOZERUZUnitIdxInfo info;
    ASSERT_TRUE(vi->getUnit(unit, &info));
    const std::string sample = info.samplePicFilePath.value_or("");
    ASSERT_FALSE(sample.empty());
    EXPECT_EQ(ReadFile(sample), written);
}

TEST_F(BoardEditorDemo, OnlyALevelChangeSavesAndReportsNothing) {
    const _DEZUVUuid_t unit = boardWithTwoMeters();
    DOZERUZMeter first;
    // Remembered before the change: code 22 raises the selected meter one level, so the meter at
    // index 0 must be found at index 1 afterwards.
    ASSERT_TRUE(vi->getMeterInfoAtMeterIdx(&first, 0, unit));
    auto editor = open(unit);
    act(editor, 4);
    EXPECT_EQ(editor->toobarController()->status(), 1);
    act(editor, 22);
    DOZERUZMeter top1;
    ASSERT_TRUE(vi->getMeterInfoAtMeterIdx(&top1, 1, unit));
    EXPECT_EQ(top1.uuid, first.uuid);  // the change is stored
    // The new order is already stored, yet the editor doesn't count as edited. That is why goBack
    // below neither notifies the client nor writes a picture.
    EXPECT_FALSE(editor->isEdited);
    editor->goBack();
    host->advance(1);
    EXPECT_TRUE(client->added.empty());
    EXPECT_TRUE(client->updated.empty());
    EXPECT_FALSE(fs::exists(KSVIMeterBoardEditViewController::samplePicPath()));
}

TEST_F(BoardEditorDemo, ADeletionShowsTheBoardPageAndTheBoardStaysStillUntilScrollingIsBack) {
    const _DEZUVUuid_t unit = boardWithTwoMeters();
    auto editor = open(unit);
    act(editor, 4);
    // Code 20 raises an alert, and answer 1 confirms the deletion, taking the count from two to
    // one. The title is compared with its key because no texts are set in this test.
    act(editor, 20);
    ASSERT_EQ(host->recorder().alerts.size(), 1u);
    EXPECT_EQ(host->recorder().alerts[0].title, "DelTishi");
    host->answerAlert(1);
    EXPECT_EQ(vi->getMeterCntInUnit(unit), 1);
    EXPECT_EQ(editor->meterBoardView->status(), 0);
    EXPECT_EQ(editor->toobarController()->status(), 0);
    // Deleting clears the selection and returns both statuses to 0 but doesn't bring scrolling
    // back. That takes selecting the remaining meter and then sending code 27.
    EXPECT_FALSE(editor->myContentScrollView->scrollEnabled());
    EXPECT_TRUE(editor->isEdited);
    act(editor, 4);
    act(editor, 27);
    EXPECT_TRUE(editor->myContentScrollView->scrollEnabled());
    editor->goBack();
    host->advance(1);
    // The unit existed before the editor opened, so it is reported as updated, not added.
    EXPECT_EQ(client->updated, std::vector<_DEZUVUuid_t>{unit});
}

TEST_F(BoardEditorDemo, AGraphicTypeEqualToTheCurrentOneIsNotAChange) {
    const _DEZUVUuid_t unit = boardWithTwoMeters();
    auto editor = open(unit);
    act(editor, 4);
    // This picker is never pushed; it only fills the sender argument of the delegate call.
    auto picker = ui::Scenes::shared().instantiateAs<KSVIGraphicTypeSelViewController>(
        "mgr_vi", "KSVIGraphicTypeSelViewController");
    // Code 4 selected the first meter, which was stored with type 1, so choosing 1 changes nothing
    // while 5 below does.
    editor->viGraphicTypeSelViewController(*picker, 1);
    EXPECT_FALSE(editor->isEdited);
    editor->viGraphicTypeSelViewController(*picker, 5);
    EXPECT_TRUE(editor->isEdited);
    EXPECT_EQ(vi->getMeterGraphicType(editor->meterBoardView->getSeledMeterUuid(), unit), 5);
}

TEST_F(BoardEditorDemo, PicturesOfEachToolBarPage) {
    setPictureTexts();
    const _DEZUVUuid_t unit = boardWithTwoMeters();
    auto editor = open(unit);
    // The pictures build on each other: each command acts on the state left by the one before, so
    // reordering them would change what the later references show.
    expectReference("vi_editor_board_page");
    act(editor, 4);
    expectReference("vi_editor_meter_page");
    act(editor, 5);
    expectReference("vi_editor_move_page");
    // No picture is taken between these three commands, so the zoom page reference shows their
    // combined result.
    act(editor, 14);
    act(editor, 15);
    act(editor, 16);
    expectReference("vi_editor_zoom_page");
    ui::Strings::shared().clear();
}

TEST_F(BoardEditorDemo, PicturesOfABoardOfAnotherShapeThanTheScreenWithAMeterInEachQuarter) {
    setPictureTexts();
    // As the data pack's ready-made board: 400 x 600, speed, engine speed,
    // load and coolant, one a quarter.
    DOZERUZDashBoard board;
    // Width to height is about 0.67 here, against 0.56 for a 320 by 568 board.
    board.dialWidth = 400;
    board.dialHeight = 600;
    const _DEZUVUuid_t unit = vi->createUnitWithDashBoard(&board, std::string("Engine"), std::nullopt, 0);
    const uint32_t items[] = {1052, kEngineSpeed, 1039, 1040};
    for (int i = 0; i < 4; ++i) {
        DOZERUZMeterPosInfo p;
        // The remainder gives the column and the integer division the row. For i = 2 that is left
        // 0 and top 0.5, the lower left quarter, so the meters fill the board row by row.
        p.leftVertexRatio = 0.5f * static_cast<float>(i % 2), p.rightVertexRatio = p.leftVertexRatio + 0.5f;
        p.topVertexRatio = 0.5f * static_cast<float>(i / 2), p.bottomVertexRatio = p.topVertexRatio + 0.5f;
        ASSERT_FALSE(StaticTools::isNullUuid(vi->createMeterWithPosInfo(&p, items[i], 1, true, i, unit)));
    }
    auto editor = open(unit);
    expectReference("vi_editor_quarters_board_page");
    // A real touch, so this also checks that the row on screen leads to the selected state, which
    // the other tests reach through act.
    tapTool(editor, 4);  // "select"
    ASSERT_EQ(editor->toobarController()->status(), 1);
    expectReference("vi_editor_quarters_meter_page");
    ui::Strings::shared().clear();
}

}  // namespace
