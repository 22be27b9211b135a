/*
 * Gives a page its frame: a background view with a bar area on top, helpers that put a table or a
 * child page below it, and the way out. The constructor records the status bar's state,
 * viewDidLoad shows the bar and leave() restores that state before popping. loadView must run
 * before installBar, embed or addListTable, since they add to the views it makes.
 */
#include "ui/instruments/KSVIPageController.h"

#include "platform/ui/Application.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "ui/instruments/KSVICells.h"
#include "ui/shell/StaticTools.h"

namespace {
constexpr double kBarHeight = 64;

void setStatusBarHidden(bool hidden) {
    if (ui::Application* app = ui::Application::current()) app->setStatusBarHidden(hidden);
}
}  // namespace

KSVIPageController::KSVIPageController() {
    const ui::Application* app = ui::Application::current();
    // Without an application the bar counts as shown, so leave() asks for a visible one.
    oldStatusHidden = app && app->statusBarHidden();
}

void KSVIPageController::loadView() {
    auto v = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, ui::Screen::kHeight));
    v->setBackgroundColor(ui::Color::rgb255(236, 240, 241));
    setView(v);
    titleView = std::make_shared<ui::View>(ui::Rect(0, 0, ui::Screen::kWidth, kBarHeight));
    titleView->setBackgroundColor(ui::Color::rgb255(52, 73, 94));
    v->addSubview(titleView);
}

void KSVIPageController::viewDidLoad() { setStatusBarHidden(false); }

ui::Rect KSVIPageController::contentFrame() const {
    return ui::Rect(0, kBarHeight, ui::Screen::kWidth, ui::Screen::kHeight - kBarHeight);
}

void KSVIPageController::installBar(const std::string& titleKey, std::function<void()> finish) {
    // The page owns titleView, which holds the bar and its actions; a strong reference here would
    // form a cycle and keep the page alive. For the same reason a `finish` passed in should not
    // hold the page strongly. self() needs a page already owned by a shared_ptr, so this cannot
    // run in a constructor.
    std::weak_ptr<KSVIPageController> weak = self<KSVIPageController>();
    KSNaviBarView::ButtonSpec back{"btn_return_common", "btn_return_pressed", weak.lock(), [weak] {
                                       // goBack is virtual, so an override in a subclass also
                                       // serves the return button.
                                       if (auto s = weak.lock()) s->goBack();
                                   }};
    const std::string title = StaticTools::getUILocalString(titleKey);
    std::shared_ptr<KSNaviBarView> bar =
        finish ? KSNaviBarView::createWithTitle(title, back,
                                                {"btn_finish_normal", "btn_finish_pressed", weak.lock(), std::move(finish)})
               : KSNaviBarView::createWithTitleLeft(title, back);
    // The bar decides titleView's size, but contentFrame() does not follow it and keeps starting
    // at kBarHeight.
    titleView->setFrame(bar->frame());
    titleView->addSubview(bar);
}

void KSVIPageController::leave() {
    // Restored before the pop, while the page is sure to be alive; without a navigation controller
    // this is the only effect.
    setStatusBarHidden(oldStatusHidden);
    if (auto nav = navigationController()) nav->popViewController(true);
}

void KSVIPageController::goBack() { leave(); }

std::shared_ptr<ui::View> KSVIPageController::embed(const std::shared_ptr<ui::ViewController>& child) {
    auto container = std::make_shared<ui::View>(contentFrame());
    view()->addSubview(container);
    if (child) {
        addChild(child);
        auto v = child->view();
        // The container already sits below the bar, so the child takes its bounds, not
        // contentFrame(): that would push it down by another 64.
        v->setFrame(container->bounds());
        container->addSubview(v);
    }
    return container;
}

void KSVIPageController::alertKey(const std::string& key) {
    StaticTools::showAlertWithTitle(StaticTools::getUILocalString(key), std::string(),
                                    StaticTools::getUILocalString("btn_sure"));
}

std::shared_ptr<ui::TableView> KSVIPageController::addListTable(const std::string& cellIdentifier) {
    auto table = std::make_shared<ui::TableView>(contentFrame());
    table->setBackgroundColor(ui::Color::white());
    // Registered under the same identifier that the page's cellForRow later passes to
    // dequeueReusableCell.
    KSVIRegisterTitleCell(*table, cellIdentifier);
    view()->addSubview(table);
    return table;
}
