#include <cmath>

#include "AccountFixture.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleTypeController.h"
#include "ui/account/KSVehicleTypeFacts.h"
#include "ui/shell/KSNaviBarView.h"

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
    // Nothing chosen: the type counts as missing although the label has a
    // text, and every other fact with it, in one message.
    ui::Strings::shared().set("UserRegCompleteVehicleInputError_Missing", "Missing: %@");
    screen->onCompleteBtnClick();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Missing: UserRegVehicle_VehicleType, UserRegVehicle_GearBox, "
                                                      "UserRegVehicle_VehicleED, UserRegVehicle_FuelType, "
                                                      "UserRegVehicle_FuelPrice, UserRegVehicle_Distance"});
    EXPECT_EQ(fake.vehicle.baseInfo->gasPrice, 7.5f);
}

// Finish tapped with facts missing: one alert names every missing one, in the
// rows' words and order; a single missing fact keeps its own message. What is
// missing is named before what is typed wrong.
TEST_F(RegVehicle, EveryMissingFactIsNamedInOneMessage) {
    ui::Strings::shared().set("UserRegCompleteVehicleInputError_Missing", "Missing: %@");
    ui::Strings::shared().set("UserRegVehicle_VehicleType", "Car model");
    ui::Strings::shared().set("UserRegVehicle_GearBox", "Gearbox");
    ui::Strings::shared().set("UserRegVehicle_VehicleED", "Engine (L)");
    ui::Strings::shared().set("UserRegVehicle_FuelType", "Fuel type");
    ui::Strings::shared().set("UserRegVehicle_FuelPrice", "Fuel price");
    ui::Strings::shared().set("UserRegVehicle_Distance", "Odometer");
    struct Case {
        bool type, gearBox;
        const char* ed;
        bool fuel;
        const char *price, *dist, *said;
    };
    const Case cases[] = {
        {false, false, "", false, "", "", "Missing: Car model, Gearbox, Engine (L), Fuel type, Fuel price, Odometer"},
        {true, false, "", false, "", "", "Missing: Gearbox, Engine (L), Fuel type, Fuel price, Odometer"},
        {true, true, "1.6", true, "", "", "Missing: Fuel price, Odometer"},
        {true, true, "x", true, "7", "", "UserRegCompleteVehicleInputError_DistNull"},
        {false, true, "1.6", true, "7", "10", "UserRegCompleteVehicleInputError_VehicleTypeNull"},
        {true, true, "x", false, "7", "10", "UserRegCompleteVehicleInputError_FuelTypeNull"},
        {true, true, "x", true, "7", "10", "UserRegCompleteVehicleInputError_VehicleEDRegule"},
    };
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        nav->popToRootViewController(false);
        host.advance(1);
        screen = push<KSUserRegVehicleController>("mgr_user", "KSUserRegVehicleController");
        table = screen->contentController();
        bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
        if (c.type) table->seledVehicleType(FakeAccount::groupId(1));
        if (c.gearBox) table->seledGearBoxType(0);
        if (c.fuel) table->seledFuelKind(3);
        if (*c.ed) typeInto(table->vehicleEDTextField, c.ed);
        if (*c.price) typeInto(table->fuelPriceTextField, c.price);
        if (*c.dist) typeInto(table->vehicleDistanceTextField, c.dist);
        tap(bar->rightBtn(), "the finish button");
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.said});
        EXPECT_EQ(top(), screen);
        EXPECT_EQ(fake.vehicle.baseInfo->gasPrice, 7.5f) << "nothing is stored";
        closeAlerts();
    }
    ui::Strings::shared().clear();
}

// After a registration the form has a way back from the start: it goes on
// to the app's root page without the user's entries, and the six facts the
// form showed blank are left unset rather than kept as the vehicle was made
// (a price nobody gave would cost every trip); the vehicle can be described
// later in the vehicle list. The odometer, which the car itself counts, is
// left as it stands.
TEST_F(RegVehicle, AfterARegistrationBackGoesOnToTheAppWithTheFactsUnset) {
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    ASSERT_FALSE(bar->leftBtn()->hidden());
    fillValid();
    typeInto(table->fuelPriceTextField, "9.1");
    tap(bar->leftBtn(), "the back button");
    EXPECT_EQ(top(), rootPage);
    EXPECT_TRUE(host.recorder().alerts.empty());
    const auto& base = *fake.vehicle.baseInfo;
    EXPECT_EQ(base.gasPrice, 0.0f) << "neither the typed nor the made-up price is kept";
    EXPECT_EQ(base.gearBoxKind, 0);
    EXPECT_EQ(base.vehicleED, 0.0f);
    EXPECT_EQ(base.gasKind, 0);
    EXPECT_EQ(base.vehicleType, 0u);
    EXPECT_EQ(fake.vehicle.dynaInfo->totalDist, 99);
}

// What a model's name tells of the car, and what it does not.
TEST(VehicleTypeFacts, TheNameTellsEngineSizeAndGearbox) {
    struct Case {
        const char* name;
        float litres;  // 0: not told
        int gearBox;   // 0: not told
    };
    const Case cases[] = {
        {"K3 1.6 manual", 1.6f, 1},
        {"K3 1.6 automatic", 1.6f, 2},
        {"K5 2.0", 2.0f, 0},
        {"Vane City 1.2", 1.2f, 0},
        {"Golf 1.4T 2014", 1.4f, 0},
        {"Passat 2.0TSI DSG", 2.0f, 9},
        {"Civic 1.5L CVT", 1.5f, 5},
        {"Corolla 1.8 Dual Clutch", 1.8f, 9},
        {"Model (1.6/AT)", 1.6f, 2},
        {"K3", 0, 0},
        {"Vane City", 0, 0},
        {"Tiguan 2016", 0, 0},
        {"X 25.0 manual", 0, 1},
        {"", 0, 0},
        {"Automatic 1.6 manual", 1.6f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto facts = KSVehicleTypeFacts::fromName(c.name);
        if (c.litres > 0) {
            ASSERT_TRUE(facts.engineLitres);
            EXPECT_FLOAT_EQ(*facts.engineLitres, c.litres);
        } else {
            EXPECT_FALSE(facts.engineLitres);
        }
        EXPECT_EQ(facts.gearBoxKind.value_or(0), c.gearBox);
    }
}

// A model chosen by taps in the picker fills the gearbox and the engine size
// its name tells; a finish stores them. A group, whose name tells nothing,
// leaves both as they were.
TEST_F(RegVehicle, AChosenModelFillsWhatItsNameTells) {
    auto& s = KSAccountServices::shared();
    static const char* const names[] = {"Golf 1.6 manual", "Golf 2.0T DSG"};
    s.getVehicleTypeByGroupId = [](DEZUVVehicleType& t, uint32_t id, int i) {
        t.typeID = id | static_cast<uint32_t>(i + 1);
        t.name = names[i % 2];
        return true;
    };
    s.getVehicleTypeById = [](DEZUVVehicleType& t, uint32_t id) {
        const int type = static_cast<int>(id & 0xFFFu) - 1;
        t.typeID = id;
        t.name = type >= 0 ? std::string(names[type % 2]) : FakeAccount::groupName(static_cast<int>((id >> 12) & 0xFF) - 1);
        return true;
    };
    auto chooseByTaps = [this](int typeRow) {
        ASSERT_EQ(uitap::TapRow(host, *table->tableView(), 0), "");
        auto brands = std::dynamic_pointer_cast<KSVehicleBrandController>(top());
        ASSERT_TRUE(brands) << "the model row opens the picker";
        ASSERT_EQ(uitap::TapRow(host, *brands->tableView, 0), "");
        auto types = std::dynamic_pointer_cast<KSVehicleTypeController>(top());
        ASSERT_TRUE(types);
        ASSERT_EQ(uitap::TapRow(host, *types->typeTableView, typeRow), "");
        ASSERT_EQ(top(), screen) << "the choice returns to the form";
    };
    chooseByTaps(2);  // group 0's second type: "Golf 2.0T DSG"
    EXPECT_EQ(table->vehicleInfo->baseInfo->gearBoxKind, 9);
    EXPECT_EQ(table->gearBoxTypeLabel->text(), "Vehicle_GearBoxKind_Dual_Clutch");
    EXPECT_EQ(table->vehicleEDTextField->text(), "2.0");
    chooseByTaps(1);  // "Golf 1.6 manual"
    EXPECT_EQ(table->vehicleTypeLabel->text(), FakeAccount::typeDesc(FakeAccount::groupId(0) | 1));
    EXPECT_EQ(table->gearBoxTypeLabel->text(), "Vehicle_GearBoxKind_MT");
    EXPECT_EQ(table->vehicleEDTextField->text(), "1.6");
    chooseByTaps(3);  // the second group's header: its name tells nothing
    EXPECT_EQ(table->vehicleInfo->baseInfo->vehicleType, FakeAccount::groupId(1));
    EXPECT_EQ(table->gearBoxTypeLabel->text(), "Vehicle_GearBoxKind_MT");
    EXPECT_EQ(table->vehicleEDTextField->text(), "1.6");
    chooseByTaps(1);
    table->seledFuelKind(3);
    typeInto(table->fuelPriceTextField, "7.25");
    typeInto(table->vehicleDistanceTextField, "12345");
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    tap(bar->rightBtn(), "the finish button");
    ASSERT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    EXPECT_EQ(fake.vehicle.baseInfo->vehicleType, FakeAccount::groupId(0) | 1);
    EXPECT_EQ(fake.vehicle.baseInfo->gearBoxKind, 1);
    EXPECT_FLOAT_EQ(fake.vehicle.baseInfo->vehicleED, 1.6f);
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
        // A six-digit odometer: 999,999 km is the most, 1,000,000 km too many.
        {"1.6", "7", "1000000", "UserRegCompleteVehicleInputError_DistRegule"},
        {"1.6", "7", "12345678901", "UserRegCompleteVehicleInputError_DistRegule"},
        // Ten digits pass the rule, but their metres do not fit.
        {"1.6", "7", "9999999999", "UserRegCompleteVehicleInputError_DistRegule"},
        {"1.6", "7", "2147484", "UserRegCompleteVehicleInputError_DistRegule"},
    };
    fillValid();
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    for (const auto& c : cases) {
        table->vehicleEDTextField->setText(c.ed);
        table->fuelPriceTextField->setText(c.price);
        table->vehicleDistanceTextField->setText(c.dist);
        tap(bar->rightBtn(), "the finish button");
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key}) << c.dist;
        closeAlerts();
    }
    EXPECT_EQ(top(), screen);
}

// Figures typed with spaces around them, as a paste brings them, are the
// figures: ✓ stores them. A space inside a figure still makes it no figure.
TEST_F(RegVehicle, FiguresTypedWithSpacesAroundThemAreTaken) {
    table->seledVehicleType(FakeAccount::groupId(1));
    table->seledGearBoxType(0);
    table->seledFuelKind(3);
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    typeInto(table->vehicleEDTextField, " 1.6 ");
    typeInto(table->fuelPriceTextField, "8 5");
    typeInto(table->vehicleDistanceTextField, "  1200 ");
    tap(bar->rightBtn(), "the finish button");
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"UserRegCompleteVehicleInputError_FuelPriceRegule"});
    EXPECT_EQ(fake.vehicle.baseInfo->gasPrice, 7.5f) << "nothing is stored";
    closeAlerts();
    typeInto(table->fuelPriceTextField, " 8.5 ");
    tap(bar->rightBtn(), "the finish button");
    ASSERT_TRUE(host.recorder().alerts.empty()) << lastAlert();
    EXPECT_FLOAT_EQ(fake.vehicle.baseInfo->gasPrice, 8.5f);
    EXPECT_FLOAT_EQ(fake.vehicle.baseInfo->vehicleED, 1.6f);
    EXPECT_EQ(fake.vehicle.dynaInfo->totalDist, 1200000);
}

TEST_F(RegVehicle, LargestDistanceIsStored) {
    fillValid();
    table->vehicleDistanceTextField->setText("999999");
    screen->onCompleteBtnClick();
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(fake.vehicle.dynaInfo->totalDist, 999999000);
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
