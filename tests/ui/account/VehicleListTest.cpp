/*
 * Drives the vehicle list, its delete mode, the add form, the editor and the choice screen against
 * the fake core. A test fills cars, calls open() to push and render the list, acts by taps or
 * direct calls, then checks row texts, alerts, the top screen and the call log. Expected texts are
 * mostly string keys; tests that need real words set or load them and clear the shared strings at
 * the end. Rendering or advancing the host between an action and its check lets the screens catch
 * up.
 */
#include "VehicleFixture.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextLayout.h"
#include "ui/account/KSKestrovaneController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSVehicleEditController.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/ui/LabelFitKit.h"
#include "platform/ui/Resources.h"
#include "ui/account/KSVehicleSelViewController.h"
#include "ui/shell/KSNaviBarView.h"

namespace {

// Rows are read by view tag: 100 is the title, 101 the plate and 102 the state. The choice screen
// uses 102 for its mark on the current vehicle.
struct VehicleList : VehicleScreens {
    std::string label(ui::TableView& table, int row, int tag) {
        auto cell = table.cellForRow({0, row});
        auto l = cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(tag)) : nullptr;
        return l ? l->text() : "<none>";
    }
    // Vehicles added before this call are in the rows. The fake tells no listener about a later
    // cars.add, so the table then has to be reloaded.
    std::shared_ptr<KSKestrovaneController> open() {
        auto list = push<KSKestrovaneController>("mgr_vehicle", "KSKestrovaneController");
        host.render();
        return list;
    }
};

}  // namespace

// Every row says a state: the current vehicle whether it is connected, any
// other whether it has an adapter paired to connect with once chosen.
TEST_F(VehicleList, RowsShowTitlePlateAndEveryVehiclesState) {
    // The number counts from 1, so row 2 is titled "Vehicle 3".
    ui::Strings::shared().set("VehicleDefTitleFormat", "Vehicle %d");
    cars.add("B-KV 1");
    cars.add().deviceInfo->btAddr = "0A-0B-0C-0D-0E-01";
    cars.add("HH-X 3");
    // The three rows now cover three states: no adapter, paired but not current, and current
    // without a connection.
    cars.current = FakeVehicles::id(2);
    auto list = open();
    auto& t = *list->vehicleTable;
    ASSERT_EQ(t.numberOfRows(0), 3);
    EXPECT_EQ(label(t, 2, 100), "Vehicle 3");
    EXPECT_EQ(label(t, 0, 101), "B-KV 1");
    EXPECT_EQ(label(t, 1, 101), "VehicleNoID");
    EXPECT_EQ(label(t, 0, 102), "VehicleNoAdapter");
    EXPECT_EQ(label(t, 1, 102), "VehiclePairedUnConnected");
    EXPECT_EQ(label(t, 2, 102), "VehicleUnConnected");
    // Set before the choice below, because the reload that the choice sets off reads it. Row 0
    // then turns from VehicleNoAdapter to VehicleConnected, and row 2 falls back to
    // VehicleNoAdapter.
    cars.connected = true;
    // The current vehicle changes: the list reloads and no row keeps its old state.
    KSVehicleServices::shared().selCurVehicle(FakeVehicles::id(0));
    host.render();
    EXPECT_EQ(label(t, 0, 102), "VehicleConnected");
    EXPECT_EQ(label(t, 1, 102), "VehiclePairedUnConnected");
    EXPECT_EQ(label(t, 2, 102), "VehicleNoAdapter");
    // Row 1 has a paired adapter, but being current takes precedence: it says VehicleConnected,
    // not the paired state.
    KSVehicleServices::shared().selCurVehicle(FakeVehicles::id(1));
    host.render();
    EXPECT_EQ(label(t, 0, 102), "VehicleNoAdapter");
    EXPECT_EQ(label(t, 1, 102), "VehicleConnected");
}

// A connection ended on the vehicle's page above the list, by taps: back on
// the list, its row no longer says it is connected; one that the core tells
// of while the list shows is said at once.
TEST_F(VehicleList, TheListSaysAConnectionThatChangedAboveItOrWhileItShows) {
    cars.add("A").deviceInfo->btAddr = "0A-0B-0C-0D-0E-01";
    cars.add("B");
    cars.current = FakeVehicles::id(0);
    cars.connected = true;
    cars.status = 3;
    auto list = open();
    auto& t = *list->vehicleTable;
    ASSERT_EQ(label(t, 0, 102), "VehicleConnected");
    ASSERT_EQ(uitap::TapRow(host, t, 0), "");
    auto editor = std::dynamic_pointer_cast<KSVehicleEditController>(top());
    ASSERT_TRUE(editor);
    auto flick = editor->contentController()->deviceConnectSwitch;
    ASSERT_TRUE(flick->isOn());
    tap(flick, "the connection switch");
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"KSVehicleDisConnectTishi"});
    // Changed before the answer is given, because the fake's disconnectVehicle only logs the
    // request and would otherwise leave the vehicle connected.
    cars.connected = false;  // the core's state once the disconnect is through
    cars.status = 0;
    // Answer 1 confirms and 0 cancels, as in the other alerts of these tests.
    ASSERT_TRUE(host.answerAlert(1));
    EXPECT_EQ(cars.calls.back(), "disconnect");
    closeAlerts();
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(editor->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    tap(bar->leftBtn(), "the vehicle page's back button");
    ASSERT_EQ(top(), list);
    // The vehicle is paired but still the current one, so it shows the current vehicle's wording
    // and not VehiclePairedUnConnected.
    EXPECT_EQ(label(t, 0, 102), "VehicleUnConnected");
    // The core connects it again while the list shows.
    cars.connected = true;
    cars.status = 3;
    // The listeners are called by hand: the current vehicle stays the same, so selCurVehicle would
    // tell nobody, and setting the fields alone notifies no screen.
    for (auto& w : cars.listeners)
        if (auto l = w.lock()) l->onVehicleStatusUpdated(FakeVehicles::id(0), nullptr);
    host.render();
    EXPECT_EQ(label(t, 0, 102), "VehicleConnected");
}

// In the words the app ships, a paired vehicle's longer state reads whole at
// the list's size, beside its title and plate, and beside the delete button
// in delete mode (on two lines there, never shrunk or cut).
TEST_F(VehicleList, APairedVehiclesStateReadsWholeBesideItsTitle) {
    // Widths depend on the words, so the shipped strings are loaded; measuring the bare keys would
    // prove nothing about them.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    cars.add("B-KV 1");
    cars.add("HH-X 3").deviceInfo->btAddr = "0A-0B-0C-0D-0E-01";
    cars.current = FakeVehicles::id(0);
    auto list = open();
    auto& t = *list->vehicleTable;
    // Looks the label up afresh at each call, since the row may have another cell or layout once
    // delete mode is on.
    auto part = [&t](int tag) {
        auto cell = t.cellForRow({0, 1});
        return cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(tag)) : nullptr;
    };
    auto readsWhole = [](const ui::Label& l) -> std::string {
        ui::TextStyle wrapped = l.style();
        // Wrapping is forced for the measurement, so a label style that truncates cannot hide the
        // height the whole text needs.
        wrapped.lineBreak = ui::LineBreak::WordWrap;
        const ui::Size box = l.bounds().size;
        const ui::Size needed = ui::TextLayout::measure(l.text(), {box.width, 1e7}, wrapped);
        const ui::Size line = ui::TextLayout::measure("M", {1e7, 1e7}, wrapped);
        if (needed.height > std::min(box.height, l.numberOfLines() * line.height) + 0.5)
            return "\"" + l.text() + "\" is cut in " + std::to_string(box.width);
        return {};
    };
    auto state = part(102);
    ASSERT_TRUE(state);
    ASSERT_EQ(state->text(), ui::Strings::shared().text("VehiclePairedUnConnected"));
    // The huge width keeps the text from wrapping, which gives its natural length on one line.
    const double oneLine = ui::TextLayout::measure(state->text(), {1e7, 1e7}, state->style()).width;
    EXPECT_LE(oneLine, state->bounds().width() + 0.5) << "the state does not fit one line beside the title";
    auto title = part(100);
    auto plate = part(101);
    ASSERT_TRUE(title && plate);
    EXPECT_EQ(labelfit::ReadsWhole(*title), "");
    EXPECT_EQ(labelfit::ReadsWhole(*plate), "");
    // Both rectangles are converted to a common space first, as bounds alone are relative to each
    // label.
    EXPECT_LE(title->convertRect(title->bounds(), nullptr).maxX(), state->convertRect(state->bounds(), nullptr).minX());

    tap(list->naviBarView->rightBtn(), "the list's menu button");
    // The menu item is found by its shown text, so the loaded wording is looked up here rather
    // than the key.
    ASSERT_EQ(uitap::ChooseFromMenu(host, ui::Strings::shared().text("VehiclesMgrOptDel"), [this] { host.advance(1); }),
              "");
    ASSERT_TRUE(list->isDeleteMode());
    host.render();
    state = part(102);
    ASSERT_TRUE(state);
    // Wrapped at its own size (a label of two lines never shrinks its text).
    EXPECT_EQ(state->numberOfLines(), 2);
    EXPECT_EQ(readsWhole(*state), "");
    title = part(100);
    ASSERT_TRUE(title);
    EXPECT_EQ(labelfit::ReadsWhole(*title), "");
    // The strings are shared by the whole process; clearing them lets later tests expect keys
    // again.
    ui::Strings::shared().clear();
}

// Delete mode needs at least two vehicles. The first row is guarded twice: canEditRow refuses it,
// and commitDelete asks nothing even when called for it directly.
TEST_F(VehicleList, OneVehicleRefusesDeleteModeAndTheFirstRowIsNeverDeleted) {
    cars.add("A");
    auto list = open();
    list->onSeledOpt(KSKestrovaneController::kOptDel);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KestrovaneOnlyOneVehicleNoDel"});
    EXPECT_FALSE(list->isDeleteMode());
    closeAlerts();

    cars.add("B");
    // Adding to the fake notifies nobody, so the list has to be told to count its rows again.
    list->vehicleTable->reloadData();
    list->onSeledOpt(KSKestrovaneController::kOptDel);
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_TRUE(list->isDeleteMode());
    EXPECT_FALSE(list->canEditRow(*list->vehicleTable, {0, 0}));
    EXPECT_TRUE(list->canEditRow(*list->vehicleTable, {0, 1}));
    list->commitDelete(*list->vehicleTable, {0, 0});
    EXPECT_TRUE(host.recorder().alerts.empty()) << "row 0 is never asked about";
    // Finish leaves delete mode; the menu opens again from the same button.
    list->finishEdit();
    EXPECT_FALSE(list->isDeleteMode());
    list->naviBarView->rightBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    // Exactly one menu, because the earlier options were passed straight to onSeledOpt without
    // opening one.
    ASSERT_EQ(host.recorder().menus.size(), 1u);
    EXPECT_EQ(host.recorder().menus[0], (std::vector<std::string>{"VehiclesMgrOptDel", "VehiclesMgrOptAdd"}));
}

// Always deletes row 1 and varies what the core says about it. The question changes only when that
// very vehicle is both current and connected.
TEST_F(VehicleList, DeleteAsksByTheVehiclesStateAndRemovesOnlyWhatTheCoreDeleted) {
    struct Case {
        int current;
        bool connected;
        bool coreDeletes;
        const char* question;
    };
    // In order: row 1 is current and connected, current but not connected, not current while the
    // other is connected, and finally a current id (102) that no vehicle has, with the core
    // refusing the delete.
    const Case cases[] = {
        {1, true, true, "KestrovaneConnectVehicleDelTiShi"},
        {1, false, true, "KestrovaneVehicleDelTiShi"},
        {0, true, true, "KestrovaneVehicleDelTiShi"},
        {2, false, false, "KestrovaneVehicleDelTiShi"},
    };
    for (const auto& c : cases) {
        // Emptying the store restarts the ids at 100 and 101, which FakeVehicles::id(c.current)
        // relies on in each case.
        cars.vehicles.clear();
        cars.add("A");
        cars.add("B");
        cars.current = FakeVehicles::id(c.current);
        cars.connected = c.connected;
        cars.deleteOk = c.coreDeletes;
        auto list = open();
        list->onSeledOpt(KSKestrovaneController::kOptDel);
        list->commitDelete(*list->vehicleTable, {0, 1});
        ASSERT_EQ(alertTitles(), std::vector<std::string>{c.question}) << c.current << c.connected;
        EXPECT_TRUE(host.answerAlert(1));  // "btn_sure"
        EXPECT_EQ(list->vehicleTable->numberOfRows(0), c.coreDeletes ? 1 : 2);
        EXPECT_EQ(cars.vehicles.size(), c.coreDeletes ? 1u : 2u);
        // The one recorded alert is the question itself, which stays recorded after its answer; a
        // second one would be a message about the refusal.
        EXPECT_TRUE(host.recorder().alerts.size() == 1) << "a refused delete shows nothing";
        EXPECT_FALSE(list->curSelIndexPath.has_value());
        EXPECT_TRUE(list->isDeleteMode()) << "delete mode stays until finish";
        closeAlerts();
        // Takes this list off the stack, so the next case opens a new one that is not yet in
        // delete mode.
        nav->popToRootViewController(false);
    }
    // Cancel deletes nothing.
    cars.deleteOk = true;
    auto list = open();
    list->commitDelete(*list->vehicleTable, {0, 1});
    EXPECT_TRUE(host.answerAlert(0));
    // Both vehicles are still there from the last case, whose delete was refused. Deleting is
    // allowed again now, so a count of 2 can only come from the cancel.
    EXPECT_EQ(cars.vehicles.size(), 2u);
}

TEST_F(VehicleList, AddMakesTheVehicleThenAsksForItsFactsAndReloadsWhenTold) {
    cars.add("A");
    auto list = open();
    // A fixed wall clock makes the dates exact: the new vehicle's purchase and last maintenance
    // dates are both stamped with the current time. They reach the store because the fake copies
    // those two parts.
    host.clock().setWall(1700000000);
    list->onSeledOpt(KSKestrovaneController::kOptAdd);
    host.advance(1);
    ASSERT_EQ(cars.vehicles.size(), 2u);
    EXPECT_EQ(cars.vehicles[1].baseInfo->buyDate, 1700000000.0);
    EXPECT_EQ(cars.vehicles[1].maintainInfo->lastDate, 1700000000.0);
    auto form = std::dynamic_pointer_cast<KSUserRegVehicleController>(top());
    ASSERT_TRUE(form);
    // This is the id the fake gave the second vehicle and wrote back to the caller, so the form
    // works on the vehicle just stored.
    EXPECT_EQ(form->vehicleUuid, FakeVehicles::id(1));
}

// "Add vehicle" by taps: the bar's menu adds the vehicle and opens its form;
// the form's back button leaves without it, and the list shows what it had.
TEST_F(VehicleList, AddVehiclesBackButtonLeavesWithoutAddingByTaps) {
    cars.add("A");
    auto list = open();
    ASSERT_EQ(list->vehicleTable->numberOfRows(0), 1);
    tap(list->naviBarView->rightBtn(), "the list's menu button");
    ASSERT_TRUE(host.chooseMenuItem(KSKestrovaneController::kOptAdd));
    host.advance(1);
    auto form = std::dynamic_pointer_cast<KSUserRegVehicleController>(top());
    ASSERT_TRUE(form);
    // The vehicle is already stored while its form is open, so leaving by the back button has to
    // delete it again.
    ASSERT_EQ(cars.vehicles.size(), 2u);
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    tap(bar->leftBtn(), "the form's back button");
    EXPECT_EQ(top(), list);
    ASSERT_EQ(cars.vehicles.size(), 1u);
    EXPECT_EQ(cars.vehicles[0].baseInfo->vehicleID, "A");
    // The log ends with "del 101": the new vehicle was removed through the core and not merely
    // left out of the list.
    EXPECT_EQ(cars.calls.back(), "del " + std::to_string(FakeVehicles::id(1).data1));
    host.render();
    EXPECT_EQ(list->vehicleTable->numberOfRows(0), 1);
}

TEST_F(VehicleList, ARowOpensItsEditorAndAFinishedEditReloadsTheList) {
    cars.add("A");
    cars.add("B");
    auto list = open();
    list->didSelectRow(*list->vehicleTable, {0, 1});
    host.advance(1);
    auto editor = std::dynamic_pointer_cast<KSVehicleEditController>(top());
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->vehicleUuid, FakeVehicles::id(1));
    editor->contentController()->vehicleNoTextField->setText("NEW 2");
    editor->goSave();
    host.advance(1);
    EXPECT_EQ(top(), list);
    // The row read "B" before the edit, so the new plate shows that the save reached the store and
    // the list read it again.
    EXPECT_EQ(label(*list->vehicleTable, 1, 101), "NEW 2");
}

TEST_F(VehicleList, TheChoiceSelectsClosesAndTellsTheOpener) {
    cars.add("A");
    cars.add("B");
    cars.current = FakeVehicles::id(0);
    auto list = open();
    auto sel = ui::Scenes::shared().instantiateAs<KSVehicleSelViewController>("mgr_vehicle",
                                                                              "KSVehicleSelViewController");
    // One shared int is both the action's target and its counter, so its value says how often the
    // opener was told.
    auto opener = std::make_shared<int>(0);
    sel->setBackTarget(ui::Action(opener, [opener] { ++*opener; }));
    nav->pushViewController(sel, false);
    host.render();
    EXPECT_EQ(label(*sel->tableView, 0, 102), "VehicleSeled");
    EXPECT_EQ(label(*sel->tableView, 1, 102), "");
    // Nothing is connected in this test, so the choice goes through without a question.
    sel->didSelectRow(*sel->tableView, {0, 1});
    host.advance(1);
    EXPECT_EQ(cars.current, FakeVehicles::id(1));
    EXPECT_EQ(*opener, 1);
    EXPECT_EQ(top(), list);
    // The list underneath heard the change.
    EXPECT_EQ(label(*list->vehicleTable, 1, 102), "VehicleUnConnected");
    // The return button tells the opener as well.
    auto again = ui::Scenes::shared().instantiateAs<KSVehicleSelViewController>("mgr_vehicle",
                                                                                "KSVehicleSelViewController");
    again->setBackTarget(ui::Action(opener, [opener] { ++*opener; }));
    nav->pushViewController(again, false);
    again->view();
    again->goBack();
    // The count goes from 1 to 2: leaving without a choice calls the back target once, just as
    // choosing does.
    EXPECT_EQ(*opener, 2);
}

// Choosing another vehicle while one is connected ends that connection and
// connects the chosen one: asked first, by taps, in the words of the vehicle
// page's connection switch (with the adapter paired or not, and the vehicle
// it disconnects). Cancel changes nothing and the list stays; OK chooses and
// connects. With nothing connected, or the current vehicle chosen again,
// nothing is asked.
TEST_F(VehicleList, ChoosingAnotherVehicleWhileOneIsConnectedAsksFirst) {
    ui::Strings::shared().set("VehicleDefTitleFormat", "Vehicle %d");
    // The placeholder takes the title of the vehicle being disconnected. From row 1 to row 0 the
    // alert ends in "Vehicle 2 goes", on a line of its own after the question about the chosen
    // vehicle.
    ui::Strings::shared().set("KSVehicleConnectEndsOther", "%@ goes");
    ui::Strings::shared().set("KSVehicleConnectTishi", "connect the paired one?");
    ui::Strings::shared().set("KSVehicleNoBindConnectTishi", "first one found, unpaired?");
    cars.add("A").deviceInfo->btAddr = "0A-0B-0C-0D-0E-01";
    cars.add("B").deviceInfo->btAddr = "0A-0B-0C-0D-0E-02";
    cars.add("C");
    // The numbers from and to serve both as rows and as arguments of id(); calls is the whole log
    // expected once the choice goes through.
    struct Case {
        const char* what;
        bool connected;
        int from, to;
        const char* asked;  // nullptr: chosen without a question
        std::vector<std::string> calls;
    } cases[] = {
        {"a paired vehicle while one is connected", true, 1, 0, "connect the paired one?\nVehicle 2 goes",
         {"sel 100", "connect"}},
        {"back to the second", true, 0, 1, "connect the paired one?\nVehicle 1 goes", {"sel 101", "connect"}},
        {"a vehicle with no paired adapter", true, 0, 2, "first one found, unpaired?\nVehicle 1 goes",
         {"sel 102", "connect"}},
        {"a paired vehicle while none is connected", false, 0, 1, nullptr, {"sel 101"}},
        {"the current vehicle again", true, 0, 0, nullptr, {}},
    };
    auto list = open();
    for (const auto& c : cases) {
        // Cancel comes first, then OK from the same starting state. A case without a question has
        // no answer to vary and leaves the loop after one pass.
        for (int answer : {0, 1}) {
            SCOPED_TRACE(std::string(c.what) + (c.asked ? (answer ? ", OK" : ", Cancel") : ""));
            // Written straight to the field, so no listener is told and no "sel" entry gets into
            // the log.
            cars.current = FakeVehicles::id(c.from);
            cars.connected = c.connected;
            cars.calls.clear();
            auto sel = ui::Scenes::shared().instantiateAs<KSVehicleSelViewController>("mgr_vehicle",
                                                                                      "KSVehicleSelViewController");
            auto opener = std::make_shared<int>(0);
            sel->setBackTarget(ui::Action(opener, [opener] { ++*opener; }));
            nav->pushViewController(sel, false);
            host.render();
            ASSERT_EQ(uitap::TapRow(host, *sel->tableView, c.to), "");
            host.advance(1);
            if (c.asked) {
                EXPECT_EQ(alertTitles(), std::vector<std::string>{c.asked});
                EXPECT_TRUE(cars.calls.empty()) << "nothing changes before the answer";
                EXPECT_EQ(top(), sel);
                ASSERT_TRUE(host.answerAlert(answer));
                host.advance(1);
            } else {
                // The streamed message is evaluated only if the check fails, so front() is read
                // only when there is a title.
                EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
            }
            if (c.asked && answer == 0) {
                EXPECT_TRUE(cars.calls.empty());
                EXPECT_EQ(cars.current, FakeVehicles::id(c.from)) << "the vehicle connected stays the current one";
                EXPECT_EQ(top(), sel) << "the list stays for another choice";
                EXPECT_EQ(*opener, 0);
            } else {
                // For the current vehicle chosen again the log stays empty, with neither "sel" nor
                // "connect", yet the screen still closes and tells the opener.
                EXPECT_EQ(cars.calls, c.calls);
                EXPECT_EQ(cars.current, FakeVehicles::id(c.to));
                EXPECT_EQ(top(), list);
                EXPECT_EQ(*opener, 1);
            }
            closeAlerts();
            // After a cancel the choice screen is still on the stack; popping to the list gives
            // each pass the same start.
            nav->popToViewController(list, false);
            host.pump();
            if (!c.asked) break;
        }
    }
    ui::Strings::shared().clear();
}

TEST_F(VehicleList, ARefusedChoiceIsSaidAndTheListStays) {
    cars.add("A");
    cars.add("B");
    cars.current = FakeVehicles::id(0);
    auto list = open();
    auto sel = ui::Scenes::shared().instantiateAs<KSVehicleSelViewController>("mgr_vehicle",
                                                                              "KSVehicleSelViewController");
    auto opener = std::make_shared<int>(0);
    sel->setBackTarget(ui::Action(opener, [opener] { ++*opener; }));
    nav->pushViewController(sel, false);
    host.render();
    // Refused only from here on. The fake logs "sel 101" before it returns false and leaves the
    // current vehicle alone, so the log proves the core was asked.
    cars.selectOk = false;
    const ui::Rect row = sel->tableView->rectForRow({0, 1});
    // Taps the middle of row 1 in window coordinates, so the touch takes the way a finger's would
    // instead of calling didSelectRow.
    host.tap(sel->tableView->convertToWindow({row.midX(), row.midY()}));
    host.advance(1);
    EXPECT_EQ(cars.calls.back(), "sel " + std::to_string(FakeVehicles::id(1).data1));
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    EXPECT_EQ(top(), sel) << "the choice stays open for another try";
    EXPECT_EQ(*opener, 0);
    EXPECT_EQ(cars.current, FakeVehicles::id(0));
    EXPECT_EQ(label(*sel->tableView, 0, 102), "VehicleSeled");
}

TEST_F(VehicleList, ARefusedAddIsSaidAndOpensNoForm) {
    cars.add("A");
    auto list = open();
    cars.addOk = false;
    list->naviBarView->rightBtn()->sendActions(ui::ControlEvent::TouchUpInside);
    host.advance(1);
    ASSERT_TRUE(host.chooseMenuItem(KSKestrovaneController::kOptAdd));
    host.advance(1);
    // The request is logged before the refusal. A single "add" shows the core was asked once and
    // that no delete followed for a vehicle that never existed.
    EXPECT_EQ(cars.calls, std::vector<std::string>{"add"});
    EXPECT_EQ(cars.vehicles.size(), 1u);
    EXPECT_EQ(top(), list) << "no form for a vehicle that was not made";
    ASSERT_FALSE(host.recorder().alerts.empty());
    EXPECT_EQ(host.recorder().alerts.back().title, "DEZUV_Ret_failed");
}

// A state reads in the colour of what it says, and in delete mode it stands
// beside the row's delete button, not under it.
TEST_F(VehicleList, TheStateShowsInItsMeaningsColourBesideTheDeleteButton) {
    ui::Strings::shared().set("VehicleUnConnected", "Not connected");
    ui::Strings::shared().set("VehicleConnected", "Connected");
    cars.add("A");
    cars.add("B");
    cars.current = FakeVehicles::id(1);
    auto list = open();
    auto& t = *list->vehicleTable;
    auto stateOf = [&t](int row) {
        auto cell = t.cellForRow({0, row});
        return cell ? std::dynamic_pointer_cast<ui::Label>(cell->viewWithTag(102)) : nullptr;
    };
    auto state = stateOf(1);
    ASSERT_TRUE(state);
    ASSERT_EQ(state->text(), "Not connected");
    const ui::Color off = state->style().color;
    // The margin asks for a clear red: 0.9 red with 0.2 green passes, while a grey of 0.5 each
    // fails.
    EXPECT_GT(off.r, off.g + 0.3) << "not connected reads as a fault, in red";

    tap(list->naviBarView->rightBtn(), "the list's menu button");
    // The menu wording was not set in this test, so the item is found by its key.
    ASSERT_EQ(uitap::ChooseFromMenu(host, "VehiclesMgrOptDel", [this] { host.advance(1); }), "");
    ASSERT_TRUE(list->isDeleteMode());
    host.render();
    state = stateOf(1);
    ASSERT_TRUE(state);
    std::shared_ptr<ui::View> del;
    // Searches the row's view tree for the button by its text, as the test has no tag or member to
    // reach it by.
    uitap::Walk(t.cellForRow({0, 1}), [&del](const std::shared_ptr<ui::View>& v) {
        if (uitap::TextOf(*v) == "Delete") del = v;
    });
    ASSERT_TRUE(del) << "the row shows its delete button";
    const ui::Rect button = del->convertRect(del->bounds(), nullptr);
    // Where the state's text is drawn: right-aligned in its label.
    const ui::Rect label = state->convertRect(state->bounds(), nullptr);
    // Measured with almost unlimited width, this is the text's natural length; with right
    // alignment the text starts that far left of the label's right edge.
    const double textWidth = state->sizeThatFits({1e6, label.height()}).width;
    EXPECT_LE(label.maxX(), button.minX()) << "the state's label reaches under the delete button";
    // For a label from 200 to 300, a text 80 wide starts at 220 and fits, while one 101 wide
    // starts at 199 and fails even with the half-point allowance.
    EXPECT_GE(label.maxX() - textWidth, label.minX() - 0.5) << "the state does not fit its label";
    const ui::TextStyle fitted = ui::TextLayout::fitted(state->text(), label.size, state->style());
    // fitted() gives the style at the size that fits the label; an unchanged font size means no
    // shrinking was needed.
    EXPECT_EQ(fitted.font.size, state->style().font.size) << "the state is shrunk beside the button";

    cars.connected = true;
    // Setting the field tells no listener, so the reload is made by hand. The list is still in
    // delete mode, so the green is checked beside the button too.
    t.reloadData();
    host.render();
    state = stateOf(1);
    ASSERT_TRUE(state);
    ASSERT_EQ(state->text(), "Connected");
    EXPECT_GT(state->style().color.g, state->style().color.r + 0.3) << "connected reads as good, in green";
}
