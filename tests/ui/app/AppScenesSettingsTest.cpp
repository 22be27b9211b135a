// The app's own scene registration: the settings rows open the unit lists
// with the tabs they change as their delegates.
#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestHost.h"
#include "ui/app/KSAppScenes.h"
#include "ui/diagnosis/KSDiagUnitsViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/diagnosis/KSWarnUnitsViewController.h"
#include "ui/shell/KSOtherSettingController.h"
#include "ui/shell/KSOtherSettingTableViewController.h"

namespace {

// The fixture keeps both tabs in shared pointers for the whole test, because the lists' delegates
// are read through lock() and need a living owner.
struct AppSettings : ::testing::Test {
    ui::TestHost host;
    std::shared_ptr<ui::ViewController> rootPage = std::make_shared<ui::ViewController>();
    std::shared_ptr<ui::NavigationController> nav = std::make_shared<ui::NavigationController>(rootPage);
    std::shared_ptr<KSMgrDiagController> diagTab;
    std::shared_ptr<KSMgrWarnController> warnTab;

    void SetUp() override {
        // Registration comes first, since the tabs below are instantiated from scenes by
        // storyboard and identifier.
        KSAppScenes::registerAll();
        // The diagnosis and warnings tabs as the app makes them.
        diagTab = ui::Scenes::shared().instantiateAs<KSMgrDiagController>("Main", "KSMgrDiagController");
        warnTab = ui::Scenes::shared().instantiateAs<KSMgrWarnController>("Main", "KSMgrWarnController");
        ASSERT_TRUE(diagTab && warnTab);
        diagTab->view();
        warnTab->view();
        host.setRoot(nav);
        host.render();
    }
    // Taps the settings row at the index, as a finger on the screen would.
    void tapRow(KSOtherSettingTableViewController& table, int row) {
        // A missing cell ends only this helper, not the calling test; the caller notices because
        // the settings page is still on top and its cast gives null.
        auto cell = table.tableView()->cellForRow({0, row});
        ASSERT_TRUE(cell) << row;
        // The bounds are in the cell's own coordinates, so a 320 by 44 cell is tapped at (160,
        // 22), converted to the window's coordinates.
        const ui::Rect b = cell->bounds();
        host.tap(cell->convertToWindow({b.width() / 2, b.height() / 2}));
        host.advance(1);
    }
};

}  // namespace

TEST_F(AppSettings, UnitListsOpenedFromTheSettingsTellTheirTabs) {
    // The shared instances must be the fixture's tabs, or the delegate comparisons below would be
    // made against the wrong objects.
    ASSERT_EQ(KSMgrDiagController::getInstance(), diagTab);
    ASSERT_EQ(KSMgrWarnController::getInstance(), warnTab);
    auto page = ui::Scenes::shared().instantiateAs<KSOtherSettingController>("other", "KSOtherSettingController");
    ASSERT_TRUE(page);
    nav->pushViewController(page, false);
    host.advance(1);
    auto table = page->myTableController.lock();
    ASSERT_TRUE(table);

    tapRow(*table, KSOtherSettingTableViewController::kRowDiagUnits);
    auto diagList = std::dynamic_pointer_cast<KSDiagUnitsViewController>(nav->topViewController());
    ASSERT_TRUE(diagList);
    // The cast gives both sides the delegate's type; an unset or expired delegate locks to null
    // and fails, as diagTab is not null.
    EXPECT_EQ(diagList->delegate.lock(), std::static_pointer_cast<KSDiagUnitsViewControllerDelegate>(diagTab));
    // Popping the list puts the settings page back on top, so the second tap can reach its row.
    nav->popViewController(false);
    host.advance(1);

    tapRow(*table, KSOtherSettingTableViewController::kRowWarnUnits);
    auto warnList = std::dynamic_pointer_cast<KSWarnUnitsViewController>(nav->topViewController());
    ASSERT_TRUE(warnList);
    EXPECT_EQ(warnList->delegate.lock(), std::static_pointer_cast<KSWarnUnitsViewControlerDelegate>(warnTab));
}
