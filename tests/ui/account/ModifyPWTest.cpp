// The password change in a person's hands: the fields typed on the keyboard
// and the change button below them tapped where the window sends a finger.
#include "ui/shell/KSMsgConntentView.h"
#include "AccountFixture.h"
#include "ui/account/KSUserModifyPWController.h"
#include "ui/shell/KSNaviBarView.h"
#include "platform/ui/Resources.h"
#include "tests/ui/LabelFitKit.h"

namespace {

struct ModifyPW : AccountScreens {
    std::shared_ptr<ui::ViewController> profile = std::make_shared<ui::ViewController>();
    std::shared_ptr<KSUserModifyPWController> screen;
    void SetUp() override {
        AccountScreens::SetUp();
        nav->pushViewController(profile, false);
        screen = push<KSUserModifyPWController>("mgr_user", "KSUserModifyPWController");
    }
    // Typed into the fields; a missing text is a field never typed into.
    void fill(std::optional<std::string> n, std::optional<std::string> o) {
        auto f = screen->contentController();
        if (n) typeInto(f->myNewPWTF, *n);
        else f->myNewPWTF->setText(std::nullopt);
        if (o) typeInto(f->myOldPWTF, *o);
        else f->myOldPWTF->setText(std::nullopt);
    }
    void tapChange() { tap(screen->modifyBtn, "the change button"); }
};

}  // namespace

TEST_F(ModifyPW, TheChangeButtonLiesBelowTheFieldsInsideTheWindow) {
    ASSERT_TRUE(screen->modifyBtn);
    EXPECT_EQ(screen->modifyBtn->currentTitle(), "ModifyPW_ModifyBtn");
    ASSERT_TRUE(reachable(*screen->modifyBtn));
    const double fieldsBottom = screen->contentController()->myOldPWTF->convertToWindow({0, 44}).y;
    EXPECT_GT(screen->modifyBtn->convertToWindow({0, 0}).y, fieldsBottom);
    EXPECT_LE(screen->modifyBtn->convertToWindow({0, 44}).y, ui::Screen::kHeight - 216);
}

// Return in the new password moves to the old one; Return there, in the
// form's last field, presses the button, which sends the change.
TEST_F(ModifyPW, ChangeByTypingAndReturnInTheLastField) {
    auto f = screen->contentController();
    tap(f->myNewPWTF, "the new-password field");
    host.type("secret_2\n");
    EXPECT_TRUE(f->myOldPWTF->isFirstResponder());
    EXPECT_TRUE(fake.passwordChanges.empty());
    host.type("secret_1\n");
    EXPECT_FALSE(f->myOldPWTF->isFirstResponder());
    ASSERT_EQ(fake.passwordChanges.size(), 1u);
    EXPECT_EQ(fake.passwordChanges[0], std::make_pair(std::string("secret_2"), std::string("secret_1")));
    ASSERT_EQ(fake.pwDelegate, screen.get());
    // Waiting: only the dimming, over the bar too.
    EXPECT_FALSE(screen->waitView->hidden());
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    EXPECT_FALSE(reachable(*bar->leftBtn()));
    EXPECT_FALSE(reachable(*screen->modifyBtn));
    fake.pwDelegate->onFinished(0);
    EXPECT_EQ(top(), profile);
}

TEST_F(ModifyPW, ATapOnTheBlankAreaEndsTheEdit) {
    auto f = screen->contentController();
    typeInto(f->myOldPWTF, "secret_1");
    ASSERT_TRUE(f->myOldPWTF->isFirstResponder());
    ASSERT_TRUE(screen->blankBtn);
    host.tap({160, 450});
    host.advance(1);
    EXPECT_FALSE(f->myOldPWTF->isFirstResponder());
    EXPECT_TRUE(fake.passwordChanges.empty());
    EXPECT_EQ(top(), screen);
}

TEST_F(ModifyPW, BackReturnsToTheProfile) {
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    tap(bar->leftBtn(), "the back button");
    EXPECT_EQ(top(), profile);
}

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
        tapChange();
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
    tapChange();
    EXPECT_EQ(lastAlert(), "User_Info_Offline");
    closeAlerts();
    fake.online = true;
    tapChange();
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_TRUE(screen->waitView->hidden());
    EXPECT_EQ(fake.passwordChanges.size(), 2u);
    // The logic knows the password: a wrong old one is refused at once, and said so.
    closeAlerts();
    fake.passwordRefusal = -24;
    tapChange();
    EXPECT_EQ(lastAlert(), "ModifyPW_OldPWWrong");
}

TEST_F(ModifyPW, Results) {
    fill("secret_2", "secret_1");
    const std::pair<int, const char*> failures[] = {{-21, "DEZUV_Ret_net_error"},
                                                    {-24, "ModifyPW_OldPWWrong"},
                                                    {-7, "NoOperator_DemoUser"},
                                                    {-1, "DEZUV_Ret_failed"}};
    for (auto [code, key] : failures) {
        tapChange();
        ASSERT_EQ(fake.pwDelegate, screen.get());
        EXPECT_FALSE(screen->waitView->hidden());
        EXPECT_FALSE(screen->waitIndicatorView->isAnimating());
        fake.pwDelegate->onFinished(code);
        EXPECT_EQ(lastAlert(), key);
        EXPECT_TRUE(screen->waitView->hidden());
        closeAlerts();
    }
    tapChange();
    fake.pwDelegate->onFinished(0);
    // Without animation: the profile is on top at once.
    EXPECT_EQ(top(), profile);
    EXPECT_TRUE(host.recorder().alerts.empty());
    // A word on the profile that the change went through.
    auto notice = std::dynamic_pointer_cast<KSMsgConntentView>(profile->view()->viewWithTag(KSMsgConntentView::kTag));
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), "ModifyPW_Changed");
    EXPECT_EQ(fake.passwordChanges.back(), std::make_pair(std::string("secret_2"), std::string("secret_1")));
}

// The facade keeps the form as the change's delegate without holding it: a
// form that goes while its change runs takes itself back, and the outcome
// that comes later reaches no one.
TEST_F(ModifyPW, AFormLeftWhileItsChangeRunsIsNotTold) {
    fill("secret_2", "secret_1");
    tapChange();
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

// In the words the app ships, both titles read whole at the form's size,
// beside their fields.
TEST_F(ModifyPW, BothPasswordTitlesReadWholeBesideTheirFields) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto page = push<KSUserModifyPWController>("mgr_user", "KSUserModifyPWController");
    host.render();
    auto f = page->contentController();
    const struct {
        const char* key;
        std::shared_ptr<ui::TextField> field;
    } rows[] = {{"ModifyPW_NewPassword", f->myNewPWTF}, {"ModifyPW_OldPassword", f->myOldPWTF}};
    double size = 0;
    for (const auto& row : rows) {
        const std::string text = ui::Strings::shared().text(row.key);
        SCOPED_TRACE(text);
        auto title = labelfit::LabelReading(page->view(), text);
        ASSERT_TRUE(title);
        EXPECT_EQ(labelfit::ReadsWhole(*title), "");
        if (size == 0) size = title->style().font.size;
        EXPECT_EQ(title->style().font.size, size) << "the titles differ in size";
        EXPECT_LE(title->convertRect(title->bounds(), nullptr).maxX(),
                  row.field->convertRect(row.field->bounds(), nullptr).minX());
    }
    // And so does the page's title in its bar.
    auto bar = labelfit::LabelReading(page->view(), ui::Strings::shared().text("KSUserModifyPWController_title"));
    ASSERT_TRUE(bar);
    EXPECT_EQ(labelfit::ReadsWhole(*bar), "");
    // The fields still take typing.
    typeInto(f->myNewPWTF, "secret_2");
    EXPECT_EQ(f->myNewPWTF->text(), "secret_2");
    ui::Strings::shared().clear();
}
