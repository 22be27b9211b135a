// The application in a person's hands: the delegate started on the demo
// back end, the simulated car behind the adapter, the screens in the test
// host, and nothing but taps at screen points to open and leave the pages.
// Where to tap is found in the view tree by what a person reads there (a
// title, a row's text) or sees (the bar's buttons); a tap lands only where
// the window's hit test would send a finger, so a covered control fails as
// it would in the hand. Every page opened must be left by its own back
// button.
#include "tests/ui/app/AppHands.h"

#include <chrono>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <thread>

#include "client/facade/DEZUVWarnMgr.h"
#include "platform/picker/ImageCropperController.h"
#include "platform/picker/ImagePickerController.h"
#include "platform/share/FeedbackPanel.h"
#include "platform/ui/ScrollView.h"
#include "ui/account/KSUserEditController.h"
#include "ui/account/KSUserEditTableController.h"
#include "ui/instruments/KSMeterBoardView.h"
#include "ui/instruments/KSMgrVIController.h"

namespace {

using namespace apphands;
namespace fs = std::filesystem;

class AppTapThrough : public AppHands {
protected:
    void SetUp() override {
        AppHands::SetUp();
        if (HasFatalFailure()) return;
        auto g = DEZUVGlobalMgr::getInstance();
        std::string item;
        ASSERT_FALSE(DEZUVUuidIsZero(CDemoCar::MakeSpeedWarning(*g->warnMgr(), vehicle, 40, &item)));
        ASSERT_TRUE(g->userMgr()->connectVehicle());
        ASSERT_TRUE(Until([&] { return g->userMgr()->getVehicleConnectStatus(vehicle) == 3; }, 60))
            << "the car did not connect";
        Settle();
    }

    // A tap at `text` opens a page, whose back button leaves it again.
    void OpenAndBack(const std::string& text) {
        SCOPED_TRACE("opening \"" + text + "\"");
        const size_t depth = Depth();
        TapText(text);
        ASSERT_EQ(Depth(), depth + 1) << "\"" << text << "\" opened no page; " << Screen();
        Back("the page of \"" + text + "\"");
    }

    // The instrument tab: its "..." menu opens the skin picker and the list
    // of boards, and closes on a tap beside it; a tap on the board shows it
    // on the full screen, and a tap on its middle comes back.
    void InstrumentTab() {
        auto tab = KSMgrVIController::getInstance();
        ASSERT_TRUE(tab);
        for (const char* key : {"KSVICtrlMenu_StyleChange", "btn_my_vehicle_viunit_mgr"}) {
            SCOPED_TRACE(key);
            ASSERT_NO_FATAL_FAILURE(OpenMoreMenu());
            const size_t depth = Depth();
            ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local(key)));
            ASSERT_EQ(Depth(), depth + 1) << "\"" << local(key) << "\" opened no page; " << Screen();
            ASSERT_NO_FATAL_FAILURE(Back(local(key)));
        }
        ASSERT_NO_FATAL_FAILURE(OpenMoreMenu());
        host->tap({10, host->window().size().height / 2});
        Settle();
        EXPECT_FALSE(host->app().topMenu()) << "a tap beside the menu did not close it";

        auto board = tab->visibleBoard();
        ASSERT_TRUE(board) << "the tab shows no board";
        const size_t depth = Depth();
        TapView(*board, "the board");
        ASSERT_EQ(Depth(), depth + 1) << "a tap on the board did not show it on the full screen; " << Screen();
        auto full = Nav()->topViewController();
        std::shared_ptr<KSMeterBoardView> fullBoard;
        Walk(full->view(), [&](const std::shared_ptr<ui::View>& v) {
            if (auto b = std::dynamic_pointer_cast<KSMeterBoardView>(v); b && !fullBoard) fullBoard = b;
        });
        ASSERT_TRUE(fullBoard) << Screen();
        TapView(*fullBoard, "the middle of the full-screen board");
        EXPECT_EQ(Depth(), depth) << "the full-screen board was not left by a tap on its middle; " << Screen();
    }

    void OpenMoreMenu() {
        auto tab = KSMgrVIController::getInstance();
        ASSERT_TRUE(tab && tab->barView);
        TapView(*tab->barView->rightBtn(), "the \"...\" button");
        ASSERT_TRUE(host->app().topMenu()) << "the \"...\" button opened no menu";
    }

    // Every row of the page's first table tapped: a row that opens a page
    // (a unit's) is left by that page's back button; the others (the
    // section titles) open nothing and leave nothing over the page. The
    // count of pages opened.
    int EveryRowLeadsBack(const std::shared_ptr<ui::View>& page) {
        int opened = 0;
        auto table = FirstTable(page);
        EXPECT_TRUE(table) << Screen();
        if (!table) return 0;
        for (int section = 0; section < table->numberOfSections(); ++section) {
            for (int r = 0; r < table->numberOfRows(section); ++r) {
                SCOPED_TRACE("row " + std::to_string(section) + "." + std::to_string(r));
                const size_t depth = Depth();
                TapRow(*table, {section, r});
                if (::testing::Test::HasFatalFailure()) return opened;
                EXPECT_FALSE(host->app().topAlert() || host->app().topMenu()) << "the row left a notice; " << Screen();
                if (Depth() == depth) continue;
                EXPECT_EQ(Depth(), depth + 1) << Screen();
                ++opened;
                Back("the row's page");
                if (::testing::Test::HasFatalFailure() || Depth() != depth) return opened;
            }
        }
        return opened;
    }

    // Signs a new account in on the demo back end and waits for its
    // vehicle's provider, which the logic looks up also for the vehicle that
    // follows the registration.
    bool SignInWithProvider(const std::string& account, const std::string& password) {
        auto g = DEZUVGlobalMgr::getInstance();
        if (!g->registerAccount(account, password, nullptr)) return false;
        if (!Until([&] { return g->isLogined(); }, 60)) return false;
        auto found = [&] { return g->userMgr()->hasSPByVehicle(g->userMgr()->getCurSelVehicle()); };
        if (!Until(found, 60)) return false;
        Settle();
        return true;
    }
};

TEST_F(AppTapThrough, EveryPageOpensAndLeavesByTaps) {
    auto tabs = KSMgrController::getInstance();
    ASSERT_TRUE(tabs);
    ASSERT_EQ(Depth(), 1u);
    auto g = DEZUVGlobalMgr::getInstance();
    ASSERT_FALSE(g->isLogined()) << "the app starts on the demo account";

    // The side menu and its header: the login page.
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    ASSERT_NO_FATAL_FAILURE(OpenAndBack(local("RootMenuUser_RegLogin")));
    EXPECT_FALSE(root->menuShown());

    // Every row of the side menu. Nobody is signed in: the vehicles and the
    // service provider answer with a notice; feedback opens its form and
    // closes the menu.
    for (const char* key : {"RootMenu_Vehicles", "RootMenu_Service"}) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local(key)));
        ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));
        EXPECT_EQ(Depth(), 1u);
        // A tap on the slid tab page beside the menu closes it.
        CloseSideMenu();
    }
    for (const char* key : {"RootMenu_Map", "RootMenu_Help", "RootMenu_About"}) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(OpenAndBack(local(key)));
        EXPECT_FALSE(root->menuShown());
    }
    {
        // Feedback opens its form, which Cancel closes.
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Feedback")));
        EXPECT_EQ(Depth(), 2u) << Screen();
        EXPECT_FALSE(root->menuShown());
        ASSERT_NO_FATAL_FAILURE(TapText("Cancel"));
        EXPECT_EQ(Depth(), 1u) << Screen();
    }
    // The settings page and each of its rows.
    {
        SCOPED_TRACE("settings");
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Setting")));
        ASSERT_EQ(Depth(), 2u) << Screen();
        for (const char* key :
             {"SettingSkinMgr", "SettingVIUnits", "SettingDiagUnits", "SettingWarnUnits", "SettingOfflineMaps"}) {
            SCOPED_TRACE(key);
            auto table = FirstTable(Nav()->topViewController()->view());
            ASSERT_TRUE(table) << Screen();
            auto source = table->dataSource();
            // The row reading the key's text, brought into view and tapped.
            std::optional<ui::IndexPath> row;
            for (int r = 0; r < table->numberOfRows(0) && !row; ++r) {
                auto cell = source->cellForRow(*table, {0, r});
                Walk(cell, [&](const std::shared_ptr<ui::View>& v) {
                    if (TextOf(*v) == local(key)) row = ui::IndexPath{0, r};
                });
            }
            ASSERT_TRUE(row) << "no row \"" << local(key) << "\"";
            ASSERT_NO_FATAL_FAILURE(TapRow(*table, *row));
            ASSERT_EQ(Depth(), 3u) << "\"" << local(key) << "\" opened no page; " << Screen();
            // The row and the page it opens go by one name.
            auto bar = TopBar();
            ASSERT_TRUE(bar) << Screen();
            EXPECT_EQ(bar->titleLabel()->text(), local(key)) << "the row's page is titled otherwise";
            ASSERT_NO_FATAL_FAILURE(Back(local(key)));
        }
        ASSERT_NO_FATAL_FAILURE(Back("settings"));
    }

    // Every tab, and what each tab's page opens.
    for (int i = 0; i < static_cast<int>(tabs->pages().size()); ++i) {
        ASSERT_NO_FATAL_FAILURE(TapTab(i));
        const std::string id = tabs->pages()[static_cast<size_t>(i)]->sceneIdentifier();
        SCOPED_TRACE("tab " + id);
        if (id == "KSMgrVIController") {
            ASSERT_NO_FATAL_FAILURE(InstrumentTab());
        } else if (id == "KSMgrDiagController" || id == "KSMgrWarnController") {
            // Each unit's detail, and back: the diagnosis tab lists a check
            // and a recording, the warnings tab at least the car's speed watch.
            const int opened = EveryRowLeadsBack(tabs->pages()[static_cast<size_t>(i)]->view());
            ASSERT_FALSE(HasFatalFailure());
            EXPECT_GE(opened, id == "KSMgrDiagController" ? 2 : 1) << "too few units' pages opened";
        }
    }
    ASSERT_NO_FATAL_FAILURE(TapTab(0));

    // Signed in (the account registered with the logic: no page of this
    // test), the side menu opens the profile, the vehicle list and the
    // vehicle picker.
    ASSERT_TRUE(SignInWithProvider("tapper", "pw-tap-1")) << "no sign-in, or the demo provider was never found";
    for (const char* key : {"RootMenuUser_Edit", "RootMenu_Vehicles"}) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(OpenAndBack(local(key)));
    }
    {
        // The service provider: the demo back end's, whose pages are walked
        // in a test of their own.
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(OpenAndBack(local("RootMenu_Service")));
        EXPECT_FALSE(root->menuShown());
    }
    {
        // The vehicle's editor, and from it the adapter's tour files (the
        // car connected to the account's vehicle); the vehicle form from the
        // list's menu. Each is left by its back button.
        SCOPED_TRACE("vehicle pages");
        ASSERT_NO_FATAL_FAILURE(ConnectCar());
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Vehicles")));
        ASSERT_EQ(Depth(), 2u) << Screen();
        auto list = FirstTable(Nav()->topViewController()->view());
        ASSERT_TRUE(list) << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*list, {0, 0}));
        ASSERT_EQ(Depth(), 3u) << "the vehicle's row opened no editor; " << Screen();
        auto editor = FirstTable(Nav()->topViewController()->view());
        ASSERT_TRUE(editor) << Screen();
        const int row = RowReading(*editor, local("VehicleEdit_DeviceTourFiles"));
        ASSERT_GE(row, 0) << "the editor has no row \"" << local("VehicleEdit_DeviceTourFiles") << "\"; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*editor, {0, row}));
        ASSERT_EQ(Depth(), 4u) << "the tour files did not open; alert \"" << AlertText() << "\"; " << Screen();
        ASSERT_NO_FATAL_FAILURE(Back("the adapter's tour files"));
        ASSERT_NO_FATAL_FAILURE(Back("the vehicle's editor"));
        ASSERT_NO_FATAL_FAILURE(TapBarRight("the vehicle list's menu button"));
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("VehiclesMgrOptAdd")));
        ASSERT_EQ(Depth(), 3u) << "no vehicle form; " << Screen();
        ASSERT_NO_FATAL_FAILURE(Back("the vehicle form"));
        ASSERT_NO_FATAL_FAILURE(Back("the vehicle list"));
    }
    {
        // The profile's portrait: the album's picker left by Cancel, then a
        // picture's cropper left by Cancel.
        SCOPED_TRACE("portrait");
        const fs::path album = fs::path(m_dir) / "album";
        fs::create_directories(album);
        ASSERT_TRUE(ui::Image::create({64, 64}, 1).writePNG((album / "car.png").string()));
        ui::ImagePickerController::setAlbumFolder(album.string());
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenuUser_Edit")));
        auto profile = Top<KSUserEditController>();
        ASSERT_TRUE(profile && profile->tableContainer() && profile->tableContainer()->protraitImageView) << Screen();
        for (bool crop : {false, true}) {
            SCOPED_TRACE(crop ? "the cropper" : "the picker");
            ASSERT_NO_FATAL_FAILURE(TapView(*profile->tableContainer()->protraitImageView, "the portrait"));
            ASSERT_NO_FATAL_FAILURE(TapText(local("btn_photo")));
            ASSERT_TRUE(Top<ui::ImagePickerController>()) << "no album; " << Screen();
            if (crop) {
                ASSERT_NO_FATAL_FAILURE(TapText("car.png"));
                ASSERT_TRUE(Top<ui::ImageCropperController>()) << "no cropper; " << Screen();
            }
            ASSERT_NO_FATAL_FAILURE(TapText("Cancel"));
            EXPECT_EQ(Nav()->topViewController(), profile) << Screen();
        }
        ui::ImagePickerController::setAlbumFolder("");
        ASSERT_NO_FATAL_FAILURE(Back("the profile"));
    }
    {
        // The picker's back button brings the menu back.
        SCOPED_TRACE("vehicle picker");
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(OpenAndBack(local("RootMenuVehicle_Change")));
        EXPECT_TRUE(root->menuShown());
        CloseSideMenu();
    }
}

// Signed in on the demo back end, the vehicle's provider is found and every
// page of its centre opens by taps: the hotlines, the staff, the bookings and
// rescue requests with the demo's one entry each, the bulletins with the
// demo's bulletin, and the messages.
TEST_F(AppTapThrough, TheDemoProvidersPagesOpenByTaps) {
    ASSERT_TRUE(SignInWithProvider("provider", "pw-sp-1")) << "no sign-in, or the provider search found none";
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Service")));
    ASSERT_EQ(Depth(), 2u) << "the service row opened no page; " << Screen();
    EXPECT_TRUE(Find("Eastside Car Service")) << Screen();
    for (const char* key : {"KSServiceController_Hotline", "KSServiceController_Member",
                            "KSServiceController_Messages"}) {
        ASSERT_NO_FATAL_FAILURE(OpenAndBack(local(key)));
    }
    // The account's own bookings and requests: none yet, and the lists say
    // so (another account's never show).
    for (const char* key : {"KSServiceController_Maintain", "KSServiceController_Repair",
                            "KSServiceController_Succor"}) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(TapText(local(key)));
        ASSERT_EQ(Depth(), 3u) << Screen();
        std::shared_ptr<ui::TableView> table;
        ASSERT_TRUE(Until([&] {
            table = FirstTable(Nav()->topViewController()->view());
            return table && (Find(local("KSMaintainReportsEmpty")) || Find(local("KSRepairReportsEmpty")) ||
                             Find(local("KSSuccorReportsEmpty")));
        })) << "the empty list said nothing; " << Screen();
        EXPECT_EQ(table->numberOfSections() > 0 ? table->numberOfRows(0) : 0, 0) << Screen();
        ASSERT_NO_FATAL_FAILURE(Back(local(key)));
    }
    // The provider's bulletin, whose own page opens from its row.
    for (const char* key : {"KSServiceController_Bulletin"}) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(TapText(local(key)));
        ASSERT_EQ(Depth(), 3u) << Screen();
        std::shared_ptr<ui::TableView> table;
        ASSERT_TRUE(Until([&] {
            table = FirstTable(Nav()->topViewController()->view());
            return table && table->numberOfSections() > 0 && table->numberOfRows(0) > 0;
        })) << "the list stayed empty; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, 0}));
        ASSERT_EQ(Depth(), 4u) << "the entry opened no page; " << Screen();
        ASSERT_NO_FATAL_FAILURE(Back("the entry's page"));
        ASSERT_NO_FATAL_FAILURE(Back(local(key)));
    }
    ASSERT_NO_FATAL_FAILURE(Back(local("RootMenu_Service")));
}

// The stand-ins a person meets show their own screens: the feedback form
// keeps nothing on Cancel and the remark and contact on Send, and says where;
// the share panel lists its targets, shares nothing on Cancel, and keeps a
// chosen target's share and says where.
TEST_F(AppTapThrough, FeedbackAndShareShowTheirOwnScreens) {
    const fs::path outbox = fs::path(m_dir) / "Kestrovane" / "outbox";
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Feedback")));
    ASSERT_EQ(Depth(), 2u) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapText("Cancel"));
    EXPECT_EQ(Depth(), 1u);
    EXPECT_FALSE(fs::exists(outbox / "feedback-1.txt")) << "Cancel kept a form";

    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Feedback")));
    ASSERT_EQ(Depth(), 2u) << Screen();
    auto panel = std::dynamic_pointer_cast<ui::FeedbackPanel>(Nav()->topViewController());
    ASSERT_TRUE(panel) << Screen();
    ASSERT_NO_FATAL_FAILURE(TapView(*panel->entry(0), "the remark box"));
    host->type("The needles lag");
    ASSERT_NO_FATAL_FAILURE(TapView(*panel->entry(1), "the contact line"));
    host->type("tapper@example.com");
    ASSERT_NO_FATAL_FAILURE(TapText("Send"));
    EXPECT_EQ(Depth(), 1u) << Screen();
    const fs::path form = outbox / "feedback-1.txt";
    ASSERT_TRUE(fs::exists(form)) << Screen();
    {
        std::ifstream in(form);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("remark: The needles lag\n"), std::string::npos) << text;
        EXPECT_NE(text.find("contact: tapper@example.com\n"), std::string::npos) << text;
    }
    ASSERT_TRUE(host->app().topAlert()) << "nothing says the feedback was sent";
    EXPECT_EQ(host->app().topAlert()->message(), "Kept in " + form.string());
    ASSERT_NO_FATAL_FAILURE(AnswerAlert("OK"));

    // A check's page shares itself from its menu.
    auto tabs = KSMgrController::getInstance();
    ASSERT_TRUE(tabs);
    int diagTab = -1;
    for (size_t i = 0; i < tabs->pages().size(); ++i)
        if (tabs->pages()[i]->sceneIdentifier() == "KSMgrDiagController") diagTab = static_cast<int>(i);
    ASSERT_GE(diagTab, 0);
    ASSERT_NO_FATAL_FAILURE(TapTab(diagTab));
    auto table = FirstTable(tabs->pages()[static_cast<size_t>(diagTab)]->view());
    ASSERT_TRUE(table);
    ASSERT_NO_FATAL_FAILURE(TapRow(*table, {0, 1}));  // the first check, under its heading
    ASSERT_EQ(Depth(), 2u) << Screen();
    for (const char* target : std::initializer_list<const char*>{"QQ", nullptr}) {
        auto bar = TopBar();
        ASSERT_TRUE(bar);
        TapView(*bar->rightBtn(), "the page's menu button");
        ASSERT_TRUE(host->app().topMenu()) << Screen();
        ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local("btn_share")));
        for (const char* name : {"Sina Weibo", "WeChat", "WeChat Moments", "WeChat Favourites", "QQ", "Cancel"})
            EXPECT_TRUE(Find(name)) << name << " is not on the share panel; " << Screen();
        if (!target) {
            ASSERT_NO_FATAL_FAILURE(TapText("Cancel"));
            EXPECT_FALSE(host->app().topAlert()) << Screen();
            break;
        }
        ASSERT_NO_FATAL_FAILURE(TapText(target));
        const fs::path kept = outbox / "share-1.txt";
        EXPECT_TRUE(fs::exists(kept));
        ASSERT_TRUE(host->app().topAlert()) << "nothing says where the share went";
        EXPECT_EQ(host->app().topAlert()->title(), "Shared to QQ");
        EXPECT_EQ(host->app().topAlert()->message(), "Kept in " + kept.string());
        ASSERT_NO_FATAL_FAILURE(AnswerAlert("OK"));
    }
    EXPECT_FALSE(fs::exists(outbox / "share-2.txt")) << "Cancel shared";
    ASSERT_NO_FATAL_FAILURE(Back("the check's page"));
}

}  // namespace
