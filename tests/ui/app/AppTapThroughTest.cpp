// The application in a person's hands: the delegate started on the demo
// back end, the simulated car behind the adapter, the screens in the test
// host, and nothing but taps at screen points to open and leave the pages.
// Where to tap is found in the view tree by what a person reads there (a
// title, a row's text) or sees (the bar's buttons); a tap lands only where
// the window's hit test would send a finger, so a covered control fails as
// it would in the hand. Every page opened must be left by its own back
// button.
#include "tests/ui/app/AppHands.h"

#include <optional>

#include "client/facade/DEZUVWarnMgr.h"
#include "platform/ui/ScrollView.h"
#include "ui/instruments/KSMeterBoardView.h"
#include "ui/instruments/KSMgrVIController.h"

namespace {

using namespace apphands;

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
    // service provider answer with a notice; feedback leaves a form in the
    // outbox and closes the menu.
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
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Feedback")));
        EXPECT_EQ(Depth(), 1u);
        EXPECT_FALSE(root->menuShown());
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
        // The drive-record and fuel tabs open their pages from their own
        // menus; the adapter's tour files page among them is left out here:
        // its wait overlay covers its back button while a list is awaited,
        // mended on its own.
    }
    ASSERT_NO_FATAL_FAILURE(TapTab(0));

    // Signed in (the account registered with the logic: no page of this
    // test), the side menu opens the profile, the vehicle list and the
    // vehicle picker. Left out: the registration's vehicle form (it has no
    // way out after a failed store) and the profile page's album picker and
    // cropper (no cancel or done control), each mended on its own; add them
    // here once they can be left.
    ASSERT_TRUE(g->registerAccount("tapper", "pw-tap-1", nullptr));
    ASSERT_TRUE(Until([&] { return g->isLogined(); }, 60)) << "the registration did not sign in";
    Settle();
    for (const char* key : {"RootMenuUser_Edit", "RootMenu_Vehicles"}) {
        SCOPED_TRACE(key);
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(OpenAndBack(local(key)));
    }
    {
        // The service provider: its page when the vehicle has one, else a notice.
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        const size_t depth = Depth();
        ASSERT_NO_FATAL_FAILURE(TapText(local("RootMenu_Service")));
        if (Depth() == depth + 1) {
            ASSERT_NO_FATAL_FAILURE(Back(local("RootMenu_Service")));
        } else {
            ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));
            CloseSideMenu();
        }
        EXPECT_FALSE(root->menuShown());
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

}  // namespace
