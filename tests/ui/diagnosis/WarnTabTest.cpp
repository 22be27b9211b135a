// The warnings tab, my warning units and the picker on the fake facade.
#include "TabFixture.h"
#include "platform/ui/Resources.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/shell/StaticTools.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/diagnosis/KSWarnUnitSelViewController.h"
#include "ui/diagnosis/KSWarnUnitsViewController.h"

namespace {

// Drives the warnings tab, the unit picker and the list of my units against a fake store. A test
// fills the fake's units and the vehicle's list of ids, opens a page, acts through taps or direct
// calls, and checks the rows, the page on top, the alerts and the fake's lists. WarnTab covers the
// tab and the pages its add menu opens; MyWarnUnits covers the account's list, with a delegate
// that counts notices. Several tests read the rows before they change the fake, so that a later
// count proves a refresh.
struct WarnTab : TabScreens {
    std::shared_ptr<KSMgrWarnController> openTab() {
        auto t = openMain<KSMgrWarnController>("KSMgrWarnController");
        show(t);
        return t;
    }
    // The add row's "+", tapped where a finger would.
    void tapAdd(KSMgrWarnController& t) {
        // Row 0 is the add row. A failed ASSERT leaves just this helper, which is why callers wrap
        // it in ASSERT_NO_FATAL_FAILURE to stop the test as well.
        auto cell = t.contentTableView->cellForRow({0, 0});
        ASSERT_TRUE(cell);
        auto add = KSDiagCellButton(*cell, 100);
        ASSERT_TRUE(add);
        tapView(*add);
    }
};

TEST_F(WarnTab, RowsAreTheAddRowAndTheVehicleUnits) {
    const auto a = warn.addUnit("Speeding", "", 1);
    const auto b = warn.addUnit("", "", 1);
    warn.vehicleUnits = {b, a};
    auto t = openTab();
    // The rows follow the vehicle's list {b, a}, not the order of creation: b comes first and,
    // having no title, shows the placeholder key.
    EXPECT_EQ(shown(*t->contentTableView),
              (std::vector<std::string>{"SectionCell", "UnitCell: KSWarnNoTitleUnit", "UnitCell: Speeding"}));
    // No current vehicle: the facade counts nothing for the all-zero id.
    KSDiagServices::shared().curSelVehicle = [] { return _DEZUVUuid_t{}; };
    // Changing the vehicle function does not notify the tab, so the test reloads the table itself.
    // With no units counted, the add row is what remains.
    t->contentTableView->reloadData();
    EXPECT_EQ(shown(*t->contentTableView), std::vector<std::string>{"SectionCell"});
    t->didSelectRow(*t->contentTableView, {0, 0});
    host.pump();
    EXPECT_EQ(top(), t) << "the add row's cell does nothing outside its button";
}

TEST_F(WarnTab, PickedUnitGoesLastAndTheAddMenuReachesEveryScreen) {
    const auto a = warn.addUnit("Speeding", "", 1);
    const auto b = warn.addUnit("Coolant", "", 1);
    const auto c = warn.addUnit("Night", "", 1);
    // With b in the vehicle, the picker has a and c left to offer. Picking row 1 there means c,
    // which must land after b.
    warn.vehicleUnits = {b};
    auto t = openTab();
    ASSERT_NO_FATAL_FAILURE(tapAdd(*t));
    ASSERT_EQ(host.recorder().menus.size(), 1u);
    EXPECT_EQ(host.recorder().menus[0],
              (std::vector<std::string>{"AddUnitFromNet", "AddUnitFromMyWarnings", "AddUnitCreate"}));
    // Entry 1 is AddUnitFromMyWarnings, the way to the picker.
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(1));
    host.pump();
    auto picker = topAs<KSWarnUnitSelViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->curVehicleUuid, fake.vehicle);
    EXPECT_EQ(shown(*picker->unitTableView), (std::vector<std::string>{"UnitCell: Speeding", "UnitCell: Night"}))
        << "the picker leaves out the units the vehicle uses";
    picker->didSelectRow(*picker->unitTableView, {0, 1});
    host.pump();
    EXPECT_EQ(top(), t);
    // The new id is appended, so the unit already in the vehicle keeps its place.
    EXPECT_EQ(warn.vehicleUnits, (std::vector<_DEZUVUuid_t>{b, c}));
    EXPECT_EQ(shown(*t->contentTableView),
              (std::vector<std::string>{"SectionCell", "UnitCell: Coolant", "UnitCell: Night"}));

    // The store of warning units, and the editor of a new unit for the vehicle
    // (once the picker's slide back has run out).
    host.advance(1);
    ASSERT_NO_FATAL_FAILURE(tapAdd(*t));
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(0));
    host.pump();
    ASSERT_TRUE(topAs<KSUnitSearchViewController>());
    EXPECT_EQ(topAs<KSUnitSearchViewController>()->searchKind, 3);
    // Popped without animation, so the tab is back on top before the next tap on its add row.
    nav->popToViewController(t, false);
    // The store's notice (nobody is signed in on the fake) answered, as a person would.
    while (host.answerAlert(0)) {
    }
    host.pump();
    ASSERT_NO_FATAL_FAILURE(tapAdd(*t));
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(2));
    host.pump();
    auto editor = topAs<KSWarnUnitEditViewController>();
    ASSERT_TRUE(editor);
    // The editor carries the vehicle's id, so that a unit finished there can join this vehicle.
    EXPECT_EQ(editor->vehicleUuid, fake.vehicle);
    nav->popToViewController(t, false);

    // A unit tap opens its detail for the vehicle.
    t->didSelectRow(*t->contentTableView, {0, 2});
    host.pump();
    auto detail = topAs<KSWarnUnitDetailViewController>();
    ASSERT_TRUE(detail);
    // Row 2 is c: the add row is 0, b is 1 and the picked c is 2.
    EXPECT_EQ(detail->idxInfo->uuid, c);
    EXPECT_EQ(detail->vehicleUuid, fake.vehicle);
    (void)a;
}

TEST_F(WarnTab, PickerIsEmptyWhenTheVehicleUsesEveryUnit) {
    // Both units are in the vehicle, so nothing is left over. The picker still opens, with an
    // empty table.
    warn.vehicleUnits = {warn.addUnit("Speeding", "", 1), warn.addUnit("", "", 1)};
    auto t = openTab();
    ASSERT_NO_FATAL_FAILURE(tapAdd(*t));
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(1));
    host.pump();
    auto picker = topAs<KSWarnUnitSelViewController>();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->unitTableView->numberOfRows(0), 0);
}

TEST_F(WarnTab, RefusedInsertChangesNothing) {
    const auto a = warn.addUnit("Speeding", "", 1);
    auto t = openTab();
    t->contentTableView->numberOfRows(0);
    // The selected vehicle changes after the tab has opened, and the pick is then handed over
    // directly through the picker's delegate method. The insert does not go through, so the
    // vehicle's list stays empty, and the tab raises no alert.
    KSDiagServices::shared().curSelVehicle = [] { return diagId(99); };
    auto picker = std::make_shared<KSWarnUnitSelViewController>();
    t->warnUnitSelViewController(*picker, a);
    EXPECT_TRUE(warn.vehicleUnits.empty());
    EXPECT_TRUE(host.recorder().alerts.empty());
}

TEST_F(WarnTab, MarkFollowsLoginAndLogoutAndTheListRefreshes) {
    const auto a = warn.addUnit("Speeding", "", 1);
    auto t = openTab();
    auto mark = t->barView->leftTishiImageView();
    EXPECT_TRUE(mark->hidden());
    // The tab has registered itself as the one listener; the notices sent below reach it that way.
    ASSERT_EQ(tab.listeners.size(), 1u);
    // Reads the rows while the vehicle has no unit, so the 2 expected later (add row plus one
    // unit) shows that the notice made the list refresh.
    t->contentTableView->numberOfRows(0);
    warn.vehicleUnits = {a};
    tab.notify([](IOLIOSGobalDelegate& l) { l.onUserLogout(); });
    EXPECT_FALSE(mark->hidden());
    EXPECT_EQ(t->contentTableView->numberOfRows(0), 2);
    warn.vehicleUnits.clear();
    // The login notice does two things at once: it hides the mark and reloads the rows, back to
    // the add row alone.
    tab.notify([](IOLIOSGobalDelegate& l) { l.onUserLoginedOnline(true, nullptr); });
    EXPECT_TRUE(mark->hidden());
    EXPECT_EQ(t->contentTableView->numberOfRows(0), 1);
    warn.vehicleUnits = {a};
    // A change of vehicle must refresh the list by itself, without a login or logout around it.
    tab.notify([](IOLIOSGobalDelegate& l) { l.onVehicleSelChanged(); });
    EXPECT_EQ(t->contentTableView->numberOfRows(0), 2);
    EXPECT_EQ(KSMgrWarnController::getInstance(), t);
    nav->popToRootViewController(false);
    host.pump();
    // The test's own pointer keeps the tab alive after the pop. It has to be dropped before the
    // next line can show that the tab took itself off the listeners.
    t.reset();
    EXPECT_TRUE(tab.listeners.empty());
}

// --- My warning units

struct Told : KSWarnUnitsViewControlerDelegate {
    // Counted rather than flagged, so that a notice sent twice would show.
    int calls = 0;
    void uintsChangedInWarnUnitsViewController(KSWarnUnitsViewController&) override { ++calls; }
};

// The fixture keeps a reference to told, so a test can read the count after the list page has been
// left.
struct MyWarnUnits : TabScreens {
    std::shared_ptr<Told> told = std::make_shared<Told>();
    std::shared_ptr<KSWarnUnitsViewController> openList() {
        auto list = openWarn<KSWarnUnitsViewController>("KSWarnUnitsViewController");
        // Set before the page is shown; the test of a list without a delegate opens its page by
        // hand instead.
        list->delegate = told;
        show(list);
        return list;
    }
    void SetUp() override {
        TabScreens::SetUp();
        // A format with a %d makes the number of vehicles visible in the cell's text.
        ui::Strings::shared().set("UnitUseStatusFormat", "used by %d");
    }
};

TEST_F(MyWarnUnits, UseStatusCountsVehicles) {
    const auto a = warn.addUnit("Speeding", "", 1);
    const auto b = warn.addUnit("", "", 1);
    warn.vehicleUnits = {a};
    // Vehicle 8 uses a and vehicle 9 uses nothing. Together with the current vehicle that makes
    // two users of a and none of b.
    tab.others = {{diagId(8), {}, {a}}, {diagId(9), {}, {}}};
    auto list = openList();
    EXPECT_EQ(shown(*list->unitTableView, 100),
              (std::vector<std::string>{"UnitCell: Speeding", "UnitCell: KSWarnNoTitleUnit"}));
    // The number picks the label that is read: 100 gave the titles above, 101 gives the use
    // status. A unit without users shows a text of its own instead of "used by 0".
    EXPECT_EQ(shown(*list->unitTableView, 101),
              (std::vector<std::string>{"UnitCell: used by 2", "UnitCell: UnitUseNullStatus"}));
    (void)b;
}

TEST_F(MyWarnUnits, DeletingNeedsALoginAndAnAnswerOfTheFacade) {
    const auto a = warn.addUnit("Speeding", "", 1);
    warn.addUnit("Coolant", "", 1);
    auto list = openList();
    struct Case {
        bool logined, refuse;
        std::vector<std::string> alerts;
        int rows;
    } cases[] = {
        {false, false, {"NoOperator_DemoUser"}, 2},
        {true, true, {"DEZUV_Ret_failed"}, 2},
        {true, false, {}, 1},
    };
    for (auto& c : cases) {
        fake.logined = c.logined;
        warn.refuseRemove = c.refuse;
        // Clears the alerts of the pass before, so each comparison sees the alerts of its own
        // deletion.
        closeAlerts();
        list->commitDelete(*list->unitTableView, {0, 0});
        EXPECT_EQ(alertTitles(), c.alerts);
        EXPECT_EQ(list->unitTableView->numberOfRows(0), c.rows);
        // isEdited turns true with the deletion that succeeds and not with an attempt. It decides
        // whether leaving the list tells the delegate.
        EXPECT_EQ(list->isEdited, c.rows == 1);
    }
    // Row 0 was a, so it is a that must be gone from the store, not just from the table.
    EXPECT_EQ(warn.units.count(a.data1), 0u);
    list->goBack();
    EXPECT_EQ(told->calls, 1);
}

TEST_F(MyWarnUnits, RefusedDeletionAndLeavingTellsNobody) {
    warn.addUnit("Speeding", "", 1);
    warn.refuseRemove = true;
    auto list = openList();
    // The refused deletion leaves the list unedited, so going back sends no notice.
    list->commitDelete(*list->unitTableView, {0, 0});
    list->goBack();
    EXPECT_EQ(told->calls, 0);
}

TEST_F(MyWarnUnits, AddingAndLeavingTellsNothingAndTheMenuOpensTheEditor) {
    auto list = openList();
    EXPECT_EQ(list->unitTableView->numberOfRows(0), 0);
    list->goMore();
    ASSERT_EQ(host.recorder().menus.size(), 1u);
    EXPECT_EQ(host.recorder().menus[0], (std::vector<std::string>{"Add", "Delete"}));
    ASSERT_TRUE(host.chooseMenuItem(0));
    host.pump();
    auto editor = topAs<KSWarnUnitEditViewController>();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(StaticTools::isNullUuid(editor->vehicleUuid)) << "a unit of the account, used by no vehicle";
    nav->popToViewController(list, false);
    // The unit is in the store before the handler runs, as after a real save. The editor and the
    // rule set are passed as null, so the handler must manage with the info alone.
    list->warnUnitEditControllerAdded(nullptr, warn.infoOf(warn.addUnit("New", "", 1)), nullptr);
    EXPECT_EQ(shown(*list->unitTableView), std::vector<std::string>{"UnitCell: New"});
    list->goBack();
    // A unit just added to the account is in no vehicle yet, so nobody outside the list has
    // anything to refresh. An update or a deletion does send a notice.
    EXPECT_EQ(told->calls, 0);
}

TEST_F(MyWarnUnits, DetailOpensOnTheListsOwnEntryWithoutVehicle) {
    const auto a = warn.addUnit("Speeding", "", 1);
    auto list = openList();
    list->didSelectRow(*list->unitTableView, {0, 0});
    host.pump();
    auto detail = topAs<KSWarnUnitDetailViewController>();
    ASSERT_TRUE(detail);
    // Compares pointers: the detail works on the list's own object and not on an equal one.
    EXPECT_EQ(detail->idxInfo, list->unitArray[0]);
    EXPECT_TRUE(StaticTools::isNullUuid(detail->vehicleUuid));
    nav->popToViewController(list, false);
    auto renamed = warn.infoOf(a);
    renamed->title = std::string("Too fast");
    list->warnUnitDetailControllerUpdated(nullptr, renamed, nullptr);
    EXPECT_EQ(shown(*list->unitTableView), std::vector<std::string>{"UnitCell: Too fast"});
    list->goBack();
    // A renamed unit may be listed by a vehicle, so leaving after an update tells the delegate
    // once.
    EXPECT_EQ(told->calls, 1);
}

TEST_F(MyWarnUnits, WithoutDelegateLeavingTellsTheWarningTab) {
    warn.addUnit("Speeding", "", 1);
    auto t = openMain<KSMgrWarnController>("KSMgrWarnController");
    show(t);
    auto list = openWarn<KSWarnUnitsViewController>("KSWarnUnitsViewController");
    show(list);
    warn.vehicleUnits = {warn.units.begin()->second.info.uuid};
    t->contentTableView->reloadData();
    // Makes the tab read its rows while the unit is still in the vehicle. The vehicle's list is
    // then emptied without a notice, so the single row found at the end must come from the reload
    // that leaving the list triggers.
    t->contentTableView->numberOfRows(0);
    warn.vehicleUnits.clear();
    list->commitDelete(*list->unitTableView, {0, 0});
    list->goBack();
    host.pump();
    EXPECT_EQ(t->contentTableView->numberOfRows(0), 1) << "the tab reloaded";
}

}  // namespace

// The pickers of units a vehicle lacks, reached by taps, say so when the
// vehicle has every unit already, naming the add menu's other ways in the
// words the menu shows; a picker with units to offer says nothing.
TEST_F(WarnTab, APickerWithNothingToOfferSaysHowToGetAWarning) {
    // Loads the shipped texts, because the test is about the words a person reads.
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    const auto a = warn.addUnit("Speeding", "", 1);
    const auto b = warn.addUnit("Coolant", "", 1);
    auto t = openTab();
    // Both passes use the same tab and open a new picker each time, first with b left to add, then
    // with nothing left.
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full ? "every unit in the vehicle" : "one left to add");
        warn.vehicleUnits = full ? std::vector<_DEZUVUuid_t>{a, b} : std::vector<_DEZUVUuid_t>{a};
        ASSERT_NO_FATAL_FAILURE(tapAdd(*t));
        ASSERT_NO_FATAL_FAILURE(tapMenuItem(1));
        host.pump();
        auto picker = topAs<KSWarnUnitSelViewController>();
        ASSERT_TRUE(picker && picker->emptyNote);
        host.render();
        // The note exists in both passes, and its text is checked in both; what depends on full is
        // whether it is shown.
        EXPECT_EQ(uitap::Shown(*picker->emptyNote), full);
        const std::string note = picker->emptyNote->text();
        EXPECT_EQ(note, ui::Strings::shared().text("KSWarnUnitSelEmpty"));
        // The note must quote each menu entry as the menu words it, in quotation marks, so
        // renaming an entry in the strings file without changing the note fails here.
        for (const char* way : {"AddUnitCreate", "AddUnitFromNet"})
            EXPECT_NE(note.find("\"" + ui::Strings::shared().text(way) + "\""), std::string::npos) << way;
        nav->popToViewController(t, false);
        host.advance(1);
    }
    // Empties the shared table again, since the other tests expect bare keys.
    ui::Strings::shared().clear();
}

// A car without warnings: the tab says, below its add row, how to add one;
// the add row's "+" stays in a finger's reach, and a warning picked through
// it by taps takes the note away.
TEST_F(WarnTab, AnEmptyTabSaysHowToAddAWarning) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    warn.addUnit("Speeding", "", 1);
    warn.vehicleUnits = {};
    auto t = openTab();
    host.render();
    ASSERT_TRUE(t->emptyNote);
    EXPECT_TRUE(uitap::Shown(*t->emptyNote)) << "an empty tab without a word";
    const std::string note = t->emptyNote->text();
    EXPECT_EQ(note, ui::Strings::shared().text("KSMgrWarnUnitsEmpty"));
    EXPECT_NE(note.find("tap +"), std::string::npos) << note;
    auto add = KSDiagCellButton(*t->contentTableView->cellForRow({0, 0}), 100);
    ASSERT_TRUE(add);
    EXPECT_TRUE(uitap::Reachable(host, *add)) << "the note covers the add row";
    // The note starts at or below the lower edge of row 0, so it leaves the add row uncovered.
    EXPECT_GE(t->emptyNote->frame().minY(), t->contentTableView->rectForRow({0, 0}).maxY());

    ASSERT_NO_FATAL_FAILURE(tapAdd(*t));
    ASSERT_NO_FATAL_FAILURE(tapMenuItem(1));
    host.advance(1);  // the picker's slide runs out
    auto picker = topAs<KSWarnUnitSelViewController>();
    ASSERT_TRUE(picker);
    // TapRow returns an empty text when the tap worked and otherwise says what went wrong.
    ASSERT_EQ(uitap::TapRow(host, *picker->unitTableView, 0), "");
    host.advance(1);
    ASSERT_EQ(top(), t);
    host.render();
    EXPECT_FALSE(uitap::Shown(*t->emptyNote)) << "the note over a listed warning";
    ui::Strings::shared().clear();
}
