#include "AccountFixture.h"
#include "ui/account/KSUserLoginController.h"

namespace {

struct Login : AccountScreens {
    std::shared_ptr<KSUserLoginController> screen;
    void SetUp() override {
        AccountScreens::SetUp();
        screen = push<KSUserLoginController>("mgr_user", "KSUserLoginController");
    }
    void fill(std::optional<std::string> name, std::optional<std::string> pw) {
        screen->contentController()->accountTextField->setText(std::move(name));
        screen->contentController()->passwordTextField->setText(std::move(pw));
    }
};

}  // namespace

TEST_F(Login, FormIsFoundAndPasswordIsNeverShown) {
    auto form = screen->contentController();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->passwordTextField->secureTextEntry());
    form->passwordTextField->setText("secret_1");
    EXPECT_EQ(form->passwordTextField->displayText().find("secret"), std::string::npos);
    EXPECT_TRUE(screen->waitView->hidden());
    // The wait view lies over everything, the bar included.
    EXPECT_EQ(screen->view()->subviews().back(), screen->waitView);
}

TEST_F(Login, ChecksInOrder) {
    struct Case {
        std::optional<std::string> name, pw;
        const char* key;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, "UserLoginInputError_AccountNull"},
        {"", "", "UserLoginInputError_AccountNull"},
        {"ab", "", "UserLoginInputError_AccountRegule"},
        {"abcdefghijklmnopq", "", "UserLoginInputError_AccountRegule"},
        {" abc", "secret1", "UserLoginInputError_AccountRegule"},
        {"ab-c", "secret1", "UserLoginInputError_AccountRegule"},
        {"abc", "", "UserLoginInputError_PWNull"},
        {"abc", "12345", "UserLoginInputError_PWRegule"},
        {"abc", "123456789012345678901", "UserLoginInputError_PWRegule"},
    };
    for (const auto& c : cases) {
        fill(c.name, c.pw);
        host.recorder().alerts.clear();
        screen->onLoginBtnClick();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key}) << c.name.value_or("<none>");
        closeAlerts();
    }
    EXPECT_TRUE(fake.logins.empty());
    EXPECT_EQ(fake.listenerCount(), 0);
}

TEST_F(Login, FailureCodesAndTheListenerGoesAfterEachOutcome) {
    const std::pair<int, const char*> cases[] = {{-25, "DEZUV_Ret_Repeat_User_error"},
                                                 {-24, "DEZUV_Ret_PW_error"},
                                                 {-21, "DEZUV_Ret_net_error"},
                                                 {-7, "DEZUV_Ret_failed"},
                                                 {-1, "DEZUV_Ret_failed"}};
    for (auto [code, key] : cases) {
        fill("driver_1", "secret_1");
        screen->onLoginBtnClick();
        EXPECT_EQ(fake.listenerCount(), 1);
        EXPECT_FALSE(screen->waitView->hidden());
        EXPECT_TRUE(screen->waitIndicatorView->isAnimating());
        screen->onUserLoginedFailed(code);
        EXPECT_EQ(lastAlert(), key);
        EXPECT_TRUE(screen->waitView->hidden());
        EXPECT_EQ(fake.listenerCount(), 0);
        // The fields keep what was typed.
        EXPECT_EQ(screen->contentController()->accountTextField->text(), "driver_1");
        closeAlerts();
    }
    ASSERT_FALSE(fake.logins.empty());
    EXPECT_EQ(fake.logins.back(), std::make_pair(std::string("driver_1"), std::string("secret_1")));
}

TEST_F(Login, RefusedRequestAndSuccess) {
    fill("driver_1", "secret_1");
    fake.acceptRequests = false;
    screen->onLoginBtnClick();
    EXPECT_EQ(fake.listenerCount(), 0);
    EXPECT_TRUE(screen->waitView->hidden());
    EXPECT_TRUE(host.recorder().alerts.empty());

    fake.acceptRequests = true;
    screen->onLoginBtnClick();
    ASSERT_EQ(fake.listenerCount(), 1);
    fake.listeners[0].lock()->onUserLoginedOnline(true, nullptr);
    host.advance(1);
    EXPECT_EQ(top(), rootPage);
    EXPECT_EQ(fake.listenerCount(), 0);
}

TEST_F(Login, ReturnOnThePasswordOnlyClosesTheKeyboard) {
    auto form = screen->contentController();
    fill("driver_1", "secret_1");
    form->accountTextField->becomeFirstResponder();
    host.type("\n");
    EXPECT_TRUE(form->passwordTextField->isFirstResponder());
    host.type("\n");
    EXPECT_FALSE(form->passwordTextField->isFirstResponder());
    EXPECT_TRUE(fake.logins.empty());
}

TEST_F(Login, RegisterButtonPushesRegistration) {
    screen->onRegBtnClick();
    host.advance(1);
    EXPECT_EQ(top()->sceneIdentifier(), "KSUserRegisterController");
}
