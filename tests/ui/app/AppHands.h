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
#include "platform/ui/Scenes.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/Speech.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "systemlib/system/systemapi.h"
#include "tools/demo/CDemoCar.h"
#include "ui/app/KSAppScenes.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/StaticTools.h"
#include "tests/WaitKit.h"

namespace apphands {

inline std::string local(const char* key) { return StaticTools::getUILocalString(key); }

// Shown: neither the view nor a view above it is hidden or see-through.
inline bool Shown(const ui::View& v) {
    for (const ui::View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01) return false;
    return true;
}

// What a person reads on a view.
inline std::string TextOf(const ui::View& v) {
    if (const auto* l = dynamic_cast<const ui::Label*>(&v)) return l->text();
    if (const auto* b = dynamic_cast<const ui::Button*>(&v)) return b->currentTitle();
    return {};
}

inline void Walk(const std::shared_ptr<ui::View>& v, const std::function<void(const std::shared_ptr<ui::View>&)>& fn) {
    fn(v);
    const auto subs = v->subviews();
    for (const auto& s : subs) Walk(s, fn);
}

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
        const ui::Size s = host->window().size();
        for (int tries = 0; tries < 30; ++tries) {
            const ui::Rect r = table.rectForRow(ip);
            const ui::Point mid = table.convertToWindow({r.x() + r.width() / 2, r.y() + r.height() / 2});
            const ui::Point top = table.convertToWindow({0, table.bounds().y()});
            const double visibleTop = top.y, visibleBottom = std::min(top.y + table.bounds().height(), s.height);
            if (mid.y >= visibleTop + r.height() / 2 && mid.y <= visibleBottom - r.height() / 2) {
                auto winRoot = host->window().root();
                auto hit = winRoot->hitTest(mid);
                ASSERT_TRUE(hit && hit->isDescendantOf(table)) << "row " << ip.row << " is covered; " << Screen();
                host->tap(mid);
                Settle();
                return;
            }
            // A drag of a third of the table's height toward the row.
            const ui::Point centre = table.convertToWindow(
                {table.bounds().x() + table.bounds().width() / 2, table.bounds().y() + table.bounds().height() / 2});
            const double step = (mid.y > visibleBottom - r.height() / 2 ? -1 : 1) * table.bounds().height() / 3;
            host->drag(centre, {centre.x, centre.y + step}, 8);
            Settle();
        }
        FAIL() << "row " << ip.row << " never came into view; " << Screen();
    }

    // The item of the menu on screen reading `title`, the menu dragged until
    // the item shows in it, then tapped where it is drawn.
    void ChooseFromMenu(const std::string& title) {
        auto menu = host->app().topMenu();
        ASSERT_TRUE(menu) << "no menu shows; " << Screen();
        const auto& items = menu->items();
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].title != title) continue;
            const ui::Rect m = menu->menuRect();
            const ui::Size s = host->window().size();
            ASSERT_TRUE(m.minY() >= 0 && m.maxY() <= s.height) << "the menu lies outside the window";
            for (int tries = 0; tries < 30; ++tries) {
                const ui::Rect r = menu->rowRect(static_cast<int>(i));
                if (r.minY() >= m.minY() - 0.5 && r.maxY() <= m.maxY() + 0.5) break;
                // A drag along the menu toward the item, a third of its height.
                const double step = (r.maxY() > m.maxY() ? -1 : 1) * m.height() / 3;
                const ui::Point from = menu->convertToWindow({m.midX(), m.midY()});
                host->drag(from, {from.x, from.y + step}, 8);
                host->advance(0.1);
            }
            const ui::Rect r = menu->rowRect(static_cast<int>(i));
            const ui::Point at = menu->convertToWindow({r.midX(), r.midY()});
            ASSERT_TRUE(m.contains(at)) << "the menu's item \"" << title << "\" never came into the menu";
            auto winRoot = host->window().root();
            ASSERT_EQ(winRoot->hitTest(at), menu) << "the menu's item \"" << title << "\" is covered";
            host->tap(at);
            Settle();
            return;
        }
        FAIL() << "the menu has no item \"" << title << "\"";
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
