// Pictures of the account screens, compared with reviewed references.
#include <filesystem>

#include "AccountFixture.h"
#include "ui/account/KSUserEditController.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSUserRegisterController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleTypeController.h"
#include "ui/shell/StaticTools.h"
#include "platform/ui/Resources.h"

namespace {

// Each test drives one account screen into a fixed state, usually lets the host's time run on, and
// passes the result to expectReference under the name of its stored picture. The screens come from
// the fixture's navigation stack and talk to its fake back end, so a picture depends only on what
// the test typed, chose or put into the fake. SetUp fills the process-wide string table with short
// English texts and TearDown empties it. The last two tests swap those texts for the application's
// own table before they push their screen.
struct AccountPictures : AccountScreens {
    void SetUp() override {
        AccountScreens::SetUp();
        // A key not listed here is drawn as the bare key, so adding or changing an entry changes
        // the pictures that show it. The ten Vehicle_GearBoxKind entries are the rows of the gear
        // box menu.
        const std::pair<const char*, const char*> texts[] = {
            {"KSUserLoginController_title", "Log in"},
            {"UserLogin_Account", "Name"},
            {"UserLogin_Password", "Password"},
            {"UserLogin_LoginBtn", "Log in"},
            {"UserLogin_RegBtn", "New account"},
            {"KSUserRegVehicleController_title", "Your vehicle"},
            {"UserRegVehicle_VehicleType", "Type"},
            {"UserRegVehicle_GearBox", "Gear box"},
            {"UserRegVehicle_VehicleED", "Engine (l)"},
            {"UserRegVehicle_FuelType", "Fuel"},
            {"UserRegVehicle_FuelPrice", "Fuel price"},
            {"UserRegVehicle_Distance", "Odometer"},
            {"VehicleTypeNull", "None"},
            {"Vehicle_GearBoxKind_MT", "Manual"},
            {"Vehicle_GearBoxKind_AUTO", "Automatic"},
            {"Vehicle_GearBoxKind_HALF_AUTO", "Semi-automatic"},
            {"Vehicle_GearBoxKind_MT_A", "Manual/auto"},
            {"Vehicle_GearBoxKind_CVT", "CVT"},
            {"Vehicle_GearBoxKind_Stepless_MT_integrated", "Stepless manual"},
            {"Vehicle_GearBoxKind_ECVT", "E-CVT"},
            {"Vehicle_GearBoxKind_Continuous_tiptronic", "Tiptronic"},
            {"Vehicle_GearBoxKind_Dual_Clutch", "Dual clutch"},
            {"Vehicle_GearBoxKind_Other", "Other"},
            {"KSVehicleTypeController_title", "Series and type"},
            {"KSUserEditController_title", "Profile"},
            {"UserEdit_Portrait", "Portrait"},
            {"UserEdit_NickName", "Nick name"},
            {"UserEdit_Email", "E-mail"},
            {"UserEdit_Tel", "Phone"},
            {"UserEdit_ModifyPW", "Change password"},
            {"UserEdit_Logout", "Log out"},
        };
        for (auto [key, text] : texts) ui::Strings::shared().set(key, text);
    }
    void TearDown() override {
        // The table outlives the test, and other suites compare titles with bare keys, such as
        // "UserLogin_LoginBtn" in the login tests.
        ui::Strings::shared().clear();
        AccountScreens::TearDown();
    }
    void expectReference(const char* name) {
        // Filled by matchesReference before the failure message is streamed, so a mismatch prints
        // its reason.
        std::string why;
        EXPECT_TRUE(host.matchesReference(name, &why)) << why;
    }
};

}  // namespace

TEST_F(AccountPictures, LoginWhileWaiting) {
    auto screen = push<KSUserLoginController>("mgr_user", "KSUserLoginController");
    typeInto(screen->contentController()->accountTextField, "driver_1");
    typeInto(screen->contentController()->passwordTextField, "secret_1");
    // Asserted first because the next line dereferences the result, which is empty when the button
    // cannot be reached.
    ASSERT_TRUE(uitap::Reachable(host, *screen->loginBtn));
    host.tap(*uitap::Reachable(host, *screen->loginBtn));
    // The fake answers a login only when a test calls its listener, so the wait view stays up. Its
    // indicator is animating, which ties the picture to this exact moment.
    host.advance(0.25);
    expectReference("account_login_waiting");
}

TEST_F(AccountPictures, VehicleFormWithItsGearBoxMenu) {
    auto screen = push<KSUserRegVehicleController>("mgr_user", "KSUserRegVehicleController");
    auto t = screen->contentController();
    t->vehicleEDTextField->setText("1.6");
    // An index into the fuel menu, not a fuel number: 3 picks "95#" from 90, 92, 93, 95, 97.
    t->seledFuelKind(3);
    // Row 1 opens the gear box menu; row 3 would open the fuel menu.
    t->didSelectRow(1);
    host.advance(1);
    expectReference("account_vehicle_gearbox_menu");
}

TEST_F(AccountPictures, TypePicker) {
    // An empty page takes the place of the form that opens the picker.
    auto client = std::make_shared<ui::ViewController>();
    nav->pushViewController(client, false);
    auto brand = ui::Scenes::shared().instantiateAs<KSVehicleBrandController>("mgr_vehicle", "KSVehicleBrandController");
    brand->rootLevelController = client;
    nav->pushViewController(brand, false);
    brand->view();
    // Choosing the first brand moves on to the type picker, the screen in the picture.
    brand->didSelectRow(*brand->tableView, {0, 0});
    host.advance(1);
    expectReference("account_type_picker");
}

TEST_F(AccountPictures, Profile) {
    const auto dir = std::filesystem::temp_directory_path() / ("kv_account_pictures_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Set before the push, so the screen finds these values when it opens.
    fake.profile->email = "kim@example.com";
    fake.profile->tel = "13812345678";
    auto screen = push<KSUserEditController>("mgr_user", "KSUserEditController");
    host.advance(1);
    expectReference("account_profile");
    std::filesystem::remove_all(dir);
}

// The other pictures show keys or texts of their own; this one shows the
// application's own string table, as the app loads it.
TEST_F(AccountPictures, LoginWithTheApplicationsStringTable) {
    // Emptied first, so that none of SetUp's texts can stand in for a key that strings.txt lacks.
    ui::Strings::shared().clear();
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto screen = push<KSUserLoginController>("mgr_user", "KSUserLoginController");
    // One letter breaks the name rule, which refuses "ab" and takes "abc". The name is checked
    // before the password, so the empty password raises no alert of its own.
    typeInto(screen->contentController()->accountTextField, "d");
    tap(screen->loginBtn, "the login button");
    // Also guards the alerts[0] read below.
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"The user name is not valid"});
    EXPECT_EQ(host.recorder().alerts[0].buttons, std::vector<std::string>{"OK"});
    expectReference("account_login_string_table");
}

// The registration form as a new user meets it, in the application's own
// texts: the fields, the register button and the policy button below them.
TEST_F(AccountPictures, RegistrationWithItsButtons) {
    ui::Strings::shared().clear();
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto screen = push<KSUserRegisterController>("mgr_user", "KSUserRegisterController");
    typeInto(screen->contentController()->accountTextField, "new_driver");
    typeInto(screen->contentController()->pwTextField, "secret_1");
    host.tap({160, 480});  // the blank area closes the keyboard
    host.advance(1);
    // The password field was typed into last, so it is the one that would still hold the keyboard
    // and spoil the picture.
    ASSERT_FALSE(screen->contentController()->pwTextField->isFirstResponder());
    // Compared as text too, so a changed string is named in the failure and not only seen as a
    // differing picture.
    EXPECT_EQ(screen->regBtn->currentTitle(), "Register");
    EXPECT_EQ(screen->policyBtn->currentTitle(), "Privacy policy");
    expectReference("account_register_buttons");
}
