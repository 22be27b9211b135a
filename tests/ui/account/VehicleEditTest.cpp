/*
 * Drives the vehicle edit screen through a fake vehicle store and a simulated host, and checks
 * what the form shows, what finishing stores and what it refuses. Each test opens an editor on one
 * fake vehicle, changes fields by direct calls or by simulated touches and keys, then finishes or
 * goes back. The outcome is read from the fake's figures, its log of store calls, the alerts
 * raised and the page on top of the navigation stack. Texts are compared as string keys, except
 * where a test loads the shared string table, which it clears again at its end.
 */
#include <ctime>

#include <fstream>
#include <map>

#include "VehicleFixture.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Utf8.h"
#include "tests/ui/LabelFitKit.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/account/KSVehicleDeviceController.h"
#include "ui/account/KSVehicleDeviceSoftwareInfo.h"
#include "ui/account/KSVehicleEditController.h"

namespace {

// Vehicle 0 carries the figures that the tests read and vehicle 1 exists as the other one. Tests
// change the fake through stored() either before open(), to shape what the form shows, or after
// it, to play a core that moves on behind the open form.
struct VehicleEdit : VehicleScreens {
    std::shared_ptr<KSVehicleEditController> editor;
    std::shared_ptr<KSVehicleEditTableController> t;
    // Counts runs of the editor's changed action. It goes up on a finished save and must stay at 0
    // after going back or after a store that fails.
    int told = 0;
    // Handed to ui::Action along with the callback. The callback captures the fixture itself, and
    // this object belongs to the fixture too, so both last for the whole test.
    std::shared_ptr<int> listAlive = std::make_shared<int>(0);

    // The figures are picked to show rounding and cutting: 1.96 appears as "2.0", and a total of
    // 5000999 appears as "5000". The reference from the first add() is last used before the second
    // vehicle is added.
    void SetUp() override {
        VehicleScreens::SetUp();
        auto& v = cars.add("B-KV 1");
        v.baseInfo->vehicleED = 1.96f;
        v.baseInfo->gasPrice = 7.35f;
        v.baseInfo->gasKind = 95;
        v.dynaInfo->totalDist = 5000999;
        v.dynaInfo->driveDist = 10;
        v.dynaInfo->driveTime = 20;
        cars.add("second");
    }
    // The wall clock is set before the editor exists, so that "today" is 1700000000 from its first
    // moment. The order then matters: push the editor, ask for its view, render, and only after
    // that fetch the content controller. ASSERT_TRUE ends open() alone, not the test that called
    // it.
    void open(int idx = 0) {
        host.clock().setWall(1700000000);
        editor = ui::Scenes::shared().instantiateAs<KSVehicleEditController>("mgr_vehicle", "KSVehicleEditController");
        editor->vehicleUuid = FakeVehicles::id(idx);
        editor->changed = ui::Action(listAlive, [this] { ++told; });
        nav->pushViewController(editor, false);
        editor->view();
        host.render();
        t = editor->contentController();
        ASSERT_TRUE(t);
    }
    // Gives the fake's own entry rather than a copy, so a change made here is what the editor
    // meets next, and a check made here sees what was really stored.
    DEZUVVehicleInfo& stored(int idx = 0) { return cars.vehicles[static_cast<size_t>(idx)]; }
};

}  // namespace

TEST_F(VehicleEdit, ShownValues) {
    // One decimal is shown. 1.25 is exact in binary and must give "1.3", so a tie goes up, where a
    // format that rounds ties to even would give "1.2". 0.04 would round to 0.0 and gives an empty
    // text instead.
    const std::pair<float, const char*> eds[] = {{1.96f, "2.0"}, {1.6f, "1.6"}, {1.25f, "1.3"}, {0.04f, ""}, {12.f, "12.0"}};
    for (auto [value, text] : eds) EXPECT_EQ(KSVehicleEditTableController::edText(value), text) << value;
    // Two decimals, filled up with zeros: 7.3 gives "7.30" and 6.999 carries over to "7.00". As
    // above, a value that would round to zero, such as 0.004, gives an empty text.
    const std::pair<float, const char*> prices[] = {{7.35f, "7.35"}, {7.3f, "7.30"}, {8.f, "8.00"}, {0.004f, ""}, {6.999f, "7.00"}};
    for (auto [value, text] : prices) EXPECT_EQ(KSVehicleEditTableController::priceText(value), text) << value;
    // The form counts the interval in steps of 2592000 stored units, so 6 * 2592000 must come back
    // as "6". Distances are stored at 1000 to each shown kilometre, so 5000000 shows as "5000".
    stored().maintainInfo->timeSpan = 6 * 2592000;
    stored().maintainInfo->distSpan = 5000000;
    stored().maintainInfo->isAwoked = true;
    open();
    EXPECT_EQ(t->vehicleEDTextField->text(), "2.0");
    EXPECT_EQ(t->fuelPriceTextField->text(), "7.35");
    EXPECT_EQ(t->fuelTypeLabel->text(), "95#");
    // 5000999 / 1000 is cut to 5000, not rounded up to 5001.
    EXPECT_EQ(t->curDriveDistanceTextField->text(), "5000");
    EXPECT_EQ(t->maintainSpanTimeTextField->text(), "6");
    EXPECT_EQ(t->maintainSpanDistanceTextField->text(), "5000");
    EXPECT_FALSE(t->lastMaintainDistanceTextField->text().has_value()) << "0 leaves the field alone";
    EXPECT_EQ(t->vehicleBuyDateLabel->text(), KSVehicleDateSeled::dayText(0.0));
    EXPECT_TRUE(t->maintainAwokeSwitch->isOn());
    // No string table is loaded in this test, so the label holds the key itself.
    EXPECT_EQ(t->deviceStatusLabel->text(), "KestrovaneDeviceNoBind");
    EXPECT_FALSE(t->deviceConnectSwitch->isOn());
}

TEST_F(VehicleEdit, AFinishWithoutEditsStoresTheValuesAndTheCoresFreshDynamicFigures) {
    open();
    // The core moves on while the editor is open.
    stored().dynaInfo->totalDist = 5100000;
    // Both figures now differ from those the form was filled with (5000999 and 10), so the checks
    // below can tell a fresh read at saving time from a copy kept since opening.
    stored().dynaInfo->driveDist = 77;
    editor->goSave();
    host.advance(1);
    ASSERT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    // Pins the order as well as the set: base data first, then the dynamic figures, then
    // maintenance, each stored once.
    EXPECT_EQ(cars.calls, (std::vector<std::string>{"base", "dyna", "maintain"}));
    EXPECT_FLOAT_EQ(stored().baseInfo->gasPrice, 7.35f);
    // The consumption is stored from the field's text. 1.96 was shown as "2.0", so finishing
    // without an edit still turns the stored figure into 2.0.
    EXPECT_FLOAT_EQ(stored().baseInfo->vehicleED, 2.0f);
    // The untouched field still reads "5000". Storing that would have put 5000000 here and lost
    // the distance driven while the form was open.
    EXPECT_EQ(stored().dynaInfo->totalDist, 5100000);
    EXPECT_EQ(stored().dynaInfo->driveDist, 77);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(top(), rootPage);
}

TEST_F(VehicleEdit, AnEditedTotalIsStoredWithTheFreshDriveFigures) {
    open();
    // Row 15 holds the total distance. It is scrolled in and rendered first so that its field is
    // on screen when it is asked to take the focus.
    t->tableView()->scrollToRow({0, 15});
    host.render();
    ASSERT_TRUE(t->curDriveDistanceTextField->becomeFirstResponder());
    t->curDriveDistanceTextField->setText("12345");
    // Ends the editing that becomeFirstResponder() began. After it, the flag that marks the total
    // as changed by the user must be set, and the save below must take the typed total.
    t->cancelTextEditStatus();
    EXPECT_TRUE(t->isUpdateVehicleMiles);
    // Changed after the total was typed, so the save has to join two sources: the total from the
    // form, and the drive figures and last position from the core as they stand at the finish.
    stored().dynaInfo->driveDist = 88;
    stored().dynaInfo->driveTime = 99;
    stored().dynaInfo->lastPos = {11, 22};
    t->maintainSpanTimeTextField->setText("6");
    t->maintainAwokeSwitch->setOn(true);
    editor->goSave();
    ASSERT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    const auto& d = *stored().dynaInfo;
    // 12345 typed kilometres times 1000.
    EXPECT_EQ(d.totalDist, 12345000);
    EXPECT_EQ(d.driveDist, 88);
    EXPECT_EQ(d.driveTime, 99);
    EXPECT_EQ(d.lastPos.x, 11);
    // 6 * 2592000 = 15552000.
    EXPECT_EQ(stored().maintainInfo->timeSpan, 15552000);
    // The reminder switch is stored with the rest.
    EXPECT_TRUE(stored().maintainInfo->isAwoked);
}

// Puts one text at a time into an otherwise good form. A refused text must raise exactly its own
// alert, store nothing and keep the editor on top; a good one must raise no alert.
TEST_F(VehicleEdit, ChecksRefuseBadValuesAndValuesThatDoNotFit) {
    struct Case {
        // A pointer to member, so that one table can name different fields. It is applied to the
        // live controller inside the loop.
        std::shared_ptr<ui::TextField> KSVehicleEditTableController::*field;
        const char* text;
        const char* key;  // nullptr: passes
    };
    using T = KSVehicleEditTableController;
    // The limits keep the stored ints from overflowing at 2147483647. Distances are multiplied by
    // 1000: 999999 gives 999999000, while 2147484 would give 2147484000, just too large. Intervals
    // are multiplied by 2592000: 828 gives 2146176000, which fits, and 829 would give 2148768000,
    // which does not. Empty text passes for the plate, the engine number and the maintenance
    // fields, but not for consumption, price or total distance.
    const Case cases[] = {
        {&T::vehicleEDTextField, "", "VehicleInputError_VehicleEDRegule"},
        {&T::vehicleEDTextField, "1,6", nullptr},
        {&T::fuelPriceTextField, "", "VehicleInputError_FuelPriceRegule"},
        {&T::vehicleNoTextField, "", nullptr},
        {&T::vehicleEngineNoTextField, "", nullptr},
        {&T::vehicleEngineNoTextField, "AB", "VehicleInputError_EngineNoRegule"},
        {&T::vehicleEngineNoTextField, "LFV2A21K", nullptr},
        {&T::curDriveDistanceTextField, "", "VehicleInputError_DistRegule"},
        {&T::curDriveDistanceTextField, "999999", nullptr},
        {&T::curDriveDistanceTextField, "1000000", "VehicleInputError_DistRegule"},
        {&T::curDriveDistanceTextField, "2147484", "VehicleInputError_DistRegule"},
        {&T::curDriveDistanceTextField, "-1", "VehicleInputError_DistRegule"},
        {&T::curDriveDistanceTextField, "99999999999999999999999", "VehicleInputError_DistRegule"},
        {&T::lastMaintainDistanceTextField, "", nullptr},
        {&T::lastMaintainDistanceTextField, "x", "VehicleInputError_LastMaintainRegule"},
        {&T::lastMaintainDistanceTextField, "1000000", "VehicleInputError_LastMaintainRegule"},
        {&T::lastMaintainDistanceTextField, "999999.9", "VehicleInputError_LastMaintainRegule"},
        {&T::maintainSpanTimeTextField, "", nullptr},
        {&T::maintainSpanTimeTextField, "828", nullptr},
        {&T::maintainSpanTimeTextField, "829", "VehicleInputError_MaintainTimeSpanRegule"},
        {&T::maintainSpanTimeTextField, "-3", "VehicleInputError_MaintainTimeSpanRegule"},
        {&T::maintainSpanDistanceTextField, "", nullptr},
        {&T::maintainSpanDistanceTextField, "1000000", "VehicleInputError_MaintainDistSpanRegule"},
    };
    open();
    for (const auto& c : cases) {
        // Fills the form from the stored vehicle again, so that a bad text left by the case before
        // cannot cause this case's alert.
        t->updateDataToUI();
        // The refill leaves this field alone when the stored distance is 0, so a text such as "x"
        // from an earlier case would stay. It is therefore emptied by hand.
        t->lastMaintainDistanceTextField->setText(std::nullopt);
        ((*t).*(c.field))->setText(c.text);
        cars.calls.clear();
        editor->goSave();
        if (c.key) {
            EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key}) << c.text;
            EXPECT_TRUE(cars.calls.empty());
            EXPECT_EQ(top(), editor);
        } else {
            EXPECT_TRUE(host.recorder().alerts.empty()) << c.text << " " << lastAlert();
            // An accepted finish takes the editor off the stack. The same editor is pushed back
            // for the next case, since the loop keeps using its controller.
            nav->pushViewController(editor, false);
        }
        closeAlerts();
    }
    // The largest values fit their stored figures.
    t->updateDataToUI();
    // All three upper limits are saved together, and the figures below must match exactly, which
    // shows that none of the products wrapped.
    t->maintainSpanTimeTextField->setText("828");
    t->maintainSpanDistanceTextField->setText("999999");
    t->lastMaintainDistanceTextField->setText("999999");
    editor->goSave();
    ASSERT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    EXPECT_EQ(stored().maintainInfo->timeSpan, 828 * 2592000);
    EXPECT_EQ(stored().maintainInfo->distSpan, 999999000);
    EXPECT_EQ(stored().maintainInfo->lastDist, 999999000);
}

// Each round makes one of the three stores fail: base, dynamic, then maintenance. A failure in a
// later store counts like one in the first: the alert shows, the editor stays on top and the
// changed action does not run.
TEST_F(VehicleEdit, ARefusedStoreKeepsTheEditorAndTellsTheUser) {
    for (int which = 0; which < 3; ++which) {
        cars.storeBase = which != 0;
        cars.storeDyna = which != 1;
        cars.storeMaintain = which != 2;
        open();
        editor->goSave();
        host.advance(1);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"}) << which;
        EXPECT_EQ(top(), editor);
        EXPECT_EQ(told, 0);
        closeAlerts();
        // open() makes a new editor each round, so the one kept by the failure is taken off the
        // stack first.
        nav->popToRootViewController(false);
    }
}

// Going back must drop an edited form without a store call, an alert to answer or a run of the
// changed action.
TEST_F(VehicleEdit, BackStoresNothing) {
    open();
    t->vehicleNoTextField->setText("changed");
    editor->goBack();
    host.advance(1);
    EXPECT_TRUE(cars.calls.empty());
    EXPECT_EQ(told, 0);
    EXPECT_EQ(top(), rootPage);
}

// Walks the switch through its states in one open form: unbound, bound, connected, disconnected.
// The test sets the switch and then calls its handler itself. In these alerts answer 0 is Cancel
// and answer 1 is OK.
TEST_F(VehicleEdit, TheConnectionSwitch) {
    open();
    // No adapter bound: asked first; Cancel turns the switch back off.
    t->deviceConnectSwitch->setOn(true);
    t->deviceConnectSwitchChanged();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"KSVehicleNoBindConnectTishi"});
    host.answerAlert(0);
    EXPECT_FALSE(t->deviceConnectSwitch->isOn());
    EXPECT_TRUE(cars.calls.empty());
    closeAlerts();
    t->deviceConnectSwitch->setOn(true);
    t->deviceConnectSwitchChanged();
    host.answerAlert(1);
    // The vehicle is made the current one before the connection is asked for. "sel 100" is the
    // call logged for vehicle 0, and the reverse order would fail here.
    EXPECT_EQ(cars.calls, (std::vector<std::string>{"sel 100", "connect"}));
    closeAlerts();
    // Bound: connected at once.
    stored().deviceInfo->btAddr = "00-11-22-33-44-55";
    cars.calls.clear();
    t->deviceConnectSwitch->setOn(true);
    t->deviceConnectSwitchChanged();
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(cars.calls, (std::vector<std::string>{"sel 100", "connect"}));
    // The status follows the core's event for this vehicle only.
    cars.status = 3;
    // The fake already reports status 3, but the event names vehicle 1, so the label must keep its
    // old text. Only the event for vehicle 0 on the following lines may refresh it.
    t->onVehicleStatusUpdated(FakeVehicles::id(1), nullptr);
    EXPECT_EQ(t->deviceStatusLabel->text(), "KestrovaneDeviceNoBind");
    t->onVehicleStatusUpdated(FakeVehicles::id(0), nullptr);
    EXPECT_EQ(t->deviceStatusLabel->text(), "state 3");
    EXPECT_TRUE(t->deviceConnectSwitch->isOn());
    // Off asks; Cancel turns it on again, OK disconnects.
    t->deviceConnectSwitch->setOn(false);
    t->deviceConnectSwitchChanged();
    EXPECT_EQ(lastAlert(), "KSVehicleDisConnectTishi");
    host.answerAlert(0);
    EXPECT_TRUE(t->deviceConnectSwitch->isOn());
    closeAlerts();
    t->deviceConnectSwitch->setOn(false);
    t->deviceConnectSwitchChanged();
    // Set before OK is answered, so that any status read during the disconnect already finds the
    // adapter gone and the switch can end up off.
    cars.status = 0;
    host.answerAlert(1);
    EXPECT_EQ(cars.calls.back(), "disconnect");
    EXPECT_FALSE(t->deviceConnectSwitch->isOn());
}

// Takes the version row and the tour files row through the same four states. Both rows answer with
// their own message until the vehicle is current, connected and at status 3; only then does each
// open its page.
TEST_F(VehicleEdit, AdapterRowsOpenOnlyForTheConnectedCurrentVehicle) {
    struct Case {
        bool current, connected;
        int status;
        const char* versionKey;
        const char* filesKey;
    };
    // The first two cases share one message: a vehicle that is not current and one without a
    // connection are told the same. The third is current and connected but only at status 2, which
    // has a message of its own.
    const Case cases[] = {
        {false, false, 0, "KSVehicleDeviceNoSeledNoVersionCheck", "KSVehicleDeviceNoSeledNoSyncFile"},
        {true, false, 0, "KSVehicleDeviceNoSeledNoVersionCheck", "KSVehicleDeviceNoSeledNoSyncFile"},
        {true, true, 2, "KSVehicleDeviceNoConnectedNoVersionCheck", "KSVehicleDeviceNoConnectedNoSyncFile"},
        {true, true, 3, nullptr, nullptr},
    };
    auto files = std::make_shared<ui::ViewController>();
    // The maker returns the one captured page each time instead of a new one, so the check below
    // can compare top() with it directly.
    ui::Scenes::shared().registerScene("other", "KSOtherDeviceTourSyncViewController", [files] { return files; });
    for (const auto& c : cases) {
        cars.current = c.current ? FakeVehicles::id(0) : FakeVehicles::id(1);
        cars.connected = c.connected;
        cars.status = c.status;
        open();
        t->didSelectRow(KSVehicleEditTableController::kRowDeviceVersion);
        host.advance(1);
        if (c.versionKey) {
            EXPECT_EQ(alertTitles(), std::vector<std::string>{c.versionKey});
        } else {
            auto page = std::dynamic_pointer_cast<KSVehicleDeviceSoftwareInfo>(top());
            ASSERT_TRUE(page);
            EXPECT_EQ(page->versionLabel->text(), "V2.1.7");
            // Back to the editor, because the tour files row is tried from the same open form.
            nav->popViewController(false);
        }
        closeAlerts();
        t->didSelectRow(KSVehicleEditTableController::kRowDeviceTourFiles);
        host.advance(1);
        if (c.filesKey) EXPECT_EQ(alertTitles(), std::vector<std::string>{c.filesKey});
        else EXPECT_EQ(top(), files);
        closeAlerts();
        nav->popToRootViewController(false);
    }
    // Self-check goes to the core for any vehicle with a device part.
    open();
    t->didSelectRow(KSVehicleEditTableController::kRowDeviceSelfCheck);
    EXPECT_EQ(cars.selfChecks.size(), 1u);
    closeAlerts();
    // Row 1 opens the binding screen for this vehicle.
    t->didSelectRow(KSVehicleEditTableController::kRowBindDevice);
    host.advance(1);
    auto bind = std::dynamic_pointer_cast<KSVehicleDeviceController>(top());
    ASSERT_TRUE(bind);
    EXPECT_EQ(bind->vehicleUuid, FakeVehicles::id(0));
}

// The self check's row, tapped where it shows, sends the adapter its check
// and says on screen whether it went.
TEST_F(VehicleEdit, SelfCheckSaysWhetherItWent) {
    // The fake's list of self checks is not emptied between rounds. It holds 1 entry after the
    // round that succeeds and 2 after the one that fails, so the attempt must reach the core even
    // when the answer is that it was not sent.
    for (bool sent : {true, false}) {
        SCOPED_TRACE(sent);
        cars.selfCheckSent = sent;
        open();
        auto table = t->tableView();
        ASSERT_TRUE(table);
        const ui::IndexPath row{0, KSVehicleEditTableController::kRowDeviceSelfCheck};
        const ui::Rect r = table->rectForRow(row);
        // The middle of the row, turned into window coordinates, because hit testing and taps work
        // on the window.
        const ui::Point at = table->convertToWindow({r.x() + r.width() / 2, r.y() + r.height() / 2});
        auto hit = host.window().root()->hitTest(at);
        // Makes sure the topmost view at that point belongs to the table. Otherwise the tap would
        // land on whatever covers the row, and the later checks would fail without saying why.
        ASSERT_TRUE(hit && hit->isDescendantOf(*table)) << "the self check's row is covered";
        host.tap(at);
        host.advance(1);
        EXPECT_EQ(cars.selfChecks.size(), sent ? 1u : 2u);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{sent ? "KSVehicleDeviceSelfCheckSent"
                                                               : "KSVehicleDeviceSelfCheckFailed"});
        closeAlerts();
        nav->popToRootViewController(false);
    }
}

// One sheet serves both date rows. Its title tells which row opened it, and OK must put the day in
// that row's value. The menus are checked through to the stored codes.
TEST_F(VehicleEdit, DateSheetAndMenus) {
    open();
    auto sheet = t->datePickerView;
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->hidden());
    t->didSelectRow(KSVehicleEditTableController::kRowLastMaintainDate);
    EXPECT_FALSE(sheet->hidden());
    EXPECT_EQ(sheet->titleLabel()->text(), "VehicleSelLastMaintainDateTitle");
    // Builds 1 January 1980 at midnight local time: year 80 counts from 1900 and month 0 is
    // January. A tm_isdst of -1 lets mktime work out daylight saving, so the expected value holds
    // in whichever time zone the test runs.
    struct tm tm {};
    tm.tm_year = 80;
    tm.tm_mday = 1;
    tm.tm_isdst = -1;
    // A date before the range is moved to its first day.
    sheet->datePicker()->setDate(0);
    EXPECT_EQ(sheet->datePicker()->date(), static_cast<long long>(mktime(&tm)));
    // A date after the range is moved to the present, which is the wall clock that open() set.
    sheet->datePicker()->setDate(1800000000);
    EXPECT_EQ(sheet->datePicker()->date(), 1700000000LL);
    sheet->datePicker()->setDate(1600000000);
    sheet->okBtnClick();
    EXPECT_TRUE(sheet->hidden());
    EXPECT_EQ(t->lastMaintainDateLabel->text(), KSVehicleDateSeled::dayText(1600000000.0));
    t->didSelectRow(KSVehicleEditTableController::kRowBuyDate);
    EXPECT_EQ(sheet->titleLabel()->text(), "VehicleSelBuyDateTitle");
    sheet->datePicker()->setDate(1500000000);
    sheet->okBtnClick();
    t->didSelectRow(KSVehicleEditTableController::kRowGearBox);
    // Menu positions count from 0 while the stored gearbox code counts from 1, so choosing item 8
    // must store 9.
    EXPECT_TRUE(host.chooseMenuItem(8));
    t->didSelectRow(KSVehicleEditTableController::kRowFuelType);
    // The fuel's code is not its position in the menu: item 0 shows "90#" and must store 90.
    EXPECT_TRUE(host.chooseMenuItem(0));
    EXPECT_EQ(t->fuelTypeLabel->text(), "90#");
    editor->goSave();
    ASSERT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    EXPECT_EQ(stored().maintainInfo->lastDate, 1600000000.0);
    EXPECT_EQ(stored().baseInfo->buyDate, 1500000000.0);
    EXPECT_EQ(stored().baseInfo->gearBoxKind, 9);
    EXPECT_EQ(stored().baseInfo->gasKind, 90);
}

// A car whose date rows show no day ("Bought on" and "Last service on"
// never set) opens the one sheet on today from either row, never on the
// earliest day offered, and still on today once the other row took a day.
TEST_F(VehicleEdit, DateRowsWithoutADayOpenTheSheetOnToday) {
    stored().baseInfo->buyDate = std::nullopt;
    stored().maintainInfo->lastDate = std::nullopt;
    open();
    auto sheet = t->datePickerView;
    ASSERT_TRUE(sheet);
    const std::string today = KSVehicleDateSeled::dayText(1700000000.0);
    // Compares the days as they are displayed, so a different time of day inside the picker's date
    // does not matter.
    auto shown = [&] { return KSVehicleDateSeled::dayText(static_cast<double>(sheet->datePicker()->date())); };
    using T = KSVehicleEditTableController;
    for (int row : {T::kRowBuyDate, T::kRowLastMaintainDate}) {
        SCOPED_TRACE(row);
        // TapRow reports a problem as text, so an empty string means that the row was reached and
        // tapped.
        ASSERT_EQ(uitap::TapRow(host, *t->tableView(), row), "");
        ASSERT_FALSE(sheet->hidden()) << "the row opened no sheet";
        EXPECT_EQ(shown(), today);
        tap(sheet->btnCancel(), "Cancel");
        EXPECT_TRUE(sheet->hidden());
    }

    // Two years back on "Last service on", taken by OK; "Bought on" still
    // shows no day and opens on today.
    ASSERT_EQ(uitap::TapRow(host, *t->tableView(), T::kRowLastMaintainDate), "");
    auto picker = sheet->datePicker();
    // A sixth of the width is the middle of the first of three equal columns, here the year wheel.
    // One row height above the centre line lies the year before the chosen one.
    const ui::Point yearAbove =
        picker->convertToWindow({picker->bounds().width() / 6, picker->bounds().midY() - ui::DatePicker::kRowHeight});
    for (int i = 0; i < 2; ++i) {
        host.tap(yearAbove);
        // Half a second lets the wheel come to rest, so that the second tap starts from the new
        // year and the two taps go back two years.
        host.advance(0.5);
    }
    const std::string serviced = shown();
    // Without this check the test could pass with a wheel that never moved, since both rows would
    // then show today anyway.
    ASSERT_NE(serviced, today) << "the year wheel did not turn";
    tap(sheet->btnOK(), "OK");
    EXPECT_EQ(t->lastMaintainDateLabel->text(), serviced);
    ASSERT_EQ(uitap::TapRow(host, *t->tableView(), T::kRowBuyDate), "");
    EXPECT_EQ(shown(), today) << "\"Bought on\" opened on the day taken for \"Last service on\"";
}

// Figures typed wrong, key by key into the fields, then the finish button
// touched: each is refused with its field's message, which names the range
// (or, for the engine number, what it takes), and nothing is stored; a
// decimal comma is a point where a field takes decimals, and a whole-number
// field refuses a fraction. The messages are the app's own English texts.
TEST_F(VehicleEdit, TypedFiguresAFieldCannotHoldAreRefusedWithTheirRange) {
    // The table is read into a map and not loaded into the app. Alerts therefore still carry their
    // keys, which the cases compare exactly, and the wording for each key is looked up here.
    std::map<std::string, std::string> english;
    {
        std::ifstream in(std::string(KV_SOURCE_DIR) + "/tools/ui_assets/strings_en.txt");
        ASSERT_TRUE(in) << "the app's English texts";
        for (std::string line; std::getline(in, line);) {
            // Splits at the first '=', so a text may hold further ones. Lines without any are
            // skipped.
            const size_t eq = line.find('=');
            if (eq != std::string::npos) english[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    struct Case {
        std::shared_ptr<ui::TextField> KSVehicleEditTableController::*field;
        const char* typed;
        const char* key;        // nullptr: stored
        const char* range;      // what the message says of the range
        float stored;           // the stored figure when taken
    };
    using T = KSVehicleEditTableController;
    // The range column holds only a part of the message to be found in it, so one field can check
    // different phrases in different cases. The last column counts only for figures that are
    // taken: " 31 " must lose its spaces and be stored as 31 * 1000 = 31000. An accepted engine
    // number is compared with the typed text instead.
    const Case cases[] = {
        {&T::fuelPriceTextField, "-7.85", "VehicleInputError_FuelPriceRegule", "above 0 and up to 100000", 0},
        {&T::fuelPriceTextField, "0", "VehicleInputError_FuelPriceRegule", "above 0 and up to 100000", 0},
        {&T::fuelPriceTextField, "100001", "VehicleInputError_FuelPriceRegule", "above 0 and up to 100000", 0},
        {&T::fuelPriceTextField, "7,85", nullptr, nullptr, 7.85f},
        // Spaces around a figure are no part of it; one inside it is.
        {&T::fuelPriceTextField, " 8.5 ", nullptr, nullptr, 8.5f},
        {&T::fuelPriceTextField, "8 .5", "VehicleInputError_FuelPriceRegule", "above 0 and up to 100000", 0},
        {&T::vehicleEDTextField, "  1.8", nullptr, nullptr, 1.8f},
        {&T::curDriveDistanceTextField, " 31 ", nullptr, nullptr, 31000},
        {&T::vehicleEDTextField, "-2.5", "VehicleInputError_VehicleEDRegule", "above 0 and up to 20", 0},
        {&T::vehicleEDTextField, "0.0", "VehicleInputError_VehicleEDRegule", "above 0 and up to 20", 0},
        {&T::vehicleEDTextField, "21", "VehicleInputError_VehicleEDRegule", "above 0 and up to 20", 0},
        {&T::vehicleEDTextField, "2,5", nullptr, nullptr, 2.5f},
        {&T::curDriveDistanceTextField, "-5", "VehicleInputError_DistRegule", "from 0 to 999999", 0},
        {&T::curDriveDistanceTextField, "99999999999", "VehicleInputError_DistRegule", "from 0 to 999999", 0},
        // The limit the message names is the one the check keeps.
        {&T::curDriveDistanceTextField, "1000000", "VehicleInputError_DistRegule", "from 0 to 999999", 0},
        {&T::curDriveDistanceTextField, "2,5", "VehicleInputError_DistRegule", "digits only", 0},
        // A fraction of a kilometre is refused, not cut to whole ones.
        {&T::curDriveDistanceTextField, "2.5", "VehicleInputError_DistRegule", "a whole number", 0},
        {&T::curDriveDistanceTextField, "25", nullptr, nullptr, 25000},
        // The engine number's message says what it takes.
        {&T::vehicleEngineNoTextField, "AB12", "VehicleInputError_EngineNoRegule", "6 to 16 letters", 0},
        {&T::vehicleEngineNoTextField, "AB 123456", "VehicleInputError_EngineNoRegule", "no spaces", 0},
        {&T::vehicleEngineNoTextField, "ABCDEFGHIJ1234567", "VehicleInputError_EngineNoRegule", "6 to 16", 0},
        {&T::vehicleEngineNoTextField, "AB1_23456", "VehicleInputError_EngineNoRegule", "digits or hyphens", 0},
        {&T::vehicleEngineNoTextField, "LFV-2A1234", nullptr, nullptr, 0},
        {&T::maintainSpanTimeTextField, "829", "VehicleInputError_MaintainTimeSpanRegule", "from 0 to 828", 0},
    };
    open();
    // The finish button belongs to the navigation bar, the first view inside the editor's title
    // view. Tapping it takes the user's own path to saving instead of calling goSave().
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(editor->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        t->updateDataToUI();
        const DEZUVVehicleInfo before = stored();
        // The parts of the vehicle are reached through pointers, so a copy of the vehicle could
        // still share them. The figures are taken out as plain values, which stay as they were
        // even if the store changes the parts in place.
        const float price = before.baseInfo->gasPrice, ed = before.baseInfo->vehicleED;
        const int total = before.dynaInfo->totalDist;
        const auto& field = (*t).*(c.field);
        // The form is dragged up or down until the field shows, as a finger would.
        auto scroll = t->tableView();
        ASSERT_TRUE(scroll);
        int direction = -1;  // first up (the content moves up, showing the rows below)
        // Fields come in no fixed order, so the wanted one may lie above or below. Up to 15 drags
        // go one way and up to 15 the other, each a third of the visible height, and the loop
        // stops as soon as the field can be touched.
        for (int tries = 0; tries < 30 && !reachable(*field); ++tries) {
            if (tries == 15) direction = 1;
            const ui::Rect b = scroll->bounds();
            const ui::Point mid = scroll->convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
            const double step = direction * b.height() / 3;
            host.drag(mid, {mid.x, mid.y + step}, 8);
            host.advance(1);
        }
        typeInto(field, c.typed);
        cars.calls.clear();
        tap(bar->rightBtn(), "the finish button");
        if (c.key) {
            EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key});
            EXPECT_TRUE(cars.calls.empty()) << "nothing is stored";
            EXPECT_EQ(top(), editor);
            ASSERT_TRUE(english.count(c.key)) << c.key;
            // Ties the refusal to its wording: the limit that the check keeps must also be the one
            // the user reads.
            EXPECT_NE(english[c.key].find(c.range), std::string::npos) << english[c.key];
            EXPECT_EQ(stored().baseInfo->gasPrice, price);
            EXPECT_EQ(stored().baseInfo->vehicleED, ed);
            EXPECT_EQ(stored().dynaInfo->totalDist, total);
        } else {
            EXPECT_TRUE(host.recorder().alerts.empty()) << lastAlert();
            // The pointer to member tells which stored figure belongs to the case. An interval has
            // no branch here, since its only case is a refusal.
            if (c.field == &T::fuelPriceTextField) {
                EXPECT_FLOAT_EQ(stored().baseInfo->gasPrice, c.stored);
            } else if (c.field == &T::vehicleEDTextField) {
                EXPECT_FLOAT_EQ(stored().baseInfo->vehicleED, c.stored);
            } else if (c.field == &T::curDriveDistanceTextField) {
                EXPECT_EQ(stored().dynaInfo->totalDist, c.stored);
            } else if (c.field == &T::vehicleEngineNoTextField) {
                EXPECT_EQ(stored().baseInfo->engineID, std::optional<std::string>(c.typed));
            }
            // The accepted save closed the editor, so it is pushed again and rendered before the
            // next case drags and types in it.
            nav->pushViewController(editor, false);
            host.render();
        }
        closeAlerts();
    }
}

// A plate or an engine number longer than the stored vehicle keeps (31
// UTF-16 units) is kept whole as typed, and the finish refuses it naming the
// room, storing nothing; shortened to the room, the plate saved is the one
// shown, its last Chinese character whole.
TEST_F(VehicleEdit, APlateOrEngineNumberLongerThanTheVehicleKeepsIsRefusedNeverSavedCut) {
    open();
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(editor->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    EXPECT_EQ(DEZUVVehicleBaseInfo::kVehicleIDUnits, 31u);
    std::string plate;
    // Each of these characters takes one UTF-16 unit but three bytes in UTF-8. The plate is thus
    // 32 units, one too many, and 96 bytes long, so a limit counted in bytes would give a
    // different answer.
    for (int i = 0; i < 32; ++i) plate += "京";
    const DEZUVVehicleInfo before = stored();
    const std::string storedPlate = before.baseInfo->vehicleID.value_or("");
    const std::pair<std::shared_ptr<ui::TextField>, std::string> typed[] = {
        {t->vehicleNoTextField, plate}, {t->vehicleEngineNoTextField, std::string(32, 'E')}};
    // The plate goes first and is made to fit before the engine number is typed, so the second
    // refusal can only come from the engine number.
    for (const auto& [field, text] : typed) {
        SCOPED_TRACE(text);
        // The form is dragged up until the field shows, as a finger would.
        auto scroll = t->tableView();
        for (int tries = 0; tries < 15 && !reachable(*field); ++tries) {
            const ui::Rect b = scroll->bounds();
            const ui::Point mid = scroll->convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
            host.drag(mid, {mid.x, mid.y - b.height() / 3}, 8);
            host.advance(1);
        }
        typeInto(field, text);
        // The field must not shorten the text by itself, or the user would save a cut plate
        // without being told.
        EXPECT_EQ(field->textOrEmpty(), text) << "kept whole as typed";
        cars.calls.clear();
        tap(bar->rightBtn(), "the finish button");
        EXPECT_EQ(lastAlert(), "TextRoom_Over");
        EXPECT_TRUE(cars.calls.empty()) << "nothing is stored";
        EXPECT_EQ(stored().baseInfo->vehicleID.value_or(""), storedPlate);
        closeAlerts();
        // Shortened by one character, the plate fits; the engine number is
        // put back to one its rule takes.
        if (field == t->vehicleNoTextField) {
            ASSERT_TRUE(uitap::Tap(host, *field, 0.9));
            // End puts the caret behind the last character, and the backspace must remove that
            // whole character, not one of its bytes. That leaves 31 units.
            host.key(ui::Key::End);
            host.type("\b");
        } else {
            typeInto(field, "ENG12345");
        }
    }
    const std::string shown = t->vehicleNoTextField->textOrEmpty();
    EXPECT_EQ(ui::Utf8::utf16Length(shown), 31u);
    tap(bar->rightBtn(), "the finish button");
    EXPECT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    tagOLVehicleBaseInfo_t record{};
    // Turns the saved vehicle into its record and back again. A plate cut or split on the way into
    // the record would come out different from the one on screen.
    DEZUVVehicleBaseInfoToRecord(stored().baseInfo.get(), record);
    DEZUVVehicleBaseInfo back;
    DEZUVVehicleBaseInfoFromRecord(record, back);
    EXPECT_EQ(back.vehicleID, std::optional<std::string>(shown)) << "stored as shown";
    EXPECT_EQ(back.engineID, std::optional<std::string>("ENG12345"));
}

// In the words the app ships, every row title of the vehicle page reads
// whole on one line at its own size and ends before its value, and each
// figure of distance or time says its unit beside its field; the fields
// still take typing where a finger meets them.
TEST_F(VehicleEdit, EveryRowTitleReadsWholeAndTheFiguresSayTheirUnits) {
    // Widths depend on the real words, so the app's texts are loaded before the form is built. The
    // table is shared by the whole process and is cleared at the end, because other tests expect
    // plain keys.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    open();
    // The rows stand in the order in which they are brought into sight, and the helper below only
    // ever drags upwards. A row listed after one that lies further down the form might already
    // have left the top of the page.
    const struct {
        const char* key;
        std::shared_ptr<ui::View> value;
        const char* unit;
    } rows[] = {{"VehicleEdit_VehicleType", t->vehicleTypeLabel, nullptr},
                {"VehicleEdit_GearBox", t->gearBoxTypeLabel, nullptr},
                {"VehicleEdit_VehicleED", t->vehicleEDTextField, nullptr},
                {"VehicleEdit_FuelType", t->fuelTypeLabel, nullptr},
                {"VehicleEdit_FuelPrice", t->fuelPriceTextField, nullptr},
                {"VehicleEdit_VehicleNo", t->vehicleNoTextField, nullptr},
                {"VehicleEdit_BuyDate", t->vehicleBuyDateLabel, nullptr},
                {"VehicleEdit_EngineNo", t->vehicleEngineNoTextField, nullptr},
                {"VehicleEdit_TotalDist", t->curDriveDistanceTextField, "VehicleEdit_UnitKm"},
                {"VehicleEdit_LastMaintainDist", t->lastMaintainDistanceTextField, "VehicleEdit_UnitKm"},
                {"VehicleEdit_LastMaintainDate", t->lastMaintainDateLabel, nullptr},
                {"VehicleEdit_MaintainSpanTime", t->maintainSpanTimeTextField, "VehicleEdit_UnitMonths"},
                {"VehicleEdit_MaintainSpanDist", t->maintainSpanDistanceTextField, "VehicleEdit_UnitKm"},
                {"VehicleEdit_MaintainAwoke", t->maintainAwokeSwitch, nullptr}};
    auto scroll = t->tableView();
    // The visible part of the form in window coordinates, the same terms in which each view's
    // place is measured below.
    const ui::Rect page = scroll->convertRect(scroll->bounds(), nullptr);
    // The form dragged up, as a finger would, until the row shows whole.
    const auto bringIntoSight = [&](const ui::View& v) {
        for (int tries = 0; tries < 15; ++tries) {
            const ui::Rect at = v.convertRect(v.bounds(), nullptr);
            // A view counts as in sight only when it is attached to a window and its full height
            // lies within the page; a row half cut off leads to another drag.
            if (v.window() && at.minY() >= page.minY() && at.maxY() <= page.maxY()) return true;
            const ui::Point mid{page.center().x, page.center().y};
            host.drag(mid, {mid.x, mid.y - page.height() / 4}, 8);
            host.advance(1);
        }
        return false;
    };
    for (const auto& row : rows) {
        const std::string title = ui::Strings::shared().text(row.key);
        SCOPED_TRACE(title);
        ASSERT_TRUE(bringIntoSight(*row.value)) << "the row cannot be brought into sight";
        // The check returns a description of what is wrong, so the empty string means that the
        // title is whole and ends before its value.
        EXPECT_EQ(labelfit::TitleReadsWholeBefore(editor->view(), title, *row.value), "");
        if (!row.unit) continue;
        // The unit in the field's row, after the field, whole.
        const std::string unit = ui::Strings::shared().text(row.unit);
        std::shared_ptr<ui::Label> shown;
        // Searches only the views around this field. Several rows share the same unit text, and a
        // match elsewhere in the form would prove nothing about this row.
        uitap::Walk(row.value->superview(), [&](const std::shared_ptr<ui::View>& v) {
            if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && l->text() == unit) shown = l;
        });
        ASSERT_TRUE(shown) << "no unit beside the field";
        EXPECT_EQ(labelfit::ReadsWhole(*shown), "");
        // The unit's left edge must not lie before the field's right edge, or the two would
        // overlap.
        EXPECT_GE(shown->convertRect(shown->bounds(), nullptr).minX(),
                  row.value->convertRect(row.value->bounds(), nullptr).maxX())
            << "the unit lies over its field";
    }
    // The service interval takes months, as its unit says.
    ASSERT_TRUE(bringIntoSight(*t->maintainSpanTimeTextField));
    typeInto(t->maintainSpanTimeTextField, "6");
    EXPECT_EQ(t->maintainSpanTimeTextField->text(), "6");
    ui::Strings::shared().clear();
}

// What the engine number takes shows under its field from the start, in the
// words the app ships, whole at its own size, as the registration's rules do;
// it agrees with what the finish button then refuses.
TEST_F(VehicleEdit, TheEngineNumbersRuleShowsUnderItsField) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    open();
    auto rule = t->engineNoRuleLabel;
    auto field = t->vehicleEngineNoTextField;
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->text(), ui::Strings::shared().text("VehicleEdit_EngineNoRule"));
    // Both phrases must stand in the rule under the field and in the refusal, so the two texts
    // cannot drift apart on length or on the characters allowed.
    for (const char* says : {"6 to 16 letters", "digits or hyphens"}) {
        EXPECT_NE(rule->text().find(says), std::string::npos) << rule->text();
        EXPECT_NE(ui::Strings::shared().text("VehicleInputError_EngineNoRegule").find(says), std::string::npos)
            << "the refusal says otherwise";
    }
    EXPECT_EQ(labelfit::ReadsWhole(*rule), "");
    // The form is dragged up until the field shows, as a finger would.
    auto scroll = t->tableView();
    ASSERT_TRUE(scroll);
    for (int tries = 0; tries < 15 && !reachable(*field); ++tries) {
        const ui::Rect b = scroll->bounds();
        const ui::Point mid = scroll->convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
        host.drag(mid, {mid.x, mid.y - b.height() / 3}, 8);
        host.advance(1);
    }
    // The rule and the field are measured in window coordinates below, which means something only
    // once the row has been brought onto the page.
    ASSERT_TRUE(reachable(*field));
    EXPECT_TRUE(uitap::Shown(*rule));
    const ui::Rect r = rule->convertRect(rule->bounds(), nullptr);
    const ui::Rect f = field->convertRect(field->bounds(), nullptr);
    // Half a point is allowed for rounding in the layout, here and at the row's lower edge.
    EXPECT_GE(r.minY(), f.maxY() - 0.5) << "the rule is not under its field";
    // The form's long titles leave the field a narrow column: the rule runs
    // under the whole row, from its title, on one line.
    EXPECT_LT(r.minX(), f.minX()) << "the rule is squeezed into the field's column";
    EXPECT_LE(r.maxX(), ui::Screen::kWidth);
    const ui::Rect row = field->superview()->convertRect(field->superview()->bounds(), nullptr);
    EXPECT_LE(r.maxY(), row.maxY() + 0.5) << "the rule runs into the next row";
    // The field still takes typing where a finger meets it, and a number
    // against the rule is refused with the rule's words.
    typeInto(field, "AB12");
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(editor->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    tap(bar->rightBtn(), "the finish button");
    // Exactly one alert is required before back() is used, which needs a list that is not empty.
    // With the string table loaded, the title is the full text and not the key.
    ASSERT_EQ(host.recorder().alerts.size(), 1u);
    EXPECT_EQ(host.recorder().alerts.back().title, ui::Strings::shared().text("VehicleInputError_EngineNoRegule"));
    closeAlerts();
    ui::Strings::shared().clear();
}
