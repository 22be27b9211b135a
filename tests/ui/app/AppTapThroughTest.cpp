// The application in a person's hands: the delegate started on the demo
// back end, the simulated car behind the adapter, the screens in the test
// host, and nothing but taps at screen points to open and leave the pages.
// Where to tap is found in the view tree by what a person reads there (a
// title, a row's text) or sees (the bar's buttons); a tap lands only where
// the window's hit test would send a finger, so a covered control fails as
// it would in the hand. Every page opened must be left by its own back
// button.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "platform/share/FeedbackPanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Speech.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestHost.h"
#include "systemlib/system/systemapi.h"
#include "tools/demo/CDemoCar.h"
#include "ui/app/KSAppScenes.h"
#include "ui/instruments/KSMeterBoardView.h"
#include "ui/instruments/KSMgrVIController.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/StaticTools.h"

namespace fs = std::filesystem;

namespace {

std::string local(const char* key) { return StaticTools::getUILocalString(key); }

// Shown: neither the view nor a view above it is hidden or see-through.
bool Shown(const ui::View& v) {
    for (const ui::View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01) return false;
    return true;
}

// What a person reads on a view.
std::string TextOf(const ui::View& v) {
    if (const auto* l = dynamic_cast<const ui::Label*>(&v)) return l->text();
    if (const auto* b = dynamic_cast<const ui::Button*>(&v)) return b->currentTitle();
    return {};
}

void Walk(const std::shared_ptr<ui::View>& v, const std::function<void(const std::shared_ptr<ui::View>&)>& fn) {
    fn(v);
    for (const auto& s : v->subviews()) Walk(s, fn);
}

class AppTapThrough : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kv_app_tap_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        m_dir = tmpl;
        m_savedDocDir = StaticTools::appDocDir();
        StaticTools::setAppDocDir(m_dir);
        ui::Speech::shared().setAudible(false);
        host = std::make_unique<ui::TestHost>();
        host->clock().setWall(static_cast<double>(SysGetTime()));
        delegate = std::make_shared<AppDelegate>();
        delegate->work = m_dir + "/Kestrovane";
        delegate->pack = KV_APP_PACK;
        KSAppScenes::wire(*delegate);
        ASSERT_TRUE(delegate->didFinishLaunching());
        root = ui::Scenes::shared().instantiateAs<KSRootController>("Main", "KSRootController");
        ASSERT_TRUE(root);
        host->setRoot(root);
        delegate->attach(host->app());
        auto g = DEZUVGlobalMgr::getInstance();
        car = std::make_unique<CDemoCar>(3600 * 1000);
        vehicle = car->BindCurrentVehicle(*g->userMgr());
        ASSERT_FALSE(DEZUVUuidIsZero(vehicle));
        std::string item;
        ASSERT_FALSE(DEZUVUuidIsZero(CDemoCar::MakeSpeedWarning(*g->warnMgr(), vehicle, 40, &item)));
        ASSERT_TRUE(g->userMgr()->connectVehicle());
        ASSERT_TRUE(Until([&] { return g->userMgr()->getVehicleConnectStatus(vehicle) == 3; }, 60))
            << "the car did not connect";
        Settle();
    }

    void TearDown() override {
        if (host) host->app().terminate();
        root.reset();
        if (host) host->setRoot(nullptr);
        DEZUVGlobalMgr::releaseInstance();
        car.reset();
        delegate.reset();
        host.reset();
        StaticTools::setAppDocDir(m_savedDocDir);
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }

    // Turns the loop until done holds, the logic's threads delivering into
    // it; false after `seconds` of real time.
    bool Until(const std::function<bool()>& done, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            host->advance(0.05);
            if (done()) return true;
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Lets the slides, fades and deliveries of a tap run out.
    void Settle() {
        for (int i = 0; i < 12; ++i) host->advance(0.05);
    }

    std::shared_ptr<ui::NavigationController> Nav() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(root->mainController());
    }
    size_t Depth() const { return Nav()->viewControllers().size(); }
    std::string TopName() const {
        auto top = Nav()->topViewController();
        return top ? top->sceneIdentifier() + " (" + typeid(*top).name() + ")" : "none";
    }

    // Where a finger lands on the view: the middle of its part inside the
    // window; false when the view is not where a finger can reach it (off
    // the window, hidden, or another view takes the touch there).
    bool Reachable(const ui::View& v, ui::Point* at = nullptr) const {
        if (!Shown(v)) return false;
        const ui::Point c = v.convertToWindow({v.bounds().x() + v.bounds().width() / 2,
                                               v.bounds().y() + v.bounds().height() / 2});
        const ui::Size s = host->window().size();
        if (c.x < 0 || c.y < 0 || c.x >= s.width || c.y >= s.height) return false;
        auto winRoot = host->window().root();
        auto hit = winRoot->hitTest(winRoot->convertFromWindow(c));
        if (!hit || !(hit.get() == &v || hit->isDescendantOf(v) || v.isDescendantOf(*hit))) return false;
        if (at) *at = c;
        return true;
    }

    // The texts a person sees now, for the failure messages.
    std::string Screen() const {
        std::ostringstream out;
        out << "top page " << TopName() << "; texts:";
        Walk(host->window().root(), [&](const std::shared_ptr<ui::View>& v) {
            const std::string t = TextOf(*v);
            if (!t.empty() && Reachable(*v)) out << " [" << t << "]";
        });
        return out.str();
    }

    // The topmost reachable view reading `text`.
    std::shared_ptr<ui::View> Find(const std::string& text) const {
        std::shared_ptr<ui::View> found;
        Walk(host->window().root(), [&](const std::shared_ptr<ui::View>& v) {
            if (TextOf(*v) == text && Reachable(*v)) found = v;
        });
        return found;
    }

    void TapView(const ui::View& v, const std::string& what) {
        ui::Point at;
        ASSERT_TRUE(Reachable(v, &at)) << what << " cannot be reached by a finger; " << Screen();
        host->tap(at);
        Settle();
    }
    void TapText(const std::string& text) {
        auto v = Find(text);
        ASSERT_TRUE(v) << "no \"" << text << "\" to tap; " << Screen();
        TapView(*v, "\"" + text + "\"");
    }

    // The bar of the page on top: the last shown title bar a finger reaches.
    std::shared_ptr<KSNaviBarView> TopBar() const {
        std::shared_ptr<KSNaviBarView> bar;
        Walk(host->window().root(), [&](const std::shared_ptr<ui::View>& v) {
            auto b = std::dynamic_pointer_cast<KSNaviBarView>(v);
            if (b && Shown(*b) && (Reachable(*b->leftBtn()) || Reachable(*b->rightBtn()) || Reachable(*b->titleLabel())))
                bar = b;
        });
        return bar;
    }

    // The page's own back button (the left one of its bar) takes it off the stack.
    void Back(const std::string& page) {
        const size_t depth = Depth();
        ASSERT_GT(depth, 1u) << page << ": no page is open";
        auto bar = TopBar();
        ASSERT_TRUE(bar) << page << " has no title bar; " << Screen();
        ASSERT_FALSE(bar->leftBtn()->hidden()) << page << " has no back button";
        TapView(*bar->leftBtn(), page + "'s back button");
        EXPECT_EQ(Depth(), depth - 1) << page << " was not left by its back button; " << Screen();
    }

    // A tap at `text` opens a page, whose back button leaves it again.
    void OpenAndBack(const std::string& text) {
        SCOPED_TRACE("opening \"" + text + "\"");
        const size_t depth = Depth();
        TapText(text);
        ASSERT_EQ(Depth(), depth + 1) << "\"" << text << "\" opened no page; " << Screen();
        Back("the page of \"" + text + "\"");
    }

    // The alert on screen answered by a tap on its button.
    void AnswerAlert(const std::string& button) {
        auto alert = host->app().topAlert();
        ASSERT_TRUE(alert) << "no alert shows; " << Screen();
        TapText(button);
        EXPECT_FALSE(host->app().topAlert()) << "the alert stayed after a tap on \"" << button << "\"";
    }

    // The side menu opened by the button at the left of the tab's bar.
    void OpenSideMenu() {
        ASSERT_FALSE(root->menuShown());
        auto bar = TopBar();
        ASSERT_TRUE(bar) << Screen();
        TapView(*bar->leftBtn(), "the side-menu button");
        ASSERT_TRUE(root->menuShown()) << "the side-menu button did not open the menu";
    }

    // The tab bar's i-th tab.
    void TapTab(int i) {
        auto tabs = KSMgrController::getInstance();
        ASSERT_TRUE(tabs);
        auto bar = tabs->tabBar();
        const double w = bar->bounds().width() / static_cast<double>(tabs->pages().size());
        const ui::Point at = bar->convertToWindow({w * (i + 0.5), bar->bounds().height() / 2});
        auto winRoot = host->window().root();
        auto hit = winRoot->hitTest(at);
        ASSERT_EQ(hit, bar) << "tab " << i << " cannot be reached; " << Screen();
        host->tap(at);
        Settle();
        ASSERT_EQ(tabs->selectedIndex(), i) << "a tap on tab " << i << " did not select it";
    }

    // Row `row` of `table` tapped at its screen point, the table dragged
    // first when the row lies outside it.
    void TapRow(ui::TableView& table, ui::IndexPath ip) {
        for (int tries = 0; tries < 20; ++tries) {
            const ui::Rect r = table.rectForRow(ip);
            const ui::Point mid = table.convertToWindow({r.x() + r.width() / 2, r.y() + r.height() / 2});
            const ui::Point top = table.convertToWindow({0, table.bounds().y()});
            const double visibleTop = top.y, visibleBottom = top.y + table.bounds().height();
            if (mid.y >= visibleTop + r.height() / 2 && mid.y <= visibleBottom - r.height() / 2) {
                auto winRoot = host->window().root();
                auto hit = winRoot->hitTest(mid);
                ASSERT_TRUE(hit && hit->isDescendantOf(table)) << "row " << ip.row << " is covered; " << Screen();
                host->tap(mid);
                Settle();
                return;
            }
            // A drag of half the table's height toward the row.
            const ui::Point centre = table.convertToWindow(
                {table.bounds().x() + table.bounds().width() / 2, table.bounds().y() + table.bounds().height() / 2});
            const double step = (mid.y > visibleBottom - r.height() / 2 ? -1 : 1) * table.bounds().height() / 3;
            host->drag(centre, {centre.x, centre.y + step}, 8);
            Settle();
        }
        FAIL() << "row " << ip.row << " never came into view";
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

    // The item of the menu on screen reading `title`, tapped where it is drawn.
    void ChooseFromMenu(const std::string& title) {
        auto menu = host->app().topMenu();
        ASSERT_TRUE(menu);
        const auto& items = menu->items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].title != title) continue;
            const ui::Rect r = menu->menuRect();
            const ui::Point at = menu->convertToWindow(
                {r.x() + r.width() / 2, r.y() + (static_cast<double>(i) + 0.5) * ui::PopupMenu::kRowHeight});
            auto winRoot = host->window().root();
            ASSERT_EQ(winRoot->hitTest(at), menu) << "the menu's item \"" << title << "\" is covered";
            host->tap(at);
            Settle();
            return;
        }
        FAIL() << "the menu has no item \"" << title << "\"";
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

    std::shared_ptr<ui::TableView> FirstTable(const std::shared_ptr<ui::View>& in) const {
        std::shared_ptr<ui::TableView> found;
        Walk(in, [&](const std::shared_ptr<ui::View>& v) {
            if (!found) {
                auto t = std::dynamic_pointer_cast<ui::TableView>(v);
                if (t && Reachable(*t)) found = t;
            }
        });
        return found;
    }

    // Signs a new account in on the demo back end and waits for its
    // vehicle's provider. The logic looks providers up when a login
    // completes; a registration whose first vehicle came after that finds
    // it at the next login.
    bool SignInWithProvider(const std::string& account, const std::string& password) {
        auto g = DEZUVGlobalMgr::getInstance();
        if (!g->registerAccount(account, password, nullptr)) return false;
        if (!Until([&] { return g->isLogined(); }, 60)) return false;
        auto found = [&] { return g->userMgr()->hasSPByVehicle(g->userMgr()->getCurSelVehicle()); };
        if (!Until(found, 10)) {
            if (!g->logoutAccount() || !Until([&] { return !g->isLogined(); }, 60)) return false;
            if (!g->loginAccount(account, password) || !Until([&] { return g->isLogined(); }, 60)) return false;
            if (!Until(found, 60)) return false;
        }
        Settle();
        return true;
    }

    std::string m_dir;
    std::string m_savedDocDir;
    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<KSRootController> root;
    std::unique_ptr<CDemoCar> car;
    _DEZUVUuid_t vehicle{};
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
        host->tap({ui::SideMenuContainer::kMenuWidth + 20, host->window().size().height / 2});
        Settle();
        EXPECT_FALSE(root->menuShown());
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
        // The picker's back button brings the menu back.
        SCOPED_TRACE("vehicle picker");
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(OpenAndBack(local("RootMenuVehicle_Change")));
        EXPECT_TRUE(root->menuShown());
        host->tap({ui::SideMenuContainer::kMenuWidth + 20, host->window().size().height / 2});
        Settle();
        EXPECT_FALSE(root->menuShown());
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
    // Each list shows the demo's entry, whose own page opens from its row.
    for (const char* key : {"KSServiceController_Maintain", "KSServiceController_Repair",
                            "KSServiceController_Succor", "KSServiceController_Bulletin"}) {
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
