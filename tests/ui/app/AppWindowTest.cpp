// The application in the desktop window (SDL's offscreen driver, whose
// display is 1024 x 768 with no panel: as tall as a 1366 x 768 laptop
// screen), worked by mouse clicks at the window pixels where the page draws
// what is clicked.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Speech.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WindowFit.h"
#include "platform/ui/WindowHost.h"
#include "tools/demo/CDemoCar.h"
#include "ui/app/KSAppScenes.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserLoginTableController.h"
#include "ui/shell/KSRootMenuController.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/StaticTools.h"
#include "ui/shell/KSOtherSettingController.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/ui/TapKit.h"
#include "tests/WaitKit.h"

namespace {

class AppWindow : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
        char tmpl[] = "/tmp/kv_app_window_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_savedDocDir = StaticTools::appDocDir();
        StaticTools::setAppDocDir(m_dir);
        ui::Speech::shared().setAudible(false);
        host = std::make_unique<ui::WindowHost>("Kestrovane");
        ASSERT_TRUE(host->ok()) << host->error();
        delegate = std::make_shared<AppDelegate>();
        delegate->work = m_dir + "/Kestrovane";
        delegate->pack = KV_APP_PACK;
        KSAppScenes::wire(*delegate);
        ASSERT_TRUE(delegate->didFinishLaunching());
        root = ui::Scenes::shared().instantiateAs<KSRootController>("Main", "KSRootController");
        ASSERT_TRUE(root);
        host->setRoot(root);
        delegate->attach(host->app());
        car = std::make_unique<CDemoCar>(3600 * 1000);
        ASSERT_FALSE(DEZUVUuidIsZero(car->BindCurrentVehicle(*DEZUVGlobalMgr::getInstance()->userMgr())));
        ASSERT_TRUE(host->runFrame());
        tabs = KSMgrController::getInstance();
        ASSERT_TRUE(tabs);
        ASSERT_EQ(tabs->pages().size(), 5u);
    }

    void TearDown() override {
        if (host) host->app().terminate();
        tabs.reset();
        root.reset();
        if (host) host->setRoot(nullptr);
        DEZUVGlobalMgr::releaseInstance();
        car.reset();
        delegate.reset();
        host.reset();
        StaticTools::setAppDocDir(m_savedDocDir);
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }

    // A click at the window pixel that draws the page point: where the page
    // lies in the window, plus the point at the window's scale.
    void Click(ui::Point points) {
        const double k = host->window().scale();
        const int x = static_cast<int>(host->pageArea().x() + points.x * k);
        const int y = static_cast<int>(host->pageArea().y() + points.y * k);
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
            host->handleEvent(e);
        }
        host->runFrame();
    }
    // The middle of a view, in page points.
    static ui::Point Middle(const ui::View& v) {
        const ui::Rect b = v.bounds();
        return v.convertToWindow({b.x() + b.width() / 2, b.y() + b.height() / 2});
    }
    void ClickTab(int i) {
        auto bar = tabs->tabBar();
        const double w = bar->bounds().width() / static_cast<double>(tabs->pages().size());
        Click(bar->convertToWindow({w * (i + 0.5), bar->bounds().height() / 2}));
        ASSERT_EQ(tabs->selectedIndex(), i) << "a click on tab " << i << " at scale " << host->window().scale()
                                            << " did not open it";
    }
    int WarningsTab() const {
        for (size_t i = 0; i < tabs->pages().size(); ++i)
            if (tabs->pages()[i] == KSMgrWarnController::getInstance()) return static_cast<int>(i);
        return -1;
    }
    // Frames until what a click or key started has come and every slide and push has run out.
    kvtest::Outcome Settle(const char* what, const std::function<bool()>& done) {
        return kvtest::PollUntil(what, [&] { return done() && !host->loop().hasFades(); }, [&] {
            host->runFrame();
            host->waitForWork(0.01);
        });
    }
    // The side menu, by a click on the warnings tab's menu button.
    void OpenSideMenu() {
        ASSERT_NO_FATAL_FAILURE(ClickTab(WarningsTab()));
        auto warn = KSMgrWarnController::getInstance();
        ASSERT_TRUE(warn && warn->barView);
        Click(Middle(*warn->barView->leftBtn()));
        ASSERT_TRUE(Settle("the side menu", [&] { return root->menuShown(); }));
    }
    void Resize(int w, int h) {
        SDL_SetWindowSize(host->sdlWindow(), w, h);
        host->runFrame();
    }

    std::unique_ptr<ui::WindowHost> host;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<KSRootController> root;
    std::shared_ptr<KSMgrController> tabs;
    std::unique_ptr<CDemoCar> car;

private:
    std::string m_dir, m_savedDocDir;
};

}  // namespace

// The window fits the display with room for a title bar; every tab opens by
// a click at its drawn middle, before and after a resize to 480 x 852, and
// so does the bar's menu button.
TEST_F(AppWindow, FitsTheDisplayAndTheTabsAndBarButtonsTakeClicksBeforeAndAfterAResize) {
    SDL_Rect usable{};
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    int w = 0, h = 0;
    SDL_GetWindowSize(host->sdlWindow(), &w, &h);
    EXPECT_LE(w + 2 * ui::WindowFit::kFramePixels, usable.w);
    EXPECT_LE(h + ui::WindowFit::kTitleBarPixels + ui::WindowFit::kFramePixels, usable.h)
        << "the " << w << "x" << h << " window leaves no room for its title bar on a " << usable.w << "x"
        << usable.h << " display";
    if (usable.h == 768) {
        EXPECT_EQ(host->window().scale(), 1.25);
    }
    // Placed in the usable area with room for a title bar above and frames
    // round it (this driver draws none, so nothing moves it later).
    int x = 0, y = 0;
    SDL_GetWindowPosition(host->sdlWindow(), &x, &y);
    const ui::Rect area(usable.x, usable.y, usable.w, usable.h);
    EXPECT_TRUE(ui::WindowFit::frameInside(area, ui::Rect(x, y, w, h), ui::WindowFit::kAssumedFrame))
        << "the window at " << x << "," << y << " leaves its frame no room in the usable area";
    EXPECT_EQ(ui::Point(x, y), ui::WindowFit::placement(area, w, h, ui::WindowFit::kAssumedFrame));
    for (int i : {1, 2, 3, 4, 0}) ASSERT_NO_FATAL_FAILURE(ClickTab(i));

    Resize(480, 852);
    ASSERT_EQ(host->window().scale(), 1.5);
    const int warnings = WarningsTab();
    ASSERT_GE(warnings, 0);
    ASSERT_NO_FATAL_FAILURE(ClickTab(warnings));
    auto warn = KSMgrWarnController::getInstance();
    ASSERT_TRUE(warn && warn->barView);
    ASSERT_FALSE(root->menuShown());
    Click(Middle(*warn->barView->leftBtn()));
    EXPECT_TRUE(root->menuShown()) << "a click on the warnings bar's menu button at 1.5 did not open the side menu";
}

// Resized wider than the page: the page at the height's scale in the middle,
// a border at each side; the warnings page's "+" and the tabs take clicks
// where they are drawn, and a click on the border reaches nothing.
TEST_F(AppWindow, AWideWindowCentresThePageAndItsButtonsStillTakeClicks) {
    Resize(1000, 852);
    ASSERT_EQ(host->window().scale(), 1.5);
    ASSERT_EQ(host->pageArea(), ui::Rect(260, 0, 480, 852));
    for (int i : {4, 3, 2, 1, 0}) ASSERT_NO_FATAL_FAILURE(ClickTab(i));
    const int warnings = WarningsTab();
    ASSERT_NO_FATAL_FAILURE(ClickTab(warnings));
    auto warn = KSMgrWarnController::getInstance();
    ASSERT_TRUE(warn && warn->contentTableView);
    auto section = warn->contentTableView->cellForRow({0, 0});
    ASSERT_TRUE(section);
    auto add = KSDiagCellButton(*section, 100);
    ASSERT_TRUE(add);
    // The border left of the "+": nothing opens.
    const ui::Point plus = Middle(*add);
    Click({-100, plus.y});
    EXPECT_FALSE(host->app().topMenu() || host->app().topAlert());
    Click(plus);
    EXPECT_TRUE(host->app().topMenu()) << "a click on the warnings page's \"+\" opened no menu";
}

// Settings, opened from the side menu by clicks, is longer than the window:
// the mouse wheel over it scrolls its table three rows a notch, shows the
// last rows, and stops at the end; turned back, the first rows show again.
TEST_F(AppWindow, TheWheelScrollsTheSettingsListDownAndBack) {
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    std::shared_ptr<ui::View> settingsRow;
    uitap::Walk(host->window().root(), [&](const std::shared_ptr<ui::View>& v) {
        if (uitap::TextOf(*v) == StaticTools::getUILocalString("RootMenu_Setting") && uitap::Shown(*v)) settingsRow = v;
    });
    ASSERT_TRUE(settingsRow) << "the side menu shows no settings row";
    Click(Middle(*settingsRow));
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root->mainController());
    ASSERT_TRUE(nav);
    ASSERT_TRUE(Settle("the settings page", [&] {
        return std::dynamic_pointer_cast<KSOtherSettingController>(nav->topViewController()) && !root->menuShown();
    }));
    auto settings = std::dynamic_pointer_cast<KSOtherSettingController>(nav->topViewController());
    auto list = settings->myTableController.lock();
    ASSERT_TRUE(list && list->tableView());
    auto table = list->tableView();
    const double end = table->contentSize().height - table->bounds().height();
    ASSERT_GT(end, 0) << "the settings list fits the page: nothing to scroll";

    // The wheel at the list's middle, as the desktop sends it (window pixels);
    // a touchpad's turn comes in fractions of a notch.
    const ui::Point middle = Middle(*table);
    auto turn = [&](int notches, float precise) {
        const double k = host->window().scale();
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = -notches;  // towards the user: down the page
        e.wheel.preciseY = -precise;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        e.wheel.mouseX = static_cast<int>(host->pageArea().x() + middle.x * k);
        e.wheel.mouseY = static_cast<int>(host->pageArea().y() + middle.y * k);
        host->handleEvent(e);
        host->runFrame();
    };
    auto wheel = [&](int notches) { turn(notches, static_cast<float>(notches)); };
    auto shows = [&](int row) {
        for (const auto& ip : table->visibleIndexPaths())
            if (ip.row == row) return true;
        return false;
    };
    const int last = KSOtherSettingTableViewController::kRowCount - 1;
    ASSERT_TRUE(shows(0));
    ASSERT_FALSE(shows(last)) << "the last row shows before any scrolling";
    const int frames = host->framesShown();
    // The list reaches only 72 points past the window, less than a notch of
    // three 44-point rows: half a notch measures it, 66 points.
    ASSERT_GT(end, 66) << "the list is too short to measure a notch on";
    turn(0, 0.5f);
    EXPECT_EQ(table->contentOffset().y, 1.5 * 44) << "half a notch is not a row and a half";
    EXPECT_GT(host->framesShown(), frames) << "the scrolled list was not shown";
    turn(0, -0.5f);
    EXPECT_EQ(table->contentOffset().y, 0);
    wheel(1);
    EXPECT_EQ(table->contentOffset().y, std::min(end, 3 * 44.0));
    for (int i = 0; i < 4; ++i) wheel(1);
    EXPECT_EQ(table->contentOffset().y, end) << "five notches did not reach the list's end";
    EXPECT_TRUE(shows(last)) << "the last row does not show at the end";
    EXPECT_FALSE(shows(0));
    EXPECT_EQ(settings, nav->topViewController()) << "the wheel left the page";
    for (int i = 0; i < 5; ++i) wheel(-1);
    EXPECT_EQ(table->contentOffset().y, 0);
    EXPECT_TRUE(shows(0));
    EXPECT_FALSE(shows(last));
}

// A sign-in by the keyboard alone, once the side menu's "Sign in or
// register" is clicked: the page gives its empty name field the keyboard,
// Tab goes on to the password and then to "Sign in", Return signs in, the
// demo back end knows no such name, and Escape closes its "No account" alert.
TEST_F(AppWindow, ASignInByKeysAloneIsAnsweredByAnAlertThatEscapeCloses) {
    auto key = [&](SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        host->handleEvent(e);
        host->runFrame();
    };
    auto type = [&](const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::snprintf(e.text.text, sizeof e.text.text, "%s", text);
        host->handleEvent(e);
        host->runFrame();
    };
    ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
    auto menu = std::dynamic_pointer_cast<KSRootMenuController>(root->menuController());
    ASSERT_TRUE(menu && menu->eidtUserBtn);
    ASSERT_EQ(menu->eidtUserBtn->currentTitle(), StaticTools::getUILocalString("RootMenuUser_RegLogin"));
    Click(Middle(*menu->eidtUserBtn));
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(root->mainController());
    ASSERT_TRUE(nav);
    ASSERT_TRUE(Settle("the sign-in page", [&] {
        return std::dynamic_pointer_cast<KSUserLoginController>(nav->topViewController()) && !root->menuShown();
    }));
    auto page = std::dynamic_pointer_cast<KSUserLoginController>(nav->topViewController());
    auto form = page->view()->findEmbeddedController<KSUserLoginTableController>();
    ASSERT_TRUE(form && form->accountTextField && form->passwordTextField && page->loginBtn);
    ASSERT_TRUE(Settle("the name field's keyboard", [&] { return form->accountTextField->isFirstResponder(); }));

    // From here on only keys.
    type("nobody_here");
    key(SDLK_TAB);
    EXPECT_TRUE(form->passwordTextField->isFirstResponder()) << "Tab in \"Name\" did not go to \"Password\"";
    type("secret1");
    key(SDLK_TAB);
    EXPECT_EQ(host->window().keyFocus(), page->loginBtn) << "Tab in \"Password\" did not reach \"Sign in\"";
    EXPECT_EQ(form->accountTextField->textOrEmpty(), "nobody_here");
    EXPECT_EQ(form->passwordTextField->textOrEmpty(), "secret1");
    key(SDLK_RETURN);
    const std::string noAccount = StaticTools::getUILocalString("DEZUV_Ret_No_User_error");
    ASSERT_TRUE(Settle("the \"No account\" alert", [&] {
        auto alert = host->app().topAlert();
        return alert && alert->title() == noAccount;
    }));
    key(SDLK_ESCAPE);
    EXPECT_FALSE(host->app().topAlert()) << "Escape did not close the alert";
    EXPECT_EQ(nav->topViewController(), page) << "the sign-in page did not stay for another try";
    EXPECT_FALSE(DEZUVGlobalMgr::getInstance()->isLogined());
}
