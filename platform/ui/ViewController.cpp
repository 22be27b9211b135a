/*
 * Makes a controller's view on first demand, sends its appearance notices through a four-state
 * cycle and keeps parent and child links in step. beginAppearance calls view() before the
 * will-notice, so loading comes first. Notices go to the controller, then to its visibleChildren.
 * Parents own their children, while children hold parents weakly, so the two form no ownership
 * cycle.
 */
#include "platform/ui/ViewController.h"

#include <algorithm>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace ui {

ViewController::~ViewController() = default;

std::shared_ptr<View> ViewController::view() {
    if (!m_view) {
        loadView();
        if (!m_view) m_view = std::make_shared<View>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
        // Runs after m_view is filled and before viewDidLoad, so a view() call inside viewDidLoad
        // returns at once. shared_from_this needs the controller to be held by a shared_ptr.
        m_view->setOwningController(shared_from_this());
        viewDidLoad();
    }
    return m_view;
}

void ViewController::setView(const std::shared_ptr<View>& v) {
    m_view = v;
    if (m_view) m_view->setOwningController(shared_from_this());
}

void ViewController::loadView() {
    if (m_loader) {
        // Moved out before the call, so a nested loadView cannot run the loader twice.
        auto loader = std::move(m_loader);
        m_loader = nullptr;
        loader(*this);
        if (m_view) return;
    }
    auto v = std::make_shared<View>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
    v->setBackgroundColor(Color::white());
    m_view = v;
}

void ViewController::addChild(const std::shared_ptr<ViewController>& child) {
    if (!child || child.get() == this) return;
    if (child->parent().get() == this) return;
    child->removeFromParent();
    m_children.push_back(child);
    child->m_parent = weak_from_this();
}

void ViewController::removeFromParent() {
    auto p = parent();
    m_parent.reset();
    if (!p) return;
    auto& c = p->m_children;
    // This may release the last reference to the controller, so nothing after it may touch a
    // member.
    c.erase(std::remove_if(c.begin(), c.end(), [this](const auto& x) { return x.get() == this; }), c.end());
}

std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto p = parent(); p; p = p->parent())
        if (auto nav = std::dynamic_pointer_cast<NavigationController>(p)) return nav;
    return nullptr;
}

void ViewController::beginAppearance(bool appearing, bool animated) {
    if (appearing) {
        if (m_state == State::Appearing || m_state == State::Appeared) return;
        view();
        m_state = State::Appearing;
        viewWillAppear(animated);
    } else {
        if (m_state == State::Disappearing || m_state == State::Disappeared) return;
        // Set before the notice, so the same call made from inside it returns early. Turning back
        // while Appearing comes here too, without a viewDidAppear.
        m_state = State::Disappearing;
        viewWillDisappear(animated);
    }
    for (auto& c : visibleChildren()) c->beginAppearance(appearing, animated);
}

void ViewController::endAppearance(bool appearing, bool animated) {
    if (appearing) {
        if (m_state == State::Appeared) return;
        // A missing will-notice is sent first: endAppearance(false) alone on an Appeared
        // controller gives viewWillDisappear, then viewDidDisappear.
        if (m_state != State::Appearing) beginAppearance(true, animated);
        m_state = State::Appeared;
        viewDidAppear(animated);
        // The window may give the page's first field the keyboard.
        if (m_view)
            if (Window* w = m_view->window()) w->pageAppeared();
    } else {
        if (m_state == State::Disappeared) return;
        if (m_state != State::Disappearing) beginAppearance(false, animated);
        m_state = State::Disappeared;
        viewDidDisappear(animated);
    }
    for (auto& c : visibleChildren()) c->endAppearance(appearing, animated);
}

void ViewController::sendDidEnterBackground() {
    auto self = shared_from_this();
    didEnterBackground();
    for (auto& c : visibleChildren()) c->sendDidEnterBackground();
}

void ViewController::sendWillEnterForeground() {
    auto self = shared_from_this();
    willEnterForeground();
    for (auto& c : visibleChildren()) c->sendWillEnterForeground();
}

}  // namespace ui
