// The account screens on the running facade with the demo back end: register,
// describe the first vehicle, choose a portrait, log out, log in again.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "AccountFlowFixture.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "client/facade/IOLIOSDelegate.h"
#include "client/facade/IOLIOSGobalDelegate.h"
#include "client/facade/DEZUVVehicleBaseInfo.h"
#include "client/facade/DEZUVVehicleDynaInfo.h"
#include "client/facade/DEZUVVehicleInfo.h"
#include "client/facade/DEZUVVehicleType.h"
#include "online/core/demo/CDemoNetWorkerUser.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Strings.h"
#include "platform/ui/TestHost.h"
#include "systemlib/system/systemapi.h"
#include "ui/account/KSAccountScenes.h"
#include "ui/account/KSAccountServices.h"
#include "ui/account/KSUserEditController.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserModifyPWController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSUserRegisterController.h"
#include "ui/account/KSVehicleBrandController.h"
#include "ui/account/KSVehicleTypeController.h"
#include "ui/shell/KSMsgConntentView.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/StaticTools.h"
#include "tests/platform/ui/TapKit.h"

namespace {

class AccountDemoFlow : public AccountFlow {
protected:
    // Registers the account (its nick name the same, password "secret_1") and
    // waits until the logic has told the login, so its managers are open.
    void RegisterAndWaitForTheLogin(const char* name) {
        auto global = DEZUVGlobalMgr::getInstance();
        struct Watcher : IOLIOSGobalDelegate {
            int logins = 0;
            void onUserLoginedOnline(bool, const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { ++logins; }
        };
        auto watcher = std::make_shared<Watcher>();
        global->addListener(watcher);
        DEZUVUserSecondaryInfo info;
        info.nickName = name;
        ASSERT_TRUE(global->registerAccount(name, "secret_1", &info));
        ASSERT_TRUE(Until([&] { return watcher->logins > 0; })) << "the login of " << name << " was not told";
        global->removeListener(watcher.get());
    }
    template <class T>
    std::shared_ptr<T> open(const char* id) {
        auto vc = ui::Scenes::shared().instantiateAs<T>("mgr_user", id);
        nav->pushViewController(vc, false);
        vc->view();
        host->advance(0.5);
        return vc;
    }
    // A finger on the control where the window sends it.
    void Tap(const std::shared_ptr<ui::View>& v, const char* what, double settle = 1) {
        ASSERT_TRUE(v) << what;
        ASSERT_TRUE(uitap::Tap(*host, *v, settle)) << what << " cannot be reached by a finger";
    }
    void Type(const std::shared_ptr<ui::TextField>& field, const std::string& text) {
        ASSERT_TRUE(field);
        ASSERT_TRUE(uitap::TypeInto(*host, *field, text));
    }
    static std::shared_ptr<KSNaviBarView> Bar(KSFormController& form) {
        return std::dynamic_pointer_cast<KSNaviBarView>(form.titleView->subviews().at(0));
    }
};

}  // namespace

TEST_F(AccountDemoFlow, RegisterDescribeLogOutLogInAndThePortraitStays) {
    ASSERT_TRUE(Start());
    StartScreens();
    auto global = DEZUVGlobalMgr::getInstance();

    // Registration from the login screen.
    auto login = open<KSUserLoginController>("KSUserLoginController");
    Tap(login->regBtn, "the login screen's register button");
    auto reg = std::dynamic_pointer_cast<KSUserRegisterController>(top());
    ASSERT_TRUE(reg);
    Type(reg->contentController()->accountTextField, "flow_driver");
    Type(reg->contentController()->pwTextField, "secret_1");
    Type(reg->contentController()->surePWTextField, "secret_1");
    Tap(reg->regBtn, "the register button");
    ASSERT_TRUE(Until([&] { return std::dynamic_pointer_cast<KSUserRegVehicleController>(top()) != nullptr; }))
        << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
    host->advance(1);

    // The first vehicle. Finish on the blank form: one alert for all that
    // is missing.
    auto form = std::dynamic_pointer_cast<KSUserRegVehicleController>(top());
    auto table = form->contentController();
    Tap(Bar(*form)->rightBtn(), "the vehicle form's finish button");
    ASSERT_EQ(host->recorder().alerts.size(), 1u);
    EXPECT_EQ(host->recorder().alerts.back().title, "UserRegCompleteVehicleInputError_Missing");
    ASSERT_TRUE(host->answerAlert(0));
    host->recorder().alerts.clear();
    // A model of the shipped catalogue, chosen by taps: its name is read
    // once, and it fills the gearbox and engine size it tells.
    ASSERT_EQ(uitap::TapRow(*host, *table->tableView(), 0), "");
    auto brands = std::dynamic_pointer_cast<KSVehicleBrandController>(top());
    ASSERT_TRUE(brands) << "the model row opens the picker";
    ASSERT_TRUE(uitap::TapText(*host, "Kestrel"));
    auto types = std::dynamic_pointer_cast<KSVehicleTypeController>(top());
    ASSERT_TRUE(types);
    ASSERT_TRUE(uitap::TapText(*host, "K3 1.6 manual"));
    ASSERT_EQ(top(), form) << "the choice returns to the form";
    EXPECT_EQ(table->vehicleTypeLabel->text(), "K3 1.6 manual");
    EXPECT_EQ(table->gearBoxTypeLabel->text(), "Vehicle_GearBoxKind_MT");
    EXPECT_EQ(table->vehicleEDTextField->text(), "1.6");
    const uint32_t chosenType = table->vehicleInfo->baseInfo->vehicleType;
    DEZUVVehicleType model;
    ASSERT_TRUE(global->getVehicleTypeById(model, chosenType));
    EXPECT_EQ(model.name, "K3 1.6 manual");
    table->seledFuelKind(3);
    Type(table->fuelPriceTextField, "7.9");
    Type(table->vehicleDistanceTextField, "12345");
    Tap(Bar(*form)->rightBtn(), "the vehicle form's finish button");
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    EXPECT_EQ(top(), rootPage);
    DEZUVVehicleInfo stored;
    ASSERT_TRUE(global->userMgr()->getVehicle(&stored, 0));
    EXPECT_EQ(stored.baseInfo->vehicleType, chosenType);
    EXPECT_EQ(stored.baseInfo->gearBoxKind, 1);
    EXPECT_FLOAT_EQ(stored.baseInfo->vehicleED, 1.6f);
    EXPECT_EQ(stored.baseInfo->gasKind, 95);
    EXPECT_EQ(stored.dynaInfo->totalDist, 12345000);
    brands.reset();
    types.reset();

    // A portrait on the profile.
    auto profile = open<KSUserEditController>("KSUserEditController");
    ui::Image pic = ui::Image::create({300, 300}, 1);
    {
        ui::CairoCanvas c(pic);
        c.setFillColor(ui::Color::rgb255(30, 120, 200));
        c.fillRect(ui::Rect(0, 0, 300, 300));
    }
    profile->cropperDidFinish(pic);
    const std::string portrait = profile->userInfo->portraitFilePath.value_or("");
    ASSERT_FALSE(portrait.empty());
    profile->goSave();
    host->advance(1);
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    EXPECT_EQ(top(), rootPage);

    // Log out from the profile.
    profile = open<KSUserEditController>("KSUserEditController");
    profile->onLogout();
    ASSERT_TRUE(Until([&] { return top() == rootPage; }));
    profile.reset();
    EXPECT_FALSE(global->isLogined());

    // Log in again.
    login = open<KSUserLoginController>("KSUserLoginController");
    Type(login->contentController()->accountTextField, "flow_driver");
    Type(login->contentController()->passwordTextField, "secret_1");
    Tap(login->loginBtn, "the login button");
    ASSERT_TRUE(Until([&] { return top() == rootPage || !host->recorder().alerts.empty(); }));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    host->advance(1);

    // The profile shows the saved portrait.
    profile = open<KSUserEditController>("KSUserEditController");
    // The logic keeps its own copy of the picture.
    const std::string shown = profile->userInfo->portraitFilePath.value_or("");
    ASSERT_FALSE(shown.empty());
    const ui::Image kept = ui::Image::fromPNG(shown);
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(kept.size(), ui::Size(300, 300));
    const CImage px = kept.toRGBA();
    EXPECT_EQ(px.Row(150)[150 * 4 + 2], 200);
    EXPECT_FALSE(profile->tableContainer()->protraitImageView->image().isNull());
    nav->popToRootViewController(false);
    profile.reset();
    login.reset();
    reg.reset();
    form.reset();
}

// The password form on the running facade: a form that goes while its change
// runs takes itself back from the facade, and the outcome the logic delivers
// later reaches no one (under AddressSanitizer: nothing reads the gone form).
TEST_F(AccountDemoFlow, APasswordFormGoneWhileItsChangeRunsIsNotTold) {
    ASSERT_TRUE(Start());
    StartScreens();
    auto global = DEZUVGlobalMgr::getInstance();
    ASSERT_NO_FATAL_FAILURE(RegisterAndWaitForTheLogin("pw_driver"));
    ASSERT_TRUE(global->isOnlineLogined());

    std::weak_ptr<KSUserModifyPWController> gone;
    {
        auto form = open<KSUserModifyPWController>("KSUserModifyPWController");
        Type(form->contentController()->myNewPWTF, "secret_2");
        Type(form->contentController()->myOldPWTF, "secret_1");
        // No time for the change to come through before the form goes.
        Tap(form->modifyBtn, "the change button", 0);
        ASSERT_EQ(global->userMgr()->passwordUpdateDelegate(), form.get())
            << (host->recorder().alerts.empty() ? "" : host->recorder().alerts.back().title);
        gone = form;
        nav->popViewController(false);
    }
    host->pump();
    ASSERT_TRUE(gone.expired());
    EXPECT_EQ(global->userMgr()->passwordUpdateDelegate(), nullptr);

    // The change goes on at the logic and its outcome arrives meanwhile; a
    // next change with the new password is taken once the first is through.
    struct Done : IOLIOSDelegate {
        std::vector<int> results;
        void onFinished(int result) override { results.push_back(result); }
    } done;
    ASSERT_TRUE(Until([&] { return global->userMgr()->modifyPassword("secret_3", "secret_2", &done); }));
    ASSERT_TRUE(Until([&] { return !done.results.empty(); }));
    EXPECT_EQ(done.results, std::vector<int>{0});
}

// What the demo answers at sign-in and at a password change, said in words a
// person can act on: a name it does not know, a wrong password, a wrong old
// password, and a change that went through.
TEST_F(AccountDemoFlow, SignInAndPasswordAnswersSayWhatWentWrong) {
    ASSERT_TRUE(Start());
    StartScreens();
    auto global = DEZUVGlobalMgr::getInstance();
    ASSERT_NO_FATAL_FAILURE(RegisterAndWaitForTheLogin("known_driver"));

    // The password form: a wrong old password is named as such...
    auto form = open<KSUserModifyPWController>("KSUserModifyPWController");
    Type(form->contentController()->myNewPWTF, "secret_2");
    Type(form->contentController()->myOldPWTF, "secret_9");
    Tap(form->modifyBtn, "the change button");
    ASSERT_TRUE(Until([&] { return !host->recorder().alerts.empty(); }));
    EXPECT_EQ(host->recorder().alerts.back().title, "ModifyPW_OldPWWrong");
    EXPECT_EQ(top(), form) << "the form stays with what was typed";
    ASSERT_TRUE(host->answerAlert(0));
    // ...and the right one changes it: back on the page below, a notice says so.
    Type(form->contentController()->myOldPWTF, "secret_1");
    host->recorder().alerts.clear();
    Tap(form->modifyBtn, "the change button");
    ASSERT_TRUE(Until([&] { return top() == rootPage || !host->recorder().alerts.empty(); }));
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    auto notice = std::dynamic_pointer_cast<KSMsgConntentView>(rootPage->view()->viewWithTag(KSMsgConntentView::kTag));
    ASSERT_TRUE(notice) << "the change went through without a word";
    EXPECT_EQ(notice->text(), "ModifyPW_Changed");
    form.reset();
    ASSERT_TRUE(global->logoutAccount());
    ASSERT_TRUE(Until([&] { return !global->isLogined(); }));

    // Sign-in: a name the demo does not know, then a known name with a wrong password.
    struct Case {
        const char* name;
        const char* password;
        const char* said;
    } cases[] = {{"nobody_here", "secret_1", "DEZUV_Ret_No_User_error"},
                 {"known_driver", "secret_1", "DEZUV_Ret_PW_error"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->recorder().alerts.clear();
        auto login = open<KSUserLoginController>("KSUserLoginController");
        Type(login->contentController()->accountTextField, c.name);
        Type(login->contentController()->passwordTextField, c.password);
        Tap(login->loginBtn, "the login button");
        ASSERT_TRUE(Until([&] { return !host->recorder().alerts.empty() || top() != login; }));
        ASSERT_FALSE(host->recorder().alerts.empty()) << "signed in";
        EXPECT_EQ(host->recorder().alerts.back().title, c.said);
        ASSERT_TRUE(host->answerAlert(0));
        nav->popToRootViewController(false);
        host->advance(1);
    }
}

namespace {

// The demo service out of reach while the person signs in (it plays so in one
// second of ten of the wall clock): what the sign-in page then does, as the
// README and Help tell it. The account's own password opens the copy this
// device keeps, without a word and not online; the app is online at its next
// try once the service answers. A wrong password, which nothing can check
// now, says "No network connection".
TEST_F(AccountDemoFlow, ASignInWhileTheServiceIsOutOfReachOpensTheDevicesCopyOrSaysNoNetwork) {
    ASSERT_TRUE(Start());
    StartScreens();
    auto global = DEZUVGlobalMgr::getInstance();
    ASSERT_NO_FATAL_FAILURE(RegisterAndWaitForTheLogin("offline_driver"));
    ASSERT_TRUE(global->logoutAccount());
    ASSERT_TRUE(Until([&] { return !global->isLogined(); }));

    CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineAlways);
    struct Restore {
        ~Restore() { CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever); }
    } restore;
    auto signIn = [&](const char* password) {
        host->recorder().alerts.clear();
        auto login = open<KSUserLoginController>("KSUserLoginController");
        Type(login->contentController()->accountTextField, "offline_driver");
        Type(login->contentController()->passwordTextField, password);
        Tap(login->loginBtn, "the login button");
        return Until([&] { return !host->recorder().alerts.empty() || top() != login; });
    };

    // A wrong password: the page stays and says the service is not there.
    // Nothing follows by itself; Sign in tapped again once the service
    // answers says that the password is wrong.
    ASSERT_TRUE(signIn("secret_9"));
    ASSERT_EQ(host->recorder().alerts.size(), 1u) << "signed in with a wrong password";
    EXPECT_EQ(host->recorder().alerts.back().title, "DEZUV_Ret_net_error");
    EXPECT_FALSE(global->isLogined());
    ASSERT_TRUE(host->answerAlert(0));
    {
        auto login = std::dynamic_pointer_cast<KSUserLoginController>(top());
        ASSERT_TRUE(login) << "the sign-in page stays";
        CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever);
        host->recorder().alerts.clear();
        Tap(login->loginBtn, "the login button");
        ASSERT_TRUE(Until([&] { return !host->recorder().alerts.empty() || top() != login; }));
        ASSERT_EQ(host->recorder().alerts.size(), 1u) << "signed in with a wrong password";
        EXPECT_EQ(host->recorder().alerts.back().title, "DEZUV_Ret_PW_error");
        ASSERT_TRUE(host->answerAlert(0));
        CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineAlways);
    }
    nav->popToRootViewController(false);
    host->advance(1);

    // The right one: signed in from the copy, no alert, not online.
    ASSERT_TRUE(signIn("secret_1"));
    EXPECT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    EXPECT_EQ(top(), rootPage);
    EXPECT_TRUE(global->isLogined());
    EXPECT_FALSE(global->isOnlineLogined());
    // What needs the service says that the app is offline: a new password.
    {
        auto form = open<KSUserModifyPWController>("KSUserModifyPWController");
        Type(form->contentController()->myNewPWTF, "secret_2");
        Type(form->contentController()->myOldPWTF, "secret_1");
        Tap(form->modifyBtn, "the change button");
        ASSERT_FALSE(host->recorder().alerts.empty()) << "a password changed offline";
        EXPECT_EQ(host->recorder().alerts.back().title, "User_Info_Offline");
        ASSERT_TRUE(host->answerAlert(0));
        host->recorder().alerts.clear();
        nav->popToRootViewController(false);
        host->advance(1);
    }

    // The service back, and the logic's next try at most ten seconds on: online.
    CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever);
    tick += 10001;
    SysTestClockSetTick(tick);
    EXPECT_TRUE(Until([&] { return global->isOnlineLogined(); })) << "the app did not go online by itself";
    EXPECT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
}

// The demo's own rule on: signed in with the right password in a second
// that ends in 8, the account opens from its copy; the app's first try after
// that second of outage takes it online, so that the password changes then.
// A try every ten seconds met the outage's second again and again. The tick
// moves only where the test sets it, with the wall clock alongside.
TEST_F(AccountDemoFlow, AnAccountOpenedFromItsCopyInTheOutageIsOnlineAtTheFirstTryAfterIt) {
    ASSERT_TRUE(Start());
    StartScreens();
    auto global = DEZUVGlobalMgr::getInstance();
    ASSERT_NO_FATAL_FAILURE(RegisterAndWaitForTheLogin("clock_driver"));
    ASSERT_TRUE(global->logoutAccount());
    ASSERT_TRUE(Until([&] { return !global->isLogined(); }));

    tickHeld = true;
    constexpr int64_t kOutage = 1700000008;  // its seconds end in 8
    SysTestClockSetTime(kOutage);
    CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineByClock);
    struct Restore {
        ~Restore() { CDemoNetWorkerUser::SetOfflineLogins(CDemoNetWorkerUser::kOfflineNever); }
    } restore;
    host->recorder().alerts.clear();
    {
        auto login = open<KSUserLoginController>("KSUserLoginController");
        Type(login->contentController()->accountTextField, "clock_driver");
        Type(login->contentController()->passwordTextField, "secret_1");
        Tap(login->loginBtn, "the login button");
        ASSERT_TRUE(Until([&] { return !host->recorder().alerts.empty() || top() != login; }));
    }
    ASSERT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    ASSERT_TRUE(global->isLogined());
    ASSERT_FALSE(global->isOnlineLogined()) << "the demo answered in its second of outage";

    // 2.5 s on, both clocks: the outage is over and the try takes it online.
    struct Watcher : IOLIOSGobalDelegate {
        std::atomic<int> online{0};
        void onUserOnline(const std::shared_ptr<DEZUVUserEncourageStatusInfo>&) override { ++online; }
    };
    auto watcher = std::make_shared<Watcher>();
    global->addListener(watcher);
    tick += 2500;
    SysTestClockAdvance(2500);
    // The settable clock now stands 2.5 s past the outage's second.
    EXPECT_TRUE(Until([&] { return watcher->online.load() > 0; })) << "not online at the first try after the outage";
    global->removeListener(watcher.get());
    EXPECT_TRUE(global->isOnlineLogined());

    auto form = open<KSUserModifyPWController>("KSUserModifyPWController");
    Type(form->contentController()->myNewPWTF, "secret_2");
    Type(form->contentController()->myOldPWTF, "secret_1");
    Tap(form->modifyBtn, "the change button");
    ASSERT_TRUE(Until([&] { return top() == rootPage || !host->recorder().alerts.empty(); }));
    EXPECT_TRUE(host->recorder().alerts.empty()) << host->recorder().alerts.back().title;
    auto notice = std::dynamic_pointer_cast<KSMsgConntentView>(rootPage->view()->viewWithTag(KSMsgConntentView::kTag));
    ASSERT_TRUE(notice) << "the password did not change";
    EXPECT_EQ(notice->text(), "ModifyPW_Changed");
}

}  // namespace
