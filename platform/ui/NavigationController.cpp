/*
 * Keeps a stack of controllers and shows the view of the last one. Push, pop and replace first
 * bring a running slide to its end, then change the stack, and then hand the leaving and the
 * coming page to show(). That places the views and either finishes at once or stores the finishing
 * step in m_finishTransition for the fade to run. A set m_finishTransition is therefore the mark
 * of a slide in progress, on which the container's touch handling relies.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/mainloop/MainLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "systemlib/system/systemapi.h"

namespace ui {

namespace {
// Container of the navigation: its single shown child fills it.
class NavigationView : public View {
public:
    using View::View;
    void layoutSubviews() override {
        // The x of each page is kept, because a layout in the middle of a slide would otherwise
        // throw the page back to the left edge.
        for (auto& s : subviews()) s->setFrame(Rect(s->frame().x(), 0, bounds().width(), bounds().height()));
    }
    // While a page slides in or out the container takes every touch itself:
    // a quick second tap (the second of a double tap on a button that opens
    // or closes a page) would otherwise meet the leaving page's buttons, or
    // the coming page before it stands, and open or close a second time.
    std::shared_ptr<View> hitTest(Point p) override {
        auto hit = View::hitTest(p);
        // A point that hits nothing stays a miss, even during a slide.
        if (!hit) return hit;
        auto nav = std::dynamic_pointer_cast<NavigationController>(owningController());
        return nav && nav->isTransitioning() ? shared_from_this() : hit;
    }
    // ...and answers none of them.
    void touchesBegan(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesMoved(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesEnded(const std::vector<Touch>&, const TouchEvent&) override {}
    void touchesCancelled(const std::vector<Touch>&, const TouchEvent&) override {}
};
}  // namespace

NavigationController::NavigationController(std::shared_ptr<ViewController> root) : m_pendingRoot(std::move(root)) {}

void NavigationController::loadView() {
    auto v = std::make_shared<NavigationView>(Rect(0, 0, Screen::kWidth, Screen::kHeight));
    v->setBackgroundColor(Color::white());
    v->setClipsToBounds(true);
    // The view must be set before the root is installed, since setViewControllers() asks for
    // view() itself.
    setView(v);
    if (m_pendingRoot) {
        auto root = std::move(m_pendingRoot);
        setViewControllers({root});
    }
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    // Until the view is loaded the root waits outside the stack, and it is answered from there.
    if (m_stack.empty()) return m_pendingRoot;
    return m_stack.back();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::visibleChildren() const {
    if (m_stack.empty()) return {};
    return {m_stack.back()};
}

void NavigationController::setViewControllers(const std::vector<std::shared_ptr<ViewController>>& vcs) {
    // Loads the container first, so that a waiting root is already in the stack when the stack is
    // read; the other changes of the stack do the same.
    view();
    finishTransition();
    auto from = m_stack.empty() ? nullptr : m_stack.back();
    // The old controllers leave their parent before the new list is read, so one that is in both
    // lists is accepted below.
    for (auto& vc : m_stack) vc->removeFromParent();
    m_stack.clear();
    for (auto& vc : vcs) {
        // A controller listed twice is taken once: the second time it already has a parent.
        if (!vc || vc->parent()) continue;
        addChild(vc);
        m_stack.push_back(vc);
    }
    auto to = m_stack.empty() ? nullptr : m_stack.back();
    if (from != to) show(from, to, true, false);
}

bool NavigationController::pushViewController(const std::shared_ptr<ViewController>& vc, bool animated) {
    view();
    if (!vc || vc->parent() || vc.get() == this) {
        SysLog("navigation: push of a controller that is missing or already shown refused\n");
        return false;
    }
    // An unfinished slide is completed before the stack changes, so its did-notices come ahead of
    // the new page's will-notices.
    finishTransition();
    if (Application* app = Application::current()) app->notePush(vc->sceneIdentifier());
    auto from = m_stack.empty() ? nullptr : m_stack.back();
    addChild(vc);
    m_stack.push_back(vc);
    show(from, vc, true, animated);
    return true;
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    view();
    // The root is not popped; with [A, B] the target is A, and B is answered.
    if (m_stack.size() < 2) return nullptr;
    auto popped = popToViewController(m_stack[m_stack.size() - 2], animated);
    return popped.empty() ? nullptr : popped.front();
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToViewController(
    const std::shared_ptr<ViewController>& vc, bool animated) {
    view();
    auto it = std::find(m_stack.begin(), m_stack.end(), vc);
    if (!vc || it == m_stack.end()) {
        SysLog("navigation: pop to a controller that is not in the stack refused\n");
        return {};
    }
    finishTransition();
    // The list runs from the lowest popped page to the top: in [A, B, C, D] a pop to B answers {C,
    // D}, and D is the page that slides out.
    std::vector<std::shared_ptr<ViewController>> popped(it + 1, m_stack.end());
    // A pop to the page already on top changes nothing in the stack and answers empty.
    if (popped.empty()) return {};
    auto from = m_stack.back();
    m_stack.erase(it + 1, m_stack.end());
    for (auto& p : popped) p->removeFromParent();
    show(from, vc, false, animated);
    return popped;
}

std::vector<std::shared_ptr<ViewController>> NavigationController::popToRootViewController(bool animated) {
    view();
    if (m_stack.empty()) return {};
    return popToViewController(m_stack.front(), animated);
}

void NavigationController::show(const std::shared_ptr<ViewController>& from, const std::shared_ptr<ViewController>& to,
                                bool push, bool animated) {
    auto container = view();
    const double w = container->bounds().width(), h = container->bounds().height();
    // Read once and kept for the finish, so that will- and did-notices stay in pairs even if the
    // visibility changes during the slide.
    const bool visible = isVisible();
    MainLoop* loop = MainLoop::current();
    // Without a main loop nothing would drive the slide or end it, so the change is made at once.
    if (!loop) animated = false;
    if (visible) {
        if (from) from->beginAppearance(false, animated);
        if (to) to->beginAppearance(true, animated);
    }
    std::shared_ptr<View> toView = to ? to->view() : nullptr;
    std::shared_ptr<View> fromView = from ? from->view() : nullptr;
    if (toView) {
        // On a push the page starts one width to the right; on a pop it starts a third of the
        // width to the left, beneath the leaving page, which slides off over it.
        toView->setFrame(Rect(animated ? (push ? w : -w / 3) : 0, 0, w, h));
        if (push || !fromView)
            container->addSubview(toView);
        else
            container->insertSubviewBelow(toView, *fromView);
    }
    auto finish = [this, from, to, fromView, toView, visible, animated, w, h] {
        // Cleared before the notices go out, so a controller that pushes or pops from its
        // did-notice finds no slide in progress.
        m_finishTransition = nullptr;
        // Released once the pages have been told: a key kept for the new
        // page finds it standing, its first field chosen.
        auto hold = std::move(m_keyHold);
        // Sets the final place outright, as a slide cut short stops anywhere on its way.
        if (toView) toView->setFrame(Rect(0, 0, w, h));
        if (fromView && fromView != toView) fromView->removeFromSuperview();
        if (visible) {
            if (from) from->endAppearance(false, animated);
            if (to) to->endAppearance(true, animated);
        }
    };
    if (!animated) {
        finish();
        return;
    }
    // From here isTransitioning() is true; the step is stored before the fade starts, so the
    // fade's end has something to run.
    m_finishTransition = finish;
    if (Window* win = container->window()) m_keyHold = win->holdKeys();
    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    // The completion holds the controller weakly, so the callback alone does not keep it alive.
    std::weak_ptr<NavigationController> weak = self;
    m_fade = loop->fade(
        kTransitionSeconds,
        [fromView, toView, push, w](double t) {
            // Half way, t 0.5 gives e 0.75: on a push at width 320 the coming page is at 80 and
            // the leaving one at -80.
            const double e = t * (2 - t);  // ease out
            if (push) {
                if (toView) toView->setFrame(Rect(w * (1 - e), 0, w, toView->frame().height()));
                if (fromView) fromView->setFrame(Rect(-w / 3 * e, 0, w, fromView->frame().height()));
            } else {
                if (fromView) fromView->setFrame(Rect(w * e, 0, w, fromView->frame().height()));
                if (toView) toView->setFrame(Rect(-w / 3 * (1 - e), 0, w, toView->frame().height()));
            }
        },
        [weak](bool) {
            if (auto nav = weak.lock()) nav->finishTransition();
        },
        self);
}

void NavigationController::finishTransition() {
    if (!m_finishTransition) return;
    // The step is moved to a local because it clears m_finishTransition itself and would otherwise
    // destroy the function that is running. The member is then set to null explicitly, since a
    // moved-from std::function has no specified state.
    auto finish = std::move(m_finishTransition);
    m_finishTransition = nullptr;
    if (MainLoop* loop = MainLoop::current()) {
        const uint64_t fade = m_fade;
        m_fade = 0;
        loop->cancelFade(fade);  // its completion finds nothing left to finish
    }
    finish();
}

}  // namespace ui
