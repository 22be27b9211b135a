#include <filesystem>
#include <regex>

#include "AccountFixture.h"
#include "platform/picker/ImageCropperController.h"
#include "platform/picker/ImagePickerController.h"
#include "client/facade/DEZUVUserSecondaryInfo.h"
#include "platform/ui/CairoCanvas.h"
#include "platform/ui/Resources.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/TapKit.h"
#include "ui/account/KSUserEditController.h"
#include "ui/shell/KSMsgConntentView.h"
#include "ui/shell/StaticTools.h"

namespace {

ui::Image picture(double w, double h) {
    ui::Image img = ui::Image::create({w, h}, 1);
    ui::CairoCanvas c(img);
    c.setFillColor(ui::Color::rgb255(200, 60, 40));
    c.fillRect(ui::Rect(0, 0, w, h));
    return img;
}

struct UserEdit : AccountScreens {
    std::filesystem::path dir;
    std::shared_ptr<KSUserEditController> screen;
    void SetUp() override {
        AccountScreens::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("kv_user_edit_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir / "album");
        StaticTools::setAppDocDir(dir.string());
        ui::ImagePickerController::setAlbumFolder((dir / "album").string());
        fake.profile->email = "kim@example.com";
        screen = push<KSUserEditController>("mgr_user", "KSUserEditController");
    }
    void TearDown() override {
        AccountScreens::TearDown();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(UserEdit, ShowsTheProfileAndListensForItsLife) {
    auto t = screen->tableContainer();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->nickNameTextField->text(), "Kim");
    EXPECT_EQ(t->emailTextField->text(), "kim@example.com");
    EXPECT_EQ(fake.listenerCount(), 1);
}

TEST_F(UserEdit, ChecksEmailBeforePhone) {
    auto t = screen->tableContainer();
    t->emailTextField->setText("no-at-sign");
    t->telTextField->setText("123");
    screen->goSave();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"UserInfoInputError_EmailRegule"});
    closeAlerts();
    t->emailTextField->setText("");
    screen->goSave();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"UserInfoInputError_TelRegule"});
    closeAlerts();
    EXPECT_TRUE(fake.storedProfiles.empty());
    // Empty e-mail and telephone pass; the nick name has no rule.
    t->telTextField->setText("");
    t->nickNameTextField->setText("  ");
    screen->goSave();
    host.advance(1);
    ASSERT_EQ(fake.storedProfiles.size(), 1u);
    EXPECT_EQ(fake.storedProfiles[0].nickName, "  ");
    EXPECT_EQ(top(), rootPage);
}

TEST_F(UserEdit, RefusedStoreStays) {
    fake.storeProfile = false;
    screen->goSave();
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_EQ(top(), screen);
}

TEST_F(UserEdit, AnUnreadableProfileIsNeverSentOverTheStoredOne) {
    nav->popToRootViewController(false);
    fake.profile.reset();
    auto s = push<KSUserEditController>("mgr_user", "KSUserEditController");
    s->goSave();
    EXPECT_EQ(lastAlert(), "DEZUV_Ret_failed");
    EXPECT_TRUE(fake.storedProfiles.empty());
    EXPECT_EQ(top(), s);
}

TEST_F(UserEdit, PicturesAreReducedBeforeCropping) {
    EXPECT_EQ(KSUserEditController::imageByScalingToMaxSize(picture(3000, 2000)).size(), ui::Size(480, 320));
    EXPECT_EQ(KSUserEditController::imageByScalingToMaxSize(picture(300, 900)).size(), ui::Size(300, 900));
    EXPECT_EQ(KSUserEditController::imageByScalingToMaxSize(picture(640, 1280)).size(), ui::Size(320, 640));
}

TEST_F(UserEdit, PortraitFromTheAlbumLandsInHeadImg) {
    ASSERT_TRUE(picture(3000, 2000).writePNG((dir / "album" / "car.png").string()));
    screen->editPortrait();
    // No camera here: the camera button does nothing.
    ASSERT_TRUE(host.answerAlert(0));
    EXPECT_EQ(top(), screen);
    screen->editPortrait();
    ASSERT_TRUE(host.answerAlert(1));
    host.advance(1);
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(top());
    ASSERT_TRUE(picker);
    picker->view();
    ASSERT_EQ(picker->files().size(), 1u);
    ASSERT_TRUE(picker->pick(0));
    host.advance(1);
    auto cropper = std::dynamic_pointer_cast<ui::ImageCropperController>(top());
    ASSERT_TRUE(cropper);
    EXPECT_EQ(cropper->original().size(), ui::Size(480, 320));
    EXPECT_EQ(cropper->limitScale(), 3);
    EXPECT_EQ(cropper->cropFrame(), ui::Rect(0, 100, 320, 320));
    cropper->done();
    host.advance(1);
    EXPECT_EQ(top(), screen);
    const std::string path = screen->userInfo->portraitFilePath.value_or("");
    EXPECT_TRUE(std::regex_search(path, std::regex("/headImg/Head_[0-9]{14}\\.png$"))) << path;
    EXPECT_TRUE(std::filesystem::exists(path));
    // It reaches the facade with the finish.
    screen->goSave();
    ASSERT_EQ(fake.storedProfiles.size(), 1u);
    EXPECT_EQ(fake.storedProfiles[0].portraitFilePath, path);
}

TEST_F(UserEdit, ThePictureChooserAndTheCropperAreLeftByTaps) {
    ASSERT_TRUE(picture(640, 480).writePNG((dir / "album" / "car.png").string()));
    auto t = screen->tableContainer();
    ASSERT_TRUE(t);
    const auto before = screen->userInfo->portraitFilePath;
    host.render();
    // The portrait's row, the album in the sheet.
    auto portrait = [&] {
        const ui::Rect r = t->protraitImageView->bounds();
        host.tap(t->protraitImageView->convertToWindow({r.width() / 2, r.height() / 2}));
        ASSERT_TRUE(host.answerAlert(1));
        host.advance(1);
    };
    const ui::Point cancelInPicker{280, 42}, cancelInCropper{40, 42}, doneInCropper{280, 42};
    const ui::Point firstPicture{160, 64 + 20};
    // Chooser, cancelled.
    portrait();
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::ImagePickerController>(top()));
    host.tap(cancelInPicker);
    host.advance(1);
    EXPECT_EQ(top(), screen);
    // A picture, then the cropper cancelled: the portrait stays.
    portrait();
    host.tap(firstPicture);
    host.advance(1);
    ASSERT_TRUE(std::dynamic_pointer_cast<ui::ImageCropperController>(top()));
    host.tap(cancelInCropper);
    host.advance(1);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->userInfo->portraitFilePath, before);
    // Again, moved and zoomed, then done: the new portrait.
    portrait();
    host.tap(firstPicture);
    host.advance(1);
    auto cropper = std::dynamic_pointer_cast<ui::ImageCropperController>(top());
    ASSERT_TRUE(cropper);
    host.drag({160, 260}, {200, 260});
    host.pinch({160, 260}, 50, 100);
    EXPECT_NEAR(cropper->scale(), 2, 1e-9);
    EXPECT_NE(cropper->offset(), ui::Point(0, 0));
    host.tap(doneInCropper);
    host.advance(1);
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(std::filesystem::exists(screen->userInfo->portraitFilePath.value_or("")));
}

TEST_F(UserEdit, LogoutPopsOnTheEvent) {
    fake.acceptRequests = false;
    screen->onLogout();
    EXPECT_TRUE(screen->waitView->hidden());
    fake.acceptRequests = true;
    screen->tableContainer()->didSelectRow(7);
    EXPECT_EQ(fake.logouts, 2);
    EXPECT_FALSE(screen->waitView->hidden());
    ASSERT_EQ(fake.listenerCount(), 1);
    fake.listeners[0].lock()->onUserLogout();
    EXPECT_EQ(top(), rootPage);
    EXPECT_TRUE(screen->waitView->hidden());
}

TEST_F(UserEdit, PasswordRowOpensThePasswordChange) {
    screen->tableContainer()->didSelectRow(5);
    host.advance(1);
    EXPECT_EQ(top()->sceneIdentifier(), "KSUserModifyPWController");
}

// A profile text longer than the stored profile keeps (UTF-16 units) is
// kept whole as typed, nothing left out and no character split, and the
// save refuses it naming the room, storing nothing: an address cut to fit
// reads as another one. Shortened to the room, it is saved as shown. The
// same whether it comes in one go or, as from a keyboard, a character a key;
// Chinese, accented letters and an emoji of two units count as the record
// counts them.
TEST_F(UserEdit, ATextLongerThanTheProfileKeepsIsKeptWholeAndRefusedNeverSavedCut) {
    using Field = std::shared_ptr<ui::TextField> KSUserEditTableController::*;
    using Kept = DEZUVText DEZUVUserSecondaryInfo::*;
    const std::string emoji = "\xF0\x9F\x9A\x97";  // one character, two units
    std::string name;
    for (int i = 0; i < 62; ++i) name += "金";
    struct Case {
        const char* what;
        Field field;
        Kept kept;
        std::string over;  // more than the room holds
        std::string fits;  // within the room, and what the checks take
        size_t room;
        // The refusal: a text whose emoji fills the room of two says so.
        const char* said = "TextRoom_Over";
    };
    const Case cases[] = {
        {"the issue's address", &KSUserEditTableController::emailTextField, &DEZUVUserSecondaryInfo::email,
         "abcdefghijklmnopqrstuvw@mail.com", "abcdefghijklmnopqrstuv@mail.com", 31},
        {"a Chinese nickname", &KSUserEditTableController::nickNameTextField, &DEZUVUserSecondaryInfo::nickName,
         name + "金金", name + "金", 63},
        {"a nickname ending in an emoji, or an accented letter", &KSUserEditTableController::nickNameTextField,
         &DEZUVUserSecondaryInfo::nickName, name + emoji, name + "é", 63, "TextRoom_OverWide"},
        {"a phone", &KSUserEditTableController::telTextField, &DEZUVUserSecondaryInfo::tel, std::string(32, '1'),
         "13800138000", 31},
    };
    for (const Case& c : cases) {
        for (bool keyByKey : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (keyByKey ? ", typed key by key" : ", typed in one go"));
            auto t = screen->tableContainer();
            ASSERT_TRUE(t);
            auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
            ASSERT_TRUE(bar);
            ui::TextField& field = *((*t).*c.field);
            ASSERT_GT(ui::Utf8::utf16Length(c.over), c.room);
            fake.storedProfiles.clear();
            ASSERT_TRUE(uitap::TypeInto(host, field, ""));  // what the round before left
            ASSERT_TRUE(keyByKey ? uitap::TypeKeysInto(host, field, c.over) : uitap::TypeInto(host, field, c.over));
            EXPECT_EQ(field.textOrEmpty(), c.over) << "kept whole as typed";
            ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn())) << "the save button cannot be reached";
            host.advance(1);
            EXPECT_EQ(alertTitles(), std::vector<std::string>{c.said});
            EXPECT_TRUE(fake.storedProfiles.empty()) << "nothing is saved, cut or whole";
            EXPECT_EQ(field.textOrEmpty(), c.over) << "the refusal leaves the text for shortening";
            closeAlerts();

            ASSERT_LE(ui::Utf8::utf16Length(c.fits), c.room);
            ASSERT_TRUE(uitap::TypeInto(host, field, ""));
            ASSERT_TRUE(keyByKey ? uitap::TypeKeysInto(host, field, c.fits) : uitap::TypeInto(host, field, c.fits));
            ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
            host.advance(1);
            EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
            ASSERT_EQ(fake.storedProfiles.size(), 1u);
            const auto& saved = fake.storedProfiles[0];
            EXPECT_EQ(saved.*c.kept, std::optional<std::string>(c.fits));
            // The stored record keeps it whole too.
            tagOLUserSecondaryInfo_t record{};
            DEZUVUserSecondaryInfoToRecord(&saved, record);
            DEZUVUserSecondaryInfo back;
            DEZUVUserSecondaryInfoFromRecord(record, back);
            EXPECT_EQ(back.*c.kept, std::optional<std::string>(c.fits));
            // The save left the page: the next text on a fresh one.
            screen = push<KSUserEditController>("mgr_user", "KSUserEditController");
            host.advance(1);
        }
    }
}

// Addresses as people have them, typed into the field and saved by the bar's
// button: a hyphen in the domain, a "+" or "-" in the name are taken; what is
// plainly no address is refused and nothing is stored.
TEST_F(UserEdit, OrdinaryAddressesAreSavedAndPlainlyBadOnesRefused) {
    auto t = screen->tableContainer();
    ASSERT_TRUE(t);
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    const struct {
        const char* typed;
        bool saved;
    } cases[] = {
        {"tess@my-mail.com", true},   {"tess+car@mail.com", true},  {"tess-k@mail.co.uk", true},
        {"tess.mail.com", false},     {"tess@@mail.com", false},    {"a@b@mail.com", false},
        {"@mail.com", false},         {"tess@", false},             {"tess@localhost", false},
        {"te ss@mail.com", false},    {".tess@mail.com", false},    {"tess.@mail.com", false},
        {"te..ss@mail.com", false},   {"tess@mail..com", false},    {"tess@.mail.com", false},
        {"tess@mail.com.", false},    {"tess@-mail.com", false},    {"tess@mail-.com", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        fake.storedProfiles.clear();
        ASSERT_TRUE(uitap::TypeInto(host, *t->emailTextField, c.typed));
        ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn())) << "the save button cannot be reached";
        host.advance(1);
        if (c.saved) {
            EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
            ASSERT_EQ(fake.storedProfiles.size(), 1u);
            EXPECT_EQ(fake.storedProfiles[0].email, std::optional<std::string>(c.typed));
            // The save left the page: the next address on a fresh one.
            screen = push<KSUserEditController>("mgr_user", "KSUserEditController");
            host.advance(1);
            t = screen->tableContainer();
            bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
            ASSERT_TRUE(t && bar);
        } else {
            EXPECT_EQ(alertTitles(), std::vector<std::string>{"UserInfoInputError_EmailRegule"});
            EXPECT_TRUE(fake.storedProfiles.empty());
        }
        closeAlerts();
    }
}

// An address longer than the profile keeps is kept whole while it is typed,
// and a notice says at once that it passed the field's room; the save
// refuses it naming the room and the length typed, never saving it cut (a
// cut address may still read as one, "...@example.co"). Another one refused
// says, in the words the app ships, what the field takes, its length
// included. An address that fits is saved as typed, without a notice.
TEST_F(UserEdit, ARefusedEmailSaysWhatTheFieldTakesItsLengthIncluded) {
    ASSERT_TRUE(ui::Strings::shared().load(ui::Resources::path("strings.txt")));
    auto t = screen->tableContainer();
    ASSERT_TRUE(t);
    auto bar = std::dynamic_pointer_cast<KSNaviBarView>(screen->titleView->subviews().at(0));
    ASSERT_TRUE(bar);
    const std::string room = "up to " + std::to_string(DEZUVUserSecondaryInfo::kEmailUnits) + " characters";
    auto notice = [&] {
        std::string said;
        uitap::Walk(screen->view(), [&](const std::shared_ptr<ui::View>& v) {
            auto toast = std::dynamic_pointer_cast<KSMsgConntentView>(v);
            if (toast && toast->superview() && toast->label()->alpha() > 0.01) said = toast->label()->text();
        });
        return said;
    };
    const struct {
        std::string typed;
        bool cut;
    } refused[] = {{"christopher.longname@example-mail.com", true}, {"kim.at.example.com", false}, {"kim@example", false}};
    for (const auto& r : refused) {
        SCOPED_TRACE(r.typed);
        host.advance(10);  // any notice of the one before has gone
        ASSERT_TRUE(uitap::TypeInto(host, *t->emailTextField, r.typed));
        host.advance(0.5);  // the notice fades in
        EXPECT_EQ(notice().find(room) != std::string::npos, r.cut) << notice();
        ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn())) << "the save button cannot be reached";
        ASSERT_EQ(alertTitles().size(), 1u);
        const std::string said = alertTitles().front();
        EXPECT_NE(said.find(room), std::string::npos) << said;
        if (r.cut) {
            EXPECT_EQ(t->emailTextField->textOrEmpty(), r.typed) << "kept whole";
            EXPECT_NE(said.find("takes up to 31 characters, and this one has " + std::to_string(r.typed.size()) +
                                ": shorten it to save"),
                      std::string::npos)
                << said;
        } else {
            EXPECT_NE(said.find("name@example.com"), std::string::npos) << said;
        }
        closeAlerts();
        EXPECT_TRUE(fake.storedProfiles.empty());
    }
    host.advance(10);
    ASSERT_TRUE(uitap::TypeInto(host, *t->emailTextField, "christopher.l@example.com"));
    host.advance(0.5);
    EXPECT_EQ(notice(), "");
    ASSERT_TRUE(uitap::Tap(host, *bar->rightBtn()));
    EXPECT_TRUE(alertTitles().empty()) << alertTitles().front();
    ASSERT_EQ(fake.storedProfiles.size(), 1u);
    EXPECT_EQ(fake.storedProfiles[0].email, std::optional<std::string>("christopher.l@example.com"));
    ui::Strings::shared().clear();
}
