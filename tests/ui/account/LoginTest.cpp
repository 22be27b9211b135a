// The login screen in a person's hands: the fields typed on the keyboard, the
// buttons below them and the bar tapped where the window sends a finger.
#include "AccountFixture.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/shell/KSNaviBarView.h"

namespace {

struct Login : AccountScreens {
    std::shared_ptr<KSUserLoginController> screen;
    void SetUp() override {
        AccountScreens::SetUp();
        screen = push<KSUserLoginController>("mgr_user", "KSUserLoginController");
    }
    // Typed into the fields; a missing text is a field never typed into.
    void fill(std::optional<std::string> name, std::optional<std::string> pw) {
        auto form = screen->contentController();
        if (name) typeInto(form->accountTextField, *name);
        else form->accountTextField->setText(std::nullopt);
        if (pw) typeInto(form->passwordTextField, *pw);
        else form->passwordTextField->setText(std::nullopt);
    }
    void tapLogin() { tap(screen->loginBtn, "the login button"); }
    std::shared_ptr<KSNaviBarView> bar() const {
        return std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    }
};

}  // namespace

TEST_F(Login, FormIsFoundAndPasswordIsNeverShown) {
    auto form = screen->contentController();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->passwordTextField->secureTextEntry());
    typeInto(form->passwordTextField, "secret_1");
    EXPECT_EQ(form->passwordTextField->text(), "secret_1");
    EXPECT_EQ(form->passwordTextField->displayText().find("secret"), std::string::npos);
    EXPECT_TRUE(screen->waitView->hidden());
    // The wait view lies over everything, the bar included.
    EXPECT_EQ(screen->view()->subviews().back(), screen->waitView);
}

// The buttons the Part names are there, titled by their keys, below the
// fields and inside the window, in the upper part that a phone's keyboard
// leaves free.
TEST_F(Login, TheButtonsLieBelowTheFieldsInsideTheWindow) {
    ASSERT_TRUE(screen->loginBtn);
    ASSERT_TRUE(screen->regBtn);
    EXPECT_EQ(screen->loginBtn->currentTitle(), "UserLogin_LoginBtn");
    EXPECT_EQ(screen->regBtn->currentTitle(), "UserLogin_RegBtn");
    auto form = screen->contentController();
    const double fieldsBottom = form->passwordTextField->convertToWindow({0, 44}).y;
    for (auto& b : {screen->loginBtn, screen->regBtn}) {
        ASSERT_TRUE(reachable(*b)) << b->currentTitle();
        const ui::Point top = b->convertToWindow({0, 0});
        const ui::Point bottom = b->convertToWindow({b->bounds().width(), b->bounds().height()});
        EXPECT_GT(top.y, fieldsBottom) << b->currentTitle();
        EXPECT_GE(top.x, 0) << b->currentTitle();
        EXPECT_LE(bottom.x, ui::Screen::kWidth) << b->currentTitle();
        EXPECT_LE(bottom.y, ui::Screen::kHeight - 216) << b->currentTitle();
    }
    EXPECT_GT(screen->regBtn->convertToWindow({0, 0}).y, screen->loginBtn->convertToWindow({0, 0}).y);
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
        tapLogin();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key}) << c.name.value_or("<none>");
        closeAlerts();
    }
    EXPECT_TRUE(fake.logins.empty());
    EXPECT_EQ(fake.listenerCount(), 0);
}

TEST_F(Login, SignInByTappingTheButton) {
    fill("driver_1", "secret_1");
    tapLogin();
    ASSERT_EQ(fake.logins.size(), 1u);
    EXPECT_EQ(fake.logins[0], std::make_pair(std::string("driver_1"), std::string("secret_1")));
    EXPECT_EQ(fake.listenerCount(), 1);
    EXPECT_FALSE(screen->waitView->hidden());
    // The keyboard closed before the request.
    EXPECT_FALSE(screen->contentController()->passwordTextField->isFirstResponder());
    fake.listeners[0].lock()->onUserLoginedOnline(true, nullptr);
    host.advance(1);
    EXPECT_EQ(top(), rootPage);
    EXPECT_EQ(fake.listenerCount(), 0);
}

// Return in the name moves to the password; Return in the password, the
// form's last field, presses the login button, which signs in what was typed.
TEST_F(Login, ReturnFromTheFieldsSignsInByTheLastOne) {
    auto form = screen->contentController();
    tap(form->accountTextField, "the name field");
    host.type("driver_1\n");
    EXPECT_TRUE(form->passwordTextField->isFirstResponder());
    EXPECT_TRUE(fake.logins.empty()) << "Return in the name signed in";
    host.type("secret_1\n");
    ASSERT_EQ(fake.logins.size(), 1u) << "Return in the password did not sign in";
    EXPECT_EQ(fake.logins[0], std::make_pair(std::string("driver_1"), std::string("secret_1")));
    EXPECT_FALSE(screen->waitView->hidden());
    EXPECT_FALSE(form->passwordTextField->isFirstResponder());
}

// Keys only: the back end's answer to a wrong password arrives after the
// Return that sent it; Return on its alert hands the keyboard back to the
// password field, and what is typed next lands there.
TEST_F(Login, AfterTheBackEndsAlertTheFieldWhoseReturnSentTheRequestTypesAgain) {
    auto form = screen->contentController();
    host.advance(1);
    ASSERT_TRUE(form->accountTextField->isFirstResponder()) << "the empty first field has no keyboard";
    host.type("driver_1\nwrong_pw\n");
    ASSERT_EQ(fake.listenerCount(), 1) << "Return in the password sent nothing";
    host.advance(1);
    fake.listeners[0].lock()->onUserLoginedFailed(-24);
    host.advance(1);
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_PW_error"});
    host.key(ui::Key::Return);
    host.advance(1);
    ASSERT_FALSE(host.app().topAlert()) << "Return did not close the alert";
    EXPECT_TRUE(form->passwordTextField->isFirstResponder()) << "no caret after the alert";
    host.type("xyz");
    EXPECT_EQ(form->passwordTextField->text(), "wrong_pwxyz") << "the typing went nowhere";
}

TEST_F(Login, FailureCodesAndTheListenerGoesAfterEachOutcome) {
    const std::pair<int, const char*> cases[] = {{-25, "DEZUV_Ret_Repeat_User_error"},
                                                 {-24, "DEZUV_Ret_PW_error"},
                                                 {-21, "DEZUV_Ret_net_error"},
                                                 {-7, "DEZUV_Ret_failed"},
                                                 {-1, "DEZUV_Ret_failed"}};
    fill("driver_1", "secret_1");
    for (auto [code, key] : cases) {
        tapLogin();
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
    ASSERT_EQ(fake.logins.size(), 5u);
    EXPECT_EQ(fake.logins.back(), std::make_pair(std::string("driver_1"), std::string("secret_1")));
}

TEST_F(Login, RefusedRequestAndSuccess) {
    fill("driver_1", "secret_1");
    fake.acceptRequests = false;
    tapLogin();
    EXPECT_EQ(fake.listenerCount(), 0);
    EXPECT_TRUE(screen->waitView->hidden());
    EXPECT_TRUE(host.recorder().alerts.empty());

    fake.acceptRequests = true;
    tapLogin();
    ASSERT_EQ(fake.listenerCount(), 1);
    fake.listeners[0].lock()->onUserLoginedOnline(true, nullptr);
    host.advance(1);
    EXPECT_EQ(top(), rootPage);
    EXPECT_EQ(fake.listenerCount(), 0);
}

// While the wait view shows, no control is reached: neither the bar's back
// nor the buttons.
TEST_F(Login, WhileWaitingNoControlIsReached) {
    fill("driver_1", "secret_1");
    tapLogin();
    ASSERT_FALSE(screen->waitView->hidden());
    EXPECT_FALSE(reachable(*bar()->leftBtn()));
    EXPECT_FALSE(reachable(*screen->loginBtn));
    EXPECT_FALSE(reachable(*screen->regBtn));
    host.tap(bar()->leftBtn()->convertToWindow({29, 24}));
    host.advance(1);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(fake.logins.size(), 1u);
}

TEST_F(Login, RegisterButtonPushesRegistration) {
    typeInto(screen->contentController()->accountTextField, "driver_1");
    tap(screen->regBtn, "the register button");
    EXPECT_EQ(top()->sceneIdentifier(), "KSUserRegisterController");
    EXPECT_FALSE(screen->contentController()->accountTextField->isFirstResponder());
}

// A tap on the empty space behind the fields ends the edit; nothing is sent.
TEST_F(Login, ATapOnTheBlankAreaEndsTheEdit) {
    auto form = screen->contentController();
    typeInto(form->passwordTextField, "secret_1");
    ASSERT_TRUE(form->passwordTextField->isFirstResponder());
    ASSERT_TRUE(screen->blankBtn);
    // Between the fields and the login button, and below the last button.
    const ui::Point belowRows = form->passwordTextField->convertToWindow({0, 0});
    const ui::Point gap{160, (belowRows.y + 37 + screen->loginBtn->convertToWindow({0, 0}).y) / 2};
    auto root = host.window().root();
    EXPECT_EQ(root->hitTest(root->convertFromWindow(gap)), screen->blankBtn);
    host.tap(gap);
    host.advance(1);
    EXPECT_FALSE(form->passwordTextField->isFirstResponder());
    typeInto(form->accountTextField, "driver_1");
    ASSERT_TRUE(form->accountTextField->isFirstResponder());
    host.tap({160, 500});
    host.advance(1);
    EXPECT_FALSE(form->accountTextField->isFirstResponder());
    EXPECT_TRUE(fake.logins.empty());
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(top(), screen);
}

TEST_F(Login, BackLeavesTheScreen) {
    typeInto(screen->contentController()->accountTextField, "driver_1");
    tap(bar()->leftBtn(), "the back button");
    EXPECT_EQ(top(), rootPage);
}
