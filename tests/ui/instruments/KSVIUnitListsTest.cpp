// The board lists: the account's boards, a vehicle's boards and the picker
// of boards a vehicle does not have yet.
#include <unistd.h>

#include <filesystem>

#include "VIScreensFixture.h"
#include "platform/ui/Resources.h"
#include "platform/ui/TextLayout.h"
#include "ui/instruments/KSVICells.h"
#include "ui/instruments/KSVIMeterBoardEditViewController.h"
#include "ui/instruments/KSVIUnitSelViewController.h"
#include "ui/instruments/KSVIUnitsViewController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"

using namespace vitest;
namespace fs = std::filesystem;

namespace {

// Stands in for the screen that opens a list or a picker. It counts change reports instead of
// keeping a flag, so a test can tell one report from two, and it keeps the picked ids in the order
// they came.
struct ListClient : KSVIUnitsViewControllerDelegate, KSVIUnitSelViewControllerDelegate {
    int changed = 0;
    std::vector<_DEZUVUuid_t> picked;
    void uintsChangedInVIUnitsViewController(KSVIUnitsViewController&) override { ++changed; }
    void viUnitSelViewController(KSVIUnitSelViewController&, const _DEZUVUuid_t& id) override { picked.push_back(id); }
};

// Each test starts with the same three account boards and no vehicle of its own making; tests that
// need vehicles fill fake.vehicles before they open a list, or leave the open list and open a new
// one.
struct UnitLists : VIScreens {
    std::shared_ptr<ListClient> client = std::make_shared<ListClient>();
    // An editor stand-in: the list only sets its delegate and board id.
    std::shared_ptr<KSVIMeterBoardEditViewController> editor = std::make_shared<KSVIMeterBoardEditViewController>();

    void SetUp() override {
        VIScreens::SetUp();
        fake.addUnit(1, "Daily");
        // The empty title is deliberate: the row for this board is expected to show the key
        // KSVIMeterBoardTitle_NoTitle rather than a blank line.
        fake.addUnit(2, "");
        fake.addUnit(3, "Track");
    }
    // An all-zero id opens the account's boards, and any other id the boards of that vehicle. The
    // id and the delegate are set before the list is shown, so they are in place when it first
    // reads its rows.
    std::shared_ptr<KSVIUnitsViewController> openList(const _DEZUVUuid_t& vehicle) {
        auto list = make<KSVIUnitsViewController>("KSVIUnitsViewController");
        list->vehicleUuid = vehicle;
        list->delegate = client;
        show(list);
        return list;
    }
    // Collects the text under one tag, 100 for the title and 101 for the use line, from every row
    // of section 0. It asks the data source itself, so a row need not be on screen to be read.
    std::vector<std::string> rows(ui::TableView& table, int tag) {
        std::vector<std::string> out;
        for (int r = 0; r < table.numberOfRows(0); ++r) {
            auto cell = table.dataSource()->cellForRow(table, {0, r});
            out.push_back(KSVICellText(*cell, tag));
        }
        return out;
    }
};

TEST_F(UnitLists, AccountRowsCountTheVehiclesThatHaveEachBoard) {
    // The string table is shared by the whole process, so a test that fills it clears it at its
    // end. Other tests compare against bare keys, which is what an empty table gives.
    ui::Strings::shared().set("UnitUseStatusFormat", "in %d vehicles");
    auto list = openList({});
    EXPECT_EQ(rows(*list->unitTableView, 100),
              (std::vector<std::string>{"Daily", "KSVIMeterBoardTitle_NoTitle", "Track"}));
    // No vehicles at all.
    EXPECT_EQ(rows(*list->unitTableView, 101), std::vector<std::string>(3, "UnitUseNullStatus"));
    nav->popToRootViewController(false);

    // Board 1 is in one vehicle, board 2 in none and board 3 in both, so the use lines must read
    // 1, the null status and 2. A list that counted only the first vehicle would show 1 for board
    // 3.
    fake.vehicles = {{Id(50), {Id(1), Id(3)}}, {Id(51), {Id(3)}}};
    list = openList({});
    EXPECT_EQ(rows(*list->unitTableView, 101),
              (std::vector<std::string>{"in 1 vehicles", "UnitUseNullStatus", "in 2 vehicles"}));
    ui::Strings::shared().clear();
}

// An account row's two lines, the title and "Used by 1 vehicle" under it,
// lie whole inside the row, above the separator at its foot; a vehicle's
// rows, a title alone, keep the usual height.
TEST_F(UnitLists, AccountRowsHoldTheirUseLineAboveTheSeparator) {
    ui::Strings::shared().set("UnitUseStatusFormat", "Used by %d vehicle");
    fake.vehicles = {{Id(50), {Id(1), Id(3)}}};
    for (const bool account : {true, false}) {
        SCOPED_TRACE(account ? "the account's boards" : "a vehicle's boards");
        auto list = openList(account ? _DEZUVUuid_t{} : Id(50));
        // The cells are taken from the table below, not from its data source, so the list has to
        // be drawn first for them to exist with their final heights.
        host.render();
        auto& table = *list->unitTableView;
        ASSERT_GT(table.numberOfRows(0), 0);
        for (int r = 0; r < table.numberOfRows(0); ++r) {
            auto cell = table.cellForRow({0, r});
            ASSERT_TRUE(cell) << "row " << r << " is not shown";
            EXPECT_DOUBLE_EQ(cell->bounds().height(), account ? 54 : 44);
            for (const int tag : {100, 101}) {
                auto label = std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(tag));
                if (!account && tag == 101) {
                    EXPECT_FALSE(label) << "a vehicle's row has no use line";
                    continue;
                }
                ASSERT_TRUE(label) << tag;
                // The label's frame is brought into the cell's own coordinates, so the offsets of
                // views between the two are counted before it is compared with the row's height.
                const ui::Rect at = label->convertRect(label->bounds(), cell.get());
                EXPECT_GE(at.y(), 0) << label->text();
                EXPECT_LE(at.maxY(), cell->bounds().height()) << "\"" << label->text() << "\" runs under the row's foot";
            }
        }
        nav->popToRootViewController(false);
        host.render();
    }
    ui::Strings::shared().clear();
}

TEST_F(UnitLists, AVehicleListShowsThatVehiclesBoardsInItsOrder) {
    // The vehicle holds its boards in the reverse of the account's order, so a list that merely
    // filtered the account's boards would give Daily before Track and fail.
    fake.vehicles = {{Id(50), {Id(3), Id(1)}}};
    auto list = openList(Id(50));
    EXPECT_EQ(rows(*list->unitTableView, 100), (std::vector<std::string>{"Track", "Daily"}));
}

TEST_F(UnitLists, ABoardMadeFromAVehicleListLandsAtTheEndOfItsBoardsAndOfTheList) {
    fake.vehicles = {{Id(50), {Id(3), Id(1)}}};
    auto list = openList(Id(50));
    // The account must hold board 4 before the list is told of it, because the fake looks up a
    // vehicle's board by its id among the account's boards.
    fake.addUnit(4, "New");
    // Called directly in the editor's place. The vehicle has two boards, so the end of its list is
    // position 2, which is the number the log entry carries.
    list->viMeterBoardEditViewControllerAddedUnit(*editor, Id(4));
    EXPECT_EQ(fake.vehicles[0].units, (std::vector<_DEZUVUuid_t>{Id(3), Id(1), Id(4)}));
    EXPECT_TRUE(fake.logged("insert:4@2"));
    EXPECT_EQ(rows(*list->unitTableView, 100), (std::vector<std::string>{"Track", "Daily", "New"}));
    list->goBack();
    host.advance(1);
    EXPECT_EQ(client->changed, 1);

    // The account's list appends it without installing it anywhere.
    fake.log.clear();
    list = openList({});
    fake.addUnit(5, "Newer");
    list->viMeterBoardEditViewControllerAddedUnit(*editor, Id(5));
    EXPECT_FALSE(fake.logged("insert:5@2"));
    EXPECT_EQ(rows(*list->unitTableView, 100).back(), "Newer");
}

TEST_F(UnitLists, ANewBoardTheVehicleRefusesIsSaidAndNotListed) {
    // The editor keeps the new board's picture in the work folder.
    const fs::path docs = fs::temp_directory_path() / ("kv_vi_lists_" + std::to_string(::getpid()));
    fs::create_directories(docs / "Kestrovane");
    StaticTools::setAppDocDir(docs.string());
    fake.vehicles = {{Id(50), {Id(3), Id(1)}}};
    // Only putting the board into the vehicle is refused. Creating it still succeeds, so the
    // failure comes after the editor has closed, when the list tries to insert the board.
    fake.refused = {"insert"};
    auto list = openList(Id(50));
    tapView(*list->barView.lock()->rightBtn());
    tapMenuItem(0);  // "Add": the editor makes a new board
    auto editor = std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(top());
    ASSERT_TRUE(editor);
    // The fake numbers created boards from 100, so this id shows the editor is working on a board
    // that was created, not on one of the three from SetUp.
    ASSERT_EQ(editor->unitUuid, Id(100));
    fake.findUnit(Id(100))->title = "New";        // named: kept, not discarded as empty
    tapView(*editor->barView.lock()->leftBtn());  // back: the board is reported added
    EXPECT_EQ(top(), list);
    EXPECT_TRUE(fake.logged("insert refused:100"));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(rows(*list->unitTableView, 100), (std::vector<std::string>{"Track", "Daily"}));
    EXPECT_EQ(fake.vehicles[0].units, (std::vector<_DEZUVUuid_t>{Id(3), Id(1)}));
    closeAlerts();
    tapView(*list->barView.lock()->leftBtn());
    EXPECT_EQ(client->changed, 0) << "the vehicle's boards did not change";
    fs::remove_all(docs);
}

TEST_F(UnitLists, ARenamedBoardIsRefreshedInPlaceAndLeavingReportsTheChangeOnce) {
    auto list = openList({});
    list->goBack();
    host.advance(1);
    // The client lives through both lists of this test, so the final count of 1 belongs to the
    // second list alone.
    EXPECT_EQ(client->changed, 0);  // nothing changed

    list = openList({});
    // Index 1 is board 2, the untitled one. The store is changed first and the list told after,
    // since the list has to read the new title from there.
    fake.units[1].title = "Renamed";
    list->viMeterBoardEditViewControllerUpdatedUnit(*editor, Id(2));
    EXPECT_EQ(rows(*list->unitTableView, 100)[1], "Renamed");
    list->goBack();
    host.advance(1);
    EXPECT_EQ(client->changed, 1);
}

TEST_F(UnitLists, DeletingKeepsTheRowWhenTheFacadeRefuses) {
    fake.removeAnswer = false;
    auto list = openList({});
    // Choice 1 is the menu's "Delete", which only puts the table into editing. Nothing is removed
    // until commitDelete.
    list->seledUnit(1);
    EXPECT_TRUE(list->unitTableView->editing());
    list->commitDelete(*list->unitTableView, {0, 0});
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    // The array and the table's row count are checked separately because they must stay in step,
    // and isEdited must stay false or leaving would report a change that never happened.
    EXPECT_EQ(list->unitArray.size(), 3u);
    EXPECT_EQ(list->unitTableView->numberOfRows(0), 3);
    EXPECT_FALSE(list->isEdited);
    closeAlerts();

    fake.removeAnswer = true;
    list->commitDelete(*list->unitTableView, {0, 0});
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_TRUE(fake.logged("remove:1"));
    EXPECT_EQ(rows(*list->unitTableView, 100), (std::vector<std::string>{"KSVIMeterBoardTitle_NoTitle", "Track"}));
    list->finishEdit();
    EXPECT_FALSE(list->unitTableView->editing());
    list->goBack();
    host.advance(1);
    EXPECT_EQ(client->changed, 1);
}

// A delete while a board's picture goes up (the boards refuse every write
// for that moment) is no failure: nothing is said, and the board goes once
// the boards answer again, found by its id however the rows moved.
TEST_F(UnitLists, ADeleteWhileTheBoardsAreBusyGoesThroughOnceTheyAnswer) {
    auto list = openList({});
    list->seledUnit(1);
    // While busy, the fake's removeUnit answers false just as a true refusal does. Only
    // boardsBusy() tells the two apart, so the list has to ask it before it shows an alert.
    fake.busy = true;
    list->commitDelete(*list->unitTableView, {0, 0});
    EXPECT_TRUE(alertTitles().empty()) << "a busy moment said as a failure";
    EXPECT_EQ(list->unitArray.size(), 3u);
    // Clears the busy state and then calls each waiting observer whose owner is still alive, which
    // is where the delayed delete runs.
    fake.readableAgain();
    EXPECT_TRUE(alertTitles().empty());
    EXPECT_EQ(fake.units.size(), 2u);
    EXPECT_EQ(rows(*list->unitTableView, 100), (std::vector<std::string>{"KSVIMeterBoardTitle_NoTitle", "Track"}));
    fake.log.clear();
    // The fake keeps its observers after calling them, so the list is called a second time here.
    // It must have dropped the pending delete by then, or a new "remove" entry would land in the
    // cleared log.
    fake.readableAgain();
    EXPECT_TRUE(fake.log.empty()) << "a later answer of the boards deleted again";
}

TEST_F(UnitLists, AVehicleListDeletesFromTheVehicleOnly) {
    fake.vehicles = {{Id(50), {Id(3), Id(1)}}};
    auto list = openList(Id(50));
    // Row 1 is board 1, because the vehicle's order is 3, 1. The account keeps all three boards,
    // and only the vehicle's own list shrinks to board 3.
    list->commitDelete(*list->unitTableView, {0, 1});
    EXPECT_TRUE(fake.logged("removeInVehicle:1"));
    EXPECT_EQ(fake.units.size(), 3u);
    EXPECT_EQ(fake.vehicles[0].units, std::vector<_DEZUVUuid_t>{Id(3)});
}

TEST_F(UnitLists, AddingOpeningAndDeletingNeedALogin) {
    fake.logined = false;
    auto list = openList({});
    list->seledUnit(0);
    list->didSelectRow(*list->unitTableView, {0, 1});
    list->commitDelete(*list->unitTableView, {0, 0});
    EXPECT_EQ(alertTitles(), std::vector<std::string>(3, "NoOperator_DemoUser"));
    // The fake logs a removal before it decides the answer, so an empty log shows that the delete
    // was stopped before it reached the facade.
    EXPECT_TRUE(fake.log.empty());
    EXPECT_EQ(list->unitArray.size(), 3u);
    EXPECT_EQ(top(), list);
}

TEST_F(UnitLists, TheMenuAddsANewBoardAndARowOpensItsBoardInTheEditor) {
    auto list = openList({});
    list->goMore();
    ASSERT_FALSE(host.recorder().menus.empty());
    // The order matters: the position in this menu is the number seledUnit receives, 0 for "Add"
    // and 1 for "Delete".
    EXPECT_EQ(host.recorder().menus.back(), (std::vector<std::string>{"Add", "Delete"}));
    host.chooseMenuItem(0);
    host.advance(1);
    auto opened = std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(top());
    ASSERT_TRUE(opened);
    // The list must be the editor's delegate, as that is how it hears of added and renamed boards.
    EXPECT_EQ(opened->delegate.lock(), list);
    nav->popToViewController(list, false);

    list->didSelectRow(*list->unitTableView, {0, 2});
    host.advance(1);
    opened = std::dynamic_pointer_cast<KSVIMeterBoardEditViewController>(top());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->unitUuid, Id(3));
}

TEST_F(UnitLists, ThePickerOffersOnlyBoardsTheVehicleHasNot) {
    // Vehicle 50 lacks boards 1 and 3, while vehicle 51 has all three and leaves nothing to offer.
    fake.vehicles = {{Id(50), {Id(2)}}, {Id(51), {Id(1), Id(2), Id(3)}}};
    auto picker = make<KSVIUnitSelViewController>("KSVIUnitSelViewController");
    picker->curVehicleUuid = Id(50);
    picker->delegate = client;
    show(picker);
    EXPECT_EQ(rows(*picker->unitTableView, 100), (std::vector<std::string>{"Daily", "Track"}));
    // The row counts within the offered boards, not the account's: row 1 here is board 3, where
    // the account's second board is 2.
    picker->didSelectRow(*picker->unitTableView, {0, 1});
    host.advance(1);
    EXPECT_EQ(client->picked, std::vector<_DEZUVUuid_t>{Id(3)});
    EXPECT_EQ(top(), rootPage);

    auto full = make<KSVIUnitSelViewController>("KSVIUnitSelViewController");
    full->curVehicleUuid = Id(51);
    show(full);
    EXPECT_EQ(full->unitTableView->numberOfRows(0), 0);
}

// A picker with nothing left to offer says so, and names the ways to get a
// board as the tab's menu names them; one with boards to offer says nothing.
TEST_F(UnitLists, APickerWithNothingToOfferSaysHowToGetABoard) {
    // The real texts are loaded because the note's wording and its fit are checked, which bare
    // keys could not show.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    fake.vehicles = {{Id(50), {Id(2)}}, {Id(51), {Id(1), Id(2), Id(3)}}};
    auto some = make<KSVIUnitSelViewController>("KSVIUnitSelViewController");
    some->curVehicleUuid = Id(50);
    show(some);
    host.render();
    ASSERT_TRUE(some->emptyNote);
    // The note exists in both pickers, so the test looks at whether it is shown, not at whether it
    // was made.
    EXPECT_FALSE(uitap::Shown(*some->emptyNote)) << "a note over a list with rows";
    nav->popToRootViewController(false);
    host.advance(1);

    auto full = make<KSVIUnitSelViewController>("KSVIUnitSelViewController");
    full->curVehicleUuid = Id(51);
    show(full);
    host.render();
    ASSERT_TRUE(full->emptyNote);
    EXPECT_TRUE(uitap::Shown(*full->emptyNote)) << "an empty picker without a word";
    const std::string note = full->emptyNote->text();
    EXPECT_EQ(note, ui::Strings::shared().text("KSVIUnitSelEmpty"));
    for (const char* way : {"AddUnitCreate", "AddUnitFromNet"})
        EXPECT_NE(note.find("\"" + ui::Strings::shared().text(way) + "\""), std::string::npos) << way;
    // Whole at its own size, under the bar.
    ui::TextStyle wrapped = full->emptyNote->style();
    // The fit is measured with word wrapping. If the text did not fit the label's box at its own
    // size, the fitted font would come out smaller than the style's.
    wrapped.lineBreak = ui::LineBreak::WordWrap;
    const ui::Size box = full->emptyNote->bounds().size;
    EXPECT_EQ(ui::TextLayout::fitted(note, box, wrapped).font.size, wrapped.font.size) << "shrunk to fit";
    EXPECT_GE(full->emptyNote->convertRect(full->emptyNote->bounds(), nullptr).y(), 64);
    ui::Strings::shared().clear();
}

}  // namespace
