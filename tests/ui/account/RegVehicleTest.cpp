#include <cmath>

#include "AccountFixture.h"
#include "ui/account/KSUserRegVehicleController.h"

namespace {

struct RegVehicle : AccountScreens {
    std::shared_ptr<KSUserRegVehicleController> screen;
    std::shared_ptr<KSUserRegVehicleTableController> table;
    void SetUp() override {
        AccountScreens::SetUp();
        screen = push<KSUserRegVehicleController>("mgr_user", "KSUserRegVehicleController");
        table = screen->contentController();
    }
    void fillValid() {
        table->seledVehicleType(FakeAccount::groupId(1));
        table->seledGearBoxType(0);
        table->vehicleEDTextField->setText("1.6");
        table->seledFuelKind(3);
        table->fuelPriceTextField->setText("7.25");
        table->vehicleDistanceTextField->setText("12345");
    }
};

}  // namespace

TEST_F(RegVehicle, OpensBlank) {
    ASSERT_TRUE(table);
    EXPECT_EQ(table->vehicleTypeLabel->text(), "VehicleTypeNull");
    EXPECT_EQ(table->gearBoxTypeLabel->text(), "");
    EXPECT_EQ(table->fuelTypeLabel->text(), "");
    EXPECT_EQ(table->vehicleInfo->baseInfo->gasPrice, 0.f);
    EXPECT_EQ(table->vehicleInfo->dynaInfo->totalDist, 0);
    // Nothing chosen: the type check fails although the label has a text.
    screen->onCompleteBtnClick();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"UserRegCompleteVehicleInputError_VehicleTypeNull"});
    EXPECT_EQ(fake.vehicle.baseInfo->gasPrice, 7.5f);
}

TEST_F(RegVehicle, Checks) {
    struct Case {
        const char *ed, *price, *dist, *key;
    };
    const Case cases[] = {
        {"", "7", "1", "UserRegCompleteVehicleInputError_VehicleEDNull"},
        {"-1.6", "7", "1", "UserRegCompleteVehicleInputError_VehicleEDRegule"},
        {"0", "7", "1", "UserRegCompleteVehicleInputError_VehicleEDRegule"},
        // A decimal comma is a point: the size passes, the negative price does not.
        {"1,6", "-7.85", "1", "UserRegCompleteVehicleInputError_FuelPriceRegule"},
        {"1.6", "", "1", "UserRegCompleteVehicleInputError_FuelPriceNull"},
        {"1.6", "x", "1", "UserRegCompleteVehicleInputError_FuelPriceRegule"},
        {"1.6", "7", "", "UserRegCompleteVehicleInputError_DistNull"},
        {"1.6", "7", "12345678901", "UserRegCompleteVehicleInputError_DistRegule"},
        // Ten digits pass the rule, but their metres do not fit.
        {"1.6", "7", "9999999999", "UserRegCompleteVehicleInputError_DistRegule"},
        {"1.6", "7", "2147484", "UserRegCompleteVehicleInputError_DistRegule"},
    };
    fillValid();
    for (const auto& c : cases) {
        table->vehicleEDTextField->setText(c.ed);
        table->fuelPriceTextField->setText(c.price);
        table->vehicleDistanceTextField->setText(c.dist);
        screen->onCompleteBtnClick();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key}) << c.dist;
        closeAlerts();
    }
    EXPECT_EQ(top(), screen);
}

TEST_F(RegVehicle, LargestDistanceIsStored) {
    fillValid();
    table->vehicleDistanceTextField->setText("2147483");
    screen->onCompleteBtnClick();
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(fake.vehicle.dynaInfo->totalDist, 2147483000);
}

TEST_F(RegVehicle, ValuesAreStored) {
    fillValid();
    table->seledGearBoxType(42);  // outside the menu: "other"
    EXPECT_EQ(table->fuelTypeLabel->text(), "95#");
    EXPECT_EQ(table->gearBoxTypeLabel->text(), "Vehicle_GearBoxKind_Other");
    table->seledFuelKind(9);  // changes nothing
    EXPECT_EQ(table->fuelTypeLabel->text(), "95#");
    EXPECT_EQ(table->vehicleTypeLabel->text(), "Volkswagen-Passat");
    screen->onCompleteBtnClick();
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_FLOAT_EQ(fake.vehicle.baseInfo->vehicleED, 1.6f);
    EXPECT_FLOAT_EQ(fake.vehicle.baseInfo->gasPrice, 7.25f);
    EXPECT_EQ(fake.vehicle.baseInfo->gasKind, 95);
    EXPECT_EQ(fake.vehicle.baseInfo->gearBoxKind, 255);
    EXPECT_EQ(fake.vehicle.baseInfo->vehicleType, FakeAccount::groupId(1));
    EXPECT_EQ(fake.vehicle.dynaInfo->totalDist, 12345000);
}

TEST_F(RegVehicle, AFailedStoreStaysOnTheForm) {
    for (int which = 0; which < 2; ++which) {
        fake.storeBase = which != 0;
        fake.storeDyna = which == 0;
        fillValid();
        screen->onCompleteBtnClick();
        host.advance(1);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
        EXPECT_EQ(top(), screen);
        closeAlerts();
    }
}

TEST_F(RegVehicle, AFailedStoreOffersAWayOutByTapsAndNeverLeavesHalfAVehicle) {
    // Base refused, then base stored but dynamic refused: either way the
    // vehicle stays as it was, and the bar's left button leaves the form.
    for (int which = 0; which < 2; ++which) {
        nav->popToRootViewController(false);
        host.advance(1);
        screen = push<KSUserRegVehicleController>("mgr_user", "KSUserRegVehicleController");
        table = screen->contentController();
        fake.storeBase = which != 0;
        fake.storeDyna = false;
        // No way back before a failure.
        host.tap({29, 42});
        host.advance(1);
        EXPECT_EQ(top(), screen) << which;
        fillValid();
        host.tap({291, 42});  // the bar's finish button
        host.advance(1);
        EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"}) << which;
        EXPECT_EQ(top(), screen) << which;
        EXPECT_EQ(fake.vehicle.baseInfo->gasPrice, 7.5f) << which;
        EXPECT_EQ(fake.vehicle.baseInfo->gearBoxKind, 2) << which;
        EXPECT_EQ(fake.vehicle.baseInfo->vehicleType, 0u) << which;
        EXPECT_EQ(fake.vehicle.dynaInfo->totalDist, 99) << which;
        closeAlerts();
        host.tap({29, 42});  // the way out the failure added
        host.advance(1);
        EXPECT_EQ(top(), rootPage) << which;
    }
}

TEST_F(RegVehicle, FromTheVehicleListTellsTheListAndReturnsToIt) {
    nav->popToRootViewController(false);
    auto list = std::make_shared<ui::ViewController>();
    nav->pushViewController(list, false);
    auto form = ui::Scenes::shared().instantiateAs<KSUserRegVehicleController>("mgr_user", "KSUserRegVehicleController");
    int told = 0;
    form->setVehicleUuid(fake.vehicle.uuid, [&told] { ++told; }, list);
    nav->pushViewController(form, false);
    form->view();
    auto t = form->contentController();
    t->seledVehicleType(5u << 20 | 1u << 12);
    t->seledGearBoxType(2);
    t->vehicleEDTextField->setText("2");
    t->seledFuelKind(0);
    t->fuelPriceTextField->setText("8");
    t->vehicleDistanceTextField->setText("0");
    form->onCompleteBtnClick();
    host.advance(1);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(top(), list);
    EXPECT_EQ(fake.vehicle.baseInfo->gasKind, 90);
}

TEST_F(RegVehicle, MenusOpenFromTheRows) {
    table->didSelectRow(1);
    ASSERT_EQ(host.recorder().menus.size(), 1u);
    EXPECT_EQ(host.recorder().menus[0].size(), 10u);
    EXPECT_EQ(host.recorder().menus[0][0], "Vehicle_GearBoxKind_MT");
    EXPECT_TRUE(host.chooseMenuItem(4));
    EXPECT_EQ(table->vehicleInfo->baseInfo->gearBoxKind, 5);
    table->didSelectRow(3);
    ASSERT_EQ(host.recorder().menus.size(), 2u);
    EXPECT_EQ(host.recorder().menus[1], (std::vector<std::string>{"90#", "92#", "93#", "95#", "97#"}));
    EXPECT_TRUE(host.chooseMenuItem(1));
    EXPECT_EQ(table->vehicleInfo->baseInfo->gasKind, 92);
    EXPECT_EQ(table->fuelTypeLabel->text(), "92#");
}

// A tap on the empty space below the rows ends the edit; nothing is stored.
TEST_F(RegVehicle, ATapOnTheBlankAreaEndsTheEdit) {
    ASSERT_TRUE(screen->blankBtn);
    typeInto(table->vehicleDistanceTextField, "123");
    ASSERT_TRUE(table->vehicleDistanceTextField->isFirstResponder());
    host.tap({160, 450});
    host.advance(1);
    EXPECT_FALSE(table->vehicleDistanceTextField->isFirstResponder());
    EXPECT_EQ(table->vehicleDistanceTextField->text(), "123");
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(fake.vehicle.baseInfo->gasPrice, 7.5f);
}

// The form as the vehicle list opens it over `list` to describe the vehicle
// it added: `told` counts a stored description, `cancelled` the way back.
std::shared_ptr<KSUserRegVehicleController> OpenFromList(ui::NavigationController& nav, const _DEZUVUuid_t& vehicle,
                                                         const std::shared_ptr<ui::ViewController>& list, int& told,
                                                         int& cancelled) {
    nav.popToRootViewController(false);
    nav.pushViewController(list, false);
    auto form = ui::Scenes::shared().instantiateAs<KSUserRegVehicleController>("mgr_user", "KSUserRegVehicleController");
    form->setVehicleUuid(vehicle, [&told] { ++told; }, list);
    form->setCancelAction([&cancelled] { ++cancelled; }, list);
    nav.pushViewController(form, false);
    form->view();
    return form;
}

// Opened by the vehicle list to describe the vehicle it added, the form has
// a way back from the start: it leaves without the vehicle (the list takes it
// back) and tells no one it was described.
TEST_F(RegVehicle, FromTheVehicleListItsBackButtonLeavesWithoutTheVehicle) {
    int told = 0, cancelled = 0;
    auto list = std::make_shared<ui::ViewController>();
    auto form = OpenFromList(*nav, fake.vehicle.uuid, list, told, cancelled);
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    EXPECT_FALSE(bar->leftBtn()->hidden());
    typeInto(form->contentController()->fuelPriceTextField, "8");
    tap(bar->leftBtn(), "the back button");
    EXPECT_EQ(top(), list);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(fake.vehicle.baseInfo->gasPrice, 7.5f);
    EXPECT_TRUE(host.recorder().alerts.empty());
}

// After a store failed, the way back leaves the vehicle to be described
// later in the list, as the failure's alert says: the list is told, nothing
// is taken back.
TEST_F(RegVehicle, FromTheVehicleListAfterAFailedStoreBackKeepsTheVehicleForLater) {
    int told = 0, cancelled = 0;
    auto list = std::make_shared<ui::ViewController>();
    auto form = OpenFromList(*nav, fake.vehicle.uuid, list, told, cancelled);
    table = form->contentController();
    fillValid();
    fake.storeDyna = false;
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(form->titleView->subviews().at(0));
    tap(bar->rightBtn(), "the finish button");
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_failed"});
    closeAlerts();
    EXPECT_EQ(top(), form);
    tap(bar->leftBtn(), "the back button");
    EXPECT_EQ(top(), list);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(cancelled, 0);
}
