#pragma once

// The application in a person's hands, shared by the whole-app screen tests:
// the delegate started on the demo back end, the simulated car behind the
// adapter, the screens in the test host, and fingers and keys alone to work
// the pages. Where to tap is found in the view tree by what a person reads
// there (a title, a row's text) or sees (the bar's buttons); a tap lands only
// where the window's hit test would send a finger, so a covered control
// fails as it would in the hand.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/Speech.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "systemlib/system/systemapi.h"
#include "tests/platform/ui/TapKit.h"
#include "tools/demo/CDemoCar.h"
#include "ui/app/KSAppScenes.h"
#include "ui/diagnosis/KSDiagModeUnitReportViewController.h"
#include "ui/diagnosis/KSDiagModeUnitViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSRootMeunTableController.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/StaticTools.h"
#include "tests/WaitKit.h"

namespace apphands {

inline std::string local(const char* key) { return StaticTools::getUILocalString(key); }

// The shared fingers (tests/platform/ui/TapKit.h): what shows, what a
// person reads on a view, the walk of a view tree.
using uitap::Shown;
using uitap::TextOf;
using uitap::Walk;

class AppHands : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/kv_app_hands_XXXXXX";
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
        std::filesystem::remove_all(m_dir, ec);
    }

    // Turns the loop until done holds, the logic's threads delivering into
    // it; fails after the kit's bound (or `seconds`) of real time.
    kvtest::Outcome Until(const std::function<bool()>& done, double seconds = kvtest::kWaitSeconds) {
        return kvtest::PollUntil("the screens' awaited state", done, [&] { host->advance(0.05); }, seconds);
    }
    // Lets the slides, fades and deliveries of a tap run out.
    void Settle() {
        for (int i = 0; i < 12; ++i) host->advance(0.05);
    }

    std::shared_ptr<ui::NavigationController> Nav() const {
        return std::dynamic_pointer_cast<ui::NavigationController>(root->mainController());
    }
    size_t Depth() const { return Nav()->viewControllers().size(); }
    virtual std::string TopName() const {
        auto top = Nav()->topViewController();
        return top ? top->sceneIdentifier() + " (" + typeid(*top).name() + ")" : "none";
    }
    // Whether a finger may find the view at all; a suite may ask more.
    virtual bool ShownToFinger(const ui::View& v) const { return Shown(v); }
    template <class T>
    std::shared_ptr<T> Top() const {
        return std::dynamic_pointer_cast<T>(Nav()->topViewController());
    }

    // Where a finger lands on the view: the middle of its part inside the
    // window; false when the view is not where a finger can reach it (off
    // the window, hidden, or another view takes the touch there).
    bool Reachable(const ui::View& v, ui::Point* at = nullptr) const {
        if (!ShownToFinger(v)) return false;
        const auto c = uitap::HitAtMiddle(*host, v);
        if (!c) return false;
        if (at) *at = *c;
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
    // The right-hand button of the top page's bar (finish, save, "...").
    void TapBarRight(const std::string& what) {
        auto bar = TopBar();
        ASSERT_TRUE(bar) << what << ": the page has no title bar; " << Screen();
        TapView(*bar->rightBtn(), what);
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

    // The texts a person reads on the alert on screen, joined by " | ".
    std::string AlertText() const {
        auto alert = host->app().topAlert();
        if (!alert) return {};
        std::string out;
        Walk(alert, [&](const std::shared_ptr<ui::View>& v) {
            if (!dynamic_cast<const ui::Label*>(v.get()) || !Shown(*v) || TextOf(*v).empty()) return;
            // The buttons' own titles are not what the alert says.
            for (auto p = v->superview(); p && p != alert; p = p->superview())
                if (dynamic_cast<const ui::Button*>(p.get())) return;
            out += (out.empty() ? "" : " | ") + TextOf(*v);
        });
        return out;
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
    // A tap on the slid tab page beside the open side menu closes it.
    void CloseSideMenu() {
        host->tap({ui::SideMenuContainer::kMenuWidth + 20, host->window().size().height / 2});
        Settle();
        EXPECT_FALSE(root->menuShown());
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
    // The tab whose page is the scene `id`.
    void TapTab(const std::string& id) {
        auto tabs = KSMgrController::getInstance();
        ASSERT_TRUE(tabs);
        for (size_t i = 0; i < tabs->pages().size(); ++i)
            if (tabs->pages()[i]->sceneIdentifier() == id) return TapTab(static_cast<int>(i));
        FAIL() << "no tab shows " << id;
    }

    // Row `ip` of `table` tapped at its screen point, the table dragged
    // first when the row lies outside it (or outside the window).
    void TapRow(ui::TableView& table, ui::IndexPath ip) {
        const std::string why = uitap::TapRow(*host, table, ip, [this] { Settle(); });
        ASSERT_TRUE(why.empty()) << why << "; " << Screen();
    }

    // The item of the menu on screen reading `title`, the menu dragged until
    // the item shows in it, then tapped where it is drawn.
    void ChooseFromMenu(const std::string& title) {
        const std::string why = uitap::ChooseFromMenu(*host, title, [this] { Settle(); });
        ASSERT_TRUE(why.empty()) << why << "; " << Screen();
    }

    // A new account registered and signed in on the demo back end, its
    // vehicle bound to the simulated car's adapter (the car's set-up, no
    // screen of the test).
    void RegisterAndBindCar(const std::string& account, const std::string& password) {
        auto g = DEZUVGlobalMgr::getInstance();
        ASSERT_TRUE(g->registerAccount(account, password, nullptr));
        ASSERT_TRUE(Until([&] { return g->isLogined(); }, 60)) << "no sign-in";
        Settle();
        ASSERT_FALSE(DEZUVUuidIsZero(car->BindCurrentVehicle(*g->userMgr())));
        Settle();
    }

    // The simulated car's adapter paired with the account's vehicle (the
    // pairing is the car's set-up, no screen of this test), then connected
    // by the side menu's connect button.
    void ConnectCar() {
        auto g = DEZUVGlobalMgr::getInstance();
        const _DEZUVUuid_t paired = car->BindCurrentVehicle(*g->userMgr());
        ASSERT_FALSE(DEZUVUuidIsZero(paired));
        auto menu = root->menuController()->view()->findEmbeddedController<KSRootMeunTableController>();
        ASSERT_TRUE(menu && menu->connectVehicleBtn);
        ASSERT_NO_FATAL_FAILURE(OpenSideMenu());
        ASSERT_NO_FATAL_FAILURE(TapView(*menu->connectVehicleBtn, "the side menu's connect button"));
        if (host->app().topAlert()) {
            ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));
        }
        ASSERT_TRUE(Until([&] { return g->userMgr()->getVehicleConnectStatus(paired) == 3; }, 60))
            << "the car did not connect; " << Screen();
        ASSERT_NO_FATAL_FAILURE(CloseSideMenu());
    }

    // Taps the open check page's start button and waits until its report
    // stands with what the run found.
    void RunCheckToItsReport(std::shared_ptr<KSDiagModeUnitReportViewController>& report) {
        auto page = Top<KSDiagModeUnitViewController>();
        ASSERT_TRUE(page && page->beginCheckBtn) << "no check's page is open; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapView(*page->beginCheckBtn, "the check's start button"));
        EXPECT_FALSE(host->app().topAlert()) << "the run was refused: " << AlertText();
        ASSERT_TRUE(Until([&] { return (report = Top<KSDiagModeUnitReportViewController>()) != nullptr; }, 60))
            << "the run ended in no report; alert \"" << AlertText() << "\"; " << Screen();
        ASSERT_TRUE(Until([&] { return !report->waitStageView || report->waitStageView->hidden(); }, 30))
            << "the report never came; " << Screen();
        Settle();
    }

    // The diagnosis tab's list of checks, with the check titled `title`
    // opened from its row.
    void OpenCheck(const std::string& title) {
        ASSERT_NO_FATAL_FAILURE(TapTab("KSMgrDiagController"));
        auto tab = std::dynamic_pointer_cast<KSMgrDiagController>(KSMgrController::getInstance()->selectedPage());
        ASSERT_TRUE(tab && tab->unitController && tab->mySegmentedController);
        auto seg = tab->mySegmentedController;
        const ui::Rect b = seg->bounds();
        host->tap(seg->convertToWindow({b.x() + b.width() / 6, b.y() + b.height() / 2}));
        Settle();
        auto& table = *tab->unitController->myTableView;
        table.reloadData();
        Settle();
        const int row = RowReading(table, title);
        ASSERT_GE(row, 0) << "no row reads \"" << title << "\"; " << Screen();
        ASSERT_NO_FATAL_FAILURE(TapRow(table, {0, row}));
    }

    // The first row of the table showing `text`; -1 when none does.
    static int RowReading(ui::TableView& table, const std::string& text) {
        for (int r = 0; r < table.numberOfRows(0); ++r) {
            // A row outside the table's frame has no cell of its own: its
            // source makes the one it would show.
            auto cell = table.cellForRow({0, r});
            if (!cell && table.dataSource()) cell = table.dataSource()->cellForRow(table, {0, r});
            bool match = false;
            if (cell)
                Walk(cell, [&](const std::shared_ptr<ui::View>& v) { match = match || TextOf(*v) == text; });
            if (match) return r;
        }
        return -1;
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

    std::string m_dir;
    std::string m_savedDocDir;
    std::unique_ptr<ui::TestHost> host;
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<KSRootController> root;
    std::unique_ptr<CDemoCar> car;
    _DEZUVUuid_t vehicle{};
};

}  // namespace apphands
