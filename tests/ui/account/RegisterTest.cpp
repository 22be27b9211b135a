#include "AccountFixture.h"
#include "ui/account/KSPrivacyPolicyController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSUserRegisterController.h"

namespace {

struct Register : AccountScreens {
    std::shared_ptr<KSUserRegisterController> screen;
    void SetUp() override {
        AccountScreens::SetUp();
        screen = push<KSUserRegisterController>("mgr_user", "KSUserRegisterController");
    }
    void fill(std::optional<std::string> name, std::optional<std::string> pw, std::optional<std::string> sure) {
        auto f = screen->contentController();
        f->accountTextField->setText(std::move(name));
        f->pwTextField->setText(std::move(pw));
        f->surePWTextField->setText(std::move(sure));
    }
};

}  // namespace

TEST_F(Register, ChecksInOrder) {
    struct Case {
        std::optional<std::string> name, pw, sure;
        const char* key;
    };
    const Case cases[] = {
        {"", "", "", "UserRegInputError_AccountNull"},
        {"a b", "", "", "UserRegInputError_AccountRegule"},
        {"driver", std::nullopt, "", "UserRegInputError_PWNull"},
        // The rule check comes before the confirmation checks.
        {"driver", "12345", "12345", "UserRegInputError_PWRegule"},
        {"driver", "secret_1", "", "UserRegInputError_SurePWNull"},
        {"driver", "secret_1", "Secret_1", "UserRegInputError_SurePWRegule"},
    };
    for (const auto& c : cases) {
        fill(c.name, c.pw, c.sure);
        screen->onRegBtnClick();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key});
        closeAlerts();
    }
    EXPECT_TRUE(fake.registrations.empty());
    EXPECT_TRUE(screen->contentController()->pwTextField->secureTextEntry());
    EXPECT_TRUE(screen->contentController()->surePWTextField->secureTextEntry());
}

TEST_F(Register, FailureCodes) {
    const std::pair<int, const char*> cases[] = {
        {-25, "DEZUV_Ret_Repeat_User_error"}, {-24, "DEZUV_Ret_failed"}, {-21, "DEZUV_Ret_net_error"}, {-3, "DEZUV_Ret_failed"}};
    for (auto [code, key] : cases) {
        fill("driver", "secret_1", "secret_1");
        screen->onRegBtnClick();
        ASSERT_EQ(fake.listenerCount(), 1);
        screen->onUserLoginedFailed(code);
        EXPECT_EQ(lastAlert(), key);
        EXPECT_EQ(fake.listenerCount(), 0);
        EXPECT_TRUE(screen->waitView->hidden());
        closeAlerts();
    }
}

TEST_F(Register, SuccessShowsTheVehicleFormWithoutWayBackAndItsFinishReturnsToRoot) {
    // Login, then registration, as the side menu opens them.
    nav->popToRootViewController(false);
    auto login = push<ui::ViewController>("mgr_user", "KSUserLoginController");
    screen = push<KSUserRegisterController>("mgr_user", "KSUserRegisterController");
    fill("driver", "secret_1", "secret_1");
    screen->onRegBtnClick();
    ASSERT_EQ(fake.listenerCount(), 1);
    screen->onUserLoginedOnline(true, nullptr);
    host.advance(1);
    EXPECT_EQ(fake.listenerCount(), 0);
    auto form = std::dynamic_pointer_cast<KSUserRegVehicleController>(top());
    ASSERT_TRUE(form);
    auto bar = form->titleView->subviews().at(0);
    auto naviBar = std::dynamic_pointer_cast<KSNaviBarView>(bar);
    ASSERT_TRUE(naviBar);
    EXPECT_TRUE(naviBar->leftBtn()->hidden());
    EXPECT_FALSE(naviBar->rightBtn()->hidden());
    auto table = form->contentController();
    table->seledVehicleType(FakeAccount::groupId(0) | 1);
    table->seledGearBoxType(1);
    table->vehicleEDTextField->setText("1.6");
    table->seledFuelKind(3);
    table->fuelPriceTextField->setText("7.9");
    table->vehicleDistanceTextField->setText("12345");
    form->onCompleteBtnClick();
    host.advance(1);
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(top(), rootPage);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(Register, PolicyPageShowsTheBundlePage) {
    screen->onPolicyBtnClick();
    host.advance(1);
    auto policy = std::dynamic_pointer_cast<KSPrivacyPolicyController>(top());
    ASSERT_TRUE(policy);
    EXPECT_FALSE(policy->webView->text().empty());
}
