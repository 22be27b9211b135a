/*
 * Walks the choice of a vehicle type from the brand page to the type page and checks what the
 * delegate is told. The fixture stacks a client page and the brand page, and openBrand goes on to
 * the types of the first brand. The type table is flat: each group gives a header row followed by
 * its types. Choosing a row reports one id and returns to the client page, while going back leaves
 * one page at a time and reports nothing.
 */
#include "AccountFixture.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleTypeController.h"

namespace {

struct Client : KSVehicleTypeSelDelegate {
    std::vector<uint32_t> chosen;
    void seledVehicleType(uint32_t id) override { chosen.push_back(id); }
};

struct Picker : AccountScreens {
    std::shared_ptr<ui::ViewController> clientScreen = std::make_shared<ui::ViewController>();
    std::shared_ptr<Client> client = std::make_shared<Client>();
    std::shared_ptr<KSVehicleBrandController> brand;
    void SetUp() override {
        AccountScreens::SetUp();
        nav->pushViewController(clientScreen, false);
        brand = ui::Scenes::shared().instantiateAs<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
        brand->selDelegate = client;
        // The page that a choice returns to, past both picker pages.
        brand->rootLevelController = clientScreen;
        nav->pushViewController(brand, false);
        host.render();
    }
    std::shared_ptr<KSVehicleTypeController> openBrand() {
        brand->tableView->selectRow({0, 0});
        brand->didSelectRow(*brand->tableView, {0, 0});
        host.advance(1);
        auto types = std::dynamic_pointer_cast<KSVehicleTypeController>(top());
        // Asking for the view loads it before a test uses the type table.
        if (types) types->view();
        return types;
    }
};

}  // namespace

TEST_F(Picker, RowsMapToGroupsAndTypes) {
    auto types = openBrand();
    ASSERT_TRUE(types);
    EXPECT_EQ(types->parentBrand.typeID, 0x00100000u);
    EXPECT_EQ(types->typeTableView->numberOfRows(0), 7);
    // Two groups, of two and three types, make 3 + 4 = 7 rows. A type index of -1 marks a header;
    // row 5 is type 1 of group 1.
    const int groups[] = {0, 0, 0, 1, 1, 1, 1};
    const int typesIdx[] = {-1, 0, 1, -1, 0, 1, 2};
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(types->getGroupTypeIdx(row), groups[row]) << row;
        EXPECT_EQ(types->getTypeIdx(row), typesIdx[row]) << row;
    }
    // A row past the end gives 0 and 0, the same as row 1, so the result alone does not show that
    // the row is out of range.
    EXPECT_EQ(types->getGroupTypeIdx(7), 0);
    EXPECT_EQ(types->getTypeIdx(7), 0);
    auto header = types->typeTableView->cellForRow({0, 3});
    ASSERT_TRUE(header);
    EXPECT_EQ(header->reuseIdentifier(), "vehicle_group");
    EXPECT_EQ(std::dynamic_pointer_cast<ui::Label>(header->viewWithTag(100))->text(), "Passat");
}

TEST_F(Picker, ChoosingATypeReportsItAndReturnsToTheClient) {
    auto types = openBrand();
    ASSERT_TRUE(types);
    types->didSelectRow(*types->typeTableView, {0, 6});
    host.advance(1);
    ASSERT_EQ(client->chosen.size(), 1u);
    // Row 6 is type index 2 of group 1, and its id carries 3, the index plus one.
    EXPECT_EQ(client->chosen[0], FakeAccount::groupId(1) | 3u);
    EXPECT_EQ(top(), clientScreen);
    EXPECT_EQ(nav->viewControllers().size(), 2u);
}

TEST_F(Picker, AHeaderRowReportsTheGroup) {
    // One group without types: only its header row is left, and choosing it reports the bare group
    // id.
    fake.groupTypes = {0};
    auto types = openBrand();
    ASSERT_TRUE(types);
    EXPECT_EQ(types->typeTableView->numberOfRows(0), 1);
    types->didSelectRow(*types->typeTableView, {0, 0});
    ASSERT_EQ(client->chosen.size(), 1u);
    EXPECT_EQ(client->chosen[0], FakeAccount::groupId(0));
}

TEST_F(Picker, BackReportsNothing) {
    auto types = openBrand();
    ASSERT_TRUE(types);
    types->goBack();
    host.advance(1);
    EXPECT_EQ(top(), brand);
    brand->goBack();
    host.advance(1);
    EXPECT_EQ(top(), clientScreen);
    EXPECT_TRUE(client->chosen.empty());
}

TEST_F(Picker, NoGroupsNoRows) {
    fake.groupTypes = {};
    auto types = openBrand();
    ASSERT_TRUE(types);
    EXPECT_EQ(types->typeTableView->numberOfRows(0), 0);
}
