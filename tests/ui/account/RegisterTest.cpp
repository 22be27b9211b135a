// The registration screen in a person's hands: the fields typed on the
// keyboard, the register and policy buttons below them tapped where the
// window sends a finger.
#include "AccountFixture.h"
#include "platform/ui/Resources.h"
#include "tests/ui/LabelFitKit.h"
#include "ui/account/KSPrivacyPolicyController.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSUserRegisterController.h"
#include "ui/shell/KSNaviBarView.h"

namespace {

struct Register : AccountScreens {
    std::shared_ptr<KSUserRegisterController> screen;
    void SetUp() override {
        AccountScreens::SetUp();
        screen = push<KSUserRegisterController>("mgr_user", "KSUserRegisterController");
    }
    // Typed into the fields; a missing text is a field never typed into.
    void fill(std::optional<std::string> name, std::optional<std::string> pw, std::optional<std::string> sure) {
        auto f = screen->contentController();
        const std::pair<std::shared_ptr<ui::TextField>, std::optional<std::string>> fields[] = {
            {f->accountTextField, name}, {f->pwTextField, pw}, {f->surePWTextField, sure}};
        for (auto& [field, text] : fields) {
            if (text) typeInto(field, *text);
            else field->setText(std::nullopt);
        }
    }
    void tapRegister() { tap(screen->regBtn, "the register button"); }
};

}  // namespace

TEST_F(Register, TheButtonsLieBelowTheFieldsInsideTheWindow) {
    ASSERT_TRUE(screen->regBtn);
    ASSERT_TRUE(screen->policyBtn);
    EXPECT_EQ(screen->regBtn->currentTitle(), "UserReg_RegBtn");
    EXPECT_EQ(screen->policyBtn->currentTitle(), "UserReg_PolicyBtn");
    const double fieldsBottom = screen->contentController()->surePWTextField->convertToWindow({0, 44}).y;
    for (auto& b : {screen->regBtn, screen->policyBtn}) {
        ASSERT_TRUE(reachable(*b)) << b->currentTitle();
        EXPECT_GT(b->convertToWindow({0, 0}).y, fieldsBottom) << b->currentTitle();
        EXPECT_LE(b->convertToWindow({b->bounds().width(), b->bounds().height()}).y, ui::Screen::kHeight - 216);
    }
}

// What a name and a password take shows under their fields before anything
// is typed, in the words the app ships, whole at its own size; it agrees with
// what the register button then refuses.
TEST_F(Register, TheRulesShowUnderTheirFieldsFromTheStart) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto page = push<KSUserRegisterController>("mgr_user", "KSUserRegisterController");
    ASSERT_TRUE(page);
    host.render();
    auto f = page->contentController();
    const struct {
        std::shared_ptr<ui::Label> rule;
        std::shared_ptr<ui::TextField> field;
        const char* key;
        const char* says;
        const char* refusal;
    } rules[] = {{f->accountRuleLabel, f->accountTextField, "UserReg_AccountRule", "3 to 16", "UserRegInputError_AccountRegule"},
                 {f->passwordRuleLabel, f->pwTextField, "UserReg_PasswordRule", "6 to 20", "UserRegInputError_PWRegule"}};
    for (const auto& r : rules) {
        SCOPED_TRACE(r.key);
        ASSERT_TRUE(r.rule);
        EXPECT_TRUE(uitap::Shown(*r.rule));
        EXPECT_EQ(r.rule->text(), ui::Strings::shared().text(r.key));
        EXPECT_NE(r.rule->text().find(r.says), std::string::npos) << r.rule->text();
        EXPECT_NE(ui::Strings::shared().text(r.refusal).find(r.says), std::string::npos) << "the refusal says otherwise";
        EXPECT_EQ(labelfit::ReadsWhole(*r.rule), "");
        // Under its field, inside the field's row, before the next row.
        const ui::Rect rule = r.rule->convertRect(r.rule->bounds(), nullptr);
        const ui::Rect field = r.field->convertRect(r.field->bounds(), nullptr);
        EXPECT_GE(rule.minY(), field.maxY() - 0.5) << "the rule is not under its field";
        EXPECT_NEAR(rule.minX(), field.minX(), 0.5) << "the rule does not start with its field";
        const ui::Rect row = r.field->superview()->convertRect(r.field->superview()->bounds(), nullptr);
        EXPECT_LE(rule.maxY(), row.maxY() + 0.5) << "the rule runs into the next row";
    }
    // The fields still take typing where a finger meets them.
    typeInto(f->accountTextField, "driver");
    typeInto(f->pwTextField, "secret_1");
    EXPECT_EQ(f->accountTextField->text(), "driver");
    EXPECT_EQ(f->pwTextField->text(), "secret_1");
    ui::Strings::shared().clear();
}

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
        tapRegister();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key});
        closeAlerts();
    }
    EXPECT_TRUE(fake.registrations.empty());
    EXPECT_TRUE(screen->contentController()->pwTextField->secureTextEntry());
    EXPECT_TRUE(screen->contentController()->surePWTextField->secureTextEntry());
}

// What a new user may type that the service cannot take, each refused by the
// register button with its text, and nothing sent.
TEST_F(Register, RefusedRegistrationsShowTheirTexts) {
    struct Case {
        const char* what;
        std::string name, pw, sure;
        const char* key;
    };
    const Case cases[] = {
        {"empty fields", "", "", "", "UserRegInputError_AccountNull"},
        {"no password", "driver", "", "", "UserRegInputError_PWNull"},
        {"no confirmation", "driver", "secret_1", "", "UserRegInputError_SurePWNull"},
        {"passwords that differ", "driver", "secret_1", "secret_2", "UserRegInputError_SurePWRegule"},
        {"a 200-character name", std::string(200, 'a'), "secret_1", "secret_1", "UserRegInputError_AccountRegule"},
        {"Chinese characters", "\u674e\u660e\u9a7e\u9a76", "secret_1", "secret_1", "UserRegInputError_AccountRegule"},
        {"a Chinese password", "driver", "\u5bc6\u7801\u5bc6\u7801\u5bc6\u7801", "\u5bc6\u7801\u5bc6\u7801\u5bc6\u7801",
         "UserRegInputError_PWRegule"},
    };
    for (const auto& c : cases) {
        fill(c.name, c.pw, c.sure);
        EXPECT_EQ(screen->contentController()->accountTextField->text().value_or(""), c.name) << c.what;
        tapRegister();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key}) << c.what;
        EXPECT_TRUE(screen->waitView->hidden()) << c.what;
        EXPECT_EQ(top(), screen) << c.what;
        closeAlerts();
    }
    EXPECT_TRUE(fake.registrations.empty());
    EXPECT_EQ(fake.listenerCount(), 0);
}

// Return moves from the name to the password and on to the confirmation;
// Return there, in the form's last field, presses the register button.
TEST_F(Register, TypedWithReturnAndRegisteredByTheLastOne) {
    auto f = screen->contentController();
    tap(f->accountTextField, "the name field");
    host.type("driver\n");
    EXPECT_TRUE(f->pwTextField->isFirstResponder());
    host.type("secret_1\n");
    EXPECT_TRUE(f->surePWTextField->isFirstResponder());
    EXPECT_TRUE(fake.registrations.empty()) << "Return before the last field registered";
    host.type("secret_1\n");
    EXPECT_FALSE(f->surePWTextField->isFirstResponder());
    ASSERT_EQ(fake.registrations.size(), 1u) << "Return in the confirmation did not register";
    EXPECT_EQ(fake.registrations[0], std::make_pair(std::string("driver"), std::string("secret_1")));
    EXPECT_EQ(fake.listenerCount(), 1);
    EXPECT_FALSE(screen->waitView->hidden());
    EXPECT_TRUE(screen->waitIndicatorView->isAnimating());
}

// Keys only: "This user name is already taken" comes from the back end after
// the Return that sent the form; Return on it gives the keyboard back to the
// confirmation field, which takes what is typed next.
TEST_F(Register, AfterTheBackEndsAlertTheFieldWhoseReturnSentTheRequestTypesAgain) {
    auto f = screen->contentController();
    host.advance(1);
    ASSERT_TRUE(f->accountTextField->isFirstResponder()) << "the empty first field has no keyboard";
    host.type("driver\nsecret_1\nsecret_1\n");
    ASSERT_EQ(fake.listenerCount(), 1) << "Return in the confirmation sent nothing";
    host.advance(1);
    fake.listeners[0].lock()->onUserLoginedFailed(-25);
    host.advance(1);
    ASSERT_EQ(alertTitles(), std::vector<std::string>{"DEZUV_Ret_Repeat_User_error"});
    host.key(ui::Key::Return);
    host.advance(1);
    ASSERT_FALSE(host.app().topAlert()) << "Return did not close the alert";
    EXPECT_TRUE(f->surePWTextField->isFirstResponder()) << "no caret after the alert";
    host.type("xyz");
    EXPECT_EQ(f->surePWTextField->text(), "secret_1xyz") << "the typing went nowhere";
}

TEST_F(Register, FailureCodes) {
    const std::pair<int, const char*> cases[] = {
        {-25, "DEZUV_Ret_Repeat_User_error"}, {-24, "DEZUV_Ret_failed"}, {-21, "DEZUV_Ret_net_error"}, {-3, "DEZUV_Ret_failed"}};
    fill("driver", "secret_1", "secret_1");
    for (auto [code, key] : cases) {
        tapRegister();
        ASSERT_EQ(fake.listenerCount(), 1);
        screen->onUserLoginedFailed(code);
        EXPECT_EQ(lastAlert(), key);
        EXPECT_EQ(fake.listenerCount(), 0);
        EXPECT_TRUE(screen->waitView->hidden());
        closeAlerts();
    }
}

TEST_F(Register, SuccessShowsTheVehicleFormWithAWayBackAndItsFinishReturnsToRoot) {
    // Login, then registration, as the side menu opens them: by the login
    // screen's register button.
    nav->popToRootViewController(false);
    auto login = push<KSUserLoginController>("mgr_user", "KSUserLoginController");
    tap(login->regBtn, "the login screen's register button");
    screen = std::dynamic_pointer_cast<KSUserRegisterController>(top());
    ASSERT_TRUE(screen);
    fill("driver", "secret_1", "secret_1");
    tapRegister();
    ASSERT_EQ(fake.listenerCount(), 1);
    screen->onUserLoginedOnline(true, nullptr);
    host.advance(1);
    EXPECT_EQ(fake.listenerCount(), 0);
    auto form = std::dynamic_pointer_cast<KSUserRegVehicleController>(top());
    ASSERT_TRUE(form);
    auto bar = form->titleView->subviews().at(0);
    auto naviBar = std::dynamic_pointer_cast<KSNaviBarView>(bar);
    ASSERT_TRUE(naviBar);
    // Back goes on to the app without the facts (the form's own tests).
    EXPECT_FALSE(naviBar->leftBtn()->hidden());
    EXPECT_FALSE(naviBar->rightBtn()->hidden());
    auto table = form->contentController();
    table->seledVehicleType(FakeAccount::groupId(0) | 1);
    table->seledGearBoxType(1);
    typeInto(table->vehicleEDTextField, "1.6");
    table->seledFuelKind(3);
    typeInto(table->fuelPriceTextField, "7.9");
    typeInto(table->vehicleDistanceTextField, "12345");
    tap(naviBar->rightBtn(), "the finish button");
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(top(), rootPage);
    EXPECT_EQ(nav->viewControllers().size(), 1u);
}

TEST_F(Register, PolicyButtonOpensTheBundlePage) {
    typeInto(screen->contentController()->accountTextField, "driver");
    tap(screen->policyBtn, "the policy button");
    EXPECT_FALSE(screen->contentController()->accountTextField->isFirstResponder());
    auto policy = std::dynamic_pointer_cast<KSPrivacyPolicyController>(top());
    ASSERT_TRUE(policy);
    EXPECT_FALSE(policy->webView->text().empty());
    EXPECT_TRUE(fake.registrations.empty());
}

TEST_F(Register, ATapOnTheBlankAreaEndsTheEdit) {
    auto f = screen->contentController();
    typeInto(f->surePWTextField, "secret_1");
    ASSERT_TRUE(f->surePWTextField->isFirstResponder());
    host.tap({160, 480});
    host.advance(1);
    EXPECT_FALSE(f->surePWTextField->isFirstResponder());
    EXPECT_TRUE(fake.registrations.empty());
    EXPECT_EQ(top(), screen);
}
