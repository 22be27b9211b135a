// The graphic-type and monitor-item pickers.
#include "VIScreensFixture.h"
#include "ui/instruments/KSVICells.h"
#include "ui/instruments/KSVIGraphicTypeSelViewController.h"
#include "ui/instruments/KSVIMonitorItemSelViewController.h"

using namespace vitest;

namespace {

// Keeps every report in order, so a test can tell one report from none or from a repeated one.
struct TypeClient : KSVIGraphicTypeSelViewControllerDelegate {
    std::vector<int> types;
    void viGraphicTypeSelViewController(KSVIGraphicTypeSelViewController&, int type) override { types.push_back(type); }
};

struct ItemClient : KSVIMonitorItemSelViewControllerDelegate {
    std::vector<uint32_t> items;
    void viMonitorItemSelViewController(KSVIMonitorItemSelViewController&, uint32_t id) override {
        items.push_back(id);
    }
};

// The three items differ in the graphic types they list. 0x0C gives no list and is offered all
// five types; the others are limited to the numbers in braces.
struct Pickers : VIScreens {
    void SetUp() override {
        VIScreens::SetUp();
        fake.addItem(0x0C, "Engine speed", 0, Whole(0), Whole(8000));
        fake.addItem(0x21, "Fuel status", 1, Whole(0), Whole(3), {5});
        fake.addItem(0x42, "Module voltage", 3, Real(0), Real(65.535), {2, 4, 5});
    }
    // Asks the table's data source for the cells, as the table itself would. A missing cell
    // becomes "?", so it fails the comparison at its own row and does not shorten the list.
    std::vector<std::string> rowTexts(ui::TableView& table) {
        std::vector<std::string> out;
        for (int r = 0; r < table.numberOfRows(0); ++r) {
            auto cell = table.dataSource()->cellForRow(table, {0, r});
            out.push_back(cell ? KSVICellText(*cell, 100) : "?");
        }
        return out;
    }
};

TEST_F(Pickers, GraphicTypesOfferedAreThoseTheItemSupportsInTypeOrder) {
    struct Case {
        uint32_t item;
        std::vector<std::string> rows;
    } cases[] = {
        {0x0C,
         {"DOZERUZ_METER_GRAPHIC_TYPE_Cir", "DOZERUZ_METER_GRAPHIC_TYPE_HalfCir", "DOZERUZ_METER_GRAPHIC_TYPE_Dynamic",
          "DOZERUZ_METER_GRAPHIC_TYPE_Strip", "DOZERUZ_METER_GRAPHIC_TYPE_Text"}},
        {0x21, {"DOZERUZ_METER_GRAPHIC_TYPE_Text"}},  // text only: a single row
        {0x42,
         {"DOZERUZ_METER_GRAPHIC_TYPE_HalfCir", "DOZERUZ_METER_GRAPHIC_TYPE_Strip", "DOZERUZ_METER_GRAPHIC_TYPE_Text"}},
        {0x99, {}},  // an unknown item offers nothing
    };
    // Each case gets a new picker whose item is set before it is shown, and the stack is emptied
    // afterwards so the next case starts from the root page.
    for (const auto& c : cases) {
        auto picker = make<KSVIGraphicTypeSelViewController>("KSVIGraphicTypeSelViewController");
        picker->setMonitorItemId(c.item);
        show(picker);
        EXPECT_EQ(rowTexts(*picker->tableView), c.rows) << c.item;
        nav->popToRootViewController(false);
    }
}

TEST_F(Pickers, ChoosingATypeReportsItsTypeNotItsRowAndRestoresTheHiddenStatusBar) {
    auto client = std::make_shared<TypeClient>();
    // Hidden before the picker is made, because the state found at that moment is the one put back
    // on leaving.
    host.app().setStatusBarHidden(true);  // the editor in full screen
    auto picker = make<KSVIGraphicTypeSelViewController>("KSVIGraphicTypeSelViewController");
    picker->setMonitorItemId(0x42);
    picker->delegate = client;
    show(picker);
    EXPECT_FALSE(statusBarHidden());
    // Item 0x42 offers types 2, 4 and 5, so row 1 is type 4. Reporting the row, or the row plus
    // one, would give 1 or 2.
    picker->didSelectRow(*picker->tableView, {0, 1});
    host.advance(1);
    EXPECT_EQ(client->types, std::vector<int>{4});
    EXPECT_TRUE(statusBarHidden());
    EXPECT_EQ(top(), rootPage);
}

TEST_F(Pickers, MonitorItemRowsFollowTheCoreOrderAndReportTheItemId) {
    auto client = std::make_shared<ItemClient>();
    auto picker = make<KSVIMonitorItemSelViewController>("KSVIMonitorItemSelViewController");
    picker->delegate = client;
    show(picker);
    EXPECT_EQ(rowTexts(*picker->tableView),
              (std::vector<std::string>{"Engine speed", "Fuel status", "Module voltage"}));
    // Row 2 is the third item, whose id is 0x42; the client must receive that id and not the row
    // number.
    picker->didSelectRow(*picker->tableView, {0, 2});
    host.advance(1);
    EXPECT_EQ(client->items, std::vector<uint32_t>{0x42});
    EXPECT_EQ(top(), rootPage);
}

TEST_F(Pickers, BackReportsNothingAndPutsTheStatusBarBackAsItWasWhenThePickerWasMade) {
    auto typeClient = std::make_shared<TypeClient>();
    auto itemClient = std::make_shared<ItemClient>();
    // With the bar visible beforehand, leaving must keep it visible. Testing both states tells a
    // real restore from a page that simply hides the bar on its way out.
    for (bool hiddenBefore : {true, false}) {
        host.app().setStatusBarHidden(hiddenBefore);
        auto types = make<KSVIGraphicTypeSelViewController>("KSVIGraphicTypeSelViewController");
        types->delegate = typeClient;
        // Both pickers are made before either is shown, so each has to remember the same earlier
        // state, and the first must have restored the bar before the second appears.
        auto items = make<KSVIMonitorItemSelViewController>("KSVIMonitorItemSelViewController");
        items->delegate = itemClient;
        for (std::shared_ptr<KSVIPageController> page :
             {std::shared_ptr<KSVIPageController>(types), std::shared_ptr<KSVIPageController>(items)}) {
            show(page);
            EXPECT_FALSE(statusBarHidden());
            page->goBack();
            host.advance(1);
            EXPECT_EQ(statusBarHidden(), hiddenBefore);
            EXPECT_EQ(top(), rootPage);
        }
    }
    EXPECT_TRUE(typeClient->types.empty());
    EXPECT_TRUE(itemClient->items.empty());
}

}  // namespace
