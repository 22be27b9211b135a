// The application in the desktop window (SDL's offscreen driver, whose
// display is 1024 x 768 with no panel: as tall as a 1366 x 768 laptop
// screen), worked by mouse clicks at the window pixels where the page draws
// what is clicked, or by the keyboard alone.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/Speech.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WindowFit.h"
#include "platform/ui/WindowHost.h"
#include "tools/demo/CDemoCar.h"
#include "ui/app/KSAppScenes.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemSelViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditCheckItemsViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditTableViewController.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserLoginTableController.h"
#include "ui/account/KSUserRegVehicleController.h"
#include "ui/account/KSUserRegisterController.h"
#include "ui/account/KSUserRegisterTableController.h"
#include "ui/shell/KSRootMeunTableController.h"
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

namespace {

// The app worked by the keyboard alone, as SDL sends it.
class AppByKeys : public AppWindow {
protected:
    void Key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        host->handleEvent(e);
        host->runFrame();
    }
    // Typed text, a character an event.
    void Type(const std::string& text) {
        for (size_t i = 0; i < text.size();) {
            size_t n = 1;
            while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
            SDL_Event e{};
            e.type = SDL_TEXTINPUT;
            std::snprintf(e.text.text, sizeof e.text.text, "%s", text.substr(i, n).c_str());
            host->handleEvent(e);
            host->runFrame();
            i += n;
        }
    }
    std::shared_ptr<ui::NavigationController> Nav() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(root->mainController());
    }
    template <class T>
    std::shared_ptr<T> Top() const {
        auto nav = Nav();
        return nav ? std::dynamic_pointer_cast<T>(nav->topViewController()) : nullptr;
    }
    // Tab until `v` has the focus (the page's stops twice round at most).
    ::testing::AssertionResult TabTo(const std::shared_ptr<ui::View>& v, const std::string& what) {
        if (!v) return ::testing::AssertionFailure() << "no " << what;
        for (int i = 0; i < 120; ++i) {
            if (host->window().keyFocus() == v) return ::testing::AssertionSuccess();
            Key(SDLK_TAB);
        }
        return ::testing::AssertionFailure() << "Tab never reached " << what;
    }
    // Tab to it, then Return.
    void Press(const std::shared_ptr<ui::View>& v, const std::string& what) {
        ASSERT_TRUE(TabTo(v, what));
        Key(SDLK_RETURN);
    }
    // The bar of a page.
    static std::shared_ptr<KSNaviBarView> BarOf(const std::shared_ptr<ui::ViewController>& page) {
        std::shared_ptr<KSNaviBarView> bar;
        if (page)
            uitap::Walk(page->view(), [&](const std::shared_ptr<ui::View>& v) {
                if (!bar) bar = std::dynamic_pointer_cast<KSNaviBarView>(v);
            });
        return bar;
    }
    // The laid-out row of a table that reads `text`.
    static std::shared_ptr<ui::TableViewCell> RowReading(const ui::TableView& table, const std::string& text) {
        for (const auto& ip : table.visibleIndexPaths()) {
            auto cell = table.cellForRow(ip);
            bool match = false;
            uitap::Walk(cell, [&](const std::shared_ptr<ui::View>& v) { match = match || uitap::TextOf(*v) == text; });
            if (match) return cell;
        }
        return nullptr;
    }
    // The side menu, by Tab to the tab page's menu button and Return.
    void OpenSideMenuByKeys(const std::shared_ptr<ui::Button>& menuButton) {
        ASSERT_NO_FATAL_FAILURE(Press(menuButton, "the menu button"));
        ASSERT_TRUE(Settle("the side menu", [&] { return root->menuShown(); }));
    }
};

}  // namespace

// The app's whole way by keys alone, in the desktop window: from the side
// menu to the registration, filled in with Tab and ended by Return in its
// last field; Back from the first vehicle form; Ctrl+Tab to Diagnosis; its
// "+" and the menu's "Create new" by the arrows and Return; a check given a
// title and an item by Tab and Return through its pages, and saved by its
// finish; the car connected from the side menu; the check run and its
// report shown; Escape out of the side menu.
TEST_F(AppByKeys, ACheckIsMadeRunAndReadByTheKeyboardAlone) {
    auto g = DEZUVGlobalMgr::getInstance();
    auto gauges = std::dynamic_pointer_cast<ui::ViewController>(tabs->selectedPage());
    ASSERT_TRUE(gauges);
    auto menu = std::dynamic_pointer_cast<KSRootMenuController>(root->menuController());
    ASSERT_TRUE(menu && menu->eidtUserBtn);

    // 1. Registered.
    ASSERT_NO_FATAL_FAILURE(OpenSideMenuByKeys(BarOf(gauges)->leftBtn()));
    ASSERT_NO_FATAL_FAILURE(Press(menu->eidtUserBtn, "\"Sign in or register\""));
    ASSERT_TRUE(Settle("the sign-in page", [&] { return Top<KSUserLoginController>() && !root->menuShown(); }));
    auto login = Top<KSUserLoginController>();
    ASSERT_NO_FATAL_FAILURE(Press(login->regBtn, "\"Create an account\""));
    ASSERT_TRUE(Settle("the registration", [&] { return Top<KSUserRegisterController>() != nullptr; }));
    auto reg = Top<KSUserRegisterController>()->contentController();
    ASSERT_TRUE(reg && reg->accountTextField && reg->pwTextField && reg->surePWTextField);
    ASSERT_TRUE(Settle("the name field's keyboard", [&] { return reg->accountTextField->isFirstResponder(); }));
    Type("key_driver");
    Key(SDLK_TAB);
    Type("key_pw12");
    Key(SDLK_TAB);
    ASSERT_TRUE(reg->surePWTextField->isFirstResponder()) << "Tab did not reach \"Confirm\"";
    Type("key_pw12");
    Key(SDLK_RETURN);  // the last field: Register
    ASSERT_TRUE(Settle("the first vehicle's form", [&] { return Top<KSUserRegVehicleController>() != nullptr; }))
        << "alert: " << (host->app().topAlert() ? host->app().topAlert()->title() : "none");
    EXPECT_TRUE(g->isLogined());

    // 2. Back from the first vehicle form, to the tabs.
    ASSERT_NO_FATAL_FAILURE(Press(BarOf(Top<KSUserRegVehicleController>())->leftBtn(), "the form's Back"));
    ASSERT_TRUE(Settle("the tabs", [&] { return Nav()->viewControllers().size() == 1; }));

    // 3. Ctrl+Tab to Diagnosis.
    Key(SDLK_TAB, KMOD_LCTRL);
    auto diag = std::dynamic_pointer_cast<KSMgrDiagController>(tabs->selectedPage());
    ASSERT_TRUE(diag && diag->unitController && diag->barView) << "Ctrl+Tab did not open Diagnosis";
    auto& table = *diag->unitController->myTableView;
    ASSERT_TRUE(Settle("the diagnosis list", [&] { return table.numberOfSections() > 0 && table.numberOfRows(0) > 0; }));
    const int rowsBefore = table.numberOfRows(0);

    // 4. Its "+", and "Create new" in the menu by the arrows.
    std::shared_ptr<ui::Button> add;
    for (const auto& ip : table.visibleIndexPaths())
        if (auto b = table.cellForRow(ip) ? KSDiagCellButton(*table.cellForRow(ip), 100) : nullptr; b && !add) add = b;
    ASSERT_NO_FATAL_FAILURE(Press(add, "the \"+\""));
    auto plusMenu = host->app().topMenu();
    ASSERT_TRUE(plusMenu) << "Return on \"+\" opened no menu";
    EXPECT_EQ(plusMenu->keyItem(), 0) << "the menu opened by a key has no item focused";
    const std::string create = StaticTools::getUILocalString("AddUnitCreate");
    int createAt = -1;
    for (size_t i = 0; i < plusMenu->items().size(); ++i)
        if (plusMenu->items()[i].title == create) createAt = static_cast<int>(i);
    ASSERT_GE(createAt, 0) << "the menu has no \"" << create << "\"";
    for (int i = 0; i < createAt; ++i) Key(SDLK_DOWN);
    EXPECT_EQ(plusMenu->keyItem(), createAt);
    Key(SDLK_RETURN);
    ASSERT_TRUE(Settle("the check's editor", [&] { return Top<KSDiagModeUnitEditViewController>() != nullptr; }));

    // 5. A title and an item; saved.
    auto editor = Top<KSDiagModeUnitEditViewController>();
    auto fields = editor->baseInfoController();
    ASSERT_TRUE(fields && fields->titleTextField && fields->tableView());
    ASSERT_TRUE(Settle("the title's keyboard", [&] { return fields->titleTextField->isFirstResponder(); }));
    Type("Morning check");
    const std::string itemsRow = StaticTools::getUILocalString("KSDiagModeUnitEdit_CheckItems");
    std::shared_ptr<ui::TableViewCell> itemsCell;
    for (int r = 0; r < fields->tableView()->numberOfRows(0) && !itemsCell; ++r) {
        auto cell = fields->tableView()->dataSource()->cellForRow(*fields->tableView(), {0, r});
        uitap::Walk(cell, [&](const std::shared_ptr<ui::View>& v) {
            if (uitap::TextOf(*v) == itemsRow) itemsCell = cell;
        });
    }
    ASSERT_NO_FATAL_FAILURE(Press(itemsCell, "the check items row"));
    ASSERT_TRUE(Settle("the check's items", [&] { return Top<KSDiagModeUnitEditCheckItemsViewController>() != nullptr; }));
    auto items = Top<KSDiagModeUnitEditCheckItemsViewController>();
    ASSERT_NO_FATAL_FAILURE(Press(items->addBtn, "the items' add button"));
    ASSERT_TRUE(Settle("the item picker", [&] { return Top<KSDiagModeUnitEditCheckItemSelViewController>() != nullptr; }));
    auto picker = Top<KSDiagModeUnitEditCheckItemSelViewController>();
    ASSERT_TRUE(picker->itemsTableView);
    ASSERT_NO_FATAL_FAILURE(Press(picker->itemsTableView->cellForRow({0, 0}), "the picker's first item"));
    ASSERT_NO_FATAL_FAILURE(Press(BarOf(picker)->rightBtn(), "the picker's finish"));
    ASSERT_TRUE(Settle("the items again", [&] { return Top<KSDiagModeUnitEditCheckItemsViewController>() == items; }));
    EXPECT_GT(items->itemsTableView->numberOfRows(0), 0) << "the picked item is not listed";
    ASSERT_NO_FATAL_FAILURE(Press(BarOf(items)->rightBtn(), "the items' finish"));
    ASSERT_TRUE(Settle("the editor again", [&] { return Top<KSDiagModeUnitEditViewController>() == editor; }));
    ASSERT_NO_FATAL_FAILURE(Press(BarOf(editor)->rightBtn(), "the editor's finish"));
    ASSERT_TRUE(Settle("the tab", [&] { return Nav()->viewControllers().size() == 1; }))
        << "alert: " << (host->app().topAlert() ? host->app().topAlert()->title() : "none");
    EXPECT_EQ(table.numberOfRows(0), rowsBefore + 1) << "the tab does not list the new check";

    // The car, paired with the account's vehicle, connected from the side menu.
    const _DEZUVUuid_t paired = car->BindCurrentVehicle(*g->userMgr());
    ASSERT_FALSE(DEZUVUuidIsZero(paired));
    auto menuTable = root->menuController()->view()->findEmbeddedController<KSRootMeunTableController>();
    ASSERT_TRUE(menuTable && menuTable->connectVehicleBtn);
    ASSERT_NO_FATAL_FAILURE(OpenSideMenuByKeys(diag->barView->leftBtn()));
    ASSERT_NO_FATAL_FAILURE(Press(menuTable->connectVehicleBtn, "the connect button"));
    if (host->app().topAlert()) Key(SDLK_RETURN);
    ASSERT_TRUE(Settle("the connection", [&] { return g->userMgr()->getVehicleConnectStatus(paired) == 3; }));
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(Settle("the side menu closed", [&] { return !root->menuShown(); }));

    // 6. The check run, its report shown.
    auto row = RowReading(table, "Morning check");
    ASSERT_NO_FATAL_FAILURE(Press(row, "the check's row"));
    ASSERT_TRUE(Settle("the check's page", [&] { return Top<KSDiagModeUnitViewController>() != nullptr; }));
    auto page = Top<KSDiagModeUnitViewController>();
    ASSERT_NO_FATAL_FAILURE(Press(page->beginCheckBtn, "the check's start"));
    std::shared_ptr<KSDiagModeUnitReportViewController> report;
    ASSERT_TRUE(Settle("the report", [&] {
        report = Top<KSDiagModeUnitReportViewController>();
        return report && (!report->waitStageView || report->waitStageView->hidden());
    })) << "alert: " << (host->app().topAlert() ? host->app().topAlert()->title() : "none");
    EXPECT_FALSE(host->app().topAlert()) << host->app().topAlert()->title();
    ASSERT_NO_FATAL_FAILURE(Press(BarOf(report)->leftBtn(), "the report's Back"));
    ASSERT_TRUE(Settle("the check's page again", [&] { return Top<KSDiagModeUnitViewController>() == page; }));
    ASSERT_NO_FATAL_FAILURE(Press(BarOf(page)->leftBtn(), "the check page's Back"));
    ASSERT_TRUE(Settle("the tab again", [&] { return Nav()->viewControllers().size() == 1; }));

    // 7. Escape out of the side menu.
    ASSERT_NO_FATAL_FAILURE(OpenSideMenuByKeys(diag->barView->leftBtn()));
    Key(SDLK_ESCAPE);
    ASSERT_TRUE(Settle("the side menu closed by Escape", [&] { return !root->menuShown(); }));
}

// The keyboard's last steps in the window: the side menu a key opened has
// its first item ("Sign in or register") focused and Down and Up move
// through it; Return in the registration's last field, with a user name too
// short, raises "The user name needs ..."; once Return answers it, the
// field edits again, so that what is typed goes into it and Tab goes on
// from it, not to the back arrow.
TEST_F(AppByKeys, TheSideMenuAndAnAlertFromAFormsLastFieldLeaveTheFocusWhereTheKeysGoOn) {
    auto gauges = std::dynamic_pointer_cast<ui::ViewController>(tabs->selectedPage());
    ASSERT_TRUE(gauges);
    auto menu = std::dynamic_pointer_cast<KSRootMenuController>(root->menuController());
    ASSERT_TRUE(menu && menu->eidtUserBtn);
    ASSERT_NO_FATAL_FAILURE(OpenSideMenuByKeys(BarOf(gauges)->leftBtn()));
    ASSERT_EQ(host->window().keyFocus(), menu->eidtUserBtn) << "the side menu a key opened has nothing focused";
    Key(SDLK_DOWN);
    auto second = host->window().keyFocus();
    EXPECT_TRUE(second && second != menu->eidtUserBtn && second->isDescendantOf(*menu->view()))
        << "Down did not move on in the side menu";
    Key(SDLK_UP);
    EXPECT_EQ(host->window().keyFocus(), menu->eidtUserBtn) << "Up did not come back";
    Key(SDLK_RETURN);
    ASSERT_TRUE(Settle("the sign-in page", [&] { return Top<KSUserLoginController>() && !root->menuShown(); }));
    ASSERT_NO_FATAL_FAILURE(Press(Top<KSUserLoginController>()->regBtn, "\"Create an account\""));
    ASSERT_TRUE(Settle("the registration", [&] { return Top<KSUserRegisterController>() != nullptr; }));
    auto page = Top<KSUserRegisterController>();
    auto reg = page->contentController();
    ASSERT_TRUE(reg && reg->accountTextField && reg->pwTextField && reg->surePWTextField);
    ASSERT_TRUE(Settle("the name field's keyboard", [&] { return reg->accountTextField->isFirstResponder(); }));
    Type("ab");
    Key(SDLK_TAB);
    Type("key_pw12");
    Key(SDLK_TAB);
    Type("key_pw12");
    Key(SDLK_RETURN);
    auto alert = host->app().topAlert();
    ASSERT_TRUE(alert) << "Return in the last field raised no alert";
    EXPECT_EQ(alert->title(), StaticTools::getUILocalString("UserRegInputError_AccountRegule"));
    Key(SDLK_RETURN);
    ASSERT_FALSE(host->app().topAlert());
    ASSERT_TRUE(Settle("the last field editing again", [&] { return reg->surePWTextField->isFirstResponder(); }))
        << "OK left nothing focused";
    Type("3");
    EXPECT_EQ(reg->surePWTextField->textOrEmpty(), "key_pw123") << "the typed key went nowhere";
    Key(SDLK_TAB);
    auto next = host->window().keyFocus();
    EXPECT_TRUE(next && next != BarOf(page)->leftBtn()) << "Tab after the alert went to the back arrow";
    EXPECT_EQ(Top<KSUserRegisterController>(), page);
}
