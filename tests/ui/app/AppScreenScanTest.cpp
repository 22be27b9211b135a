// Every registered screen opened in the application (the delegate started on
// the demo back end, nobody signed in, the account's vehicle bound to the
// simulated car) and looked at as a finger would: each control shown (buttons,
// fields, switches, segmented controls, page controls, date pickers, and the
// table rows visible in their table's frame) must lie inside the window, and
// the window's hit test at its middle must reach it (or a view inside it).
// Each button a finger reaches is then tapped: a menu it opens must lie
// inside the window with every row it shows reachable, and the buttons of an
// alert it raises must be reachable too. Controls scrolled out of their
// scroll view's frame are not counted: a finger scrolls to them.
//
// Also here, by taps alone: the add menus of the diagnosis and warnings tabs
// reach the unit store, "from my units" and "create", and the last of fifteen
// warning units is reached by scrolling and opened by a tap.
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "client/facade/DEZUVGlobalMgr.h"
#include "client/facade/DEZUVUserMgr.h"
#include "client/facade/DEZUVWarnMgr.h"
#include "client/facade/DEZUVWarnUnitIdxInfo.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopupMenu.h"
#include "platform/ui/Scenes.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/SideMenuContainer.h"
#include "platform/ui/Speech.h"
#include "platform/ui/TabController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TestHost.h"
#include "platform/ui/TextField.h"
#include "systemlib/system/systemapi.h"
#include "tools/demo/CDemoCar.h"
#include "ui/account/KSUserLoginController.h"
#include "ui/account/KSUserLoginTableController.h"
#include "ui/account/KSUserRegisterTableController.h"
#include "ui/account/KSUserRegVehicleTableController.h"
#include "ui/account/KSAppointmentEditTableController.h"
#include "platform/share/FeedbackPanel.h"
#include "ui/app/KSAppScenes.h"
#include "ui/diagnosis/KSDiagListCells.h"
#include "ui/diagnosis/KSDiagTabServices.h"
#include "ui/diagnosis/KSDiagModeUnitEditViewController.h"
#include "ui/diagnosis/KSDiagTraceUnitEditViewController.h"
#include "ui/diagnosis/KSDiagUnitSelViewController.h"
#include "ui/diagnosis/KSMgrDiagController.h"
#include "ui/diagnosis/KSMgrDiagUnitViewController.h"
#include "ui/diagnosis/KSMgrWarnController.h"
#include "ui/diagnosis/KSUnitSearchViewController.h"
#include "ui/diagnosis/KSWarnUnitDetailViewController.h"
#include "ui/diagnosis/KSWarnUnitEditViewController.h"
#include "ui/diagnosis/KSWarnUnitSelViewController.h"
#include "ui/shell/AppDelegate.h"
#include "ui/shell/KSMgrController.h"
#include "ui/shell/KSNaviBarView.h"
#include "ui/shell/KSRootController.h"
#include "ui/shell/KSRootScenes.h"
#include "ui/shell/StaticTools.h"
#include "tests/ui/app/AppHands.h"


namespace {

std::string local(const char* key) { return StaticTools::getUILocalString(key); }

std::string ClassName(const void* p, const std::type_info& t) {
    (void)p;
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : t.name();
    std::free(d);
    const size_t colon = out.rfind("::");
    return colon == std::string::npos ? out : out.substr(colon + 2);
}
std::string ClassOf(const ui::View& v) { return ClassName(&v, typeid(v)); }

// Shown: neither the view nor a view above it is hidden, see-through or deaf to touches.
bool Shown(const ui::View& v) {
    for (const ui::View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01 || !p->userInteractionEnabled()) return false;
    return true;
}

// Seen: neither the view nor a view above it is hidden or see-through.
bool Visible(const ui::View& v) {
    for (const ui::View* p = &v; p; p = p->superview().get())
        if (p->hidden() || p->alpha() < 0.01) return false;
    return true;
}

// Whether a one-line text, fitted in `box` as the toolkit fits it (a smaller
// font, else two lines), still does not read whole there.
bool Cut(const std::string& text, ui::Size box, ui::TextStyle style) {
    if (text.empty() || box.width < 1) return false;
    style.lineBreak = ui::LineBreak::TailTruncation;
    const ui::TextStyle fitted = ui::TextLayout::fitted(text, box, style);
    return fitted.lineBreak == ui::LineBreak::TailTruncation &&
           ui::TextLayout::measure(text, {1e7, 1e7}, fitted).width > box.width + 0.5;
}

// What a person reads on a view (or, for a row, on the views in it).
std::string TextOf(const ui::View& v) {
    if (const auto* l = dynamic_cast<const ui::Label*>(&v)) return l->text();
    if (const auto* b = dynamic_cast<const ui::Button*>(&v)) return b->currentTitle();
    if (const auto* f = dynamic_cast<const ui::TextField*>(&v)) return f->textOrEmpty().empty() ? f->placeholder() : f->textOrEmpty();
    return {};
}

using uitap::Walk;

std::string RowText(const ui::View& cell) {
    std::string out;
    Walk(std::const_pointer_cast<ui::View>(cell.shared_from_this()), [&](const std::shared_ptr<ui::View>& v) {
        const std::string t = TextOf(*v);
        if (!t.empty() && out.empty()) out = t;
    });
    return out;
}

// A control of the scan: buttons, fields, switches, segments, page dots,
// date wheels, and table rows.
bool IsControl(const ui::View& v) {
    return dynamic_cast<const ui::Control*>(&v) != nullptr || dynamic_cast<const ui::TableViewCell*>(&v) != nullptr;
}

std::string Describe(const ui::View& v) {
    std::string text = dynamic_cast<const ui::TableViewCell*>(&v) ? RowText(v) : TextOf(v);
    if (text.size() > 40) text = text.substr(0, 40);
    std::string out = ClassOf(v);
    if (!text.empty()) out += " \"" + text + "\"";
    // A button without a title in a row (the "+" of a heading): named by the row.
    if (text.empty() && !dynamic_cast<const ui::TableViewCell*>(&v))
        for (auto p = v.superview(); p; p = p->superview())
            if (dynamic_cast<const ui::TableViewCell*>(p.get())) {
                const std::string row = RowText(*p);
                if (!row.empty()) out += " in the row \"" + row.substr(0, 40) + "\"";
                break;
            }
    if (auto bar = dynamic_cast<const KSNaviBarView*>(v.superview().get())) {
        if (bar->leftBtn().get() == &v) out += " (bar's left button)";
        if (bar->rightBtn().get() == &v) out += " (bar's right button)";
    }
    return out;
}

std::string RectText(const ui::Rect& r) {
    std::ostringstream o;
    o << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
    return o.str();
}

// A wait view: a plain view dimming the page with a spinner on it.
bool IsWaitView(const ui::View& v) {
    for (const auto& sub : v.subviews())
        if (auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(sub); spinner && !spinner->hidden())
            return true;
    return false;
}

// A control of a page's title bar (its back button, its right-hand button).
bool InNaviBar(const ui::View& v) {
    for (auto p = v.superview(); p; p = p->superview())
        if (dynamic_cast<const KSNaviBarView*>(p.get())) return true;
    return false;
}

struct Fault {
    std::string screen;
    std::string control;
    std::string why;
    std::string text() const { return screen + ": " + control + ": " + why; }
};

// The app as the shared fixture starts it; the scan's own look at what a
// finger reaches (a view deaf to touches counts as not shown) hides the
// fixture's.
class AppScreenScan : public apphands::AppHands {
protected:
    std::string TopName() const override {
        auto top = Nav()->topViewController();
        return top ? top->sceneIdentifier() + " (" + ClassName(top.get(), typeid(*top)) + ")" : "none";
    }
    bool ShownToFinger(const ui::View& v) const override { return Shown(v); }

    int TabIndex(const std::string& id) const {
        const auto& ids = KSRootScenes::tabPageIds();
        for (size_t i = 0; i < ids.size(); ++i)
            if (ids[i] == id) return static_cast<int>(i);
        return -1;
    }

    // ---- The scan

    // The controls shown now, checked; the buttons a finger reaches, in
    // `buttons` when given.
    void ScanControls(const std::string& screen, const std::shared_ptr<ui::View>& in, std::vector<Fault>& faults,
                      std::vector<std::weak_ptr<ui::Button>>* buttons) {
        const ui::Size s = host->window().size();
        const ui::Rect window(0, 0, s.width, s.height);
        auto winRoot = host->window().root();
        Walk(in, [&](const std::shared_ptr<ui::View>& v) {
            // A scroll view (a table) whose frame's bottom another view covers
            // hides its last rows there: no scrolling brings them out.
            if (auto sv = std::dynamic_pointer_cast<ui::ScrollView>(v); sv && Shown(*sv)) {
                const ui::Rect f = sv->convertRect(sv->bounds(), nullptr);
                if (f.width() >= 1 && f.height() >= 1) {
                    const ui::Point bottom{f.midX(), std::min(f.maxY(), s.height) - 1};
                    auto hit = winRoot->hitTest(winRoot->convertFromWindow(bottom));
                    if (f.maxY() > s.height + 0.5)
                        faults.push_back({screen, Describe(*sv), "reaches below the window " + RectText(f)});
                    else if (window.contains(bottom) && hit && hit != sv && !hit->isDescendantOf(*sv) &&
                             !sv->isDescendantOf(*hit) && !IsWaitView(*hit))
                        faults.push_back({screen, Describe(*sv),
                                          "its frame's bottom lies under " + Describe(*hit) + " " + RectText(f)});
                }
            }
            // A one-line label shrinks or wraps to read whole; past that its
            // words are cut ("Can be chang...") and lose their meaning.
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v);
                label && Visible(*label) && label->numberOfLines() == 1) {
                const ui::Rect b = label->bounds();
                if (Cut(label->text(), b.size, label->style()))
                    faults.push_back({screen, Describe(*label),
                                      "cuts \"" + label->text() + "\" " + RectText(label->convertRect(b, nullptr))});
            }
            // A button's title the same way, in what its picture leaves.
            if (auto button = std::dynamic_pointer_cast<ui::Button>(v);
                button && Visible(*button) && !button->currentTitle().empty()) {
                ui::TextStyle style;
                style.font = button->font();
                const ui::Rect b = button->bounds();
                ui::Size picture = button->currentImage().isNull() ? ui::Size{} : button->currentImage().size();
                if (picture.width > b.width() || picture.height > b.height()) {
                    const double k = std::min(b.width() / std::max(picture.width, 1e-9),
                                              b.height() / std::max(picture.height, 1e-9));
                    picture = {picture.width * k, picture.height * k};
                }
                const ui::Size room{std::max(0.0, b.width() - picture.width), b.height()};
                const std::string title = button->currentTitle();
                if (Cut(title, room, style))
                    faults.push_back({screen, Describe(*button),
                                      "cuts \"" + title + "\" " + RectText(button->convertRect(b, nullptr))});
            }
            // And each segment's word in its share of the control.
            if (auto seg = std::dynamic_pointer_cast<ui::SegmentedControl>(v); seg && Visible(*seg) && !seg->items().empty()) {
                const ui::Rect b = seg->bounds().insetBy(0.5, 0.5);
                const double w = b.width() / static_cast<double>(seg->items().size());
                ui::TextStyle style;
                style.font = ui::Font::system(13);
                for (const std::string& item : seg->items()) {
                    if (Cut(item, {w - 4, b.height()}, style))
                        faults.push_back({screen, Describe(*seg),
                                          "cuts \"" + item + "\" " + RectText(seg->convertRect(b, nullptr))});
                }
            }
            if (!IsControl(*v) || !Shown(*v)) return;
            if (auto c = std::dynamic_pointer_cast<ui::Control>(v); c && !c->enabled()) return;
            if (v->bounds().width() < 1 || v->bounds().height() < 1) return;
            // Its part inside the frames of the scroll views it lies in; one
            // whose middle a scroll view's frame leaves out is reached by scrolling.
            ui::Rect r = v->convertRect(v->bounds(), nullptr);
            for (auto p = v->superview(); p; p = p->superview()) {
                auto sv = std::dynamic_pointer_cast<ui::ScrollView>(p);
                if (!sv) continue;
                const ui::Rect vis = sv->convertRect(sv->bounds(), nullptr);
                if (!vis.contains(r.center())) return;
                r = r.intersection(vis);
            }
            if (r.width() < 1 || r.height() < 1) return;
            const std::string what = Describe(*v);
            const ui::Rect inWindow = r.intersection(window);
            if (inWindow.width() < r.width() - 0.5 || inWindow.height() < r.height() - 0.5) {
                faults.push_back({screen, what, "lies outside the window " + RectText(r)});
                return;
            }
            const ui::Point c = r.center();
            auto reaches = [&](ui::Point p) {
                auto h = winRoot->hitTest(winRoot->convertFromWindow(p));
                return h && (h == v || h->isDescendantOf(*v) ||
                             (std::dynamic_pointer_cast<ui::ScrollView>(h) && v->isDescendantOf(*h)));
            };
            auto hit = winRoot->hitTest(winRoot->convertFromWindow(c));
            bool reached = reaches(c);
            // Under a page's wait view (dimmed, its spinner turning) nothing
            // is to be tapped until the answer comes; but the bar stays above
            // it: Back is how a person ends a wait that does not end.
            if (!reached && hit && IsWaitView(*hit) && !InNaviBar(*v)) return;
            if (!reached && r.width() * r.height() > window.width() * window.height() / 4) {
                // A blank area behind a form's fields is covered in its
                // middle by design; a finger reaches it anywhere it shows.
                for (int i = 0; i < 8 && !reached; ++i)
                    for (int j = 0; j < 8 && !reached; ++j)
                        reached = reaches({r.x() + r.width() * (i + 0.5) / 8, r.y() + r.height() * (j + 0.5) / 8});
                if (reached) return;
            }
            if (!reached) {
                std::ostringstream why;
                why << "a tap at its middle (" << c.x << ", " << c.y << ") lands on "
                    << (hit ? Describe(*hit) : std::string("nothing")) << " " << RectText(r);
                faults.push_back({screen, what, why.str()});
                return;
            }
            if (buttons)
                if (auto b = std::dynamic_pointer_cast<ui::Button>(v)) buttons->push_back(b);
        });
    }

    // A menu on screen: inside the window, each row reachable once scrolled to.
    void ScanMenu(const std::string& screen, const std::string& opener, ui::PopupMenu& menu,
                  std::vector<Fault>& faults) {
        const ui::Size s = host->window().size();
        const ui::Rect m = menu.menuRect();
        const std::string what = opener + "'s menu";
        if (m.minX() < 0 || m.minY() < 0 || m.maxX() > s.width || m.maxY() > s.height) {
            faults.push_back({screen, what, "lies outside the window " + RectText(m)});
            return;
        }
        auto winRoot = host->window().root();
        for (size_t i = 0; i < menu.items().size(); ++i) {
            menu.scrollRowToVisible(static_cast<int>(i));
            const ui::Rect r = menu.rowRect(static_cast<int>(i));
            const ui::Point c = menu.convertToWindow({r.midX(), r.midY()});
            if (!m.contains(c) || winRoot->hitTest(c).get() != &menu) {
                faults.push_back({screen, what, "row \"" + menu.items()[i].title + "\" cannot be reached"});
                break;
            }
        }
        menu.setScrollOffset(0);
    }

    // Leaves what a tap left: menus closed, alerts answered (cancel when
    // there is one), pages it opened popped, overlays it added removed.
    void Undo(const std::shared_ptr<ui::ViewController>& screen, size_t overlays) {
        for (int i = 0; i < 8; ++i) {
            if (auto menu = host->app().topMenu()) {
                menu->close();
            } else if (auto alert = host->app().topAlert()) {
                int cancel = 0;
                const auto& titles = alert->buttonTitles();
                for (size_t b = 0; b < titles.size(); ++b)
                    if (titles[b] == local("btn_cancel") || titles[b] == "Cancel") cancel = static_cast<int>(b);
                alert->dismiss(cancel);
            } else {
                break;
            }
            Settle();
        }
        auto nav = Nav();
        const auto& stack = nav->viewControllers();
        if (screen && std::find(stack.begin(), stack.end(), screen) != stack.end() && nav->topViewController() != screen) {
            nav->popToViewController(screen, false);
            Settle();
        }
        if (root->menuShown() && !m_sideMenuScan) {
            root->hideMenu(false);
            Settle();
        }
        auto winRoot = host->window().root();
        while (winRoot->subviews().size() > overlays) {
            winRoot->subviews().back()->removeFromSuperview();
            Settle();
        }
    }

    // The screen shown now: its controls, then each button it shows tapped
    // for the menu or alert it opens. `screen` is the page to come back to.
    void ScanScreen(const std::string& name, const std::shared_ptr<ui::ViewController>& screen,
                    std::vector<Fault>& faults) {
        SCOPED_TRACE(name);
        std::vector<std::weak_ptr<ui::Button>> buttons;
        auto winRoot = host->window().root();
        // What the main controller shows (the side menu lies under it, closed).
        ScanControls(name, root->mainController()->view(), faults, &buttons);
        const size_t overlays = winRoot->subviews().size();
        const size_t depth = Depth();
        for (auto& weak : buttons) {
            auto b = weak.lock();
            if (!b || !b->window() || !Reachable(*b)) continue;
            // The way back and the side menu are walked by the tap-through test.
            if (auto bar = std::dynamic_pointer_cast<KSNaviBarView>(b->superview()); bar && bar->leftBtn() == b) continue;
            if (screen) {
                const auto& stack = Nav()->viewControllers();
                if (std::find(stack.begin(), stack.end(), screen) == stack.end()) break;  // a button left the page
            }
            const std::string what = Describe(*b);
            ui::Point at;
            Reachable(*b, &at);
            host->tap(at);
            Settle();
            if (auto menu = host->app().topMenu()) ScanMenu(name, what, *menu, faults);
            if (auto alert = host->app().topAlert()) {
                std::vector<Fault> alertFaults;
                ScanControls(name + " after " + what, alert, alertFaults, nullptr);
                faults.insert(faults.end(), alertFaults.begin(), alertFaults.end());
            }
            Undo(screen, overlays);
            if (!screen && Depth() != depth) {
                Nav()->popToRootViewController(false);
                Settle();
            }
        }
    }

    bool m_sideMenuScan = false;
};

// The containers the app is made of, scanned through what they hold rather
// than pushed as pages of their own.
bool IsContainer(const std::string& scene, const std::string& id) {
    if (scene != "Main") return false;
    for (const char* c : {"KSRootController", "contentController", "menuController", "KSRootMeunTableController",
                          "KSMgrController"})
        if (id == c) return true;
    for (const auto& tab : KSRootScenes::tabPageIds())
        if (id == tab) return true;
    return false;
}

TEST_F(AppScreenScan, EveryRegisteredScreenShowsItsControlsWithinReach) {
    // Enough warning units to fill the warnings tab's table past its frame.
    auto g = DEZUVGlobalMgr::getInstance();
    for (int i = 0; i < 15; ++i)
        ASSERT_FALSE(DEZUVUuidIsZero(CDemoCar::MakeSpeedWarning(*g->warnMgr(), vehicle, 40 + i, nullptr)));
    std::vector<Fault> faults;
    auto tabs = KSMgrController::getInstance();
    ASSERT_TRUE(tabs);
    std::vector<std::string> scanned, leftAtOnce;

    // The tab pages, each as the tab bar shows it.
    for (int i = 0; i < static_cast<int>(tabs->pages().size()); ++i) {
        ASSERT_NO_FATAL_FAILURE(TapTab(i));
        const std::string name = "Main/" + tabs->pages()[static_cast<size_t>(i)]->sceneIdentifier();
        ScanScreen(name, nullptr, faults);
        scanned.push_back(name);
        Nav()->popToRootViewController(false);
        Settle();
        ASSERT_NO_FATAL_FAILURE(TapTab(i));
    }
    ASSERT_NO_FATAL_FAILURE(TapTab(0));
    // The side menu, opened.
    {
        root->showMenu(false);
        Settle();
        m_sideMenuScan = true;
        std::vector<Fault> menuFaults;
        ScanControls("Main/menuController", root->menuController()->view(), menuFaults, nullptr);
        faults.insert(faults.end(), menuFaults.begin(), menuFaults.end());
        m_sideMenuScan = false;
        root->hideMenu(false);
        Settle();
        scanned.push_back("Main/menuController");
    }

    // Every other registered screen, pushed as its openers push it.
    for (const auto& [scene, id] : ui::Scenes::shared().registered()) {
        if (IsContainer(scene, id)) continue;
        const std::string name = scene + "/" + id;
        auto page = ui::Scenes::shared().instantiate(scene, id);
        if (!page) {
            faults.push_back({name, "the screen", "cannot be made"});
            continue;
        }
        Nav()->pushViewController(page, false);
        Settle();
        // A notice the screen raises as it opens (nobody signed in, no data):
        // its buttons are checked, then it is answered.
        for (int i = 0; i < 4; ++i) {
            auto alert = host->app().topAlert();
            if (!alert) break;
            ScanControls(name + " (its notice)", alert, faults, nullptr);
            Undo(page, host->window().root()->subviews().size());
        }
        if (Nav()->topViewController() != page) {
            // Opened without what its opener hands it, it leaves at once.
            leftAtOnce.push_back(name + " (top is " + TopName() + ")");
        } else {
            ScanScreen(name, page, faults);
        }
        if (auto menu = host->app().topMenu()) menu->close();
        while (auto alert = host->app().topAlert()) {
            alert->dismiss(0);
            Settle();
        }
        Nav()->popToRootViewController(false);
        Settle();
        scanned.push_back(name);
    }

    std::ostringstream unknown;
    int unknownCount = 0;
    for (const auto& f : faults) {
        unknown << "  " << f.text() << "\n";
        ++unknownCount;
    }
    std::cout << "[scan] " << scanned.size() << " screens scanned\n";
    for (const auto& n : leftAtOnce) std::cout << "[scan] left at once when opened without its opener's data: " << n << "\n";
    EXPECT_EQ(unknownCount, 0) << "controls out of a finger's reach, or words cut:\n" << unknown.str();
}

// The "+" of the diagnosis tab's two groups and of the warnings tab, tapped,
// and each row of the menu it opens, tapped: the unit store, the choice from
// my units and the editor of a new unit open.
TEST_F(AppScreenScan, TheAddMenusOfBothTabsOpenTheStoreMyUnitsAndANewUnitByTaps) {
    struct Case {
        const char* tab;
        int headerRow;  // the row of the "+" in the tab's table, counted among the header rows
        std::vector<std::function<bool(const std::shared_ptr<ui::ViewController>&)>> opens;
    };
    auto is = [](auto* tag) {
        using T = std::remove_pointer_t<decltype(tag)>;
        return [](const std::shared_ptr<ui::ViewController>& vc) { return std::dynamic_pointer_cast<T>(vc) != nullptr; };
    };
    const std::vector<Case> cases = {
        {"KSMgrDiagController",
         0,
         {is((KSUnitSearchViewController*)nullptr), is((KSDiagUnitSelViewController*)nullptr),
          is((KSDiagModeUnitEditViewController*)nullptr)}},
        {"KSMgrDiagController",
         1,
         {is((KSUnitSearchViewController*)nullptr), is((KSDiagUnitSelViewController*)nullptr),
          is((KSDiagTraceUnitEditViewController*)nullptr)}},
        {"KSMgrWarnController",
         0,
         {is((KSUnitSearchViewController*)nullptr), is((KSWarnUnitSelViewController*)nullptr),
          is((KSWarnUnitEditViewController*)nullptr)}},
    };
    for (const auto& c : cases) {
        // The second row names the tab's own kind of unit.
        const char* const mine = std::string(c.tab) == "KSMgrWarnController" ? "AddUnitFromMyWarnings"
                                 : c.headerRow == 0                           ? "AddUnitFromMyChecks"
                                                                              : "AddUnitFromMyRecordings";
        const char* const items[] = {"AddUnitFromNet", mine, "AddUnitCreate"};
        for (size_t item = 0; item < 3; ++item) {
            SCOPED_TRACE(std::string(c.tab) + " header " + std::to_string(c.headerRow) + ", " + items[item]);
            ASSERT_NO_FATAL_FAILURE(TapTab(TabIndex(c.tab)));
            auto page = KSMgrController::getInstance()->selectedPage();
            // The table on screen and its header rows (the rows with a "+").
            std::shared_ptr<ui::TableView> table;
            if (auto diag = std::dynamic_pointer_cast<KSMgrDiagController>(page))
                table = diag->unitController->myTableView;
            else if (auto warn = std::dynamic_pointer_cast<KSMgrWarnController>(page))
                table = warn->contentTableView;
            ASSERT_TRUE(table);
            int headers = 0;
            std::shared_ptr<ui::Button> add;
            for (int r = 0; r < table->numberOfRows(0) && !add; ++r) {
                auto cell = table->cellForRow({0, r});
                auto b = cell ? KSDiagCellButton(*cell, 100) : nullptr;
                if (b && Shown(*b) && headers++ == c.headerRow) add = b;
            }
            ASSERT_TRUE(add) << "no \"+\" " << c.headerRow << "; " << Screen();
            ASSERT_NO_FATAL_FAILURE(TapView(*add, "the \"+\""));
            auto menu = host->app().topMenu();
            ASSERT_TRUE(menu) << "the \"+\" opened no menu; " << Screen();
            const ui::Rect m = menu->menuRect();
            const ui::Size s = host->window().size();
            EXPECT_TRUE(m.minY() >= 0 && m.maxY() <= s.height && m.minX() >= 0 && m.maxX() <= s.width)
                << "the menu lies at " << RectText(m) << " in a window of " << s.height;
            // Next to the "+" the finger tapped, below or above it: a menu
            // across the window reads as another control's.
            const ui::Rect a = add->convertRect(add->bounds(), nullptr);
            EXPECT_TRUE(std::fabs(m.minY() - a.maxY()) <= 12 || std::fabs(a.minY() - m.maxY()) <= 12)
                << "the menu lies at " << RectText(m) << ", its \"+\" at " << RectText(a);
            const size_t depth = Depth();
            ASSERT_NO_FATAL_FAILURE(ChooseFromMenu(local(items[item])));
            ASSERT_EQ(Depth(), depth + 1) << "\"" << local(items[item]) << "\" opened no page; " << Screen();
            EXPECT_TRUE(c.opens[item](Nav()->topViewController())) << "it opened " << TopName();
            // An editor says at once that nobody signed in may not save.
            if (host->app().topAlert()) {
                ASSERT_NO_FATAL_FAILURE(AnswerAlert(local("btn_sure")));
            }
            Nav()->popToRootViewController(false);
            Settle();
        }
    }
}

// Fifteen warning units: the tab's table ends above the tab bar, so the last
// unit is reached by scrolling and a tap opens it.
TEST_F(AppScreenScan, TheLastOfFifteenWarningUnitsOpensByScrollingAndATap) {
    auto g = DEZUVGlobalMgr::getInstance();
    std::vector<_DEZUVUuid_t> made;
    for (int i = 0; i < 15; ++i) {
        const _DEZUVUuid_t unit = CDemoCar::MakeSpeedWarning(*g->warnMgr(), vehicle, 40 + i, nullptr);
        ASSERT_FALSE(DEZUVUuidIsZero(unit));
        made.push_back(unit);
    }
    ASSERT_NO_FATAL_FAILURE(TapTab(TabIndex("KSMgrWarnController")));
    auto tab = KSMgrWarnController::getInstance();
    ASSERT_TRUE(tab);
    // The units were made behind the tab's back (no screen of this test):
    // the facade's notice of a vehicle change makes its list read them afresh.
    tab->onVehicleSelChanged();
    Settle();
    auto& table = *tab->contentTableView;
    const int rows = table.numberOfRows(0);
    ASSERT_GE(rows, 16) << "the add row and fifteen units (and the units the vehicle had)";
    DEZUVWarnUnitIdxInfo last;
    ASSERT_TRUE(KSDiagTabServices::shared().getWarnUnitIdxInfoInVehicle(&last, rows - 2, vehicle));
    const ui::Rect frame = table.convertRect(table.bounds(), nullptr);
    EXPECT_LE(frame.maxY(), KSMgrController::getInstance()->tabBar()->convertRect(
                                 KSMgrController::getInstance()->tabBar()->bounds(), nullptr).minY() + 0.5)
        << "the table reaches under the tab bar";
    const size_t depth = Depth();
    ASSERT_NO_FATAL_FAILURE(TapRow(table, {0, rows - 1}));
    ASSERT_EQ(Depth(), depth + 1) << "a tap on the last unit opened nothing; " << Screen();
    auto detail = std::dynamic_pointer_cast<KSWarnUnitDetailViewController>(Nav()->topViewController());
    ASSERT_TRUE(detail) << TopName();
    ASSERT_TRUE(detail->idxInfo);
    EXPECT_TRUE(detail->idxInfo->uuid == last.uuid) << "another unit than the last opened";
}

// The check report and the tour detail opened on a download that does not
// answer (no report, no tour) wait under a dimmed view; Back in their bar
// stays in a finger's reach, and a tap on it leaves the page.
TEST_F(AppScreenScan, BackLeavesTheCheckReportAndTheTourDetailWhileTheyWait) {
    const struct {
        const char* scene;
        const char* id;
    } pages[] = {
        {"mgr_diag", "KSDiagModeUnitReportViewController"},
        {"mgr_dr", "KSDRTourDetailViewController"},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.id);
        auto page = ui::Scenes::shared().instantiate(p.scene, p.id);
        ASSERT_TRUE(page);
        const size_t depth = Depth();
        Nav()->pushViewController(page, false);
        Settle();
        ASSERT_EQ(Nav()->topViewController(), page) << "the page did not stay open; " << Screen();
        ASSERT_FALSE(host->app().topAlert()) << "the page raised \"" << AlertText() << "\" rather than waiting";
        bool waiting = false;
        Walk(page->view(), [&](const std::shared_ptr<ui::View>& v) { waiting = waiting || (IsWaitView(*v) && Visible(*v)); });
        ASSERT_TRUE(waiting) << "the page does not wait; " << Screen();
        ASSERT_NO_FATAL_FAILURE(Back(p.id));
        EXPECT_EQ(Depth(), depth);
        EXPECT_NE(Nav()->topViewController(), page);
    }
}

// The sign-in page: a tap in "Name", the name typed and Return (as the
// window host sends it) move on to "Password"; Tab goes on from there to
// "Sign in", which Return presses.
TEST_F(AppScreenScan, ReturnInTheSignInNameMovesToPassword) {
    auto page = ui::Scenes::shared().instantiate("mgr_user", "KSUserLoginController");
    ASSERT_TRUE(page);
    Nav()->pushViewController(page, false);
    Settle();
    auto form = page->view()->findEmbeddedController<KSUserLoginTableController>();
    ASSERT_TRUE(form && form->accountTextField && form->passwordTextField);
    ASSERT_NO_FATAL_FAILURE(TapView(*form->accountTextField, "\"Name\""));
    ASSERT_TRUE(form->accountTextField->isFirstResponder());
    host->type("tapper\n");
    EXPECT_EQ(form->accountTextField->textOrEmpty(), "tapper");
    EXPECT_TRUE(form->passwordTextField->isFirstResponder()) << "Return in \"Name\" did not move to \"Password\"";
    host->type("pw");
    EXPECT_EQ(form->passwordTextField->textOrEmpty(), "pw");
    host->type("\t");
    EXPECT_FALSE(form->passwordTextField->isFirstResponder()) << "Tab stayed in \"Password\"";
    auto login = std::dynamic_pointer_cast<KSUserLoginController>(page);
    ASSERT_TRUE(login && login->loginBtn);
    EXPECT_EQ(host->window().keyFocus(), login->loginBtn) << "Tab in \"Password\" did not reach \"Sign in\"";
    // Return on "Sign in" runs the form's checks: the password is too short.
    host->type("\n");
    EXPECT_EQ(AlertText(), StaticTools::getUILocalString("UserLoginInputError_PWRegule"));
}

// The forms a new user fills in give their first field the keyboard as they
// open, in the app as it opens them (sliding in): sign-in, registration, a
// new vehicle, a booking and the feedback form.
TEST_F(AppScreenScan, FormsThatOpenEmptyGiveTheirFirstFieldTheKeyboard) {
    struct Page {
        const char* scene;
        const char* id;
        std::function<std::shared_ptr<ui::View>(ui::ViewController&)> field;
    } pages[] = {
        {"mgr_user", "KSUserLoginController",
         [](ui::ViewController& p) -> std::shared_ptr<ui::View> {
             auto f = p.view()->findEmbeddedController<KSUserLoginTableController>();
             return f ? f->accountTextField : nullptr;
         }},
        {"mgr_user", "KSUserRegisterController",
         [](ui::ViewController& p) -> std::shared_ptr<ui::View> {
             auto f = p.view()->findEmbeddedController<KSUserRegisterTableController>();
             return f ? f->accountTextField : nullptr;
         }},
        {"mgr_user", "KSUserRegVehicleController",
         [](ui::ViewController& p) -> std::shared_ptr<ui::View> {
             auto f = p.view()->findEmbeddedController<KSUserRegVehicleTableController>();
             return f ? f->vehicleEDTextField : nullptr;
         }},
        {"mgr_service_center", "KSMaintainReportEditController",
         [](ui::ViewController& p) -> std::shared_ptr<ui::View> {
             auto f = p.view()->findEmbeddedController<KSAppointmentEditTableController>();
             return f ? f->vehicleNoTextField : nullptr;
         }},
        {nullptr, "FeedbackPanel",
         [](ui::ViewController& p) -> std::shared_ptr<ui::View> {
             auto* f = dynamic_cast<ui::FeedbackPanel*>(&p);
             return f ? f->entry(0) : nullptr;
         }},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.id);
        auto page = p.scene ? ui::Scenes::shared().instantiate(p.scene, p.id)
                            : std::make_shared<ui::FeedbackPanel>(StaticTools::appDocDir() + "/outbox", "key", std::vector<std::string>{"remark", "contact"});
        ASSERT_TRUE(page);
        Nav()->pushViewController(page, true);
        Settle();
        ASSERT_EQ(Nav()->topViewController(), page) << Screen();
        auto field = p.field(*page);
        ASSERT_TRUE(field);
        EXPECT_EQ(host->window().firstResponder(), field) << "the first field did not take the keyboard; " << Screen();
        host->window().setFirstResponder(nullptr);
        Nav()->popViewController(false);
        Settle();
    }
}

}  // namespace
