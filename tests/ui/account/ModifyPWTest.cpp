#include "AccountFixture.h"
#include "ui/account/KSUserModifyPWController.h"

namespace {

struct ModifyPW : AccountScreens {
    std::shared_ptr<ui::ViewController> profile = std::make_shared<ui::ViewController>();
    std::shared_ptr<KSUserModifyPWController> screen;
    void SetUp() override {
        AccountScreens::SetUp();
        nav->pushViewController(profile, false);
        screen = push<KSUserModifyPWController>("mgr_user", "KSUserModifyPWController");
    }
    void fill(std::optional<std::string> n, std::optional<std::string> o) {
        screen->contentController()->myNewPWTF->setText(std::move(n));
        screen->contentController()->myOldPWTF->setText(std::move(o));
    }
};

}  // namespace

TEST_F(ModifyPW, Checks) {
    struct Case {
        std::optional<std::string> n, o;
        const char* key;
    };
    const Case cases[] = {{"", "", "ModifyPWInputError_PWNull"},
                          {"abc", "", "ModifyPWInputError_PWRegule"},
                          {"secret_2", std::nullopt, "ModifyPWOldPWInputError_PWNull"},
                          {"secret_2", "bad pw!", "ModifyPWOldPWInputError_PWRegule"}};
    for (const auto& c : cases) {
        fill(c.n, c.o);
        screen->onModifyPW();
        EXPECT_EQ(alertTitles(), std::vector<std::string>{c.key});
        closeAlerts();
    }
    EXPECT_TRUE(fake.passwordChanges.empty());
    EXPECT_TRUE(screen->contentController()->myNewPWTF->secureTextEntry());
    EXPECT_TRUE(screen->contentController()->myOldPWTF->secureTextEntry());
}

TEST_F(ModifyPW, RefusedRequestOfflineAndOnline) {
    fill("secret_2", "secret_2");  // equal passwords are sent
    fake.acceptRequests = false;
    fake.online = false;
    screen->onModifyPW();
    EXPECT_EQ(lastAlert(), "User_Info_Offline");
    closeAlerts();
    fake.online = true;
    screen->onModifyPW();
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_TRUE(screen->waitView->hidden());
    EXPECT_EQ(fake.passwordChanges.size(), 2u);
}

TEST_F(ModifyPW, Results) {
    fill("secret_2", "secret_1");
    const std::pair<int, const char*> failures[] = {{-21, "DEZUV_Ret_net_error"}, {-24, "DEZUV_Ret_failed"}};
    for (auto [code, key] : failures) {
        screen->onModifyPW();
        ASSERT_EQ(fake.pwDelegate, screen.get());
        EXPECT_FALSE(screen->waitView->hidden());
        EXPECT_FALSE(screen->waitIndicatorView->isAnimating());
        fake.pwDelegate->onFinished(code);
        EXPECT_EQ(lastAlert(), key);
        EXPECT_TRUE(screen->waitView->hidden());
        closeAlerts();
    }
    screen->onModifyPW();
    fake.pwDelegate->onFinished(0);
    // Without animation: the profile is on top at once.
    EXPECT_EQ(top(), profile);
    EXPECT_TRUE(host.recorder().alerts.empty());
    EXPECT_EQ(fake.passwordChanges.back(), std::make_pair(std::string("secret_2"), std::string("secret_1")));
}

// The facade keeps the form as the change's delegate without holding it: a
// form that goes while its change runs takes itself back, and the outcome
// that comes later reaches no one.
TEST_F(ModifyPW, AFormLeftWhileItsChangeRunsIsNotTold) {
    fill("secret_2", "secret_1");
    screen->onModifyPW();
    ASSERT_EQ(fake.pwDelegate, screen.get());
    std::weak_ptr<KSUserModifyPWController> gone = screen;
    nav->popViewController(false);
    screen.reset();
    host.pump();
    ASSERT_TRUE(gone.expired());
    ASSERT_EQ(fake.pwDelegate, nullptr);
    host.pump();
    EXPECT_TRUE(host.recorder().alerts.empty());
}
